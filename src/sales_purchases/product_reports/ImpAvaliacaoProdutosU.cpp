/*
 * Lays out and fills the landscape stock valuation. The constructor builds the bands and hangs
 * handlers on them; nothing is computed until the report runs. For each product the detail handler
 * multiplies out the stock values, writes them into three labels and adds the row to the running
 * sums. The summary then shows those sums, which is why they are cleared before each run.
 */
#include "ImpAvaliacaoProdutosU.h"

#include "Label.h"
#include "ReportColumns.h"

using namespace report;
using ReportFigures::formatted;

namespace {
const QString kTitulo = "Avaliação de Estoque";
const QString kDinheiro = "#,###,##0.00";
} // namespace

TFImpAvaliacaoProdutos::TFImpAvaliacaoProdutos(db::Query* produtos, QWidget* parent)
    : TFImpModelo(parent), dsProdutos(produtos), produtos_(produtos) {
    setObjectName("FImpAvaliacaoProdutos");
    Qr.setTitle(kTitulo);
    Qr.setDataSource(&dsProdutos);
    ReportColumns::landscape(*this);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 6);
    DetailBand1 = &Qr.addBand(BandKind::Detail, 4.5);
    // Each entry gives caption, field, left edge, width and, for numbers, a format. The price
    // columns leave gaps for the computed ones: retail ends at 184 and wholesale starts at 204, so
    // "Est * Varejo" fits at 185 with a width of 18.
    ReportColumns::add(header, 0.5, *DetailBand1,
                       {{"Ref.", "REFERENCIA", 0, 18},
                        {"Produto", "NOME", 19, 60},
                        {"Grupo", "GRUPO", 80, 24},
                        {"Sub-Grupo", "SUBGRUPO", 105, 24},
                        {"Categoria", "CATEGORIA", 130, 24},
                        {"Est.", "ESTFISICO_REAL", 154, 12, "#0.00"},
                        {"Vl. Varejo", "PRECOVENDA", 167, 17, "#,###,##0.00"},
                        {"Vl. Atacado", "PRECOATACADO", 204, 17, "#,###,##0.00"},
                        {"Vl. Compra", "PRECOCOMPRA", 241, 17, "#,###,##0.00"}},
                       6.5);
    // Each row carries the address of a label member, so the loop can create the label and store
    // it in the right member. The members stay null until then, and the detail handler relies on
    // all three being set.
    struct {
        const char* titulo;
        qreal left;
        Label** valor;
    } calculados[] = {{"Est * Varejo", 185, &lbEstVarejo},
                      {"Est * Atacado", 222, &lbEstAtacado},
                      {"Est * Compra", 259, &lbEstCompra}};
    for (auto& c : calculados) {
        ReportColumns::number(header, QRectF(c.left, 0.5, 18, 4.5), 6.5, true).setCaption(c.titulo);
        *c.valor = &ReportColumns::number(*DetailBand1, QRectF(c.left, 0.3, 18, 4), 6.5);
    }
    // Runs for the query's current row, before the band is drawn, so the captions set here belong
    // to the line about to appear. The sums grow here as well, whereas the count waits until the
    // band has been printed.
    DetailBand1->setBeforePrint([this](Band&, bool&) {
        const db::Money estoque = produtos_->FieldByName("ESTFISICO_REAL").AsMoney();
        const db::Money varejo = produtos_->FieldByName("PRECOVENDA").AsMoney();
        const db::Money atacado = produtos_->FieldByName("PRECOATACADO").AsMoney();
        const db::Money compra = produtos_->FieldByName("PRECOCOMPRA").AsMoney();
        lbEstVarejo->setCaption(formatted(ReportFigures::stockValue(estoque, varejo), kDinheiro));
        lbEstAtacado->setCaption(formatted(ReportFigures::stockValue(estoque, atacado), kDinheiro));
        lbEstCompra->setCaption(formatted(ReportFigures::stockValue(estoque, compra), kDinheiro));
        Somas.add(estoque, varejo, atacado, compra);
    });
    // A band that was not printed does not count as a product.
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        if (printed) ++Qtde_Produtos;
    });

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 36);
    ReportColumns::text(*SummaryBand1, QRectF(0, 2, 35, 5), "Total de Produtos:", 8, true);
    lbTotal = &ReportColumns::text(*SummaryBand1, QRectF(36, 2, 30, 5), "0", 8, true);
    lbTotal->setName("lbTotal");
    // Same scheme as above, with an object name for each label as well. The order of the rows is
    // the order of the lines on paper.
    struct {
        const char* titulo;
        Label** valor;
        const char* nome;
    } linhas[] = {{"Somatorio (Est * Varejo)", &lbSomaVarejo, "lbSomaVarejo"},
                  {"Somatorio (Est * Atacado)", &lbSomaAtacado, "lbSomaAtacado"},
                  {"Somatorio (Est * Compra)", &lbSomaCompra, "lbSomaCompra"},
                  {"Lucro Total (Vl. Varejo - Vl. Compra) =", &lbLucroVarejo, "lbLucroVarejo"},
                  {"Lucro Total (Vl. Atacado - Vl. Compra) =", &lbLucroAtacado, "lbLucroAtacado"}};
    // Five lines at a step of 5.5 start at 8, 13.5, 19, 24.5 and 30. The last one ends at 35,
    // inside the band's height of 36; another line needs a taller band.
    qreal top = 8;
    for (auto& l : linhas) {
        ReportColumns::text(*SummaryBand1, QRectF(150, top, 70, 5), QString::fromUtf8(l.titulo), 8, true);
        *l.valor = &ReportColumns::number(*SummaryBand1, QRectF(222, top, 30, 5), 8, true);
        (*l.valor)->setName(l.nome);
        top += 5.5;
    }
    // The totals are read here and not in the constructor, because they are complete only after
    // the last detail row.
    SummaryBand1->setBeforePrint([this](Band&, bool&) {
        lbTotal->setCaption(QString::number(Qtde_Produtos));
        lbSomaVarejo->setCaption(formatted(Somas.varejo, kDinheiro));
        lbSomaAtacado->setCaption(formatted(Somas.atacado, kDinheiro));
        lbSomaCompra->setCaption(formatted(Somas.compra, kDinheiro));
        lbLucroVarejo->setCaption(formatted(Somas.lucroVarejo(), kDinheiro));
        lbLucroAtacado->setCaption(formatted(Somas.lucroAtacado(), kDinheiro));
    });
}

// The same object can run more than once, so count and sums start from zero each time; otherwise a
// second run would add to the totals of the first.
void TFImpAvaliacaoProdutos::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Qtde_Produtos = 0;
    Somas = {};
}

// The caption is set after the base handler, so this title is the one that stays.
void TFImpAvaliacaoProdutos::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(kTitulo);
}
