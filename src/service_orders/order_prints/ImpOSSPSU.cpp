/*
 * The constructor lays the short order block over a summary band of evenly spaced rules, with a
 * heading above and a place for the total below.
 */
#include "ImpOSSPSU.h"

#include "Label.h"
#include "ShapeItem.h"

using namespace report;

namespace {

constexpr qreal kLinha = 6;

} // namespace

TFImpOSSPS::TFImpOSSPS(QWidget* parent)
    : ServiceOrderPrint(QStringLiteral("O.S sem produtos e serviços"), true, parent) {
    setObjectName("FImpOSSPS");

    DetailBand1 = &Qr.addBand(BandKind::Detail, 0);
    DetailBand1->setHeight(addBlock(*DetailBand1, 1, Block::Short) + 1);

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 8 + kLinhas * kLinha + 10);
    SummaryBand1->add<Label>(QRectF(0, 2, 90, 5), QStringLiteral("Peças e Serviços Realizados:"))
        .setFont(font(9, true));
    // Rules fall at 8, 14 and so on to 182. The total starts at 186 and the band is 198 high, all
    // derived from kLinhas and kLinha.
    for (int i = 1; i <= kLinhas; ++i)
        SummaryBand1->add<ShapeItem>(QRectF(0, 2 + i * kLinha, 190, 1), Shape::HorizontalLine, 0.5);
    SummaryBand1->add<Label>(QRectF(130, 6 + kLinhas * kLinha, 60, 5), QStringLiteral("Total........:"))
        .setFont(font(9, true));
}
