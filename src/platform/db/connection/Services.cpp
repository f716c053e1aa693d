#include "Services.h"

#include "DbError.h"
#include "FbApi.h"

#include "Database.h"
#include "Query.h"
#include "RestoreTool.h"
#include "Transaction.h"
#include "WorkMark.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <ibase.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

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

// Reads the service's output until it ends, as much as has come at each query, and hands each query's
// whole lines to `onLines`. When `input` is given the service reads its backup from this program (its
// file "stdin"): each time it asks, `input` gives the next bytes, none at the end, nor once `stop` says
// so.
void drain(fb::Status& st, IService* svc, const std::function<void(const QStringList&)>& onLines,
           const std::function<QByteArray(unsigned)>& input, const std::function<bool()>& stop) {
    std::vector<unsigned char> receive{isc_info_svc_to_eof};
    if (input) receive.push_back(isc_info_svc_stdin);
    std::vector<unsigned char> buf(65000);
    std::vector<unsigned char> send;
    QByteArray pending;
    unsigned asked = 0;
    for (;;) {
        // A second at most per query, so a request for input is never missed while no output comes.
        send = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
        if (asked > 0) {
            const QByteArray data = stop() ? QByteArray() : input(std::min(asked, 65000u));
            send.push_back(isc_info_svc_line);
            send.push_back(static_cast<unsigned char>(data.size() & 0xFF));
            send.push_back(static_cast<unsigned char>(data.size() >> 8));
            send.insert(send.end(), data.begin(), data.end());
            asked = 0;
        }
        send.push_back(isc_info_end);
        svc->query(&st, unsigned(send.size()), send.data(), unsigned(receive.size()), receive.data(),
                   unsigned(buf.size()), buf.data());
        const unsigned char* p = buf.data();
        bool more = false;
        while (*p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_to_eof) {
                // Unsigned: the buffer holds more than 32 KB.
                const int len = int(isc_portable_integer(p, 2) & 0xFFFF);
                p += 2;
                if (len > 0) {
                    more = true;
                    pending.append(reinterpret_cast<const char*>(p), len);
                }
                p += len;
            } else if (item == isc_info_svc_stdin) {
                asked = unsigned(isc_portable_integer(p, 4));
                p += 4;
                if (asked > 0) more = true;
            } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready ||
                       item == isc_info_truncated) {
                more = true;
            } else {
                break;
            }
        }
        QStringList lines;
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            if (end > 0) lines << QString::fromUtf8(pending.left(end));
        if (!more && !pending.isEmpty()) {
            lines << QString::fromUtf8(pending);
            pending.clear();
        }
        if (!lines.isEmpty()) onLines(lines);
        if (!more) break;
    }
}

// The program's thread, where its windows live.
bool onWindowsThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits("QGuiApplication") && app->thread() == QThread::currentThread();
}

QEventLoop::ProcessEventsFlags waitFlags(bool takesInput) {
    return takesInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

// Runs `work` on a thread of its own while the program's thread, which calls this, handles its events.
// The lines `work` hands over reach `onLine` here, each batch before `work` goes on; what `onLine` throws
// makes `stop` true for `work` and is thrown here once it ended.
void alongside(const std::function<void(const std::function<void(const QStringList&)>& hand,
                                        const std::function<bool()>& stop)>& work,
               const std::function<void(const QString&)>& onLine, const std::function<bool()>& stop,
               bool takesInput) {
    QObject context;
    QEventLoop loop;
    std::mutex mutex;
    std::condition_variable handed;
    bool delivered = false;
    bool finished = false;
    std::atomic<bool> lineFailed{false};
    std::exception_ptr workError;
    std::exception_ptr lineError;
    auto hand = [&](const QStringList& lines) {
        if (lineFailed) return;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            delivered = false;
        }
        QMetaObject::invokeMethod(
            &context,
            [&, lines] {
                try {
                    for (const QString& line : lines)
                        if (onLine) onLine(line);
                } catch (...) {
                    lineError = std::current_exception();
                    lineFailed = true;
                }
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    delivered = true;
                }
                handed.notify_one();
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(mutex);
        handed.wait(lock, [&] { return delivered; });
    };
    std::thread worker([&] {
        try {
            work(hand, [&] { return lineFailed || stop(); });
        } catch (...) {
            workError = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &context,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    while (!finished) {
        loop.exec(waitFlags(takesInput));
        // A program that is ending stops every event loop at once.
        if (!finished) {
            QCoreApplication::processEvents(waitFlags(takesInput));
            QThread::msleep(5);
        }
    }
    worker.join();
    if (lineError) std::rethrow_exception(lineError);
    if (workError) std::rethrow_exception(workError);
}

const char* const kRestoreFailed = "Falha na restauração do backup %1: %2";
const char* const kIncompleto = "o backup está incompleto ou danificado.";
const char* const kCancelada = "a restauração foi cancelada.";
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

// The file begins as a backup of the engine does (or is empty): one that is no backup begins otherwise.
bool comecaComoBackup(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    static const QByteArray inicio("\x00\x02\x04", 3);
    const QByteArray bytes = f.read(inicio.size());
    return inicio.startsWith(bytes);
}

// Why a restore failed, in the user's words where the engine's are known.
QString motivoRestore(const QString& engine, const QString& backupFile) {
    // The engine finds no backup in a file cut before its first record, too.
    if (engine.contains("expected backup description record"))
        return comecaComoBackup(backupFile)
                   ? QString::fromUtf8(kIncompleto)
                   : QString::fromUtf8("o arquivo não é um backup do banco de dados.");
    if (TellsOfDamage(engine)) return QString::fromUtf8(kIncompleto);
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
    Backup(database, backupFile, BackupOptions{});
}

namespace {

// Removes what backups killed earlier left in the folder: partial files no live process holds.
void removeKilledBackups(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*" + Services::PartialBackup(QString())}, QDir::Files)) {
        WorkMark left;
        if (left.TakeOver(dir.filePath(name))) left.Remove();
    }
}

} // namespace

void Services::Backup(const QString& database, const QString& backupFile, const BackupOptions& options) {
    int flags = 0;
    if (options.ignoreLimbo) flags |= isc_spb_bkp_ignore_limbo;
    if (options.noGarbageCollect) flags |= isc_spb_bkp_no_garbage_collect;
    if (options.nonTransportable) flags |= isc_spb_bkp_non_transportable;
    const bool seen = ReachesFiles();
    if (seen && QFileInfo::exists(backupFile))
        throw DbError(QString::fromUtf8("O arquivo de backup %1 já existe.").arg(backupFile));
    // The embedded engine writes as this process: the file is made here first and held locked while it
    // is written, so a later backup knows a partial file whose process ended. A server's process writes
    // a file of its own.
    WorkMark partial;
    if (params_.server.isEmpty()) {
        removeKilledBackups(QFileInfo(backupFile).absolutePath());
        WorkMark::Placing placing = partial.Place(PartialBackup(backupFile), {});
        // One left by a backup killed since the folder was cleared.
        for (int attempt = 0; placing == WorkMark::Placing::LeftBehind && attempt < 2; ++attempt) {
            WorkMark left;
            if (left.TakeOver(PartialBackup(backupFile))) left.Remove();
            placing = partial.Place(PartialBackup(backupFile), {});
        }
        if (placing == WorkMark::Placing::HeldElsewhere || placing == WorkMark::Placing::LeftBehind)
            throw DbError(QString::fromUtf8("O arquivo de backup %1 já está sendo gravado.").arg(backupFile));
    }
    const QFileInfo folder(QFileInfo(backupFile).absolutePath());
    const bool renamed = seen && folder.isDir() && folder.isWritable();
    const QString written = renamed ? PartialBackup(backupFile) : backupFile;
    GbakRun gbak;
    try {
        runWatched(gbak, [&](void* b, void* s) {
            auto* start = static_cast<IXpbBuilder*>(b);
            auto* st = static_cast<ThrowStatusWrapper*>(s);
            start->insertTag(st, isc_action_svc_backup);
            start->insertString(st, isc_spb_dbname, database.toUtf8().constData());
            start->insertString(st, isc_spb_bkp_file, written.toUtf8().constData());
            if (flags) start->insertInt(st, isc_spb_options, flags);
            start->insertTag(st, isc_spb_verbose);
        });
        if (!gbak.errors.isEmpty()) throw DbError(gbak.errors.join('\n'));
        if (!gbak.backupFinished)
            throw DbError(QString::fromUtf8("o backup terminou antes de gravar o arquivo inteiro."));
        if (renamed) {
            AppendBackupCheck(written, gbak.rows);
            // The whole file takes its name at once; a name taken meanwhile is never written over.
            if (QFileInfo::exists(backupFile))
                throw DbError(QString::fromUtf8("O arquivo de backup %1 já existe.").arg(backupFile));
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(written).constData(),
                                    QFile::encodeName(backupFile).constData(), error);
            if (error)
                throw DbError(QString::fromUtf8("Não foi possível dar o nome %1 ao backup: %2")
                                  .arg(backupFile, QString::fromLocal8Bit(error.message().c_str())));
        }
    } catch (const DbError& e) {
        if (seen) QFile::remove(written);
        throw falhaGravacao(e);
    }
}

bool Services::ReachesFiles() const {
    return params_.server.isEmpty() || ServerIsThisMachine(params_.server);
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

GbakRun Services::restoreOnce(const QString& backupFile, const QString& target, bool replace, qint64 dataSize,
                              qint64 rows, bool cancellable) {
    // The embedded engine reads the backup through this program: a file cut short then ends its input,
    // where reading the file itself the engine would ask for the next volume on the program's terminal
    // and wait there. It is given the engine's data alone, without the check after it.
    QFile file(backupFile);
    std::function<QByteArray(unsigned)> input;
    std::atomic<qint64> read{0};
    qint64 end = 0;
    if (params_.server.isEmpty()) {
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QString::fromUtf8("não foi possível ler o arquivo (%1).").arg(file.errorString()));
        end = dataSize > 0 ? dataSize : file.size();
        input = [&file, &read, end](unsigned size) {
            const QByteArray bytes = file.read(std::min<qint64>(size, end - file.pos()));
            read += bytes.size();
            return bytes;
        };
    }
    int told = -2;
    auto tell = [&](const GbakRun& run) {
        int permille = -1;
        if (end > 0)
            permille = int(read * 1000 / end);
        else if (rows > 0)
            permille = int(std::min(run.totalRows(), rows) * 1000 / rows);
        if (permille != told) progress(told = permille);
    };
    GbakRun gbak;
    tell(gbak);
    try {
        runWatched(
            gbak,
            [&](void* b, void* s) {
                auto* start = static_cast<IXpbBuilder*>(b);
                auto* st = static_cast<ThrowStatusWrapper*>(s);
                start->insertTag(st, isc_action_svc_restore);
                start->insertString(st, isc_spb_bkp_file, input ? "stdin" : backupFile.toUtf8().constData());
                start->insertString(st, isc_spb_dbname, target.toUtf8().constData());
                start->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                start->insertTag(st, isc_spb_verbose);
            },
            input, cancellable, tell);
    } catch (const DbError&) {
        if (cancellable && Cancelled()) throw WorkCancelled(QString::fromUtf8(kCancelada));
        if (gbak.damage.isEmpty()) throw;
    }
    if (cancellable && Cancelled()) throw WorkCancelled(QString::fromUtf8(kCancelada));
    // The engine goes on after some damage it meets, with rows lost: a restore that met any is no restore,
    // whatever error it ended with.
    if (!gbak.damage.isEmpty()) throw DbError(QString::fromUtf8(kIncompleto));
    if (!gbak.errors.isEmpty()) throw DbError(gbak.errors.join('\n'));
    if (!gbak.restoreFinished) throw DbError(QString::fromUtf8(kIncompleto));
    return gbak;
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

void Services::checkRestored(const QString& database, const GbakRun& run, const BackupCheck& check) {
    QString lost;
    auto compare = [&lost](const QString& table, qint64 rows, qint64 expected) {
        if (lost.isEmpty() && rows != expected)
            lost = QString::fromUtf8("a tabela %1 tem %2 linhas de %3").arg(table).arg(rows).arg(expected);
    };
    // Data the check vouches for restores the rows the backup counted, as the run counts them; without a
    // check each table must hold the rows the run said it restored.
    const bool sound = check.state == BackupCheck::State::Sound;
    if (sound) {
        for (auto it = check.rows.cbegin(); it != check.rows.cend(); ++it)
            compare(it.key(), run.rows.value(it.key()), it.value());
        for (auto it = run.rows.cbegin(); it != run.rows.cend(); ++it)
            compare(it.key(), it.value(), check.rows.value(it.key()));
    }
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
        for (auto it = run.rows.cbegin(); !sound && it != run.rows.cend() && lost.isEmpty(); ++it) {
            q.setSQL("select count(*) from \"" + QString(it.key()).replace('"', "\"\"") + "\"");
            qint64 rows = -1;
            try {
                q.Open();
                rows = q.Fields(0).AsLargeInt();
                q.Close();
            } catch (const DbError&) {
            }
            compare(it.key(), rows, it.value());
        }
        t.Commit();
    }
    d.Close();
    if (tables == 0) throw DbError(QString::fromUtf8("o banco de dados restaurado não tem tabelas."));
    if (!lost.isEmpty()) {
        if (OnLine) OnLine(lost);
        throw DbError(QString::fromUtf8(kIncompleto));
    }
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

namespace {

// Journal values of a restore.
const QString kBackup = "backup";
const QString kCopia = "copia";
const QString kEstado = "estado";
const QString kInode = "inode";
const QString kInteira = "inteira";
const QString kRestaurando = "restaurando";

QString inode(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {};
    return QString("%1:%2").arg(st.st_dev).arg(st.st_ino);
}

} // namespace

void Services::Restore(const QString& backupFile, const QString& database, bool replace,
                       const std::function<void()>& beforeReplace) {
    const bool local = params_.server.isEmpty();
    // Where this machine reaches the database file itself.
    const bool reach = ReachesFiles();
    if (!replace && reach && QFile::exists(database))
        throw RestoreError(QString::fromUtf8("O banco de dados %1 já existe.").arg(database), true);
    auto falha = [&](const QString& motivo) {
        return QString::fromUtf8(kRestoreFailed).arg(backupFile, motivo);
    };
    // A backup whose check no longer matches its data is damaged. A server gets nothing before its data
    // is verified; the restore tool starts at once, the data verified meanwhile.
    const bool legivel = QFileInfo(backupFile).isReadable();
    const BackupCheck check = reach || legivel ? ReadBackupCheck(backupFile, !local) : BackupCheck{};
    if (check.state == BackupCheck::State::Damaged)
        throw RestoreError(falha(QString::fromUtf8(kIncompleto)), true);
    std::shared_future<BackupCheck::State> dataWhole;
    if (local && check.state == BackupCheck::State::Sound)
        dataWhole = std::async(std::launch::async, [backupFile] {
                        return ReadBackupCheck(backupFile).state;
                    }).share();
    const QString target = database + QString(".restoring-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // Until the restored file is in place or removed, the journal beside the database tells a start after
    // a kill what to put right.
    WorkMark journal;
    if (replace && reach &&
        !placeJournal(journal, database, {{kBackup, backupFile}, {kCopia, target}, {kEstado, kRestaurando}}))
        throw RestoreError(QString::fromUtf8("Outra restauração deste banco de dados está em andamento."),
                           true);
    if (local) QFile::remove(target);
    try {
        if (local) {
            restoreApart(backupFile, target, dataWhole);
        } else {
            // The server restores in its own process, which a crash would end for every workstation: data
            // no check vouches for is restored apart on this machine first, where it reads the file.
            if (check.state != BackupCheck::State::Sound && legivel) proveApart(backupFile);
            qint64 rows = 0;
            for (const qint64 n : check.rows)
                rows += n;
            const GbakRun gbak = restoreOnce(backupFile, target, false, check.dataSize, rows, true);
            checkRestored(target, gbak, check);
        }
        if (Cancelled()) throw WorkCancelled(QString::fromUtf8(kCancelada));
        if (journal.Held())
            journal.Update(
                {{kBackup, backupFile}, {kCopia, target}, {kEstado, kInteira}, {kInode, inode(target)}});
    } catch (const WorkCancelled&) {
        discard(target);
        throw;
    } catch (const DbError& e) {
        discard(target);
        throw RestoreError(falha(motivoRestore(e.message(), backupFile)), true);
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
        restoreOnce(backupFile, database, replace, 0, 0, false);
    } catch (const DbError& e) {
        discard(target);
        throw RestoreError(falha(motivoRestore(e.message(), backupFile)), !replace);
    }
    discard(target);
}

void Services::RestoreHere(const QString& backupFile, const QString& target) {
    const BackupCheck check = ReadBackupCheck(backupFile, false);
    if (check.state == BackupCheck::State::Damaged) throw DbError(QString::fromUtf8(kIncompleto));
    const GbakRun gbak = restoreOnce(backupFile, target, false, check.dataSize, 0, false);
    checkRestored(target, gbak, check);
}

namespace {

const QString kTravas = "velkora-travas-";

// A lock folder of the embedded engine for one run of the restore tool, this program's pid in its name.
// A crash or a kill of the tool can leave the engine's shared locks held for good: in a folder of its own
// they stall no other process (this program's engine included). Those that programs now ended left go
// first.
std::unique_ptr<QTemporaryDir> lockFolder() {
    const QDir temporary(QDir::tempPath());
    for (const QString& name : temporary.entryList({kTravas + "*"}, QDir::Dirs)) {
        const long pid = name.mid(kTravas.size()).section('-', 0, 0).toLong();
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(temporary.filePath(name)).removeRecursively();
    }
    auto folder = std::make_unique<QTemporaryDir>(
        temporary.filePath(kTravas + QString::number(::getpid()) + "-XXXXXX"));
    if (!folder->isValid())
        throw DbError(QString::fromUtf8("não foi possível criar uma pasta em %1 (%2).")
                          .arg(temporary.path(), folder->errorString()));
    return folder;
}

} // namespace

namespace {

// Waits for `future` on the program's thread, its windows painted meanwhile.
template <class T> T await(const std::shared_future<T>& future, bool takesInput) {
    while (onWindowsThread() && future.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(waitFlags(takesInput));
    return future.get();
}

} // namespace

void Services::restoreApart(const QString& backupFile, const QString& target,
                            const std::shared_future<BackupCheck::State>& dataWhole) {
    const QString tool = restore_tool::Path();
    if (tool.isEmpty())
        throw DbError(QString::fromUtf8("o programa %1, que faz a restauração, não foi encontrado na pasta "
                                        "do sistema.")
                          .arg(restore_tool::kName));
    const std::unique_ptr<QTemporaryDir> locks = lockFolder();
    QProcess child;
    child.setProgram(tool);
    child.setArguments(restore_tool::Arguments(backupFile, target, params_.user));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", locks->path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardInputFile(QProcess::nullDevice());
    child.start();
    if (!child.waitForStarted(-1))
        throw DbError(QString::fromUtf8("não foi possível iniciar o programa %1 (%2).")
                          .arg(restore_tool::kName, child.errorString()));
    QByteArray pending;
    QString failure;
    bool whole = false;
    auto read = [&] {
        pending += child.readAllStandardOutput();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            char kind = 0;
            QString text;
            if (!restore_tool::Read(line, kind, text)) continue;
            if (kind == restore_tool::kLine && OnLine) OnLine(text);
            if (kind == restore_tool::kProgress) progress(text.toInt());
            if (kind == restore_tool::kFailure) failure = text;
            if (kind == restore_tool::kWhole) whole = true;
        }
    };
    auto damaged = [&dataWhole] {
        return dataWhole.valid() &&
               dataWhole.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
               dataWhole.get() == BackupCheck::State::Damaged;
    };
    // Stopped from here: cancelled, or its data found changed.
    bool stopped = false;
    if (onWindowsThread()) {
        QEventLoop loop;
        QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, read);
        QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            if (!stopped && (Cancelled() || damaged())) {
                stopped = true;
                child.kill();
            }
        });
        watch.start(50);
        if (child.state() != QProcess::NotRunning) loop.exec(waitFlags(TakesInput));
        // A program that is ending stops every event loop at once.
        child.waitForFinished(-1);
    } else {
        while (child.waitForReadyRead(-1))
            read();
        child.waitForFinished(-1);
    }
    read();
    if (Cancelled()) throw WorkCancelled(QString::fromUtf8(kCancelada));
    // What it said of its work holds, however its process ended after; a restore from data found changed
    // meanwhile is none.
    const BackupCheck::State data =
        dataWhole.valid() ? await(dataWhole, TakesInput) : BackupCheck::State::Absent;
    if (data == BackupCheck::State::Damaged) throw DbError(QString::fromUtf8(kIncompleto));
    if (whole) return;
    if (!failure.isEmpty()) throw DbError(failure);
    if (child.exitStatus() == QProcess::CrashExit) {
        // Ended from outside: interrupted.
        for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP})
            if (child.exitCode() == signal)
                throw DbError(QString::fromUtf8("a restauração foi interrompida antes de terminar."));
        // Any other end is the engine's: on what it could not read, unless the check proves the data whole.
        if (data != BackupCheck::State::Sound) throw DbError(QString::fromUtf8(kIncompleto));
        throw DbError(QString::fromUtf8("o programa %1, que faz a restauração, falhou antes de concluí-la "
                                        "(sinal %2). O backup está inteiro: confere com a verificação "
                                        "gravada nele. Tente a restauração de novo.")
                          .arg(restore_tool::kName)
                          .arg(child.exitCode()));
    }
    throw DbError(QString::fromUtf8("o programa %1 terminou sem concluir a restauração (código %2).")
                      .arg(restore_tool::kName)
                      .arg(child.exitCode()));
}

namespace {

const QString kProva = "velkora-prova-";
const QString kMarcaProva = ".marca";

// The room a restore of `backupFile` takes: the database some three times the backup's size, and its
// own pages.
qint64 roomFor(const QString& backupFile) {
    return 3 * QFileInfo(backupFile).size() + 16 * 1024 * 1024;
}

QString megabytes(qint64 bytes) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString((bytes + 1024 * 1024 - 1) / (1024 * 1024)) +
           " MB";
}

// The folders a copy before a server's restore may go to, the backups' first.
QStringList proofFolders(const QString& backupFolder) {
    QStringList folders;
    if (!backupFolder.trimmed().isEmpty() && QFileInfo(backupFolder).isDir())
        folders << QFileInfo(backupFolder).absoluteFilePath();
    const QString temporary = QFileInfo(QDir::tempPath()).absoluteFilePath();
    if (!folders.contains(temporary)) folders << temporary;
    return folders;
}

} // namespace

void Services::RemoveLeftProofs(const QString& backupFolder) {
    for (const QString& folder : proofFolders(backupFolder)) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({kProva + "*" + kMarcaProva}, QDir::Files)) {
            WorkMark left;
            if (!left.TakeOver(dir.filePath(name))) continue;
            QFile::remove(dir.filePath(name.chopped(kMarcaProva.size())));
            left.Remove();
        }
    }
}

void Services::proveApart(const QString& backupFile) {
    RemoveLeftProofs(BackupFolder);
    const qint64 needed = roomFor(backupFile);
    QString folder;
    QStringList curtas;
    for (const QString& candidate : proofFolders(BackupFolder)) {
        if (!QFileInfo(candidate).isWritable()) continue;
        struct statvfs disk {};
        const qint64 free = ::statvfs(QFile::encodeName(candidate).constData(), &disk) == 0
                                ? qint64(disk.f_bavail) * qint64(disk.f_frsize)
                                : 0;
        if (free >= needed) {
            folder = candidate;
            break;
        }
        curtas << QString::fromUtf8("%1 livres na pasta %2")
                      .arg(megabytes(std::max<qint64>(free, 0)), candidate);
    }
    if (folder.isEmpty())
        throw DbError(
            QString::fromUtf8("este backup não traz a verificação que o sistema grava nos seus backups "
                              "e por isso é restaurado primeiro neste computador, mas falta espaço "
                              "para isso: são precisos cerca de %1 livres, e há %2.")
                .arg(megabytes(needed), curtas.join(QString::fromUtf8(" e "))));
    const QString prova = QDir(folder).filePath(
        kProva + QString("%1-%2.fdb").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch()));
    // Held while the copy exists: a copy a kill left is known by its mark no live process holds.
    WorkMark mark;
    mark.Place(prova + kMarcaProva, {{kCopia, prova}});
    QFile::remove(prova);
    try {
        restoreApart(backupFile, prova);
    } catch (const DbError& e) {
        QFile::remove(prova);
        if (semEspaco(e.message()))
            throw DbError(
                QString::fromUtf8("o disco da pasta %1 ficou cheio durante a restauração deste backup "
                                  "neste computador, feita antes de enviá-lo ao servidor.")
                    .arg(folder));
        throw;
    } catch (...) {
        QFile::remove(prova);
        throw;
    }
    QFile::remove(prova);
}

bool Services::placeJournal(WorkMark& journal, const QString& database,
                            const QMap<QString, QString>& values) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (journal.Place(RestoreMark(database), values)) {
        case WorkMark::Placing::Placed:
        case WorkMark::Placing::Unavailable:
            return true;
        case WorkMark::Placing::HeldElsewhere:
            return false;
        case WorkMark::Placing::LeftBehind:
            // A restore killed with no start of the program since: its copy goes and the database goes
            // back in use before this one takes the journal.
            if (const QString feito = Recover(database); !feito.isEmpty() && OnLine) OnLine(feito);
            break;
        }
    }
    return false;
}

bool Services::WorkUnderWay(const QString& database) {
    return WorkMark::HeldAt(RestoreMark(database)) || WorkMark::HeldAt(OutOfUseMark(database));
}

QString Services::Recover(const QString& database) {
    QStringList told;
    WorkMark journal;
    if (journal.TakeOver(RestoreMark(database))) {
        const QString backup = journal.values().value(kBackup);
        const QString copia = journal.values().value(kCopia);
        // The restored file, proved whole, went in place: the database file is that one now.
        if (journal.values().value(kEstado) == kInteira && !QFileInfo::exists(copia) &&
            inode(database) == journal.values().value(kInode)) {
            told << QString::fromUtf8("A restauração do backup %1 foi concluída, mas o sistema foi fechado "
                                      "antes de avisar: o banco de dados em uso é o restaurado desse backup.")
                        .arg(backup);
        } else {
            if (copia.startsWith(database + ".restoring-")) QFile::remove(copia);
            // A journal killed as it was being written names nothing.
            if (!backup.isEmpty())
                told << QString::fromUtf8(
                            "A restauração do backup %1 foi interrompida antes de terminar: o banco "
                            "de dados continua como estava antes dela. Faça a restauração de "
                            "novo, se ainda for preciso.")
                            .arg(backup);
        }
        journal.Remove();
    }
    WorkMark foraDeUso;
    if (foraDeUso.TakeOver(OutOfUseMark(database))) {
        bool estava = false;
        try {
            estava = Online(database);
        } catch (const DbError& e) {
            foraDeUso.Release();
            // Out of use and attached: work under way elsewhere holds it now (another workstation's restore
            // through the server, say), not the one killed here. It is left alone, the mark kept until the
            // database is found free.
            if (e.gdsCode() == isc_shutdown) return told.join('\r');
            throw;
        }
        if (estava)
            told << QString::fromUtf8("O banco de dados tinha ficado fora de uso durante %1, que foi "
                                      "interrompida; ele foi liberado para uso novamente.")
                        .arg(foraDeUso.values().value(Services::kOutOfUseWhat,
                                                      QString::fromUtf8("uma manutenção")));
        foraDeUso.Remove();
    }
    return told.join('\r');
}

void Services::runWatched(GbakRun& gbak, const std::function<void(void*, void*)>& fill,
                          const std::function<QByteArray(unsigned)>& input, bool cancellable,
                          const std::function<void(const GbakRun&)>& afterLine) {
    const auto onLine = OnLine;
    run(
        fill,
        [&](const QString& line) {
            gbak.line(line);
            if (onLine) onLine(line);
            if (afterLine) afterLine(gbak);
        },
        input, cancellable);
}

void Services::run(const std::function<void(void*, void*)>& fill) {
    run(fill, OnLine, {}, false);
}

void Services::run(const std::function<void(void*, void*)>& fill,
                   const std::function<void(const QString&)>& onLine,
                   const std::function<QByteArray(unsigned)>& input, bool cancellable) {
    auto work = [&](const std::function<void(const QStringList&)>& lines, const std::function<bool()>& stop) {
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
            drain(st, svc, lines, input, stop);
            svc->detach(&st);
            guard.p = nullptr;
        });
    };
    const auto cancel = cancel_;
    auto stop = [cancel, cancellable] { return cancellable && cancel->load(); };
    if (onWindowsThread()) {
        alongside(work, onLine, stop, TakesInput);
        return;
    }
    work(
        [&](const QStringList& lines) {
            for (const QString& line : lines)
                if (onLine) onLine(line);
        },
        stop);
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

bool Services::Online(const QString& database) {
    try {
        changeMode(database, isc_spb_prp_online_mode, isc_spb_prp_sm_normal, false);
    } catch (const DbError& e) {
        // Already in normal use (a file put in its place meanwhile, say).
        if (e.gdsCode() != isc_bad_shutdown_mode) throw;
        return false;
    }
    return true;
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
