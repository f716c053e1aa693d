#pragma once

#include "TextItem.h"

#include <QVariant>

#include <functional>

namespace report {

// A value computed by the report's code each time the band prints.
class ExpressionItem : public TextItem {
public:
    using Expression = std::function<QVariant(const PrintContext&)>;

    ExpressionItem(const QRectF& geometryMm, Expression expression, const QString& displayFormat = {});

    void setExpression(Expression expression) { expression_ = std::move(expression); }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }

protected:
    Content content(const PrintContext& context) const override;

private:
    Expression expression_;
    QString displayFormat_;
};

} // namespace report
