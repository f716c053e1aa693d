#pragma once

#include "Login.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {

// Builds a new database from a schema folder: each stage file (10-tables.sql, 20-constraints.sql, then the
// views, procedures and triggers through SchemaRoutines, then 50-seed.sql) runs over every sub-folder in
// the given order before the next stage.
class SchemaBuilder {
public:
    static QStringList defaultFolders();

    // Creates the database file and runs the folders' files; throws DbError naming the file and line.
    // The database belongs to `owner`, the user the program connects as.
    static void create(const QString& databasePath, const QString& schemaDir,
                       const QStringList& folders = defaultFolders(),
                       const std::function<void(const QString& file)>& progress = {},
                       const QString& owner = DefaultLogin::user);
};

} // namespace db
