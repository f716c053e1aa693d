/*
 * Creates a group's optional header and footer bands on first request; later calls keep the same
 * band, with its items, and only change its height.
 */
#include "ReportGroup.h"

namespace report {

ReportGroup::ReportGroup(Key key) : key_(std::move(key)) {}

Band& ReportGroup::setHeader(qreal heightMm) {
    if (!header_) header_ = std::make_unique<Band>(BandKind::GroupHeader, heightMm);
    header_->setHeight(heightMm);
    return *header_;
}

Band& ReportGroup::setFooter(qreal heightMm) {
    if (!footer_) footer_ = std::make_unique<Band>(BandKind::GroupFooter, heightMm);
    footer_->setHeight(heightMm);
    return *footer_;
}

} // namespace report
