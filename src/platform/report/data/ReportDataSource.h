#pragma once

#include <QStringList>
#include <QVariant>

#include <optional>

namespace report {

// The rows a report walks through: a query, or rows kept in memory.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // Value of a field of the current row; field names are not case-sensitive.
    virtual QVariant value(const QString& field) const = 0;
    virtual QStringList fieldNames() const = 0;

    // Number of rows when the source knows it without walking them.
    virtual std::optional<int> recordCount() const { return std::nullopt; }
};

} // namespace report
