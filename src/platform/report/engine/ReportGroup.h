#pragma once

#include "Band.h"

#include <QVariant>

#include <functional>
#include <memory>

namespace report {

class ReportRecord;

// Rows with the same key print between a group header and a group footer.
class ReportGroup {
public:
    using Key = std::function<QVariant(const ReportRecord&)>;

    explicit ReportGroup(Key key);

    QVariant keyOf(const ReportRecord& record) const { return key_(record); }

    Band& setHeader(qreal heightMm);
    Band& setFooter(qreal heightMm);
    Band* header() const { return header_.get(); }
    Band* footer() const { return footer_.get(); }

    // The header prints again at the top of each new page while the group is open; off by default.
    bool repeatOnNewPage() const { return repeat_; }
    void setRepeatOnNewPage(bool repeat) { repeat_ = repeat; }

private:
    Key key_;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
    bool repeat_ = false;
};

} // namespace report
