#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

// Horizontal strip heading a section: a left-to-right gradient with a caption on the left.
class GradientHeader : public QWidget {
    Q_OBJECT
public:
    explicit GradientHeader(QWidget* parent = nullptr);
    explicit GradientHeader(const QString& caption, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    void setColors(const QColor& start, const QColor& end);
    const QColor& startColor() const { return start_; }
    const QColor& endColor() const { return end_; }
    void setTextColor(const QColor& color);
    const QColor& textColor() const { return text_; }

    // Colours that new strips take (the program's visual scheme).
    static void setDefaultColors(const QColor& start, const QColor& end, const QColor& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor start_;
    QColor end_;
    QColor text_;
};

} // namespace ui
