/*
 * Copies source rows into records that stay readable after the source moves on. Records captured
 * with the same index share it, and lookups fold names to upper case just as the index does.
 */
#include "ReportRecord.h"

#include "ReportDataSource.h"
#include "ReportError.h"

namespace report {

std::shared_ptr<const ReportRecord::FieldIndex> ReportRecord::indexOf(const ReportDataSource& source) {
    auto index = std::make_shared<FieldIndex>();
    index->names = source.fieldNames();
    for (int i = 0; i < index->names.size(); ++i) {
        const QString key = index->names[i].toUpper();
        // Of names that differ only in case, the first one answers lookups.
        if (!index->positions.contains(key)) index->positions.insert(key, i);
    }
    return index;
}

ReportRecord ReportRecord::capture(const ReportDataSource& source, std::shared_ptr<const FieldIndex> index) {
    ReportRecord record;
    if (!index) index = indexOf(source);
    record.values_.reserve(index->names.size());
    for (const QString& name : index->names)
        record.values_.append(source.value(name));
    record.index_ = std::move(index);
    return record;
}

bool ReportRecord::find(const QString& field, QVariant& value) const {
    // A default-constructed record, as used when there are no rows, has no index: nothing is found
    // and value() throws.
    if (!index_) return false;
    const auto it = index_->positions.constFind(field.toUpper());
    if (it == index_->positions.constEnd() || it.value() >= values_.size()) return false;
    value = values_[it.value()];
    return true;
}

bool ReportRecord::contains(const QString& field) const {
    return index_ && index_->positions.contains(field.toUpper());
}

QVariant ReportRecord::value(const QString& field) const {
    QVariant result;
    if (!find(field, result))
        throw ReportError(QStringLiteral("Campo \"%1\" não encontrado nos dados do relatório.").arg(field));
    return result;
}

} // namespace report
