/*
 * Checks the outgoing NF-e editor and the rules behind it at two levels. The NfeEdRegras tests
 * call NfeRegras directly with small tables of cases. The NfeEdTest tests write a note with its
 * items, volumes and seals straight into the database, open the editor on it, act through keys and
 * clicks, then compare the screen, the stored note and the sale it belongs to. Messages are queued
 * in the prompter before the action that raises them. Statements run through outraEstacao after
 * the window is open make the stored state differ from the one on screen.
 */
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbMaskEdit.h"
#include "GradeDigitavel.h"
#include "LookupFieldU.h"
#include "NfeBanco.h"
#include "NfeEditorFixture.h"
#include "NfeRegras.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

namespace {

// Start of the refusal messages for saving and deleting. The tests append the note's stored
// STATUS_NFE and " !!!", so the user reads the state found in the database, not the one on screen.
const QString kNfeEdAlterada = QString::fromUtf8("NFe não pode ser alterada, ");
const QString kNfeEdExcluido = QString::fromUtf8("NFe não pode ser excluido, ");
const QString kNfeEdConfirma = QString::fromUtf8("Confirma a exclusão?");

// The label must be the one the check uses, letter for letter and with its abbreviation, such as
// "Placa do Veíc.", because the whole message is compared.
QString nfeEdObrigatorio(const QString& rotulo) {
    return "O campo \"" + rotulo + QString::fromUtf8("\" é de preenchimento obrigatório!");
}

} // namespace

TEST(NfeEdRegras, TransportFieldsMakeOthersRequired) {
    using NfeRegras::Transporte;
    const db::Money doze = db::Money::fromInt(12);
    const struct {
        const char* caso;
        std::function<void(Transporte&)> preenche;
        // Compared as a list, so the order counts and a field may appear only once. A CFOP and a
        // plate both require the carrier, yet the expected list holds CHTRANSPORTADORA once,
        // between the municipality and the vehicle state.
        QStringList exigidos;
    } casos[] = {
        {"nothing typed", [](Transporte&) {}, {}},
        {"a CFOP", [](Transporte& t) { t.cfop = true; }, {"CODMUNICIPIO_TRANSP_X17", "CHTRANSPORTADORA"}},
        {"a municipality",
         [](Transporte& t) { t.municipio = true; },
         {"CHCFOP_TRANSP_X16", "CHTRANSPORTADORA"}},
        {"a plate", [](Transporte& t) { t.placaVeiculo = true; }, {"UFVEIC_TRANSP_X20", "CHTRANSPORTADORA"}},
        {"a vehicle state",
         [](Transporte& t) { t.ufVeiculo = true; },
         {"PLACAVEIC_TRANSP_X19", "CHTRANSPORTADORA"}},
        {"a trailer plate",
         [](Transporte& t) { t.placaReboque = true; },
         {"UFREBOQUE_TRANSP_X24", "CHTRANSPORTADORA"}},
        {"a trailer state",
         [](Transporte& t) { t.ufReboque = true; },
         {"PLACAREBOQUE_TRANSP_X23", "CHTRANSPORTADORA"}},
        {"a retention rate", [doze](Transporte& t) { t.aliquotaRetencao = doze; }, {"CHCFOP_TRANSP_X16"}},
        {"a service value", [doze](Transporte& t) { t.valorServico = doze; }, {"CHCFOP_TRANSP_X16"}},
        {"a retention base", [doze](Transporte& t) { t.baseRetencao = doze; }, {"CHCFOP_TRANSP_X16"}},
        {"a CFOP and a plate",
         [](Transporte& t) { t.cfop = t.placaVeiculo = true; },
         {"CODMUNICIPIO_TRANSP_X17", "CHTRANSPORTADORA", "UFVEIC_TRANSP_X20"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Transporte t;
        // Each case starts from a fresh Transporte and sets only its own fields, so the required
        // list comes from those fields alone.
        c.preenche(t);
        EXPECT_EQ(NfeRegras::obrigatorios(t), c.exigidos);
    }
}

// The product is rounded to cents a single time, halves upwards. 0,99 at 0,50 % is 0,00495 and
// gives 0,00; going through 0,005 first would give 0,01. 1,00 at 0,50 % is exactly 0,005 and gives
// 0,01, and 33,33 at 17,50 % is 5,83275 and gives 5,83.
TEST(NfeEdRegras, RetainedIcmsAndVolumesRoundOnce) {
    const struct {
        const char *base, *taxa, *retido;
    } icms[] = {{"1000,00", "12,00", "120,00"},
                {"0,99", "0,50", "0,00"},
                {"1,00", "0,50", "0,01"},
                {"33,33", "17,50", "5,83"},
                {"0,00", "12,00", "0,00"}};
    for (const auto& c : icms)
        EXPECT_EQ(
            NfeRegras::icmsRetido(*db::Money::fromStoredText(c.base), *db::Money::fromStoredText(c.taxa))
                .toString(2),
            c.retido)
            << c.base << " x " << c.taxa;
    // Volumes become whole numbers with the half going up: 2,5 gives 3 and 2,4 gives 2. A quantity
    // below one half becomes 0 and is not lifted to one volume.
    const struct {
        const char *qtd, *volumes;
    } vol[] = {{"2,6", "3"}, {"2,5", "3"}, {"2,4", "2"}, {"0,4", "0"}, {"7", "7"}};
    for (const auto& c : vol)
        EXPECT_EQ(NfeRegras::quantidadeVolumes(*db::Money::fromStoredText(c.qtd)).toString(0), c.volumes)
            << c.qtd;
}

// Opening: the caption of the direction, the names beside the keys, the partial values, the volumes, the
// state panel, and no "Novo" nor the service totals.
TEST_F(NfeEdTest, OpeningShowsTheNoteWithItsDirectionNamesAndVolumes) {
    nota(7001, "N");
    item(7001);
    volume(8001, 7001, "CAIXA", "2");
    volume(8002, 7001, "FARDO", "1");
    auto* f = abre(7001);
    EXPECT_EQ(f->windowTitle(), TFCadNfe_saida::kSaida);
    EXPECT_EQ(f->edNomeCliente->text(), "MARIA NFE");
    EXPECT_EQ(f->edNomeUsuario->text(), "ADMINISTRADOR");
    // Read from the table instead of written here, so the test does not depend on how payment
    // condition 1 is described. Trailing blanks are cut before comparing.
    EXPECT_EQ(f->edNomeCondPag->text(),
              scalar("SELECT DESCRICAO FROM TBL_CONDPAG WHERE CODIGO = 1").toString().trimmed());
    EXPECT_EQ(f->edNomeMunicipioFG->text(), QString::fromUtf8("São Paulo - SP"));
    // The partials read as a running sum: 90,00 after the discount, then 5,00, 2,00 and 1,00 more.
    // The last one therefore equals the note's total of 98,00.
    EXPECT_EQ(f->edParcialDesc->text(), "90,00");
    EXPECT_EQ(f->edParcialFrete->text(), "95,00");
    EXPECT_EQ(f->edParcialSeguro->text(), "97,00");
    EXPECT_EQ(f->edParcialOutras->text(), "98,00");
    EXPECT_EQ(f->edTotalNfe->text(), "98,00");
    EXPECT_EQ(f->qryVolumes.RecordCount(), 2);
    EXPECT_EQ(f->GridVolumes->model()->headerData(1, Qt::Horizontal).toString(), "Especie");
    EXPECT_EQ(f->pnStatus->text(), QString::fromUtf8("NF-e Aguardando Validação"));
    EXPECT_FALSE(f->spIncluir->isVisible());
    // The window fits the smallest screen the workshops use.
    EXPECT_LE(f->frameGeometry().width(), 1366);
    // frameGeometry includes the title bar and borders, while minimumSizeHint covers only the
    // content, so the two heights have different limits.
    EXPECT_LE(f->frameGeometry().height(), 768);
    EXPECT_LE(f->minimumSizeHint().height(), 700);
    EXPECT_FALSE(f->pcNfe->isTabVisible(f->pcNfe->indexOf(f->TabSheet2)));
    // "Gerar NFe" in every state; "Envia E-mail" only for an authorised note.
    EXPECT_TRUE(f->sbGerarNFe->isEnabled());
    EXPECT_FALSE(f->sbEmail->isEnabled());
    // A saved note lists its items (F5).
    EXPECT_TRUE(f->sbItens->isEnabled());
    f->close();

    nota(7002, "N");
    // TPNF_B11 = 0 is what switches the caption to the incoming one. The missing customer checks
    // that a null key leaves the name empty.
    exec("UPDATE TBL_NFE SET TPNF_B11 = 0, CHCLIENTE = NULL WHERE CODIGO = 7002");
    auto* g = abre(7002);
    EXPECT_EQ(g->windowTitle(), TFCadNfe_saida::kEntrada);
    EXPECT_EQ(g->qryVolumes.RecordCount(), 0);
    EXPECT_TRUE(g->edNomeCliente->text().isEmpty());
}

// The state panel, the caption of "Gerar NFe", "Excluir" and "Desvincular" of each state.
TEST_F(NfeEdTest, StatePanelFollowsTheState) {
    const struct {
        const char* estado;
        const char* painel;
        const char* botao;
        // Deletion is open only before sending, in "N" and "G". Unlinking is offered only for a
        // cancelled note, so "A" and "E" allow neither.
        bool exclui, desvincula;
    } casos[] = {{"N", "NF-e Aguardando Validação", "Validar NFe", true, false},
                 {"G", "NF-e Aguardando Envio", "Abrir NFe (Enviar)", true, false},
                 {"A", "NF-e Aguardando Autorização p/Uso", "Abrir NFe (Autorizar Uso)", false, false},
                 {"E", "NF-e com uso Autorizado", "Abrir NF-e com Uso Autorizado", false, false},
                 {"C", "NF-e Cancelada", "Abrir NF-e Cancelada", false, true}};
    int codigo = 7100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        // Each state gets a note of its own, 7101 to 7105, so no case sees what an earlier one
        // left.
        nota(++codigo, c.estado);
        auto* f = abre(codigo);
        EXPECT_EQ(f->pnStatus->text(), QString::fromUtf8(c.painel));
        EXPECT_EQ(f->sbGerarNFe->text(), QString::fromUtf8(c.botao));
        // The two commands are withheld differently: deletion stays in place but disabled, while
        // "Desvincular" is hidden.
        EXPECT_EQ(f->acExcluir->isEnabled(), c.exclui);
        EXPECT_EQ(f->sbDesvincular->isVisible(), c.desvincula);
        f->close();
    }
}

// A "G" note saved goes back to "N" with its XML and access key emptied, and the sale gets its key again.
TEST_F(NfeEdTest, SavingANoteAwaitingSendingPutsItBackToValidation) {
    nota(7001, "G");
    // Clears the link from the sale to the note, so that finding 7001 there afterwards proves the
    // save wrote it.
    exec("UPDATE TBL_VENDA SET CHNF_2 = NULL WHERE CODIGO = 9401");
    auto* f = abre(7001);
    // The history text is the only thing changed, which shows that even an edit without fiscal
    // effect sends the note back to validation.
    input::retype(f->edHistorico, "VENDA 9401");
    salva(f);
    // Browse means the record was posted; a refused save leaves the dataset in Edit with the typed
    // values still pending.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // Columns are joined with "|", so the three bars before the history text stand for two empty
    // columns, NFE_XML and IDNOTA.
    EXPECT_EQ(nfe(7001, "STATUS_NFE_CURTO, STATUS_NFE, NFE_XML, IDNOTA, HISTORICO"),
              "N|NFE AGUARDANDO VALIDACAO|||VENDA 9401");
    EXPECT_EQ(f->pnStatus->text(), QString::fromUtf8("NF-e Aguardando Validação"));
    EXPECT_EQ(venda("CHNF_2"), "7001");
    // Empty retentions and transport amounts are stored as 0.
    EXPECT_EQ(nfe(7001, "VRETPIS_W24, VRETPREV_W30, VSERV_TRANSP_X12, VICMSRET_TRANSP_X15"), "0|0|0|0");
}

// The state is read from the database when saving: a note the NF-e program moved on meanwhile is refused,
// and a note it put in "G" meanwhile is put back to "N" though the screen still showed "N".
TEST_F(NfeEdTest, StateWrittenMeanwhileDecidesTheSave) {
    nota(7001, "N");
    auto* f = abre(7001);
    input::retype(f->edHistorico, "ALTERADO");
    // Has to run after the window is open: the editor then still holds "N" while the database
    // already says "E".
    outraEstacao("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'E', STATUS_NFE = 'AUTORIZADO O USO DA NF-E' WHERE "
                 "CODIGO = 7001");
    prompter.expect(kNfeEdAlterada + "AUTORIZADO O USO DA NF-E !!!");
    salva(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    // The XML, the access key and the old history text all survive, so the refusal came before
    // anything was written.
    EXPECT_EQ(nfe(7001, "STATUS_NFE_CURTO, NFE_XML, IDNOTA, HISTORICO"), "E|<NFe/>|NFe3526|VENDA");
    // The refused edit is still pending and is dropped before the window closes.
    f->qryTabela.Cancel();
    f->close();

    nota(7002, "N");
    auto* g = abre(7002);
    input::retype(g->edHistorico, "OUTRA");
    outraEstacao("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'G', STATUS_NFE = 'NFE AGUARDANDO ENVIO', NFE_XML = "
                 "'<NFe>novo</NFe>' WHERE CODIGO = 7002");
    // No message is queued here because "G" does not block the save. The XML the other station has
    // just written is emptied along with the access key.
    salva(g);
    EXPECT_EQ(nfe(7002, "STATUS_NFE_CURTO, STATUS_NFE, NFE_XML, IDNOTA, HISTORICO"),
              "N|NFE AGUARDANDO VALIDACAO|||OUTRA");
}

// Which label the required-field check names for each transport case.
TEST_F(NfeEdTest, TransportCasesNameTheMissingField) {
    nota(7001, "N");
    const int cfop = natureza("5352");
    // A key of 0 stops the test before it gets into the SQL of the cases below.
    ASSERT_NE(cfop, 0);
    const QString c = QString::number(cfop);
    // The message names a single field, and not necessarily the first one NfeRegras::obrigatorios
    // returns. A CFOP alone lacks both municipality and carrier, and the rule lists the
    // municipality first, yet the user is told about "Transportadora". Only once the carrier is
    // filled in does the message name "Municipio ICMS".
    const struct {
        const char* caso;
        QString colunas;
        const char* rotulo;
    } casos[] = {
        {"a retention rate without CFOP", "VPICMSRET_TRANSP_X14 = 12", "CFOP (Transp)"},
        {"a CFOP alone", "CHCFOP_TRANSP_X16 = " + c, "Transportadora"},
        {"a CFOP with carrier", "CHCFOP_TRANSP_X16 = " + c + ", CHTRANSPORTADORA = 9302", "Municipio ICMS"},
        {"a municipality with carrier", "CODMUNICIPIO_TRANSP_X17 = '3550308', CHTRANSPORTADORA = 9302",
         "CFOP (Transp)"},
        {"a plate with carrier", "PLACAVEIC_TRANSP_X19 = 'ABC1234', CHTRANSPORTADORA = 9302", "UF (Transp)"},
        {"a vehicle state with carrier", "UFVEIC_TRANSP_X20 = 'SP', CHTRANSPORTADORA = 9302",
         "Placa do Veíc."},
        {"a trailer plate with carrier", "PLACAREBOQUE_TRANSP_X23 = 'XYZ9876', CHTRANSPORTADORA = 9302",
         "UF (Reboque)"},
        {"a trailer state with carrier", "UFREBOQUE_TRANSP_X24 = 'RJ', CHTRANSPORTADORA = 9302",
         "Placa (Reboque)"},
        {"a plate alone", "PLACAVEIC_TRANSP_X19 = 'ABC1234'", "Transportadora"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // The transport values are stored before the editor opens, so the only thing typed is the
        // history text and the check must look at the loaded columns too.
        exec("UPDATE TBL_NFE SET " + k.colunas + " WHERE CODIGO = 7001");
        auto* f = abre(7001);
        input::retype(f->edHistorico, "TRANSPORTE");
        prompter.expect(nfeEdObrigatorio(QString::fromUtf8(k.rotulo)));
        salva(f);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        // The stored history is still the original one, so the refused save posted nothing, not
        // even the valid field.
        EXPECT_EQ(nfe(7001, "HISTORICO"), "VENDA");
        f->qryTabela.Cancel();
        f->close();
        // All cases share note 7001. Without this reset, a carrier left by one case would satisfy
        // the requirement that "a plate alone" is meant to miss.
        exec(
            "UPDATE TBL_NFE SET CHCFOP_TRANSP_X16 = NULL, CHTRANSPORTADORA = NULL, CODMUNICIPIO_TRANSP_X17 = "
            "NULL, PLACAVEIC_TRANSP_X19 = NULL, UFVEIC_TRANSP_X20 = NULL, PLACAREBOQUE_TRANSP_X23 = NULL, "
            "UFREBOQUE_TRANSP_X24 = NULL, VPICMSRET_TRANSP_X14 = NULL WHERE CODIGO = 7001");
    }
}

// A complete transport: base 1000,00 at 12,00 retains 120,00; the plate typed is stored without its dash.
TEST_F(NfeEdTest, CompleteTransportIsSavedWithItsRetainedIcms) {
    // The last two arguments extend the column list and the value list, so each starts with a
    // comma and both must keep the same order. Municipality and carrier are there because the CFOP
    // requires them, and the vehicle state because the plate does.
    nota(7001, "N", ", CHCFOP_TRANSP_X16, CODMUNICIPIO_TRANSP_X17, CHTRANSPORTADORA, UFVEIC_TRANSP_X20",
         QString(", %1, '3550308', 9302, 'SP'").arg(natureza("5352")));
    auto* f = abre(7001);
    EXPECT_EQ(f->edTransportadora->edLookup->text(), "TRANSPORTES NFE");
    EXPECT_EQ(f->edMunicipioTransporte->edLookup->text(), QString::fromUtf8("São Paulo"));
    input::retype(f->edBcRetTransp, "1000,00");
    input::retype(f->edAliqRetTransp, "12,00");
    f->edPlacaVeiculo->setFocus();
    // Typing into a masked field fills the positions from the cursor on, so the cursor goes to the
    // start first, without selecting anything.
    f->edPlacaVeiculo->home(false);
    input::type(f->edPlacaVeiculo, "abc1234");
    salva(f);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // The retained amount, 120, was never typed: it follows from the base and the rate. The plate
    // typed in lower case is stored in capitals.
    EXPECT_EQ(nfe(7001, "VBCRET_TRANSP_X13, VPICMSRET_TRANSP_X14, VICMSRET_TRANSP_X15, PLACAVEIC_TRANSP_X19"),
              "1000|12|120|ABC1234");
    EXPECT_EQ(f->edIcmsRetTransp->text(), "120,00");
    EXPECT_EQ(f->edPlacaVeiculo->text(), "ABC-1234");

    // Backspace empties the plate and the carrier.
    f->edPlacaVeiculo->setFocus();
    // A single Backspace clears the whole field, not one character, and the column becomes null
    // instead of blank text.
    QTest::keyClick(f->edPlacaVeiculo, Qt::Key_Backspace);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    EXPECT_TRUE(f->qryTabela.FieldByName("PLACAVEIC_TRANSP_X19").IsNull());
    f->edTransportadora->edLookup->setFocus();
    QTest::keyClick(f->edTransportadora->edLookup, Qt::Key_Backspace);
    EXPECT_TRUE(f->qryTabela.FieldByName("CHTRANSPORTADORA").IsNull());
    f->qryTabela.Cancel();
}

// Deleting an unnumbered note removes it with its items, volumes and seals and only frees the sale; a
// numbered one leaves its key and number in the sale, which the sale's next note takes over.
TEST_F(NfeEdTest, DeletionFreesTheSaleAndKeepsANumberedNotesKey) {
    // Marker values for the key and number of an earlier deleted note. An unnumbered deletion must
    // leave 55 and 12 alone; a numbered one must replace them.
    exec("UPDATE TBL_VENDA SET NFEDEL_CODIGO = 55, NFEDEL_NNF_B08 = 12 WHERE CODIGO = 9401");
    nota(7001, "N");
    item(7001);
    volume(8001, 7001, "CAIXA", "1");
    // The seal refers to volume 8001 and not to the note, so the deletion can only find it through
    // the volume.
    lacre(8101, 8001, "L-1");
    auto* f = abre(7001);
    prompter.expect(kNfeEdConfirma, "Sim");
    input::ctrl(f, Qt::Key_D);
    // The editor closes itself once the deletion has succeeded; after a refused or failed one it
    // stays open.
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NFE WHERE CODIGO = 7001").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NFE_PROD_SERV WHERE CHNFE = 7001").toInt(), 0);
    // Counting the whole table works because this test has created no other volumes or seals.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NF_GRUPOVOLUME_X26").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NF_GRUPOLACRES_X33").toInt(), 0);
    EXPECT_EQ(venda("CHNF_2, NFEDEL_CODIGO, NFEDEL_NNF_B08"), "|55|12");

    nota(7002, "G", ", NNF_B08", ", 345");
    auto* g = abre(7002);
    prompter.expect(kNfeEdConfirma, "Sim");
    input::ctrl(g, Qt::Key_D);
    // The sale no longer points to a note but keeps 7002 and 345, so the number is not lost with
    // the deleted row.
    EXPECT_EQ(venda("CHNF_2, NFEDEL_CODIGO, NFEDEL_NNF_B08"), "|7002|345");

    // The sale's next note takes over key and number.
    auto* n = input::showForm<TFCadNfe_saida>([](TFCadNfe_saida& e) {
        e.Inclusao = true;
        e.Origem = "V";
        e.Ch_Origem = kVenda;
        // With "S" the new note is inserted under the key and number kept in the sale, 7002 and
        // 345, instead of fresh ones.
        e.Reaproveita_Numero = "S";
    });
    input::retype(n->edHistorico, "NOVA");
    salva(n);
    ASSERT_EQ(n->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(nfe(7002, "NNF_B08, ORIGEM, CHORIGEM, HISTORICO"), "345|V|9401|NOVA");
    // The kept key and number stay in the sale after being reused. They can therefore name a note
    // that exists, which is why the key has to be checked before it is taken over.
    EXPECT_EQ(venda("CHNF_2, NFEDEL_CODIGO, NFEDEL_NNF_B08"), "7002|7002|345");
}

// A deleted note's key held by another note (a cancelled, unlinked one) is not taken over.
TEST_F(NfeEdTest, TakenKeyOfADeletedNoteIsSkipped) {
    exec("UPDATE TBL_VENDA SET NFEDEL_CODIGO = 7005, NFEDEL_NNF_B08 = 40 WHERE CODIGO = 9401");
    {
        // The block ends this transaction before note 7005 is written, so the later call looks for
        // the key in a new one.
        db::Transaction t(&Modulo->Conect);
        const NfeBanco::ChaveNova livre = NfeBanco::chaveNova(t, "V", kVenda, true);
        EXPECT_EQ(livre.codigo, 7005);
        EXPECT_EQ(livre.numero.toInt(), 40);
        const NfeBanco::ChaveNova semReaproveitar = NfeBanco::chaveNova(t, "V", kVenda, false);
        EXPECT_NE(semReaproveitar.codigo, 7005);
        // A fresh key comes without a number: an invalid variant tells the caller that there is
        // none to reuse.
        EXPECT_FALSE(semReaproveitar.numero.isValid());
    }
    nota(7005, "C");
    db::Transaction t(&Modulo->Conect);
    const NfeBanco::ChaveNova ocupada = NfeBanco::chaveNova(t, "V", kVenda, true);
    EXPECT_NE(ocupada.codigo, 7005);
    EXPECT_NE(ocupada.codigo, 0);
    // Key and number are given up together. Number 40 belongs to note 7005 and must not travel
    // with a different key.
    EXPECT_FALSE(ocupada.numero.isValid());
}

// A cancelled note is not deleted; "Desvincular" frees the sale and keeps the note.
TEST_F(NfeEdTest, CancelledNoteIsUnlinkedNotDeleted) {
    exec("UPDATE TBL_VENDA SET NFEDEL_CODIGO = 55, NFEDEL_NNF_B08 = 12 WHERE CODIGO = 9401");
    nota(7001, "C");
    auto* f = abre(7001);
    EXPECT_FALSE(f->acExcluir->isEnabled());
    // The shortcut must respect the disabled action: no confirmation is queued, and the note is
    // still there afterwards.
    input::ctrl(f, Qt::Key_D);
    EXPECT_EQ(nfe(7001, "STATUS_NFE_CURTO"), "C");
    ASSERT_TRUE(f->sbDesvincular->isVisible());
    prompter.expect(QString::fromUtf8("NFe desvinculada da venda de nº 9401!"));
    QTest::mouseClick(f->sbDesvincular, Qt::LeftButton);
    // Unlinking clears only CHNF_2. It does not record the note as deleted, so the earlier 55 and
    // 12 remain.
    EXPECT_EQ(venda("CHNF_2, NFEDEL_CODIGO, NFEDEL_NNF_B08"), "|55|12");
    EXPECT_EQ(nfe(7001, "STATUS_NFE_CURTO"), "C");
    // A sale that got a new note meanwhile keeps it.
    exec("UPDATE TBL_VENDA SET CHNF_2 = 7009 WHERE CODIGO = 9401");
    prompter.expect(QString::fromUtf8("NFe desvinculada da venda de nº 9401!"));
    // The same message appears although nothing changes: the sale now holds 7009, not this note's
    // 7001, so its link is left alone.
    QTest::mouseClick(f->sbDesvincular, Qt::LeftButton);
    EXPECT_EQ(venda("CHNF_2"), "7009");
}

// A deletion is refused for a note authorised meanwhile, and a failure in its middle changes nothing.
TEST_F(NfeEdTest, RefusedOrFailedDeletionChangesNothing) {
    // The note carries a number on purpose: deleting it would write its key and number to the
    // sale, so a half-done deletion would show in the comparison with the values read before.
    nota(7001, "N", ", NNF_B08", ", 77");
    item(7001);
    volume(8001, 7001, "CAIXA", "1");
    lacre(8101, 8001, "L-1");
    const QString antes = venda("CHNF_2, NFEDEL_CODIGO, NFEDEL_NNF_B08");
    // RDB$DATABASE is Firebird's one-row system table, so the four counts come back as a single
    // row: notes, items, volumes and seals.
    auto contagens = [this] {
        return rows(
                   "SELECT (SELECT COUNT(*) FROM TBL_NFE), (SELECT COUNT(*) FROM TBL_NFE_PROD_SERV), (SELECT "
                   "COUNT(*) FROM TBL_NF_GRUPOVOLUME_X26), (SELECT COUNT(*) FROM TBL_NF_GRUPOLACRES_X33) "
                   "FROM "
                   "RDB$DATABASE")
            .value(0);
    };
    auto* f = abre(7001);
    outraEstacao(
        "UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'A', STATUS_NFE = 'EM PROCESSAMENTO' WHERE CODIGO = 7001");
    // Both dialogs are queued in the order they appear: the user confirms first and is then told
    // that the stored state "A" forbids the deletion.
    prompter.expect(kNfeEdConfirma, "Sim").expect(kNfeEdExcluido + "EM PROCESSAMENTO !!!");
    input::ctrl(f, Qt::Key_D);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(contagens(), "1|1|1|1");
    f->close();

    // Back to "N" so that the next deletion passes the state check and gets as far as the trigger
    // below.
    exec("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'N' WHERE CODIGO = 7001");
    exec("CREATE EXCEPTION NFE_ED_FALHA 'falha forcada'");
    // Makes the database itself reject the removal of the note's row, so whatever the deletion did
    // before that point has to be rolled back.
    exec("CREATE TRIGGER NFE_ED_FALHA_BD FOR TBL_NFE ACTIVE BEFORE DELETE POSITION 0 AS BEGIN EXCEPTION "
         "NFE_ED_FALHA; END");
    auto* g = abre(7001);
    prompter.expect(kNfeEdConfirma, "Sim").expect("falha forcada");
    input::ctrl(g, Qt::Key_D);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(contagens(), "1|1|1|1");
    EXPECT_EQ(venda("CHNF_2, NFEDEL_CODIGO, NFEDEL_NNF_B08"), antes);
}

// The deletion's history row is written in the deletion's own transaction: a history row that cannot be
// written leaves the note, its items and its sale as they were, and the next deletion records both.
TEST_F(NfeEdTest, DeletionAndItsHistoryRowGoTogether) {
    nota(7001, "N");
    item(7001);
    exec("CREATE EXCEPTION NFEED_HIST 'historico indisponivel'");
    // Firebird fires triggers in ascending position, so this one fails the insert after those with
    // a lower position have run.
    exec("CREATE TRIGGER NFEED_HIST_BI FOR TBL_HIST_CADASTRO ACTIVE BEFORE INSERT POSITION 9 AS BEGIN "
         "EXCEPTION NFEED_HIST; END");
    auto* f = abre(7001);
    prompter.expect(kNfeEdConfirma, "Sim");
    prompter.expect("historico indisponivel");
    input::ctrl(f, Qt::Key_D);
    // Both the question and the error must have been shown; an unused expectation would mean the
    // failure passed silently.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NFE WHERE CODIGO = 7001").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NFE_PROD_SERV WHERE CHNFE = 7001").toInt(), 1);
    EXPECT_EQ(venda("CHNF_2"), "7001");

    exec("DROP TRIGGER NFEED_HIST_BI");
    prompter.expect(kNfeEdConfirma, "Sim");
    // Repeats the deletion in the same window, which must still be usable after the failed
    // attempt.
    input::ctrl(f, Qt::Key_D);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NFE WHERE CODIGO = 7001").toInt(), 0);
    // Exactly one row, of type "D" with the note's key, so the failed attempt left no history
    // behind.
    EXPECT_EQ(rows("SELECT TIPO, CODIGO_TELA FROM TBL_HIST_CADASTRO"), QStringList{"D|7001"});
}

// Plates are taken as the vehicle registry takes them: the Mercosul plates cars carry today (a digit
// and a letter or digit after the three letters) are saved, without the dash, for the vehicle and the
// trailer.
TEST_F(NfeEdTest, MercosulPlatesAreSaved) {
    // The carrier and both states are filled in beforehand because a vehicle or trailer plate
    // makes them required and the save would otherwise be refused.
    nota(7001, "N", ", CHTRANSPORTADORA, UFVEIC_TRANSP_X20, UFREBOQUE_TRANSP_X24", ", 9302, 'SP', 'PR'");
    auto* f = abre(7001);
    for (ui::DbMaskEdit* e : {f->edPlacaVeiculo, f->edPlacaReboque}) {
        e->setFocus();
        e->home(false);
        // The trailer gets a plate in the older pattern of three letters and four digits, so the
        // save covers both patterns.
        input::type(e, e == f->edPlacaVeiculo ? "bra2e19" : "abc1234");
    }
    salva(f);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(nfe(7001, "PLACAVEIC_TRANSP_X19, PLACAREBOQUE_TRANSP_X23"), "BRA2E19|ABC1234");
    // The dash belongs to the display only: the column holds BRA2E19 and the field shows it after
    // the third letter.
    EXPECT_EQ(f->edPlacaVeiculo->text(), "BRA-2E19");
}
