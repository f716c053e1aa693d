/*
 * Exercises the list of goods entries through its real window: contents, filters, colours, opening
 * the editor, deletion, and the way in from the main menu. The list tests share four seeded
 * documents and a set of helpers that find rows by document key and columns by title, so they act
 * on what the grid shows. Questions are answered by a prompter told beforehand what to expect, and
 * modal editors by scripts queued before the key or click that opens them. Results are then
 * compared both in the grid and in the tables.
 */
#include "DbDateEdit.h"
#include "DbGrid.h"
#include "EntradaMercadoriaFixture.h"
#include "GeralU.h"
#include "LtCompra_nfeU.h"
#include "MainFixture.h"
#include "PurchaseDeletion.h"
#include "RegistraFiscalU.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Asked by the base list, after the questions about the movement and the lines.
const QString kEntLtTemCerteza = "Tem certeza que deseja excluir?";

// Another subsystem's list.
class EntLtComprasAPagar : public TForm {
    Q_OBJECT
public:
    // The test of the "Compras à Pagar" button recognises the opened form by this title.
    EntLtComprasAPagar() { setWindowTitle("Compras À Pagar"); }
};

} // namespace

// Goods entries of May 2024: 51 paid, AUTOPECAS SUL, with its notes; 52 unpaid; 53 without a paid state;
// 54 a purchase (never listed).
class EntLtListaTest : public EntradaTest {
protected:
    void SetUp() override {
        EntradaTest::SetUp();
        FormRegistry::add<TFLtCompra_nfe>();
        setRights(257, "X", "X", "X", "X");
        // document() inserts its defaults first and applies these as an update, so 'S' and
        // supplier 11 replace 'N' and customer 10.
        document(51, "PAG = 'S', CHFORNECEDOR = 11, OBS_DEVOLUCAO = 'CAIXA AMASSADA', "
                     "INFCLP_Z03 = 'LOTE 7 DEVOLVIDO'");
        line(101, 51, 1, "2", "10");
        document(52);
        line(102, 52, 2, "1", "20");
        document(53, "PAG = NULL");
        document(54, "TIPO_COMPRA_NFENTRADA = 'C'");
        // Keys written by hand reach 57 (linkedDocument), so a document added through the editor
        // cannot collide with them.
        exec("ALTER SEQUENCE COD_COMPRA RESTART WITH 70");
        showMainWindow();
    }

    // Opens the form by class name, which is why SetUp registers it and grants screen 257 first.
    // The event round lets queued work of the opening finish before the grid is read.
    TFLtCompra_nfe* list() {
        auto* f = static_cast<TFLtCompra_nfe*>(Abre_Form("TFLtCompra_nfe", 1, nullptr));
        EXPECT_NE(f, nullptr);
        QCoreApplication::processEvents();
        return f;
    }
    static QAbstractItemModel* grid(TFLtModelo* f) { return f->Grid1->model(); }
    // Keys come in grid order, so comparing them checks the sorting as well as the contents.
    static QList<int> codes(TFLtModelo* f) {
        QList<int> out;
        for (int r = 0; r < grid(f)->rowCount(); ++r)
            out << grid(f)->data(grid(f)->index(r, 0)).toInt();
        return out;
    }
    static QStringList titles(TFLtModelo* f) {
        QStringList out;
        for (int c = 0; c < grid(f)->columnCount(); ++c)
            if (!f->Grid1->isColumnHidden(c)) out << grid(f)->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Gives -1 for a document that is not listed.
    static int row(TFLtModelo* f, int codigo) { return int(codes(f).indexOf(codigo)); }
    // titles() skips hidden columns, so its position equals the model's column only while no
    // hidden column stands before the one asked for.
    static QString cell(TFLtModelo* f, int codigo, const QString& title) {
        return grid(f)->index(row(f, codigo), int(titles(f).indexOf(title))).data().toString();
    }
    // The click goes to the viewport, where an item view takes its mouse events, and to the centre
    // of the row's second cell.
    static void pick(TFLtModelo* f, int codigo) {
        const QModelIndex i = grid(f)->index(row(f, codigo), 1);
        QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(i).center());
    }
    // Background, then text. A role the model leaves unset would read as "#000000", the name of an
    // invalid QColor.
    static QString colours(TFLtModelo* f, int codigo) {
        const QModelIndex i = grid(f)->index(row(f, codigo), 2);
        return i.data(Qt::BackgroundRole).value<QColor>().name() + "/" +
               i.data(Qt::ForegroundRole).value<QColor>().name();
    }
    static void select(TFLtModelo* f, const QString& legenda) {
        for (QRadioButton* r : f->rbSeleciona)
            if (r->text() == legenda) return QTest::mouseClick(r, Qt::LeftButton);
        ADD_FAILURE() << "no option " << legenda.toStdString();
    }
    // The EXCLUSAO marks are included because a deletion flags movements instead of removing them;
    // row counts alone would miss it.
    QStringList snapshot() {
        QStringList all;
        for (const char* sql : {"select CODIGO, CHCOD_MOVIMENTO, PAG, DATAPAG from TBL_COMPRA order by 1",
                                "select CODIGO, CHCOMPRA from TBL_ITENS_COMPRA order by 1",
                                "select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1",
                                "select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1"})
            all << rows(sql).join(";");
        return all;
    }
};

TEST_F(EntLtListaTest, GoodsEntriesOnlyNewestFirstInSevenColumnsAndTheThreeSelections) {
    auto* f = list();
    EXPECT_EQ(f->windowTitle(), "Listagem - Devolução mercadorias / Entrada");
    EXPECT_EQ(titles(f), (QStringList{"Código", "Data", "Cliente / Fornecedor", "Cond. Pag.", "Total Compra",
                                      "Informações (Devolução)", "Informações Complementares"}));
    EXPECT_EQ(codes(f), (QList<int>{53, 52, 51}));
    EXPECT_EQ(cell(f, 51, "Total Compra"), "20,00");
    EXPECT_EQ(cell(f, 51, "Cliente / Fornecedor"), "AUTOPECAS SUL");
    EXPECT_EQ(cell(f, 52, "Cliente / Fornecedor"), "OFICINA CENTRAL");
    EXPECT_EQ(cell(f, 51, "Informações (Devolução)"), "CAIXA AMASSADA");
    EXPECT_EQ(cell(f, 51, "Informações Complementares"), "LOTE 7 DEVOLVIDO");

    // the field filter offers the seven columns
    QStringList oferecidas;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        oferecidas << f->cbCampo->itemText(i);
    for (const QString& t : titles(f))
        EXPECT_TRUE(oferecidas.contains(t)) << t.toStdString();

    // a document without a paid state is neither paid nor unpaid
    const struct {
        const char* legenda;
        QList<int> codigos;
    } cases[] = {{"Pagas", {51}}, {"Não Pagas", {52}}, {"Todas", {53, 52, 51}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legenda);
        select(f, QString::fromUtf8(c.legenda));
        EXPECT_EQ(codes(f), c.codigos);
        EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    }

    // the complementary text is searched as text, and the contact's name under a selection
    const int info = f->cbCampo->findText("Informações Complementares");
    f->cbCampo->setCurrentIndex(info);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is sent by hand.
    emit f->cbCampo->activated(info);
    f->edValorString->setText("LOTE");
    QTest::mouseClick(f->sbExecutar, Qt::LeftButton);
    EXPECT_EQ(codes(f), QList<int>{51});
    select(f, "Não Pagas");
    const int contato = f->cbCampo->findText("Cliente / Fornecedor");
    f->cbCampo->setCurrentIndex(contato);
    emit f->cbCampo->activated(contato);
    f->edValorString->setText("OFICINA");
    QTest::mouseClick(f->sbExecutar, Qt::LeftButton);
    // Documents 52 and 53 both belong to OFICINA CENTRAL, but 53 has no paid state; finding 52
    // alone shows that the selection and the field filter apply together.
    EXPECT_EQ(codes(f), QList<int>{52});

    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    QStringList legendas;
    for (QLabel* l : f->lbAmostras)
        legendas << l->text();
    EXPECT_EQ(legendas, (QStringList{"Compra Paga", "Compra Não Paga"}));
    EXPECT_EQ(f->sbLegenda->text(), "Ocultar Legenda");
}

// A row's text colour is blue when paid and red otherwise; on the selected row that colour moves
// to the background and the text turns white. Document 53, without a paid state, is coloured as
// unpaid although the "Não Pagas" selection leaves it out.
TEST_F(EntLtListaTest, RowsAreColouredByTheirPayment) {
    const QString cinza = TFLtModelo::Cor3DClara().name();
    auto* f = list();
    pick(f, 53);
    EXPECT_EQ(colours(f, 53), "#ff0000/#ffffff");
    EXPECT_EQ(colours(f, 52), "#ffffff/#ff0000");
    EXPECT_EQ(colours(f, 51), cinza + "/#0000ff");
    // Moving the selection shows both rows in their other form.
    pick(f, 51);
    EXPECT_EQ(colours(f, 51), "#0000ff/#ffffff");
    EXPECT_EQ(colours(f, 53), "#ffffff/#ff0000");
}

TEST_F(EntLtListaTest, AnUntouchedEditorLeavesTheListAndANewDocumentIsOnTopAndSelected) {
    auto* f = list();
    pick(f, 52);
    {
        // The block ends this script before the next one is set up for the second editor.
        ModalScript modal;
        modal.then([f](QDialog* w) {
            auto* c = qobject_cast<TFCadCompra_nfe*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->codigoDocumento(), 52);
            // The editor moves through the list's own query, not a copy of it.
            EXPECT_EQ(c->Qry_Navegacao, &f->qryPrincipal);
            w->close();
        });
        // another workstation renames the contact meanwhile: an untouched editor re-reads nothing
        exec("UPDATE TBL_CLIENTE SET NOME = 'OFICINA RENOMEADA' WHERE CODIGO = 10");
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(cell(f, 52, "Cliente / Fornecedor"), "OFICINA CENTRAL");

    ModalScript modal;
    modal.then([f](QDialog* w) {
        auto* c = qobject_cast<TFCadCompra_nfe*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->qryTabela.State(), db::DataSetState::Insert);
        EXPECT_EQ(c->Qry_Navegacao, &f->qryPrincipal);
        // Focus changes need an active window, and the lookups below take their text when focus
        // leaves them.
        QApplication::setActiveWindow(c);
        QWidget* away = c->edDtFaturamento;
        typeAndLeave(c->edFornecedor, "AUTO", away);
        typeAndLeave(c->edCondPag, "30 DIAS", away);
        typeAndLeave(c->edVendedor, "BRUNO", away);
        ctrl(c, Qt::Key_S);
        // Browse shows that the insert was posted, so closing has nothing left to save.
        EXPECT_EQ(c->qryTabela.State(), db::DataSetState::Browse);
        w->close();
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    const int novo = scalar("select max(CODIGO) from TBL_COMPRA").toInt();
    ASSERT_GT(novo, 57);
    EXPECT_EQ(codes(f), (QList<int>{novo, 53, 52, 51}));
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), novo);
    // This time the list was read again, and the rename made earlier appears with the new
    // document.
    EXPECT_EQ(cell(f, 52, "Cliente / Fornecedor"), "OFICINA RENOMEADA");
}

TEST_F(EntLtListaTest, DeletionAsksEverythingFirstThenWritesAllOrNothing) {
    linkedDocument();
    // With a movement from linkedDocument() and a line of its own, document 57 brings up both
    // extra questions.
    line(157, 57, 1, "1", "100");
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('TESTE_RECUSA_ENTRADA', 'S')");
    exec("CREATE EXCEPTION E_TESTE_ENTRADA 'ENTRADA PRESA PELO TESTE'");
    // The trigger refuses only while the config row exists, so the refusal can be lifted later by
    // deleting that row. The exception has to exist before the trigger that names it.
    exec("CREATE TRIGGER T_TESTE_ENTRADA FOR TBL_COMPRA BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM "
         "TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_ENTRADA')) THEN EXCEPTION E_TESTE_ENTRADA; END");
    auto* f = list();
    pick(f, 57);
    const QStringList before = snapshot();
    // "Não" at any question, the base's own included, and a refusal of the database keep movement and lines
    const QStringList questions = {PurchaseDeletion::kMovimento, PurchaseDeletion::kItens, kEntLtTemCerteza};
    // `no` is the question answered "Não". Round 0 stops at the first question, round 1 answers
    // "Sim" then "Não", round 2 "Sim", "Sim", "Não". Round 3 agrees to all three, and the trigger
    // then refuses the delete, which must also undo what was already written for the movement and
    // the lines.
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("ENTRADA PRESA PELO TESTE");
        // The row is not picked again between rounds, so an abandoned deletion has to leave it
        // selected.
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
        // Nothing pending means that the expected questions were really asked.
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
    }
    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_ENTRADA'");
    for (const QString& q : questions)
        prompter.expect(q, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA where CHCOMPRA = 57").toInt(), 0);
    // Product lines are removed from their table, while the movement and its items stay and are
    // marked 'S'.
    EXPECT_EQ(rows("select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1"),
              (QStringList{"901|S", "902|S"}));
    // Installment 102 has no items and is marked as well.
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1"),
              (QStringList{"100|S", "101|S", "102|S"}));
    EXPECT_EQ(codes(f), (QList<int>{53, 52, 51}));

    // a document without movement or lines: the base's question only
    pick(f, 53);
    prompter.expect(kEntLtTemCerteza, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(codes(f), (QList<int>{52, 51}));

    // without the delete right, or as group "F": told before any question
    setRights(257, "X", "X", "X", "");
    // The list is destroyed and opened again so that it starts under the changed rights.
    delete f;
    f = list();
    prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    delete f;
    // group "F" refused even with the delete right on the screen
    setRights(257, "X", "X", "X", "X");
    loginAs(1, 1, "F", "FUNCIONARIO");
    f = list();
    prompter.expect("Usuário sem acesso a essa opção!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(codes(f), (QList<int>{52, 51}));
}

TEST_F(EntLtListaTest, ComprasAPagarWaitsForItsListAndThereIsNoPrint) {
    auto* f = list();
    EXPECT_FALSE(f->spImprime->isEnabled());
    EXPECT_EQ(f->SpOsareceber->text(), "Compras à Pagar");
    EXPECT_EQ(f->SpOsareceber->toolTip(), "Gera Recibo <Ctrl+R>");
    EXPECT_FALSE(f->SpOsareceber->isEnabled());
    // Registering the class is enough to enable the button on the list already open; the next line
    // checks it without reopening or an event round.
    FormRegistry::add("TFLtCompraAReceber", 0, [] { return static_cast<TForm*>(new EntLtComprasAPagar); });
    ASSERT_TRUE(f->SpOsareceber->isEnabled());
    QTest::mouseClick(f->SpOsareceber, Qt::LeftButton);
    QStringList abertas;
    for (TForm* w : FormRegistry::liveForms())
        if (w->isVisible()) abertas << w->windowTitle();
    EXPECT_TRUE(abertas.contains("Compras À Pagar")) << abertas.join(";").toStdString();
}

// The main menu's entry over the real main window, after the program's registration.
class EntLtMenuTest : public MainTest {
protected:
    // Registra_Fiscal() runs after the base set-up and registers the list that the menu entry
    // opens.
    void SetUp() override {
        MainTest::SetUp();
        Registra_Fiscal();
    }
};

TEST_F(EntLtMenuTest, TheMainMenuEntryOpensTheList) {
    // Screen 257 is the list's; the right is granted before the login.
    joaoRights({257});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("EntradaDevoluomercadorias1");
    ASSERT_NE(a, nullptr);
    // trigger() does nothing on a disabled action, so this is checked first.
    ASSERT_TRUE(TFPrincipal::Habilitado(a));
    a->trigger();
    QCoreApplication::processEvents();
    auto* f = qobject_cast<TFLtCompra_nfe*>(FormRegistry::findLive("TFLtCompra_nfe"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Listagem - Devolução mercadorias / Entrada");
    finish(w);
}

#include "EntradaListaTest.moc"

// "Total Compra" is searched by amounts with cents, as typed with a comma or a dot; a whole amount finds
// its documents as before, something else is refused, and an amount is kept as the default filter.
TEST_F(EntLtListaTest, TotalCompraIsSearchedWithCents) {
    // Document 52 becomes 1 x 20.5 = 20,50, while 51 stays at 20,00, so the two totals differ only
    // in their cents.
    exec("UPDATE TBL_ITENS_COMPRA SET VL_UNIT = 20.5 WHERE CODIGO = 102");
    auto* f = list();
    EXPECT_EQ(cell(f, 52, "Total Compra"), "20,50");
    const int total = f->cbCampo->findText("Total Compra");
    f->cbCampo->setCurrentIndex(total);
    emit f->cbCampo->activated(total);
    // The match is exact: "20" finds 51 and not the 20,50 of 52, and "20,49" finds nothing.
    const struct {
        const char* valor;
        QList<int> codigos;
    } casos[] = {{"20,50", {52}}, {"20.5", {52}}, {"20", {51}}, {"20,49", {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // Amounts are typed here, not in edValorString, which serves the text fields.
        f->edValorInteiro->setText(c.valor);
        QTest::mouseClick(f->sbExecutar, Qt::LeftButton);
        EXPECT_EQ(codes(f), c.codigos);
    }
    f->edValorInteiro->setText("20,5X");
    prompter.expect(QString::fromUtf8("O valor \"20,5X\" não é um número válido!"));
    QTest::mouseClick(f->sbExecutar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    // The refused text is replaced and the search run again, so that a valid amount is what gets
    // saved.
    f->edValorInteiro->setText("20,50");
    QTest::mouseClick(f->sbExecutar, Qt::LeftButton);
    prompter.expect("Filtro salvo com sucesso!");
    QTest::mouseClick(f->sbSalvar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    f->close();
    // A deferred delete normally waits for the return to an event loop; it is delivered by hand so
    // that the closed form is gone before list() opens a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = list();
    EXPECT_EQ(f->edValorInteiro->text(), "20,50");
    // The search button was not pressed on this form, so the saved filter was applied on opening.
    EXPECT_EQ(codes(f), QList<int>{52});
}
