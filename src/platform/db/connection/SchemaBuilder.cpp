/*
 * Makes a new database file in one pass: tables, constraints, routines and then seed rows, with
 * progress reported by file name. The routine files are parsed before the database exists, and the
 * other files are run from disk one after another. A failure in any stage drops the new database
 * and passes the error on, its text led by the place it came from.
 */
#include "SchemaBuilder.h"

#include "Database.h"
#include "DbError.h"
#include "SchemaRoutines.h"
#include "Script.h"

#include <QDir>
#include <QFileInfo>

namespace db {

QStringList SchemaBuilder::defaultFolders() {
    return {"core",   "registries", "service_orders", "sales_purchases",  "finance",
            "fiscal", "billing",    "staff",          "users_maintenance"};
}

void SchemaBuilder::create(const QString& databasePath, const QString& schemaDir, const QStringList& folders,
                           const std::function<void(const QString&)>& progress, const QString& owner) {
    if (QFileInfo::exists(databasePath)) throw DbError("O arquivo " + databasePath + " já existe.");
    // Read first: a routine file that holds something else makes no database.
    const SchemaRoutines routines = SchemaRoutines::read(schemaDir, folders);
    Database database;
    ConnectParams p;
    p.database = databasePath;
    p.user = owner;
    database.Create(p);
    auto runStage = [&](const QString& stage) {
        // One stage covers all folders before the next begins, so a constraint in one folder can
        // refer to a table of a later one. A folder without the stage's file is skipped.
        for (const QString& folder : folders) {
            const QString file = QDir(schemaDir).filePath(folder + "/" + stage);
            if (!QFileInfo::exists(file)) continue;
            if (progress) progress(file);
            Script script(&database);
            try {
                script.ExecuteFile(file);
            } catch (const DbError& e) {
                // Rethrown with the same codes, so tests such as isUniqueViolation() still work on
                // the error that names the file.
                throw DbError(file + ": " + e.message(), e.sqlCode(), e.gdsCode(), e.sqlState());
            }
        }
    };
    try {
        runStage("10-tables.sql");
        runStage("20-constraints.sql");
        // The views, procedures and triggers as an update remakes them.
        for (const QString& file : routines.files())
            if (progress) progress(file);
        Script script(&database);
        // Filled by OnError with the line inside the joined script, which describe() turns back
        // into the routine and its source file. It stays empty if the callback never ran, and then
        // the exception's own message is used.
        ScriptError failed;
        script.OnError = [&](const ScriptError& e) {
            failed = e;
            return false;
        };
        try {
            script.Execute(routines.script());
        } catch (const DbError& e) {
            const QString where = routines.describe(failed.line);
            throw DbError((where.isEmpty() ? QString() : where + ": ") +
                              (failed.message.isEmpty() ? e.message() : failed.message),
                          e.sqlCode(), e.gdsCode(), e.sqlState());
        }
        // Runs after the triggers exist, so they fire for the seeded rows too.
        runStage("50-seed.sql");
    } catch (...) {
        // A half-built database is worse than none.
        try {
            // An error from the drop is swallowed so that the caller gets the one that stopped the
            // build.
            database.Drop();
        } catch (...) {
        }
        throw;
    }
    // Closed here and not left to the destructor, which would hide a failed detach.
    database.Close();
}

} // namespace db
