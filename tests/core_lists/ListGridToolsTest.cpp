/*
 * Checks what the user can do with the rows of an open list: sum amounts, hide columns, export a
 * page, ask for a printed listing and search by amount. The tests open lists through the base
 * fixture, drive them with simulated clicks and keys, and look at the result in the labels, the
 * database, the exported file or the global listing request. The preview counter and that request
 * outlive a test, so the set-up resets both. The grid print must be registered before the list
 * that is to use it opens.
 */
#include "GlobaisRelatorioU.h"
#include "ListFixture.h"
#include "LtValoresU.h"
#include "ScopedState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Stands in for the grid print: counts its previews.
class FakeGridPrint : public TForm {
public:
    // Static because the registry's factory creates the form, so a test holds no pointer to it.
    static inline int previews = 0;
    void RunPreview() override { ++previews; }
};

// With -p unzip writes the member to its standard output, so nothing is extracted to disk. The
// exit code is not looked at: a failed run gives empty text, which shows up in the checks that
// look for expected content.
QString unzipped(const QString& file, const QString& member) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The list of amounts over TBL_LT_VALOR: 130 rows, V<k> = CODIGO * k * 1.11 (V2 NULL on row 5, V3 a
// double), TAXA = CODIGO / 100, DATA from 01/01/2026 one day a row, OBS "NOTA <n>".
class GridToolsTest : public ListTest {
protected:
    // The base set-up comes first: it prepares the connection, the window and exec's database that
    // the rest relies on.
    void SetUp() override {
        ListTest::SetUp();
        db::Database& c = Modulo->Conect;
        c.ExecuteImmediate(
            "CREATE TABLE TBL_LT_VALOR (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30), "
            "DATA DATE, V1 NUMERIC(15,2), V2 NUMERIC(15,2), V3 DOUBLE PRECISION, V4 NUMERIC(15,2), "
            "V5 NUMERIC(15,2), V6 NUMERIC(15,2), V7 NUMERIC(15,2), TAXA NUMERIC(15,2), "
            "OBS VARCHAR(30))");
        // The literal 100.00 keeps the division decimal: row 42 gets TAXA 0.42, where dividing by
        // a whole 100 would give 0. LPAD makes the names sort and match by prefix as the numbers
        // do, "ITEM 007" before "ITEM 012".
        c.ExecuteImmediate(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 130) DO BEGIN "
            "INSERT INTO TBL_LT_VALOR VALUES (:I, 'ITEM ' || LPAD(:I, 3, '0'), DATE '2026-01-01' + :I - 1, "
            ":I * 1.11, :I * 2.22, :I * 3.33, :I * 4.44, :I * 5.55, :I * 6.66, :I * 7.77, :I / 100.00, "
            "'NOTA ' || :I); I = I + 1; END END");
        // A NULL inside the first page, so that a sum has to pass over it.
        exec("UPDATE TBL_LT_VALOR SET V2 = NULL WHERE CODIGO = 5");
        // The base fixture grants the screens 950 to 952 only; the list of amounts is screen 953.
        setRights(953, "X", "X", "X", "X");
        FakeGridPrint::previews = 0;
        Dados_Listagem_Grid.clear();
    }

    // Call it before opening the list: a list opened without this registration has its listing
    // button disabled.
    void registerGridPrint() {
        FormRegistry::add(TFLtModelo::ImpressaoGrid, 0,
                          [] { return static_cast<TForm*>(new FakeGridPrint); });
    }

    // The index is the model's, which hiding a column does not shift, so it serves for the grid's
    // hidden state, its widths and the names of the menu items alike. An unknown field gives -1.
    static int columnOf(TFLtModelo* f, const QString& field) {
        const ui::QueryTableModel* m = f->Grid1->queryModel();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldName(c) == field) return c;
        return -1;
    }

    // Switches a column through the "Colunas" menu with the mouse; the menu opens again where it was.
    static void switchColumn(TFLtModelo* f, const QString& field) {
        click(f->sp_hab_grid);
        QMenu* menu = f->PopupMenu_grid;
        ASSERT_TRUE(menu->isVisible());
        const QPoint at = menu->pos();
        // Items are named after the column index, for example "PMGrid1_11" for the twelfth column.
        // findChild sees only objects the menu owns, while actions() also lists items owned by
        // another object, hence the second search.
        auto* item = menu->findChild<QAction*>("PMGrid1_" + QString::number(columnOf(f, field)));
        if (!item)
            for (QAction* a : menu->actions())
                if (a->objectName() == "PMGrid1_" + QString::number(columnOf(f, field))) item = a;
        ASSERT_NE(item, nullptr);
        // A real click is needed here: it normally closes a QMenu, whereas triggering the action
        // would leave the menu alone and prove nothing about its staying open at the same place.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), at);
        // Closed by hand, so that the next call starts from a closed menu.
        menu->hide();
    }

    // Status 'F' refuses the button with this object name to group 1. The name goes into the
    // statement as it is and must hold no quote.
    void denyButton(const QString& name) {
        exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, '" + name +
             "', 'F', 0)");
    }
};

// The table has 130 rows and a page 100, so a sum over the whole table would differ from the one
// expected here.
TEST_F(GridToolsTest, SumsTheFirstSixAmountColumnsOfThePage) {
    TFLtValores* f = openList<TFLtValores>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->pn_somatorio->isVisible());
    EXPECT_TRUE(f->ProgressBar_soma_valores->isVisible());
    // V7 is a seventh amount column and TAXA has the format "0.00": neither gets a panel.
    EXPECT_EQ(f->Campos_Soma, QStringList({"V1", "V2", "V3", "V4", "V5", "V6"}));
    // The sums are not computed on opening; until the button is clicked each box shows the
    // invitation to do so.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(f->Panel_soma.at(i)->isVisible());
        EXPECT_EQ(f->lb_soma.at(i)->text(), "Soma Campo (Valor " + QString::number(i + 1) + ")");
        EXPECT_EQ(f->ed_soma_vl.at(i)->text(), "Clique Listar Valores");
    }

    click(f->sp_soma_valores);
    // Rows 1 to 100 only: 1.11 * 5050 for V1; V2 without its NULL row 5.
    EXPECT_EQ(f->ed_soma_vl.at(0)->text(), "5.605,50");
    // All hundred rows would give 2.22 * 5050 = 11.211,00; row 5 would have added 11,10.
    EXPECT_EQ(f->ed_soma_vl.at(1)->text(), "11.199,90");
    // For V3 to V6 the database supplies the expected sum over the same hundred rows. It is
    // rounded to cents before formatting, because V3 is a double and its sum may carry a binary
    // remainder.
    for (int i = 2; i < 6; ++i) {
        const QString column = "V" + QString::number(i + 1);
        const QVariant sum = scalar("SELECT SUM(" + column + ") FROM TBL_LT_VALOR WHERE CODIGO <= 100");
        EXPECT_EQ(f->ed_soma_vl.at(i)->text(),
                  db::formatValue(QVariant::fromValue(db::Money::fromDouble(sum.toDouble()).rounded(2)),
                                  "#,###,##0.00", db::FieldType::Numeric, 2))
            << column.toStdString();
    }
    // Summing leaves the last row of the page current: CODIGO 100, which is row 99 counted from
    // zero.
    EXPECT_EQ(currentKey(f), 100);
    EXPECT_EQ(f->Grid1->currentIndex().row(), 99);
    EXPECT_EQ(f->ProgressBar_soma_valores->value(), 100);

    // A filter run asks for the sums again.
    chooseField(f, "Nome");
    // The search matches from the start of the name, so it finds ITEM 120 to ITEM 129 but not ITEM
    // 012.
    typeAndEnter(f->edValorString, "ITEM 12");
    EXPECT_EQ(codes(f), range(120, 129));
    // The old sums belong to other rows, so every box and the progress bar must go back to their
    // starting state.
    for (QLabel* l : f->ed_soma_vl)
        EXPECT_EQ(l->text(), "Clique Listar Valores");
    EXPECT_EQ(f->ProgressBar_soma_valores->value(), 0);
    click(f->sp_soma_valores);
    EXPECT_EQ(f->ed_soma_vl.at(0)->text(), "1.381,95"); // 1.11 * (120 + ... + 129)
}

// The example list does show a number, the whole-number quantity, but that does not count as an
// amount.
TEST_F(GridToolsTest, AListWithoutAmountsShowsNoSums) {
    TFLtExemplo* f = openList();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->pn_somatorio->isVisible());
    EXPECT_FALSE(f->ProgressBar_soma_valores->isVisible());
    EXPECT_TRUE(f->Campos_Soma.isEmpty());
}

// Follows one choice through its life: switched, kept over a filter run, saved, replaced, applied
// on reopening, and then not applied without the toolbar or for another user.
TEST_F(GridToolsTest, TheColumnChoiceIsSavedAndReappliedForThatUserOnly) {
    TFLtValores* f = openList<TFLtValores>();
    ASSERT_NE(f, nullptr);
    const int obs = columnOf(f, "OBS");
    const int taxa = columnOf(f, "TAXA");
    // OBS is switched once and ends hidden; TAXA is switched twice and ends visible again, which
    // shows that the same item works both ways.
    switchColumn(f, "OBS");
    switchColumn(f, "TAXA");
    switchColumn(f, "TAXA");
    EXPECT_TRUE(f->Grid1->isColumnHidden(obs));
    EXPECT_FALSE(f->Grid1->isColumnHidden(taxa));
    // The menu is filled once: one item per column.
    EXPECT_EQ(f->PopupMenu_grid->actions().size(), 12);

    // A filter run that changes the number of rows keeps the column hidden.
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "ITEM 00");
    EXPECT_EQ(codes(f), range(1, 9));
    EXPECT_TRUE(f->Grid1->isColumnHidden(obs));

    prompter.expect("Filtro salvo com sucesso!");
    click(f->sp_salvar_grid);
    EXPECT_EQ(rows("SELECT CAMPO, HABILITADO FROM TBL_GRID_COLUNAS WHERE N_TELA = 953 AND COD_USUARIO = 1 "
                   "AND HABILITADO = 'N'"),
              QStringList({"OBS|N"}));
    // Visible columns are saved too, so there are twelve rows, of which only OBS has 'N'.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_GRID_COLUNAS WHERE N_TELA = 953 AND COD_USUARIO = 1").toInt(),
              12);

    // Saving again replaces the rows.
    switchColumn(f, "OBS");
    prompter.expect("Filtro salvo com sucesso!");
    click(f->sp_salvar_grid);
    // OBS is visible again. Had the second save only added rows, the earlier 'N' would still be
    // counted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_GRID_COLUNAS WHERE N_TELA = 953 AND COD_USUARIO = 1 "
                     "AND HABILITADO = 'N'")
                  .toInt(),
              0);
    // V2 is saved as hidden so that the openings below have a choice to apply or to ignore.
    switchColumn(f, "V2");
    prompter.expect("Filtro salvo com sucesso!");
    click(f->sp_salvar_grid);
    f->Btn_SairClick();
    QCoreApplication::processEvents();

    TFLtValores* again = openList<TFLtValores>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Grid1->isColumnHidden(columnOf(again, "V2")));
    EXPECT_FALSE(again->Grid1->isColumnHidden(columnOf(again, "OBS")));
    again->Btn_SairClick();
    QCoreApplication::processEvents();

    // A list without the filter toolbar does not apply it.
    TFLtValores* plain = openList<TFLtValores>(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->Grid1->isColumnHidden(columnOf(plain, "V2")));
    plain->Btn_SairClick();
    QCoreApplication::processEvents();

    // The choice above was saved under COD_USUARIO 1, so user 2 must still see V2.
    loginAs(2, 1, "A", "OUTRO");
    TFLtValores* other = openList<TFLtValores>();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->Grid1->isColumnHidden(columnOf(other, "V2")));
}

TEST_F(GridToolsTest, ExportsThePageWithEveryColumnToAWorkbook) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // On a Brazilian desktop the C library prints a decimal comma.
    const ScopedCLocale brazilian(LC_NUMERIC, "pt_BR.UTF-8");
    // Without this locale the check for "1.11" further down would say nothing about the decimal
    // comma, so the test is skipped.
    if (!brazilian.ok()) GTEST_SKIP() << "pt_BR.UTF-8 is not installed";
    TFLtValores* f = openList<TFLtValores>();
    ASSERT_NE(f, nullptr);
    // OBS is hidden in the grid, yet "NOTA 100" is expected in the file: the export ignores the
    // column choice.
    switchColumn(f, "OBS");
    // A row in the middle, so that a restored position cannot be mistaken for the first or last
    // row of the page.
    f->qryPrincipal.setRecNo(42);
    // A known text, to show that the export leaves the user's clipboard alone.
    QGuiApplication::clipboard()->setText("antes");

    click(f->sp_rel_excel);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "antes");
    ASSERT_EQ(os.openedDocuments().size(), 1);
    const QString file = os.openedDocuments().first();
    EXPECT_TRUE(file.startsWith(os.tempFolder()));
    EXPECT_TRUE(file.endsWith(".xlsx"));
    EXPECT_EQ(currentKey(f), 42);
    EXPECT_TRUE(f->Grid1->updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_TRUE(unzipped(file, "xl/workbook.xml").contains("name=\"Grid Data\""));
    const QString strings = unzipped(file, "xl/sharedStrings.xml");
    for (const char* title : {"Código", "Nome", "Data", "Valor 1", "Valor 7", "Taxa", "Obs."})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(title))) << title;
    EXPECT_TRUE(strings.contains("NOTA 100"));
    // Row 101 would be the first of the second page.
    EXPECT_FALSE(strings.contains("NOTA 101"));
    const QString sheet = unzipped(file, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(sheet.count("<row "), 101); // the header and the page
    // Row 2 is CODIGO 1: numbers and dates are typed cells (01/01/2026 is day 46023).
    static const QRegularExpression row2("<row r=\"2\".*?</row>");
    // The lazy match ends at the row's own closing tag. Without a match the text is empty and the
    // checks below fail.
    const QString second = row2.match(sheet).captured(0);
    // The whole number is accepted with or without a style attribute on its cell.
    EXPECT_TRUE(second.contains("<c r=\"A2\" s=\"0\"><v>1</v></c>") ||
                second.contains("<c r=\"A2\"><v>1</v>"))
        << second.toStdString();
    EXPECT_TRUE(second.contains("<v>46023</v>")) << second.toStdString();
    // The file needs a decimal point whatever the locale prints: 1.11 comes from the NUMERIC
    // column V1 and 3.33 from the double V3.
    EXPECT_TRUE(second.contains("<v>1.11</v>")) << second.toStdString();
    EXPECT_TRUE(second.contains("<v>3.33</v>")) << second.toStdString();
}

TEST_F(GridToolsTest, AnExportThatCannotWriteSaysSoAndRestoresTheGrid) {
    TFLtValores* f = openList<TFLtValores>();
    ASSERT_NE(f, nullptr);
    f->qryPrincipal.setRecNo(7);
    // This folder is never created, so writing the workbook fails.
    os.setTempFolder(copy.folder() + "/sem-pasta");
    prompter.expect("Não foi possível criar o arquivo");
    click(f->sp_rel_excel);
    EXPECT_TRUE(os.openedDocuments().isEmpty());
    // The failure must undo what the export changed on screen just as success does: the current
    // row, the grid's repainting and the wait cursor.
    EXPECT_EQ(currentKey(f), 7);
    EXPECT_TRUE(f->Grid1->updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GridToolsTest, ExportAndListingFollowTheGroupsButtonRights) {
    registerGridPrint();
    TFLtValores* f = openList<TFLtValores>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->spbtn_listarel->isEnabled());
    // Without rows for the buttons every group may use them.
    click(f->sp_rel_excel);
    click(f->spbtn_listarel);
    EXPECT_EQ(os.openedDocuments().size(), 1);
    EXPECT_EQ(FakeGridPrint::previews, 1);

    // The list is already open and its buttons have worked once, so the refusal below shows that
    // the right is looked up at the click, not on opening.
    denyButton("sp_rel_excel");
    denyButton("spbtn_listarel");
    // Emptied of the first listing's columns, so that the last check can tell whether the refused
    // click filled it again.
    Dados_Listagem_Grid.clear();
    // One message for each of the two refused clicks.
    prompter.expect(Msg_Nao_Autorizado).expect(Msg_Nao_Autorizado);
    click(f->sp_rel_excel);
    click(f->spbtn_listarel);
    EXPECT_EQ(os.openedDocuments().size(), 1);
    EXPECT_EQ(FakeGridPrint::previews, 1);
    EXPECT_TRUE(Dados_Listagem_Grid.colunas.isEmpty());
}

// Opens the list twice, without and then with the grid print registered, and compares the request
// left in the global with what the second list shows.
TEST_F(GridToolsTest, TheListingRequestHoldsTheVisibleColumnsAndTheStatement) {
    TFLtValores* before = openList<TFLtValores>();
    ASSERT_NE(before, nullptr);
    // The grid print is not there yet.
    EXPECT_FALSE(before->spbtn_listarel->isEnabled());
    before->Btn_SairClick();
    QCoreApplication::processEvents();

    registerGridPrint();
    TFLtValores* f = openList<TFLtValores>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->spbtn_listarel->isEnabled());
    switchColumn(f, "OBS");
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "ITEM 0");

    click(f->spbtn_listarel);
    EXPECT_EQ(FakeGridPrint::previews, 1);
    const ListagemGrid& r = Dados_Listagem_Grid;
    EXPECT_EQ(r.titulo, "Listagem de Valores");
    EXPECT_EQ(r.sql, f->qryPrincipal.SQL());
    EXPECT_TRUE(r.sql.contains("like 'ITEM 0%'", Qt::CaseInsensitive)) << r.sql.toStdString();
    // The paging values travel beside the statement: 100 rows to a page and 0 rows to pass over,
    // since the first page is showing.
    ASSERT_EQ(r.parametros.size(), 2);
    EXPECT_EQ(r.parametros.at(0).nome.toLower(), "sqtd_linhas");
    EXPECT_EQ(r.parametros.at(0).tipo, "1");
    EXPECT_EQ(r.parametros.at(0).valor.toInt(), 100);
    EXPECT_EQ(r.parametros.at(1).nome.toLower(), "sprox_linhas");
    EXPECT_EQ(r.parametros.at(1).valor.toInt(), 0);

    QStringList fields, titles;
    for (const ListagemGridColuna& c : r.colunas) {
        fields << c.campo;
        titles << c.titulo;
        EXPECT_EQ(c.largura, f->Grid1->columnWidth(columnOf(f, c.campo))) << c.campo.toStdString();
        // Qt reports width 0 for a hidden column, so a positive width also confirms that only
        // visible ones were taken.
        EXPECT_GT(c.largura, 0) << c.campo.toStdString();
    }
    // Eleven of the twelve columns, in grid order; the hidden OBS is left out.
    EXPECT_EQ(fields,
              QStringList({"CODIGO", "NOME", "DATA", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "TAXA"}));
    EXPECT_EQ(titles.at(3), "Valor 1");
    // By position in that order, 3 is V1 and 10 is TAXA; CODIGO at 0 and DATA at 2 carry no
    // format.
    EXPECT_EQ(r.colunas.at(3).formato, "#,###,##0.00");
    EXPECT_EQ(r.colunas.at(10).formato, "0.00");
    EXPECT_EQ(r.colunas.at(0).formato, "");
    EXPECT_EQ(r.colunas.at(2).formato, "");
}

namespace {

// The list of amounts with "Valor 1" searchable by number.
class TFLtValoresBusca : public TFLtModelo {
public:
    // spec() is static because it runs before the base class is constructed. It alters its own
    // copy, so the plain list of amounts stays unsearchable by "Valor 1".
    TFLtValoresBusca() : TFLtModelo(spec()) {}
    static ListSpec spec() {
        ListSpec s = TFLtValores::Spec();
        for (ListColumn& c : s.columns)
            if (c.field == "V1") c.search = SearchKind::WholeNumber;
        return s;
    }
};

} // namespace

// The list's number search reads an amount as the amount boxes do: "1.500" is fifteen hundred and
// "1.234,56" has cents; a text the boxes refuse ("+5", "1e3") is refused here too.
TEST_F(GridToolsTest, TheAmountSearchReadsAmountsAsTheBoxesDo) {
    // The other rows hold CODIGO * 1.11, at most 144,30, and none equals a value searched below,
    // so a hit can only be the updated row. Rows 3 and 4 differ by a factor of a thousand, which
    // exposes a misread dot.
    exec("UPDATE TBL_LT_VALOR SET V1 = 1500 WHERE CODIGO = 3");
    exec("UPDATE TBL_LT_VALOR SET V1 = 1.5 WHERE CODIGO = 4");
    exec("UPDATE TBL_LT_VALOR SET V1 = 1234.56 WHERE CODIGO = 5");
    exec("UPDATE TBL_LT_VALOR SET V1 = -3.25 WHERE CODIGO = 6");
    auto* f = openList<TFLtValoresBusca>();
    const int entrada = f->cbCampo->findText("Valor 1");
    ASSERT_GE(entrada, 0);
    f->cbCampo->setCurrentIndex(entrada);
    emit f->cbCampo->activated(entrada);
    // A comma marks the decimals. A dot before three digits groups thousands, so "1.500" finds row
    // 3, while "1.5" is read as one and a half and finds row 4.
    const struct {
        const char* typed;
        QList<int> codes; // empty with a refusal
        bool refused;
    } cases[] = {
        {"1.500", {3}, false}, {"1.500,00", {3}, false}, {"1.234,56", {5}, false}, {"1,5", {4}, false},
        {"1.5", {4}, false},   {"-3,25", {6}, false},    {"+5", {}, true},         {"1e3", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f->edValorInteiro->setFocus();
        // the box takes letters in upper case
        if (c.refused)
            prompter.expect("O valor \"" + QString(c.typed).toUpper() + "\" não é um número válido!");
        // For "1e3" the box holds "1E3", which is how the message quotes it.
        typeAndEnter(f->edValorInteiro, c.typed);
        // No expected message may be left over, so a refused text that was silently accepted fails
        // here.
        EXPECT_EQ(prompter.pending(), 0);
        if (!c.refused) EXPECT_EQ(codes(f), c.codes);
    }
}
