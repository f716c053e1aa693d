#pragma once

#include "ImageItem.h"
#include "ReportDataSource.h"
#include "TextItem.h"

namespace db {
class Query;
}

namespace report {

// The rows of a database query. A closed query is opened when the report starts walking it.
class QueryDataSource : public ReportDataSource {
public:
    explicit QueryDataSource(db::Query* query = nullptr) : query_(query) {}

    db::Query* query() const { return query_; }
    void setQuery(db::Query* query) { query_ = query; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override;
    std::optional<int> recordCount() const override;

private:
    db::Query* query_;
};

// A field of a query of its own (the company row, a document's header) printed in any band, on the
// query's current row whatever row the band prints. Nothing is shown while the query is closed or empty.
class QueryDataField : public TextItem {
public:
    QueryDataField(const QRectF& geometryMm, db::Query* query, const QString& fieldName,
                   const QString& displayFormat = {});

    db::Query* query() const { return query_; }
    QString fieldName() const { return fieldName_; }
    void setFieldName(const QString& name) { fieldName_ = name; }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }

protected:
    Content content(const PrintContext& context) const override;

private:
    db::Query* query_;
    QString fieldName_;
    QString displayFormat_;
};

// A picture kept in a field (image bytes) of a query of its own, read each time its band prints.
class QueryImageField : public ImageItem {
public:
    QueryImageField(const QRectF& geometryMm, db::Query* query, const QString& fieldName,
                    ImageFit fit = ImageFit::Stretch);

    db::Query* query() const { return query_; }
    QString fieldName() const { return fieldName_; }

    void prepare(const PrintContext& context) override;

private:
    db::Query* query_;
    QString fieldName_;
    QByteArray lastBytes_;
};

// The value of a query's field on its current row; null when the query is closed or empty. Throws
// ReportError when an open query has no such field.
QVariant queryFieldValue(db::Query* query, const QString& fieldName);

} // namespace report
