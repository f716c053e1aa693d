/*
 * Answers system requests from configured values and keeps a list of what was asked. Most action
 * methods append to their record before they decide the answer, so a request that fails is still
 * listed. Program names go through matches(), and missing() is checked before other configured
 * results. startKept() and endProcess() share running_, the set of ids that count as alive.
 */
#include "RecordingOs.h"

#include "SystemOs.h"

#include <QFileInfo>

namespace os {

// The folders start as the real ones, so a test sets only those it wants to change.
RecordingOs::RecordingOs() {
    SystemOs system;
    tempFolder_ = system.tempFolder();
    programFolder_ = system.programFolder();
    homeFolder_ = system.homeFolder();
}

// A configured "lp" matches both "lp" and "/usr/bin/lp". A configured full path matches only that
// same text.
bool RecordingOs::matches(const QString& asked, const QString& configured) const {
    return asked == configured || QFileInfo(asked).fileName() == configured;
}

bool RecordingOs::missing(const QString& program) const {
    for (const QString& name : missing_)
        if (matches(program, name)) return true;
    return false;
}

OsServices::Outcome RecordingOs::startDetached(const QString& program, const QStringList& arguments,
                                               const QString& workingFolder) {
    started_.append({program, arguments, workingFolder, false});
    if (missing(program))
        return Outcome::failure(QStringLiteral("O programa \"%1\" não foi encontrado.").arg(program));
    return Outcome::success();
}

OsServices::KeptProcess RecordingOs::startKept(const QString& program, const QStringList& arguments,
                                               const QString& workingFolder) {
    started_.append({program, arguments, workingFolder, false, 0});
    // A program set as both missing and failing is reported as missing, because this check comes
    // first.
    if (missing(program))
        return {Outcome::failure(QStringLiteral("O programa \"%1\" não foi encontrado.").arg(program)), true,
                0};
    for (const QString& name : failing_)
        if (matches(program, name))
            return {
                Outcome::failure(QStringLiteral("Não foi possível iniciar o programa \"%1\".").arg(program)),
                false, 0};
    // Ids start at 1, so an entry whose kept stays 0 marks a start that gave no process.
    started_.last().kept = ++lastKept_;
    running_.insert(lastKept_);
    return {Outcome::success(), false, lastKept_};
}

// A second call with the same id, or one after finishProcess(), returns false but is still
// recorded.
bool RecordingOs::endProcess(qint64 id) {
    const bool running = running_.remove(id);
    ended_.append({id, running});
    return running;
}

std::optional<int> RecordingOs::startAndWait(const QString& program, const QStringList& arguments,
                                             const QString& workingFolder) {
    started_.append({program, arguments, workingFolder, true});
    if (missing(program)) return std::nullopt;
    for (auto it = exitCodes_.cbegin(); it != exitCodes_.cend(); ++it)
        if (matches(program, it.key())) return it.value();
    return defaultExitCode_;
}

bool RecordingOs::openDocument(const QString& fileOrAddress) {
    opened_ << fileOrAddress;
    return openResult_;
}

QStringList RecordingOs::processNames() {
    return processNames_;
}

bool RecordingOs::windowExists(const QString& title) {
    return windowTitles_.contains(title);
}

bool RecordingOs::closeWindow(const QString& title) {
    // Removes one occurrence, so a title listed twice needs two calls. A title that is absent
    // leaves no record.
    if (!windowTitles_.removeOne(title)) return false;
    closedWindows_ << title;
    return true;
}

OsServices::Outcome RecordingOs::copyFile(const QString& from, const QString& to, bool overwrite) {
    copied_.append({from, to});
    if (!copyError_.isEmpty()) return Outcome::failure(copyError_);
    return SystemOs().copyFile(from, to, overwrite);
}

QString RecordingOs::tempFolder() {
    return tempFolder_;
}

QString RecordingOs::programFolder() {
    return programFolder_;
}

QString RecordingOs::homeFolder() {
    return homeFolder_;
}

OsServices::Outcome RecordingOs::printRaw(const QString& printer, const QByteArray& data) {
    printJobs_.append({printer, data});
    if (!printError_.isEmpty()) return Outcome::failure(printError_);
    return Outcome::success();
}

QStringList RecordingOs::printerNames() {
    return printerNames_;
}

// Clears the records only: configured answers, running processes and the id counter stay, so later
// ids do not repeat earlier ones.
void RecordingOs::clearRecords() {
    started_.clear();
    opened_.clear();
    printJobs_.clear();
    copied_.clear();
    closedWindows_.clear();
    ended_.clear();
}

} // namespace os
