#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace report {

class ReportDataSource;

// Copy of one row of a data source. Group footers print from the row that ended the group while
// the source already stands on the next one.
class ReportRecord {
public:
    // The source's field names and their positions by upper-cased name.
    struct FieldIndex {
        QStringList names;
        QHash<QString, int> positions;
    };

    ReportRecord() = default;

    // Index of the source's fields (upper-cased names), built once per pass over the source.
    static std::shared_ptr<const FieldIndex> indexOf(const ReportDataSource& source);
    static ReportRecord capture(const ReportDataSource& source, std::shared_ptr<const FieldIndex> index);

    bool find(const QString& field, QVariant& value) const;
    bool contains(const QString& field) const;
    // Throws ReportError when the row has no such field.
    QVariant value(const QString& field) const;

private:
    std::shared_ptr<const FieldIndex> index_;
    QList<QVariant> values_;
};

} // namespace report
