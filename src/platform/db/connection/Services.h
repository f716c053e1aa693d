#pragma once

#include "BackupCheck.h"
#include "DbError.h"
#include "Login.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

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

// A restore the user cancelled (Services::Cancel): the database is as it was, no new file left behind.
class WorkCancelled : public DbError {
public:
    using DbError::DbError;
};

// A shutdown the server refused because the database has attachments; the database is as it was.
class DatabaseInUse : public DbError {
public:
    using DbError::DbError;
};

// How far a shutdown takes a database out of use: Single leaves room for one attachment of the
// administrator (a backup through these services), Full for none at all.
enum class ShutdownMode { Single, Full };

// Backup and restore through the Firebird services manager; verbose lines go to the callback. Called on
// the program's thread, a service runs on a thread of its own meanwhile and the program's windows keep
// painting (the user's input waits, unless TakesInput).
class Services {
public:
    explicit Services(ServiceParams params = {})
        : params_(std::move(params)), cancel_(std::make_shared<std::atomic<bool>>(false)) {}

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
    // How far the restore under way has come, in thousandths; -1 while it cannot tell.
    std::function<void(int permille)> OnProgress;
    // While a service runs on the program's thread the user's input is handled too (a window that offers
    // Cancel, and keeps its other controls from acting meanwhile).
    bool TakesInput = false;
    // The folder of the backups on this machine (may be empty): see Restore.
    QString BackupFolder;

    // Asks the restore under way (any copy of this object) to stop before its file replaces the database:
    // it then throws WorkCancelled, the database untouched. A server that reads the backup itself is let
    // finish its run first, and its file removed.
    void Cancel() { cancel_->store(true); }
    bool Cancelled() const { return cancel_->load(); }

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
    // whole: a backup whose check no longer matches is refused (a server never gets it; the embedded
    // engine's run is stopped as soon as the data is found changed); then no ERROR line, no sign of
    // damage, the closing line, and the result opens, holds tables and every table the rows the
    // backup's check counted (without a check: those the run restored). The embedded engine restores
    // in a process of its own (the restore tool), where a crash on a damaged file is a failed restore,
    // told as damaged unless the backup's check proves its data whole; a server is sent a backup
    // without a sound check only once that process restored it whole on this machine, in BackupFolder
    // or else the temporary folder, whichever has the room (checked first; a kill leaves the copy to
    // RemoveLeftProofs). It goes in place by a rename where this machine reaches the files (a
    // RestoreMark beside the database meanwhile, what a killed restore left put right first),
    // otherwise by a second restore over it through the server. With replace an existing database is
    // overwritten so. `beforeReplace` runs just before that; what it throws stops the restore, the
    // database untouched. Throws RestoreError, or WorkCancelled; no new file is left behind.
    void Restore(const QString& backupFile, const QString& database, bool replace = false,
                 const std::function<void()>& beforeReplace = {});
    // The restore tool's work, with the engine of this process: `backupFile` restored into the new
    // file `target` and proved whole as Restore does, but for the checksum of the backup's data, which
    // Restore verifies meanwhile. Throws DbError.
    void RestoreHere(const QString& backupFile, const QString& target);
    // Removes what restores killed on this machine left of their copies made before a server got the
    // backup, in `backupFolder` and the temporary folder.
    static void RemoveLeftProofs(const QString& backupFolder);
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
    // or a run without its closing line throw, a cancelled one (when `cancellable`) WorkCancelled. Its
    // progress is told by the bytes read, or else by the rows restored of the `rows` the check counted.
    GbakRun restoreOnce(const QString& backupFile, const QString& target, bool replace, qint64 dataSize,
                        qint64 rows, bool cancellable);
    // RestoreHere run by the restore tool in a process of its own, its lines and progress passed on;
    // `dataWhole` tells, once ready, whether the backup's data matches its check (none: no check), and
    // Damaged stops the run. The process's crash throws as a damaged backup unless the check proves the
    // data whole.
    void restoreApart(const QString& backupFile, const QString& target,
                      const std::shared_future<BackupCheck::State>& dataWhole = {});
    // The backup without a sound check restored whole apart on this machine, in the first folder with
    // the room, and removed.
    void proveApart(const QString& backupFile);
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
    // service that reads its file from this program ("stdin"). A cancellable one ends its input at a
    // Cancel.
    void runWatched(GbakRun& gbak, const std::function<void(void* startBuilder, void* status)>& fill,
                    const std::function<QByteArray(unsigned size)>& input = {}, bool cancellable = false,
                    const std::function<void(const GbakRun&)>& afterLine = {});
    void run(const std::function<void(void* startBuilder, void* status)>& fill);
    void run(const std::function<void(void* startBuilder, void* status)>& fill,
             const std::function<void(const QString& line)>& onLine,
             const std::function<QByteArray(unsigned size)>& input, bool cancellable);
    void progress(int permille) const {
        if (OnProgress) OnProgress(permille);
    }

    ServiceParams params_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

} // namespace db
