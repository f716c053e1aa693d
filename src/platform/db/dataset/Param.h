#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// A named parameter of a Query; the value is converted to the parameter's type at execution.
class Param {
public:
    explicit Param(QString name = {}) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    const QVariant& Value() const { return value_; }
    bool IsNull() const { return !value_.isValid(); }

    void setValue(const QVariant& v) { value_ = v; }
    void setAsString(const QString& v) { value_ = v; }
    void setAsInteger(qint64 v) { value_ = v; }
    void setAsFloat(double v) { value_ = v; }
    void setAsCurrency(double v) { value_ = v; }
    // Bound exactly to a NUMERIC parameter.
    void setAsMoney(Money v) { value_ = QVariant::fromValue(v); }
    void setAsDate(const QDate& v) { value_ = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsTime(const QTime& v) { value_ = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsDateTime(const QDateTime& v) { value_ = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsBytes(const QByteArray& v) { value_ = v; }
    void Clear() { value_ = QVariant(); }

private:
    QString name_;
    QVariant value_;
};

} // namespace db
