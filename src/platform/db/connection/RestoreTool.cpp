/*
 * Carries a restore out in a separate process and defines the line protocol it reports through.
 * The starting program finds the executable with Path(), passes it the list from Arguments() and
 * decodes its output with Read(). In the new process Main() checks that list, runs the restore and
 * writes each event to standard output as one line made by Line(). Line() and Read() must stay
 * exact inverses.
 */
#include "RestoreTool.h"

#include "DbError.h"
#include "Services.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <ibase.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace db::restore_tool {

QString Path() {
    // applicationDirPath() needs an application object, so without one only the path set by the
    // build is tried.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + "/" + kName;
        if (QFileInfo(beside).isExecutable()) return beside;
    }
#ifdef VELK_RESTORE_TOOL_BUILT
    if (QFileInfo(VELK_RESTORE_TOOL_BUILT).isExecutable())
        return QString::fromLocal8Bit(VELK_RESTORE_TOOL_BUILT);
#endif
    return {};
}

QStringList Arguments(const QString& backupFile, const QString& target, const QString& user) {
    return {backupFile, target, user, QString::number(::getpid())};
}

QByteArray Line(char kind, const QString& text) {
    // Escaping the backslash too keeps the coding reversible: "C:\new" travels as "C:\\new",
    // otherwise Read() would turn its "\n" into a line break.
    QByteArray escaped;
    for (const char c : text.toUtf8()) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return kind + escaped + '\n';
}

bool Read(const QByteArray& line, char& kind, QString& text) {
    if (line.isEmpty() ||
        (line[0] != kLine && line[0] != kProgress && line[0] != kFailure && line[0] != kWhole))
        return false;
    kind = line[0];
    QByteArray plain;
    for (qsizetype i = 1; i < line.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
            plain += line[i] == 'n' ? '\n' : line[i];
        } else {
            plain += line[i];
        }
    }
    text = QString::fromUtf8(plain);
    return true;
}

namespace {

void put(const QByteArray& bytes) {
    // write() may take only part of the bytes, so the rest is sent in further calls; an error ends
    // the attempt silently.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) return;
        done += n;
    }
}

} // namespace

int Main(const QStringList& arguments) {
    if (arguments.size() != 4) return 2;
    // Ends with the program that started it, whatever ends that program (a kill included); one already
    // gone is not worked for.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Checked after prctl, because the death signal covers only a parent that dies after that
    // call. One that died earlier shows here as a different parent id.
    if (QString::number(::getppid()) != arguments[3]) return 2;
    ServiceParams params;
    params.user = arguments[2];
    Services services(params);
    services.OnLine = [](const QString& line) { put(Line(kLine, line)); };
    services.OnProgress = [](int permille) { put(Line(kProgress, QString::number(permille))); };
    int code = 0;
    try {
        services.RestoreHere(arguments[0], arguments[1]);
        // Written only when RestoreHere returned without throwing, so this line and the exit code
        // 0 go together.
        put(Line(kWhole));
    } catch (const DbError& e) {
        put(Line(kFailure, e.message()));
        code = 1;
    }
    // The engine let go of before the process ends: left to the exit, its threads may crash it.
    fb_shutdown(0, fb_shutrsn_app_stopped);
    return code;
}

} // namespace db::restore_tool
