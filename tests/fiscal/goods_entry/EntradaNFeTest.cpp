/*
 * Drives the invoice button of the goods-entry window, from the checks that come before a note to
 * the note's number and state shown back on that window. The fixture loads a document that passes
 * the checks; the cases then change rows by SQL, click the button and compare messages, window
 * texts and stored rows. Expected prompts and dialog scripts are queued before the click, because
 * the click runs the whole exchange before it returns. Four cases open a recording editor
 * registered under the real editor's class name, and two register the real one after it. The last
 * case checks the wording of the difference notice without a window.
 */
#include "DbEdit.h"
#include "EntradaMercadoriaFixture.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "NfeCriacao.h"
#include "NfeNovaNota.h"
#include "Transaction.h"
#include "UserAction.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kEntLtSemMovimento =
    "Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da Venda!!!";
const QString kEntLtSemLinhas =
    "Nenhum produto da venda inserido  - Deve ter ao menos um produto inserido na venda!!!";
// The product messages are joined from pieces: this prefix, the product's code, kEntLtIncompleto,
// then the field's name with its reason. The "<" that ends kEntLtIncompleto is closed by the ">"
// inside the piece that follows, so the pieces have to be joined in that order.
const QString kEntLtProduto = "Dados do Produto de Cod.Prod.: ";
const QString kEntLtIncompleto = " - Incompletos para emissão da NFe (campo <";
const QString kEntLtIcms =
    "Descrição NCM/SH> nos itens dos Tipos de Grupo Tributário ICMS do NCM/SH não possui "
    "nenhum grupo selecionado para o estado de destino ";

// Stands in for the NF-e editor: records what it was handed; "saving" posts a note of origin "C" and
// writes its key into the document, as the fiscal side does.
class EntLtNFeEditor : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(bool Importa_Origem MEMBER Importa_Origem)
    Q_PROPERTY(QString Origem MEMBER Origem)
    Q_PROPERTY(QString Reaproveita_Numero MEMBER Reaproveita_Numero)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
public:
    // Builds just the parts the button's code is expected to hide: the button panel and the ISSQN
    // tab. The tab has to be the second one added, since the test looks it up as index 1. Nothing
    // in this class hides either of them, so finding them hidden proves that the opener did it.
    EntLtNFeEditor() {
        auto* l = new QVBoxLayout(this);
        PanelBtn1 = new QWidget(this);
        PanelBtn1->setObjectName("PanelBtn1");
        l->addWidget(PanelBtn1);
        abas = new QTabWidget(this);
        l->addWidget(abas);
        abas->addTab(new QWidget, "Dados");
        auto* issqn = new QWidget;
        issqn->setObjectName("TabSheet2");
        abas->addTab(issqn, "Gr. de Vl. Totais ref. ao ISSQN");
    }
    // Called from a dialog script while the editor is still open, so that the entry window finds
    // the note once the editor closes. Ch_Origem must have been handed over before, as it is both
    // the note's CHORIGEM and the key of the document that gets linked.
    void salva(int nota) {
        // the note and its document's link, as the real editor's action writes them
        const UserAction acao(this, {{0, db::WriteKind::Insert}, {0, db::WriteKind::Modify}});
        // Both statements share this transaction, so the note and the document's link to it become
        // visible together at the commit.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(
            "INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, STATUS_NFE_CURTO, STATUS_NFE) VALUES (:N, 'C', "
            ":O, 'N', 'NFE AGUARDANDO VALIDACAO')");
        q.ParamByName("N").setAsInteger(nota);
        q.ParamByName("O").setAsInteger(Ch_Origem);
        q.ExecSQL();
        // The query object is used again with a new text, so N and O are bound once more for this
        // statement.
        q.setSQL("UPDATE TBL_COMPRA SET CHNF_2 = :N WHERE CODIGO = :O");
        q.ParamByName("N").setAsInteger(nota);
        q.ParamByName("O").setAsInteger(Ch_Origem);
        q.ExecSQL();
        t.Commit();
    }
    // These members are reached by name through the Q_PROPERTY declarations, which lets a caller
    // that knows just the base form fill them. Their starting values differ from what a new note
    // is handed (true, true, "C", 57), so a property that was never set makes the test fail.
    bool Inclusao = false;
    QVariant Cod_Registro;
    bool Importa_Origem = false;
    QString Origem, Reaproveita_Numero;
    int Ch_Origem = -1;
    QWidget* PanelBtn1;
    QTabWidget* abas;
};

} // namespace

// Document 57 of customer 10 (a company, final consumer, in SP) with its movement and lines of products 1
// and 2, every fiscal row the checks read, PIS and COFINS by amount (situation "03"); the NF-e editor
// stands in under its class name.
class EntLtNFeTest : public EntradaTest {
protected:
    // The base set-up runs first because the statements below update its customer and products.
    // After that, rows are inserted before the ones that refer to them: tax situations before tax
    // groups, the groups before the NCM's state row and the products.
    void SetUp() override {
        EntradaTest::SetUp();
        exec("UPDATE TBL_CLIENTE SET CGC = '12.345.678/0001-90', TIPO_CONSUMIDORFINAL = 'S', "
             "ENDDEST_LOGRADOURO_E06 = 'RUA A', ENDDEST_NUMERO_E07 = '10', ENDDEST_BAIRRO_E09 = 'CENTRO', "
             "ENDDEST_CODMUNICIPIO_E10 = '9990001' WHERE CODIGO = 10");
        exec("INSERT INTO TBL_NF_MUNICIPIO_IBGE (MUNICIPIO, MUNICIPIO_NOME, UF, NOME_UF, SIGLA_UF) VALUES "
             "('9990001', 'TESTE', '35', 'SAO PAULO', 'SP')");
        exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (900, '84212300', "
             "'FILTROS')");
        exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9001, '03', "
             "'ALIQ. POR UNIDADE', 'PIS')");
        exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9002, '03', "
             "'ALIQ. POR UNIDADE', 'COFINS')");
        exec("INSERT INTO TBL_NF_GRUPOTRIB_PISCOFINS (CODIGO, DESCRICAO, CH_CST_PIS_SAIDA, "
             "CH_CST_PIS_ENTRADA, "
             "CH_CST_COFINS_SAIDA, CH_CST_COFINS_ENTRADA) VALUES (900, 'POR UNIDADE', 9001, 9001, 9002, "
             "9002)");
        // The origin and operation keys come from whatever rows the registries already hold. MIN
        // makes the SELECT return a single row, so one group is inserted however many origins and
        // operations there are.
        exec("INSERT INTO TBL_NF_GRUPOTRIB_ICMS (CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, "
             "CH_CFOP_S_DEST_I08, CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, "
             "CH_CFOP_E_FEST_I08, "
             "CH_CFOP_E_EXT_I08, CH_CST_N12, CH_CST_FE_N12, CH_CST_EX_N12) SELECT 900, 'CONSUMIDOR', 'E', "
             "MIN(O.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), "
             "MIN(N.CODIGO), 9001, 9001, 9001 FROM TBL_NF_ORIGEM_MERCADORIA O, TBL_NATUREZA_OP N");
        // SP is the one state given a group for NCM 900. A customer whose municipality leads to no
        // state therefore finds no group, which the "abc" municipality case relies on.
        exec("INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO, CH_GRUPOTRIBICMS_CONSFINAL) "
             "VALUES (900, 'SP', 900)");
        exec("UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 900, CH_GRUPO_TRIB_PISCOFINS = 900, "
             "ALIQUOTA_PIS_REAIS = 0.30, ALIQUOTA_COFINS_REAIS = 1.5, SUJEITO_IPI = 'N' WHERE CODIGO IN (1, "
             "2)");
        // Unit 90 has a blank abbreviation and no product uses it yet. One case gives it to
        // product 2, to have a second fault that must not be reported.
        exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA) VALUES (90, 'SEM SIGLA', ' ')");
        linkedDocument();
        line(101, 57, 1, "1", "10");
        line(102, 57, 2, "1", "20");
        // Runs after the lines are in place; the tests that change quantities or prices call it
        // again after their updates.
        groupWorthDocument();
        // The cast gives the lambda the return type TForm*. Screen number 9006 is the same one
        // that receives the rights below.
        FormRegistry::add("TFCadNfe_saida", 9006, [] { return static_cast<TForm*>(new EntLtNFeEditor); });
        // a new note is a row of the NF-e editor: the group may insert there
        setRights(9006, "X", "X", "X", "X");
    }
    // A failed ASSERT here leaves this helper and not the calling test, which goes on to its own
    // checks.
    static void click(TFCadCompra_nfe* f) {
        ASSERT_TRUE(f->sbNF->isEnabled());
        QTest::mouseClick(f->sbNF, Qt::LeftButton);
    }
    // The request answered "Não" at the question, opening nothing.
    void passes(TFCadCompra_nfe* f) {
        // The question comes after the checks, so finding it asked shows that they all passed.
        prompter.expect(GeraNFeOrigem::kQuestao, "Não");
        click(f);
        EXPECT_EQ(prompter.pending(), 0);
    }
};

TEST_F(EntLtNFeTest, TheMovementComesBeforeAnyCheckAndTheChecksReadTheRegistries) {
    // a document without a movement is refused first, even with a note and an incomplete customer
    document(58, "CHNF_2 = 5");
    line(103, 58, 1, "1", "10");
    // The missing CNPJ would be refused too, as a case below shows. Getting the movement message
    // instead proves which check runs first.
    exec("UPDATE TBL_CLIENTE SET CGC = NULL WHERE CODIGO = 10");
    TFCadCompra_nfe* f = open(false, 58);
    EXPECT_EQ(f->sbNF->toolTip(), "Gerar ou Abrir uma Nota Fiscal.");
    prompter.expect(kEntLtSemMovimento);
    click(f);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
    // Put back before the table of cases, which expects a complete customer except where a case
    // spoils it.
    exec("UPDATE TBL_CLIENTE SET CGC = '12.345.678/0001-90' WHERE CODIGO = 10");

    // For product 2 this gives "Dados do Produto de Cod.Prod.: 2 - Incompletos para emissão da NFe
    // (campo <", and the PIS text below completes it. Product 2 is on the second line, so the
    // message also shows that the walk got past a valid first line.
    const QString p2 = kEntLtProduto + "2" + kEntLtIncompleto;
    const QString pis =
        "Alíquota do PIS (em reais)> do Produto não pode ser vazio para o CST do PIS igual a 03)!!!";
    // The case without lines has to stay last: the statements at the end of the loop restore the
    // customer and the products, but they don't insert deleted lines again.
    const struct {
        const char* caso;
        const char* sql;
        QString mensagem; // empty: every check passes
    } casos[] = {
        {"PIS 03 at 0,30", "UPDATE TBL_PRODUTO SET ALIQUOTA_PIS_REAIS = 0.30", QString()},
        {"PIS 03 at 0", "UPDATE TBL_PRODUTO SET ALIQUOTA_PIS_REAIS = 0 WHERE CODIGO = 2", p2 + pis},
        // line 101 fails first: line 102's product is never read
        {"the first failing line stops the walk",
         "UPDATE TBL_PRODUTO SET ALIQUOTA_PIS_REAIS = 0 WHERE CODIGO = 1; "
         "UPDATE TBL_PRODUTO SET CHUNIDADE = 90 WHERE CODIGO = 2",
         kEntLtProduto + "1" + kEntLtIncompleto + pis},
        {"a company without a CNPJ", "UPDATE TBL_CLIENTE SET CGC = NULL WHERE CODIGO = 10",
         "Dados do cliente Incompletos para emissão da NFe (campo <CNPJ> não pode ser vazio para cliente do "
         "tipo pessoa jurídica)!!!"},
        // not a number: a municipality not found, so no state
        {"a municipality that is no number",
         "UPDATE TBL_CLIENTE SET ENDDEST_CODMUNICIPIO_E10 = 'abc' WHERE CODIGO = 10",
         kEntLtProduto + "1" + kEntLtIncompleto + kEntLtIcms + " do consumidor final)!!!"},
        {"no lines", "DELETE FROM TBL_ITENS_COMPRA; DELETE FROM TBL_ITENS_MOV", kEntLtSemLinhas},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A case may hold several statements separated by "; ", and they are run one by one. A
        // statement containing that sequence inside a literal would be cut in two.
        for (const QString& sql : QString(c.sql).split("; "))
            exec(sql);
        // The window is opened after the case's SQL has run, so each case starts from the changed
        // rows.
        f = open(false, 57);
        if (c.mensagem.isEmpty()) {
            passes(f);
        } else {
            prompter.expect(c.mensagem);
            click(f);
            // value(0) gives an empty text when no message was shown, so a missing message fails
            // the comparison instead of reading past the list.
            EXPECT_EQ(prompter.titles.value(0), "Erro");
        }
        EXPECT_EQ(prompter.pending(), 0);
        // Without this, the title at position 0 in the next case would still be the one from this
        // case.
        prompter.titles.clear();
        delete f;
        // put back for the next case
        exec("UPDATE TBL_CLIENTE SET CGC = '12.345.678/0001-90', ENDDEST_CODMUNICIPIO_E10 = '9990001' "
             "WHERE CODIGO = 10");
        exec("UPDATE TBL_PRODUTO SET CHUNIDADE = 1, ALIQUOTA_PIS_REAIS = 0.30");
    }
}

// The two halves share one open window. The first click gets as far as the question; the
// permission row is inserted afterwards and the second click is refused, so the right is looked up
// at the click and not just when the window opens.
TEST_F(EntLtNFeTest, TheButtonRightAndNaoChangeNothing) {
    TFCadCompra_nfe* f = open(false, 57);
    EXPECT_EQ(f->pnNFe->text(), "NFe não gerada");
    exec("UPDATE TBL_COMPRA SET OBS_DEVOLUCAO = 'MUDOU EM OUTRA ESTACAO' WHERE CODIGO = 57");
    // "Não" opens nothing, says nothing and reads nothing again
    passes(f);
    // The column still shows its old empty value although the table was changed by SQL above,
    // which proves that the document was not read again.
    EXPECT_EQ(column(f, "OBS_DEVOLUCAO").toString(), "");
    EXPECT_EQ(FormRegistry::findLive("TFCadNfe_saida"), nullptr);

    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbNF', 'F', "
         "258)");
    prompter.expect(Msg_Nao_Autorizado);
    click(f);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(EntLtNFeTest, ANewNoteIsRequestedReusingADeletedNumberThenOpenedWithItsState) {
    // These columns hold the key and number of a deleted note, and they make the editor receive
    // "S" in Reaproveita_Numero. The document without them, in the test that closes the editor
    // without a note, gets "N".
    exec("UPDATE TBL_COMPRA SET NFEDEL_CODIGO = 33, NFEDEL_NNF_B08 = 120 WHERE CODIGO = 57");
    TFCadCompra_nfe* f = open(false, 57);
    // a pending change is saved first
    ctrl(f, Qt::Key_E);
    auto* obs = f->findChild<QLineEdit*>("OBS_DEVOLUCAO");
    ASSERT_NE(obs, nullptr);
    obs->setFocus();
    // The text is typed but no save key is pressed, so its presence in the table later can come
    // only from the button's own save.
    QTest::keyClicks(obs, "CAIXA AMASSADA");
    {
        // The script is armed before the click because the modal dialog blocks inside it. The
        // Escape at the end of the script is what lets the click return.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* n = qobject_cast<EntLtNFeEditor*>(w);
            ASSERT_NE(n, nullptr);
            EXPECT_TRUE(n->Inclusao);
            EXPECT_TRUE(n->Importa_Origem);
            EXPECT_EQ(n->Origem, "C");
            EXPECT_EQ(n->Reaproveita_Numero, "S");
            EXPECT_EQ(n->Ch_Origem, 57);
            EXPECT_TRUE(n->PanelBtn1->isHidden());
            EXPECT_FALSE(n->abas->isTabVisible(1));
            n->salva(41);
            QTest::keyClick(n, Qt::Key_Escape);
        });
        prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
        click(f);
    }
    EXPECT_EQ(prompter.pending(), 0);
    // One row proves two things: the pending text was saved, and that save and the note's link did
    // not overwrite each other.
    EXPECT_EQ(rows("select OBS_DEVOLUCAO, CHNF_2 from TBL_COMPRA where CODIGO = 57"),
              QStringList{"CAIXA AMASSADA|41"});
    EXPECT_EQ(f->sbNF->text(), "NFe Cód.:41");
    EXPECT_EQ(f->pnNFe->text(), "NF-e Aguardando Validação");
    EXPECT_TRUE(f->pnNFe->styleSheet().contains("background: red"));
    EXPECT_TRUE(f->pnNFe->isEnabled());

    // the note is opened on the next click, after the checks, without a question
    {
        // No question is queued this time. With CHNF_2 now 41, the click has to go straight to the
        // existing note, handing over its key and Inclusao as false.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* n = qobject_cast<EntLtNFeEditor*>(w);
            ASSERT_NE(n, nullptr);
            EXPECT_FALSE(n->Inclusao);
            EXPECT_EQ(n->Cod_Registro.toInt(), 41);
            EXPECT_EQ(n->Ch_Origem, 57);
            QTest::keyClick(n, Qt::Key_Escape);
        });
        click(f);
    }
    delete f;

    // the panel follows the note's state when the document is shown
    exec("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'E' WHERE CODIGO = 41");
    // The state is changed by SQL, so a newly opened window has to derive the caption and colour
    // from the note: "N" gave red before, "E" gives green now.
    f = open(false, 57);
    EXPECT_EQ(f->sbNF->text(), "NFe Cód.:41");
    EXPECT_EQ(f->pnNFe->text(), "NF-e com uso Autorizado");
    EXPECT_TRUE(f->pnNFe->styleSheet().contains("background: green"));
}

TEST_F(EntLtNFeTest, ClosingTheNFeEditorWithoutANoteSaysSo) {
    TFCadCompra_nfe* f = open(false, 57);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* n = qobject_cast<EntLtNFeEditor*>(w);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Reaproveita_Numero, "N");
        QTest::keyClick(n, Qt::Key_Escape);
    });
    // The two messages are queued in the order they appear: the question first, then the notice
    // once the editor has closed without leaving a note.
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    prompter.expect(GeraNFeOrigem::kNaoCriada);
    click(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->pnNFe->text(), "NFe não gerada");
    EXPECT_FALSE(f->pnNFe->isEnabled());
    // One empty text means that the document's row exists and its link is empty; a missing row
    // would give an empty list.
    EXPECT_EQ(rows("select CHNF_2 from TBL_COMPRA where CODIGO = 57"), QStringList{""});
}

// With the real NF-e editor, "Sim" builds the incoming note from the entry: the entry's party as
// recipient, one item per line carrying the entry's key in CHVENDA, the note's totals, and the entry's
// CHNF_2, whose state its panel then shows.
TEST_F(EntLtNFeTest, GerarNFMakesTheIncomingNoteFromTheEntrysLines) {
    // SetUp has already registered the recording editor under this class name. The registration
    // made here is the one the button must use, since the callback below receives a
    // TFCadNfe_saida.
    FormRegistry::add<TFCadNfe_saida>();
    setRights(TFCadNfe_saida::kScreen, "X", "X", "X", "X");
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 3, VL_UNIT = 3.33, VL_DESC = 1, VL_FRETE = 2 WHERE CODIGO = 101");
    groupWorthDocument();
    TFCadCompra_nfe* f = open(false, 57);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    const int nota = notaPeloBotao(f->sbNF, [](TFCadNfe_saida* e) {
        EXPECT_EQ(e->windowTitle(), QString::fromUtf8("Nota Fiscal Eletrônica de Entrada"));
        EXPECT_EQ(e->pnStatus->text(), QString::fromUtf8("NF-e Aguardando Validação"));
    });
    EXPECT_EQ(prompter.pending(), 0);
    // Stops here when no note was made, since the queries below would otherwise search for a
    // meaningless key.
    ASSERT_GT(nota, 0);
    EXPECT_EQ(scalar("select CHNF_2 from TBL_COMPRA where CODIGO = 57").toInt(), nota);
    EXPECT_EQ(
        rows(QString("select ORIGEM, CHORIGEM, CHCLIENTE, TPNF_B11, TIPO_SAIDA, STATUS_NFE_CURTO, "
                     "HISTORICO, VPROD_W07, VDESC_W10, VFRETE_W08, VNF_W16 from TBL_NFE where CODIGO = %1")
                 .arg(nota)),
        QStringList{
            QString::fromUtf8("C|57|10|0|D|N|Entrada / Devolução (mercadoria) Nº. 57|29,99|1|2|30,99")});
    // Ordering by CODIGO keeps the items in the order of the entry's lines. CHOS is empty for a
    // note made from an entry, and coalesce turns that into 0. The parentheses around the expected
    // list keep its comma from splitting the macro's arguments.
    EXPECT_EQ(
        rows(QString("select coalesce(CHOS, 0), CHVENDA, CPROD_I02, QTD_COM_I10, VLUNIT_COM_I10A, VPROD_I11 "
                     "from TBL_NFE_PROD_SERV where CHNFE = %1 order by CODIGO")
                 .arg(nota)),
        (QStringList{"0|57|1|3|3,33|9,99", "0|57|2|1|20|20"}));
    EXPECT_EQ(f->sbNF->text(), QString("NFe Cód.:%1").arg(nota));
    EXPECT_EQ(f->pnNFe->text(), QString::fromUtf8("NF-e Aguardando Validação"));
}

// The entry's lines carry the supplier's ICMS ST, 9,22: the entry and its payable are worth 303,22. The
// note computes its taxes from the products' tax groups, which have no ST, and is worth 294,00: it is kept
// as computed, and the user is told both figures and what to check.
TEST_F(EntLtNFeTest, ANoteWorthOtherThanItsEntrySaysSoWithBothFigures) {
    FormRegistry::add<TFCadNfe_saida>();
    setRights(TFCadNfe_saida::kScreen, "X", "X", "X", "X");
    // 10 x 12,50 = 125,00 and 5 x 33,80 = 169,00 make 294,00, the note's value. The 9,22 of ST
    // brings the entry to 303,22.
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 10, VL_UNIT = 12.5, N23_VICMSST = 9.22 WHERE CODIGO = 101");
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 5, VL_UNIT = 33.8 WHERE CODIGO = 102");
    // Checks the starting point before the button is used: if the entry's total had not followed
    // the line updates, the notice below would be compared with the wrong figure.
    ASSERT_EQ(rows("select TOTAL_NF from TBL_COMPRA where CODIGO = 57"), QStringList{"303,22"});
    groupWorthDocument();
    TFCadCompra_nfe* f = open(false, 57);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    prompter.expect(QString::fromUtf8(
        "O total da NF-e, R$ 294,00, é diferente do valor da Entrada / Devolução (mercadoria) Nº. 57, "
        "R$ 303,22: os impostos dos itens da NF-e foram calculados pelos grupos de tributação dos produtos.\n"
        "Confira os itens da NF-e e os grupos de tributação dos produtos antes de enviá-la; o documento e o "
        "seu movimento financeiro não foram alterados."));
    const int nota = notaPeloBotao(f->sbNF);
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_GT(nota, 0);
    // The note and the entry keep their different values, so the notice informs and adjusts
    // neither side.
    EXPECT_EQ(rows(QString("select VNF_W16 from TBL_NFE where CODIGO = %1").arg(nota)), QStringList{"294"});
    EXPECT_EQ(rows("select TOTAL_NF from TBL_COMPRA where CODIGO = 57"), QStringList{"303,22"});
}

// The notice is ours to word: both figures in money format, and nothing when they agree.
TEST(NfeCriacaoDiferenca, BothFiguresInMoneyFormat) {
    // The parsed result is dereferenced at once, so the texts given to this helper must be valid
    // amounts.
    const auto m = [](const char* t) { return *db::Money::fromStoredText(QString::fromUtf8(t)); };
    EXPECT_TRUE(NfeCriacao::mensagemDiferenca("C", 57, m("303,22"), m("303,22")).isEmpty());
    // The origin letter selects how the document is named, and for "O" also what is compared: the
    // value of its products instead of its whole value.
    const struct {
        const char* origem;
        const char* documento;
    } casos[] = {{"V", "do valor da Venda Nº. 8"},
                 {"O", "do valor dos produtos da O.S Nº. 8"},
                 {"C", "do valor da Entrada / Devolução (mercadoria) Nº. 8"}};
    // The note's total is the third argument and the document's value the fourth. The comparison
    // ends at the colon, so the explanation that follows it can be reworded without touching this
    // test. Thousands and cents are filled in: 1234,5 becomes 1.234,50.
    for (const auto& c : casos)
        EXPECT_TRUE(NfeCriacao::mensagemDiferenca(c.origem, 8, m("1234,5"), m("1200"))
                        .startsWith(QString::fromUtf8("O total da NF-e, R$ 1.234,50, é diferente ") +
                                    QString::fromUtf8(c.documento) + ", R$ 1.200,00: "))
            << c.origem;
}

#include "EntradaNFeTest.moc"
