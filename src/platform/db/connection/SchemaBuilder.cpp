#include "SchemaBuilder.h"

#include "Database.h"
#include "DbError.h"
#include "Script.h"

#include <QDir>
#include <QFileInfo>

namespace db {

QStringList SchemaBuilder::defaultFolders() {
    return {"core",   "registries", "service_orders", "sales_purchases",  "finance",
            "fiscal", "billing",    "staff",          "users_maintenance"};
}

QStringList SchemaBuilder::stages() {
    return {"10-tables.sql", "20-constraints.sql", "30-procedures.sql", "40-triggers.sql", "50-seed.sql"};
}

void SchemaBuilder::create(const QString& databasePath, const QString& schemaDir, const QStringList& folders,
                           const std::function<void(const QString&)>& progress, const QString& owner) {
    if (QFileInfo::exists(databasePath)) throw DbError("O arquivo " + databasePath + " já existe.");
    Database database;
    ConnectParams p;
    p.database = databasePath;
    p.user = owner;
    database.Create(p);
    try {
        for (const QString& stage : stages()) {
            for (const QString& folder : folders) {
                const QString file = QDir(schemaDir).filePath(folder + "/" + stage);
                if (!QFileInfo::exists(file)) continue;
                if (progress) progress(file);
                Script script(&database);
                try {
                    script.ExecuteFile(file);
                } catch (const DbError& e) {
                    throw DbError(file + ": " + e.message(), e.sqlCode(), e.gdsCode(), e.sqlState());
                }
            }
        }
    } catch (...) {
        // A half-built database is worse than none.
        try {
            database.Drop();
        } catch (...) {
        }
        throw;
    }
    database.Close();
}

} // namespace db
