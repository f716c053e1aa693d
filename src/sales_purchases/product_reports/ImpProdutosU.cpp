/*
 * Builds three product lists from one layout: both prices, retail only or wholesale only. The
 * public constructors pass a price choice and a title to the protected one, which creates the
 * bands and leaves out the unwanted price column. While printing, the detail band counts the
 * products and the summary shows the count.
 */
#include "ImpProdutosU.h"

#include "Label.h"

using namespace report;

namespace {
const char* const kDinheiroImpProdutos = "#,###,##0.00";
} // namespace

// The shared constructor sets no object name, so each public one sets its own after delegating.
TFImpProdutos::TFImpProdutos(db::Query* produtos, QWidget* parent)
    : TFImpProdutos(produtos, Precos::Ambos, "Listagem de Produtos", parent) {
    setObjectName("FImpProdutos");
}

// The title is used twice: at once for the report and later, from titulo_, when the title band is
// printed.
TFImpProdutos::TFImpProdutos(db::Query* produtos, Precos precos, const QString& titulo, QWidget* parent)
    : TFImpModelo(parent), dsProdutos(produtos), titulo_(titulo) {
    Qr.setTitle(titulo);
    Qr.setDataSource(&dsProdutos);
    ReportColumns::landscape(*this);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 6);
    DetailBand1 = &Qr.addBand(BandKind::Detail, 4.5);
    ReportColumns::add(header, 0.5, *DetailBand1,
                       {{"Ref.", "REFERENCIA", 0, 26},
                        {"Produto", "NOME", 28, 82},
                        {"Grupo", "GRUPO", 112, 30},
                        {"Sub-Grupo", "SUBGRUPO", 144, 30},
                        {"Categoria", "CATEGORIA", 176, 30},
                        {"Est.", "ESTFISICO_REAL", 206, 16, "#0.00"},
                        {"Un.", "SIGLA", 224, 10}});
    // The price columns are added separately, onto the same two bands. Retail is left out only in
    // the wholesale list.
    if (precos != Precos::Atacado)
        ReportColumns::add(header, 0.5, *DetailBand1,
                           {{"Varejo", "PRECOVENDA", 235, 20, kDinheiroImpProdutos}});
    // Beside retail, which covers 235 to 255, wholesale stands at 257; alone it moves to 235, so
    // no gap remains.
    if (precos != Precos::Varejo)
        ReportColumns::add(
            header, 0.5, *DetailBand1,
            {{"Atacado", "PRECOATACADO", precos == Precos::Ambos ? 257.0 : 235.0, 20, kDinheiroImpProdutos}});
    // Counted after printing, so a suppressed line is not included.
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        if (printed) ++Qtde_Produtos;
    });

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 8);
    ReportColumns::text(*SummaryBand1, QRectF(0, 2, 35, 5), "Total de Produtos:", 8, true);
    lbTotal = &ReportColumns::text(*SummaryBand1, QRectF(36, 2, 30, 5), "0", 8, true);
    lbTotal->setName("lbTotal");
    SummaryBand1->setBeforePrint(
        [this](Band&, bool&) { lbTotal->setCaption(QString::number(Qtde_Produtos)); });
}

// Starts the count again for each run; the total would otherwise include the products of the run
// before.
void TFImpProdutos::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Qtde_Produtos = 0;
}

// Uses the stored title, since the three lists share this handler.
void TFImpProdutos::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(titulo_);
}

TFImpProdutosVarejo::TFImpProdutosVarejo(db::Query* produtos, QWidget* parent)
    : TFImpProdutos(produtos, Precos::Varejo, "Listagem de Produtos (Varejo)", parent) {
    setObjectName("FImpProdutosVarejo");
}

TFImpProdutosAtacado::TFImpProdutosAtacado(db::Query* produtos, QWidget* parent)
    : TFImpProdutos(produtos, Precos::Atacado, "Listagem de Produtos (Atacado)", parent) {
    setObjectName("FImpProdutosAtacado");
}
