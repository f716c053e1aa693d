#pragma once

#include "ReportItem.h"

#include <QFont>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Query;
}

namespace report {

// A contact's or company's name and address with the data printed beside them, as rows of cells in one
// box. A cell is a caption and its text, from its left edge to the next cell's (or the box's right edge).
// A text too wide for its cell prints smaller, down to kSmallestPoints, then over more lines at that size,
// breaking between words only (a house number stays whole); its row grows and the rows below move down.
// The box grows past its height, and its band with it, when the rows need more room.
class ContactBlock : public ReportItem {
public:
    using Source = std::function<QString(const PrintContext&)>;

    struct Cell {
        qreal left = 0; // millimetres from the block's left
        Source caption;
        Source text;
        // Room kept for the caption (the texts of a column start together); the caption's own when wider.
        qreal captionWidth = 0;
        // The cell's own type, else the block's.
        std::optional<QFont> captionFont, font;
    };

    class Row {
    public:
        Row& cell(qreal left, const QString& caption, Source text, qreal captionWidth = 0);
        Row& cell(qreal left, Source caption, Source text, qreal captionWidth = 0);
        // The last cell's caption and text in a type of their own.
        Row& fonts(const QFont& caption, const QFont& text);
        const std::vector<Cell>& cells() const { return cells_; }

    private:
        std::vector<Cell> cells_;
    };

    explicit ContactBlock(const QRectF& geometryMm);

    QFont font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }
    QFont captionFont() const { return captionFont_; }
    void setCaptionFont(const QFont& font) { captionFont_ = font; }
    // The least height of a row.
    qreal rowHeight() const { return rowHeight_; }
    void setRowHeight(qreal mm) { rowHeight_ = mm; }
    // How the texts lie across their cells (left, centred or right).
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment & Qt::AlignHorizontal_Mask; }
    // A block that does not grow keeps to its box (a form's frame); its rows must fit there.
    bool grows() const { return grows_; }
    void setGrows(bool grows) { grows_ = grows; }

    Row& addRow();
    void clearRows() { rows_.clear(); }

    // Sources of a cell's text.
    static Source fixed(const QString& text);
    // A field of the band's row.
    static Source field(const QString& name);
    // A field of a query of its own, on its current row.
    static Source queryField(db::Query* query, const QString& name);
    static Source of(const QString* text);

    // The height the prepared rows take.
    qreal rowsHeight() const;

    void prepare(const PrintContext& context) override;
    qreal preparedHeight() const override;

protected:
    void paintContent(const QRectF& rect, ItemSink& sink) const override;

private:
    struct Laid {
        QRectF rect; // from the block's top-left corner
        QString text;
        QFont font;
        int flags = 0;
    };
    struct LaidRow {
        qreal height = 0;
        std::vector<Laid> texts;
    };
    // Text `text` in a box `width` wide from `top`, in `design` made smaller as needed, then wrapped.
    static Laid lay(const QString& text, const QFont& design, qreal left, qreal top, qreal width,
                    Qt::Alignment alignment);

    QFont font_{QStringLiteral("Arial"), 9};
    QFont captionFont_{QStringLiteral("Arial"), 9, QFont::Bold};
    qreal rowHeight_ = 4.5;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool grows_ = true;
    std::deque<Row> rows_; // a row added leaves the others where they are
    std::vector<LaidRow> laid_;
};

} // namespace report
