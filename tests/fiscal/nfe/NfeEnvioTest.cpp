/*
 * Checks how the note editor and the configuration window hand work to separate programs. The
 * request travels in a row of TBL_TEMP_NFE: the window writes a menu word there, with the note's
 * key when a note is concerned, and then starts the executable. `sistema` records the starts, and
 * its `aoIniciar` hook plays the program's part by reading or changing the database at that
 * moment. `prompter` has to know a message before the click or key that raises it, so expectations
 * come first. Where a window reads its record again after the start, the hook's changes are what
 * the later checks find.
 */
#include "NfeEnvio.h"
#include "CadConfigNFU.h"
#include "DbEdit.h"
#include "GlobaisU.h"
#include "GradeDigitavel.h"
#include "NfeEnvioFixture.h"
#include "RowButtons.h"
#include "SiblingPrograms.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// A note without number asks for "GerarNota"; the program started sees the request and the note as
// saved; the note read again afterwards, numbered by the program, asks for "envia email".
TEST_F(NfeEnvTest, GerarNFeSavesCommitsStartsWaitsAndReadsTheNoteAgain) {
    // Recognisable values in two identity columns: if the "GerarNota" request rewrote them, the
    // check for "ANTERIOR|" further down would fail.
    exec("UPDATE TBL_TEMP_NFE SET NOME_SISTEMA = 'ANTERIOR', EMAIL_DESENV = NULL WHERE CODIGO = 1");
    nota(7201, "N");
    QStringList visto;
    // The reads happen inside the start itself, so they prove the order: the request row and the
    // typed history must already be stored when the program begins. Reading them after F12
    // returned would also pass if they were saved too late.
    sistema.aoIniciar = [&](const QString&) {
        visto << outraLe("SELECT MENU_ACESSO, COD_NFE FROM TBL_TEMP_NFE WHERE CODIGO = 1");
        visto << outraLe("SELECT HISTORICO FROM TBL_NFE WHERE CODIGO = 7201");
        // the NF-e program validates and numbers the note
        outraEstacao(
            "UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'G', STATUS_NFE = 'NFE AGUARDANDO ENVIO', NNF_B08 = 15 "
            "WHERE CODIGO = 7201");
    };
    auto* f = abre(7201);
    ASSERT_EQ(f->sbGerarNFe->text(), "Validar NFe");
    // Leaves the note with an unsaved edit, so F12 has something to save before it starts the
    // program.
    input::retype(f->edHistorico, "VENDA BALCAO");
    // Cleared here so that the 1 expected below can only come from this run.
    Registro_Alterado = 0;
    prompter.expect(sibling::kAguarde);
    f12(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(visto, (QStringList{"GerarNota|7201", "VENDA BALCAO"}));
    ASSERT_EQ(sistema.startedPrograms().size(), 1);
    EXPECT_EQ(sistema.startedPrograms()[0].program, "kv4nfe.exe");
    EXPECT_EQ(sistema.startedPrograms()[0].arguments, QStringList{"QWOLMIKP"});
    // The start itself does not block; the pause is the `kAguarde` message expected above, during
    // which the program can work on the note.
    EXPECT_FALSE(sistema.startedPrograms()[0].waited);
    EXPECT_EQ(prompter.titles.value(0), "Alerta");
    // read again: the program's state, the nature lists open, the list told
    EXPECT_EQ(f->sbGerarNFe->text(), "Abrir NFe (Enviar)");
    // 15 was written only by the hook, behind the form's back, so seeing it here means the query
    // fetched the row again instead of keeping its old copy.
    EXPECT_EQ(f->qryTabela.FieldByName("NNF_B08").AsInteger(), 15);
    EXPECT_TRUE(f->qryNaturezas.Active());
    EXPECT_TRUE(f->qryNatTransporte.Active());
    EXPECT_EQ(Registro_Alterado, 1);
    EXPECT_EQ(f->Chave_Salva.toInt(), 7201);
    EXPECT_EQ(pedido("NOME_SISTEMA, EMAIL_DESENV"), "ANTERIOR|") << "the identity columns are left";

    // This hook changes nothing and assigns `visto` instead of appending, so the list holds just
    // the second start's request. The button is used this time in place of F12.
    sistema.aoIniciar = [&](const QString&) {
        visto = outraLe("SELECT MENU_ACESSO, COD_NFE FROM TBL_TEMP_NFE WHERE CODIGO = 1");
    };
    prompter.expect(sibling::kAguarde);
    QTest::mouseClick(f->sbGerarNFe, Qt::LeftButton);
    EXPECT_EQ(visto, QStringList{"envia email|7201"});
    // The records were not cleared in between, so the count covers both starts.
    EXPECT_EQ(sistema.startedPrograms().size(), 2);
}

// F12 starts the NF-e program for the note in every state.
TEST_F(NfeEnvTest, F12StartsTheProgramInEveryState) {
    int codigo = 7300;
    for (const char* estado : {"N", "G", "A", "E", "C"}) {
        SCOPED_TRACE(estado);
        // Only "N" goes without a number. The first pass is note 7301 with NULL and expects
        // "GerarNota|7301"; the second is 7302 in state "G" with number 40 and expects "envia
        // email|7302".
        nota(++codigo, estado, ", NNF_B08", QString(*estado == 'N' ? ", NULL" : ", 40"));
        auto* f = abre(codigo);
        EXPECT_TRUE(f->sbGerarNFe->isEnabled());
        // Without this the starts of earlier passes would add up and the size check of 1 would
        // fail from the second state on.
        sistema.clearRecords();
        prompter.expect(sibling::kAguarde);
        f12(f);
        ASSERT_EQ(sistema.startedPrograms().size(), 1);
        EXPECT_EQ(sistema.startedPrograms()[0].program, "kv4nfe.exe");
        EXPECT_EQ(pedido("MENU_ACESSO, COD_NFE"),
                  QString(*estado == 'N' ? "GerarNota" : "envia email") + "|" + QString::number(codigo));
        EXPECT_EQ(f->sbEmail->isEnabled(), *estado == 'E');
        f->close();
    }
}

// The party's checks, then the carrier's: the first failure stops before any request or start.
TEST_F(NfeEnvTest, PartyAndCarrierChecks) {
    const QString cpfCliente =
        "Dados do cliente Incompletos para emissão da NFe (campo <CPF> não pode ser vazio para cliente do "
        "tipo pessoa física)!!!";
    const QString nomeCliente = "Dados do cliente Incompletos para emissão da NFe (campo <Nome> não pode ser "
                                "vazio ou menor que 2 caracteres)!!!";
    const QString numeroTransp = "Dados da Transportadora Incompletos para emissão da NFe (campo <Número> do "
                                 "End. Destino não pode ser vazio)!!!";
    const QString cnpjTransp =
        "Dados da Transportadora Incompletos para emissão da NFe (campo <CNPJ> não pode "
        "ser vazio para Transportadora do tipo pessoa jurídica)!!!";
    // A row spoils one or two columns of otherwise complete data. "CODIGO = CODIGO" changes
    // nothing and merely keeps the UPDATE valid for the side that stays complete.
    const struct {
        const char* caso;
        const char* cliente; // SET of the customer
        const char* transp;  // SET of the carrier
        bool comTransportadora;
        QString erro; // empty: the program starts
    } casos[] = {
        {"CNPJ sem CPF", "CPF = NULL, CGC = '11222333000181'", "CODIGO = CODIGO", true, cpfCliente},
        {"nome de uma letra", "NOME = 'M'", "CODIGO = CODIGO", true, nomeCliente},
        {"nome de duas letras", "NOME = 'MA'", "CODIGO = CODIGO", true, {}},
        {"sem tipo de consumidor", "TIPO_CONSUMIDORFINAL = NULL", "CODIGO = CODIGO", true, {}},
        {"transportadora sem número", "CODIGO = CODIGO", "ENDDEST_NUMERO_E07 = NULL", true, numeroTransp},
        {"transportadora jurídica sem CNPJ", "CODIGO = CODIGO", "TIPOPESSOA = 'J', CGC = NULL", true,
         cnpjTransp},
        {"sem transportadora", "CODIGO = CODIGO", "ENDDEST_NUMERO_E07 = NULL, NOME = 'T'", false, {}},
    };
    int codigo = 7400;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both records return to the same complete individual before a case is applied, so a
        // column set to NULL by one case cannot cause the failure seen in the next.
        exec(QString(
            "UPDATE TBL_CLIENTE SET TIPOPESSOA = 'F', CPF = '52998224725', CGC = NULL, NOME = "
            "'MARIA NFE', TIPO_CONSUMIDORFINAL = 'S', ENDDEST_NUMERO_E07 = '10' WHERE CODIGO IN (9301, "
            "9302)"));
        exec(QString("UPDATE TBL_CLIENTE SET %1 WHERE CODIGO = 9301").arg(c.cliente));
        exec(QString("UPDATE TBL_CLIENTE SET %1 WHERE CODIGO = 9302").arg(c.transp));
        // Marker values: a refused note must leave "nada|0" behind, which shows that the checks
        // ran before the request was written.
        exec("UPDATE TBL_TEMP_NFE SET MENU_ACESSO = 'nada', COD_NFE = 0 WHERE CODIGO = 1");
        // In the last case record 9302 is still incomplete but the note does not point to it, so
        // the program must start: the carrier's checks depend on the note having a carrier.
        nota(++codigo, "N", ", CHTRANSPORTADORA", c.comTransportadora ? ", 9302" : ", NULL");
        auto* f = abre(codigo);
        sistema.clearRecords();
        // `value(0)` below reads the first message shown, so messages of earlier cases have to go
        // first.
        prompter.shown.clear();
        prompter.titles.clear();
        prompter.expect(c.erro.isEmpty() ? sibling::kAguarde : c.erro);
        f12(f);
        EXPECT_EQ(prompter.shown.value(0), c.erro.isEmpty() ? sibling::kAguarde : c.erro);
        if (c.erro.isEmpty()) {
            EXPECT_EQ(sistema.startedPrograms().size(), 1);
            EXPECT_EQ(pedido("MENU_ACESSO"), "GerarNota");
        } else {
            EXPECT_EQ(prompter.titles.value(0), "Erro");
            EXPECT_TRUE(sistema.startedPrograms().isEmpty());
            EXPECT_EQ(pedido("MENU_ACESSO, COD_NFE"), "nada|0");
        }
        f->close();
    }
}

// A program file that is not there: said so with its folder, no waiting message, the note as it was.
TEST_F(NfeEnvTest, MissingProgramIsNamedWithItsFolderAndTheNoteStays) {
    nota(7501, "G", ", NNF_B08", ", 12");
    sistema.setMissingProgram("kv4nfe.exe");
    auto* f = abre(7501);
    prompter.expect("O programa kv4nfe.exe não foi encontrado na pasta " +
                    QDir::toNativeSeparators(copy.folder()) + ".");
    f12(f);
    // Exactly one message: a waiting message after the refusal would make it two.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.titles.value(0), "Alerta");
    EXPECT_EQ(f->sbGerarNFe->text(), "Abrir NFe (Enviar)");
    EXPECT_EQ(f->qryTabela.FieldByName("NNF_B08").AsInteger(), 12);
    EXPECT_EQ(nfe(7501, "STATUS_NFE_CURTO, NNF_B08"), "G|12");
    EXPECT_EQ(pedido("MENU_ACESSO, COD_NFE"), "envia email|7501") << "the request stays written";
}

// "Envia E-mail" of an authorised note: the request with the identity columns, the sender started and
// not awaited; a database without row 1 gets it; a clerk who may only view the note sends it too (the
// request is the program's own row).
TEST_F(NfeEnvTest, EmailWritesTheIdentityAndStartsTheSenderWithoutWaiting) {
    // The order of the cases matters: the second deletes the request row, and the third then works
    // with the row that the second pass made the editor insert.
    const struct {
        bool semLinha, soVe;
        int codigo;
    } casos[] = {{false, false, 7601}, {true, false, 7602}, {false, true, 7603}};
    for (const auto& [semLinha, soVe, codigo] : casos) {
        SCOPED_TRACE(codigo);
        if (semLinha) exec("DELETE FROM TBL_TEMP_NFE");
        if (soVe) setRights(TFCadNfe_saida::kScreen, "X", "", "", "");
        nota(codigo, "E", ", NNF_B08", ", 30");
        auto* f = abre(codigo);
        ASSERT_TRUE(f->sbEmail->isEnabled());
        sistema.clearRecords();
        QTest::mouseClick(f->sbEmail, Qt::LeftButton);
        // Nothing clears `shown` between passes, so this also covers the earlier ones. Unlike the
        // requests to kv4nfe.exe, this one shows no waiting message.
        EXPECT_TRUE(prompter.shown.isEmpty());
        ASSERT_EQ(sistema.startedPrograms().size(), 1);
        EXPECT_EQ(sistema.startedPrograms()[0].program, "vuvazuvuze.exe");
        EXPECT_EQ(sistema.startedPrograms()[0].arguments, QStringList{"QWOLMIKP"});
        EXPECT_EQ(
            pedido("MENU_ACESSO, COD_NFE, NOME_SISTEMA, NOME_SISTEMA_CURTO, EMPRESA_DESENV, SITE_DESENV, "
                   "EMAIL_DESENV"),
            QStringList({"email_nfe", QString::number(codigo), Nome_Sistema, Nome_Sistema_Curto,
                         Empresa_Desenv, Site_Desenv, Email_Desenv})
                .join("|"));
        // Guards both ways of writing: updating an existing row and inserting the absent one must
        // each end with a single row.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_TEMP_NFE").value(0), "1");
        f->close();
    }
}

// "Seleciona Certificado": the request, the program started, and the certificate it stored shown.
TEST_F(NfeEnvTest, CertificateRequestReadsTheConfigurationAgain) {
    FormRegistry::add<TFCadConfigNF>();
    setRights(243, "X", "X", "X", "X");
    // A key left by an earlier request; the certificate concerns no note, so 77 must still be
    // there afterwards.
    exec("UPDATE TBL_TEMP_NFE SET COD_NFE = 77 WHERE CODIGO = 1");
    // Stores the certificate during the start, so the name can reach the window's field only if
    // the configuration is read again afterwards.
    sistema.aoIniciar = [&](const QString&) {
        outraEstacao("UPDATE TBL_NF_CONFIG SET NOMECERTIFICADO = 'CN=OFICINA', SERIALCERTIFICADO = 'AB12' "
                     "WHERE CODIGO = 1");
    };
    auto* f = input::showForm<TFCadConfigNF>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->btSelecionaCertificado->isEnabled());
    prompter.expect(sibling::kAguarde);
    QTest::mouseClick(f->btSelecionaCertificado, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(pedido("MENU_ACESSO, COD_NFE"), "Alterarcertificado1|77");
    ASSERT_EQ(sistema.startedPrograms().size(), 1);
    EXPECT_EQ(sistema.startedPrograms()[0].program, "kv4nfe.exe");
    EXPECT_EQ(f->keyField().AsInteger(), 1);
    auto* nome = f->findChild<QLineEdit*>("NOMECERTIFICADO");
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), "CN=OFICINA");
    EXPECT_TRUE(f->qrySDE.Active()) << "the nature lists open again";
    f->close();
}

// A volume typed in the grid and not yet saved goes with the note to the NF-e program; a new row left
// blank is dropped without a question.
TEST_F(NfeEnvTest, GerarNFeSavesTheVolumeTypedInTheGrid) {
    nota(7201, "N");
    QStringList visto;
    sistema.aoIniciar = [&](const QString&) {
        visto =
            outraLe("SELECT ESPECIE_X28, QTDVOL_X27, CH_COD_NF2 FROM TBL_NF_GRUPOVOLUME_X26 ORDER BY CODIGO");
    };
    auto* f = abre(7201);
    f->pcNfe->setCurrentWidget(f->tsTransporte);
    f->pcTransporte->setCurrentWidget(f->tsVolumes);
    // "Salvar" of the grid is deliberately not clicked after the typing: the row is still pending
    // when F12 is pressed, and F12 has to post it before the program reads the table.
    QTest::mouseClick(f->BotoesVolumes->incluir, Qt::LeftButton);
    EXPECT_TRUE(f->GridVolumes->writeText("ESPECIE_X28", "CAIXA"));
    EXPECT_TRUE(f->GridVolumes->writeText("QTDVOL_X27", "2"));
    prompter.expect(sibling::kAguarde);
    f12(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(visto, QStringList{"CAIXA|2|7201"});

    // Opens a second row and types nothing. The kind is a required field, so trying to save this
    // row would raise a message; only the waiting message is expected.
    QTest::mouseClick(f->BotoesVolumes->incluir, Qt::LeftButton);
    prompter.expect(sibling::kAguarde);
    f12(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(visto, QStringList{"CAIXA|2|7201"});
    // Confirms that the hook ran a second time; otherwise `visto` could still hold the first
    // start's result and the check above would prove nothing.
    EXPECT_EQ(sistema.startedPrograms().size(), 2);
}
