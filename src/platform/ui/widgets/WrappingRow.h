#pragma once

#include <QHBoxLayout>

namespace ui {

// A row of tools: laid out as a plain row while it fits, else wrapped onto further lines (its stretches
// dropped), so that no tool falls off a narrow window's edge.
class WrappingRow : public QHBoxLayout {
public:
    using QHBoxLayout::QHBoxLayout;

    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    QSize minimumSize() const override;

private:
    bool fitsOneLine(int width) const;
    // Places the items within `rect` line by line (when `place`); returns the height taken.
    int flow(const QRect& rect, bool place) const;
};

} // namespace ui
