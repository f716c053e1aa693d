/*
 * Lays out rows of captioned cells for one record and paints them. Rows are built from sources,
 * functions that give their text when called; prepare() calls them, fits each text to its cell and
 * keeps the placed texts in laid_. Measuring and painting read laid_ alone, so prepare() must run
 * first, and again after the record, the fonts or the rows change.
 */
#include "ContactBlock.h"

#include "ItemSink.h"
#include "LayoutUnits.h"
#include "PrintContext.h"
#include "QueryDataSource.h"

#include <QFontMetricsF>

namespace report {
namespace {

// Between a caption and its text, and between a cell and the next one: half the type's size, never under a
// millimetre, so two texts never read as one.
qreal gapAfter(const QFont& design) {
    // 9 points are about 3.2 mm, which gives a gap of 1.6 mm; below roughly 5.7 points the 1 mm
    // floor applies.
    return qMax<qreal>(1, units::pointsToMm(units::pointSizeOf(design)) / 2);
}

// One line of plain words: line breaks, tabs and other control characters typed into a field print as
// spaces.
QString plain(const QString& text) {
    // simplified() folds white space but leaves other control characters in, so those become
    // spaces first. "A", carriage return, line feed, "B" ends as "A B".
    QString result = text;
    for (QChar& c : result)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0x85 || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return result.simplified();
}

// Distance in millimetres from the top of a line to its base line, used to line up a caption and a
// text of different sizes.
qreal ascentOf(const QFont& design) {
    return QFontMetricsF(units::drawingFont(design), units::drawingDevice()).ascent() / units::kPerMm;
}

// A source that was never set gives an empty text, so a cell may lack a caption or a text.
QString textOf(const ContactBlock::Source& source, const PrintContext& context) {
    return source ? plain(source(context)) : QString();
}

} // namespace

ContactBlock::Row& ContactBlock::Row::cell(qreal left, const QString& caption, Source text,
                                           qreal captionWidth) {
    return cell(left, fixed(caption), std::move(text), captionWidth);
}

ContactBlock::Row& ContactBlock::Row::cell(qreal left, Source caption, Source text, qreal captionWidth) {
    cells_.push_back(
        Cell{left, std::move(caption), std::move(text), captionWidth, std::nullopt, std::nullopt});
    return *this;
}

// Applies to the cell added last, so it has to follow its cell() call; on a row without cells it
// does nothing.
ContactBlock::Row& ContactBlock::Row::fonts(const QFont& caption, const QFont& text) {
    if (!cells_.empty()) {
        cells_.back().captionFont = caption;
        cells_.back().font = text;
    }
    return *this;
}

ContactBlock::ContactBlock(const QRectF& geometryMm) : ReportItem(geometryMm) {}

// The returned row can be filled in later, but not after clearRows(), which destroys it.
ContactBlock::Row& ContactBlock::addRow() {
    rows_.emplace_back();
    return rows_.back();
}

// The text is copied into the source, so the caller's string may go away.
ContactBlock::Source ContactBlock::fixed(const QString& text) {
    return [text](const PrintContext&) { return text; };
}

ContactBlock::Source ContactBlock::field(const QString& name) {
    return [name](const PrintContext& context) {
        const QVariant value = context.value(name);
        return value.isNull() ? QString() : value.toString();
    };
}

// Keeps just the pointer: the query must outlive the block's rows and stand on the wanted record
// when prepare() runs. The context's row plays no part.
ContactBlock::Source ContactBlock::queryField(db::Query* query, const QString& name) {
    return [query, name](const PrintContext&) {
        const QVariant value = queryFieldValue(query, name);
        return value.isNull() ? QString() : value.toString();
    };
}

// Unlike fixed(), this reads the string through its pointer at each prepare(), so later changes
// show, and the string must outlive the rows.
ContactBlock::Source ContactBlock::of(const QString* text) {
    return [text](const PrintContext&) { return *text; };
}

ContactBlock::Laid ContactBlock::lay(const QString& text, const QFont& design, qreal left, qreal top,
                                     qreal width, Qt::Alignment alignment) {
    QFont font = design;
    // A design already below the smallest size is raised to it.
    if (units::pointSizeOf(font) < kSmallestPoints) font.setPointSizeF(kSmallestPoints);
    // Steps down by half a point until the text fits. The next size is tested before it is taken,
    // so the font never drops below kSmallestPoints.
    while (units::pointSizeOf(font) - 0.5 >= kSmallestPoints && units::widthOf(text, font) > width)
        font.setPointSizeF(units::pointSizeOf(font) - 0.5);
    int flags = int(alignment) | Qt::AlignTop;
    // Still too wide at the smallest size, so the text wraps. One overlong word sets the
    // break-anywhere flag for the whole text, not for that word alone.
    if (units::widthOf(text, font) > width) {
        flags |= Qt::TextWordWrap;
        // a word wider than the cell (an e-mail) is broken rather than cut
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
            if (units::widthOf(word, font) > width) flags |= Qt::TextWrapAnywhere;
    }
    // The height comes from the lines as actually broken at this size, which is what makes a row
    // grow.
    const qreal height = units::heightOf(units::layOutLines(text, font, width, flags));
    return Laid{QRectF(left, top, width, height), text, font, flags};
}

void ContactBlock::prepare(const PrintContext& context) {
    // A block is prepared once per record, so the previous record's texts must go.
    laid_.clear();
    const qreal blockWidth = geometry().width();
    qreal top = 0;
    for (const Row& row : rows_) {
        LaidRow laidRow;
        const std::vector<Cell>& cells = row.cells();
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            const QFont& captionType = cell.captionFont ? *cell.captionFont : captionFont_;
            const QFont& textType = cell.font ? *cell.font : font_;
            // A cell ends one gap before the next one starts: with cells at 0 and 60 in 9 points,
            // the first ends near 58.4. This expects cells to be added from left to right.
            const qreal right = i + 1 < cells.size() ? cells[i + 1].left - gapAfter(textType) : blockWidth;
            const QString caption = textOf(cell.caption, context);
            const QString text = textOf(cell.text, context);
            qreal valueLeft = cell.left;
            qreal captionAscent = 0;
            qreal height = 0;
            if (!caption.isEmpty()) {
                // the room kept, or the caption's own when it is wider
                const qreal gap = gapAfter(captionType);
                // With 20 mm kept and a gap of 1.6, a caption 12 mm wide leaves the text starting
                // at 20, while one 25 mm wide pushes it to 26.6. The cell's own width caps both.
                const qreal room = qMin(qMax(cell.captionWidth, units::widthOf(caption, captionType) + gap),
                                        right - cell.left);
                Laid laid =
                    lay(caption, captionType, cell.left, top, qMax<qreal>(1, room - gap), Qt::AlignLeft);
                // A wrapped caption has no single base line to share; 0 makes the text start at
                // the top of the row.
                captionAscent = (laid.flags & Qt::TextWordWrap) ? 0 : ascentOf(laid.font);
                height = laid.rect.height();
                valueLeft = cell.left + room;
                laidRow.texts.push_back(std::move(laid));
            }
            // The second test keeps a zero or negative width from reaching lay() when the caption
            // has used up the cell.
            if (!text.isEmpty() && right > valueLeft) {
                Laid laid = lay(text, textType, valueLeft, top, right - valueLeft, alignment_);
                // A smaller text (its first line) sits on its caption's base line.
                if (captionAscent > 0)
                    laid.rect.translate(0, qMax<qreal>(0, captionAscent - ascentOf(laid.font)));
                // Measured from the row's top so that the shift counts: a text 4 mm high moved
                // down by 0.5 needs 4.5.
                height = qMax(height, laid.rect.bottom() - top);
                laidRow.texts.push_back(std::move(laid));
            }
            laidRow.height = qMax(laidRow.height, height);
        }
        // A row with nothing to print still takes its least height, so the rows below keep their
        // places.
        laidRow.height = qMax(laidRow.height, rowHeight_);
        top += laidRow.height;
        laid_.push_back(std::move(laidRow));
    }
}

qreal ContactBlock::rowsHeight() const {
    qreal height = 0;
    for (const LaidRow& row : laid_)
        height += row.height;
    return height;
}

// A block that does not grow reports its box even when the rows need more.
qreal ContactBlock::preparedHeight() const {
    return grows_ ? qMax(geometry().height(), rowsHeight()) : geometry().height();
}

void ContactBlock::paintContent(const QRectF& rect, ItemSink& sink) const {
    for (const LaidRow& row : laid_)
        for (const Laid& laid : row.texts) {
            DisplayItem item;
            item.kind = DisplayItem::Kind::Text;
            // Prepared positions are relative to the block; the place on the page is added only
            // here, so the same layout can be painted anywhere.
            item.rect = laid.rect.translated(rect.topLeft());
            item.text = laid.text;
            item.font = laid.font;
            item.flags = laid.flags;
            sink.add(std::move(item));
        }
}

} // namespace report
