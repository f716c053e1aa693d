/*
 * Drives the cheque/duplicata editor the way a user does, with typed text, clicks and focus
 * changes, and compares the form's open dataset with the rows that reach TBL_CHEQUE. Tests open
 * TFCadCheque through openEditor, whose callback fills the form's public inputs (contact, type,
 * origin, key hints) in time for the record it opens to reflect them. Expected message boxes are
 * queued on prompter before the action that raises them, and pending() being 0 afterwards means
 * they were shown. Tests that need stored titles call carteira() first, and each test deletes its
 * editors itself.
 */
#include "CadChequeU.h"
#include "ChequeFixture.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "LookupFieldU.h"
#include "WindowInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Stands in for the movement editor: shows the movement it was opened on.
class ChequeMovimentoFalso : public TFCadModelo {
public:
    // Tag repeats the 9006 under which the double-click test registers this form and grants its
    // rights, so change the number in all those places together.
    ChequeMovimentoFalso() {
        setWindowTitle("Cadastro de Movimento");
        Tag = 9006;
    }
};

class ChequeEditorTest : public ChequeTest {
protected:
    // The click goes 6 pixels from the left edge, on the indicator: a radio button ignores clicks
    // on the blank area beside its label, where the centre of a wide button may fall.
    static void escolhe(ui::DbRadioGroup* rg, int item) {
        QRadioButton* b = rg->item(item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // proximo must be able to take the focus, or the box keeps it and no search runs. nome has to
    // match a single contact, as "GAMA" does for contact 4.
    static void busca(TLookupField* l, QWidget* proximo, const QString& nome) {
        input::retype(l->edLookup, nome);
        proximo->setFocus(); // leaving the box searches: one match is taken
    }
    // Reads the table rather than the form's dataset, so a value still being edited does not show
    // here. That is how the tests tell a refused save from one that was posted.
    QVariant coluna(int codigo, const QString& campo) {
        return scalar(QString("select %1 from TBL_CHEQUE where CODIGO = %2").arg(campo).arg(codigo));
    }
};

} // namespace

// Follows one title through refusals, a first save as a cheque, a change to duplicata and a second
// save. Each step works on the record left by the one before, so the order of the steps matters.
TEST_F(ChequeEditorTest, ANewTitleIsCheckedInOrderAndSavedWithItsDueDateAsExpectedDate) {
    TFCadCheque* e = openEditor<TFCadCheque>(true, 0, [](TFCadCheque& f) {
        f.Cod_Contato = 2;
        f.Tipo = "C";
    });
    EXPECT_EQ(e->windowTitle(), "Cadastro de Títulos Cheques / Duplicatas");
    EXPECT_TRUE(e->PanelBtn1 == nullptr || !e->PanelBtn1->isVisible());
    db::Query& q = e->qryTabela;
    ASSERT_EQ(q.State(), db::DataSetState::Insert);
    EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "AB");
    EXPECT_EQ(q.FieldByName("STATUS").AsString(), "PD");
    EXPECT_EQ(q.FieldByName("SEMFUNDO").AsString(), "N");
    EXPECT_EQ(q.FieldByName("CARTEIRA").AsString(), "C");
    EXPECT_EQ(q.FieldByName("TIPO").AsString(), "C");
    // With neither Carteira nor Origem given, the contact lands in CHEMITENTE; the borderô test
    // below gives both and finds it in CHCLIENTE.
    EXPECT_EQ(q.FieldByName("CHEMITENTE").AsInteger(), 2) << "the contact is the issuer";
    EXPECT_TRUE(q.FieldByName("CHCLIENTE").IsNull());
    EXPECT_EQ(e->edEmitente->edLookup->text(), "BETA COMERCIO DE PNEUS E ACESSORIOS LTDA");
    EXPECT_EQ(e->lbEmitente->text(), "Emissor");
    EXPECT_FALSE(e->rgTipo->isEnabled()) << "a type given cannot be changed";
    EXPECT_TRUE(e->rgCarteira->isEnabled());

    // A number made of blanks counts as empty: the first save below is refused for it.
    input::retype(e->edNumero, "   ");
    input::retype(e->edBanco, "BRADESCO");
    input::retype(e->edDtVencimento, "15072024");
    busca(e->edCliente, e->edValor, "GAMA");
    EXPECT_EQ(q.FieldByName("CHCLIENTE").AsInteger(), 4);
    input::retype(e->edValor, "0");
    // Number and value are both wrong at this point, yet a single message is queued: the check
    // stops at the first failure, and the number comes before the value. With the number filled,
    // the same Ctrl+S gets as far as the value, where "0" counts as empty.
    prompter.expect("Campo \"Número\" vazio!");
    input::ctrl(e, Qt::Key_S);
    input::retype(e->edNumero, "000123");
    prompter.expect("Campo \"Valor\" vazio!");
    input::ctrl(e, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(q.State(), db::DataSetState::Insert);
    EXPECT_EQ(count("TBL_CHEQUE", "1 = 1"), 0);

    // Typed with a decimal comma, the value is stored as 1234.56.
    input::retype(e->edValor, "1234,56");
    input::ctrl(e, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_EQ(q.State(), db::DataSetState::Browse);
    // The key is read after the save and asserted positive, because the queries below select the
    // row by it.
    const int codigo = e->keyField().AsInteger();
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(coluna(codigo, "DTPREVISTA").toDate(), QDate(2024, 7, 15)) << "the due date, when none";
    EXPECT_EQ(coluna(codigo, "VALOR").toString(), "1234.56");
    EXPECT_EQ(coluna(codigo, "NUMERO").toString(), "000123");
    EXPECT_TRUE(coluna(codigo, "NUMERO_NF").isNull()) << "a cheque needs no invoice number";
    EXPECT_EQ(e->qryHistorico.RecordCount(), 1) << "the database's row of the new title";
    EXPECT_EQ(e->qryCheques.RecordCount(), 0) << "no document nor movement: no related titles";

    // A duplicata: the issuer is the drawee, and the invoice number is required.
    escolhe(e->rgCarteira, 1);
    EXPECT_EQ(e->lbEmitente->text(), "Sacado");
    // The refusal leaves the table at "C" although the form already shows the duplicata's label;
    // the same save goes through and stores "D" once the invoice number is typed.
    prompter.expect("O campo \"Número NF\" é de preenchimento obrigatório!");
    input::ctrl(e, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(coluna(codigo, "CARTEIRA").toString(), "C");
    input::retype(e->edNumeroNF, "NF-9");
    // Item 3 is stored as "RP", as the history row read below shows.
    escolhe(e->rgStatus, 3);
    input::ctrl(e, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(coluna(codigo, "CARTEIRA").toString(), "D");
    // The history tab shows the row the database added for the status change.
    ASSERT_EQ(e->qryHistorico.RecordCount(), 2);
    // The first row dates from the title's insertion, so the change of status is the second one
    // and the query must be moved to its end to read it.
    e->qryHistorico.Last();
    EXPECT_EQ(e->qryHistorico.FieldByName("STATUS").AsString(), "RP");
    EXPECT_EQ(e->grdHistorico->queryModel()->rowCount(), 2);
    delete e;
}

// Dt_Vencimento and Valor serve one new title and are then reset to an invalid date and zero
// money, while Cod_Contato stays and fills CHCLIENTE again on the second title.
TEST_F(ChequeEditorTest, ABorderoTitleFillsOnlyTheExpectedDateOnceAndLocksTheBorderosChoices) {
    TFCadCheque* e = openEditor<TFCadCheque>(true, 0, [](TFCadCheque& f) {
        f.Origem = 10;
        f.Ch_Origem = 55;
        f.Cod_Contato = 1;
        f.Tipo = "C";
        f.Carteira = "D";
        f.Dt_Vencimento = QDate(2024, 7, 15);
        f.Valor = *db::Money::fromStoredText("99,90");
    });
    db::Query& q = e->qryTabela;
    ASSERT_EQ(q.State(), db::DataSetState::Insert);
    // The date given as Dt_Vencimento goes to DTPREVISTA, not to the field that shares its name.
    EXPECT_EQ(q.FieldByName("DTPREVISTA").AsDate(), QDate(2024, 7, 15));
    EXPECT_TRUE(q.FieldByName("DTVENCIMENTO").IsNull()) << "the due date is left for the user";
    EXPECT_EQ(q.FieldByName("CHCLIENTE").AsInteger(), 1) << "the contact is the beneficiary";
    EXPECT_TRUE(q.FieldByName("CHEMITENTE").IsNull());
    EXPECT_EQ(q.FieldByName("VALOR").AsMoney(), *db::Money::fromStoredText("99,90"));
    EXPECT_EQ(q.FieldByName("ORIGEM").AsInteger(), 10);
    EXPECT_EQ(q.FieldByName("CHORIGEM").AsInteger(), 55);
    EXPECT_EQ(e->lbEmitente->text(), "Sacado");
    // The element type is spelled out because the controls have different pointer types, from
    // which no common list type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{e->rgTipo, e->rgCarteira, e->rgSituacao, e->edDtBaixa,
                                                      e->edCliente->edLookup, e->edCliente->sbPesquisa,
                                                      e->edCliente->sbLimpa, e->edCliente->sbNovo})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{e->edNumero, e->edBanco, e->edValor, e->rgStatus,
                                                      e->edEmitente->edLookup, e->edDtVencimento})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(e->Dt_Vencimento.isValid());
    EXPECT_EQ(e->Valor, db::Money());

    // The prefill is used once: a second new title starts without date and value.
    input::ctrl(e, Qt::Key_Z);
    // Ctrl+Z has given up the first title, so the Insert state asserted next belongs to a second
    // one.
    QTest::mouseClick(e->spIncluir, Qt::LeftButton);
    ASSERT_EQ(q.State(), db::DataSetState::Insert);
    EXPECT_TRUE(q.FieldByName("DTPREVISTA").IsNull());
    EXPECT_TRUE(q.FieldByName("VALOR").IsNull());
    EXPECT_EQ(q.FieldByName("CHCLIENTE").AsInteger(), 1);
    delete e;
}

// Compared with a new borderô title, the bank, due date, value and issuer are locked too. The
// beneficiary's sbNovo goes the other way: disabled on the new title, enabled on the stored one.
TEST_F(ChequeEditorTest, AStoredBorderoTitleKeepsOnlyItsStatusFieldsOpen) {
    carteira();
    TFCadCheque* e = openEditor<TFCadCheque>(false, 7);
    // Stops here if another title was opened, since the enabled states below would then prove
    // nothing.
    ASSERT_EQ(e->edNumero->text(), "ANT-SF");
    for (QWidget* w : std::initializer_list<QWidget*>{
             e->edBanco, e->edDtVencimento, e->edDtPrevista, e->rgTipo, e->rgCarteira, e->edCliente->edLookup,
             e->edCliente->sbPesquisa, e->edCliente->sbLimpa, e->edEmitente->edLookup,
             e->edEmitente->sbPesquisa, e->edEmitente->sbLimpa, e->edDtBaixa, e->edValor, e->rgSituacao})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{e->edNumero, e->rgStatus, e->rgSemFundo,
                                                      e->mmDescricaoStatus, e->edNumeroNF, e->edObservacao,
                                                      e->edCliente->sbNovo, e->edEmitente->sbNovo})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    delete e;
}

// A blocking contact arrives in two ways: typed by the user it brings the long text with the
// description, given through Cod_Contato just the short one. Both end without a new title.
TEST_F(ChequeEditorTest, AnIssuersMessageIsShownAndABlockingOneCancelsTheNewTitle) {
    // Queued before openEditor because the message comes up while the form is opening.
    prompter.expect(
        "Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"Ligar antes\"");
    TFCadCheque* e = openEditor<TFCadCheque>(true, 0, [](TFCadCheque& f) { f.Cod_Contato = 6; });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert);

    // Chosen by the user: the alert, then the title is cancelled.
    prompter.expect("Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
                    "Descrição da Mensagem:\n\n\"Deve 3 cheques\"");
    busca(e->edEmitente, e->edNumero, "BLOQUEADO");
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Browse);
    delete e;

    prompter.expect("Cadastramento Cancelado!");
    e = openEditor<TFCadCheque>(true, 0, [](TFCadCheque& f) { f.Cod_Contato = 5; });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_NE(e->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(count("TBL_CHEQUE", "1 = 1"), 0);
    delete e;

    // A stored title's issuer shows nothing.
    carteira();
    e = openEditor<TFCadCheque>(false, 1);
    // Typing in the number starts an edit of the stored title before its issuer changes. AVISADO
    // is contact 6, whose message opened this test; nothing is queued now, so a box would be
    // unexpected.
    QTest::keyClicks(e->edNumero, "X");
    busca(e->edEmitente, e->edNumero, "AVISADO");
    EXPECT_EQ(e->qryTabela.FieldByName("CHEMITENTE").AsInteger(), 6);
    delete e;
}

TEST_F(ChequeEditorTest, AnExistingTitleIsFoundByKeyMovementDocumentOrIsTheTablesFirst) {
    carteira();
    titulo({11, "MESMA-OS", "D", "AB", "PD", "N", "5.00", 1, "2024-06-06", nullptr, 1, 70});
    // Each case removes the strongest hint left. Key 5 wins over movement 900 and gives BAIXADO;
    // without a key the movement gives REPASS; without a movement, document 4/80 gives NOVO-C. An
    // origin with chOrigem 0 finds nothing and falls back to NOVO-D, as does a case with no hints.
    struct Caso {
        int registro, movimento, origem, chOrigem;
        const char* numero;
    } casos[] = {{5, 900, 4, 80, "BAIXADO"},
                 {0, 900, 4, 80, "REPASS"},
                 {0, 0, 4, 80, "NOVO-C"},
                 {0, 0, 4, 0, "NOVO-D"},
                 {0, 0, 0, 0, "NOVO-D"}};
    for (const Caso& c : casos) {
        TFCadCheque* e = openEditor<TFCadCheque>(false, c.registro, [&c](TFCadCheque& f) {
            f.Cod_Movimento = c.movimento;
            f.Origem = c.origem;
            f.Ch_Origem = c.chOrigem;
        });
        EXPECT_EQ(e->edNumero->text(), c.numero) << c.registro << "/" << c.movimento << "/" << c.chOrigem;
        delete e;
    }
    // The titles of the same order, the grid on the one shown; a movement 0 relates nothing.
    TFCadCheque* e = openEditor<TFCadCheque>(false, 11);
    // The two rows are title 11 itself and NOVO-D, which belongs to the same order 70: the title
    // shown is part of its own list.
    EXPECT_EQ(e->qryCheques.RecordCount(), 2);
    EXPECT_EQ(e->qryCheques.FieldByName("NUMERO").AsString(), "MESMA-OS");
    EXPECT_EQ(e->grdCheques->queryModel()->rowCount(), 2);
    delete e;
}

TEST_F(ChequeEditorTest, ADoubleClickOnARelatedTitleSavesThisOneAndOpensItsMovement) {
    carteira();
    // Title 11 has no origin document and shares only movement 900 with title 3, so the movement
    // alone relates them.
    titulo({11, "MESMO-MOV", "C", "AB", "PD", "N", "5.00", 1, "2024-06-06", nullptr, 0, 0, 900});
    FormRegistry::add("TFCadMovimento", 9006, [] { return static_cast<TForm*>(new ChequeMovimentoFalso); });
    setRights(9006, "X", "X", "X", "X");
    TFCadCheque* e = openEditor<TFCadCheque>(false, 3);
    ASSERT_EQ(e->qryCheques.RecordCount(), 2);
    EXPECT_EQ(e->qryCheques.FieldByName("NUMERO").AsString(), "REPASS");
    // Leaves an unsaved change on purpose, to see whether it reaches the table before the movement
    // opens.
    input::retype(e->edNumero, "REPASS-1");
    e->qryCheques.Locate("NUMERO", "MESMO-MOV");
    QVariant aberto;
    bool escondidos = false;
    ModalScript modal;
    // The step is queued first because the double click does not return until the movement form
    // closes. What it sees is copied to locals, to be checked after that form is gone.
    modal.then([&](QDialog* w) {
        auto* m = dynamic_cast<ChequeMovimentoFalso*>(w);
        ASSERT_NE(m, nullptr);
        aberto = m->Cod_Registro;
        // isHidden() tells whether the control itself was hidden, whatever the visibility of its
        // parents.
        escondidos = m->PanelBtn1->isHidden() && m->spIncluir->isHidden() && m->spExcluir->isHidden();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    // Locate has moved the grid's current cell to MESMO-MOV. visualRect is in viewport
    // coordinates, so the click is sent to the viewport and not to the grid.
    const QRect celula = e->grdCheques->visualRect(e->grdCheques->currentIndex());
    QTest::mouseDClick(e->grdCheques->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(aberto.toInt(), 900);
    EXPECT_TRUE(escondidos) << "navigation, \"Novo\" and \"Excluir\" hidden";
    EXPECT_EQ(coluna(3, "NUMERO").toString(), "REPASS-1") << "the change was saved first";
    EXPECT_EQ(e->edNumero->text(), "REPASS-1") << "back on this title";
    EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Browse);
    delete e;
}
