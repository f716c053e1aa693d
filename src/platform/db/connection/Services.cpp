#include "Services.h"

#include "DbError.h"
#include "FbApi.h"

#include "Database.h"
#include "Query.h"
#include "Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <QThread>
#include <filesystem>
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
        const QByteArray name =
            (p.server.isEmpty() ? QString("service_mgr") : p.server + ":service_mgr").toUtf8();
        svc = fb::provider()->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st),
                                                   spb->getBuffer(&st));
    } catch (...) {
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
        svc->query(&st, 0, nullptr, sizeof(request), request, unsigned(buf.size()), buf.data());
        const unsigned char* p = buf.data();
        bool more = false;
        while (*p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                const int len = int(isc_portable_integer(p, 2));
                p += 2;
                if (len > 0) {
                    more = true;
                    if (onLine) onLine(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
                }
                p += len;
            } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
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
    const bool seen = params_.server.isEmpty() || ServerIsThisMachine(params_.server);
    if (seen && QFileInfo::exists(backupFile))
        throw DbError(QString::fromUtf8("O arquivo de backup %1 já existe.").arg(backupFile));
    QStringList errors;
    try {
        errors = runWatched(
            [&](void* b, void* s) {
                auto* start = static_cast<IXpbBuilder*>(b);
                auto* st = static_cast<ThrowStatusWrapper*>(s);
                start->insertTag(st, isc_action_svc_backup);
                start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
                start->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                if (flags) start->insertInt(st, isc_spb_options, flags);
                start->insertTag(st, isc_spb_verbose);
            },
            nullptr);
    } catch (const DbError&) {
        if (seen) QFile::remove(backupFile);
        throw;
    }
    if (!errors.isEmpty()) {
        if (seen) QFile::remove(backupFile);
        throw DbError(errors.join('\n'));
    }
}

namespace {

const char* const kRestoreFailed = "Falha na restauração do backup %1: %2";

} // namespace

bool Services::ServerIsThisMachine(const QString& server) {
    QString host = server.trimmed().toLower().section('/', 0, 0);
    if (host.startsWith('[')) host = host.mid(1).section(']', 0, 0);
    if (host.isEmpty()) return false;
    if (host == "localhost" || host == "::1" || host.startsWith("127.")) return true;
    return host == QSysInfo::machineHostName().toLower();
}

QString Services::connection(const QString& database) const {
    return params_.server.isEmpty() ? database : params_.server + ":" + database;
}

void Services::restoreOnce(const QString& backupFile, const QString& target, bool replace) {
    bool finished = false;
    const QStringList errors = runWatched(
        [&](void* b, void* s) {
            auto* start = static_cast<IXpbBuilder*>(b);
            auto* st = static_cast<ThrowStatusWrapper*>(s);
            start->insertTag(st, isc_action_svc_restore);
            start->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
            start->insertString(st, isc_spb_dbname, target.toUtf8().constData());
            start->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
            start->insertTag(st, isc_spb_verbose);
        },
        &finished);
    if (!errors.isEmpty()) throw DbError(errors.join('\n'));
    if (!finished) throw DbError(QString::fromUtf8("o backup está incompleto ou danificado."));
}

namespace {

// A server may still be closing a file its restore service just wrote when the service's last line
// arrives: an attachment at that moment fails, one a moment later does not.
constexpr int kServerSettleTries = 20;
constexpr int kServerSettleMs = 250;

} // namespace

void Services::checkRestored(const QString& database) {
    ConnectParams c;
    c.database = connection(database);
    c.user = params_.user;
    c.password = params_.password;
    Database d;
    for (int attempt = 1;; ++attempt) {
        try {
            d.Open(c);
            break;
        } catch (const DbError&) {
            if (params_.server.isEmpty() || attempt == kServerSettleTries) throw;
            QThread::msleep(kServerSettleMs);
        }
    }
    int tables = 0;
    {
        Transaction t(&d);
        Query q(&d, &t);
        q.setSQL("select count(*) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
        q.Open();
        tables = q.Fields(0).AsInteger();
        q.Close();
        t.Commit();
    }
    d.Close();
    if (tables == 0) throw DbError(QString::fromUtf8("o banco de dados restaurado não tem tabelas."));
}

void Services::discard(const QString& database) {
    if (!params_.server.isEmpty()) {
        ConnectParams c;
        c.database = connection(database);
        c.user = params_.user;
        c.password = params_.password;
        for (int attempt = 1; attempt <= kServerSettleTries; ++attempt) {
            try {
                Database d;
                d.Open(c);
                d.Drop();
                break;
            } catch (const DbError& e) {
                // Gone already: the failed restore removed its own file.
                if (e.message().contains("No such file")) break;
                QThread::msleep(kServerSettleMs);
            }
        }
        if (!ServerIsThisMachine(params_.server)) return;
    }
    QFile::remove(database);
}

void Services::Restore(const QString& backupFile, const QString& database, bool replace,
                       const std::function<void()>& beforeReplace) {
    const bool local = params_.server.isEmpty();
    // Where this machine reaches the database file itself.
    const bool reach = local || ServerIsThisMachine(params_.server);
    if (!replace && reach && QFile::exists(database))
        throw RestoreError(QString::fromUtf8("O banco de dados %1 já existe.").arg(database), true);
    const QString target = database + QString(".restoring-%1").arg(QDateTime::currentMSecsSinceEpoch());
    if (local) QFile::remove(target);
    try {
        restoreOnce(backupFile, target, false);
        checkRestored(target);
    } catch (const DbError& e) {
        discard(target);
        throw RestoreError(QString::fromUtf8(kRestoreFailed).arg(backupFile, e.message()), true);
    }
    if (beforeReplace) {
        try {
            beforeReplace();
        } catch (...) {
            discard(target);
            throw;
        }
    }
    if (reach && QFileInfo(target).isFile()) {
        // A rename puts the whole file in place at once, the old one going with it.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(target).constData(),
                                QFile::encodeName(database).constData(), error);
        if (!error) return;
        if (local) {
            discard(target);
            throw RestoreError(QString::fromUtf8("Não foi possível substituir o banco de dados %1: %2")
                                   .arg(database, QString::fromLocal8Bit(error.message().c_str())),
                               true);
        }
    }
    // The server's file is out of reach here: the backup, known whole now, is restored over it.
    try {
        restoreOnce(backupFile, database, replace);
    } catch (const DbError& e) {
        discard(target);
        throw RestoreError(QString::fromUtf8(kRestoreFailed).arg(backupFile, e.message()), !replace);
    }
    discard(target);
}

QStringList Services::runWatched(const std::function<void(void*, void*)>& fill, bool* finished) {
    QStringList errors;
    const auto onLine = OnLine;
    run(fill, [&](const QString& line) {
        if (line.contains("ERROR", Qt::CaseSensitive)) errors << line.trimmed();
        if (finished && line.contains("finishing, closing, and going home")) *finished = true;
        if (onLine) onLine(line);
    });
    return errors;
}

void Services::run(const std::function<void(void*, void*)>& fill) {
    run(fill, OnLine);
}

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
        drain(st, svc, onLine);
        svc->detach(&st);
        guard.p = nullptr;
    });
}

namespace {

// Seconds a shutdown lets attachments that are ending (a backup's own, just done) go, new ones refused
// meanwhile; any still there then cancel it.
constexpr int kShutdownWaitSeconds = 2;

} // namespace

void Services::changeMode(const QString& database, unsigned char tag, unsigned char mode, bool denyNew) {
    for (int attempt = 1;; ++attempt) {
        try {
            run([&](void* b, void* s) {
                auto* start = static_cast<IXpbBuilder*>(b);
                auto* st = static_cast<ThrowStatusWrapper*>(s);
                start->insertTag(st, isc_action_svc_properties);
                start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
                start->insertBytes(st, tag, &mode, 1);
                if (denyNew) start->insertInt(st, isc_spb_prp_deny_new_attachments, kShutdownWaitSeconds);
            });
            return;
        } catch (const DbError& e) {
            // A database in single-user maintenance refuses the service while the one attachment it
            // allows is still taken (by a backup that is ending): a moment later it is free.
            if (e.gdsCode() != isc_shutdown || attempt == kServerSettleTries) throw;
            QThread::msleep(kServerSettleMs);
        }
    }
}

void Services::Shutdown(const QString& database, ShutdownMode mode) {
    try {
        changeMode(database, isc_spb_prp_shutdown_mode,
                   mode == ShutdownMode::Full ? isc_spb_prp_sm_full : isc_spb_prp_sm_single, true);
    } catch (const DbError& e) {
        // Attachments stayed, or the one slot of single-user maintenance stayed taken.
        if (e.gdsCode() == isc_shutfail || e.gdsCode() == isc_shutdown)
            throw DatabaseInUse(e.message(), e.sqlCode(), e.gdsCode(), e.sqlState());
        throw;
    }
}

void Services::Online(const QString& database) {
    try {
        changeMode(database, isc_spb_prp_online_mode, isc_spb_prp_sm_normal, false);
    } catch (const DbError& e) {
        // Already in normal use (a file put in its place meanwhile, say).
        if (e.gdsCode() != isc_bad_shutdown_mode) throw;
    }
}

void Services::PhysicalCopy(const QString& database, const QString& target) {
    const QString temporary = target + ".nbk";
    QFile::remove(temporary);
    try {
        run([&](void* b, void* s) {
            auto* start = static_cast<IXpbBuilder*>(b);
            auto* st = static_cast<ThrowStatusWrapper*>(s);
            start->insertTag(st, isc_action_svc_nbak);
            start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
            start->insertString(st, isc_spb_nbk_file, temporary.toUtf8().constData());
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
