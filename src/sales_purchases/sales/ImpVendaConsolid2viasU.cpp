/*
 * Lays out two copies of a sale on one sheet by using the blocks of SaleDocumentPrint twice. The
 * constructor adds the bands in printing order: the customer's copy, the optional footer text, the
 * cut line with the second heading, then the issuer's copy. Texts and conditions known only at
 * printing are settled in the before-print handlers.
 */
#include "ImpVendaConsolid2viasU.h"

#include "Label.h"
#include "ShapeItem.h"
#include "SystemDataItem.h"

using namespace report;

TFImpVendaConsolid2vias::TFImpVendaConsolid2vias(QWidget* parent) : SaleDocumentPrint(parent) {
    setObjectName("FImpVendaConsolid2vias");
    sloganPontos_ = 9;
    lbTitulo->setWidth(70);
    lbVia = &label(*TitleBand1, QRectF(105, 20, 40, 6), "Via do Cliente", 10, true, true);
    lbVia->setName("lbVia");

    // The customer's copy.
    DetailBand1 = &Qr.addBand(BandKind::Detail, 0);
    DetailBand1->setHeight(addCustomerBlock(*DetailBand1, 0, false));
    addLines();
    Band& autorizacao = addBlock(16);
    addConfirmation(autorizacao, 0.5, false);
    // Imprime_Autorizacao is read when the band prints, so it can be set after the form is made.
    autorizacao.setBeforePrint([this](Band&, bool& print) { print = Imprime_Autorizacao; });

    // The footer text, when configured, then the cut line and the issuer's heading.
    Band& rodape = addBlock(7);
    rodape.add<ShapeItem>(QRectF(0, 0, 190, 1), Shape::HorizontalLine, 2);
    lbRodape2 = &label(rodape, QRectF(0, 1.5, 190, 5), QString(), 10);
    lbRodape2->setName("lbRodape2");
    lbRodape2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // With no footer text the whole band is skipped, its line included.
    rodape.setBeforePrint([this](Band&, bool& print) {
        lbRodape2->setCaption(Rodape_Relatorio);
        print = !Rodape_Relatorio.isEmpty();
    });

    Band& separador = addBlock(0);
    separador.add<ShapeItem>(QRectF(0, 1, 190, 1), Shape::HorizontalLine, 1);
    label(separador, QRectF(150, 2, 40, 3.5), "Corte aqui", 7).setAlignment(Qt::AlignRight);
    lbTitulo2 = &label(separador, QRectF(0, 5, 95, 7), QString(), 14, true);
    lbTitulo2->setName("lbTitulo2");
    label(separador, QRectF(96, 6, 13, 5), "Núm.:", 10, true);
    auto& codigo = field(separador, QRectF(109, 6, 16, 5), "CODIGO", 10);
    codigo.setFont(QFont("Arial", 10, QFont::Bold));
    auto& data = separador.add<SystemDataItem>(QRectF(125, 6, 34, 5), SystemData::Date, "Data: ");
    data.setFont(QFont("Arial", 9));
    label(separador, QRectF(160, 6, 30, 5), "Via do Emitente", 9, true, true).setAlignment(Qt::AlignRight);
    // The customer block starts at 12.5, below the cut line and the title, so that offset is added
    // to the height returned: a block of 30 makes a band of 42.5.
    separador.setHeight(addCustomerBlock(separador, 12.5, true) + 12.5);

    // The issuer's copy.
    addLines();
    SummaryBand1 = &Qr.addBand(BandKind::Summary, 17);
    addConfirmation(*SummaryBand1, 1, true);
}

// The base runs first, so switching the page footer off stands over whatever the base did with it.
void TFImpVendaConsolid2vias::QrBeforePrint() {
    SaleDocumentPrint::QrBeforePrint();
    // The footer text goes with the cut line, not at the foot of the page.
    PageFooterBand1->setEnabled(false);
}

// The title is copied after the base has run, so both copies carry the same one.
void TFImpVendaConsolid2vias::TitleBand1BeforePrint(Band& band, bool& printBand) {
    SaleDocumentPrint::TitleBand1BeforePrint(band, printBand);
    lbTitulo2->setCaption(lbTitulo->caption());
}
