/*
 * Lays a report's bands out from top to bottom and fills a PageList with display items. run()
 * walks the data one row ahead, so it knows which groups end before it prints their footers, and
 * sends the bands through printBand(). That method measures a band, breaks the page through
 * finishPage() and startPage() when it does not fit, updates totals and calls emitBand(). Page
 * breaks therefore change the vertical position and current page in the middle of a printBand()
 * call. Page-number texts stay provisional until the last page exists.
 */
#include "ReportGenerator.h"

#include "AggregateItem.h"
#include "PageList.h"
#include "Report.h"
#include "ReportDataSource.h"
#include "ReportError.h"
#include "ReportRecord.h"

namespace report {
namespace {

// Slack in millimetres for rounding in summed heights, so a band that exactly fills the page stays
// on it.
constexpr qreal kTolerance = 1e-6;

} // namespace

ReportGenerator::ReportGenerator(Report& report, PageList& pages)
    : report_(report), pages_(pages), context_(report.context()) {}

void ReportGenerator::add(DisplayItem item) {
    pages_.page(pageIndex_).items.push_back(std::move(item));
}

// The text is filled in with the page count so far and recomputed later by page and index, so
// items may only be appended to a page, not inserted or removed.
void ReportGenerator::addPageText(DisplayItem item, PageText text) {
    auto& items = pages_.page(pageIndex_).items;
    item.text = text(pageIndex_ + 1, pages_.pageCount());
    pending_.push_back(PendingText{pageIndex_, items.size(), std::move(text)});
    items.push_back(std::move(item));
}

// Needs detail_ to be set already: an aggregate that names no band counts the detail band or,
// inside a sub-detail, that sub-detail's own band.
void ReportGenerator::collectAggregates() {
    auto collect = [this](const Band* band, const Band* counted) {
        if (!band) return;
        for (const auto& item : band->items())
            if (auto* aggregate = dynamic_cast<AggregateItem*>(item.get())) {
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
    // While this flag is set printBand() does not break pages, so a header cannot start another
    // page from within this one.
    inPageFrame_ = true;
    pages_.addPage(ReportPage{report_.pageSetup_.pageSize(), {}});
    pageIndex_ = pages_.pageCount() - 1;
    context_.setPageNumber(pageIndex_ + 1);
    y_ = content_.top();
    pageHasBody_ = false;
    footerReserve_ = (pageFooter_ && pageFooter_->isEnabled()) ? pageFooter_->height() : 0;
    if (pageHeader_ && (pageIndex_ > 0 || report_.firstPageHeader_))
        printBand(pageHeader_, currentRecord_, nullptr);
    if (pageIndex_ == 0 && title_) printBand(title_, currentRecord_, nullptr);
    if (columnHeader_) printBand(columnHeader_, currentRecord_, nullptr);
    inPageFrame_ = false;
}

void ReportGenerator::finishPage(bool last) {
    inPageFrame_ = true;
    if (pageFooter_ && (!last || report_.lastPageFooter_)) printBand(pageFooter_, currentRecord_, nullptr);
    inPageFrame_ = false;
    resolvePageTexts(pageIndex_, pages_.pageCount());
    emit report_.pageAvailable(pages_.pageCount());
}

// A negative page selects every pending text. In a three-page report finishPage() gives page 1 the
// text for 1 of 1, and the last call in run() turns it into 1 of 3.
void ReportGenerator::resolvePageTexts(int page, int pageCount) {
    for (const PendingText& pending : pending_)
        if (page < 0 || pending.page == page)
            pages_.page(pending.page).items[pending.index].text = pending.text(pending.page + 1, pageCount);
}

bool ReportGenerator::printBand(Band* band, const ReportRecord* record, const ReportRecord* master) {
    if (!band) return false;
    bool print = band->isEnabled();
    if (print) {
        context_.setRecords(record, master);
        // The callback can turn the band down. A disabled band does not get this call, though
        // afterPrint still runs with false.
        if (band->beforePrint()) band->beforePrint()(*band, print);
    }
    if (print) {
        context_.setRecords(record, master);
        qreal height = band->height();
        for (const auto& item : band->items())
            if (item->isEnabled()) {
                item->prepare(context_);
                // An item can stretch its band: at 2 mm from the top and needing 6 mm, it makes a
                // 5 mm band 8 mm high.
                height = qMax(height, item->geometry().top() + item->preparedHeight());
            }
        const bool footer = band->kind() == BandKind::PageFooter;
        // The first body band of a page prints even when too tall, as a break would gain it no
        // room. With the content ending at 287 and a 10 mm footer, a 5 mm band fits at 272 but not
        // at 273.
        if (!footer && !inPageFrame_ && pageHasBody_ && y_ + height > bodyBottom() + kTolerance) {
            finishPage(false);
            startPage();
            // The footer and headers printed by the break put their own records in the context.
            context_.setRecords(record, master);
        }
        // Counting waits until the break is settled, so a row that moves to the next page stays
        // out of the totals in the old page's footer.
        for (const CountedAggregate& aggregate : aggregates_)
            if (aggregate.counted == band) aggregate.item->accumulate(context_);
        // Prepared again because the band may itself hold a total it feeds, which now includes
        // this row.
        for (const CountedAggregate& aggregate : aggregates_)
            if (aggregate.owner == band && aggregate.item->isEnabled()) aggregate.item->prepare(context_);
        if (footer) {
            emitBand(*band, content_.bottom() - height, height);
        } else {
            emitBand(*band, y_, height);
            y_ += height;
            if (band->kind() != BandKind::PageHeader && band->kind() != BandKind::ColumnHeader)
                pageHasBody_ = true;
        }
    }
    if (band->afterPrint()) band->afterPrint()(*band, print);
    // Runs even when the band was left out, so a hidden group footer still clears its totals for
    // the next group.
    for (const CountedAggregate& aggregate : aggregates_)
        if (aggregate.owner == band && aggregate.item->resetAfterPrint()) aggregate.item->reset();
    return print;
}

void ReportGenerator::emitBand(const Band& band, qreal top, qreal height) {
    const QRectF bandRect(content_.left(), top, content_.width(), height);
    if (band.color().isValid() && band.color().alpha() > 0) {
        DisplayItem fill;
        fill.kind = DisplayItem::Kind::Rectangle;
        fill.rect = bandRect;
        fill.color = QColor();
        fill.fill = band.color();
        add(std::move(fill));
    }
    for (const auto& item : band.items()) {
        if (!item->isEnabled()) continue;
        const QRectF geometry = item->geometry();
        const QRectF rect(bandRect.left() + geometry.left(), top + geometry.top(), geometry.width(),
                          qMax(geometry.height(), item->preparedHeight()));
        item->paint(rect, *this);
    }
    paintFrame(band.frame(), bandRect, *this);
}

void ReportGenerator::printRow(const ReportRecord& record) {
    const bool printed = printBand(detail_, &record, nullptr);
    // Sub-details are held back only when beforePrint turned down an enabled detail band, not when
    // that band is missing or disabled.
    if (!detail_ || !detail_->isEnabled() || printed)
        for (const auto& subDetail : report_.subDetails_)
            printSubDetail(*subDetail, record);
}

void ReportGenerator::printSubDetail(SubDetail& subDetail, const ReportRecord& master) {
    ReportDataSource* source = subDetail.source();
    if (!source) return;
    // Called before first(), so the callback can still refill or filter the source for this master
    // row.
    if (subDetail.onMasterRecord()) subDetail.onMasterRecord()(master);
    source->first();
    if (source->eof() && !subDetail.printIfEmpty()) return;
    const auto index = ReportRecord::indexOf(*source);
    ReportRecord row;
    // The header sees the first row and the footer the last, because row keeps its last capture
    // when the source reaches its end.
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

    context_.setNow(report_.now());
    context_.setLocale(report_.locale_);
    context_.setReportTitle(report_.title_);
    context_.setRecords(nullptr, nullptr);
    context_.setRecordNumber(0);
    context_.setPageNumber(0);
    collectAggregates();

    ReportDataSource* source = report_.dataSource_;
    std::shared_ptr<const ReportRecord::FieldIndex> index;
    // Without a data source the body is printed once, with an empty record.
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
        // Points at the variable, not at one row, so page bands follow as record is overwritten
        // below.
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
        size_t opened = 0;
        int number = 0;
        for (;;) {
            context_.setRecordNumber(++number);
            for (size_t g = opened; g < groups.size(); ++g)
                printBand(groups[g]->header(), &record, nullptr);
            printRow(record);

            bool end = true;
            // The next row is captured apart because the footers below still need the old one
            // after the source has moved on.
            ReportRecord next;
            std::vector<QVariant> nextKeys;
            if (source) {
                source->next();
                end = source->eof();
                if (!end) {
                    next = ReportRecord::capture(*source, index);
                    nextKeys = keysOf(next);
                }
            }
            // Outermost group level whose key changed; it and the levels inside it close and
            // reopen. With groups state and city, a new city gives 1, a new state 0 and no change
            // 2, which touches no group. At the end of the data, 0 closes them all.
            opened = 0;
            if (!end) {
                opened = groups.size();
                for (size_t g = 0; g < groups.size(); ++g)
                    if (keys[g] != nextKeys[g]) {
                        opened = g;
                        break;
                    }
            }
            for (size_t g = groups.size(); g-- > opened;)
                printBand(groups[g]->footer(), &record, nullptr);
            if (end) break;
            record = std::move(next);
            keys = std::move(nextKeys);
        }
    }
    printBand(summary_, currentRecord_, nullptr);
    finishPage(true);
    resolvePageTexts(-1, pages_.pageCount());
}

} // namespace report
