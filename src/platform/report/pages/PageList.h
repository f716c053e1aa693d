#pragma once

#include "ReportPage.h"

#include <QString>

#include <vector>

namespace report {

// The pages of a generated report. They are drawn, printed, exported, saved to a file of our own
// format (".QRP") and loaded back.
class PageList {
public:
    static constexpr quint32 kFileMagic = 0x564B5250; // "VKRP"
    static constexpr quint16 kFileVersion = 2;

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    bool isEmpty() const { return pages_.empty(); }
    // Index from 0.
    const ReportPage& page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    ReportPage& page(int index) { return pages_.at(static_cast<size_t>(index)); }
    void addPage(ReportPage page) { pages_.push_back(std::move(page)); }
    void clear() { pages_.clear(); }

    // Written whole or not at all; failures throw ReportError.
    void save(const QString& path) const;
    static PageList load(const QString& path);

private:
    QString title_;
    std::vector<ReportPage> pages_;
};

} // namespace report
