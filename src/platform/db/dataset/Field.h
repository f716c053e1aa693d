#pragma once

#include "FieldType.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class Query;

// One column of a Query, read and written on its current row.
class Field {
public:
    Field(Query* query, int index) : query_(query), index_(index) {}

    const QString& FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    int Scale() const { return scale_; }
    int Size() const { return size_; }                  // characters of a text column
    const QString& Origin() const { return relation_; } // table of the column, when it has one
    const QString& OriginField() const { return originField_; }
    int Index() const { return index_; }

    // Display and behaviour settings, kept across reopening while the field keeps its name.
    QString DisplayLabel;
    QString DisplayFormat; // "#,##0.00", "dd/MM/yyyy", ...
    int DisplayWidth = 0;  // characters; 0 picks a width from the size
    bool Visible = true;
    bool Required = false;
    bool ReadOnly = false;
    int Tag = 0; // searchable-field code in lists: 0 none, 1 text, 2 whole number, 3 date
    Qt::Alignment Alignment = Qt::AlignLeft;
    std::function<void(Field&)> OnChange;

    QVariant Value() const;
    QVariant OldValue() const;
    bool IsNull() const { return !Value().isValid(); }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const; // rounded to 4 decimals, as a currency value
    // The exact amount (a NUMERIC column without a binary double; other numbers by their decimal text).
    Money AsMoney() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    bool AsBoolean() const;
    // The value as shown: DisplayFormat applied ("#,##0.00" gives 1.234,56).
    QString DisplayText() const;

    void setValue(const QVariant& v);
    void setAsString(const QString& v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsCurrency(double v) { setValue(v); }
    void setAsMoney(Money v);
    void setAsDate(const QDate& v) { setValue(v); }
    void setAsTime(const QTime& v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    void setAsBytes(const QByteArray& v) { setValue(v); }
    void Clear() { setValue(QVariant()); }

    bool isNumeric() const;
    bool isText() const;

private:
    friend class Query;
    Query* query_;
    int index_;
    QString name_;
    QString relation_;
    QString originField_;
    FieldType type_ = FieldType::Unknown;
    int scale_ = 0;
    int size_ = 0;
};

// Applies a display format of the kind "#,##0.00", "0.000", "dd/MM/yyyy" to a value.
QString formatValue(const QVariant& v, const QString& format, FieldType type, int scale);

} // namespace db
