#pragma once

#include "BoundWidget.h"

#include <QLabel>
#include <QPixmap>

namespace ui {

// Picture of a blob field (BMP, JPEG, PNG bytes), scaled into the label keeping its proportions. The
// file's bytes are stored as they are.
class DbImage : public QLabel, public BoundWidget {
    Q_OBJECT
public:
    explicit DbImage(QWidget* parent = nullptr);

    // Stores a picture file in the field; false (nothing written) while read-only or when the file is
    // missing or not a picture.
    bool loadFromFile(const QString& path);
    // Empties the field; false while read-only.
    bool clearImage();
    // The picture shown (null when none).
    const QPixmap& picture() const { return picture_; }

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showValue();
    void showScaled();

    QPixmap picture_;
    QByteArray shownBytes_;
};

} // namespace ui
