#pragma once

#include "Band.h"
#include "PageList.h"
#include "PageSetup.h"
#include "PrintContext.h"
#include "ReportGroup.h"
#include "SubDetail.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace report {

class ReportDataSource;

// A banded report over a data source. Each generation walks the source from its first row and
// produces the pages: on each page the page header (on the first page only with "first page
// header"), the title on the first page, the column header, then group headers, detail rows with
// their sub-details, group footers, the summary at the end, and the page footer at the foot of
// every page (of the last one only with "last page footer"). A band that does not fit in what is
// left of a page goes whole to the next one; one taller than a whole page is split and continues
// below the page header of the next pages. A group header may repeat on each new page.
class Report : public QObject {
    Q_OBJECT

public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    PageSetup& pageSetup() { return pageSetup_; }
    const PageSetup& pageSetup() const { return pageSetup_; }

    // Not owned. Without a source the detail band prints once.
    ReportDataSource* dataSource() const { return dataSource_; }
    void setDataSource(ReportDataSource* source) { dataSource_ = source; }

    // Title, page header, column header, detail, summary or page footer; one of each kind.
    Band& addBand(BandKind kind, qreal heightMm);
    Band* band(BandKind kind) const;
    // Moves a band with its items and callbacks to another place (a title that becomes the page header).
    Band& changeBandKind(BandKind from, BandKind to);

    // Groups nest in the order they are added, the first outermost.
    ReportGroup& addGroup(const QString& fieldName);
    ReportGroup& addGroup(ReportGroup::Key key);
    const std::vector<std::unique_ptr<ReportGroup>>& groups() const { return groups_; }

    SubDetail& addSubDetail(ReportDataSource* source, qreal heightMm);
    const std::vector<std::unique_ptr<SubDetail>>& subDetails() const { return subDetails_; }

    bool firstPageHeader() const { return firstPageHeader_; }
    void setFirstPageHeader(bool print) { firstPageHeader_ = print; }
    bool lastPageFooter() const { return lastPageFooter_; }
    void setLastPageFooter(bool print) { lastPageFooter_ = print; }
    // Without rows: the bands around the detail still print; otherwise there are no pages.
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool print) { printIfEmpty_ = print; }

    // Separators of formatted numbers and dates; pt-BR unless set.
    QLocale locale() const { return locale_; }
    void setLocale(const QLocale& locale) { locale_ = locale; }
    // Source of the printed date and time; QDateTime::currentDateTime unless set.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    // Before each generation (the report re-reads its data there) and after it.
    void setBeforeGenerate(std::function<void()> callback) { beforeGenerate_ = std::move(callback); }
    void setAfterGenerate(std::function<void()> callback) { afterGenerate_ = std::move(callback); }

    // Generates into `pages`, emptied first. Errors (a missing field, a failing callback) leave
    // the pages finished so far and throw.
    void generate(PageList& pages);
    std::shared_ptr<PageList> generate();

    // While generating: what the items see.
    const PrintContext& context() const { return context_; }
    PrintContext& context() { return context_; }
    bool isGenerating() const { return generating_; }

signals:
    // A page is finished; pageCount pages are available.
    void pageAvailable(int pageCount);
    void generated(int pageCount);

private:
    friend class ReportGenerator;

    QString title_;
    PageSetup pageSetup_;
    ReportDataSource* dataSource_ = nullptr;
    std::map<BandKind, std::unique_ptr<Band>> bands_;
    std::vector<std::unique_ptr<ReportGroup>> groups_;
    std::vector<std::unique_ptr<SubDetail>> subDetails_;
    bool firstPageHeader_ = true;
    bool lastPageFooter_ = true;
    bool printIfEmpty_ = true;
    QLocale locale_{QLocale::Portuguese, QLocale::Brazil};
    std::function<QDateTime()> clock_;
    std::function<void()> beforeGenerate_;
    std::function<void()> afterGenerate_;
    PrintContext context_;
    bool generating_ = false;
};

} // namespace report
