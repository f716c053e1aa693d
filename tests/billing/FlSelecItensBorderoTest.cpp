/*
 * Tests the item picker by itself: which items of a contract it offers, how ticks come and go, how
 * it closes and how a title click sorts. The fixture adds items that are open and items ruled out
 * for different reasons. Ticks live in the global Lista_Selecionados, which the picker reads when
 * it opens and changes as rows are ticked, so the tests fill it before opening and compare it
 * afterwards.
 */
#include "DbGrid.h"
#include "FaFactoringFixture.h"
#include "GlobaisU.h"
#include "Query.h"
#include "SelecItensLancBorderoU.h"
#include "WindowInput.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads by row without moving the current record, so the result is the order of the rows on
// screen, also after a sort.
QStringList flItens(TFSelecItensLanc_bordero* f) {
    QStringList keys;
    const int field = f->qryLista.FieldByName("CODIGO").Index();
    for (int row = 0; row < f->qryLista.RecordCount(); ++row)
        keys << f->qryLista.valueAt(row, field).toString();
    return keys;
}

// Column 0 holds "X" for a ticked row and nothing otherwise; entry n belongs to the same row as
// entry n of flItens.
QStringList flMarcas(TFSelecItensLanc_bordero* f) {
    QStringList marks;
    for (int row = 0; row < f->Grade->model()->rowCount(); ++row)
        marks << f->Grade->model()->index(row, 0).data().toString();
    return marks;
}

} // namespace

// Fixture with items 31 to 33 open on contract 1 and 34 to 37 each ruled out in one way: a
// borderô, a movement or another contract.
class FlSelecItensBorderoTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        // Contract 1 comes from the base fixture; this second one exists so that item 37 can
        // belong to it.
        exec(
            "INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, "
            "CHCONTRATANTE_REP1, "
            "TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, PRAZO_RECOMPRATITULOS_HORAS, "
            "QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, VL_CONTRATO, TX_ADVALOREM_INFERIOR, "
            "TX_ADVALOREM_SUPERIOR) VALUES (2, '2026-01-05', '2027-01-05', 1, 1, 3, 10000, 'C', 48, 48, 2, "
            "2, 1, "
            "50000, 1, 2)");
        // The open items are out of order on purpose: by description they run 32, 31, 33 and by
        // due date 33, 32, 31, so a sort by one cannot pass for the other.
        lancamento(31, 1, "MULTA DEVOLUCAO", "D", "50", "2026-03-10");
        lancamento(32, 1, "BONIFICACAO", "C", "20", "2026-03-05");
        lancamento(33, 1, "RECOMPRA \"TITULO\"", "D", "300", "2026-02-28");
        lancamento(34, 1, "TARIFA", "D", "9", "2026-02-20"); // tied to borderô 1 already
        exec("UPDATE TBL_CONTRATO_FAC_ITENS SET CHBORDERO = 1 WHERE CODIGO = 34");
        lancamento(35, 1, "OUTRO BORDERO", "D", "8", "2026-02-20");
        exec("UPDATE TBL_CONTRATO_FAC_ITENS SET CHBORDERO = 2 WHERE CODIGO = 35");
        lancamento(36, 1, "COM MOVIMENTO", "D", "7", "2026-02-20");
        exec("UPDATE TBL_CONTRATO_FAC_ITENS SET CHCOD_MOVIMENTO = 900 WHERE CODIGO = 36");
        lancamento(37, 2, "OUTRO CONTRATO", "D", "6", "2026-02-20");
        // Item 34 plays a code tied before the picker opens. It has no row there, yet it must stay
        // in the list through the ticking and unticking.
        Lista_Selecionados = QStringList{"34"};
    }
    void TearDown() override {
        Lista_Selecionados.clear();
        FaFactoringTest::TearDown();
    }
    // Quotes in the description are doubled to keep the SQL literal whole. The four-string arg
    // fills %2 to %5 in one pass, after the code and before the contract.
    void lancamento(int codigo, int contrato, const char* descricao, const char* tipo, const char* valor,
                    const char* vencimento) {
        exec(QString(
                 "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
                 "DESCRICAO, CHCONTRATO_FAC, CHCHEQUE, TRIBUTADO, PAG) VALUES (%1, '2026-02-02', '%2', '%3', "
                 "%4, "
                 "'%5', %6, NULL, 'S', 'N')")
                 .arg(codigo)
                 .arg(vencimento, tipo, valor, QString(descricao).replace("'", "''"))
                 .arg(contrato));
    }
    // The contract is set by property name before the window shows, since the picker's rows depend
    // on it.
    static TFSelecItensLanc_bordero* abre(int contrato) {
        return input::showForm<TFSelecItensLanc_bordero>(
            [contrato](TFSelecItensLanc_bordero& f) { f.setProperty("Cod_Contrato", contrato); });
    }
    static void clica(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Space acts on the current row, so focus and current cell are set first; column 1 is used
    // because column 0 is the mark.
    static void espaco(TFSelecItensLanc_bordero* f, int row) {
        f->Grade->setFocus();
        f->Grade->setCurrentIndex(f->Grade->model()->index(row, 1));
        QTest::keyClick(f->Grade, Qt::Key_Space);
    }
    static void duploClique(TFSelecItensLanc_bordero* f, int row) {
        const QRect cell = f->Grade->visualRect(f->Grade->model()->index(row, 1));
        QTest::mouseDClick(f->Grade->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The position is the section's left edge in the viewport plus half its width: a column
    // starting at 100 and 60 wide is clicked at 130.
    static void clicaTitulo(TFSelecItensLanc_bordero* f, int column) {
        QHeaderView* h = f->Grade->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    }
};

TEST_F(FlSelecItensBorderoTest, OnlyTheContractsOpenItemsAreOfferedWithTheirColumnsAndNote) {
    auto* f = abre(1);
    EXPECT_EQ(f->windowTitle(), "Seleciona Faturas em aberto");
    // tied to a borderô, with a movement or of another contract: not offered
    EXPECT_EQ(flItens(f), (QStringList{"31", "32", "33"}));
    QStringList titulos;
    for (int c = 0; c < f->Grade->model()->columnCount(); ++c)
        titulos << f->Grade->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Sel.", "Descrição", "Vl. Total", "Tipo Débito/Crédito", "Dt. Vencimento",
                                    "Cód.Título"}));
    // Rows 0, 1 and 2 are items 31, 32 and 33 before any sort.
    EXPECT_EQ(f->Grade->model()->index(2, 1).data().toString(), "RECOMPRA \"TITULO\"");
    EXPECT_EQ(f->Grade->model()->index(0, 2).data().toString(), "50,00");
    EXPECT_EQ(f->Grade->model()->index(1, 3).data().toString(), "C");
    EXPECT_EQ(f->lbNota->text(),
              "Itens disponíveis na seleção abaixo quando possuir Itens em Aberto (sem que tenha gerado a "
              "movimentação financeira) no Cadastro Contratos \nFactoring em \"Faturas em Aberto\"");
    // The window with its frame must fit a screen of 1366 by 768.
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);
    EXPECT_EQ(flMarcas(f), (QStringList{"", "", ""}));

    EXPECT_TRUE(flItens(abre(2)) == QStringList{"37"});
    // A contract code that does not exist gives an empty picker, not an error.
    EXPECT_TRUE(flItens(abre(99)).isEmpty());
}

TEST_F(FlSelecItensBorderoTest, TicksAddAndRemoveCodesAndDesmarcaTodosKeepsThoseTiedBefore) {
    Lista_Selecionados << "32"; // ticked at an earlier opening
    auto* f = abre(1);
    // The ticks are taken from the global list at opening, so 32 appears marked without a click.
    EXPECT_EQ(flMarcas(f), (QStringList{"", "X", ""}));
    espaco(f, 0);
    EXPECT_EQ(flMarcas(f), (QStringList{"X", "X", ""}));
    espaco(f, 0);
    EXPECT_EQ(flMarcas(f), (QStringList{"", "X", ""}));
    duploClique(f, 2);
    EXPECT_EQ(flMarcas(f), (QStringList{"", "X", "X"}));
    // Codes stand in the order they were ticked: 31 was added and taken out again, and 33 went to
    // the end.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"34", "32", "33"}));
    // a ticked row on the light 3-D colour in black
    EXPECT_EQ(f->Grade->model()->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_TRUE(f->Grade->model()->index(2, 1).data(Qt::BackgroundRole).isValid());
    // An unticked row returns no background at all, not white.
    EXPECT_FALSE(f->Grade->model()->index(0, 1).data(Qt::BackgroundRole).isValid());

    // Moves off the first row, so that RecNo 1 after the click shows that the button itself went
    // back there.
    f->qryLista.Last();
    clica(f->spSelecionaTodos);
    EXPECT_EQ(f->qryLista.RecNo(), 1);
    EXPECT_EQ(flMarcas(f), (QStringList{"X", "X", "X"}));
    // Only 31 was missing, so it alone is appended; the codes already there keep their places.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"34", "32", "33", "31"}));
    clica(f->spSelecionaTodos); // twice: each code once
    EXPECT_EQ(Lista_Selecionados.size(), 4);

    f->qryLista.Last();
    clica(f->spDesmarcaTodos);
    EXPECT_EQ(f->qryLista.RecNo(), 1);
    EXPECT_EQ(flMarcas(f), (QStringList{"", "", ""}));
    // Item 32 goes although it was in the list at opening, because it has a row here; 34 has none
    // and stays.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"34"}));

    duploClique(f, 1);
    clica(f->spOk);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(Lista_Selecionados, (QStringList{"34", "32"}));
}

TEST_F(FlSelecItensBorderoTest, CancelaAndEscCloseAsCancelled) {
    auto* f = abre(1);
    espaco(f, 0);
    clica(f->spCancela);
    EXPECT_EQ(f->result(), QDialog::Rejected);
    // Cancelling does not take the ticks back: 31, ticked on row 0, is still in the list.
    EXPECT_EQ(Lista_Selecionados, (QStringList{"34", "31"})); // the opener ignores them after a cancel

    auto* g = abre(1);
    // The key is sent to the grid, which must let Esc through to the dialog.
    QTest::keyClick(g->Grade, Qt::Key_Escape);
    EXPECT_EQ(g->result(), QDialog::Rejected);
    EXPECT_FALSE(g->isVisible());
}

TEST_F(FlSelecItensBorderoTest, ATitleClickSortsBothWaysButNeitherSelNorTheKindRequeries) {
    Lista_Selecionados << "31";
    auto* f = abre(1);
    // The sorted column's title has a light blue background and the others are white, so this
    // reads the sort mark from the header.
    auto fundo = [f](int c) { return f->Grade->model()->headerData(c, Qt::Horizontal, Qt::BackgroundRole); };
    clicaTitulo(f, 1); // "Descrição"
    // Alphabetical: BONIFICACAO (32), MULTA DEVOLUCAO (31), RECOMPRA (33).
    EXPECT_EQ(flItens(f), (QStringList{"32", "31", "33"}));
    EXPECT_EQ(fundo(1).value<QColor>(), QColor(226, 238, 250));
    EXPECT_EQ(fundo(2).value<QColor>(), QColor(Qt::white));
    clicaTitulo(f, 1);
    EXPECT_EQ(flItens(f), (QStringList{"33", "31", "32"}));
    EXPECT_TRUE(f->sortedDescending());
    // The tick follows its code, not its row: 31 was on row 0 at opening and is now on row 1.
    EXPECT_EQ(flMarcas(f), (QStringList{"", "X", ""}));
    EXPECT_TRUE(f->qryLista.SQL().endsWith("ORDER BY C.DESCRICAO DESCENDING"))
        << f->qryLista.SQL().toStdString();
    // Each sort replaces the order line; a second ORDER BY would make the SQL invalid.
    EXPECT_EQ(f->qryLista.SQL().count("ORDER BY", Qt::CaseInsensitive), 1);

    clicaTitulo(f, 2); // "Vl. Total" starts ascending
    EXPECT_FALSE(f->sortedDescending());
    // Amounts compare as numbers: 20, 50, 300.
    EXPECT_EQ(flItens(f), (QStringList{"32", "31", "33"}));
    EXPECT_EQ(fundo(1).value<QColor>(), QColor(Qt::white));
    clicaTitulo(f, 4); // "Dt. Vencimento"
    // Due dates 28 February, 5 March and 10 March.
    EXPECT_EQ(flItens(f), (QStringList{"33", "32", "31"}));
    clicaTitulo(f, 4);
    EXPECT_EQ(flItens(f), (QStringList{"31", "32", "33"}));

    // the kind's title is painted and flips its direction, but the rows stay as they are
    clicaTitulo(f, 3);
    // The column is noted as sorted, yet the rows keep the descending due-date order of the click
    // before.
    EXPECT_EQ(f->sortedColumn(), 3);
    EXPECT_EQ(fundo(3).value<QColor>(), QColor(226, 238, 250));
    EXPECT_EQ(flItens(f), (QStringList{"31", "32", "33"}));
    // "Sel." does nothing
    clicaTitulo(f, 0);
    EXPECT_EQ(f->sortedColumn(), 3);
    EXPECT_EQ(fundo(0).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(flItens(f), (QStringList{"31", "32", "33"}));
}

TEST_F(FlSelecItensBorderoTest, NovoOrderByReplacesOnlyTheLastOrderLine) {
    // The order line is recognised whatever its case, here "Order By", and is written back in
    // capitals with its direction spelled out.
    const QStringList base{"select C.* ", "from T C ", "where X = 1 ", "Order By C.CODIGO"};
    EXPECT_EQ(TFSelecItensLanc_bordero::NovoOrderBy(base, "C.VL_TOTAL", false),
              (QStringList{"select C.* ", "from T C ", "where X = 1 ", "ORDER BY C.VL_TOTAL ASCENDING"}));
    // With two order lines, the earlier one stays untouched.
    const QStringList duas{"select A ", "order by B ", "where Y ", "ORDER BY C"};
    EXPECT_EQ(TFSelecItensLanc_bordero::NovoOrderBy(duas, "C.X", true),
              (QStringList{"select A ", "order by B ", "where Y ", "ORDER BY C.X DESCENDING"}));
    // Without an order line, the new one is added at the end.
    EXPECT_EQ(TFSelecItensLanc_bordero::NovoOrderBy({"select A"}, "A", false),
              (QStringList{"select A", "ORDER BY A ASCENDING"}));
}
