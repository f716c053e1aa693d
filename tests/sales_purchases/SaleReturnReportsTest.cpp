#include "Clock.h"
#include "PeriodBox.h"
#include "RelABCU.h"
#include "RelLucroProdU.h"
#include "RelLucroU.h"
#include "RelProdporCliU.h"
#include "RelVendaU.h"
#include "SalesReportsFixture.h"

#include <QComboBox>

namespace {

// March 2025: ten oil filters bought at 8,00; a sale of two filters at 12,50 and a brake pad at 27,00
// (52,00); an order with two pads at 74,50 (149,00): 201,00 sold. Three filters at 12,50 (37,50) go back
// to the supplier on a consolidated sale of kind "Devolução".
class SaleReturnReportsTest : public SalesReportsTest {
protected:
    void SetUp() override {
        SalesReportsTest::SetUp();
        setRights(TFRelVenda::kScreen, "X", "X", "X", "X");
        cliente(2, "AUTOPECAS SUL", 2);
        produto(1, "FILTRO DE OLEO", "F-1", 0, "12.5", "0", "8");
        produto(2, "PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR", "P-2", 0, "27", "0", "15");
        compra(1, "2025-03-02", 1, "10", "8");
        venda(1, 2, "2025-03-05");
        linhaVenda(1, 1, "2", "12.5", "8");
        linhaVenda(1, 2, "1", "27", "15");
        ordemServico(1, "2025-03-10");
        peca(1, 2, "2", "74.5", "15");
        venda(2, 2, "2025-03-12", 2);
        exec("UPDATE TBL_VENDA SET TIPO_SAIDA = 'D' WHERE CODIGO = 2");
        linhaVenda(2, 1, "3", "12.5", "8");
        os::Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
    }
    void TearDown() override {
        SalesReportsTest::TearDown();
        os::Clock::reset();
    }
    static void marco(PeriodBox* p) {
        choose(p->rgPeriodo, 1);
        p->dtInicio->setDate(QDate(2025, 3, 1));
        p->dtFinal->setDate(QDate(2025, 3, 31));
    }
    // The listed rows of the dialog's query, the columns given joined by "|".
    static QStringList linhas(TFRelModelo* f, const QStringList& colunas) {
        QStringList out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next()) {
            QStringList l;
            for (const QString& c : colunas)
                l << f->qryPrincipal.FieldByName(c).AsString();
            out << l.join("|");
        }
        return out;
    }
};

} // namespace

// The goods returned to the supplier are sold in no report: the stock ranking, the profit with products,
// the products' movement, the products per customer and the sales listing count the sale and the order
// only.
TEST_F(SaleReturnReportsTest, GoodsReturnedToTheSupplierAreNotSold) {
    {
        SCOPED_TRACE("Curva ABC de Estoque");
        auto* f = qobject_cast<RankingDialog*>(FormRegistry::create("TFRelABCProd_QTD", nullptr));
        ASSERT_NE(f, nullptr);
        f->show();
        marco(f->gbPeriodo);
        QStringList listadas;
        auto pages = ok(f, [&](TFPreview*) {
            listadas = linhas(f, {"PRODUTO", "QTD", "VL_TOTAL_VENDA", "VL_TOTAL_COMPRA"});
        });
        ASSERT_TRUE(pages);
        // the ranking keeps the first 35 characters of a name
        EXPECT_EQ(listadas,
                  (QStringList{"PASTILHA DE FREIO DIANTEIRA CERAMIC|3|176|45", "FILTRO DE OLEO|2|25|16"}));
        EXPECT_TRUE(printed(*pages).contains("201,00"));
        EXPECT_FALSE(printed(*pages).contains("238,50"));
        delete f;
    }
    {
        SCOPED_TRACE("Lucro com Produtos");
        auto* f = dialog<TFRelLucroProd>();
        marco(f->gbPeriodo);
        QStringList listadas;
        auto pages = ok(f, [&](TFPreview*) {
            listadas = linhas(f, {"PRODUTO", "QTD_VENDA", "VL_UNIT_VENDA", "PR_CUSTO_VENDA"});
        });
        ASSERT_TRUE(pages);
        EXPECT_EQ(listadas, (QStringList{"FILTRO DE OLEO|2|25|16",
                                         "PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR|1|27|15"}));
        delete f;
    }
    {
        SCOPED_TRACE("Movimentação de produtos");
        auto* f = dialog<TFRelLucro>();
        QStringList listadas;
        auto pages = ok(f, [&](TFPreview*) {
            listadas = linhas(f, {"NOME_PROD", "QTD_ENTRADA", "QTD_SAIDA", "VALOR_T_SAIDA", "VALOR_LUCRO"});
        });
        ASSERT_TRUE(pages);
        EXPECT_EQ(listadas, (QStringList{"FILTRO DE OLEO|10|2|25|9",
                                         "PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR|0|3|176|131"}));
        delete f;
    }
    {
        SCOPED_TRACE("Listagem de Produtos por Clientes");
        auto* f = dialog<TFRelProdporCli>();
        QStringList clientes;
        auto pages = ok(f, [&](TFPreview*) { clientes = linhas(f, {"CLIENTE"}); });
        ASSERT_TRUE(pages);
        EXPECT_EQ(clientes, (QStringList{"JOAO BATISTA DE OLIVEIRA SANTOS FILHO",
                                         "JOAO BATISTA DE OLIVEIRA SANTOS FILHO",
                                         "JOAO BATISTA DE OLIVEIRA SANTOS FILHO"}));
        EXPECT_EQ(rightOf(*pages, "Soma das Vendas :"), "201,00");
        delete f;
    }
    {
        SCOPED_TRACE("Listagem de Vendas");
        auto* f = dialog<TFRelVenda>();
        QStringList vendas;
        auto pages = ok(f, [&](TFPreview*) { vendas = linhas(f, {"CODIGO"}); });
        ASSERT_TRUE(pages);
        EXPECT_EQ(vendas, QStringList{"1"});
        EXPECT_EQ(rightOf(*pages, "Soma das Vendas :"), "52,00");
        delete f;
    }
}

// The product's history lists the filters bought and sold, not those sent back; its last sale date is the
// sale's, and follows a sale made a return or a sale again.
TEST_F(SaleReturnReportsTest, TheProductHistoryAndTheLastSaleDateLeaveTheReturnOut) {
    EXPECT_EQ(rows("select ORIGEM, NUMERO, QTD from HIST_PRODUTO(1, '2025-03-01', '2025-03-31')"),
              (QStringList{"Compra||10", "Venda|1|2"}));
    const QString ultima = "select coalesce(ULTVENDA, '') from TBL_PRODUTO where CODIGO = 1";
    EXPECT_EQ(rows(ultima), QStringList{"2025-03-05"});
    exec("UPDATE TBL_VENDA SET TIPO_SAIDA = 'D' WHERE CODIGO = 1");
    EXPECT_EQ(rows(ultima), QStringList{""});
    exec("UPDATE TBL_VENDA SET TIPO_SAIDA = 'V' WHERE CODIGO = 2");
    EXPECT_EQ(rows(ultima), QStringList{"2025-03-12"});
}
