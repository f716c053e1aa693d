/*
 * Drives the charges dialog and the title editor with simulated clicks and typing, then compares
 * the rows left in the database with texts joined by "|". RcSubretTest opens the dialog alone with
 * given figures, while RcRecompraTest opens the editor on title row 5 of borderô 1 through a
 * shared BorderoSessao. A test queues the messages it expects, and the steps for a modal dialog,
 * before the click that raises them; a pending count of 0 afterwards shows that the expected
 * messages appeared. The repurchase and extension tests check the contract items, the cheque row
 * and the history together, since one action writes to all three. Later tests cover slips left
 * open at the bank, user rights and changes made from another workstation.
 */
#include "AvisoBoletos.h"
#include "BorderoRecompra.h"
#include "BorderoSessao.h"
#include "BorderoTituloTeste.h"
#include "CadBorderoItensRecompra.h"
#include "CadBorderoItensSubretU.h"
#include "CadBorderoItensU.h"
#include "CadChequeU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// These questions are written out as literals, unlike the kMsg constants taken from the classes
// elsewhere, so a change of wording in the windows has to be repeated here.
const QString kRcPerguntaRecompra = QString::fromUtf8("Deseja realmente Recomprar o título?");
const QString kRcPerguntaDesfaz = QString::fromUtf8("deseja realmente desfazer a recompra?");
const QString kRcPerguntaProrroga = QString::fromUtf8("Deseja realmente Prorrogar o título?");

// Sends a real mouse click instead of calling the slot, so a disabled button does nothing here,
// just as it would for the user.
void rcClica(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// The charges dialog worked by the user: a new due date typed, "Calcula", then the charges retyped when
// asked, and "OK".
void rcPreencheDialogo(TFCadBorderoItens_subret* d, const char* vencimento, const char* encargos = nullptr) {
    // The order matters: "Calcula" needs the due date and fills the forecast and the charges.
    // Charges typed before it would be overwritten by the computed ones, and "OK" without it is
    // refused for lack of a forecast.
    input::retype(d->ed_dtvenc, vencimento);
    rcClica(d->sp_calcula);
    if (encargos) input::retype(d->ed_valor, encargos);
    rcClica(d->sp_descok);
}

} // namespace

// The charges dialog on its own, filled as the title editor fills it.
class RcSubretTest : public FaFactoringTest {
protected:
    // Opens the dialog with a value of 100, a rate of 4 per 30 days, two float days and an
    // original forecast of 24/03/2026. The dates that go in and come out are dd/MM/yyyy texts,
    // while the amounts are Money. Tests change only the kind of interest.
    TFCadBorderoItens_subret* abre(const char* tipo = "C") {
        auto* d = input::showForm<TFCadBorderoItens_subret>([tipo](TFCadBorderoItens_subret& s) {
            s.Qtd_Dias_Flt = 2;
            s.Tx_Encargos = db::Money::fromInt(4);
            s.Dt_PrevBaixa_Ori = "24/03/2026";
            s.Vl_Original = db::Money::fromInt(100);
            s.Tipo_Juros = tipo;
        });
        // Kept as a guarded pointer so that TearDown can delete the dialog even when a failed
        // assertion ends the test early.
        janela = d;
        return d;
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down. If it has already been destroyed
        // the QPointer is null, and deleting null does nothing.
        delete janela.data();
        FaFactoringTest::TearDown();
    }
    QPointer<TFCadBorderoItens_subret> janela;
};

// Follows one calculation from the figures shown to the values handed back. The fine is applied
// first and interest runs on the result, so both kinds start from 102 and differ only by a cent:
// 5,80 compound and 5,81 simple.
TEST_F(RcSubretTest, ShowsTheTitlesFiguresAndComputesTheCharges) {
    TFCadBorderoItens_subret* d = abre("C");
    ASSERT_FALSE(d->Refused());
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Dados Prorrogação Título"));
    EXPECT_EQ(d->ed_valor_ori->text(), "100");
    EXPECT_EQ(d->ed_txencargos->text(), "4");
    EXPECT_EQ(d->ed_dtorivenc->text(), "24/03/2026");
    EXPECT_EQ(d->ed_multa->text(), "0,00");
    // A title of kind "C" is charged as "D": the list holds only "D" and "T".
    EXPECT_EQ(d->ed_tipojuros->currentText(), "D");
    EXPECT_EQ(d->ed_tipojuros->count(), 2);
    EXPECT_TRUE(d->ed_dtprev->isReadOnly());
    EXPECT_TRUE(d->ed_qtddias->isReadOnly());
    EXPECT_FALSE(d->spIncluir->isVisible());
    EXPECT_TRUE(d->spFechar->isVisible());

    // Friday 17/04 + 2 business days: Tuesday 21/04, 28 days after the original forecast.
    input::retype(d->ed_dtvenc, "17/04/2026");
    input::retype(d->ed_multa, "2");
    rcClica(d->sp_calcula);
    EXPECT_EQ(d->ed_qtddias->text(), "28");
    EXPECT_EQ(d->ed_dtprev->text(), "21/04/2026");
    // W = 102,0000; 102 × 1,04^(28/30) = 105,8030.
    EXPECT_EQ(d->ed_valor->text(), "5,80");
    // Simple interest.
    d->ed_tipojuros->setCurrentIndex(1);
    // Changing the kind does not by itself give new charges here; "Calcula" is pressed again. For
    // "T" the sum is 102 × (1 + 0,04 × 28/30) = 105,808, which leaves 5,81 after taking off the
    // original 100.
    rcClica(d->sp_calcula);
    EXPECT_EQ(d->ed_valor->text(), "5,81");
    EXPECT_EQ(prompter.pending(), 0);

    // The user may overwrite the charges; Enter in an amount presses "OK".
    input::retype(d->ed_valor, "7,5");
    input::retype(d->ed_observacao, "Cliente pediu \"prazo\"");
    QTest::keyClick(d->ed_valor, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    // The result fields take what stands in the edits when "OK" is accepted, so the typed 7,5
    // replaces the computed 5,81, while the dates remain those of the last calculation.
    EXPECT_EQ(d->Vl_Encargos.toString(), "7,5");
    EXPECT_EQ(d->Nova_Dt_Vencimento, "17/04/2026");
    EXPECT_EQ(d->Nova_Dt_PrevBaixa, "21/04/2026");
    // Typed letters are upper-cased in the child editors.
    EXPECT_EQ(d->Obs_Historico, "CLIENTE PEDIU \"PRAZO\"");
}

// Both refusals come from "Calcula" and leave the dialog open for another try. The kind "S" passed
// in also shows the second mapping of the list, to "T".
TEST_F(RcSubretTest, CalculaRefusesABadDueDateAndAForecastNotAfterTheOriginal) {
    TFCadBorderoItens_subret* d = abre("S");
    ASSERT_FALSE(d->Refused());
    EXPECT_EQ(d->ed_tipojuros->currentText(), "T");
    // Three ways for a date to fail: nothing typed, a day that does not exist in the calendar, and
    // a date without its year. All three get the same message.
    for (const char* data : {"", "31/02/2026", "12/3"}) {
        input::retype(d->ed_dtvenc, data);
        prompter.expect(TFCadBorderoItens_subret::kMsgVencimento);
        rcClica(d->sp_calcula);
        EXPECT_EQ(prompter.pending(), 0) << data;
    }
    // Friday 20/03 + 2 business days settles on Tuesday 24/03: not after the original forecast.
    input::retype(d->ed_dtvenc, "20/03/2026");
    prompter.expect(TFCadBorderoItens_subret::kMsgPrevBaixa);
    rcClica(d->sp_calcula);
    EXPECT_EQ(prompter.pending(), 0);
    // A refused calculation writes neither forecast nor charges. A forecast left here would let
    // "OK" take a date that had just been rejected.
    EXPECT_TRUE(d->ed_dtprev->text().isEmpty());
    EXPECT_TRUE(d->ed_valor->text().isEmpty());
}

// "OK" checks the charges first, then the due date, then the forecast, and stops at the first one
// missing. The test fills one field at a time, so each click has to reach the next check.
TEST_F(RcSubretTest, OkRefusesEmptyFieldsAndFecharHandsBackNothing) {
    TFCadBorderoItens_subret* d = abre();
    ASSERT_FALSE(d->Refused());
    prompter.expect(TFCadBorderoItens_subret::kMsgEncargosVazio);
    rcClica(d->sp_descok);
    // Zero is a valid amount of charges: only an empty field is refused, so this click gets past
    // the first check and stops at the due date.
    input::retype(d->ed_valor, "0");
    prompter.expect(TFCadBorderoItens_subret::kMsgVencimentoVazio);
    rcClica(d->sp_descok);
    input::retype(d->ed_dtvenc, "17/04/2026");
    // The forecast is read-only, so typing a due date is not enough: it stays empty until
    // "Calcula" runs.
    prompter.expect(TFCadBorderoItens_subret::kMsgPrevBaixaVazio);
    rcClica(d->sp_descok);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(d->isVisible());

    rcClica(d->sp_calcula);
    EXPECT_EQ(d->ed_dtprev->text(), "21/04/2026");
    // The calculation just made filled the edits, yet "Fechar" copies none of it out. Callers tell
    // a closed dialog from an accepted one by these empty results.
    rcClica(d->spFechar);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Vl_Encargos, db::Money());
    EXPECT_TRUE(d->Nova_Dt_Vencimento.isEmpty());
    EXPECT_TRUE(d->Nova_Dt_PrevBaixa.isEmpty());
}

// The title editor on a stored title of borderô 1, opened as the borderô editor opens it.
class RcRecompraTest : public FaFactoringTest {
protected:
    // Cheques come before the title row that refers to them, and the borderô session is opened
    // before the title is inserted, so the list of titles has to be read again and row 5 selected
    // at the end.
    void SetUp() override {
        FaFactoringTest::SetUp();
        setRights(279, "X", "X", "X", "X");
        setRights(278, "X", "X", "X", "X"); // the open invoices a repurchase or an extension bills
        FormRegistry::add<TFCadBorderoItens>();
        cheque(10);
        cheque(11);
        abreSessaoBordero1(transacao, bordero, sessao, false);
        // Stands in for the borderô editor when a title is saved: it commits, reads the titles
        // again and returns to the saved one. Without the commit, a saved title would stay inside
        // the session's transaction and the queries that check the tables could miss it.
        QObject::connect(sessao.get(), &BorderoSessao::tituloGravado, [this](int codigo) {
            sessao->Commit();
            sessao->Abre_Titulos();
            sessao->Seleciona_Titulo(codigo);
        });
        titulo(5, 10, "C");
        sessao->Abre_Titulos();
        sessao->Seleciona_Titulo(5);
    }
    void TearDown() override {
        // The editor works on the session, and the session on the query and the transaction, so
        // they are released in that order. A transaction still open, as after a test that never
        // saves, is rolled back before it is destroyed.
        delete janela.data();
        sessao.reset();
        bordero.reset();
        if (transacao->InTransaction()) transacao->Rollback();
        transacao.reset();
        FaFactoringTest::TearDown();
    }
    // A computed title of the cheque, forecast to settle on Tuesday 24/03.
    void titulo(int codigo, int cheque, const char* tipoJuros, const QString& parcela = "NULL") {
        exec(
            QString(
                "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
                "DT_VENC_ORI, DT_BASE, DT_PREVBAIXA, QTD_DIAS_FLT, TIPO_JUROS, TX_COMPRA_MES, TX_IOF, "
                "TX_IOF_ADIC, TX_ADVALOREM, VL_ORIGINAL, VL_DESPESAS, STATUS_CALC, CHCODIGOITEM_PARCELA) "
                "VALUES (%1, 1, %2, 'D', '2026-03-20', '2026-03-20', '2026-02-02', '2026-03-24', 2, '%3', 3, "
                "0.0041, 0.38, 1, 100, 0, 'F', %4)")
                .arg(codigo)
                .arg(cheque)
                .arg(tipoJuros, parcela));
    }
    // "Recomprar título?" answered "Sim", its charges' dialog closed with "Fechar", and the texts it tells.
    void recompraFechando(TFCadBorderoItens* f, const QString& feito, const QString& aviso = {}) {
        ModalScript modal;
        modal.then([](QDialog* w) {
            if (auto* d = input::activeAs<TFCadBorderoItens_subret>(w)) rcClica(d->spFechar);
        });
        prompter.expect(kRcPerguntaRecompra, "Sim");
        prompter.expect(feito);
        if (!aviso.isEmpty()) prompter.expect(aviso);
        rcClica(f->sp_recompra);
    }
    // "Editar" of the borderô editor on the current title.
    TFCadBorderoItens* abre() {
        sessao->qryTitulos.Edit();
        TForm* f = criaEditorTitulo(*sessao, false);
        // Remembered before the form is shown, so TearDown also removes an editor that was created
        // but did not open.
        janela = f;
        return mostraEditorTitulo(f);
    }
    // Lists the contract items in order of creation, one per line. An empty text means that
    // nothing was booked, which the refusal and cancellation tests rely on.
    QString itens() {
        return rows("SELECT TIPO_RD, TRIBUTADO, VL_TOTAL, DESCRICAO, CHCONTRATO_FAC, CHCHEQUE, "
                    "CHBORDEROITENS, "
                    "PAG, CHBORDERO, DT_CADASTRO, DT_VENCIMENTO FROM TBL_CONTRATO_FAC_ITENS ORDER BY CODIGO")
            .join("\n");
    }
    // Gives the state of cheque 10 with its situation and status first, then the settlement date,
    // so tests can check only the start, such as "OK|RE|" for repurchased or "AB|PD|" for open. A
    // missing row gives an empty text.
    QString chequeLinha() {
        return rows("SELECT SITUACAO, STATUS, DTBAIXA, DTVENCIMENTO, DTPREVISTA, DESCRICAO_STATUS FROM "
                    "TBL_CHEQUE "
                    "WHERE CODIGO = 10")
            .value(0);
    }
    // The amount is cast to two decimals so it compares the same way whatever the column's own
    // scale. A null amount stays empty and is told apart from 0: an undo row ends in "|||", a
    // repurchase without charges in "|0".
    QString historico() {
        return rows("SELECT DT_HISTORICO, TIPO_ORIGEM, OBSERVACAO, DT_NOVA_VENC, "
                    "DT_NOVA_PREVBAIXA, CAST(VL_COBRANCA AS NUMERIC(15,2)) FROM TBL_BORDERO_ITENS_HIST "
                    "ORDER BY CODIGO")
            .join("\n");
    }
    int ultimoItem() { return scalar("SELECT MAX(CODIGO) FROM TBL_CONTRATO_FAC_ITENS").toInt(); }
    QString hoje() { return QDate::currentDate().toString("dd/MM/yyyy"); }
    // A contract item as written today: kind, taxation, value, description, contract, title, title row,
    // paid mark, no borderô.
    QString item(const char* inicio) { return QString::fromUtf8(inicio) + "|" + hoje() + "|" + hoje(); }
    QString hist(const char* resto) { return hoje() + "|" + QString::fromUtf8(resto); }

    // Declared in order of dependence: members are destroyed in reverse, so the session would
    // still go before the query, and the query before the transaction.
    std::unique_ptr<db::Transaction> transacao;
    std::unique_ptr<db::Query> bordero;
    std::unique_ptr<BorderoSessao> sessao;
    QPointer<TForm> janela;
};

// Closing the dialog with "Fechar" does not cancel a repurchase: the title's full 100 is booked
// and only the charges are left out. The test then undoes it in the same open editor, checking the
// button texts and the history list after each step.
TEST_F(RcRecompraTest, ARepurchaseClosedWithFecharBooksTheValueAndTheUndoOpensTheTitleAgain) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->sp_recompra->isEnabled());
    EXPECT_EQ(f->sp_recompra->text(), QString::fromUtf8("Recomprar título?"));
    EXPECT_TRUE(f->sp_prorrogar->isEnabled());
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* d = input::activeAs<TFCadBorderoItens_subret>(w);
            if (!d) return;
            // Rate = purchase 3 + ad valorem 1; kind "C" shown as "D".
            EXPECT_EQ(d->ed_txencargos->text(), "4");
            EXPECT_EQ(d->ed_valor_ori->text(), "100");
            EXPECT_EQ(d->ed_dtorivenc->text(), "24/03/2026");
            EXPECT_EQ(d->ed_tipojuros->currentText(), "D");
            rcClica(d->spFechar);
        });
        prompter.expect(kRcPerguntaRecompra, "Sim");
        prompter.expect(
            QString::fromUtf8("Título recomprado, foi gerado o valor do titulo em (Faturas em aberto "
                              "de nº 1) no contrato nº 1 do cliente!!!"));
        rcClica(f->sp_recompra);
        EXPECT_EQ(prompter.pending(), 0);
    }
    // A single item is booked, with the taxation mark "R" and the full value. An item for charges
    // would carry "S".
    EXPECT_EQ(itens(), item("D|R|100|Título recomprado, do borderô de nº 1 Título de nº 10|1|10|5|N|"));
    EXPECT_EQ(
        chequeLinha(),
        QString::fromUtf8("OK|RE|%1|20/03/2026|20/03/2026|Título recomprado, foi gerado o valor do titulo "
                          "em (Faturas em aberto de nº 1) no contrato nº 1 do cliente")
            .arg(hoje()));
    EXPECT_EQ(historico(), hist("Recompra||20/03/2026|20/03/2026|0"));
    // The borderô title takes the title's stored dates and waits, in edit, for the next save.
    db::Query& t = sessao->qryTitulos;
    // With no new dates from the dialog, the forecast moves from 24/03 back to the 20/03 stored on
    // the cheque. The dataset is left in edit, so this change reaches the borderô row only if the
    // user saves.
    EXPECT_EQ(t.State(), db::DataSetState::Edit);
    EXPECT_EQ(t.FieldByName("DT_VENCIMENTO").AsDate(), QDate(2026, 3, 20));
    EXPECT_EQ(t.FieldByName("DT_PREVBAIXA").AsDate(), QDate(2026, 3, 20));
    EXPECT_EQ(f->sp_recompra->text(), QString::fromUtf8("Desfazer recompra título?"));
    EXPECT_FALSE(f->sp_prorrogar->isEnabled());
    EXPECT_EQ(f->rcHistorico->qryhistitens.RecordCount(), 1);

    // "Não" to the undo changes nothing.
    prompter.expect(kRcPerguntaDesfaz, QString::fromUtf8("Não"));
    rcClica(f->sp_recompra);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(chequeLinha().startsWith("OK|RE|"));

    prompter.expect(kRcPerguntaDesfaz, "Sim");
    prompter.expect(BorderoRecompra::kMsgDesfeito);
    rcClica(f->sp_recompra);
    EXPECT_EQ(prompter.pending(), 0);
    // The undo clears the settlement date and reopens the cheque but leaves its due date and
    // forecast alone. The history keeps the repurchase and gains a second row, so both events can
    // still be traced.
    EXPECT_EQ(chequeLinha(), QString::fromUtf8("AB|PD||20/03/2026|20/03/2026|Desfeito a recompra do Título"));
    EXPECT_EQ(historico(), hist("Recompra||20/03/2026|20/03/2026|0") + "\n" +
                               hist("Recompra Desf.|Desfeito Recompra do título|||"));
    // The booked value stays for the user to remove.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONTRATO_FAC_ITENS").toInt(), 1);
    EXPECT_EQ(f->sp_recompra->text(), QString::fromUtf8("Recomprar título?"));
    EXPECT_TRUE(f->sp_prorrogar->isEnabled());
    EXPECT_EQ(f->rcHistorico->qryhistitens.RecordCount(), 2);
}

// An accepted dialog gives two items, the value and then the charges, and the message names the
// number of the second. Without a fine the charges are 100 × 1,04^(28/30) − 100 = 3,73.
TEST_F(RcRecompraTest, ARepurchaseWithChargesBooksThemAndTheNewDates) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            if (auto* d = input::activeAs<TFCadBorderoItens_subret>(w)) {
                // The note is typed first because the helper ends by pressing "OK", which closes
                // the dialog.
                input::retype(d->ed_observacao, "Pago em atraso");
                rcPreencheDialogo(d, "17/04/2026");
            }
        });
        prompter.expect(kRcPerguntaRecompra, "Sim");
        prompter.expect(QString::fromUtf8("(Faturas em aberto de nº 2) no contrato nº 1 do cliente!!!"));
        rcClica(f->sp_recompra);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(itens(),
              item("D|R|100|Título recomprado, do borderô de nº 1 Título de nº 10|1|10|5|N|") + "\n" +
                  item("D|S|3,73|Título prorrogado (encargos atraso), do borderô de nº 1 Título de nº "
                       "10|1|10|5|N|"));
    EXPECT_EQ(rows("SELECT OBS FROM TBL_CONTRATO_FAC_ITENS WHERE CODIGO = 2").value(0),
              QString::fromUtf8("Título recomprado (encargos atraso), do borderô de nº 1 Título de nº 10"));
    EXPECT_TRUE(chequeLinha().startsWith(QString("OK|RE|%1|17/04/2026|21/04/2026|").arg(hoje())));
    EXPECT_EQ(historico(), hist("Recompra|PAGO EM ATRASO|17/04/2026|21/04/2026|3,73"));
    // At this point the new forecast exists only in the session's dataset, although the cheque and
    // the history are already written.
    EXPECT_EQ(sessao->qryTitulos.FieldByName("DT_PREVBAIXA").AsDate(), QDate(2026, 4, 21));
    // Saved with the editor, the borderô title keeps the new dates.
    rcClica(f->spSalvarItem);
    EXPECT_EQ(rows("SELECT DT_VENCIMENTO, DT_PREVBAIXA FROM TBL_BORDERO_ITENS WHERE CODIGO = 5").value(0),
              "17/04/2026|21/04/2026");
}

// An extension exists to bill charges, so it books an "S" item even when they are 0. A repurchase
// bills the value itself and skips a zero charge. The same title goes through both, so the second
// step starts from the dates set by the first.
TEST_F(RcRecompraTest, ChargesOfZeroWithDatesBookNoChargesOnARepurchaseButAnItemOnAnExtension) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            if (auto* d = input::activeAs<TFCadBorderoItens_subret>(w))
                rcPreencheDialogo(d, "17/04/2026", "0");
        });
        prompter.expect(kRcPerguntaProrroga, "Sim");
        prompter.expect(QString::fromUtf8("Título prorrogado, foi gerado o valor dos encargos em (Faturas em "
                                          "aberto de nº 1) no contrato nº 1 do cliente!!!"));
        rcClica(f->sp_prorrogar);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(itens(), item("D|S|0|Título prorrogado, do borderô de nº 1 Título de nº 10|1|10|5|N|"));
    EXPECT_EQ(chequeLinha(),
              QString::fromUtf8("AB|PO||17/04/2026|21/04/2026|Título prorrogado, foi gerado o valor "
                                "dos encargos em (Faturas em aberto de nº 1) no contrato nº 1 do "
                                "cliente"));
    EXPECT_EQ(historico(), hist("Prorrogado||17/04/2026|21/04/2026|0"));
    EXPECT_EQ(f->sp_prorrogar->text(), "Prorrogado");
    // The button stays enabled after an extension, unlike after a repurchase, so a title can be
    // extended more than once.
    EXPECT_TRUE(f->sp_prorrogar->isEnabled());
    EXPECT_EQ(sessao->qryTitulos.FieldByName("DT_VENCIMENTO").AsDate(), QDate(2026, 4, 17));

    // The extended title is repurchased with charges 0 and dates: no charges item.
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            if (auto* d = input::activeAs<TFCadBorderoItens_subret>(w)) {
                // The original forecast is now the extended one.
                EXPECT_EQ(d->ed_dtorivenc->text(), "21/04/2026");
                // Two business days after Thursday 30/04 are Friday 01/05 and Monday 04/05, with
                // no holiday counted on the Friday. The result is later than the extended forecast
                // of 21/04, so the calculation is accepted.
                rcPreencheDialogo(d, "30/04/2026", "0");
            }
        });
        prompter.expect(kRcPerguntaRecompra, "Sim");
        prompter.expect(QString::fromUtf8("(Faturas em aberto de nº 2) no contrato nº 1 do cliente!!!"));
        rcClica(f->sp_recompra);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONTRATO_FAC_ITENS WHERE TRIBUTADO = 'R'").toInt(), 1);
    // The two items are the extension's zero charge and the repurchased value; a charge item for
    // the repurchase would make three.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONTRATO_FAC_ITENS").toInt(), 2);
    EXPECT_TRUE(chequeLinha().startsWith(QString("OK|RE|%1|30/04/2026|04/05/2026|").arg(hoje())));
}

// Here "Fechar" does cancel, even after a calculation, because an extension without new dates has
// nothing to record. The same button lets a repurchase go ahead.
TEST_F(RcRecompraTest, ACancelledExtensionOnlySaysSo) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    const QString antes = chequeLinha();
    // "Não" to the question: no dialog.
    prompter.expect(kRcPerguntaProrroga, QString::fromUtf8("Não"));
    rcClica(f->sp_prorrogar);
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            if (auto* d = input::activeAs<TFCadBorderoItens_subret>(w)) {
                input::retype(d->ed_dtvenc, "17/04/2026");
                rcClica(d->sp_calcula);
                rcClica(d->spFechar);
            }
        });
        prompter.expect(kRcPerguntaProrroga, "Sim");
        prompter.expect(QString::fromUtf8("Prorrogação Cancelada!!!"));
        rcClica(f->sp_prorrogar);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(chequeLinha(), antes);
    EXPECT_EQ(itens(), "");
    EXPECT_EQ(historico(), "");
    EXPECT_EQ(f->sp_prorrogar->text(), "Prorrogar?");
}

TEST_F(RcRecompraTest, ATitleWithAMovementIsNeitherRepurchasedNorExtended) {
    // The movement is written behind the session's back, so the titles are read again before the
    // editor opens; otherwise the dataset would still hold the row without it.
    exec("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = 77 WHERE CODIGO = 5");
    sessao->Abre_Titulos();
    sessao->Seleciona_Titulo(5);
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    for (QPushButton* b : {f->sp_recompra, f->sp_prorrogar}) {
        // Only the refusal is queued: it comes in place of the confirmation question, and no
        // dialog is scripted because none should open.
        prompter.expect(BorderoRecompra::kMsgMovimento);
        rcClica(b);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(itens(), "");
    EXPECT_TRUE(chequeLinha().startsWith("AB|PD|"));
}

// The repurchase must be written whole or not at all. When the borderô row is gone, no contract
// item or history row may remain and the cheque must keep its open state.
TEST_F(RcRecompraTest, ATitleRowDeletedByAnotherWorkstationLeavesNothingWritten) {
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    {
        ModalScript modal;
        modal.then([this](QDialog* w) {
            if (auto* d = input::activeAs<TFCadBorderoItens_subret>(w)) {
                // The deletion falls after the question was answered and before "OK", so the row
                // existed when the repurchase began and is missing when it is written.
                exec("DELETE FROM TBL_BORDERO_ITENS WHERE CODIGO = 5");
                rcPreencheDialogo(d, "17/04/2026");
            }
        });
        prompter.expect(kRcPerguntaRecompra, "Sim");
        prompter.expect(BorderoRecompra::kMsgTituloSumiu);
        rcClica(f->sp_recompra);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(itens(), "");
    EXPECT_EQ(historico(), "");
    EXPECT_TRUE(chequeLinha().startsWith("AB|PD||20/03/2026|20/03/2026|"));
}

// Works through the history page's buttons on two stored rows. The text can be typed only while a
// row is being edited, and each change is checked in the table or the dataset, not just on screen.
TEST_F(RcRecompraTest, TheHistoryRowsAreEditedSavedDeletedAndCancelled) {
    exec("INSERT INTO TBL_BORDERO_ITENS_HIST (CODIGO, DT_HISTORICO, CHBORDEROITENS, TIPO_ORIGEM, OBSERVACAO, "
         "VL_COBRANCA) VALUES (1, '2026-03-25', 5, 'Prorrogado', 'PRIMEIRO', 2.5)");
    exec("INSERT INTO TBL_BORDERO_ITENS_HIST (CODIGO, DT_HISTORICO, CHBORDEROITENS, TIPO_ORIGEM, OBSERVACAO) "
         "VALUES (2, '2026-03-26', 5, 'Recompra', 'SEGUNDO')");
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    RcHistorico* h = f->rcHistorico;
    f->pcPaginas->setCurrentWidget(h);
    EXPECT_EQ(h->DBGrid_hist->model()->rowCount(), 2);
    EXPECT_FALSE(h->edObservacao->isEnabled());
    EXPECT_FALSE(h->sps_salvar->isEnabled());

    h->qryhistitens.First();
    rcClica(h->sps_editar);
    ASSERT_TRUE(h->edObservacao->isEnabled());
    // The apostrophes check that a typed quote reaches the table intact.
    input::retype(h->edObservacao, "Ligacao 'cliente'");
    rcClica(h->sps_salvar);
    EXPECT_EQ(rows("SELECT OBSERVACAO FROM TBL_BORDERO_ITENS_HIST ORDER BY CODIGO"),
              QStringList({QString("LIGACAO 'CLIENTE'"), "SEGUNDO"}));

    // Cancelled: nothing changes.
    rcClica(h->sps_editar);
    input::retype(h->edObservacao, "DESCARTADO");
    rcClica(h->sps_cancelar);
    EXPECT_FALSE(h->edObservacao->isEnabled());
    // The row shows the saved text again, which proves that the cancel dropped the typed value
    // from the dataset and did not merely close the field.
    EXPECT_EQ(h->qryhistitens.FieldByName("OBSERVACAO").AsString(), QString("LIGACAO 'CLIENTE'"));

    prompter.expect(RcHistorico::kMsgExcluir, QString::fromUtf8("Não"));
    rcClica(h->sps_excluir);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_BORDERO_ITENS_HIST").toInt(), 2);
    // Moves to the second row so that the deletion can be told apart: the edited first row has to
    // be the one that survives.
    h->qryhistitens.Last();
    prompter.expect(RcHistorico::kMsgExcluir, "Sim");
    rcClica(h->sps_excluir);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("SELECT OBSERVACAO FROM TBL_BORDERO_ITENS_HIST"),
              QStringList({QString("LIGACAO 'CLIENTE'")}));
    EXPECT_EQ(h->DBGrid_hist->model()->rowCount(), 1);
}

TEST_F(RcRecompraTest, TheInstallmentsOfTheInvoiceAreListedWithTheirTotal) {
    // Titles 5 and 6 share group 5, the code of title 5 itself, so the list opened from title 6
    // has to include both. Their values add up to 100 + 150,55 = 250,55.
    exec("UPDATE TBL_BORDERO_ITENS SET CHCODIGOITEM_PARCELA = 5 WHERE CODIGO = 5");
    titulo(6, 11, "D", "5");
    exec("UPDATE TBL_BORDERO_ITENS SET VL_ORIGINAL = 150.55 WHERE CODIGO = 6");
    sessao->Abre_Titulos();
    sessao->Seleciona_Titulo(6);
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    RcHistorico* h = f->rcHistorico;
    EXPECT_EQ(h->DBGrid_parcelas->model()->rowCount(), 2);
    EXPECT_EQ(h->lbVlTotalNf->text(), "250,55");
    EXPECT_EQ(h->qryparcelas.FieldByName("NUMERO").AsString(), "10");

    // A title of no group lists nothing.
    exec("UPDATE TBL_BORDERO_ITENS SET CHCODIGOITEM_PARCELA = NULL");
    // The first editor is cancelled and deleted before the titles are read again, since opening
    // another one puts the dataset back in edit and reuses the same pointer.
    rcClica(f->spCancelarItem);
    delete janela.data();
    sessao->Abre_Titulos();
    sessao->Seleciona_Titulo(6);
    f = abre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rcHistorico->DBGrid_parcelas->model()->rowCount(), 0);
    EXPECT_EQ(f->rcHistorico->lbVlTotalNf->text(), "0,00");
}

// "OK" accepts the forecast and charges only for the due date they were computed from. Otherwise
// the new date 15/05 would be handed back with the forecast 21/04, which belongs to 17/04.
TEST_F(RcSubretTest, ADueDateRetypedAfterCalculaIsNotTakenUntilCalculaRunsAgain) {
    TFCadBorderoItens_subret* d = abre("D");
    ASSERT_FALSE(d->Refused());
    input::retype(d->ed_dtvenc, "17/04/2026");
    rcClica(d->sp_calcula);
    ASSERT_EQ(d->ed_dtprev->text(), "21/04/2026");
    // another date typed over the computed one: its forecast and charges were never computed
    input::retype(d->ed_dtvenc, "15/05/2026");
    prompter.expect(TFCadBorderoItens_subret::kMsgRecalcular);
    rcClica(d->sp_descok);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Nova_Dt_Vencimento.isEmpty());
    // Friday 15/05 + 2 business days: Tuesday 19/05
    rcClica(d->sp_calcula);
    EXPECT_EQ(d->ed_dtprev->text(), "19/05/2026");
    // the same date written another way is the date computed
    input::retype(d->ed_dtvenc, "15/5/2026");
    // The comparison is between dates, not texts, so "15/5/2026" still matches the last
    // calculation. The date handed back is written with two-digit day and month.
    rcClica(d->sp_descok);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Nova_Dt_Vencimento, "15/05/2026");
    EXPECT_EQ(d->Nova_Dt_PrevBaixa, "19/05/2026");
}

namespace {

// The closing advice of the open-slip notice, kept apart from its first sentence, which names the
// slip and the title.
const QString kRcConselhoAberto = QString::fromUtf8(
    "Um boleto em aberto ainda pode ser pago no banco: se foi o banco que o recebeu, marque-o "
    "como \"Baixado\"; se não, peça a baixa dele ao banco, para que o sacado não pague duas "
    "vezes.");

} // namespace

// A repurchased title is the client's again, but its slip stays open at the bank: whether the borderô's
// title editor or the titles editor repurchases it, the user is told which slip once it is committed, and
// the slip is left for the user to settle or withdraw.
TEST_F(RcRecompraTest, ARepurchaseTellsTheTitlesSlipStaysOpenAtTheBankWhateverWindowDoesIt) {
    setRights(99, "X", "X", "X", "X");
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, 'N')");
    // The slip refers to the borderô title's row code, 5, while the notice names the title by the
    // number 10 of its cheque.
    exec("INSERT INTO TBL_BOLETO (CODIGO, DATA_DOC, CHCLIENTE, CHUSUARIO, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CH_ORIGEM, ORIGEM_GERAL, CHCONFBOLETO) VALUES (8, '2026-03-01', 1, 1, '2026-03-20', "
         "100, 2, "
         "1, 5, 'C', 1)");
    const QString aviso =
        QString::fromUtf8(
            "O boleto nº 8 (vencimento 20/03/2026, valor 100,00) continua em aberto no banco: o "
            "título nº 10 foi recomprado.\n") +
        kRcConselhoAberto;
    // Each case repeats the same repurchase through a different window, and the loop applies the
    // same checks to both. The lambdas capture by reference, so they use the fixture and the
    // notice text above.
    const struct {
        const char* janela;
        std::function<void()> recompra;
    } casos[] = {
        {"título do borderô",
         [&] {
             TFCadBorderoItens* f = abre();
             // A fatal assertion inside a lambda leaves only the lambda, so the loop's checks
             // still run after a failure here.
             ASSERT_NE(f, nullptr);
             recompraFechando(f, QString::fromUtf8("Título recomprado, foi gerado o valor do titulo"), aviso);
         }},
        {"cadastro de títulos",
         [&] {
             auto* c = input::showForm<TFCadCheque>([](TFCadCheque& e) {
                 e.Inclusao = false;
                 e.Cod_Registro = 10;
             });
             QRadioButton* recomprado = c->rgStatus->item(4);
             // The click lands near the left edge, on the radio's indicator. The middle of a
             // widget wider than its text can lie outside the area that reacts to the mouse.
             QTest::mouseClick(recomprado, Qt::LeftButton, {}, QPoint(6, recomprado->height() / 2));
             prompter.expect(aviso);
             QTest::keyClick(c, Qt::Key_S, Qt::ControlModifier);
             delete c;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        // Opens the cheque again, since the first case leaves it repurchased and the second would
        // have nothing to change.
        exec("UPDATE TBL_CHEQUE SET SITUACAO = 'AB', STATUS = 'PD', NUMERO_NF = '555' WHERE CODIGO = 10");
        c.recompra();
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(rows("select STATUS from TBL_CHEQUE where CODIGO = 10"), QStringList{"RE"});
        // The repurchase only informs: the slip is neither cancelled nor settled, because the bank
        // may still receive its payment.
        EXPECT_EQ(rows("select coalesce(CANCELADO, 'N'), coalesce(BAIXADO, 'N') from TBL_BOLETO"),
                  QStringList{"N|N"});
        delete janela.data();
    }
}

// "Gera Boleto" neither offers a repurchased title's slip nor makes another one for it.
TEST_F(RcRecompraTest, GeraBoletoRefusesARepurchasedTitle) {
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, 'N')");
    exec("INSERT INTO TBL_BOLETO (CODIGO, DATA_DOC, CHCLIENTE, CHUSUARIO, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CH_ORIGEM, ORIGEM_GERAL, CHCONFBOLETO) VALUES (8, '2026-03-01', 1, 1, '2026-03-20', "
         "100, 2, "
         "1, 5, 'C', 1)");
    // The repurchased state is written straight to the cheque, so the editor opens on a title that
    // was already repurchased before it appeared.
    exec("UPDATE TBL_CHEQUE SET SITUACAO = 'OK', STATUS = 'RE' WHERE CODIGO = 10");
    // the repurchase arranged here is no action of the window's: its notice is not the window's to tell
    EXPECT_TRUE(Le_Aviso_Boletos(Modulo->Conect).contains("o título nº 10 foi recomprado"));
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    prompter.expect(TFCadBorderoItens::kMsgBoletoRecomprado);
    rcClica(f->sp_boleto);
    EXPECT_EQ(prompter.pending(), 0);
    // Still the one slip inserted above: the refusal comes before another could be created.
    EXPECT_EQ(scalar("select count(*) from TBL_BOLETO").toInt(), 1);
}

// An extended title whose repurchase is undone is extended again; one never extended is pre-dated.
TEST_F(RcRecompraTest, UndoingTheRepurchaseGivesTheTitleBackTheStateItHadBefore) {
    for (const char* antes : {"PO", "PD"}) {
        SCOPED_TRACE(antes);
        exec(QString("UPDATE TBL_CHEQUE SET SITUACAO = 'AB', STATUS = '%1' WHERE CODIGO = 10").arg(antes));
        // Uses the writing class directly, without windows. The empty charges are what a dialog
        // closed with "Fechar" hands over: no amount and no dates.
        BorderoRecompra escrita(Modulo->Conect);
        escrita.Recompra(5, EncargosTitulo{});
        EXPECT_TRUE(chequeLinha().startsWith("OK|RE|"));
        // The second pass works on a title that already has the first pass's history, so the undo
        // must give back the state before the latest repurchase, "PD", and not the earlier "PO".
        escrita.Desfaz_Recompra(5);
        EXPECT_TRUE(chequeLinha().startsWith(QString("AB|%1||").arg(antes))) << chequeLinha().toStdString();
    }
}

// A title entered before its borderô keeps the value and due date the borderô bought: the titles editor
// shows them closed, and a change typed before another workstation put the title on a borderô is refused
// at the save; its other fields still save.
TEST_F(RcRecompraTest, ATitleOnABorderoChangesItsValueAndDueDateOnlyByExtensionOrRepurchase) {
    setRights(99, "X", "X", "X", "X");
    exec("UPDATE TBL_CHEQUE SET NUMERO_NF = '555'");
    auto abreTitulo = [](int codigo) {
        return input::showForm<TFCadCheque>([codigo](TFCadCheque& e) {
            e.Inclusao = false;
            e.Cod_Registro = codigo;
        });
    };
    TFCadCheque* c = abreTitulo(10);
    // Cheque 10 is already on borderô 1 through title 5, so the two fields the borderô fixed are
    // closed from the start while the note stays open.
    EXPECT_FALSE(c->edValor->isEnabled());
    EXPECT_FALSE(c->edDtVencimento->isEnabled());
    EXPECT_TRUE(c->edObservacao->isEnabled());
    delete c;

    const struct {
        const char* campo;
        std::function<void(TFCadCheque*)> digita;
    } casos[] = {
        {"Valor", [](TFCadCheque* e) { input::retype(e->edValor, "90"); }},
        {"Dt. Vencimento", [](TFCadCheque* e) { input::retype(e->edDtVencimento, "25032026"); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.campo);
        // Takes cheque 11 off any borderô so that its fields open for typing. On the second pass
        // this removes the row that the first pass inserted.
        exec("DELETE FROM TBL_BORDERO_ITENS WHERE CHCHEQUE = 11");
        c = abreTitulo(11);
        EXPECT_TRUE(c->edValor->isEnabled());
        EXPECT_TRUE(c->edDtVencimento->isEnabled());
        caso.digita(c);
        // The row arrives after the window opened and the value was typed, so the closed fields
        // cannot prevent the change; only the check made at the save can. The message names
        // borderô 2, where the title now is.
        outraEstacao("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL) VALUES (6, 2, "
                     "11, 100)");
        prompter.expect(TFCadCheque::Msg_Titulo_No_Bordero(2));
        QTest::keyClick(c, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(rows("select VALOR, DTVENCIMENTO from TBL_CHEQUE where CODIGO = 11"),
                  QStringList{"100|20/03/2026"});
        // After the refusal the window knows about the borderô and closes the fields. The typed
        // change is still pending, so it is cancelled before the window is deleted.
        EXPECT_FALSE(c->edValor->isEnabled());
        c->qryTabela.Cancel();
        delete c;
    }
    // The last pass left cheque 11 on borderô 2, so this save shows that being on a borderô does
    // not block a change that leaves value and due date alone.
    c = abreTitulo(11);
    input::retype(c->edObservacao, "COBRAR NO BANCO");
    QTest::keyClick(c, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select OBSERVACAO from TBL_CHEQUE where CODIGO = 11"), QStringList{"COBRAR NO BANCO"});
    delete c;
}

// A group that may only change the bought titles repurchases one: the repurchase is a change of the title and
// a new open invoice of the contract, asked of those screens before the question; without the insert right
// on the open invoices it is refused at once, naming their screen, and nothing is written.
TEST_F(RcRecompraTest, TheRepurchaseAsksTheTitlesChangeAndTheInvoicesInsertionBeforeItsQuestion) {
    // The second mark is the right to insert and the third the right to change. The titles' screen
    // keeps only the change, while the open invoices still have everything from SetUp.
    setRights(279, "X", "", "X", "");
    TFCadBorderoItens* f = abre();
    ASSERT_NE(f, nullptr);
    recompraFechando(f, QString::fromUtf8("Título recomprado, foi gerado o valor do titulo em (Faturas em "
                                          "aberto de nº 1) no contrato nº 1 do cliente!!!"));
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(chequeLinha().startsWith("OK|RE|"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONTRATO_FAC_ITENS").toInt(), 1);

    // the undo books nothing new: the title's change alone
    prompter.expect(kRcPerguntaDesfaz, "Sim");
    prompter.expect(BorderoRecompra::kMsgDesfeito);
    rcClica(f->sp_recompra);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(chequeLinha().startsWith("AB|PD|"));

    // The right is withdrawn while the editor is open, and the next click already obeys it. Only
    // the refusal is queued, so the confirmation question must not appear first.
    setRights(278, "X", "", "X", "X");
    prompter.expect(Msg_Sem_Direito_Tela(db::WriteKind::Insert, Nome_Tela(278)));
    rcClica(f->sp_recompra);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(chequeLinha().startsWith("AB|PD|"));
    // The one item is from the first repurchase, which the undo left in place; the refused attempt
    // added nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONTRATO_FAC_ITENS").toInt(), 1);
}
