/*
 * Drives a ui::DbGrid against a real database query and checks that the two stay in step. The
 * fixture opens the parts query, sets field formats and labels, then attaches the grid; the tests
 * then act on either side, by mouse and keys on the grid or by calls on the query, and read the
 * other. Grid rows count from 0 and RecNo from 1, so row 2 is record 3. Leaving a record being
 * edited posts it first, so a refused post must also hold the grid in place.
 */
#include "DbGrid.h"
#include "DbError.h"
#include "UiFixture.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QVBoxLayout>

using db::DataSetState;

namespace {

// Counts the cell texts the view asks for.
class CountingModel : public ui::QueryTableModel {
public:
    // Counts display texts alone, so requests for alignment or other roles don't inflate the
    // number. The counter is mutable because data() is const.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) ++reads;
        return ui::QueryTableModel::data(index, role);
    }
    mutable int reads = 0;
};

} // namespace

class DbGridTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The window owns the grid. As the base fixture's last member it is destroyed before the
        // query, so the grid never outlives the query it points to.
        grid = new ui::DbGrid(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        query->Open();
        query->FieldByName("VALOR").DisplayFormat = "#,##0.00";
        query->FieldByName("VALOR").DisplayLabel = "Valor";
        query->FieldByName("DT_CADASTRO").DisplayFormat = "dd/MM/yyyy";
        query->FieldByName("DESCRICAO").DisplayWidth = 30;
        query->FieldByName("FOTO").Visible = false;
        // Attached after the formats, labels, width and visibility are set, so the grid finds them
        // in place when it first reads the fields.
        grid->setQuery(query.get());
    }

    // Looks a field up among the shown columns, so positions shift with setColumns and a hidden
    // field gives -1.
    int column(const QString& field) const {
        for (int c = 0; c < grid->queryModel()->columnCount(); ++c)
            if (grid->queryModel()->fieldName(c) == field) return c;
        return -1;
    }
    QString cell(int row, const QString& field) const {
        return grid->model()->index(row, column(field)).data().toString();
    }
    void clickRow(int row) {
        const QModelIndex at = grid->model()->index(row, column("DESCRICAO"));
        // visualRect is in viewport coordinates, which is why the click goes to the viewport; the
        // row must be scrolled into view.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    }

    ui::DbGrid* grid;
};

TEST_F(DbGridTest, ShowsTheVisibleFieldsWithTheirFormats) {
    ui::QueryTableModel* model = grid->queryModel();
    // kPartsSql selects ten fields, so hiding one leaves nine.
    EXPECT_EQ(model->columnCount(), 9); // FOTO hidden
    EXPECT_EQ(column("FOTO"), -1);
    EXPECT_EQ(model->rowCount(), 3);
    // The mask is written with a comma for thousands and a point for decimals, but 1234.5 comes
    // out with Brazilian separators.
    EXPECT_EQ(cell(0, "VALOR"), QString("1.234,50"));
    EXPECT_EQ(cell(2, "VALOR"), QString("0,50"));
    EXPECT_EQ(cell(0, "DT_CADASTRO"), QString("15/01/2026"));
    // This part's date is NULL, which must show as an empty cell.
    EXPECT_EQ(cell(1, "DT_CADASTRO"), QString());
    EXPECT_EQ(cell(1, "DESCRICAO"), QString("PASTILHA"));
    EXPECT_EQ(model->headerData(column("VALOR"), Qt::Horizontal).toString(), QString("Valor"));
    const auto valueAlign =
        Qt::Alignment(model->index(0, column("VALOR")).data(Qt::TextAlignmentRole).toInt());
    EXPECT_TRUE(valueAlign & Qt::AlignRight);
    const auto textAlign =
        Qt::Alignment(model->index(0, column("DESCRICAO")).data(Qt::TextAlignmentRole).toInt());
    EXPECT_TRUE(textAlign & Qt::AlignLeft);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    // DisplayWidth counts characters, so 30 asks for at least thirty average character widths.
    EXPECT_GE(grid->columnWidth(column("DESCRICAO")), 30 * grid->fontMetrics().averageCharWidth());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);

    // An explicit column list with its own titles, widths and alignment.
    grid->setColumns({{"DESCRICAO", "Descrição", 12, {}}, {"QTD", "Qtd.", 4, Qt::AlignCenter}});
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString("Descrição"));
    // Column 1 is now QTD, and row 1 is PASTILHA with its quantity of 7.
    EXPECT_EQ(model->index(1, 1).data().toString(), QString("7"));
    EXPECT_TRUE(Qt::Alignment(model->index(1, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHCenter);
    // The 12 given in the list wins over the field's own DisplayWidth of 30.
    EXPECT_LT(grid->columnWidth(0), 30 * grid->fontMetrics().averageCharWidth());
}

TEST_F(DbGridTest, CurrentRowFollowsTheQueryBothWays) {
    showWindow();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    clickRow(2);
    EXPECT_EQ(query->RecNo(), 3);
    query->Prior();
    // No events are processed between the query's move and this check, so the grid has to follow
    // within the call itself.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
    query->Next();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(query->RecNo(), 1);

    // The spies start here, so the earlier clicks and keys are not counted.
    QSignalSpy enter(grid, &ui::DbGrid::enterPressed);
    QSignalSpy doubleClick(grid, &ui::DbGrid::rowDoubleClicked);
    QSignalSpy title(grid, &ui::DbGrid::titleClicked);
    QTest::keyClick(grid, Qt::Key_Return);
    const QModelIndex second = grid->model()->index(1, 0);
    // A double click includes a press, so it also makes row 1 current, hence RecNo 2 below.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    const int valor = column("VALOR");
    QHeaderView* header = grid->horizontalHeader();
    // Half the section's width is added to its left edge so the click lands mid-title, away from
    // the borders that resize columns.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(valor) + header->sectionSize(valor) / 2,
                             header->height() / 2));
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(doubleClick.count(), 1);
    EXPECT_EQ(query->RecNo(), 2);
    ASSERT_EQ(title.count(), 1);
    EXPECT_EQ(title[0][0].toInt(), valor);
    EXPECT_EQ(title[0][1].toString(), QString("VALOR"));

    // Reopened on fewer rows: the grid follows, and keeps the user's column widths.
    grid->setColumnWidth(valor, 222);
    query->Close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // The WHERE clause goes in ahead of ORDER BY and drops part 1, leaving PASTILHA first of two
    // rows.
    query->setSQL(QString(kPartsSql).replace("ORDER BY", "WHERE CODIGO > 1 ORDER BY"));
    query->Open();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, "DESCRICAO"), QString("PASTILHA"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->columnWidth(valor), 222);
}

TEST_F(DbGridTest, TheRecordBeingInsertedIsShownWhereItGoes) {
    showWindow();
    ui::QueryTableModel* model = grid->queryModel();
    query->setRecNo(2);
    // Insert opens the new record in front of the current one: record 2 is grid row 1, so PASTILHA
    // moves down to row 2.
    query->Insert();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), QString("*"));
    EXPECT_EQ(cell(1, "DESCRICAO"), QString());
    EXPECT_EQ(cell(2, "DESCRICAO"), QString("PASTILHA"));
    query->FieldByName("DESCRICAO").setAsString("CORREIA");
    EXPECT_EQ(cell(1, "DESCRICAO"), QString("CORREIA"));
    query->Cancel();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(cell(1, "DESCRICAO"), QString("PASTILHA"));
    EXPECT_EQ(grid->currentIndex().row(), 1);

    query->Append();
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // CODIGO is a NOT NULL key, so the post caused by the click below needs it filled.
    query->FieldByName("CODIGO").setAsInteger(9);
    query->FieldByName("DESCRICAO").setAsString("CORREIA");
    // Picking another row posts the new record first, as the query does on any move.
    clickRow(0);
    EXPECT_EQ(query->State(), DataSetState::Browse);
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(3, "DESCRICAO"), QString("CORREIA"));
    // stored() commits and reads through another transaction, which proves the row reached the
    // database and not just the grid.
    EXPECT_EQ(stored(9, "DESCRICAO").toString(), QString("CORREIA"));

    query->Edit();
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), QString("I"));
    query->FieldByName("VALOR").setAsFloat(10);
    EXPECT_EQ(cell(0, "VALOR"), QString("10,00"));
    query->Cancel();
    EXPECT_EQ(cell(0, "VALOR"), QString("1.234,50"));
}

TEST_F(DbGridTest, ARefusedPostKeepsTheRowAndShowsTheMessage) {
    showWindow();
    query->BeforePost = [](db::Query& q) {
        if (q.FieldByName("DESCRICAO").AsString().isEmpty()) throw db::DbError("Descrição obrigatória.");
    };
    query->Edit();
    query->FieldByName("DESCRICAO").Clear();
    notices.expect("Descrição obrigatória.");
    clickRow(2);
    // Lets anything queued by the click run before the checks.
    processEvents();
    EXPECT_EQ(query->State(), DataSetState::Edit);
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(notices.texts, QStringList{"Descrição obrigatória."});
    EXPECT_EQ(notices.titles, QStringList{"Erro"});

    // A handler's silent abort keeps the row without a second message.
    query->BeforePost = [](db::Query&) { db::Abort(); };
    // The record is still being edited, so the Down key tries to post it again.
    QTest::keyClick(grid, Qt::Key_Down);
    processEvents();
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(notices.texts.size(), 1);
}

TEST_F(DbGridTest, ThousandsOfRowsReadOnlyTheVisibleCells) {
    // Inserts codes 10 to 3009, 3000 rows that make 3003 with the fixture's three.
    db.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 3010) DO BEGIN "
        "INSERT INTO TBL_PECA (CODIGO, DESCRICAO, VALOR, DT_CADASTRO) "
        "VALUES (:I, 'PECA ' || :I, :I * 1.5, DATEADD(:I DAY TO DATE '2020-01-01')); I = I + 1; END END");
    auto* model = new CountingModel;
    auto* big = new ui::DbGrid(model, &window);
    window.layout()->addWidget(big);
    big->resize(600, 300);
    transaction->CommitRetaining();
    query->Close();
    query->Open();
    big->setQuery(query.get());
    showWindow();
    processEvents();
    EXPECT_EQ(model->rowCount(), 3003);
    EXPECT_GT(model->reads, 0);
    // One text per row would already take 3003 reads, so a limit of 1500 rules out a pass over the
    // whole result.
    EXPECT_LT(model->reads, 1500);

    model->reads = 0;
    query->Last();
    processEvents();
    EXPECT_EQ(big->currentIndex().row(), 3002);
    EXPECT_LT(model->reads, 1500);
    // The last of 3003 rows is index 3002; column 1 is DESCRICAO.
    EXPECT_EQ(model->index(3002, 1).data().toString(), QString("PECA 3009"));
}

TEST_F(DbGridTest, TypedLettersDoNotMoveTheRow) {
    showWindow();
    // Qt's item views by default jump to a row whose text starts with the typed letters, which
    // here would move the query as well.
    QTest::keyClicks(grid, "v");
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}
