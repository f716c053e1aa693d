#include "Services.h"

#include "DbError.h"
#include "FbApi.h"

#include "Database.h"
#include "Query.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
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

// Reads the verbose output until the service ends. When `input` is given the service reads its backup
// from this program (its file "stdin"): each time it asks, `input` gives the next bytes, none at the end.
void drain(fb::Status& st, IService* svc, const std::function<void(const QString&)>& onLine,
           const std::function<QByteArray(unsigned)>& input) {
    std::vector<unsigned char> receive{isc_info_svc_line};
    if (input) receive.push_back(isc_info_svc_stdin);
    std::vector<unsigned char> buf(32768);
    std::vector<unsigned char> send;
    unsigned asked = 0;
    for (;;) {
        send.clear();
        if (input) {
            // A second at most per query, so a request for input is never missed while no line comes.
            send = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
            if (asked > 0) {
                const QByteArray data = input(std::min(asked, 32000u));
                send.push_back(isc_info_svc_line);
                send.push_back(static_cast<unsigned char>(data.size() & 0xFF));
                send.push_back(static_cast<unsigned char>(data.size() >> 8));
                send.insert(send.end(), data.begin(), data.end());
                asked = 0;
            }
            send.push_back(isc_info_end);
        }
        svc->query(&st, unsigned(send.size()), send.empty() ? nullptr : send.data(), unsigned(receive.size()),
                   receive.data(), unsigned(buf.size()), buf.data());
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
            } else if (item == isc_info_svc_stdin) {
                asked = unsigned(isc_portable_integer(p, 4));
                p += 4;
                if (asked > 0) more = true;
            } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                more = true;
            } else if (item == isc_info_truncated) {
                more = true;
                break;
            } else {
                break;
            }
        }
        if (!more) break;
    }
}

const char* const kRestoreFailed = "Falha na restauração do backup %1: %2";
const char* const kIncompleto = "o backup está incompleto ou danificado.";
const char* const kSemEspaco = "o disco está cheio ou não aceita um arquivo desse tamanho.";

// A write refused for want of room: a full disk, or a file past the size its disk takes. The engine names
// the system's error in the language of the process that wrote (this one, or a server's).
bool semEspaco(const QString& engine) {
    for (const char* full : {"free disk space exhausted", "No space left on device", "File too large"})
        if (engine.contains(full, Qt::CaseInsensitive)) return true;
    for (const int error : {ENOSPC, EFBIG})
        if (engine.contains(QString::fromLocal8Bit(std::strerror(error)), Qt::CaseInsensitive)) return true;
    return false;
}

// Why a restore failed, in the user's words where the engine's are known.
QString motivoRestore(const QString& engine) {
    if (engine.contains("expected backup description record"))
        return QString::fromUtf8("o arquivo não é um backup do banco de dados.");
    for (const char* cut : {"Unexpected I/O error while reading from backup file",
                            "unexpected end of file on backup file", "Backup incomplete"})
        if (engine.contains(cut, Qt::CaseInsensitive)) return QString::fromUtf8(kIncompleto);
    if (semEspaco(engine)) return QString::fromUtf8(kSemEspaco);
    return engine;
}

// A backup or a copy whose file could not be written, told in the user's words where the engine's are
// known; any other failure as it is.
DbError falhaGravacao(const DbError& e) {
    QString motivo;
    if (semEspaco(e.message()))
        motivo = QString::fromUtf8("Falha na gravação do arquivo: ") + QString::fromUtf8(kSemEspaco);
    else if (e.message().contains("cannot open backup file"))
        motivo =
            QString::fromUtf8("Falha na criação do arquivo: a pasta não existe ou não permite gravação.");
    else
        return e;
    return DbError(motivo, e.sqlCode(), e.gdsCode(), e.sqlState());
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
    } catch (const DbError& e) {
        if (seen) QFile::remove(backupFile);
        throw falhaGravacao(e);
    }
    if (!errors.isEmpty()) {
        if (seen) QFile::remove(backupFile);
        throw falhaGravacao(DbError(errors.join('\n')));
    }
}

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
    // The embedded engine reads the backup through this program: a file cut short then ends its input,
    // where reading the file itself the engine would ask for the next volume on the program's terminal
    // and wait there.
    QFile file(backupFile);
    std::function<QByteArray(unsigned)> input;
    if (params_.server.isEmpty()) {
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QString::fromUtf8("não foi possível ler o arquivo (%1).").arg(file.errorString()));
        input = [&file](unsigned size) { return file.read(size); };
    }
    bool finished = false;
    const QStringList errors = runWatched(
        [&](void* b, void* s) {
            auto* start = static_cast<IXpbBuilder*>(b);
            auto* st = static_cast<ThrowStatusWrapper*>(s);
            start->insertTag(st, isc_action_svc_restore);
            start->insertString(st, isc_spb_bkp_file, input ? "stdin" : backupFile.toUtf8().constData());
            start->insertString(st, isc_spb_dbname, target.toUtf8().constData());
            start->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
            start->insertTag(st, isc_spb_verbose);
        },
        &finished, input);
    if (!errors.isEmpty()) throw DbError(errors.join('\n'));
    if (!finished) throw DbError(QString::fromUtf8(kIncompleto));
}

namespace {

// A server may still be closing a file its restore service just wrote when the service's last line
// arrives: an attachment at that moment fails, one a moment later does not.
constexpr int kServerSettleTries = 20;
constexpr int kServerSettleMs = 250;

// Runs `step` again while it fails in a way `passing` takes for a moment's state of the server, up to
// kServerSettleTries times in all; the last failure, or any other, is thrown. Between tries the program's
// windows stay painted.
void settling(const std::function<void()>& step, const std::function<bool(const DbError&)>& passing) {
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const DbError& e) {
            if (attempt == kServerSettleTries || !passing(e)) throw;
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread()) {
            QEventLoop pause;
            QTimer::singleShot(kServerSettleMs, &pause, &QEventLoop::quit);
            pause.exec(QEventLoop::ExcludeUserInputEvents);
        } else {
            QThread::msleep(kServerSettleMs);
        }
    }
}

} // namespace

ConnectParams Services::attachment(const QString& database) const {
    ConnectParams c;
    c.database = connection(database);
    c.user = params_.user;
    c.password = params_.password;
    return c;
}

void Services::checkRestored(const QString& database) {
    Database d;
    settling([&] { d.Open(attachment(database)); },
             [&](const DbError&) { return !params_.server.isEmpty(); });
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
        try {
            settling(
                [&] {
                    Database d;
                    try {
                        d.Open(attachment(database));
                    } catch (const DbError& e) {
                        // Gone already: the failed restore removed its own file.
                        if (e.message().contains("No such file")) return;
                        throw;
                    }
                    d.Drop();
                },
                [](const DbError&) { return true; });
        } catch (const DbError&) {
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
        throw RestoreError(QString::fromUtf8(kRestoreFailed).arg(backupFile, motivoRestore(e.message())),
                           true);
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
        throw RestoreError(QString::fromUtf8(kRestoreFailed).arg(backupFile, motivoRestore(e.message())),
                           !replace);
    }
    discard(target);
}

QStringList Services::runWatched(const std::function<void(void*, void*)>& fill, bool* finished,
                                 const std::function<QByteArray(unsigned)>& input) {
    QStringList errors;
    const auto onLine = OnLine;
    run(
        fill,
        [&](const QString& line) {
            if (line.contains("ERROR", Qt::CaseSensitive)) errors << line.trimmed();
            if (finished && line.contains("finishing, closing, and going home")) *finished = true;
            if (onLine) onLine(line);
        },
        input);
    return errors;
}

void Services::run(const std::function<void(void*, void*)>& fill) {
    run(fill, OnLine, {});
}

void Services::run(const std::function<void(void*, void*)>& fill,
                   const std::function<void(const QString&)>& onLine,
                   const std::function<QByteArray(unsigned)>& input) {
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
        drain(st, svc, onLine, input);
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
    settling(
        [&] {
            run([&](void* b, void* s) {
                auto* start = static_cast<IXpbBuilder*>(b);
                auto* st = static_cast<ThrowStatusWrapper*>(s);
                start->insertTag(st, isc_action_svc_properties);
                start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
                start->insertBytes(st, tag, &mode, 1);
                if (denyNew) start->insertInt(st, isc_spb_prp_deny_new_attachments, kShutdownWaitSeconds);
            });
        },
        // A database in single-user maintenance refuses the service while the one attachment it allows
        // is still taken (by a backup that is ending): a moment later it is free.
        [](const DbError& e) { return e.gdsCode() == isc_shutdown; });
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
    if (!params_.server.isEmpty()) {
        const QString backup = target + ".gbk";
        const bool seen = ServerIsThisMachine(params_.server);
        if (seen) QFile::remove(backup);
        BackupOptions options;
        options.noGarbageCollect = true;
        try {
            Backup(database, backup, options);
            Restore(backup, target);
        } catch (...) {
            if (seen) QFile::remove(backup);
            throw;
        }
        if (seen) QFile::remove(backup);
        return;
    }
    // The engine creates its file here, in this process: one it cannot create is found out first, as
    // the engine's nbackup then closes a descriptor of the process that is not its own.
    const QString temporary = target + ".nbk";
    QFile::remove(temporary);
    if (QFileInfo::exists(temporary))
        throw DbError(
            QString::fromUtf8("o arquivo %1 está no caminho e não pode ser apagado.").arg(temporary));
    {
        QFile probe(target + ".teste");
        probe.remove();
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DbError(QString::fromUtf8("não é possível criar arquivos na pasta %1 (%2).")
                              .arg(QFileInfo(target).absolutePath(), probe.errorString()));
        probe.close();
        probe.remove();
    }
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
    } catch (const DbError& e) {
        QFile::remove(temporary);
        throw falhaGravacao(e);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    QFile::remove(temporary);
}

} // namespace db
