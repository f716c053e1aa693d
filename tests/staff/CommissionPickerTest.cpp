/*
 * Checks how open commission rows are picked, first by running the built SQL directly and then by
 * driving the picker dialogs with mouse and keys. Small helpers turn a result, a grid or its mark
 * column into a string list, so one comparison covers both content and order. The dialogs keep
 * their marks in the global Lista_Selecionados, which outlives them. A test that needs marks fills
 * it before opening a picker, and TearDown empties it.
 */
#include "CmCommissionFixture.h"
#include "CommissionPickQuery.h"
#include "DbGrid.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RadioChoice.h"
#include "SelecComissaoU.h"
#include "Transaction.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Q = CommissionPickQuery;

// Keys of the rows a statement returns, in order.
QStringList cmKeys(const Q& q) {
    db::Transaction t(&Modulo->Conect);
    db::Query query(&Modulo->Conect, &t);
    q.applyTo(query);
    query.Open();
    QStringList keys;
    for (; !query.Eof(); query.Next())
        keys << query.FieldByName("CODIGO").AsString();
    return keys;
}

QStringList cmGridKeys(TFSelecComissao* f) {
    QStringList keys;
    // Reads by row number instead of stepping with Next(), so the check need not move the form's
    // current record.
    const int field = f->qryLista.FieldByName("CODIGO").Index();
    for (int row = 0; row < f->qryLista.RecordCount(); ++row)
        keys << f->qryLista.valueAt(row, field).toString();
    return keys;
}

QStringList cmMarks(TFSelecComissao* f) {
    QStringList marks;
    // Column 0 gives "X" for a marked row and an empty text otherwise, so the length of the list
    // also tells how many rows are shown.
    for (int row = 0; row < f->Grade->model()->rowCount(); ++row)
        marks << f->Grade->model()->index(row, 0).data().toString();
    return marks;
}

} // namespace

class CmPickerTest : public CmCommissionTest {
protected:
    // The list is global, so a key left in it would show as a mark in the next test's picker.
    void TearDown() override {
        Lista_Selecionados.clear();
        CmCommissionTest::TearDown();
    }
    // The person goes in through the callback because the picker already lists that person's rows
    // when open returns.
    template <class T> T* picker(int pessoa) {
        return open<T>([pessoa](T& f) { f.Cod_Pessoa = pessoa; });
    }
    // A radio button reacts only over its indicator and text, so the centre of a wide one can
    // miss. Six pixels from the left edge hits it, and hits a push button too.
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void choose(RadioChoice* rg, int index) { click(rg->button(index)); }
    // Space toggles the current row, so the index must be set first; a second call on the same row
    // undoes the first.
    static void pressSpaceOn(TFSelecComissao* f, int row) {
        f->Grade->setFocus();
        f->Grade->setCurrentIndex(f->Grade->model()->index(row, 1));
        QTest::keyClick(f->Grade, Qt::Key_Space);
    }
    // Section positions are viewport coordinates and the header takes its mouse events there. The
    // middle of the section keeps the click off the resize grips at its edges.
    static void clickTitle(TFSelecComissao* f, int column) {
        QHeaderView* h = f->Grade->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    }
};

TEST_F(CmPickerTest, TheChoicesGiveTheExpectedOpenRows) {
    using P = Q::Pagamento;
    using F = Q::Fechamento;
    using S = Q::Servico;
    const Q::Period maio{QDate(2024, 5, 10), QDate(2024, 5, 20)};
    struct Case {
        Q::Fonte fonte;
        Q::Choices c;
        QStringList keys;
    };
    // Each case narrows the plain list of its source. For person 601, Pagas leaves 102 and
    // AReceber leaves 101 and 103, so the two split the list. With all choices set, 102 falls out
    // as paid and 101 as open, which leaves 103. The period from 21 back to 1 May finds nothing:
    // had its ends been swapped, 102 and 103 would appear, as they lie between 10 and 20 May.
    const QList<Case> cases = {
        // employee rows: open only, of the person
        {Q::Fonte::ServFunc, {601}, {"101", "102", "103"}},
        {Q::Fonte::ServFunc, {602}, {"104"}},
        {Q::Fonte::ServFunc, {0}, {}},
        // the period holds both ends
        {Q::Fonte::ServFunc, {601, maio}, {"102", "103"}},
        {Q::Fonte::ServFunc, {601, Q::Period{QDate(2024, 5, 21), QDate(2024, 5, 1)}}, {}},
        {Q::Fonte::ServFunc, {601, {}, P::Pagas}, {"102"}},
        {Q::Fonte::ServFunc, {601, {}, P::AReceber}, {"101", "103"}},
        {Q::Fonte::ServFunc, {601, {}, P::Todas, F::Abertas}, {"101"}},
        {Q::Fonte::ServFunc, {601, {}, P::Todas, F::Fechadas}, {"102", "103"}},
        {Q::Fonte::ServFunc, {601, {}, P::Todas, F::Todas, S::Realizado}, {"102", "103"}},
        {Q::Fonte::ServFunc, {601, {}, P::Todas, F::Todas, S::Aberto}, {"101"}},
        {Q::Fonte::ServFunc, {601, maio, P::AReceber, F::Fechadas, S::Realizado}, {"103"}},
        // consolidated sales only; the quote's row never shows
        {Q::Fonte::VendVendas, {611}, {"201", "202"}},
        {Q::Fonte::VendVendas, {612}, {"204"}},
        {Q::Fonte::VendVendas, {611, Q::Period{QDate(2024, 5, 2), QDate(2024, 5, 3)}}, {"201"}},
        {Q::Fonte::VendVendas, {611, Q::Period{QDate(2024, 5, 15), QDate(2024, 5, 15)}}, {"202"}},
        {Q::Fonte::VendVendas, {611, {}, P::Pagas}, {"202"}},
        {Q::Fonte::VendVendas, {611, {}, P::AReceber}, {"201"}},
        // order seller rows
        {Q::Fonte::VendOS, {611}, {"301", "302"}},
        {Q::Fonte::VendOS, {612}, {"303"}},
        {Q::Fonte::VendOS, {611, Q::Period{QDate(2024, 5, 1), QDate(2024, 5, 9)}}, {"301"}},
        {Q::Fonte::VendOS, {611, {}, P::Pagas}, {"302"}},
        {Q::Fonte::VendOS, {611, {}, P::Todas, F::Abertas}, {"301"}},
        {Q::Fonte::VendOS, {611, {}, P::Todas, F::Fechadas}, {"302"}},
        {Q::Fonte::VendOS, {612, {}, P::AReceber, F::Fechadas}, {"303"}},
    };
    for (const Case& k : cases) {
        const Q q = Q::build(k.fonte, k.c);
        EXPECT_EQ(cmKeys(q), k.keys) << q.sql.toStdString();
        // values are parameters: no date or person in the text
        EXPECT_FALSE(q.sql.contains("2024")) << q.sql.toStdString();
        // Person 0 is skipped because a plain 0 may stand in the SQL for other reasons.
        if (k.c.pessoa != 0) EXPECT_FALSE(q.sql.contains(QString::number(k.c.pessoa))) << q.sql.toStdString();
    }
}

// A return to the supplier earns no commission: its salesperson rows, kept from an earlier version, are
// never offered.
TEST_F(CmPickerTest, AReturnsRowsAreNeverOffered) {
    devolucaoComVendedores();
    // This is the same list as without the return, so a row of the return let through would show
    // as an extra key.
    EXPECT_EQ(cmKeys(Q::build(Q::Fonte::VendVendas, {611})), (QStringList{"201", "202"}));
}

TEST_F(CmPickerTest, TheOrderLineIsReplacedFromTheEnd) {
    Q q = Q::build(Q::Fonte::ServFunc, {601});
    EXPECT_TRUE(q.sql.endsWith("\nOrder By O.CODIGO"));
    q.reorder("S.VL_COMISSAO", true);
    EXPECT_TRUE(q.sql.endsWith("\nORDER BY S.VL_COMISSAO DESC"));
    // The built line is spelled "Order By" and the new one "ORDER BY"; ignoring case makes the
    // count catch an old line left in place.
    EXPECT_EQ(q.sql.count("ORDER BY", Qt::CaseInsensitive), 1);
    EXPECT_EQ(cmKeys(q), (QStringList{"101", "102", "103"})); // 10,00 5,00 4,00
    q.reorder("S.VL_COMISSAO", false);
    // Reordering a text that was already reordered must replace the line again; ascending gives
    // 4,00, 5,00, 10,00.
    EXPECT_EQ(cmKeys(q), (QStringList{"103", "102", "101"}));
}

TEST_F(CmPickerTest, EachPickerShowsItsCaptionsAndTheOpenRowsOfItsPerson) {
    auto* sf = picker<TFSelecServFunc>(601);
    EXPECT_EQ(sf->windowTitle(), "Seleção de Comissões em aberto (Serviços O.S.)");
    EXPECT_EQ(cmGridKeys(sf), (QStringList{"101", "102", "103"}));
    EXPECT_EQ(sf->rgStatus->title(), "Status do Serviço");
    EXPECT_EQ(sf->rgFechamento->button(2)->text(), "Todas");
    EXPECT_TRUE(sf->rgFechamento->button(2)->isChecked());
    EXPECT_EQ(sf->rgPagamento->button(1)->text(), "O.Ss à Receber");
    // No period applies at first, so the dates stay disabled until rbRealizados is chosen.
    EXPECT_FALSE(sf->dtInicio->isEnabled());
    const QStringList titles = [&] {
        QStringList t;
        for (int c = 0; c < sf->Grade->model()->columnCount(); ++c)
            t << sf->Grade->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    }();
    EXPECT_EQ(titles, (QStringList{"Sel.", "Num. O.S.", "Nome Serviço", "% Comissão", "Vl. Total Serv.",
                                   "Vl. Comissão"}));
    EXPECT_EQ(sf->Grade->model()->index(0, 5).data().toString(), "10,00");
    EXPECT_EQ(sf->Grade->model()->index(0, 2).data().toString(), "ALINHAMENTO DE DIRECAO COMPUTADORIZADO");

    auto* vv = picker<TFSelecVend_Vendas>(611);
    EXPECT_EQ(vv->windowTitle(), "Seleção de Comissões em aberto (Vendas Consolidadas)");
    EXPECT_EQ(cmGridKeys(vv), (QStringList{"201", "202"})); // the quote's row 203 never shows
    // This picker has neither group and leaves the pointers null, so code shared by the pickers
    // must test them before use.
    EXPECT_EQ(vv->rgFechamento, nullptr);
    EXPECT_EQ(vv->rgStatus, nullptr);

    auto* vo = picker<TFSelecVend_OS>(612);
    EXPECT_EQ(vo->windowTitle(), "Seleção de Comissões em aberto (Ordens de Serviço)");
    EXPECT_EQ(cmGridKeys(vo), (QStringList{"303"}));
    EXPECT_EQ(vo->Grade->model()->columnCount(), 10);

    // Person 0 opens an empty list, not everybody's rows.
    auto* none = picker<TFSelecServFunc>(0);
    EXPECT_TRUE(cmGridKeys(none).isEmpty());
}

TEST_F(CmPickerTest, MarksFollowTheListAndKeepKeysOfRowsNotShown) {
    Lista_Selecionados = QStringList{"105", "102"}; // 105 is tied already
    auto* f = picker<TFSelecServFunc>(601);
    // Only 102 is both listed and shown; 105 gets no mark but must stay in the list.
    EXPECT_EQ(cmMarks(f), (QStringList{"", "X", ""}));

    // Space twice unmarks; a double click marks
    pressSpaceOn(f, 0);
    EXPECT_EQ(cmMarks(f), (QStringList{"X", "X", ""}));
    pressSpaceOn(f, 0);
    EXPECT_EQ(cmMarks(f), (QStringList{"", "X", ""}));
    const QRect cell = f->Grade->visualRect(f->Grade->model()->index(2, 1));
    QTest::mouseDClick(f->Grade->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(cmMarks(f), (QStringList{"", "X", "X"}));
    // A newly marked key goes to the end and the key of the hidden row keeps its place.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"105", "102", "103"}));

    // a narrower search: "Seleciona Todos" marks only what is shown, once each
    click(f->rbRealizados);
    EXPECT_TRUE(f->dtInicio->isEnabled());
    EXPECT_TRUE(f->dtInicio->hasFocus());
    f->dtInicio->setDate(QDate(2024, 5, 10));
    f->dtFinal->setDate(QDate(2024, 5, 31));
    choose(f->rgStatus, 1);
    EXPECT_EQ(cmGridKeys(f), (QStringList{"101", "102", "103"})); // a choice alone does not requery
    click(f->spPesquisar);
    // Only the search applies the choices: 101 is not yet done, so status 1 drops it.
    EXPECT_EQ(cmGridKeys(f), (QStringList{"102", "103"}));
    f->qryLista.Last();
    click(f->spSelecionaTodos);
    // Last() had moved to the second row, so record 1 proves that marking all goes back to the
    // top.
    EXPECT_EQ(f->qryLista.RecNo(), 1);
    // Both shown rows were already marked, so adding them blindly would repeat their keys here.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"105", "102", "103"}));
    click(f->spDesmarcaTodos);
    // Unmarking all removes just the shown keys, 102 and 103.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"105"}));
    EXPECT_EQ(cmMarks(f), (QStringList{"", ""}));
    click(f->spSelecionaTodos);

    // back to all: the row not shown meanwhile kept its state, marks survive the requery
    click(f->rbTodos);
    choose(f->rgStatus, 2);
    click(f->spPesquisar);
    // The marks are worked out again from the key list, so 101 comes back unmarked.
    EXPECT_EQ(cmMarks(f), (QStringList{"", "X", "X"}));
    EXPECT_TRUE(Lista_Selecionados.contains("105"));

    // Esc cancels; the list stays as the user left it
    QTest::keyClick(f->Grade, Qt::Key_Escape);
    EXPECT_EQ(f->result(), QDialog::Rejected);
    // Marks go straight into the global list, so cancelling does not undo them; a caller must look
    // at the result.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"105", "102", "103"}));
}

TEST_F(CmPickerTest, ATitleClickSortsBothWaysAndKeepsTheMarks) {
    Lista_Selecionados = QStringList{"101"};
    auto* f = picker<TFSelecServFunc>(601);
    auto header = [f](int c) { return f->Grade->model()->headerData(c, Qt::Horizontal, Qt::BackgroundRole); };
    clickTitle(f, 5); // "Vl. Comissão": 10,00 5,00 4,00
    // The first click on a column sorts ascending, the second descending.
    EXPECT_EQ(cmGridKeys(f), (QStringList{"103", "102", "101"}));
    EXPECT_EQ(header(5).value<QColor>(), QColor(226, 238, 250));
    clickTitle(f, 5);
    EXPECT_EQ(cmGridKeys(f), (QStringList{"101", "102", "103"}));
    EXPECT_EQ(cmMarks(f), (QStringList{"X", "", ""}));
    clickTitle(f, 2); // "Nome Serviço"
    EXPECT_EQ(f->sortedColumn(), 2);
    // A new column starts ascending although the last one was left descending, and the tint leaves
    // the old title.
    EXPECT_FALSE(f->sortedDescending());
    EXPECT_EQ(header(5).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(f->Grade->model()->index(2, 2).data().toString(), "BALANCEAMENTO");
    // neither "Sel." nor the first percentage sorts
    clickTitle(f, 3);
    clickTitle(f, 0);
    EXPECT_EQ(f->sortedColumn(), 2);

    auto* v = picker<TFSelecVend_OS>(611);
    clickTitle(v, 1);
    clickTitle(v, 1);
    EXPECT_EQ(cmGridKeys(v), (QStringList{"302", "301"}));
    click(v->spOk);
    EXPECT_EQ(v->result(), QDialog::Accepted);
}
