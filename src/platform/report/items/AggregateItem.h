#pragma once

#include "ExpressionItem.h"
#include "TextItem.h"

#include <QVariant>

namespace report {

class Band;

enum class Aggregate { Sum, Count, Average, Minimum, Maximum };

// A sum, count, average, minimum or maximum over the rows a band printed (the master detail
// band unless another is chosen; rows hidden by the band's before-print callback do not count).
// With "reset after print" it starts again each time its own band has printed, or would have
// printed: in a group footer it totals the group, in the page footer the page, in the summary
// the report. Without it, it runs over the whole report.
class AggregateItem : public TextItem {
public:
    // An empty field with Count counts rows; otherwise null values are left out.
    AggregateItem(const QRectF& geometryMm, Aggregate aggregate, const QString& fieldName,
                  const QString& displayFormat = {});
    AggregateItem(const QRectF& geometryMm, Aggregate aggregate, ExpressionItem::Expression expression,
                  const QString& displayFormat = {});

    Aggregate aggregate() const { return aggregate_; }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    bool resetAfterPrint() const { return resetAfterPrint_; }
    void setResetAfterPrint(bool reset) { resetAfterPrint_ = reset; }
    // The band whose printed rows are counted; null: the master detail band, or the
    // sub-detail band when the item belongs to a sub-detail.
    const Band* countedBand() const { return countedBand_; }
    void setCountedBand(const Band* band) { countedBand_ = band; }

    void reset();
    void accumulate(const PrintContext& context);
    QVariant result() const;

protected:
    Content content(const PrintContext& context) const override;

private:
    Aggregate aggregate_;
    QString fieldName_;
    ExpressionItem::Expression expression_;
    QString displayFormat_;
    bool resetAfterPrint_ = true;
    const Band* countedBand_ = nullptr;
    qint64 rows_ = 0;
    qint64 values_ = 0;
    double sum_ = 0;
    QVariant minimum_;
    QVariant maximum_;
};

} // namespace report
