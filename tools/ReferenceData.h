#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The national reference lists kept as data files beside the schema (database/<folder>/data/*.csv),
// loaded into a new main database.
namespace reference_data {

// One comma-separated file with a header row; fields quoted where needed, quotes doubled inside them.
QList<QStringList> readCsv(const QString& path);

// The rows load() writes into one table, with the generator moved past their keys (empty: none).
struct Batch {
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
    QString generator;
};

// Reads every list the schema folder holds and works out the rows each table receives.
QList<Batch> batches(const QString& schemaDir, const std::function<void(const QString&)>& progress = {});

// Loads every list the schema folder holds into the database at databasePath (one transaction).
void load(const QString& databasePath, const QString& schemaDir, const QString& owner,
          const std::function<void(const QString&)>& progress);

} // namespace reference_data
