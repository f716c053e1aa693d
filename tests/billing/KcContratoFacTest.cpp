/*
 * Drives the factoring contract form, its list and its reports through simulated typing and
 * clicks, then checks widget text, database rows and produced files. The fixture seeds contacts,
 * settings and rights and fixes the clock at 10 December 2026, 09:30, so "due up to now" has one
 * answer; small helpers add titles and running-account items to contract 1. Messages and modal
 * windows block the click that raises them, so a test queues the expected prompt or scripts the
 * dialog before acting. A pending count of zero then proves that the prompt really appeared.
 */
#include "CadAgendaU.h"
#include "CadContratoFacU.h"
#include "Clock.h"
#include "ContratoDocumento.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbIntegerEdit.h"
#include "DocumentReminders.h"
#include "FaFactoringFixture.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "LtContratoFacU.h"
#include "ModalScript.h"
#include "OdtDocument.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "ReportPages.h"
#include "ReportSupport.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds the exact text the form must show, since the prompter compares against it. The message is
// wrapped in quotes and its own quotes are not escaped, so DEVE "MUITO" ends in two quotes in a
// row. The blocking text has an extra line saying the registration is cancelled.
QString kcAviso(const QString& mensagem, bool bloqueio) {
    if (bloqueio)
        return QString::fromUtf8(
                   "Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
                   "Descrição da Mensagem:\n\n\"") +
               mensagem + "\"";
    return QString::fromUtf8(
               "Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"") +
           mensagem + "\"";
}

} // namespace

class KcContratoFacTest : public FaFactoringTest {
protected:
    // The base set-up comes first because the statements below run on the connection it prepares.
    // The clock is fixed here, before a test opens a form, so that defaults and overdue limits can
    // be compared with literal dates.
    void SetUp() override {
        FaFactoringTest::SetUp();
        workshop::writeCompany();
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        // One contact per case: 2 informs, 3 blocks, and 4 is of the blocking kind but has a
        // message of spaces, which must count as no message.
        contato(2, "ANA INFORMA", "PAGA EM DIA", "I");
        contato(3, "BRUNO BLOQUEIO", "DEVE \"MUITO\"", "B");
        contato(4, "CARLOS SEM AVISO", "   ", "B");
        // The values differ from one another where a test reads them, so a default copied into the
        // wrong field shows up. The 365 days carry 10 December 2026 to 10 December 2027.
        exec("UPDATE TBL_CONFIG_FAC SET TX_COMPRA = 3.5, QTD_DIAS_VALIDADE_CONTRATO = 365, "
             "PRAZO_NOTIFICACAO_HORAS = 48, MULTA_DEVOLUCAO = 2, JUROS_MORATORIOS = 1.25, "
             "PRAZO_RECOMPRATITULOS_HORAS = 72, TX_ADVALOREM_INFERIOR = 0.3, TX_ADVALOREM_SUPERIOR = 1.2, "
             "VL_CONTRATO = 50000, QTD_DIAS_COMP_CHEQUE = 2, TIPO_JUROS = 'D' WHERE CODIGO = 1");
        setRights(273, "X", "X", "X", "X");
        // Contract 1 already exists, so the generator starts at its code and the next contract
        // saved cannot collide with it.
        Modulo->Conect.ExecuteImmediate("SET GENERATOR GEN_COD_CONTRATO_FAC TO 1");
    }
    // The clock is global state: without the reset, the fixed date would leak into whatever test
    // runs next.
    void TearDown() override {
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }
    // Single quotes in the message are doubled for SQL, but those in the name are not, so a name
    // passed here must have none. The three strings go in through one multi-argument call, which
    // does not expand a percent mark inside a message again.
    void contato(int codigo, const char* nome, const char* mensagem, const char* tipo) {
        exec(QString(
                 "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, MENSAGEM, "
                 "TIPO_MENSAGEM) VALUES (%1, '%2', 'X', 1, 'F', '%3', '%4')")
                 .arg(codigo)
                 .arg(nome, QString(mensagem).replace("'", "''"), tipo));
    }
    TFCadContratoFac* novo() {
        return input::showForm<TFCadContratoFac>([](TFCadContratoFac& f) { f.Inclusao = true; });
    }
    // Cod_Registro names the record to load, so it goes with Inclusao set to false; a new
    // contract, as in novo(), has no code to give.
    TFCadContratoFac* abre(int codigo) {
        return input::showForm<TFCadContratoFac>([codigo](TFCadContratoFac& f) {
            f.Inclusao = false;
            f.Cod_Registro = codigo;
        });
    }
    // Typing alone selects nothing: leaving the field with Tab makes the lookup resolve the text,
    // so "CLIENTE FAC" becomes the full name. A contact's message also appears at that moment, so
    // its prompt must be queued before this call.
    static void escolhe(TLookupField* lk, const char* texto) {
        input::retype(lk->edLookup, texto);
        QTest::keyClick(lk->edLookup, Qt::Key_Tab);
    }
    static void salva(TFCadContratoFac* f) { QTest::mouseClick(f->spSalvar, Qt::LeftButton); }
    // A title of contract 1's first borderô; with `prevBaixa`, its purchase computed to settle then.
    void titulo(int codigo, const char* situacao, const QDate& prevista, const char* valor,
                const QDate& prevBaixa = {}) {
        // The cheque must exist before the UPDATE can set its state and date. The same code serves
        // as key of the cheque and of the borderô item, so each title in a test needs its own. The
        // value is pasted in as an SQL number, hence "250.5" with a point.
        cheque(codigo);
        exec(QString("UPDATE TBL_CHEQUE SET SITUACAO = '%1', DTPREVISTA = '%2' WHERE CODIGO = %3")
                 .arg(situacao, prevista.toString("yyyy-MM-dd"))
                 .arg(codigo));
        // In a Qt date format two single quotes give one literal quote, so a valid date arrives
        // already quoted, as '2026-12-11', while a missing one becomes a bare NULL. That is why
        // the last placeholder has no quotes around it in the statement.
        exec(QString("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL, DT_PREVBAIXA) "
                     "VALUES (%1, 1, %1, %2, %3)")
                 .arg(codigo)
                 .arg(valor)
                 .arg(prevBaixa.isValid() ? prevBaixa.toString("''yyyy-MM-dd''") : QString("NULL")));
    }
    // A running-account item of contract 1 (bordero 0: none).
    void lancamento(int codigo, const char* tipoRd, const char* valor, const QDate& vencimento,
                    const char* pag, int bordero) {
        // The code fills both places marked %1, the key and the description, so item 21 is
        // described as "ITEM 21". The remaining values are given in placeholder order, from the
        // due date at %2 to PAG at %6. Without a borderô the column is NULL, not 0.
        exec(
            QString(
                "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
                "DESCRICAO, CHCONTRATO_FAC, CHBORDERO, TRIBUTADO, PAG) VALUES (%1, '2026-02-02', '%2', '%3', "
                "%4, 'ITEM %1', 1, %5, 'S', '%6')")
                .arg(codigo)
                .arg(vencimento.toString("yyyy-MM-dd"), tipoRd, valor,
                     bordero ? QString::number(bordero) : QString("NULL"), pag));
    }
};

TEST_F(KcContratoFacTest, ANewContractTakesTodayTheValidityAndTheSettingsAndSavesWithItsGeneratedCode) {
    TFCadContratoFac* f = novo();
    ASSERT_FALSE(f->Refused());
    EXPECT_EQ(f->windowTitle(), "Contrato Factoring");
    QStringList paginas;
    for (int i = 0; i < f->PageControl1->count(); ++i)
        paginas << f->PageControl1->tabText(i);
    EXPECT_EQ(paginas, (QStringList{"Dados Gerais", "Faturas em aberto", "Agendamento (Lembretes)"}));
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryTabela.FieldByName("DT_CADASTRO").AsDate(), QDate(2026, 12, 10));
    // Today plus the 365 days of validity from the settings row.
    EXPECT_EQ(f->qryTabela.FieldByName("DT_VALIDADE").AsDate(), QDate(2027, 12, 10));
    EXPECT_EQ(f->edTxCompra->text(), "3,50");
    EXPECT_EQ(f->edJuros->text(), "1,25");
    EXPECT_EQ(f->edVlContrato->text(), "50.000,00");
    EXPECT_EQ(f->edPrazoRecompra->text(), "72");
    EXPECT_EQ(f->edDiasFlt->text(), "2");
    EXPECT_EQ(f->cbTipoJuros->currentText(), "D");
    // The code is generated on saving, so an unsaved contract shows none; the refusal to print
    // just below depends on this.
    EXPECT_TRUE(f->edCodigo->text().isEmpty());
    // the document needs the contract's code
    prompter.expect(ContratoDocumento::kMsgSemCodigo);
    QTest::mouseClick(f->sbImprimir_contrato, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // The window has to fit whole on a 1366 by 768 screen, borders included.
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);

    // The client and the first representative are required, by their labels.
    input::retype(f->edVlLimiteCredito, "1000");
    // Both required contacts are still empty, yet one prompt is queued: the check stops at the
    // first missing field. The representative is reported on the next attempt, once the client is
    // chosen.
    prompter.expect(QString::fromUtf8("O campo \"Contratante\" é de preenchimento obrigatório!"));
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    escolhe(f->edContratante, "CLIENTE FAC");
    EXPECT_EQ(f->edContratante->edLookup->text(), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    prompter.expect(
        QString::fromUtf8("O campo \"Contratante (Representante 1)\" é de preenchimento obrigatório!"));
    // Saves by Ctrl+S instead of the button, to show that the shortcut goes through the same
    // required-field check.
    input::ctrl(f->edVlLimiteCredito, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    // This contact is of the blocking kind but has a blank message, so no prompt is queued and the
    // save must go through.
    escolhe(f->edContratanteRep.at(0), "CARLOS");
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // The expected code is read from the screen, which proves that the form shows the generated
    // code after saving. The 1 and 4 are the codes of the chosen client and representative, and
    // 3,5 is the purchase rate taken from the settings.
    EXPECT_EQ(
        rows("SELECT CODIGO, CHCONTRATANTE, CHCONTRATANTE_REP1, TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS "
             "FROM TBL_CONTRATO_FAC WHERE CODIGO <> 1"),
        QStringList{f->edCodigo->text() + "|1|4|3,5|1000|D"});
}

// With no settings row the validity adds zero days to today, and the rate stays NULL instead of
// becoming a zero that looks like a real rate.
TEST_F(KcContratoFacTest, WithoutTheSettingsRowTheDefaultsAreEmptyAndTheValidityIsToday) {
    exec("DELETE FROM TBL_CONFIG_FAC");
    TFCadContratoFac* f = novo();
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryTabela.FieldByName("DT_VALIDADE").AsDate(), QDate(2026, 12, 10));
    EXPECT_TRUE(f->qryTabela.FieldByName("TX_COMPRA").IsNull());
    EXPECT_TRUE(f->cbTipoJuros->currentText().isEmpty());
}

TEST_F(KcContratoFacTest, AContactsMessageShowsOnlyWhileTheContractHasNoCode) {
    TFCadContratoFac* f = novo();
    // The informative kind warns but does not refuse: the chosen name stays in the field
    // afterwards.
    prompter.expect(kcAviso("PAGA EM DIA", false));
    escolhe(f->edContratante, "ANA");
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->edContratante->edLookup->text(), "ANA INFORMA");
    // a blank message says nothing, whatever its kind
    escolhe(f->edContratanteRep.at(0), "CARLOS");
    // Still inserting, so neither the informative message nor the blank one of the blocking kind
    // cancelled the new contract.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);

    // the saved contract takes the same contacts silently
    TFCadContratoFac* g = abre(1);
    // The same contact that cancels a new contract is accepted here without a queued prompt,
    // because contract 1 already has a code.
    QTest::mouseClick(g->spEditar, Qt::LeftButton);
    escolhe(g->edFiador1, "BRUNO");
    escolhe(g->edContratanteRep.at(2), "ANA");
    EXPECT_EQ(g->qryTabela.State(), db::DataSetState::Edit);
    salva(g);
    // The list of representatives counts from 0 and the columns from 1, so position 2 on the form
    // is stored in CHCONTRATANTE_REP3.
    EXPECT_EQ(rows("SELECT CH_FIADOR1, CHCONTRATANTE_REP3 FROM TBL_CONTRATO_FAC WHERE CODIGO = 1"),
              QStringList{"3|2"});
}

TEST_F(KcContratoFacTest, ABlockingMessageOnAGuarantorDiscardsTheWholeNewContract) {
    TFCadContratoFac* f = novo();
    // The required contacts are filled in with ones that raise no message, so the guarantor alone
    // can be the cause of the cancellation.
    escolhe(f->edContratante, "CLIENTE FAC");
    escolhe(f->edContratanteRep.at(0), "CARLOS");
    prompter.expect(kcAviso("DEVE \"MUITO\"", true));
    escolhe(f->edFiador2, "BRUNO");
    EXPECT_EQ(prompter.pending(), 0);
    // The insert is abandoned as a whole, not just the guarantor field, and the table still holds
    // the single contract it began with.
    EXPECT_NE(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CONTRATO_FAC"), QStringList{"1"});
}

TEST_F(KcContratoFacTest, HeaderTotalsCountOpenTitlesAndThoseDueUpToNow) {
    const QDate hoje(2026, 12, 10);
    titulo(11, "AB", hoje, "100");                // overdue: expected today
    titulo(12, "AB", hoje.addDays(-30), "250.5"); // overdue
    titulo(13, "AB", hoje.addDays(1), "40");      // open only
    titulo(14, "AB", hoje.addYears(50), "9");     // open only, far ahead
    titulo(15, "OK", hoje.addDays(-3), "1000");   // settled: neither
    titulo(16, "DV", hoje.addDays(-3), "500");    // returned: neither
    TFCadContratoFac* f = abre(1);
    // Open adds the four AB titles: 100 + 250,50 + 40 + 9 = 399,50. Overdue keeps those expected
    // up to today: 100 + 250,50 = 350,50. No title here has a forecast settlement date, so the
    // cheque's expected date decides.
    EXPECT_EQ(f->edVlAberto->text(), "399,50");
    EXPECT_EQ(f->edQtdAberto->text(), "4");
    EXPECT_EQ(f->edVlAtraso->text(), "350,50");
    EXPECT_EQ(f->edQtdAtraso->text(), "2");
}

// A computed title falls due on its forecast settlement date, the date its receivable is due, not on the
// cheque's expected date, which the purchase leaves as typed: the header and the overdue report agree.
TEST_F(KcContratoFacTest, AComputedTitleIsOverdueFromTheDayItsReceivableFallsDue) {
    const QDate hoje(2026, 12, 10);
    // In each title the two dates disagree or lie on different days, so that reading the wrong one
    // changes the sums.
    titulo(11, "AB", hoje, "100", hoje.addDays(1));           // expected today, settles tomorrow
    titulo(12, "AB", hoje.addDays(1), "40", hoje);            // settles today
    titulo(13, "AB", hoje.addDays(-1), "7", hoje.addDays(3)); // expected yesterday, settles later
    TFCadContratoFac* f = abre(1);
    EXPECT_EQ(f->edVlAberto->text(), "147,00");
    EXPECT_EQ(f->edQtdAberto->text(), "3");
    // Only title 12 settles by today. Going by the expected date would instead pick 11 and 13,
    // giving 107,00 and two titles.
    EXPECT_EQ(f->edVlAtraso->text(), "40,00");
    EXPECT_EQ(f->edQtdAtraso->text(), "1");
    // The report data is read with the same moment the clock is fixed at, so any difference from
    // the header would come from the rule and not from the time.
    db::Transaction t(&Modulo->Conect);
    const ContratoFacAberto atraso = ContratoFacAberto::le(
        Modulo->Conect, t, 1, ContratoFacAberto::Tipo::Atraso, QDateTime(hoje, QTime(9, 30)));
    ASSERT_EQ(atraso.titulos.size(), 1);
    EXPECT_EQ(atraso.titulos[0].numero, "12");
    EXPECT_EQ(atraso.totalTitulos.toString(2), "40,00");
}

TEST_F(KcContratoFacTest, GerarContratoMakesTheDocumentOfTheContractOnScreen) {
    // The template is written into the folder the form reads from, which may not exist yet in a
    // fresh test directory.
    QDir().mkpath(ContratoDocumento::pasta());
    OdtDocument modelo;
    modelo.setEntry("mimetype", "application/vnd.oasis.opendocument.text");
    // The tags are written with escaped angle brackets, as text inside a paragraph must be, and
    // the document has to be valid XML for the replacement to work on it.
    modelo.setEntry("content.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
                    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                    "<text:p>N=&lt;NUM_CONTRATO&gt; C=&lt;CONTRATANTE_NOME&gt; V=&lt;VL_CONTRATO&gt;</text:p>"
                    "</office:text></office:body></office:document-content>");
    modelo.setEntry("META-INF/manifest.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
                    "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>");
    ASSERT_TRUE(modelo.save(ContratoDocumento::pasta() + "/contrato_factoring.odt"));

    TFCadContratoFac* f = abre(1);
    // an unsaved edit is taken as it stands
    QTest::mouseClick(f->spEditar, Qt::LeftButton);
    // Typed but not saved: the document must show R$ 1234,50, which proves that the value comes
    // from the screen's record and not from the stored row.
    input::retype(f->edVlContrato, "1234,5");
    QTest::mouseClick(f->sbImprimir_contrato, Qt::LeftButton);
    const QString feito = ContratoDocumento::pasta() + "/contrato_1.odt";
    ASSERT_TRUE(QFileInfo(feito).isFile());
    // Besides being written, the finished file is handed over to be opened, once and under the
    // same path.
    EXPECT_EQ(os.openedDocuments(), QStringList{feito});
    OdtDocument doc;
    ASSERT_TRUE(doc.load(feito));
    EXPECT_TRUE(QString::fromUtf8(doc.entry("content.xml"))
                    .contains("N=1 C=CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA V=R$ 1234,50"))
        << doc.entry("content.xml").toStdString();
}

TEST_F(KcContratoFacTest, TheListIsReReadOnlyAfterASaveAndStandsOnThatContract) {
    setRights(272, "X", "X", "X", "X");
    // The list opens the contract form through the registry, so the class has to be registered
    // before the edit button is clicked.
    FormRegistry::add<TFCadContratoFac>();
    for (int c : {2, 3})
        exec(QString(
                 "INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, "
                 "CHCONTRATANTE_REP1, TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, "
                 "PRAZO_RECOMPRATITULOS_HORAS, QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, "
                 "VL_CONTRATO, TX_ADVALOREM_INFERIOR, TX_ADVALOREM_SUPERIOR, OBS) VALUES (%1, '2026-06-01', "
                 "'2027-06-01', 1, 1, 2, 500, 'S', 1, 1, 1, 1, 1, 1, 1, 1, 'NOTA %1')")
                 .arg(c));
    // This is a global shared between forms, so it is cleared to keep an earlier test's save from
    // affecting the list.
    Registro_Alterado = 0;
    auto* lista = input::showForm<TFLtContratoFac>();
    ASSERT_FALSE(lista->Refused());
    EXPECT_EQ(lista->windowTitle(), "Contrato Factoring");
    db::Query& q = lista->qryPrincipal;
    ASSERT_TRUE(q.Active());
    // newest first
    QStringList codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos << q.FieldByName("CODIGO").AsString() + ":" + q.FieldByName("TX_COMPRA").DisplayText();
    EXPECT_EQ(codigos, QStringList({"3:2,00", "2:2,00", "1:3,00"}));

    // The cursor goes to the middle row, contract 2. Re-reading would by itself leave it on the
    // first row, so finding it here afterwards shows that it was put back on purpose.
    q.First();
    q.Next();
    {
        // The click below returns only when the form closes, so its steps are scripted first. The
        // block ends this script before the next one is set up.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = input::activeAs<TFCadContratoFac>(w);
            if (!f) return;
            EXPECT_EQ(f->edCodigo->text(), "2");
            QTest::mouseClick(f->spEditar, Qt::LeftButton);
            input::retype(f->edVlLimiteCredito, "750");
            QTest::mouseClick(f->spSalvar, Qt::LeftButton);
            // The form is closed by rejecting it, so the list must learn of the save by other
            // means than the dialog's result.
            f->reject();
        });
        QTest::mouseClick(lista->spEditar, Qt::LeftButton);
    }
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("VL_LIMITE_CREDITO").DisplayText(), "750,00");

    // closed without a save: neither re-read nor moved
    exec("UPDATE TBL_CONTRATO_FAC SET VL_LIMITE_CREDITO = 999 WHERE CODIGO = 3");
    q.First();
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            if (auto* f = input::activeAs<TFCadContratoFac>(w)) f->reject();
        });
        QTest::mouseClick(lista->spEditar, Qt::LeftButton);
    }
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 3);
    EXPECT_EQ(q.FieldByName("VL_LIMITE_CREDITO").DisplayText(), "500,00");
}

TEST_F(KcContratoFacTest, EachReportFlavourTakesItsTitlesAndItemsAndAddsDebitsLessCredits) {
    const QDate hoje(2026, 12, 10);
    titulo(11, "AB", hoje, "100");
    titulo(12, "AB", hoje.addDays(1), "40");
    titulo(13, "OK", hoje.addDays(-5), "70");
    lancamento(21, "D", "50", hoje, "N", 0);
    lancamento(22, "C", "20", hoje.addDays(1), "N", 0);
    // Not marked as settled, but being in a borderô is enough to move it from the open items to
    // the settled ones.
    lancamento(23, "D", "5", hoje.addDays(-1), "N", 2); // taken by a borderô
    lancamento(24, "C", "3", hoje.addDays(-1), "S", 0); // settled through its movement
    lancamento(25, "D", "8", hoje.addDays(-1), "S", 0);
    // The expected lists also fix the order of items and titles, and the sums are compared as text
    // with two decimals.
    struct Caso {
        ContratoFacAberto::Tipo tipo;
        QStringList itens, titulos;
        const char *totalTitulos, *debitos, *creditos, *total;
    };
    // Each total is titles plus debits less credits. Open: 140 + 50 - 20 = 170. Overdue leaves out
    // title 12 and item 22, due tomorrow: 100 + 50 - 0 = 150. Settled: 70 + (5 + 8) - 3 = 80.
    const Caso casos[] = {
        {ContratoFacAberto::Tipo::Aberto, {"21", "22"}, {"11", "12"}, "140,00", "50,00", "20,00", "170,00"},
        {ContratoFacAberto::Tipo::Atraso, {"21"}, {"11"}, "100,00", "50,00", "0,00", "150,00"},
        {ContratoFacAberto::Tipo::Baixados, {"23", "24", "25"}, {"13"}, "70,00", "13,00", "3,00", "80,00"},
    };
    db::Transaction t(&Modulo->Conect);
    for (const Caso& c : casos) {
        SCOPED_TRACE(ContratoFacAberto::sabor(c.tipo).titulo);
        const ContratoFacAberto d =
            ContratoFacAberto::le(Modulo->Conect, t, 1, c.tipo, QDateTime(hoje, QTime(9, 30)));
        QStringList itens, titulos;
        for (const auto& i : d.itens)
            itens << QString::number(i.codigo);
        for (const auto& x : d.titulos)
            titulos << x.numero;
        EXPECT_EQ(itens, c.itens);
        EXPECT_EQ(titulos, c.titulos);
        EXPECT_EQ(d.totalTitulos.toString(2), c.totalTitulos);
        EXPECT_EQ(d.debitos.toString(2), c.debitos);
        EXPECT_EQ(d.creditos.toString(2), c.creditos);
        EXPECT_EQ(d.total().toString(2), c.total);
    }
}

TEST_F(KcContratoFacTest, TheOpenTitlesReportPrintsTitlesPlusDebitsLessCreditsOnceAndAgain) {
    const QDate hoje(2026, 12, 10);
    // The figures are chosen so that each part of the summary is distinct: titles 600 + 400 =
    // 1000, debits 30 + 20 = 50, credits 20, total 1000 + 50 - 20 = 1030.
    titulo(11, "AB", hoje.addDays(20), "600");
    titulo(12, "AB", hoje.addDays(40), "400");
    exec("UPDATE TBL_CLIENTE SET CGC = '11.222.333/0001-81', CPF = '111.444.777-35' WHERE CODIGO = 1");
    lancamento(21, "D", "30", hoje, "N", 0);
    lancamento(22, "D", "20", hoje, "N", 0);
    lancamento(23, "C", "20", hoje, "N", 0);
    TFCadContratoFac* f = abre(1);
    // The form is left in edit with a new limit, so the print button has something to save before
    // it offers the reports.
    QTest::mouseClick(f->spEditar, Qt::LeftButton);
    input::retype(f->edVlLimiteCredito, "12000");
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    // the contract was saved before the menu
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows("SELECT VL_LIMITE_CREDITO FROM TBL_CONTRATO_FAC WHERE CODIGO = 1"), QStringList{"12000"});
    ASSERT_EQ(f->acImprime.size(), 3);
    EXPECT_EQ(f->acImprime.at(0)->text(), QString::fromUtf8("Títtulos em Aberto"));
    // The click leaves the menu open; it is hidden so the report can be started by triggering its
    // action directly.
    f->pmImprimir->hide();

    ReportDialogs dialogs;
    const QString pdf = VELK_BINARY_DIR "/test-artifacts/billing_contrato_aberto.pdf";
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    // A PDF left from an earlier run would otherwise satisfy the checks below even if nothing were
    // printed.
    QFile::remove(pdf);
    QStringList textos;
    {
        ModalScript modal;
        // The page texts are copied while the preview is open, because its pages are not to be
        // used after it closes. A failed assertion in here leaves just this function, not the
        // test.
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            for (const TextAt& t : allTexts(*p->pages()))
                textos << t.text;
            EXPECT_TRUE(report::PageRenderer::image(p->pages()->page(0), 110)
                            .save(VELK_BINARY_DIR "/test-artifacts/billing_contrato_aberto.png"));
            // printed twice: the sums stay
            dialogs.printToPdf = pdf;
            // Sums kept from the first printing would double on the second, so the totals are
            // looked for in the PDF as well as in the preview.
            QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
            QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        f->acImprime.at(0)->trigger();
    }
    // Objects released with deleteLater wait for an event loop, and none runs at this level, so
    // their deletion is forced here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The limit of 12000,00 was typed just before printing, so finding it shows that the report
    // carries the saved edit.
    for (const char* t :
         {"Títulos em Aberto", "DETALHES: DÉBITOS E CRÉDITOS DIVERSOS", "DETALHES: TÍTULOS", "RESUMO",
          "( = ) Valor Total em Aberto:", "R$ 1030,00", "R$ 1000,00", "R$ 50,00", "R$ 20,00",
          "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA", "11.222.333/0001-81", "12000,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // The final "-" sends the text to standard output, where it can be searched.
    const QString impresso = runProgram("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(impresso.contains("1030,00")) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains("R$ 50,00")) << impresso.toStdString();
}

TEST_F(KcContratoFacTest, AReminderOfTheContractOpensItAgainThroughTheAppointmentsVisualiza) {
    setRights(112, "X", "X", "X", "X");
    FormRegistry::add<TFCadAgenda>();
    FormRegistry::add<TFCadContratoFac>();
    TFCadContratoFac* f = abre(1);
    ASSERT_EQ(f->PageControl1->tabText(2), "Agendamento (Lembretes)");
    f->PageControl1->setCurrentIndex(2);
    // Stays 0 if the dialog never opens or is of another class, since the script then returns
    // early; the check after the click catches both cases.
    int lembrete = 0;
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* a = input::activeAs<TFCadAgenda>(w);
            if (!a) return;
            lembrete = a->keyField().AsInteger();
            EXPECT_FALSE(a->spIncluir->isVisible());
            EXPECT_FALSE(a->spExcluir->isVisible());
            // Closing with Escape does not undo the reminder: its row is looked up in the table
            // right after.
            QTest::keyClick(a, Qt::Key_Escape);
        });
        QTest::mouseClick(f->Lembretes->spinclui_agenda, Qt::LeftButton);
    }
    ASSERT_GT(lembrete, 0);
    // The row links back to the contract through CHORIGEM and to its client through
    // CH_COD_CLIENTE, both 1 here. The description carries the contract's code.
    EXPECT_EQ(
        rows(QString("SELECT ORIGEM, CHORIGEM, CH_COD_CLIENTE, TIPO, DESCRICAO, ALARME_TEMPOANTES FROM "
                     "TBL_AGENDA WHERE COD_AGENDA = %1")
                 .arg(lembrete)),
        QStringList{QString::fromUtf8("8|1|1|Memorando|Contrato Factoring de número 1.|Na hora do evento")});
    // The contract's own list of reminders has to be refreshed and standing on the new one.
    EXPECT_EQ(f->Lembretes->qryagenda.FieldByName("COD_AGENDA").AsInteger(), lembrete);
    // Closed so that the contract seen later is the one the appointment opens.
    f->close();

    TFCadAgenda* agenda = input::showForm<TFCadAgenda>([lembrete](TFCadAgenda& a) {
        a.Inclusao = false;
        a.Cod_Registro = lembrete;
    });
    ASSERT_TRUE(agenda->sbVisualiza->isVisible());
    int aberto = 0;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* c = input::activeAs<TFCadContratoFac>(w);
        if (!c) return;
        aberto = c->keyField().AsInteger();
        EXPECT_EQ(c->edContratante->edLookup->text(), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
        // Opened from a reminder, the form serves that one contract, so the buttons to include and
        // delete are hidden, as they were on the appointment opened from the contract.
        EXPECT_FALSE(c->PanelBtn1->isVisible());
        EXPECT_FALSE(c->spIncluir->isVisible());
        EXPECT_FALSE(c->spExcluir->isVisible());
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QTest::mouseClick(agenda->sbVisualiza, Qt::LeftButton);
    // Holds the contract's key if the right form opened, and 0 otherwise.
    EXPECT_EQ(aberto, 1);
}
