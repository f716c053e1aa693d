// Page moves of a list as the grid shows them: the rows of each page, the current-row mark on the right row
// title, and the column titles still laid out again when they change.
#include "ListFixture.h"

#include <QAbstractItemModel>
#include <QHeaderView>

namespace {

// The rows whose title holds a mark.
QList<int> qpMarkedRows(TFLtModelo* f) {
    QList<int> out;
    QAbstractItemModel* m = f->Grid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (!m->headerData(r, Qt::Vertical, Qt::DisplayRole).toString().isEmpty()) out << r;
    return out;
}

} // namespace

class QpListPagingTest : public ListTest {};

TEST_F(QpListPagingTest, EachPageMoveShowsItsRowsWithTheMarkOnTheFirst) {
    TFLtExemplo* f = openList();
    struct QpMove {
        QToolButton* button;
        int first;
        int last;
    };
    const QList<QpMove> moves = {{f->sp_proximo, 101, 200},  {f->sp_proximo, 201, 250},
                                 {f->sp_anterior, 101, 200}, {f->sp_ultimo, 151, 250},
                                 {f->sp_primeiro, 1, 100},   {f->sp_primeiro, 1, 100}};
    for (const QpMove& move : moves) {
        SCOPED_TRACE(move.first);
        click(move.button);
        QCoreApplication::processEvents();
        EXPECT_EQ(codes(f), range(move.first, move.last));
        const int rows = move.last - move.first + 1;
        EXPECT_EQ(f->Grid1->model()->rowCount(), rows);
        EXPECT_EQ(f->Grid1->verticalHeader()->count(), rows);
        EXPECT_EQ(f->Grid1->queryModel()->value(rows - 1, "CODIGO").toInt(), move.last);
        EXPECT_EQ(f->Grid1->currentIndex().row(), 0);
        EXPECT_EQ(qpMarkedRows(f), QList<int>{0});
        // The grid shows the page from its top.
        EXPECT_EQ(f->Grid1->rowAt(0), 0);
    }
    // Within the page the mark follows the current row.
    click(f->Btn_Proximo);
    click(f->Btn_Proximo);
    QCoreApplication::processEvents();
    EXPECT_EQ(qpMarkedRows(f), QList<int>{2});
    EXPECT_EQ(f->Grid1->currentIndex().row(), 2);
}

TEST_F(QpListPagingTest, AColumnTitleThatChangesLaysTheGridOutAgain) {
    TFLtExemplo* f = openList();
    QHeaderView* titles = f->Grid1->horizontalHeader();
    const int before = titles->height();
    f->qryPrincipal.FieldByName("NOME").DisplayLabel = "Nome\ndo\nCliente";
    f->Grid1->queryModel()->refreshColumns();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Grid1->model()->headerData(1, Qt::Horizontal).toString(), "Nome\ndo\nCliente");
    EXPECT_GT(titles->height(), before);
    EXPECT_EQ(titles->height(), titles->sizeHint().height());
}
