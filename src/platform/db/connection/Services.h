#pragma once

#include "BackupCheck.h"
#include "DbError.h"
#include "Login.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {

struct ConnectParams;
class WorkMark;

struct ServiceParams {
    QString server; // empty: the embedded engine on this machine
    QString user = DefaultLogin::user;
    QString password = DefaultLogin::password;
};

// A restore that failed. The database it was to replace is as it was unless a replacement through the
// server itself failed halfway.
class RestoreError : public DbError {
public:
    RestoreError(const QString& message, bool databaseUnchanged)
        : DbError(message), databaseUnchanged_(databaseUnchanged) {}
    bool databaseUnchanged() const { return databaseUnchanged_; }

private:
    bool databaseUnchanged_;
};

// A shutdown the server refused because the database has attachments; the database is as it was.
class DatabaseInUse : public DbError {
public:
    using DbError::DbError;
};

// How far a shutdown takes a database out of use: Single leaves room for one attachment of the
// administrator (a backup through these services), Full for none at all.
enum class ShutdownMode { Single, Full };

// Backup and restore through the Firebird services manager; verbose lines go to the callback.
class Services {
public:
    explicit Services(ServiceParams params = {}) : params_(std::move(params)) {}

    // The server name is this machine ("localhost", a loopback address or its own name, with or without
    // a port "host/3051").
    static bool ServerIsThisMachine(const QString& server);
    // This machine reaches the databases' files: the embedded engine, or a server of this machine.
    bool ReachesFiles() const;

    // The marks beside a database while a restore replaces it, and while this program keeps it out of
    // use (a WorkMark with the work's description, "o-que").
    static QString RestoreMark(const QString& database) { return database + ".restauracao"; }
    static QString OutOfUseMark(const QString& database) { return database + ".fora-de-uso"; }
    static constexpr const char* kOutOfUseWhat = "o-que";
    // The name a backup has while the engine writes it.
    static QString PartialBackup(const QString& backupFile) { return backupFile + ".parcial"; }
    // A restore of the database, or a time out of use, is under way in a live process of this machine
    // (its mark is held).
    static bool WorkUnderWay(const QString& database);

    std::function<void(const QString& line)> OnLine;

    // A backup with the default options.
    void Backup(const QString& database, const QString& backupFile);
    // Backup options: limbo transactions ignored, no garbage collection, the server's own format.
    struct BackupOptions {
        bool ignoreLimbo = false;
        bool noGarbageCollect = false;
        bool nonTransportable = false;
    };
    // A backup with options; gbak's ERROR lines or a run without its closing line throw and the
    // unfinished file is removed; a file that cannot be created or written (a full disk) is told so in
    // Portuguese. An existing file this machine sees is never overwritten: that throws. Where this
    // machine writes the folder, the engine writes PartialBackup and the file gets its name only when
    // whole, with its check appended (the rows of each table and a checksum).
    void Backup(const QString& database, const QString& backupFile, const BackupOptions& options);
    // Restores into a new file beside `database` and puts it in place only once that run is proved
    // whole: a backup whose check no longer matches is refused before anything is done; then no ERROR
    // line, no sign of damage, the closing line, and the result opens, holds tables and, where the
    // backup carries its check, every table the rows it had. The embedded engine restores in a process
    // of its own (the restore tool), where a crash on a damaged file is a failed restore; a server is
    // sent a backup without a sound check only once that process restored it whole on this machine.
    // It goes in place by a rename where this machine reaches the files (a RestoreMark beside the
    // database meanwhile, what a killed restore left put right first), otherwise by a second restore
    // over it through the server. With replace an existing database is overwritten so.
    // `beforeReplace` runs just before that; what it throws stops the restore, the database untouched.
    // Throws RestoreError; no new file is left behind.
    void Restore(const QString& backupFile, const QString& database, bool replace = false,
                 const std::function<void()>& beforeReplace = {});
    // The restore tool's work, with the engine of this process: `backupFile` restored into the new
    // file `target` and proved whole as Restore does. Throws DbError.
    void RestoreHere(const QString& backupFile, const QString& target);
    // Puts right what a restore or a time out of use, interrupted by a kill or a power cut, left on a
    // database whose files this machine reaches: the half-done restore undone (or its end told), the
    // database back in use, unless work of another workstation holds it through the server now (its
    // mark then stays). What the user is told, empty when nothing was left. Throws DbError when the
    // database cannot be put back in use (its mark then stays for the next try).
    QString Recover(const QString& database);

    // Takes the database out of use, or throws DatabaseInUse while any attachment stays (past a moment
    // in which new ones are refused): none is ever cut off, and none can attach afterwards until Online
    // (in Single mode, but for the one slot).
    void Shutdown(const QString& database, ShutdownMode mode);
    // Puts a database taken out of use back in normal use; one in normal use is left as it is. True when
    // it was out of use.
    bool Online(const QString& database);

    // A copy of the database as it is now, an ordinary database file at `target`. The embedded engine
    // copies the file while it is locked for backup (nbackup level 0); a server makes a backup beside
    // `target` and restores it there, as its nbackup service stops accepting any connection when it
    // cannot create its file (a folder it may not write, a file already there).
    void PhysicalCopy(const QString& database, const QString& target);

private:
    // One restore run, reading `dataSize` bytes of the file when above 0; ERROR lines, signs of damage
    // or a run without its closing line throw.
    GbakRun restoreOnce(const QString& backupFile, const QString& target, bool replace, qint64 dataSize);
    // RestoreHere run by the restore tool in a process of its own, its lines passed on; the process's
    // crash throws as a damaged backup.
    void restoreApart(const QString& backupFile, const QString& target);
    // The journal of a restore placed beside the database, what a killed one left put right first.
    // False when another live process holds it.
    bool placeJournal(WorkMark& journal, const QString& database, const QMap<QString, QString>& values);
    // Throws unless the database opens, holds tables of its own, and each table holds the rows the
    // backup's check (or else the run's lines) counted.
    void checkRestored(const QString& database, const GbakRun& run, const BackupCheck& check);
    // Removes a restored file that is not to be used.
    void discard(const QString& database);
    // Sets the database's shutdown or online mode through the services.
    void changeMode(const QString& database, unsigned char tag, unsigned char mode, bool denyNew);
    // The database as the services' server names it for an attachment.
    QString connection(const QString& database) const;
    // An attachment of the services' user to the database.
    ConnectParams attachment(const QString& database) const;
    // A run of gbak, its lines gathered into `gbak` (also those before a failure); `input` feeds a
    // service that reads its file from this program ("stdin").
    void runWatched(GbakRun& gbak, const std::function<void(void* startBuilder, void* status)>& fill,
                    const std::function<QByteArray(unsigned size)>& input = {});
    void run(const std::function<void(void* startBuilder, void* status)>& fill);
    void run(const std::function<void(void* startBuilder, void* status)>& fill,
             const std::function<void(const QString& line)>& onLine,
             const std::function<QByteArray(unsigned size)>& input);

    ServiceParams params_;
};

} // namespace db
