#pragma once

#include <QString>
#include <functional>

namespace db {

struct ServiceParams {
    QString server; // empty: the embedded engine on this machine
    QString user = "SYSDBA";
    QString password = "masterkey";
};

// Backup and restore through the Firebird services manager; verbose lines go to the callback.
class Services {
public:
    explicit Services(ServiceParams params = {}) : params_(std::move(params)) {}

    std::function<void(const QString& line)> OnLine;

    void Backup(const QString& database, const QString& backupFile);
    // Restores into a new file; with replace, an existing database file is overwritten.
    void Restore(const QString& backupFile, const QString& database, bool replace = false);

    // A physical copy of the database file made while it is locked for backup (nbackup level 0), then
    // turned back into an ordinary database file at `target`.
    void PhysicalCopy(const QString& database, const QString& target);

private:
    void run(const std::function<void(void* startBuilder, void* status)>& fill);

    ServiceParams params_;
};

} // namespace db
