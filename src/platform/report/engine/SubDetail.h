#pragma once

#include "Band.h"

#include <functional>
#include <memory>

namespace report {

class ReportDataSource;
class ReportRecord;

// Rows of another source printed under each master row, with an optional header and footer.
// Its items read the sub-detail's row first, then the master's.
class SubDetail {
public:
    using MasterRecord = std::function<void(const ReportRecord& master)>;

    SubDetail(ReportDataSource* source, qreal heightMm);

    ReportDataSource* source() const { return source_; }
    void setSource(ReportDataSource* source) { source_ = source; }
    Band& band() { return band_; }
    const Band& band() const { return band_; }
    Band& setHeader(qreal heightMm);
    Band& setFooter(qreal heightMm);
    Band* header() const { return header_.get(); }
    Band* footer() const { return footer_.get(); }

    // Runs for each master row before the source is walked, to re-open it for that row.
    const MasterRecord& onMasterRecord() const { return onMasterRecord_; }
    void setOnMasterRecord(MasterRecord callback) { onMasterRecord_ = std::move(callback); }
    // Header and footer printed also when the source has no rows.
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool print) { printIfEmpty_ = print; }

private:
    ReportDataSource* source_;
    Band band_;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
    MasterRecord onMasterRecord_;
    bool printIfEmpty_ = false;
};

} // namespace report
