/*
 * Serves rows from memory through a position that runs from zero to the row count, the latter
 * meaning the end, and finds fields through an index keyed in capitals.
 */
#include "MemoryDataSource.h"

#include "ReportError.h"

namespace report {

MemoryDataSource::MemoryDataSource(const QStringList& fields) : fields_(fields) {
    for (int i = 0; i < fields_.size(); ++i) {
        const QString key = fields_[i].toUpper();
        // Of names that differ only in case the first wins: with Id and ID, both read column 0.
        if (!index_.contains(key)) index_.insert(key, i);
    }
}

void MemoryDataSource::addRow(const QVariantList& values) {
    // value() indexes a row without checking its length, so it relies on this.
    if (values.size() != fields_.size())
        throw ReportError(
            QStringLiteral("Linha com %1 valores para %2 campos.").arg(values.size()).arg(fields_.size()));
    rows_.push_back(values);
}

void MemoryDataSource::clear() {
    rows_.clear();
    position_ = 0;
}

void MemoryDataSource::first() {
    position_ = 0;
}

void MemoryDataSource::next() {
    // Stopping at the row count lets a row added later become the current one.
    if (position_ < rowCount()) ++position_;
}

bool MemoryDataSource::eof() const {
    return position_ >= rowCount();
}

QVariant MemoryDataSource::value(const QString& field) const {
    if (eof()) return {};
    // Names mostly come as they are kept, in capitals: upper-cased only when not found so.
    auto it = index_.constFind(field);
    if (it == index_.constEnd()) it = index_.constFind(field.toUpper());
    if (it == index_.constEnd()) return {};
    return rows_[static_cast<size_t>(position_)][it.value()];
}

QStringList MemoryDataSource::fieldNames() const {
    return fields_;
}

std::optional<int> MemoryDataSource::recordCount() const {
    return rowCount();
}

} // namespace report
