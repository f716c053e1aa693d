#pragma once

#include "ItemSink.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace report {

class AggregateItem;
class Band;
class PageList;
class PrintContext;
class Report;
class ReportRecord;
class SubDetail;

// One generation of a report into pages.
class ReportGenerator : private ItemSink {
public:
    ReportGenerator(Report& report, PageList& pages);
    void run();

private:
    struct CountedAggregate {
        AggregateItem* item;
        const Band* counted;
        const Band* owner;
    };
    struct PendingText {
        int page;
        size_t index;
        PageText text;
    };
    // The headers (of groups and sub-details) printed last, waiting for the band after them: when that
    // band does not fit, they go with it to the next page rather than stay alone at the foot, unless
    // nothing stands above them in the page's body (`movable` false). The groups open before them repeat
    // their headers on the new page as usual.
    struct KeptHeader {
        int page;
        size_t firstItem;
        qreal top;
        qreal height;
        bool movable;
        size_t groupsBefore;
    };

    void add(DisplayItem&& item) override;
    void addPageText(DisplayItem&& item, PageText text) override;

    void collectAggregates();
    void startPage();
    void finishPage(bool last);
    bool printBand(Band* band, const ReportRecord* record, const ReportRecord* master);
    void emitBand(const Band& band, qreal top, qreal height, ItemSink& sink);
    // A band taller than what is left of a fresh page: printed in slices, continued below the page
    // header of the following pages.
    void emitSplitBand(const Band& band, qreal height, const ReportRecord* record,
                       const ReportRecord* master);
    void printRepeatedGroupHeaders();
    void printRow(const ReportRecord& record);
    void printSubDetail(SubDetail& subDetail, const ReportRecord& master);
    void resolvePageTexts(int page, int pageCount);
    // Starts a new page, the kept header moved to its top.
    void breakPage(const ReportRecord* record, const ReportRecord* master);
    qreal bodyBottom() const;

    Report& report_;
    PageList& pages_;
    PrintContext& context_;
    QRectF content_;
    Band* pageHeader_ = nullptr;
    Band* title_ = nullptr;
    Band* columnHeader_ = nullptr;
    Band* detail_ = nullptr;
    Band* summary_ = nullptr;
    Band* pageFooter_ = nullptr;
    int pageIndex_ = -1;
    qreal y_ = 0;
    qreal footerReserve_ = 0;
    bool pageHasBody_ = false;
    // Where the page's body begins: the title's top, or under the page's frame.
    qreal bodyTop_ = 0;
    bool inPageFrame_ = false;
    // Groups open, outermost first: their headers printed, their footers not yet.
    size_t openGroups_ = 0;
    const ReportRecord* currentRecord_ = nullptr;
    std::vector<CountedAggregate> aggregates_;
    std::vector<PendingText> pending_;
    std::optional<KeptHeader> keptHeader_;
};

} // namespace report
