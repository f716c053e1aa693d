/*
 * Feeds a report from database queries in two ways. QueryDataSource walks a query row by row as
 * report data, while the field and image items read the current row of a query of their own
 * through queryFieldValue() and do not move it. The queries are held as plain pointers and are not
 * deleted here.
 */
#include "QueryDataSource.h"

#include "PrintContext.h"
#include "ReportError.h"

#include "Query.h"

namespace report {

namespace {

ReportError missingQuery() {
    return ReportError(QStringLiteral("Fonte de dados do relatório sem consulta."));
}

} // namespace

void QueryDataSource::first() {
    if (!query_) throw missingQuery();
    // A query that is already open is only moved back to its first row, not reopened.
    if (!query_->Active()) query_->Open();
    query_->First();
}

void QueryDataSource::next() {
    if (!query_) throw missingQuery();
    query_->Next();
}

bool QueryDataSource::eof() const {
    // A missing query counts as the end here, while first() and next() throw for it.
    return !query_ || !query_->Active() || query_->IsEmpty() || query_->Eof();
}

QVariant QueryDataSource::value(const QString& field) const {
    if (!query_) throw missingQuery();
    db::Field* f = query_->FindField(field);
    if (!f)
        throw ReportError(QStringLiteral("Campo \"%1\" não encontrado na consulta do relatório.").arg(field));
    return f->Value();
}

QStringList QueryDataSource::fieldNames() const {
    return query_ ? query_->FieldNames() : QStringList();
}

std::optional<int> QueryDataSource::recordCount() const {
    if (!query_ || !query_->Active()) return std::nullopt;
    return query_->RecordCount();
}

QVariant queryFieldValue(db::Query* query, const QString& fieldName) {
    if (!query || !query->Active() || query->IsEmpty() || fieldName.isEmpty()) return {};
    db::Field* f = query->FindField(fieldName);
    if (!f) throw ReportError(QStringLiteral("Campo \"%1\" não encontrado na consulta.").arg(fieldName));
    return f->Value();
}

QueryDataField::QueryDataField(const QRectF& geometryMm, db::Query* query, const QString& fieldName,
                               const QString& displayFormat)
    : TextItem(geometryMm), query_(query), fieldName_(fieldName), displayFormat_(displayFormat) {}

TextItem::Content QueryDataField::content(const PrintContext& context) const {
    // The context serves only the formatting; its records are not consulted for the value.
    const QVariant value = queryFieldValue(query_, fieldName_);
    return formatted(value, displayFormat_, context);
}

QueryImageField::QueryImageField(const QRectF& geometryMm, db::Query* query, const QString& fieldName,
                                 ImageFit fit)
    : ImageItem(geometryMm, fit), query_(query), fieldName_(fieldName) {}

void QueryImageField::prepare(const PrintContext& context) {
    // The same bytes page after page decode once.
    const QByteArray bytes = queryFieldValue(query_, fieldName_).toByteArray();
    // Empty bytes pass even when unchanged, as lastBytes_ starts out empty and the picture must
    // still be cleared.
    if (bytes != lastBytes_ || bytes.isEmpty()) {
        lastBytes_ = bytes;
        setImage(bytes.isEmpty() ? QImage() : QImage::fromData(bytes));
    }
    // Comes last so that the base class prepares the image just set.
    ImageItem::prepare(context);
}

} // namespace report
