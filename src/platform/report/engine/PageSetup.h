#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace report {

enum class Paper { A4, Letter, Legal, Custom };

// Paper, orientation, margins (millimetres) and copies of a report. The paper keeps its kind (the
// printer's paper code) when its size is changed, as for "Ofício": Legal with a 329 mm page.
class PageSetup {
public:
    Paper paper() const { return paper_; }
    // Sets the paper's own size.
    void setPaper(Paper paper);
    // Portrait width and length; throws ReportError when not positive.
    void setPaperSize(qreal widthMm, qreal lengthMm);
    qreal paperWidth() const { return width_; }
    qreal paperLength() const { return length_; }

    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }

    QMarginsF margins() const { return margins_; }
    // Throws ReportError for negative margins.
    void setMargins(const QMarginsF& marginsMm);

    int copies() const { return copies_; }
    void setCopies(int copies) { copies_ = qMax(1, copies); }

    // As oriented.
    QSizeF pageSize() const;
    QRectF contentRect() const;

    static QSizeF sizeOf(Paper paper);

private:
    Paper paper_ = Paper::A4;
    qreal width_ = 210;
    qreal length_ = 297;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_{10, 10, 10, 10};
    int copies_ = 1;
};

} // namespace report
