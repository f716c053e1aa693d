/*
 * Shows the picture stored in a query field, fitted to the label. showValue decodes the field's
 * bytes only when they differ from shownBytes_, and showScaled draws from the full-size picture_,
 * again on each resize. loadFromFile and clearImage write through the link and then call
 * showValue.
 */
#include "DbImage.h"

#include "Field.h"
#include "Query.h"

#include <QFile>
#include <QImage>

namespace ui {

DbImage::DbImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // Without a minimum of its own, a label cannot be shrunk by its layout below the pixmap it
    // shows.
    setMinimumSize(16, 16);
    connect(&link_, &FieldLink::refreshNeeded, this, &DbImage::showValue);
    connect(&link_, &FieldLink::changed, this, &DbImage::changed);
}

void DbImage::bind(db::Query* query, const QString& fieldName) {
    link_.bind(query, fieldName);
}

void DbImage::showValue() {
    const QVariant v = link_.value();
    const QByteArray bytes = v.isValid() ? link_.field()->AsBytes() : QByteArray();
    if (bytes == shownBytes_) return;
    shownBytes_ = bytes;
    picture_ = QPixmap();
    if (!bytes.isEmpty()) picture_.loadFromData(bytes);
    showScaled();
}

void DbImage::showScaled() {
    if (picture_.isNull()) {
        QLabel::clear();
        return;
    }
    // Scaling from the full-size picture keeps repeated resizes from losing detail. A 400x200
    // picture in a 100x100 label becomes 100x50.
    setPixmap(picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void DbImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!picture_.isNull()) showScaled();
}

bool DbImage::loadFromFile(const QString& path) {
    if (link_.readOnly()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // Decoding serves only as a test here; the field receives the file's bytes unchanged.
    if (QImage::fromData(bytes).isNull()) return false;
    if (!link_.write(bytes)) return false;
    showValue();
    return true;
}

bool DbImage::clearImage() {
    if (link_.readOnly()) return false;
    if (!link_.write(QVariant())) return false;
    showValue();
    return true;
}

} // namespace ui
