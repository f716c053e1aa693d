/*
 * Lays out a report's bands over pages in a single forward pass. run() captures a row, prints the
 * headers of the groups that start there, the row and its sub-details, then looks at the next row
 * to learn which group footers are due. printBand() measures a band and sends it to the current
 * page at y_; when it does not fit, breakPage() finishes the page and starts another, and a band
 * still too tall is cut into slices. Texts that depend on the page count are filled in
 * provisionally and again at the end, when the total is known.
 */
#include "ReportGenerator.h"

#include "AggregateItem.h"
#include "PageList.h"
#include "Report.h"
#include "ReportDataSource.h"
#include "ReportError.h"
#include "ReportRecord.h"

#include "LayoutUnits.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <deque>
#include <optional>

namespace report {
namespace {

// Slack for comparing positions, so that a band that fills the page exactly is not pushed off it
// by rounding.
constexpr qreal kTolerance = 1e-6;

// What a band drew, kept to be laid out over pages.
struct Piece {
    DisplayItem item;
    ItemSink::PageText pageText;
};

class PieceCollector : public ItemSink {
public:
    void add(DisplayItem&& item) override { pieces.push_back(Piece{std::move(item), {}}); }
    void addPageText(DisplayItem&& item, PageText text) override {
        pieces.push_back(Piece{std::move(item), std::move(text)});
    }
    std::deque<Piece> pieces;
};

// A line's rectangle holds its two end points, which may be given bottom first, so the smaller y
// is taken.
qreal topOf(const DisplayItem& item) {
    return item.kind == DisplayItem::Kind::Line ? qMin(item.rect.top(), item.rect.bottom()) : item.rect.top();
}

qreal bottomOf(const DisplayItem& item) {
    return item.kind == DisplayItem::Kind::Line ? qMax(item.rect.top(), item.rect.bottom())
                                                : item.rect.bottom();
}

// The lines of a wrapped top-aligned text, each as a text of its own; fewer than two: none.
std::vector<DisplayItem> textLines(const DisplayItem& item) {
    std::vector<DisplayItem> lines;
    if (item.kind != DisplayItem::Kind::Text || item.angle != 0 || item.text.isEmpty() ||
        (item.flags & (Qt::AlignVCenter | Qt::AlignBottom)) ||
        units::fitsOneLine(item.text, QFontMetricsF(units::drawingFont(item.font), units::drawingDevice()),
                           item.rect.width(), item.flags))
        return lines;
    const std::vector<units::LaidLine> laid =
        units::layOutLines(item.text, item.font, item.rect.width(), item.flags);
    // A single line gives nothing to divide; the empty result makes emitSplitBand treat the text
    // as one block.
    if (laid.size() < 2) return lines;
    // The lines are already broken and placed, so wrapping is turned off and each sits at the top
    // of its own rectangle.
    const int flags = (item.flags & ~(Qt::TextWordWrap | Qt::AlignVertical_Mask)) | Qt::AlignTop;
    for (size_t i = 0; i < laid.size(); ++i) {
        DisplayItem line = item;
        line.text = laid[i].text;
        line.flags = flags;
        line.rect =
            QRectF(item.rect.left(), item.rect.top() + laid[i].top, item.rect.width(), laid[i].height);
        // Only the first line keeps `number`, so one value does not appear once per line.
        if (i > 0) line.number.reset();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Cuts a vertical line or a rectangle at `cut`: the part above stays in `item`, the rest is returned.
std::optional<DisplayItem> cutAt(DisplayItem& item, qreal cut) {
    DisplayItem rest = item;
    if (item.kind == DisplayItem::Kind::Rectangle) {
        item.rect.setBottom(cut);
        rest.rect.setTop(cut);
        return rest;
    }
    // The 1 is added because qFuzzyCompare does not work against zero, and a line may stand at x =
    // 0. Slanted and horizontal lines are not cut.
    if (item.kind == DisplayItem::Kind::Line && qFuzzyCompare(item.rect.left() + 1, item.rect.right() + 1)) {
        const qreal top = topOf(item), bottom = bottomOf(item);
        item.rect = QRectF(QPointF(item.rect.left(), top), QPointF(item.rect.left(), cut));
        rest.rect = QRectF(QPointF(rest.rect.left(), cut), QPointF(rest.rect.left(), bottom));
        return rest;
    }
    return std::nullopt;
}

} // namespace

// The report and the page list must outlive the generator. run() does not clear the lists it
// fills, so each generation takes a new generator.
ReportGenerator::ReportGenerator(Report& report, PageList& pages)
    : report_(report), pages_(pages), context_(report.context()) {}

void ReportGenerator::add(DisplayItem&& item) {
    pages_.page(pageIndex_).items.push_back(std::move(item));
}

// The text first shows the count of pages so far: on page 1 of what becomes a 7-page report, the
// total passed is 1, and 7 at the end. The item is remembered by page and index, since a pointer
// would not survive the growth of the vector.
void ReportGenerator::addPageText(DisplayItem&& item, PageText text) {
    auto& items = pages_.page(pageIndex_).items;
    item.text = text(pageIndex_ + 1, pages_.pageCount());
    pending_.push_back(PendingText{pageIndex_, items.size(), std::move(text)});
    items.push_back(std::move(item));
}

// Pairs each aggregate with the band whose printing it counts: the one it names, else the detail
// band, or the sub-detail's own band for items in a sub-detail. Needs detail_ to be set. When the
// counted band is null, nothing accumulates.
void ReportGenerator::collectAggregates() {
    auto collect = [this](const Band* band, const Band* counted) {
        if (!band) return;
        for (const auto& item : band->items())
            if (auto* aggregate = dynamic_cast<AggregateItem*>(item.get())) {
                // Items belong to the report and outlast one generation, so totals left from an
                // earlier one are dropped here.
                aggregate->reset();
                aggregates_.push_back(CountedAggregate{
                    aggregate, aggregate->countedBand() ? aggregate->countedBand() : counted, band});
            }
    };
    for (const auto& [kind, band] : report_.bands_)
        collect(band.get(), detail_);
    for (const auto& group : report_.groups_) {
        collect(group->header(), detail_);
        collect(group->footer(), detail_);
    }
    for (const auto& subDetail : report_.subDetails_) {
        collect(&subDetail->band(), &subDetail->band());
        collect(subDetail->header(), &subDetail->band());
        collect(subDetail->footer(), &subDetail->band());
    }
}

qreal ReportGenerator::bodyBottom() const {
    return content_.bottom() - footerReserve_;
}

void ReportGenerator::startPage() {
    // While this is set printBand() does not break the page; otherwise a tall header would start a
    // page from within startPage().
    inPageFrame_ = true;
    // A page mostly holds as many items as the one before.
    const size_t expected = pages_.pageCount() > 0 ? pages_.page(pageIndex_).items.size() : 0;
    pages_.addPage(ReportPage{report_.pageSetup_.pageSize(), {}});
    pageIndex_ = pages_.pageCount() - 1;
    pages_.page(pageIndex_).items.reserve(expected);
    context_.setPageNumber(pageIndex_ + 1);
    y_ = content_.top();
    pageHasBody_ = false;
    footerReserve_ = (pageFooter_ && pageFooter_->isEnabled()) ? pageFooter_->height() : 0;
    if (pageHeader_ && (pageIndex_ > 0 || report_.firstPageHeader_))
        printBand(pageHeader_, currentRecord_, nullptr);
    // With a title, the body starts at the title's top, so a group header below the title still
    // has something above it and may move to the next page.
    bodyTop_ = y_;
    if (pageIndex_ == 0 && title_) printBand(title_, currentRecord_, nullptr);
    if (columnHeader_) printBand(columnHeader_, currentRecord_, nullptr);
    if (pageIndex_ > 0) printRepeatedGroupHeaders();
    // without a title the body begins under the page's frame
    if (!pageHasBody_) bodyTop_ = y_;
    inPageFrame_ = false;
}

void ReportGenerator::printRepeatedGroupHeaders() {
    const auto& groups = report_.groups_;
    for (size_t g = 0; g < openGroups_ && g < groups.size(); ++g)
        if (groups[g]->repeatOnNewPage()) printBand(groups[g]->header(), currentRecord_, nullptr);
}

// The footer goes out before the page's texts are resolved, because it may add some itself, and
// listeners are told only after both.
void ReportGenerator::finishPage(bool last) {
    inPageFrame_ = true;
    if (pageFooter_ && (!last || report_.lastPageFooter_)) printBand(pageFooter_, currentRecord_, nullptr);
    inPageFrame_ = false;
    resolvePageTexts(pageIndex_, pages_.pageCount());
    emit report_.pageAvailable(pages_.pageCount());
}

// A negative page means all pages. Entries stay in the list after use, so each text callback must
// bear being called more than once.
void ReportGenerator::resolvePageTexts(int page, int pageCount) {
    for (const PendingText& pending : pending_)
        if (page < 0 || pending.page == page)
            pages_.page(pending.page).items[pending.index].text = pending.text(pending.page + 1, pageCount);
}

// Returns whether the band was printed; a null band counts as not printed. The callback before
// printing may refuse by clearing `print`. The one after it runs even for a refused or disabled
// band, and aggregates that reset after print are reset then too.
bool ReportGenerator::printBand(Band* band, const ReportRecord* record, const ReportRecord* master) {
    if (!band) return false;
    bool print = band->isEnabled();
    if (print) {
        context_.setRecords(record, master);
        if (band->beforePrint()) band->beforePrint()(*band, print);
    }
    if (print) {
        // Set again so that the items see these records whatever the callback did to the context.
        context_.setRecords(record, master);
        qreal height = band->height();
        for (const auto& item : band->items())
            if (item->isEnabled()) {
                item->prepare(context_);
                // The band only grows: with a height of 10, an item at 4 that needs 9 makes it 13.
                height = qMax(height, item->geometry().top() + item->preparedHeight());
            }
        const bool footer = band->kind() == BandKind::PageFooter;
        // The break needs a page that already has a body; on a fresh page it would only leave an
        // empty page behind, so the band is split instead.
        if (!footer && !inPageFrame_ && pageHasBody_ && y_ + height > bodyBottom() + kTolerance)
            breakPage(record, master);
        // Counting waits until after the possible page break, so a total in the page footer that
        // resets after printing counts this band on the page where it starts.
        for (const CountedAggregate& aggregate : aggregates_)
            if (aggregate.counted == band) aggregate.item->accumulate(context_);
        // The band's own aggregates are prepared a second time, now that the current row has been
        // counted.
        for (const CountedAggregate& aggregate : aggregates_)
            if (aggregate.owner == band && aggregate.item->isEnabled()) aggregate.item->prepare(context_);
        if (footer) {
            // The footer is placed upwards from the foot of the content area and leaves y_ alone.
            emitBand(*band, content_.bottom() - height, height, *this);
        } else {
            const int page = pageIndex_;
            const size_t firstItem = pages_.page(page).items.size();
            const qreal top = y_;
            if (!inPageFrame_ && y_ + height > bodyBottom() + kTolerance) {
                emitSplitBand(*band, height, record, master);
            } else {
                emitBand(*band, y_, height, *this);
                y_ += height;
            }
            // A header repeated on a new page does not count as the page's body.
            const bool repeated = inPageFrame_ && band->kind() == BandKind::GroupHeader;
            if (band->kind() != BandKind::PageHeader && band->kind() != BandKind::ColumnHeader && !repeated)
                pageHasBody_ = true;
            // Headers in a row are kept as one block: headers of 8 and 6 printed from y = 100 give
            // top 100 and height 8, then 14. Another kind of band, or a header that ran over to a
            // new page, ends the block. Bands of the page frame do not touch it.
            if (!inPageFrame_) {
                if (band->kind() != BandKind::GroupHeader || pageIndex_ != page)
                    keptHeader_.reset();
                else if (keptHeader_ && keptHeader_->page == page)
                    keptHeader_->height = y_ - keptHeader_->top;
                else
                    keptHeader_ =
                        KeptHeader{page, firstItem, top, y_ - top, top > bodyTop_ + kTolerance, openGroups_};
            }
        }
    }
    if (band->afterPrint()) band->afterPrint()(*band, print);
    for (const CountedAggregate& aggregate : aggregates_)
        if (aggregate.owner == band && aggregate.item->resetAfterPrint()) aggregate.item->reset();
    return print;
}

void ReportGenerator::breakPage(const ReportRecord* record, const ReportRecord* master) {
    std::vector<DisplayItem> kept;
    std::vector<PageText> keptTexts;
    std::optional<KeptHeader> header;
    // The swap also empties keptHeader_, so a header is moved once at most and cannot be carried
    // from page to page.
    std::swap(header, keptHeader_);
    if (header && (header->page != pageIndex_ || !header->movable)) header.reset();
    if (header) {
        // Nothing was printed after the kept headers, so their items are the tail of the page.
        // They are taken off before finishPage() adds the footer behind them.
        auto& items = pages_.page(pageIndex_).items;
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(header->firstItem);
        kept.assign(std::make_move_iterator(first), std::make_move_iterator(items.end()));
        items.erase(first, items.end());
        keptTexts.resize(kept.size());
        // Page texts among the moved items lose their old page and index. With firstItem 40, the
        // text of item 42 goes to keptTexts[2] and is registered again below.
        std::erase_if(pending_, [&](PendingText& pending) {
            if (pending.page != pageIndex_ || pending.index < header->firstItem) return false;
            keptTexts[pending.index - header->firstItem] = std::move(pending.text);
            return true;
        });
    }
    finishPage(false);
    // the groups whose headers move are not repeated above them
    const size_t open = openGroups_;
    // With two groups open and only the inner header moving, groupsBefore is 1: the outer header
    // repeats if set to, and the inner one follows as the moved copy.
    if (header) openGroups_ = qMin(openGroups_, header->groupsBefore);
    startPage();
    openGroups_ = open;
    // The header and footer bands printed in between changed the context's records; the waiting
    // band needs its own back.
    context_.setRecords(record, master);
    if (!header || kept.empty()) return;
    const qreal shift = y_ - header->top;
    for (size_t i = 0; i < kept.size(); ++i) {
        kept[i].rect.translate(0, shift);
        if (keptTexts[i])
            addPageText(std::move(kept[i]), std::move(keptTexts[i]));
        else
            add(std::move(kept[i]));
    }
    y_ += header->height;
    pageHasBody_ = true;
}

// Fill first, then items, then frame, so the fill lies underneath. `top` is a page position, or 0
// when emitSplitBand() collects pieces in band coordinates.
void ReportGenerator::emitBand(const Band& band, qreal top, qreal height, ItemSink& sink) {
    const QRectF bandRect(content_.left(), top, content_.width(), height);
    paintFill(bandRect, band.color(), sink);
    for (const auto& item : band.items()) {
        if (!item->isEnabled()) continue;
        const QRectF geometry = item->geometry();
        const QRectF rect(bandRect.left() + geometry.left(), top + geometry.top(), geometry.width(),
                          qMax(geometry.height(), item->preparedHeight()));
        item->paint(rect, sink);
    }
    paintFrame(band.frame(), bandRect, sink);
}

// Draws the band once into a list of pieces, then deals them out page by page. With y_ at 50 and
// the body ending at 250, the first slice covers 0 to 200 of the band. A piece from 180 to 220
// that cannot be cut moves on whole, and the next slice starts at 180.
void ReportGenerator::emitSplitBand(const Band& band, qreal height, const ReportRecord* record,
                                    const ReportRecord* master) {
    PieceCollector collected;
    emitBand(band, 0, height, collected);
    std::deque<Piece> pending = std::move(collected.pieces);
    // Band coordinate at which the slice on the current page starts.
    qreal sliceTop = 0;
    for (;;) {
        const qreal room = bodyBottom() - y_;
        // Without room no slice would advance and the loop would never end.
        if (room <= kTolerance)
            throw ReportError(QStringLiteral("O cabeçalho da página não deixa espaço para o relatório."));
        const qreal cut = sliceTop + room;
        const qreal shift = y_ - sliceTop;
        auto place = [&](Piece piece) {
            piece.item.rect.translate(0, shift);
            if (piece.pageText)
                addPageText(std::move(piece.item), std::move(piece.pageText));
            else
                add(std::move(piece.item));
        };
        std::deque<Piece> later;
        qreal nextTop = cut;
        while (!pending.empty()) {
            Piece piece = std::move(pending.front());
            pending.pop_front();
            const qreal top = topOf(piece.item);
            const qreal bottom = bottomOf(piece.item);
            if (bottom <= cut + kTolerance) {
                place(std::move(piece));
                continue;
            }
            if (top >= cut - kTolerance) {
                later.push_back(std::move(piece));
                continue;
            }
            // Page texts are not cut, as their wording may still change with the page count.
            if (!piece.pageText) {
                std::vector<DisplayItem> lines = textLines(piece.item);
                if (!lines.empty()) {
                    // Pushed in reverse so that the lines come off the front in reading order,
                    // ahead of the remaining pieces.
                    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
                        pending.push_front(Piece{std::move(*it), {}});
                    continue;
                }
                if (std::optional<DisplayItem> rest = cutAt(piece.item, cut)) {
                    place(std::move(piece));
                    later.push_back(Piece{std::move(*rest), {}});
                    continue;
                }
            }
            // A piece that already starts at the slice's top would gain nothing from another page,
            // so it is shortened here rather than put off for ever.
            if (top <= sliceTop + kTolerance) {
                // Taller than a whole page: kept within it.
                piece.item.rect.setBottom(cut);
                place(std::move(piece));
                continue;
            }
            nextTop = qMin(nextTop, top);
            later.push_back(std::move(piece));
        }
        if (later.empty()) {
            // Uses up the rest of the band's height, including empty space below its last piece,
            // but never past the body.
            y_ = qMin(y_ + (height - sliceTop), bodyBottom());
            return;
        }
        finishPage(false);
        startPage();
        context_.setRecords(record, master);
        sliceTop = nextTop;
        pending = std::move(later);
    }
}

// Sub-details are skipped only when an enabled detail band was refused by its callback; a missing
// or disabled one does not hold them back.
void ReportGenerator::printRow(const ReportRecord& record) {
    const bool printed = printBand(detail_, &record, nullptr);
    if (!detail_ || !detail_->isEnabled() || printed)
        for (const auto& subDetail : report_.subDetails_)
            printSubDetail(*subDetail, record);
}

void ReportGenerator::printSubDetail(SubDetail& subDetail, const ReportRecord& master) {
    ReportDataSource* source = subDetail.source();
    if (!source) return;
    // Called before the source is rewound, so it can still choose the rows that belong to this
    // master.
    if (subDetail.onMasterRecord()) subDetail.onMasterRecord()(master);
    source->first();
    if (source->eof() && !subDetail.printIfEmpty()) return;
    const auto index = ReportRecord::indexOf(*source);
    // Stays empty when there are no rows, and after the loop holds the last one, from which the
    // footer prints.
    ReportRecord row;
    if (!source->eof()) row = ReportRecord::capture(*source, index);
    printBand(subDetail.header(), &row, &master);
    while (!source->eof()) {
        row = ReportRecord::capture(*source, index);
        printBand(&subDetail.band(), &row, &master);
        source->next();
    }
    printBand(subDetail.footer(), &row, &master);
}

void ReportGenerator::run() {
    content_ = report_.pageSetup_.contentRect();
    if (content_.width() <= 0 || content_.height() <= 0)
        throw ReportError(QStringLiteral("As margens não deixam espaço para o relatório."));
    pageHeader_ = report_.band(BandKind::PageHeader);
    title_ = report_.band(BandKind::Title);
    columnHeader_ = report_.band(BandKind::ColumnHeader);
    detail_ = report_.band(BandKind::Detail);
    summary_ = report_.band(BandKind::Summary);
    pageFooter_ = report_.band(BandKind::PageFooter);

    // The clock is read once, so all pages carry the same time.
    context_.setNow(report_.now());
    context_.setLocale(report_.locale_);
    context_.setReportTitle(report_.title_);
    context_.setRecords(nullptr, nullptr);
    context_.setRecordNumber(0);
    context_.setPageNumber(0);
    collectAggregates();

    ReportDataSource* source = report_.dataSource_;
    std::shared_ptr<const ReportRecord::FieldIndex> index;
    bool hasRows = true;
    if (source) {
        source->first();
        index = ReportRecord::indexOf(*source);
        hasRows = !source->eof();
    }
    if (!hasRows && !report_.printIfEmpty_) return;

    ReportRecord record;
    if (source && hasRows) {
        record = ReportRecord::capture(*source, index);
        // Points at the local record, which is later overwritten in place, so page headers and
        // footers follow the current row. Without rows it stays null.
        currentRecord_ = &record;
    }
    startPage();

    const auto& groups = report_.groups_;
    if (hasRows) {
        auto keysOf = [&groups](const ReportRecord& row) {
            std::vector<QVariant> keys;
            keys.reserve(groups.size());
            for (const auto& group : groups)
                keys.push_back(group->keyOf(row));
            return keys;
        };
        std::vector<QVariant> keys = keysOf(record);
        // Index of the outermost group that starts at this row; 0 for the first row, so all
        // headers print.
        size_t opened = 0;
        int number = 0;
        for (;;) {
            context_.setRecordNumber(++number);
            for (size_t g = opened; g < groups.size(); ++g) {
                // While a header prints, its own group does not count as open, so a page break
                // caused by it does not repeat the same header.
                openGroups_ = g;
                printBand(groups[g]->header(), &record, nullptr);
                openGroups_ = g + 1;
            }
            printRow(record);

            bool end = true;
            ReportRecord next;
            std::vector<QVariant> nextKeys;
            // The next row is read ahead because only its keys tell whether groups end here.
            // Without a source `end` stays true and the loop runs once.
            if (source) {
                source->next();
                end = source->eof();
                if (!end) {
                    next = ReportRecord::capture(*source, index);
                    nextKeys = keysOf(next);
                }
            }
            opened = 0;
            if (!end) {
                opened = groups.size();
                // The first differing key closes its group and those inside it: from (A, X) to (A,
                // Y) gives 1, from (A, X) to (B, X) gives 0 although the inner key is the same.
                for (size_t g = 0; g < groups.size(); ++g)
                    if (keys[g] != nextKeys[g]) {
                        opened = g;
                        break;
                    }
            }
            // Closes from the innermost outwards: with three groups and `opened` 1, groups 2 and
            // 1. A group stays open until its footer is out, so its header can still repeat if the
            // footer breaks the page.
            for (size_t g = groups.size(); g-- > opened;) {
                printBand(groups[g]->footer(), &record, nullptr);
                openGroups_ = g;
            }
            if (end) break;
            record = std::move(next);
            keys = std::move(nextKeys);
        }
    }
    printBand(summary_, currentRecord_, nullptr);
    finishPage(true);
    // The total is final only now, so the texts of all pages are written again.
    resolvePageTexts(-1, pages_.pageCount());
}

} // namespace report
