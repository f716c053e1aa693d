/*
 * Shows the bytes of the bound field as a picture. The full-size decoded picture is kept apart
 * from the scaled copy on the label, and loading or clearing writes the field first and then shows
 * it through showValue.
 */
#include "DbImage.h"

#include "Field.h"
#include "Query.h"

#include <QFile>
#include <QImage>

namespace ui {

DbImage::DbImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // An explicit minimum lets the label shrink below its pixmap's size.
    setMinimumSize(16, 16);
    connect(&link(), &FieldLink::refreshNeeded, this, &DbImage::showValue);
    connect(&link(), &FieldLink::changed, this, &DbImage::changed);
}

void DbImage::showValue() {
    const QVariant v = link().value();
    const QByteArray bytes = v.isValid() ? link().field()->AsBytes() : QByteArray();
    // Unchanged bytes are not decoded again on a refresh.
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
    // Scaled from the original each time, so repeated resizing loses no quality.
    setPixmap(picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void DbImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!picture_.isNull()) showScaled();
}

bool DbImage::loadFromFile(const QString& path) {
    if (link().readOnly()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // Decoded only as a test; the file's own bytes are written.
    if (QImage::fromData(bytes).isNull()) return false;
    if (!link().write(bytes)) return false;
    showValue();
    return true;
}

bool DbImage::clearImage() {
    if (link().readOnly()) return false;
    if (!link().write(QVariant())) return false;
    showValue();
    return true;
}

} // namespace ui
