/*
 * Drives the borderô form through simulated clicks and keystrokes against a test database, then
 * checks the widgets, the form's dataset and the stored rows. The fixture prepares rates,
 * contracts and a fixed clock. Helpers insert titles, open the form and move the focus, and each
 * test plays a user's path on top of them. Expected message boxes are queued on the prompter, and
 * modal dialogs are scripted, before the click that raises them. Tests on concurrent use change
 * the row from a second workstation while the form is open. Forms left open are deleted in
 * TearDown, before the registry and clock are put back.
 */
#include "BorderoFormasPagU.h"
#include "BorderoSessao.h"
#include "CadAgendaU.h"
#include "CadBoletoU.h"
#include "CadBorderoFormaspagU.h"
#include "CadBorderoU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "LtModeloU.h"
#include "ModalScript.h"
#include "TFormU.h"
#include "WindowInput.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Builds the mandatory-field message around a label, which may be a plain field name such as
// CHCONTRATO_FAC or a display text such as "Tx. IOF/dia (%)". The tests compare the form's prompt
// with it.
QString fbObrigatorio(const QString& rotulo) {
    return QString::fromUtf8("O campo \"") + rotulo + QString::fromUtf8("\" é de preenchimento obrigatório!");
}

} // namespace

// Contracts 2 to 6 whose clients have the regimes of the rate table, settings without contracted company
// nor representative, and the borderô screen's rights.
class FbCadBorderoTest : public FaFactoringTest {
protected:
    // The base fixture goes first because everything after it writes to the database it prepares.
    // The registry is saved before any form is added, so that TearDown can drop what this class
    // and its tests register.
    void SetUp() override {
        FaFactoringTest::SetUp();
        registros = FormRegistry::save();
        // The date is fixed because expected values depend on it: a new borderô is dated
        // 10/12/2026, and a title expected on that same day counts as overdue in the totals test.
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        // Each regime gets its own pair of rates, so a wrong choice shows up in the value. Two
        // daily rates have five decimals on purpose: 0.00137 and 0.00822 are expected back as
        // 0.0014 and 0.0082.
        exec("UPDATE TBL_CONFIG_FAC SET TX_ADVALOREM = 1.5, TX_CONSULTASERASA = 4.25, TX_IOF = 0.0041, "
             "TX_IOF_ADIC = 0.38, TX_IOF_PJ_SIMPLES = 0.00137, TX_IOF_ADIC_PJ_SIMPLES = 0.37, "
             "TX_IOF_PRODUTOR_RURAL = 0.0027, TX_IOF_ADIC_PRODUTOR_RURAL = 0.36, TX_IOF_PF = 0.00822, "
             "TX_IOF_ADIC_PF = 0.35 WHERE CODIGO = 1");
        // The position in this array gives the code of both the contract and its client: LP is 2,
        // SN is 3, PL is 4, PF is 5 and PR is 6. The tests choose contracts by these numbers, so
        // reordering the array changes what they check.
        const char* regimes[] = {"LP", "SN", "PL", "PF", "PR"};
        for (int i = 0; i < 5; ++i)
            contrato(i + 2, regimes[i]);
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (20, 'SACADO', 'SACADO', 1, 'J')");
        setRights(275, "X", "X", "X", "X");
        // Starting the generator at 10 keeps generated borderô codes clear of the low ones the
        // tests use directly, 1 to 3.
        Modulo->Conect.ExecuteImmediate("SET GENERATOR GEN_COD_BORDERO TO 10");
        // Just the borderô form is registered here. Tests that need a title editor, an item picker
        // or an agenda add it themselves, which lets one test see the include button while no
        // editor exists.
        FormRegistry::add<TFCadBordero>();
        // A global flag, cleared here so that a test finding 1 in it knows its own actions set it.
        Registro_Alterado = 0;
    }
    void TearDown() override {
        // Forms go first, while the registry, the clock and the database they may still use are in
        // place. This also covers tests that stop at a failed ASSERT before their own delete.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        // This list is global and shared with the item picker, so codes left in it would show up
        // in the next test.
        Lista_Selecionados.clear();
        FormRegistry::restore(registros);
        os::Clock::reset();
        FaFactoringTest::TearDown();
    }
    // Adds a client and a contract under the same code, the client also standing as the contract's
    // representative. Since the name is built from the regime, contract 3 shows "CLIENTE SN". Rate
    // 4.5, type 'D' and 3 days differ from those of borderô 1, so a test can tell whether they
    // were copied.
    void contrato(int codigo, const char* regime) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                     "ENQUADRAMENTO_FISCAL) VALUES (%1, 'CLIENTE %2', 'X', 1, 'J', '%2')")
                 .arg(codigo)
                 .arg(regime));
        exec(QString("INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, "
                     "CHCONTRATANTE_REP1, TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, "
                     "PRAZO_RECOMPRATITULOS_HORAS, QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, "
                     "VL_CONTRATO, TX_ADVALOREM_INFERIOR, TX_ADVALOREM_SUPERIOR) VALUES (%1, '2026-01-05', "
                     "'2027-06-30', %1, %1, 4.5, 7000, 'D', 48, 48, 3, 2, 1, 50000, 1, 2)")
                 .arg(codigo));
    }
    // A title of a borderô on its own cheque (issuer 20), open or settled, expected on a date.
    void titulo(int codigo, int bordero, const char* situacao, const char* prevista, const char* valor) {
        // The cheque is created first because the title row refers to it. Both take the same code,
        // so title 41 stands on cheque 41 and a test can look up either by one number.
        cheque(codigo);
        exec(
            QString(
                "UPDATE TBL_CHEQUE SET SITUACAO = '%1', DTPREVISTA = '%2', CHEMITENTE = 20 WHERE CODIGO = %3")
                .arg(situacao, prevista)
                .arg(codigo));
        exec(QString("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL) "
                     "VALUES (%1, %2, %1, %3)")
                 .arg(codigo)
                 .arg(bordero)
                 .arg(valor));
    }
    // A slip made from a borderô title, on a slip configuration of bank 341.
    void boletoDoTitulo(int codigo, int titulo) {
        // The slip configuration has the fixed code 1, which the slip below refers to, so call
        // this once per test. CH_ORIGEM holds the title's code and is what links the slip to it.
        exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
             "ACEITE, "
             "AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', "
             "1, 2, "
             "'N', '1234', '12345', '7', '175')");
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                     "PORC_MULTA, "
                     "PORC_JURO, CH_ORIGEM, ORIGEM_GERAL, CHCONFBOLETO) VALUES (%1, 1, 1, '2026-12-01', "
                     "'2026-12-30', 200, 0, 0, %2, 'C', 1)")
                 .arg(codigo)
                 .arg(titulo));
    }
    // The page's grid takes the focus, as a click on it does: its buttons work while it has it.
    static void foca(TFCadBordero* f, ui::DbGrid* grade) {
        // The grid must be a direct child of its tab page, since its parent is what the tab widget
        // is asked to show. The page has to be in front before the grid can take the focus, and
        // the events are processed so that the buttons have reacted before the caller clicks one.
        f->PageControl1->setCurrentWidget(grade->parentWidget());
        grade->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    TFCadBordero* novo() {
        // Opens the form on a new row. The form stays in the caller's hands, to be deleted by the
        // test or by TearDown.
        return input::showForm<TFCadBordero>([](TFCadBordero& f) { f.Inclusao = true; });
    }
    TFCadBordero* abre(int codigo) {
        // Opens the form on a stored borderô, so its fields start from what the database holds at
        // this moment. Tests prepare titles and items before calling it.
        return input::showForm<TFCadBordero>([codigo](TFCadBordero& f) {
            f.Inclusao = false;
            f.Cod_Registro = codigo;
        });
    }
    static void escolhe(TFCadBordero* f, const char* contrato) {
        // The Tab matters as much as the text: leaving the lookup field is what makes the form
        // search for the contract and fill in the contractor. An empty or unknown code takes the
        // same path.
        input::retype(f->edContrato->edLookup, contrato);
        QTest::keyClick(f->edContrato->edLookup, Qt::Key_Tab);
    }
    static bool editando(TFCadBordero* f) {
        // Tells whether the header has changes still to be saved. After a refused save the tests
        // use it to see whether the user's input was kept or dropped.
        const db::DataSetState s = f->qryTabela.State();
        return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
    }
    static void salva(TFCadBordero* f) { QTest::mouseClick(f->spSalvar, Qt::LeftButton); }
    // Reads the form's own dataset, which can differ from the stored row until a save. Tests query
    // the table separately when they mean the stored value.
    static QString valor(TFCadBordero* f, const char* campo) {
        return f->qryTabela.FieldByName(campo).AsString();
    }
    // A title editor stand-in: the test's modal script works on the session's title row.
    void tituloFalso() {
        // Registering a form under this name is enough to enable the include button. The form is a
        // plain one with no fields, as the script edits the title through the session that the
        // borderô hands over.
        FormRegistry::add("TFCadBorderoItens", 279, [] { return new TForm(); });
    }
    static BorderoSessao* sessaoDe(QDialog* w) {
        // The borderô passes its session to the dialog as a dynamic property holding a QObject
        // pointer. The result is null when the property is missing or of another type. The session
        // belongs to the borderô form, so it must not be deleted here.
        return qobject_cast<BorderoSessao*>(w->property("Sessao").value<QObject*>());
    }

    // Registry as it was before SetUp, given back in TearDown so that forms registered by one test
    // do not reach the next.
    std::shared_ptr<const FormRegistry::Saved> registros;
};

TEST_F(FbCadBorderoTest, ANewBorderoTakesTheRatesByItsClientsRegimeAndRefusesAPerson) {
    struct Caso {
        const char* contrato;
        const char* iof;
        const char* adic;
    };
    // Expected rates per contract. Contract 3 (SN) is set up with 0.00137 and contract 4 (PL) with
    // 0.00822, and both come back rounded to four decimals. PL takes the pair configured in the PF
    // columns, 0.0082 and 0.35. Contract 5, the person, is left out and tested after the loop.
    const Caso casos[] = {
        {"2", "0.0041", "0.38"}, {"3", "0.0014", "0.37"}, {"4", "0.0082", "0.35"}, {"6", "0.0027", "0.36"}};
    for (const Caso& c : casos) {
        TFCadBordero* f = novo();
        ASSERT_FALSE(f->Refused());
        // A new row takes both dates from the clock fixed in SetUp, before a contract is chosen.
        EXPECT_EQ(valor(f, "DT_CADASTRO"), valor(f, "DT_BASE"));
        EXPECT_EQ(f->qryTabela.FieldByName("DT_BASE").AsDate(), QDate(2026, 12, 10));
        escolhe(f, c.contrato);
        EXPECT_EQ(f->edContratante->text(), QString("CLIENTE ") + (QString(c.contrato) == "2"   ? "LP"
                                                                   : QString(c.contrato) == "3" ? "SN"
                                                                   : QString(c.contrato) == "4" ? "PL"
                                                                                                : "PR"));
        // Limit, validity, purchase rate, interest type and float days come from the contract row,
        // while ad valorem and the IOF pair come from the settings. The contract's own ad valorem
        // bounds are 1 and 2, so 1,50 can be told apart from them.
        EXPECT_EQ(f->edVlLimite->text(), "7000,00");
        EXPECT_EQ(f->edDtValidade->text(), "30/06/2027");
        EXPECT_EQ(f->qryTabela.FieldByName("TX_COMPRA_MES").AsMoney().toString(2), "4,50");
        EXPECT_EQ(valor(f, "TIPO_JUROS"), "D");
        EXPECT_EQ(f->qryTabela.FieldByName("QTD_DIAS_FLT").AsInteger(), 3);
        EXPECT_EQ(f->qryTabela.FieldByName("TX_ADVALOREM").AsMoney().toString(2), "1,50");
        EXPECT_DOUBLE_EQ(f->qryTabela.FieldByName("TX_IOF").AsFloat(), QString(c.iof).toDouble())
            << c.contrato;
        EXPECT_DOUBLE_EQ(f->qryTabela.FieldByName("TX_IOF_ADIC").AsFloat(), QString(c.adic).toDouble());
        QTest::mouseClick(f->rgCarteira->item(1), Qt::LeftButton);
        if (QString(c.contrato) == "2") {
            // The box shows six decimals although the value has four, hence the trailing zeros.
            // One pass is enough for the display format and for checking that the window fits a
            // 1366 by 768 screen.
            EXPECT_EQ(f->edTxIof->text(), "0,004100");
            EXPECT_LE(f->frameGeometry().width(), 1366);
            EXPECT_LE(f->frameGeometry().height(), 768);
        }
        salva(f);
        EXPECT_FALSE(editando(f));
        // The three flags are not set by the test, so this also checks that a new borderô is
        // stored with 'N' in each. Every contract in the loop is saved once, which makes the count
        // 1.
        EXPECT_EQ(
            scalar(QString("select count(*) from TBL_BORDERO where CHCONTRATO_FAC = %1 and VALIDADO = 'N' "
                           "and NFSE_ENVIADA = 'N' and IOF_ENVIADO = 'N'")
                       .arg(c.contrato))
                .toInt(),
            1);
        delete f;
    }

    // a person: refused, and the contract does not stay to be saved with typed rates
    TFCadBordero* f = novo();
    // Prompts are queued before the action because the message box appears during the Tab inside
    // escolhe.
    prompter.expect(TFCadBordero::kMsgPessoaFisica);
    escolhe(f, "5");
    // The refusal clears the contract as well as withholding the rates. If the contract stayed,
    // the save below would get past the contract check, and the user could type rates for a client
    // the form refuses.
    EXPECT_TRUE(f->qryTabela.FieldByName("CHCONTRATO_FAC").IsNull());
    EXPECT_TRUE(f->qryTabela.FieldByName("TX_IOF").IsNull());
    EXPECT_TRUE(f->edContrato->edLookup->text().isEmpty());
    prompter.expect(fbObrigatorio("CHCONTRATO_FAC"));
    salva(f);
    EXPECT_TRUE(editando(f));
    delete f;

    // a regime of no row leaves the IOF rates for the user
    f = novo();
    escolhe(f, "1");
    QTest::mouseClick(f->rgCarteira->item(0), Qt::LeftButton);
    EXPECT_EQ(f->edContratante->text(), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    EXPECT_TRUE(f->qryTabela.FieldByName("TX_IOF").IsNull());
    // The contract is accepted this time, so the save gets as far as the empty IOF rate and stops
    // there, still in edit.
    prompter.expect(fbObrigatorio("Tx. IOF/dia (%)"));
    salva(f);
    EXPECT_TRUE(editando(f));
    // Two borderôs from the fixture plus the four saved in the loop make 6. The two refused saves
    // added nothing.
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO").toInt(), 6);
}

TEST_F(FbCadBorderoTest, AnotherContractOnASavedBorderoKeepsItsRates) {
    TFCadBordero* f = abre(1);
    EXPECT_EQ(f->edContratante->text(), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    // Contract 3 offers 4.5, 'D' and 3 days. Borderô 1 was stored with 3, 'C' and 2 days and must
    // keep them, because a contract fills in the rates of a new borderô and not of one already
    // saved.
    escolhe(f, "3");
    EXPECT_EQ(f->edContratante->text(), "CLIENTE SN");
    EXPECT_EQ(f->edContrato->edLookup->text(), "3");
    EXPECT_EQ(f->qryTabela.FieldByName("TX_COMPRA_MES").AsMoney().toString(2), "3,00");
    EXPECT_EQ(valor(f, "TIPO_JUROS"), "C");
    EXPECT_DOUBLE_EQ(f->qryTabela.FieldByName("TX_IOF").AsFloat(), 0.0041);
    salva(f);
    // The stored row reads contract 3, rate 3, type C and 2 days: the contract is the one thing
    // that changed.
    EXPECT_EQ(rows("select CHCONTRATO_FAC, TX_COMPRA_MES, TIPO_JUROS, QTD_DIAS_FLT from TBL_BORDERO where "
                   "CODIGO = 1"),
              QStringList{"3|3|C|2"});
}

// The contractor's name, longer than its box, shows its start when the borderô opens and when another
// contract is chosen.
TEST_F(FbCadBorderoTest, ALongContractorNameShowsItsStart) {
    // Client 3 alone is renamed. The first pass of the loop relies on the name the fixture gives
    // contract 1's client, which has to be too long for the box as well.
    exec("UPDATE TBL_CLIENTE SET NOME = 'AUTO CENTER E COMERCIO DE PECAS AUTOMOTIVAS IRMAOS CAVALCANTI LTDA' "
         "WHERE CODIGO = 3");
    TFCadBordero* f = abre(1);
    QLineEdit* e = f->edContratante;
    for (const char* contrato : {"", "3"}) {
        SCOPED_TRACE(contrato);
        if (*contrato) escolhe(f, contrato);
        // Guards the next check: with a text that fits its box, a cursor at position 0 would prove
        // nothing about which end is shown.
        EXPECT_GT(e->fontMetrics().horizontalAdvance(e->text()), e->contentsRect().width())
            << e->text().toStdString();
        EXPECT_EQ(e->cursorPosition(), 0);
    }
}

TEST_F(FbCadBorderoTest, TheHeaderLocksWithTheFirstTitleAndTheDeleteRefusalsComeInOrder) {
    // One title for each outcome: 41 gets a movement, 42 gets a slip and 43 has nothing that holds
    // it.
    titulo(41, 1, "AB", "2026-12-20", "100");
    titulo(42, 1, "AB", "2026-12-20", "200");
    titulo(43, 1, "AB", "2026-12-20", "300");
    exec("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = 77 WHERE CODIGO = 41");
    boletoDoTitulo(1, 42);
    TFCadBordero* f = abre(1);
    BorderoSessao* s = f->Sessao();
    EXPECT_EQ(f->lbQtdTitulos->text(), "3");
    for (QWidget* w : {static_cast<QWidget*>(f->edTxCompra), static_cast<QWidget*>(f->edContrato)})
        EXPECT_FALSE(w->isEnabled());

    // Selects a title, answers the question with "Sim" and expects the given refusal, or a
    // deletion when the text is empty. The refusal is queued second because it comes after the
    // user has confirmed. A failed ASSERT here leaves the lambda and not the test.
    auto exclui = [&](int titulo, const QString& recusa) {
        ASSERT_TRUE(s->Seleciona_Titulo(titulo));
        prompter.expect("Deseja excluir o registro?", "Sim");
        if (!recusa.isEmpty()) prompter.expect(recusa);
        foca(f, f->DBGrid_titulos);
        QTest::keyClick(f->DBGrid_titulos, Qt::Key_Delete);
    };
    exclui(41, TFCadBordero::kMsgTituloMovimento);
    exclui(42, TFCadBordero::kMsgTituloBoleto);
    ASSERT_TRUE(s->Seleciona_Titulo(43));
    prompter.expect("Deseja excluir o registro?", "Não");
    foca(f, f->DBGrid_titulos);
    // The button is used here instead of the Delete key, so both ways into the deletion are
    // covered. Answering "Não" must leave all three titles.
    QTest::mouseClick(f->sbExcluir, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_ITENS where CHBORDERO = 1").toInt(), 3);

    // a movement removed on another workstation since the titles were read no longer holds the title
    exec("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = NULL WHERE CODIGO = 41");
    exclui(41, QString());
    exclui(43, QString());
    EXPECT_EQ(rows("select CODIGO from TBL_BORDERO_ITENS where CHBORDERO = 1"), QStringList{"42"});
    // Deleting a title leaves its cheque, so 41 and 43 are both still in the cheque table.
    EXPECT_EQ(scalar("select count(*) from TBL_CHEQUE where CODIGO in (41, 43)").toInt(), 2);
    EXPECT_EQ(Registro_Alterado, 1);
    EXPECT_EQ(f->lbQtdTitulos->text(), "1");
    // Title 42 remains, and one title is enough to keep the header locked.
    EXPECT_FALSE(f->edTxCompra->isEnabled());

    // validated: refused before anything else
    prompter.expect(TFCadBordero::kMsgValidar, "Sim");
    QTest::mouseClick(f->sb_validabordero, Qt::LeftButton);
    // Title 42 still has its slip, so two reasons to refuse apply at once. Getting the validated
    // message rather than the slip message shows which check runs first.
    exclui(42, TFCadBordero::kMsgExclusaoValidado);
    prompter.expect(TFCadBordero::kMsgReabrir, "Sim");
    QTest::mouseClick(f->sb_desvalidabordero, Qt::LeftButton);

    exec("DELETE FROM TBL_BOLETO");
    exclui(42, QString());
    // The header opens again once the last title is gone, so the lock follows the current count
    // and is not a one-time switch.
    EXPECT_EQ(f->lbQtdTitulos->text(), "0");
    for (QWidget* w : {static_cast<QWidget*>(f->edTxCompra), static_cast<QWidget*>(f->edContrato),
                       static_cast<QWidget*>(f->edDtBase)})
        EXPECT_TRUE(w->isEnabled());
}

TEST_F(FbCadBorderoTest, AValidatedBorderoRefusesIncludesAndDeletesAndPrintsUntilReopened) {
    tituloFalso();
    FormRegistry::add("TFSelecItensLanc_bordero", 0, [] { return new TForm(); });
    // The second argument is the borderô. With 0 the items are free, which is why the picker
    // further down starts from an empty list.
    item(61, 0, "D", "S", "15");
    item(62, 0, "C", "N", "25");
    TFCadBordero* f = abre(2);
    EXPECT_FALSE(f->sbImprimir->isEnabled());
    EXPECT_TRUE(f->sb_validabordero->isVisible());
    EXPECT_FALSE(f->sb_desvalidabordero->isVisible());

    prompter.expect(TFCadBordero::kMsgValidar, "Não");
    QTest::mouseClick(f->sb_validabordero, Qt::LeftButton);
    // "Não" leaves the dataset untouched, so the later change to 'S' is known to come from the
    // confirmed click.
    EXPECT_EQ(valor(f, "VALIDADO"), "N");
    prompter.expect(TFCadBordero::kMsgValidar, "Sim");
    QTest::mouseClick(f->sb_validabordero, Qt::LeftButton);
    EXPECT_EQ(valor(f, "VALIDADO"), "S");
    EXPECT_TRUE(f->sbImprimir->isEnabled());
    EXPECT_FALSE(f->sb_validabordero->isVisible());
    EXPECT_TRUE(f->sb_desvalidabordero->isVisible());

    // the include saves the validation first, then refuses
    prompter.expect(TFCadBordero::kMsgInsercaoValidado);
    foca(f, f->DBGrid_titulos);
    QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
    // Read from the table and not from the form: validating changed the dataset, and the refused
    // include is what stored it.
    EXPECT_EQ(scalar("select VALIDADO from TBL_BORDERO where CODIGO = 2").toString(), "S");
    prompter.expect(TFCadBordero::kMsgInsercaoValidado);
    foca(f, f->DBGrid_lanc);
    QTest::mouseClick(f->sbincluir_lanc, Qt::LeftButton);
    f->close();
    delete f;

    // reopened from a fresh opening: includes work again
    f = abre(2);
    EXPECT_TRUE(f->sbImprimir->isEnabled());
    prompter.expect(TFCadBordero::kMsgReabrir, "Sim");
    QTest::mouseClick(f->sb_desvalidabordero, Qt::LeftButton);
    EXPECT_FALSE(f->sbImprimir->isEnabled());
    {
        // The script is set up before the click because the click does not return until the dialog
        // closes. The checks on the result therefore come after the block.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            EXPECT_EQ(w->property("Cod_Contrato").toInt(), 1);
            EXPECT_TRUE(Lista_Selecionados.isEmpty());
            // The picker gives its answer through the global list: the borderô reads the codes
            // from it after accept, ties those items and then empties it.
            Lista_Selecionados << "61"
                               << "62";
            w->accept();
        });
        foca(f, f->DBGrid_lanc);
        QTest::mouseClick(f->sbincluir_lanc, Qt::LeftButton);
    }
    // The reopening was stored by this include, just as the validation was by the refused one.
    EXPECT_EQ(scalar("select VALIDADO from TBL_BORDERO where CODIGO = 2").toString(), "N");
    EXPECT_EQ(rows("select CODIGO from TBL_CONTRATO_FAC_ITENS where CHBORDERO = 2 order by CODIGO"),
              (QStringList{"61", "62"}));
    EXPECT_EQ(f->Sessao()->qryItens.RecordCount(), 2);
    EXPECT_TRUE(Lista_Selecionados.isEmpty());

    // the picker starts from the tied items; "Cancela" ties nothing
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            EXPECT_EQ(Lista_Selecionados, (QStringList{"61", "62"}));
            w->reject();
        });
        foca(f, f->DBGrid_lanc);
        QTest::mouseClick(f->sbincluir_lanc, Qt::LeftButton);
    }
    // removing an item unties it at once, without a question
    f->Sessao()->qryItens.First();
    foca(f, f->DBGrid_lanc);
    QTest::mouseClick(f->sbexcluir_lanc, Qt::LeftButton);
    EXPECT_EQ(rows("select CODIGO from TBL_CONTRATO_FAC_ITENS where CHBORDERO = 2"), QStringList{"62"});

    // a validated borderô refuses the removal too
    prompter.expect(TFCadBordero::kMsgValidar, "Sim");
    QTest::mouseClick(f->sb_validabordero, Qt::LeftButton);
    prompter.expect(TFCadBordero::kMsgExclusaoValidado);
    foca(f, f->DBGrid_lanc);
    QTest::mouseClick(f->sbexcluir_lanc, Qt::LeftButton);
    EXPECT_EQ(rows("select CODIGO from TBL_CONTRATO_FAC_ITENS where CHBORDERO = 2"), QStringList{"62"});
}

TEST_F(FbCadBorderoTest, TheTitleEditorGetsADefaultedRowAndADuplicateChequeIsRefused) {
    // A value other than the 4.25 of SetUp, so the 6,50 expected as the title's expenses must come
    // from the settings row as it stands now.
    exec("UPDATE TBL_CONFIG_FAC SET TX_CONSULTASERASA = 6.5 WHERE CODIGO = 1");
    TFCadBordero* f = abre(1);
    foca(f, f->DBGrid_titulos);
    // The grid has the focus, so the missing title editor is what keeps the button off.
    // Registering one enables it at once, with no change of focus.
    EXPECT_FALSE(f->sbIncluir->isEnabled());
    tituloFalso();
    EXPECT_TRUE(f->sbIncluir->isEnabled());
    // With the editor registered, moving the focus to a header field turns both buttons off, which
    // is why the steps below call foca again before each click.
    f->edNumNfse->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->sbIncluir->isEnabled());
    EXPECT_FALSE(f->sbExcluir->isEnabled());
    cheque(51);
    exec("UPDATE TBL_CHEQUE SET CHEMITENTE = 20 WHERE CODIGO = 51");
    int gravado = 0;
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            BorderoSessao* s = sessaoDe(w);
            ASSERT_TRUE(s);
            EXPECT_TRUE(w->property("Inclusao").toBool());
            // Cod_Registro carries the code of the borderô, 1, and not that of a title. The title
            // row is already in insert state when the editor opens, with its defaults filled in.
            EXPECT_EQ(w->property("Cod_Registro").toInt(), 1);
            db::Query& t = s->qryTitulos;
            EXPECT_EQ(t.State(), db::DataSetState::Insert);
            EXPECT_EQ(t.FieldByName("VL_DESPESAS").AsMoney().toString(2), "6,50");
            EXPECT_EQ(t.FieldByName("COBRANCA_CLIENTE_TIPO").AsString(), "EE");
            t.FieldByName("CHCHEQUE").setValue(51);
            t.FieldByName("VL_ORIGINAL").setValue(100);
            t.Post();
            // The code is read after Post and kept outside the script, to check later that the
            // grid ends up on this very title.
            gravado = t.FieldByName("CODIGO").AsInteger();
            w->accept();
        });
        foca(f, f->DBGrid_titulos);
        QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
    }
    ASSERT_GT(gravado, 0);
    EXPECT_EQ(f->Sessao()->Titulo_Atual().toInt(), gravado);
    EXPECT_EQ(f->lbQtdTitulos->text(), "1");
    // The issuer's name was never typed: it comes by way of cheque 51, whose issuer is client 20.
    // Its presence shows that the row is complete after the editor closes.
    EXPECT_EQ(f->Sessao()->qryTitulos.FieldByName("NOME_EMITENTE").AsString(), "SACADO");
    EXPECT_FALSE(f->edTxCompra->isEnabled());
    EXPECT_EQ(Registro_Alterado, 1);
    // the money panel shows what the database now keeps
    EXPECT_EQ(f->findChild<ui::DbCurrencyEdit*>("pn1_VL_ORIGINAL")->text(), "100,00");
    EXPECT_EQ(f->findChild<ui::DbCurrencyEdit*>("pn3_VL_ORIGINAL")->text(), "100,00");

    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            db::Query& t = sessaoDe(w)->qryTitulos;
            t.FieldByName("CHCHEQUE").setValue(51);
            prompter.expect(BorderoSessao::kMsgChequeInserido);
            // The session checks the row on Post: it shows the message, then throws EAbort, so the
            // insert is not stored. The editor stays open until the script rejects it.
            EXPECT_THROW(t.Post(), db::EAbort);
            w->reject();
        });
        foca(f, f->DBGrid_titulos);
        QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
    }
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_ITENS where CHBORDERO = 1").toInt(), 1);
    EXPECT_EQ(f->lbQtdTitulos->text(), "1");
    // After the rejected editor no half-filled insert may remain, or the next action on the grid
    // would start from it.
    EXPECT_EQ(f->Sessao()->qryTitulos.State(), db::DataSetState::Browse);

    // Enter on the grid edits the title on screen; its own cheque is no duplicate
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            EXPECT_FALSE(w->property("Inclusao").toBool());
            db::Query& t = sessaoDe(w)->qryTitulos;
            EXPECT_EQ(t.State(), db::DataSetState::Edit);
            EXPECT_EQ(t.FieldByName("CODIGO").AsInteger(), gravado);
            t.FieldByName("VL_ORIGINAL").setValue(150);
            // The row still refers to cheque 51, so the duplicate check has to leave out the title
            // being edited.
            t.Post();
            w->accept();
        });
        foca(f, f->DBGrid_titulos);
        QTest::keyClick(f->DBGrid_titulos, Qt::Key_Return);
    }
    EXPECT_EQ(rows("select VL_ORIGINAL from TBL_BORDERO where CODIGO = 1"), QStringList{"150"});
    EXPECT_EQ(f->findChild<ui::DbCurrencyEdit*>("pn1_VL_ORIGINAL")->text(), "150,00");
}

TEST_F(FbCadBorderoTest, OpenAndOverdueTotalsCountTheOpenTitlesOfEveryBorderoOfTheContract) {
    titulo(71, 1, "AB", "2026-12-01", "100");  // overdue
    titulo(72, 2, "AB", "2026-12-10", "50.5"); // due today: overdue too
    titulo(73, 2, "AB", "2027-02-01", "200");  // open, not yet due
    titulo(74, 2, "OK", "2026-11-01", "999");  // settled
    bordero(3);
    // Moved to contract 2 so that its title of 1000, although open and overdue, stays out of
    // contract 1's totals.
    exec("UPDATE TBL_BORDERO SET CHCONTRATO_FAC = 2 WHERE CODIGO = 3");
    titulo(75, 3, "AB", "2026-11-01", "1000"); // another contract
    TFCadBordero* f = abre(1);
    // Borderôs 1 and 2 share contract 1, so open is 100 + 50.50 + 200 = 350,50 over 3 titles, and
    // overdue is 100 + 50.50 = 150,50 over 2. The settled 999 counts in neither.
    EXPECT_EQ(f->edVlAberto->text(), "350,50");
    EXPECT_EQ(f->edQtdAberto->text(), "3");
    EXPECT_EQ(f->edVlAtraso->text(), "150,50");
    EXPECT_EQ(f->edQtdAtraso->text(), "2");
}

// Settled titles are painted on the light 3-D colour, open ones on white.
TEST_F(FbCadBorderoTest, TitleRowsArePaintedBySettlement) {
    titulo(76, 2, "AB", "2027-02-01", "10");
    titulo(77, 2, "OK", "2026-11-01", "20");
    TFCadBordero* f = abre(2);
    QAbstractItemModel* m = f->DBGrid_titulos->model();
    ASSERT_EQ(m->rowCount(), 2);
    QStringList fundos;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < m->columnCount(); col += m->columnCount() - 1)
            fundos << m->data(m->index(row, col), Qt::BackgroundRole).value<QColor>().name();
    const QString claro = TFLtModelo::Cor3DClara().name();
    // Each row gives two colours, from its first and its last column. The column step used above
    // reaches the last one in a single jump and needs a grid of at least two columns. Title 76,
    // open, is expected first and 77, settled, second.
    EXPECT_EQ(fundos, (QStringList{"#ffffff", "#ffffff", claro, claro}));
    // If the light colour were white, the comparison above could not tell a settled row from an
    // open one.
    EXPECT_NE(claro, "#ffffff");
}

TEST_F(FbCadBorderoTest, AReminderGoesToTheContractsClientAndTheAgendaOpensTheBorderoOnIt) {
    setRights(112, "X", "X", "X", "X");
    FormRegistry::add<TFCadAgenda>();
    // Contract 3 belongs to client 3, so the reminder's client code differs from both the
    // borderô's 2 and the user's 1.
    exec("UPDATE TBL_BORDERO SET CHCONTRATO_FAC = 3 WHERE CODIGO = 2");
    TFCadBordero* f = abre(2);
    f->PageControl1->setCurrentIndex(3);
    int lembrete = 0;
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* a = input::activeAs<TFCadAgenda>(w);
            // When the dialog is not the expected form the script just returns. The code stays 0,
            // and the check after the click reports it.
            if (!a) return;
            lembrete = a->keyField().AsInteger();
            QTest::keyClick(a, Qt::Key_Escape);
        });
        QTest::mouseClick(f->Lembretes->spinclui_agenda, Qt::LeftButton);
    }
    ASSERT_GT(lembrete, 0);
    // The new reminder is already stored although its form was left with Escape. It points to
    // borderô 2 and client 3, and its description is built from the borderô's number.
    EXPECT_EQ(
        rows(QString("SELECT ORIGEM, CHORIGEM, CH_COD_CLIENTE, CH_COD_USUARIO, REALIZADO, ALARME, TIPO, "
                     "DESCRICAO, ALARME_TEMPOANTES FROM TBL_AGENDA WHERE COD_AGENDA = %1")
                 .arg(lembrete)),
        QStringList{QString::fromUtf8("9|2|3|1|N|S|Memorando|Borderô de número 2.|Na hora do evento")});
    EXPECT_EQ(f->Lembretes->qryagenda.RecordCount(), 1);
    // With the first form gone, the agenda below has to open the borderô from what the reminder
    // stored.
    delete f;

    TFCadAgenda* agenda = input::showForm<TFCadAgenda>([lembrete](TFCadAgenda& a) {
        a.Inclusao = false;
        a.Cod_Registro = lembrete;
    });
    ASSERT_TRUE(agenda->sbVisualiza->isVisible());
    int aberto = 0;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* b = input::activeAs<TFCadBordero>(w);
        if (!b) return;
        aberto = b->keyField().AsInteger();
        EXPECT_EQ(b->edContratante->text(), "CLIENTE SN");
        // Opened from the agenda, the borderô hides its include and delete buttons.
        EXPECT_FALSE(b->PanelBtn1->isVisible());
        EXPECT_FALSE(b->spIncluir->isVisible());
        EXPECT_FALSE(b->spExcluir->isVisible());
        QTest::keyClick(b, Qt::Key_Escape);
    });
    QTest::mouseClick(agenda->sbVisualiza, Qt::LeftButton);
    EXPECT_EQ(aberto, 2);
}

TEST_F(FbCadBorderoTest, ASlipOfABorderoTitleOpensTheBorderoOnThatTitle) {
    titulo(81, 1, "AB", "2026-12-20", "100");
    titulo(82, 1, "AB", "2026-12-20", "200");
    setRights(TFCadBoleto::Spec().screen, "X", "X", "X", "X");
    // The slip is made from the second title. A form that merely opened on the first row would
    // select 81, so 82 shows that it was positioned.
    boletoDoTitulo(5, 82);
    TFCadBoleto* boleto = input::showForm<TFCadBoleto>([](TFCadBoleto& b) {
        b.Inclusao = false;
        b.Cod_Registro = 5;
    });
    ASSERT_FALSE(boleto->Refused());
    ASSERT_TRUE(boleto->spAbreBordero->isEnabled());
    int aberto = 0, selecionado = 0;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* b = input::activeAs<TFCadBordero>(w);
        if (!b) return;
        aberto = b->keyField().AsInteger();
        selecionado = b->Sessao()->Titulo_Atual().toInt();
        // Cod_Item is back to 0 by the time the form can be used, with title 82 selected.
        EXPECT_EQ(b->Cod_Item, 0);
        EXPECT_FALSE(b->spIncluir->isVisible());
        QTest::keyClick(b, Qt::Key_Escape);
    });
    QTest::mouseClick(boleto->spAbreBordero, Qt::LeftButton);
    EXPECT_EQ(aberto, 1);
    EXPECT_EQ(selecionado, 82);
}

TEST_F(FbCadBorderoTest, DeletingABorderoWithTitlesShowsTheLinkedRecordMessage) {
    titulo(91, 1, "AB", "2026-12-20", "100");
    TFCadBordero* f = abre(1);
    prompter.expect("Confirma a exclusão?", "Sim");
    // The question is answered first and the refusal follows, because of title 91. Borderô 2,
    // which has no titles, takes the same path below and gives no second message.
    prompter.expect(QString::fromUtf8("Não é possível excluir este registro pois ele está vinculado"));
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO where CODIGO = 1").toInt(), 1);
    // an empty one goes
    delete f;
    f = abre(2);
    prompter.expect("Confirma a exclusão?", "Sim");
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO where CODIGO = 2").toInt(), 0);
}

TEST_F(FbCadBorderoTest, AContractNotFoundIsAskedForByItsFieldNameAndATypedQuoteIsRefused) {
    TFCadBordero* f = novo();
    // the quote never reaches the search
    prompter.expect(QString::fromUtf8("Caracter não permitido!!!"));
    // With the quote turned away, 99 is left to search for, and no contract has that code. The
    // prompts then come in order: not allowed, nothing found, and the offer to create one, which
    // is declined.
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect(
        QString::fromUtf8("CHCONTRATO_FAC não encontrado(a)! Para incluir um(a) novo(a) CHCONTRATO_FAC "
                          "clique em sim !!!"),
        QString::fromUtf8("Não"));
    escolhe(f, "9'9");
    // A count of zero shows that all three prompts really appeared. The field and both boxes must
    // end up empty, so the unknown code cannot be saved.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->qryTabela.FieldByName("CHCONTRATO_FAC").IsNull());
    EXPECT_TRUE(f->edContrato->edLookup->text().isEmpty());
    EXPECT_TRUE(f->edContratante->text().isEmpty());
    escolhe(f, "4");
    EXPECT_EQ(f->edContratante->text(), "CLIENTE PL");
    // the clear button takes the contract away again
    QTest::mouseClick(f->edContrato->sbLimpa, Qt::LeftButton);
    EXPECT_TRUE(f->qryTabela.FieldByName("CHCONTRATO_FAC").IsNull());
    EXPECT_TRUE(f->edContratante->text().isEmpty());
}

TEST_F(FbCadBorderoTest, ABorderoValidatedOnAnotherWorkstationRefusesEveryChangeOfItsRows) {
    tituloFalso();
    setRights(280, "X", "X", "X", "X");
    FormRegistry::add<TFCadBorderoFormaspag>();
    FormRegistry::add("TFSelecItensLanc_bordero", 0, [] { return new TForm(); });
    // Borderô 2 gets one title, one item and one payment form, so every removal has a row to act
    // on. Cheque 51 and item 62 stay free as material for the attempts to add.
    titulo(41, 2, "AB", "2026-12-20", "100");
    cheque(51);
    exec("UPDATE TBL_CHEQUE SET CHEMITENTE = 20 WHERE CODIGO = 51");
    item(61, 2, "D", "S", "15");
    item(62, 0, "C", "N", "25");
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (7, 2, 50, '2026-12-11', 1, 'N')");
    // Snapshot of everything a case could change: the codes of titles, items and payment forms,
    // plus the net amount released. Comparing it before and after catches a row added, a row
    // removed and a total recomputed.
    auto estado = [this] {
        return rows("select 'T', CODIGO from TBL_BORDERO_ITENS where CHBORDERO = 2 union all "
                    "select 'I', CODIGO from TBL_CONTRATO_FAC_ITENS where CHBORDERO = 2 union all "
                    "select 'F', CODIGO from TBL_BORDERO_FORMASPAG where CHBORDERO = 2 union all "
                    "select 'L', VL_LIQUIDO_LIBERADO from TBL_BORDERO where CODIGO = 2");
    };
    const QStringList antes = estado();
    // Validates the borderô from the other workstation. The open form has read 'N' and is not
    // told, so a refusal has to come from looking at the stored row again.
    auto valida = [this] { outraEstacao("UPDATE TBL_BORDERO SET VALIDADO = 'S' WHERE CODIGO = 2"); };
    const QString excluir = "Deseja excluir o registro?";

    const struct {
        const char* nome;
        std::function<void(TFCadBordero*)> acao;
    } casos[] = {
        {"inclui título",
         [&](TFCadBordero* f) {
             valida();
             prompter.expect(TFCadBordero::kMsgInsercaoValidado);
             // No step is scripted, because the refusal has to come before an editor opens.
             ModalScript nenhuma;
             foca(f, f->DBGrid_titulos);
             QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
         }},
        {"título gravado depois de validado",
         [&](TFCadBordero* f) {
             ModalScript modal;
             modal.then([&](QDialog* w) {
                 // The borderô was still open when the editor appeared, so a check made at the
                 // click is not enough: Post has to look at the stored state again.
                 valida();
                 db::Query& t = sessaoDe(w)->qryTitulos;
                 t.FieldByName("CHCHEQUE").setValue(51);
                 t.FieldByName("VL_ORIGINAL").setValue(100);
                 prompter.expect(TFCadBordero::kMsgInsercaoValidado);
                 EXPECT_THROW(t.Post(), db::EAbort);
                 w->reject();
             });
             foca(f, f->DBGrid_titulos);
             QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
         }},
        {"exclui título",
         [&](TFCadBordero* f) {
             valida();
             ASSERT_TRUE(f->Sessao()->Seleciona_Titulo(41));
             // The user is asked before the stored state is checked, so the question comes first
             // and the refusal second.
             prompter.expect(excluir, "Sim").expect(TFCadBordero::kMsgExclusaoValidado);
             foca(f, f->DBGrid_titulos);
             QTest::mouseClick(f->sbExcluir, Qt::LeftButton);
         }},
        {"itens escolhidos depois de validado",
         [&](TFCadBordero* f) {
             ModalScript modal;
             modal.then([&](QDialog* w) {
                 valida();
                 Lista_Selecionados << "62";
                 w->accept();
             });
             // Queued outside the script because the refusal comes after the picker has been
             // accepted, when the borderô is about to tie item 62.
             prompter.expect(TFCadBordero::kMsgInsercaoValidado);
             foca(f, f->DBGrid_lanc);
             QTest::mouseClick(f->sbincluir_lanc, Qt::LeftButton);
         }},
        {"retira item",
         [&](TFCadBordero* f) {
             valida();
             // Removing an item asks no question, so the refusal is the one prompt.
             prompter.expect(TFCadBordero::kMsgExclusaoValidado);
             foca(f, f->DBGrid_lanc);
             QTest::mouseClick(f->sbexcluir_lanc, Qt::LeftButton);
         }},
        {"inclui forma",
         [&](TFCadBordero* f) {
             valida();
             prompter.expect(TFCadBordero::kMsgInsercaoValidado);
             ModalScript nenhuma;
             foca(f, f->FormasPag->DBGrid_formaspag);
             QTest::mouseClick(f->FormasPag->spincluir_formaspag, Qt::LeftButton);
         }},
        {"forma gravada depois de validado",
         [&](TFCadBordero* f) {
             ModalScript modal;
             modal.then([&](QDialog* w) {
                 auto* d = qobject_cast<TFCadBorderoFormaspag*>(w);
                 ASSERT_NE(d, nullptr);
                 // The dialog is made the active window so that the typed value reaches its box.
                 QApplication::setActiveWindow(d);
                 valida();
                 input::retype(d->edValor, "30");
                 prompter.expect(TFCadBordero::kMsgInsercaoValidado);
                 QTest::mouseClick(d->spSalvarForma, Qt::LeftButton);
                 // A refused save keeps the payment dialog open, so the script has to cancel it
                 // for the click that opened it to return.
                 EXPECT_TRUE(d->isVisible());
                 QTest::mouseClick(d->spCancelarForma, Qt::LeftButton);
             });
             foca(f, f->FormasPag->DBGrid_formaspag);
             QTest::mouseClick(f->FormasPag->spincluir_formaspag, Qt::LeftButton);
         }},
        {"exclui forma",
         [&](TFCadBordero* f) {
             valida();
             prompter.expect(excluir, "Sim").expect(TFCadBordero::kMsgExclusaoValidado);
             foca(f, f->FormasPag->DBGrid_formaspag);
             QTest::mouseClick(f->FormasPag->spexcluir_formaspag, Qt::LeftButton);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFCadBordero* f = abre(2);
        // Makes sure the form was read open. Otherwise the refusals could come from the loaded row
        // and not from the other workstation's change.
        ASSERT_FALSE(f->sb_desvalidabordero->isVisible());
        c.acao(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(estado(), antes);
        // the state the other workstation stored shows
        EXPECT_TRUE(f->sb_desvalidabordero->isVisible());
        delete f;
        // Opens the borderô again for the next case, since all cases share the same rows.
        exec("UPDATE TBL_BORDERO SET VALIDADO = 'N' WHERE CODIGO = 2");
    }
}

// Workstation A types a rate into a borderô read open; B validates it; every way A saves is refused and
// A sees the borderô as B stored it. A borderô read validated still takes a header change.
TEST_F(FbCadBorderoTest, AHeaderReadOpenIsRefusedOnceAnotherWorkstationValidatedIt) {
    auto estado = [this] {
        return rows("select VALIDADO, TX_COMPRA_MES, NUM_NFSE from TBL_BORDERO where CODIGO = 2");
    };
    const struct {
        const char* nome;
        std::function<void(TFCadBordero*)> salva;
        // False unless a case sets it: closing with unsaved changes is the one path that asks
        // before it saves.
        bool perguntaSalvar = false; // the closing question comes first
    } casos[] = {
        {"Ctrl+S", [](TFCadBordero* f) { input::ctrl(f->edTxCompra, Qt::Key_S); }},
        {"Salvar", [](TFCadBordero* f) { QTest::mouseClick(f->spSalvar, Qt::LeftButton); }},
        {"fechar e salvar",
         [](TFCadBordero* f) {
             f->close();
             // The refused save must also cancel the closing, so that the user gets to see the
             // borderô as it is now stored.
             EXPECT_TRUE(f->isVisible());
         },
         true},
        {"validar", [](TFCadBordero* f) { QTest::mouseClick(f->sb_validabordero, Qt::LeftButton); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFCadBordero* f = abre(2);
        input::retype(f->edTxCompra, "4,75");
        // Typing the rate must have put the row into edit, or the save would have nothing to
        // refuse.
        ASSERT_TRUE(editando(f));
        outraEstacao("UPDATE TBL_BORDERO SET VALIDADO = 'S' WHERE CODIGO = 2");
        if (c.perguntaSalvar) prompter.expect("Deseja Salvar as alterações?", "Sim");
        prompter.expect(TFCadBordero::kMsgAlteracaoValidado);
        c.salva(f);
        EXPECT_EQ(prompter.pending(), 0);
        // Validated by B, rate still 3 instead of the typed 4.75, and an empty invoice number.
        EXPECT_EQ(estado(), QStringList{"S|3|"});
        // The typed rate is dropped and the row read again, so the form returns to 3,00 and shows
        // the buttons of a validated borderô.
        EXPECT_FALSE(editando(f));
        EXPECT_EQ(valor(f, "VALIDADO"), "S");
        EXPECT_EQ(f->edTxCompra->text(), "3,00");
        EXPECT_TRUE(f->sb_desvalidabordero->isVisible());
        EXPECT_TRUE(f->sbImprimir->isEnabled());
        delete f;
        exec("UPDATE TBL_BORDERO SET VALIDADO = 'N' WHERE CODIGO = 2");
    }

    // read validated: the service invoice's number goes in, and reopening is saved too
    exec("UPDATE TBL_BORDERO SET VALIDADO = 'S' WHERE CODIGO = 2");
    TFCadBordero* f = abre(2);
    input::retype(f->edNumNfse, "812");
    salva(f);
    // The refusal depends on the state having changed since the form read the row. Here it was 'S'
    // from the start, so the invoice number is stored.
    EXPECT_EQ(estado(), QStringList{"S|3|812"});
    prompter.expect(TFCadBordero::kMsgReabrir, "Sim");
    QTest::mouseClick(f->sb_desvalidabordero, Qt::LeftButton);
    // Reopening changes the dataset, and this save writes the 'N'. The invoice number 812 and the
    // rate stay as they were.
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(estado(), QStringList{"N|3|812"});
}
