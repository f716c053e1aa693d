#pragma once

#include "ReportDataSource.h"

#include <QHash>

#include <vector>

namespace report {

// Rows kept in memory: work tables of a print and tests.
class MemoryDataSource : public ReportDataSource {
public:
    explicit MemoryDataSource(const QStringList& fields);

    // The values in the order of the fields; a row of another size is refused.
    void addRow(const QVariantList& values);
    void clear();
    int rowCount() const { return static_cast<int>(rows_.size()); }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override;
    std::optional<int> recordCount() const override;

private:
    QStringList fields_;
    QHash<QString, int> index_;
    std::vector<QVariantList> rows_;
    int position_ = 0;
};

} // namespace report
