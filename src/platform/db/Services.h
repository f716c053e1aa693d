#pragma once

#include "Login.h"

#include <QString>
#include <functional>

namespace db {

struct ServiceParams {
    QString server; // empty: the embedded engine on this machine
    QString user = DefaultLogin::user;
    QString password = DefaultLogin::password;
};

// Backup and restore through the Firebird services manager; verbose lines go to the callback.
class Services {
public:
    explicit Services(ServiceParams params = {}) : params_(std::move(params)) {}

    std::function<void(const QString& line)> OnLine;

    void Backup(const QString& database, const QString& backupFile);
    // Backup options: limbo transactions ignored, no garbage collection, the server's own format.
    struct BackupOptions {
        bool ignoreLimbo = false;
        bool noGarbageCollect = false;
        bool nonTransportable = false;
    };
    // A backup with options; gbak's ERROR lines throw and the unfinished file is removed.
    void Backup(const QString& database, const QString& backupFile, const BackupOptions& options);
    // Restores into a new file; with replace, an existing database file is overwritten. A backup that
    // does not restore to its end (gbak's ERROR lines, no closing line) throws and leaves no file behind.
    void Restore(const QString& backupFile, const QString& database, bool replace = false);

    // A physical copy of the database file made while it is locked for backup (nbackup level 0), then
    // turned back into an ordinary database file at `target`.
    void PhysicalCopy(const QString& database, const QString& target);

private:
    void run(const std::function<void(void* startBuilder, void* status)>& fill);
    void run(const std::function<void(void* startBuilder, void* status)>& fill,
             const std::function<void(const QString& line)>& onLine);

    ServiceParams params_;
};

} // namespace db
