/*
 * Keeps running totals over rows fed in one at a time and prints the chosen one as text.
 * accumulate() updates counts, sum and extremes together whichever aggregate is set, result()
 * picks one without changing them, and reset() starts over.
 */
#include "AggregateItem.h"

#include "PrintContext.h"

namespace report {

AggregateItem::AggregateItem(const QRectF& geometryMm, Aggregate aggregate, const QString& fieldName,
                             const QString& displayFormat)
    : TextItem(geometryMm), aggregate_(aggregate), fieldName_(fieldName), displayFormat_(displayFormat) {}

AggregateItem::AggregateItem(const QRectF& geometryMm, Aggregate aggregate,
                             ExpressionItem::Expression expression, const QString& displayFormat)
    : TextItem(geometryMm), aggregate_(aggregate), expression_(std::move(expression)),
      displayFormat_(displayFormat) {}

void AggregateItem::reset() {
    rows_ = 0;
    values_ = 0;
    sum_ = 0;
    minimum_ = QVariant();
    maximum_ = QVariant();
}

void AggregateItem::accumulate(const PrintContext& context) {
    // Counted before any value is looked at, so a Count with neither field nor expression still
    // sees the row.
    ++rows_;
    if (fieldName_.isEmpty() && !expression_) return;
    const QVariant value = expression_ ? expression_(context) : context.value(fieldName_);
    // Nulls count as absent, not as zero: 10, null and 20 average to 15.
    if (!value.isValid() || value.isNull()) return;
    ++values_;
    sum_ += value.toDouble();
    // The first value is taken as it is; later ones replace it only when they compare as strictly
    // less. The value keeps its own type, so a date stays a date.
    if (!minimum_.isValid() || QVariant::compare(value, minimum_) == QPartialOrdering::Less) minimum_ = value;
    if (!maximum_.isValid() || QVariant::compare(value, maximum_) == QPartialOrdering::Greater)
        maximum_ = value;
}

QVariant AggregateItem::result() const {
    switch (aggregate_) {
    case Aggregate::Sum:
        return sum_;
    case Aggregate::Count:
        return (fieldName_.isEmpty() && !expression_) ? rows_ : values_;
    case Aggregate::Average:
        // With no values the average is an invalid variant, which avoids a division by zero; the
        // sum in that case is 0.
        return values_ > 0 ? QVariant(sum_ / static_cast<double>(values_)) : QVariant();
    case Aggregate::Minimum:
        return minimum_;
    case Aggregate::Maximum:
        return maximum_;
    }
    return {};
}

TextItem::Content AggregateItem::content(const PrintContext& context) const {
    const QVariant value = result();
    return formatted(value, displayFormat_, context);
}

} // namespace report
