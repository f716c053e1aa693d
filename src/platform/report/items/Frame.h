#pragma once

#include <QColor>

namespace report {

// Borders drawn on chosen sides of an item or band; width in points.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    qreal width = 1;
    QColor color = Qt::black;

    static Frame all(qreal width = 1) { return Frame{true, true, true, true, width, Qt::black}; }
    bool any() const { return left || top || right || bottom; }
};

} // namespace report
