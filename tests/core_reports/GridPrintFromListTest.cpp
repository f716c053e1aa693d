/*
 * Checks that the print button of a list form prints the very page the list shows. The test
 * registers a small list over the fixture's scratch table, opens it through Abre_Form and asks the
 * database for the count and sums of as many rows as the grid holds. It then clicks the button
 * inside printGrid(), which exports the preview to PDF, and compares the PDF's text with those
 * figures.
 */
#include "GridPrintSupport.h"

#include "DbGrid.h"
#include "LtModeloU.h"
#include "WindowSpec.h"

#include <QToolButton>

namespace {

// A list over the grid print's scratch table, with two money columns and one formatted "#.00".
class TFLtGridTeste : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec() {
        static const ListSpec spec = [] {
            ListSpec s;
            s.caption = "Listagem de Vendas do Dia";
            s.screen = 957;
            s.query.select = "G.CODIGO, G.NOME, G.CRIADO, G.QTD, G.VALOR, G.DESCONTO";
            s.query.from = "TBL_GRID_TESTE G";
            s.query.orderBy = "G.CODIGO";
            s.table = "TBL_GRID_TESTE";
            s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                         {"NOME", "Nome", SearchKind::Text, 30},
                         {"CRIADO", "Criado", SearchKind::None, 16},
                         {"QTD", "Qtd.", SearchKind::None, 6},
                         {"VALOR", "Valor", SearchKind::None, 12},
                         {"DESCONTO", "Desconto", SearchKind::None, 10}};
            return s;
        }();
        return spec;
    }
    // The formats are set through the base's field(), so its constructor has to run with the spec
    // first.
    TFLtGridTeste() : TFLtModelo(Spec()) {
        field("VALOR").DisplayFormat = "#,###,##0.00";
        field("DESCONTO").DisplayFormat = "#.00";
    }
};

} // namespace

TEST_F(GridPrintTest, ImprimeListagemPrintsThePageTheListShows) {
    FormRegistry::add<TFLtGridTeste>();
    // 957 is the screen number in the spec above, so these rights are the ones for this list.
    setRights(957, "X", "X", "X", "X");
    auto* list = static_cast<TFLtModelo*>(Abre_Form(QStringLiteral("TFLtGridTeste"), 1, nullptr));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    const int shown = list->Grid1->model()->rowCount();
    ASSERT_GT(shown, 0);

    // The page the grid shows, summed by the database.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    // The limit sits in the inner select because the aggregates return a single row: outside,
    // "first" would cut nothing and the sums would cover the whole table. The order matches the
    // list's own, so both take the same rows.
    q.setSQL(
        QStringLiteral("select count(*), sum(VALOR), sum(DESCONTO) from (select first %1 VALOR, DESCONTO "
                       "from TBL_GRID_TESTE order by CODIGO)")
            .arg(shown));
    q.Open();
    const db::Money valor = q.Fields(1).AsMoney(), desconto = q.Fields(2).AsMoney();
    ASSERT_EQ(q.Fields(0).AsInteger(), shown);
    q.Close();
    t.Commit();

    auto* button = list->findChild<QToolButton*>(QStringLiteral("spbtn_listarel"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << "the grid print is registered";
    const GridPrint print = printGrid([&] { QTest::mouseClick(button, Qt::LeftButton); });

    for (const char* caption : {"Código", "Nome", "Criado", "Qtd.", "Valor", "Desconto"})
        EXPECT_TRUE(print.pdfText.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(print.pdfText.contains(QStringLiteral("Listagem de Vendas do Dia")));
    // This is row 7 of the scratch table, so the list must have loaded at least seven rows.
    EXPECT_TRUE(print.pdfText.contains(QStringLiteral("D'Ávila \"Peças\"")));
    EXPECT_EQ(totalRecords(print.pdfText), shown);
    EXPECT_TRUE(print.pdfText.contains(money(valor))) << money(valor).toStdString();
    EXPECT_TRUE(print.pdfText.contains(money(desconto))) << money(desconto).toStdString();
    EXPECT_EQ(Dados_Listagem_Grid.titulo, QStringLiteral("Listagem de Vendas do Dia"));
    list->close();
}

#include "GridPrintFromListTest.moc"
