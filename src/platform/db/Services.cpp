/*
 * Runs Firebird's backup, restore and nbackup tasks through the services manager, each over a
 * service connection of its own. A public method passes a callback that fills the start block; run
 * attaches, starts the task, lets drain read the output to its end and detaches. A call therefore
 * blocks until the task is over, and lines reach the callback on the calling thread. A task can
 * fail without an exception, so Restore and the Backup with options also judge it by the lines
 * they watched.
 */
#include "Services.h"

#include "DbError.h"
#include "FbApi.h"

#include <QFile>
#include <QStringList>
#include <ibase.h>

namespace db {

using namespace Firebird;

namespace {

IService* attachService(fb::Status& st, const ServiceParams& p) {
    IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    IService* svc = nullptr;
    try {
        spb->insertString(&st, isc_spb_user_name, p.user.toUtf8().constData());
        if (!p.password.isEmpty()) spb->insertString(&st, isc_spb_password, p.password.toUtf8().constData());
        // Server "db1" gives "db1:service_mgr"; an empty server gives plain "service_mgr", which
        // needs no host.
        const QByteArray name =
            (p.server.isEmpty() ? QString("service_mgr") : p.server + ":service_mgr").toUtf8();
        svc = fb::provider()->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st),
                                                   spb->getBuffer(&st));
    } catch (...) {
        // The builder is not freed by scope, so both the failing and the normal path dispose of
        // it, and only after the attach has read its buffer.
        spb->dispose();
        throw;
    }
    spb->dispose();
    return svc;
}

// Reads the verbose output until the service ends.
void drain(fb::Status& st, IService* svc, const std::function<void(const QString&)>& onLine) {
    const unsigned char request[] = {isc_info_svc_line};
    std::vector<unsigned char> buf(32768);
    for (;;) {
        // Each query asks for the next line of output. The reply is an item byte, a two-byte
        // length with the low byte first, then the text: length bytes 5 and 0 announce five bytes.
        svc->query(&st, 0, nullptr, sizeof(request), request, unsigned(buf.size()), buf.data());
        const unsigned char* p = buf.data();
        bool more = false;
        while (*p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                const int len = int(isc_portable_integer(p, 2));
                p += 2;
                // A zero length leaves more false, and that is how the end of the output stops the
                // outer loop.
                if (len > 0) {
                    more = true;
                    if (onLine) onLine(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
                }
                p += len;
            } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                // Neither item means the service has ended, so the outer loop asks again.
                more = true;
                break;
            } else {
                break;
            }
        }
        if (!more) break;
    }
}

} // namespace

// Lines go straight to OnLine without being examined, so only an exception from the service calls
// makes this overload fail.
void Services::Backup(const QString& database, const QString& backupFile) {
    run([&](void* b, void* s) {
        auto* start = static_cast<IXpbBuilder*>(b);
        auto* st = static_cast<ThrowStatusWrapper*>(s);
        start->insertTag(st, isc_action_svc_backup);
        start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
        start->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        start->insertTag(st, isc_spb_verbose);
    });
}

void Services::Backup(const QString& database, const QString& backupFile, const BackupOptions& options) {
    int flags = 0;
    if (options.ignoreLimbo) flags |= isc_spb_bkp_ignore_limbo;
    if (options.noGarbageCollect) flags |= isc_spb_bkp_no_garbage_collect;
    if (options.nonTransportable) flags |= isc_spb_bkp_non_transportable;
    QStringList errors;
    // The callback is copied, so assigning OnLine during the run does not change who receives
    // these lines.
    const auto onLine = OnLine;
    auto watch = [&](const QString& line) {
        if (line.contains("ERROR", Qt::CaseSensitive)) errors << line.trimmed();
        if (onLine) onLine(line);
    };
    // Must be asked before the run, because afterwards the file may exist either way. Only a file
    // that was absent before is removed on failure, and only without a server, since a server
    // resolves the path on its own side.
    const bool existed = QFile::exists(backupFile);
    try {
        run(
            [&](void* b, void* s) {
                auto* start = static_cast<IXpbBuilder*>(b);
                auto* st = static_cast<ThrowStatusWrapper*>(s);
                start->insertTag(st, isc_action_svc_backup);
                start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
                start->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                if (flags) start->insertInt(st, isc_spb_options, flags);
                start->insertTag(st, isc_spb_verbose);
            },
            watch);
    } catch (const DbError&) {
        if (!existed && params_.server.isEmpty()) QFile::remove(backupFile);
        throw;
    }
    // Reached when the service ended normally but gbak printed ERROR lines; these are joined into
    // the message, one per row.
    if (!errors.isEmpty()) {
        if (!existed && params_.server.isEmpty()) QFile::remove(backupFile);
        throw DbError(errors.join('\n'));
    }
}

void Services::Restore(const QString& backupFile, const QString& database, bool replace) {
    // On this machine the restore goes to a temporary file that takes the name only when whole.
    const bool local = params_.server.isEmpty();
    if (local && !replace && QFile::exists(database))
        throw DbError(QString::fromUtf8("O banco de dados %1 já existe.").arg(database));
    // For "a.fdb" the local restore writes "a.fdb.restoring", so an existing database stays
    // untouched until the new one is complete. With a server the restore works on the final name
    // directly.
    const QString target = local ? database + ".restoring" : database;
    // A leftover from an interrupted restore would make the create option refuse the file.
    if (local) QFile::remove(target);
    QStringList errors;
    bool finished = false;
    const auto onLine = OnLine;
    auto watch = [&](const QString& line) {
        if (line.contains("ERROR", Qt::CaseSensitive)) errors << line.trimmed();
        // gbak's closing line is the only proof that the restore reached its end; without it the
        // result counts as damaged even if no ERROR line came.
        if (line.contains("finishing, closing, and going home")) finished = true;
        if (onLine) onLine(line);
    };
    try {
        run(
            [&](void* b, void* s) {
                auto* start = static_cast<IXpbBuilder*>(b);
                auto* st = static_cast<ThrowStatusWrapper*>(s);
                start->insertTag(st, isc_action_svc_restore);
                start->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                start->insertString(st, isc_spb_dbname, target.toUtf8().constData());
                start->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                start->insertTag(st, isc_spb_verbose);
            },
            watch);
    } catch (const DbError& e) {
        if (local) QFile::remove(target);
        // Rethrown with the backup's name in front, keeping the original codes for callers that
        // test them.
        throw DbError(QString::fromUtf8("Falha na restauração do backup %1: %2").arg(backupFile, e.message()),
                      e.sqlCode(), e.gdsCode(), e.sqlState());
    }
    if (!errors.isEmpty() || !finished) {
        if (local) QFile::remove(target);
        const QString why = errors.isEmpty() ? QString::fromUtf8("o backup está incompleto ou danificado.")
                                             : errors.join('\n');
        throw DbError(QString::fromUtf8("Falha na restauração do backup %1: %2").arg(backupFile, why));
    }
    if (!local) return;
    // QFile::rename does not overwrite, so the old database has to go before the new file can take
    // its name.
    if (QFile::exists(database) && !QFile::remove(database)) {
        QFile::remove(target);
        throw DbError(QString::fromUtf8("Não foi possível substituir o banco de dados %1.").arg(database));
    }
    if (!QFile::rename(target, database)) {
        QFile::remove(target);
        throw DbError(QString::fromUtf8("Não foi possível gravar o banco de dados %1.").arg(database));
    }
}

void Services::run(const std::function<void(void*, void*)>& fill) {
    run(fill, OnLine);
}

// The builder and status reach fill as void pointers, which keeps Firebird types out of
// Services.h. The order is fixed: fill completes the block before start reads it, and the builder
// is disposed of only after that.
void Services::run(const std::function<void(void*, void*)>& fill,
                   const std::function<void(const QString&)>& onLine) {
    fb::guarded([&] {
        fb::Status st;
        IService* svc = attachService(st, params_);
        fb::Releaser<IService> guard{svc};
        IXpbBuilder* start = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        try {
            fill(start, &st);
            svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
        } catch (...) {
            start->dispose();
            throw;
        }
        start->dispose();
        // Waits for the task to finish; PhysicalCopy relies on this, as its second run reads the
        // file written by the first.
        drain(st, svc, onLine);
        svc->detach(&st);
        // A successful detach has already released the service, so the guard is emptied to avoid
        // releasing it twice.
        guard.p = nullptr;
    });
}

void Services::PhysicalCopy(const QString& database, const QString& target) {
    // The intermediate nbackup file sits beside the target, "b.fdb.nbk" for "b.fdb", and is
    // removed whether the runs succeed or throw.
    const QString temporary = target + ".nbk";
    QFile::remove(temporary);
    try {
        run([&](void* b, void* s) {
            auto* start = static_cast<IXpbBuilder*>(b);
            auto* st = static_cast<ThrowStatusWrapper*>(s);
            start->insertTag(st, isc_action_svc_nbak);
            start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
            start->insertString(st, isc_spb_nbk_file, temporary.toUtf8().constData());
            // Level 0 copies the whole database rather than changes since an earlier level, so the
            // restore below needs just this one file.
            start->insertInt(st, isc_spb_nbk_level, 0);
        });
        run([&](void* b, void* s) {
            auto* start = static_cast<IXpbBuilder*>(b);
            auto* st = static_cast<ThrowStatusWrapper*>(s);
            start->insertTag(st, isc_action_svc_nrest);
            start->insertString(st, isc_spb_nbk_file, temporary.toUtf8().constData());
            start->insertString(st, isc_spb_dbname, target.toUtf8().constData());
        });
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    QFile::remove(temporary);
}

} // namespace db
