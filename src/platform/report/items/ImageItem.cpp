/*
 * Resolves a picture in two stages. prepare() fills prepared_ from whichever source is set, a
 * field, a file or a direct image, and paintContent() emits that copy as one image element, so
 * prepare() has to run first for each row. The setters clear the other sources, because prepare()
 * tests the field name first, then the file name.
 */
#include "ImageItem.h"

#include "ItemSink.h"
#include "PrintContext.h"

#include <QFileInfo>
#include <QPixmap>

namespace report {

ImageItem::ImageItem(const QRectF& geometryMm, ImageFit fit) : ReportItem(geometryMm), fit_(fit) {}

void ImageItem::setFieldName(const QString& field) {
    fieldName_ = field;
    fileName_.clear();
    image_ = QImage();
}

void ImageItem::setFileName(const QString& path) {
    fileName_ = path;
    fieldName_.clear();
    image_ = QImage();
    // An invalid stamp together with the null image makes the next prepare() load the file, even
    // when the same path is set again.
    fileStamp_ = QDateTime();
}

void ImageItem::setImage(const QImage& image) {
    image_ = image;
    fieldName_.clear();
    fileName_.clear();
}

void ImageItem::prepare(const PrintContext& context) {
    if (!fieldName_.isEmpty()) {
        const QVariant value = context.value(fieldName_);
        if (value.typeId() == QMetaType::QImage) {
            prepared_ = value.value<QImage>();
        } else if (value.typeId() == QMetaType::QPixmap) {
            prepared_ = value.value<QPixmap>().toImage();
        } else {
            // The same bytes row after row decode once.
            const QByteArray bytes = value.toByteArray();
            // The empty test clears the picture even when lastBytes_ is already empty, as it is
            // before the first row.
            if (bytes != lastBytes_ || bytes.isEmpty()) {
                lastBytes_ = bytes;
                prepared_ = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
            }
        }
    } else if (!fileName_.isEmpty()) {
        const QFileInfo info(fileName_);
        const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
        // Reloads when the file changes, appears or disappears; a file that exists but gave no
        // image is tried again at each prepare().
        if (stamp != fileStamp_ || (image_.isNull() && stamp.isValid())) {
            fileStamp_ = stamp;
            image_ = stamp.isValid() ? QImage(fileName_) : QImage();
        }
        prepared_ = image_;
    } else {
        prepared_ = image_;
    }
}

void ImageItem::paintContent(const QRectF& rect, ItemSink& sink) const {
    if (prepared_.isNull() || rect.isEmpty()) return;
    DisplayItem item;
    item.kind = DisplayItem::Kind::Image;
    if (fit_ == ImageFit::Stretch) {
        item.rect = rect;
        item.setImage(prepared_);
    } else {
        // Size of a pixel from the image's own density, or 96 per inch when it has none: 11811
        // dots per metre gives about 0.0847 mm, so 600 pixels span about 50.8 mm.
        const qreal mmPerPixelX =
            prepared_.dotsPerMeterX() > 0 ? 1000.0 / prepared_.dotsPerMeterX() : 25.4 / 96.0;
        const qreal mmPerPixelY =
            prepared_.dotsPerMeterY() > 0 ? 1000.0 / prepared_.dotsPerMeterY() : 25.4 / 96.0;
        QRectF natural(0, 0, prepared_.width() * mmPerPixelX, prepared_.height() * mmPerPixelY);
        natural.moveCenter(rect.center());
        const QRectF visible = natural.intersected(rect);
        if (visible.isEmpty()) return;
        if (visible == natural) {
            item.setImage(prepared_);
        } else {
            // The visible part goes back to pixels relative to the picture's corner. That 50.8 mm
            // picture in a 30 mm box loses 10.4 mm on the left, so the copy starts at pixel 123
            // and is 354 wide. At least one pixel is kept, since rounding a sliver could give
            // zero.
            const QRect source(qRound((visible.left() - natural.left()) / mmPerPixelX),
                               qRound((visible.top() - natural.top()) / mmPerPixelY),
                               qMax(1, qRound(visible.width() / mmPerPixelX)),
                               qMax(1, qRound(visible.height() / mmPerPixelY)));
            item.setImage(prepared_.copy(source));
        }
        item.rect = visible;
    }
    sink.add(std::move(item));
}

} // namespace report
