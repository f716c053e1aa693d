/*
 * Keeps the paper size in portrait and swaps the sides only when a page size is asked for, with
 * lengths in millimetres.
 */
#include "PageSetup.h"

#include "ReportError.h"

namespace report {

QSizeF PageSetup::sizeOf(Paper paper) {
    switch (paper) {
    case Paper::Letter:
        return {215.9, 279.4};
    case Paper::Legal:
        return {215.9, 355.6};
    case Paper::A4:
    case Paper::Custom:
        break;
    }
    return {210, 297};
}

void PageSetup::setPaper(Paper paper) {
    paper_ = paper;
    // Custom keeps the current size, which setPaperSize() can change.
    if (paper != Paper::Custom) {
        const QSizeF size = sizeOf(paper);
        width_ = size.width();
        length_ = size.height();
    }
}

void PageSetup::setPaperSize(qreal widthMm, qreal lengthMm) {
    // Written as a negation so that NaN is refused too.
    if (!(widthMm > 0) || !(lengthMm > 0))
        throw ReportError(
            QStringLiteral("Tamanho de papel inválido: %1 x %2 mm.").arg(widthMm).arg(lengthMm));
    width_ = widthMm;
    length_ = lengthMm;
}

void PageSetup::setMargins(const QMarginsF& marginsMm) {
    if (marginsMm.left() < 0 || marginsMm.top() < 0 || marginsMm.right() < 0 || marginsMm.bottom() < 0)
        throw ReportError(QStringLiteral("Margens do relatório inválidas."));
    margins_ = marginsMm;
}

QSizeF PageSetup::pageSize() const {
    return orientation_ == QPageLayout::Landscape ? QSizeF(length_, width_) : QSizeF(width_, length_);
}

QRectF PageSetup::contentRect() const {
    // The default A4 portrait gives 190 x 277 mm starting at (10, 10). Margins that use up the
    // page leave no positive size, which ReportGenerator::run() refuses.
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins_);
}

} // namespace report
