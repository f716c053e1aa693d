/*
 * Starts and ends programs, opens documents, copies files and prints, using Qt, /proc and the CUPS
 * lp command. The start methods first turn a name into an executable path with resolveProgram();
 * startKept() then stores the process in kept_ under a new id, which endProcess() uses to find it.
 * startAndWait() and printRaw() wait through waitResponsive(), so with an application object
 * events are handled meanwhile and calling code can be re-entered before they return.
 */
#include "SystemOs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace os {

namespace {

constexpr int kPrintTimeoutMs = 120000;
// 1 MiB, which bounds the memory a copy needs whatever the size of the file.
constexpr qint64 kCopyChunk = 1 << 20;

// Waits for the process to end while the event loop runs; false when the time ran out first.
bool waitResponsive(QProcess& process, int timeoutMs) {
    // Such a process has already emitted finished, so nothing would make the loop below quit when
    // there is no time limit.
    if (process.state() == QProcess::NotRunning) return true;
    // An event loop needs an application object; without one the wait blocks. A negative time
    // means no limit on either path.
    if (!QCoreApplication::instance()) return process.waitForFinished(timeoutMs);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0) timer.start(timeoutMs);
    if (process.state() != QProcess::NotRunning) loop.exec();
    return process.state() == QProcess::NotRunning;
}

// Gives an empty string when the file cannot be opened, for instance because its process has just
// ended, and reads at most 4096 bytes.
QString readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.read(4096));
}

QString processName(const QString& dir) {
    const QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
    if (!exe.isEmpty()) {
        QString name = QFileInfo(exe).fileName();
        // Linux adds these 10 characters to the link target when the executable was removed or
        // replaced while it ran.
        if (name.endsWith(QStringLiteral(" (deleted)"))) name.chop(10);
        return name;
    }
    // Another user's process: the kernel's name, cut at 15 characters, completed from the command line.
    const QString comm = readSmallFile(dir + QStringLiteral("/comm")).trimmed();
    // Exactly 15 characters may mean a cut name: "gnome-terminal-" becomes "gnome-terminal-server"
    // when the first argument ends in that. A process can rewrite its command line, so a name that
    // does not begin with comm is ignored.
    if (comm.size() == 15) {
        // The arguments in cmdline are separated by null characters, so this takes the first one.
        const QString argv0 = readSmallFile(dir + QStringLiteral("/cmdline")).section(QChar(0), 0, 0);
        const QString base = QFileInfo(argv0).fileName();
        if (base.startsWith(comm)) return base;
    }
    return comm;
}

constexpr int kEndWaitMs = 3000;

QString missingMessage(const QString& program) {
    return QStringLiteral("O programa \"%1\" não foi encontrado.").arg(program);
}

} // namespace

SystemOs::SystemOs() = default;

// Kills at once, without the polite request endProcess() makes first, and waits up to 3 seconds
// for each process.
SystemOs::~SystemOs() {
    for (auto& [id, process] : kept_)
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(kEndWaitMs);
        }
}

// A name with a slash is taken as a path and not searched for. A bare name is looked for beside
// the program first and then in PATH, so a bundled tool wins over an installed one. The result is
// absolute, so the working folder given to a start cannot change which file runs.
QString SystemOs::resolveProgram(const QString& program) {
    if (program.isEmpty()) return {};
    // Directories usually carry the execute permission too, hence the isFile() test.
    const auto runnable = [](const QFileInfo& info) { return info.isFile() && info.isExecutable(); };
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return runnable(info) ? info.absoluteFilePath() : QString();
    }
    const QFileInfo beside(QDir(programFolder()).filePath(program));
    if (runnable(beside)) return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(program);
}

OsServices::Outcome SystemOs::startDetached(const QString& program, const QStringList& arguments,
                                            const QString& workingFolder) {
    const QString executable = resolveProgram(program);
    if (executable.isEmpty()) return Outcome::failure(missingMessage(program));
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    // The child reads end of file at once instead of taking input from this program's terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return Outcome::failure(QStringLiteral("Não foi possível iniciar o programa \"%1\".").arg(program));
    return Outcome::success();
}

// The flag in the result is true only when no executable was found; a program that was found but
// did not start gives false. The id is 0 on both failures.
OsServices::KeptProcess SystemOs::startKept(const QString& program, const QStringList& arguments,
                                            const QString& workingFolder) {
    // Destroys the entries of processes that have ended, so the map does not grow with each start.
    std::erase_if(kept_, [](const auto& entry) { return entry.second->state() == QProcess::NotRunning; });
    const QString executable = resolveProgram(program);
    if (executable.isEmpty()) return {Outcome::failure(missingMessage(program)), true, 0};
    auto process = std::make_unique<QProcess>();
    process->setProgram(executable);
    process->setArguments(arguments);
    if (!workingFolder.isEmpty()) process->setWorkingDirectory(workingFolder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(-1))
        return {Outcome::failure(QStringLiteral("Não foi possível iniciar o programa \"%1\".").arg(program)),
                false, 0};
    // Stored only after a successful start. The counter only goes up, so an old id cannot reach a
    // newer process.
    kept_.emplace(++lastKept_, std::move(process));
    return {Outcome::success(), false, lastKept_};
}

// Returns true only if the process was still running when asked; an unknown id gives false. It
// asks with terminate(), then kills after 3 seconds, so the call can block for about 6 seconds.
bool SystemOs::endProcess(qint64 id) {
    const auto it = kept_.find(id);
    if (it == kept_.end()) return false;
    // Ownership moves to this local, so the process object is destroyed on each return path and a
    // second call with the same id finds nothing.
    std::unique_ptr<QProcess> process = std::move(it->second);
    kept_.erase(it);
    // an end the event loop has not seen yet counts as ended
    if (process->state() != QProcess::NotRunning) process->waitForFinished(0);
    if (process->state() == QProcess::NotRunning) return false;
    process->terminate();
    if (!process->waitForFinished(kEndWaitMs)) {
        process->kill();
        process->waitForFinished(kEndWaitMs);
    }
    return true;
}

// An empty result means the program never started. Otherwise the value is its exit code, or -1 if
// it crashed.
std::optional<int> SystemOs::startAndWait(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder) {
    const QString executable = resolveProgram(program);
    if (executable.isEmpty()) return std::nullopt;
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) return std::nullopt;
    waitResponsive(process, -1);
    return process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
}

bool SystemOs::openDocument(const QString& fileOrAddress) {
    // At least two characters must come before the colon, so "C:" followed by a path is not taken
    // for an address scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QString text = fileOrAddress.trimmed();
    if (text.isEmpty()) return false;
    // Done before the scheme test so that such text is opened as a web address and not looked up
    // as a file.
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) text.prepend(QStringLiteral("http://"));
    QUrl url;
    if (scheme.match(text).hasMatch()) {
        url = QUrl(text);
        if (!url.isValid()) return false;
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    } else {
        // Text without a scheme is a path; a relative one is resolved against the current folder.
        const QFileInfo info(text);
        if (!info.exists()) return false;
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url);
}

// Gives one name per process, so a program running twice appears twice.
QStringList SystemOs::processNames() {
    QStringList names;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toLongLong(&number);
        // In /proc the folders named by a number are the processes.
        if (!number) continue;
        const QString name = processName(proc.filePath(entry));
        // A process can end between the listing and this read, which leaves its name empty.
        if (!name.isEmpty()) names << name;
    }
    return names;
}

// Other programs' windows cannot be reached from here on every desktop; callers treat them as absent.
bool SystemOs::windowExists(const QString&) {
    return false;
}

bool SystemOs::closeWindow(const QString&) {
    return false;
}

// Writes through QSaveFile, which fills a temporary file and puts it in place of the target only
// at commit(). A failure before that leaves an existing target as it was.
OsServices::Outcome SystemOs::copyFile(const QString& from, const QString& to, bool overwrite) {
    const auto failed = [&](const QString& reason) {
        return Outcome::failure(
            QStringLiteral("Não foi possível copiar \"%1\" para \"%2\": %3").arg(from, to, reason));
    };
    QFile source(from);
    if (!QFileInfo(from).isFile()) return failed(QStringLiteral("arquivo não encontrado."));
    if (QFileInfo::exists(to) && !overwrite) return failed(QStringLiteral("o arquivo de destino já existe."));
    // Canonical paths follow symbolic links, so a link to the source is caught too. A target that
    // does not exist gives an empty path, which cannot equal that of the source.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return failed(QStringLiteral("origem e destino são o mesmo arquivo."));
    if (!source.open(QIODevice::ReadOnly)) return failed(source.errorString());

    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return failed(target.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        if (source.error() != QFileDevice::NoError || target.write(chunk) != chunk.size()) {
            const QString reason =
                source.error() != QFileDevice::NoError ? source.errorString() : target.errorString();
            target.cancelWriting();
            return failed(reason);
        }
    }
    // flush() hands Qt's buffer to the system and fsync() forces it to disk. Both must come before
    // commit(), or a power cut could leave the new name on incomplete data.
    if (!target.flush() || ::fsync(target.handle()) != 0) {
        const QString reason = target.errorString();
        target.cancelWriting();
        return failed(reason);
    }
    if (!target.commit()) return failed(target.errorString());
    // Must follow the commit, since until then the path may not exist or still be the old file.
    QFile::setPermissions(to, source.permissions());
    return Outcome::success();
}

QString SystemOs::tempFolder() {
    return QDir::tempPath();
}

QString SystemOs::programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Qt knows the application folder only once the application object exists; before that, the
    // link to the running executable gives it.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString SystemOs::homeFolder() {
    return QDir::homePath();
}

OsServices::Outcome SystemOs::printRaw(const QString& printer, const QByteArray& data) {
    const QString shownName = printer.isEmpty() ? QStringLiteral("padrão") : printer;
    const auto failed = [&](const QString& reason) {
        return Outcome::failure(
            QStringLiteral("Não foi possível imprimir na impressora \"%1\": %2").arg(shownName, reason));
    };
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) return failed(QStringLiteral("o comando \"lp\" do CUPS não está instalado."));

    QStringList arguments;
    // With no printer named, lp picks its own default destination.
    if (!printer.isEmpty()) arguments << QStringLiteral("-d") << printer;
    arguments << QStringLiteral("-o") << QStringLiteral("raw");
    QProcess process;
    process.start(lp, arguments);
    if (!process.waitForStarted(-1)) return failed(process.errorString());
    process.write(data);
    // lp reads the job from its standard input until end of file, so it would keep waiting if the
    // channel stayed open.
    process.closeWriteChannel();
    if (!waitResponsive(process, kPrintTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return failed(QStringLiteral("o serviço de impressão não respondeu."));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // What lp wrote to its error output is the preferred reason; the exit code stands in when
        // it wrote nothing.
        QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (reason.isEmpty())
            reason = QStringLiteral("o comando \"lp\" terminou com erro %1.").arg(process.exitCode());
        return failed(reason);
    }
    return Outcome::success();
}

QStringList SystemOs::printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

} // namespace os
