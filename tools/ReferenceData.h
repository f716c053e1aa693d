#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The national reference lists kept as data files beside the schema (database/<folder>/data/*.csv),
// loaded into a new main database.
namespace reference_data {

// One comma-separated file with a header row; fields quoted where needed, quotes doubled inside them.
QList<QStringList> readCsv(const QString& path);

// Loads every list the schema folder holds into the database at databasePath (one transaction).
void load(const QString& databasePath, const QString& schemaDir, const QString& owner,
          const std::function<void(const QString&)>& progress);

} // namespace reference_data
