#pragma once

#include "Label.h"

#include <QPoint>

#include <functional>

// A report label printed at any angle (the vertical texts of the trade-bill forms). The box is worked
// out from the text's size on the page each time it prints; while Impressao_NP is "NP" the text starts
// higher up.
class TQRRotuloGirado : public report::Label {
public:
    // May replace the caption printed this time.
    using PrintEvent = std::function<void(TQRRotuloGirado& label, QString& caption)>;

    // "MS Sans Serif" and "System" become "Arial": the rotation needs an outline font.
    TQRRotuloGirado(const QRectF& geometryMm, const QString& caption,
                    const QFont& font = QFont(QStringLiteral("Arial"), 10));

    // Degrees counter-clockwise; 45 when created. Kept as the remainder of 360 with the value's sign.
    int Angle() const { return angle_; }
    void setAngle(int degrees);

    // The box follows the turned text instead of the label's size.
    bool AutoSize = false;
    // Without it the box is filled with Color.
    bool Transparent = false;
    QColor Color = Qt::white;
    PrintEvent OnPrint;

    // The box of a text w x h turned by `angle`, and where the text starts in it (device units).
    struct Box {
        int width = 0;
        int height = 0;
        QPoint start;
    };
    static Box boxOf(int angle, qreal w, qreal h);
    // How far the text starts higher while the trade-bill forms print.
    static int npShift(int startY);

protected:
    Content content(const report::PrintContext& context) const override;
    void paintContent(const QRectF& rect, report::ItemSink& sink) const override;

private:
    int angle_ = 45;
};
