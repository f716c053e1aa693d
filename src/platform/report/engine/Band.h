/*
 * Describes one strip of a report: its kind, height, look, callbacks and the items it owns.
 * ReportGenerator reads it while printing: beforePrint may turn the band down, the enabled items
 * are prepared and painted, and afterPrint is told the outcome. The band holds no page position,
 * so the same object can be printed again for row after row.
 */
#pragma once

#include "Frame.h"
#include "ReportItem.h"

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

namespace report {

// SubDetail, GroupHeader and GroupFooter belong to sub-details and groups; Report::addBand()
// refuses them.
enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    Detail,
    SubDetail,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter
};

// A horizontal strip of a report, printed as a whole, with its items.
class Band {
public:
    // May set printBand to false to leave the band out this time, or change its items.
    using BeforePrint = std::function<void(Band& band, bool& printBand)>;
    using AfterPrint = std::function<void(Band& band, bool printed)>;

    Band(BandKind kind, qreal heightMm);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return kind_; }
    // Report files its bands by kind, so a band it holds must change through
    // Report::changeBandKind().
    void setKind(BandKind kind) { kind_ = kind; }
    qreal height() const { return height_; }
    void setHeight(qreal heightMm) { height_ = qMax<qreal>(0, heightMm); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Frame frame() const { return frame_; }
    void setFrame(const Frame& frame) { frame_ = frame; }
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    const BeforePrint& beforePrint() const { return beforePrint_; }
    void setBeforePrint(BeforePrint callback) { beforePrint_ = std::move(callback); }
    const AfterPrint& afterPrint() const { return afterPrint_; }
    void setAfterPrint(AfterPrint callback) { afterPrint_ = std::move(callback); }

    // The reference stays valid as more items are added, because each item is allocated on its own
    // and only the pointers move.
    template <class T, class... Args> T& add(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *item;
        items_.push_back(std::move(item));
        return result;
    }
    const std::vector<std::unique_ptr<ReportItem>>& items() const { return items_; }
    ReportItem* item(const QString& name) const;
    // Null when the name is missing or when the item found is of another type.
    template <class T> T* item(const QString& name) const { return dynamic_cast<T*>(item(name)); }

private:
    BandKind kind_;
    qreal height_;
    bool enabled_ = true;
    Frame frame_;
    QColor color_;
    BeforePrint beforePrint_;
    AfterPrint afterPrint_;
    std::vector<std::unique_ptr<ReportItem>> items_;
};

} // namespace report
