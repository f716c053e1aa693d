/*
 * Sets up a sub-detail's row band and its optional header and footer. These take the group band
 * kinds, so ReportGenerator keeps the header with the row below it.
 */
#include "SubDetail.h"

namespace report {

SubDetail::SubDetail(ReportDataSource* source, qreal heightMm)
    : source_(source), band_(BandKind::SubDetail, heightMm) {}

Band& SubDetail::setHeader(qreal heightMm) {
    if (!header_) header_ = std::make_unique<Band>(BandKind::GroupHeader, heightMm);
    header_->setHeight(heightMm);
    return *header_;
}

Band& SubDetail::setFooter(qreal heightMm) {
    if (!footer_) footer_ = std::make_unique<Band>(BandKind::GroupFooter, heightMm);
    footer_->setHeight(heightMm);
    return *footer_;
}

} // namespace report
