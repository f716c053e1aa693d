#pragma once

#include "OsServices.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace os {

// Stand-in for tests: records what the program asked for and answers as configured, touching nothing
// outside the test except the files it is asked to copy.
class RecordingOs : public OsServices {
public:
    struct StartedProgram {
        QString program;
        QStringList arguments;
        QString workingFolder;
        bool waited = false;
        qint64 kept = 0; // the id of a process started by startKept
    };
    struct PrintJob {
        QString printer;
        QByteArray data;
    };
    struct CopiedFile {
        QString from;
        QString to;
    };

    RecordingOs();

    Outcome startDetached(const QString& program, const QStringList& arguments = {},
                          const QString& workingFolder = {}) override;
    KeptProcess startKept(const QString& program, const QStringList& arguments = {},
                          const QString& workingFolder = {}) override;
    bool endProcess(qint64 id) override;
    std::optional<int> startAndWait(const QString& program, const QStringList& arguments = {},
                                    const QString& workingFolder = {}) override;
    bool openDocument(const QString& fileOrAddress) override;
    QStringList processNames() override;
    bool windowExists(const QString& title) override;
    bool closeWindow(const QString& title) override;
    Outcome copyFile(const QString& from, const QString& to, bool overwrite = true) override;
    QString tempFolder() override;
    QString programFolder() override;
    QString homeFolder() override;
    Outcome printRaw(const QString& printer, const QByteArray& data) override;
    QStringList printerNames() override;

    // What was asked, in order (programs started with or without waiting, in one list).
    const QList<StartedProgram>& startedPrograms() const { return started_; }
    const QStringList& openedDocuments() const { return opened_; }
    const QList<PrintJob>& printJobs() const { return printJobs_; }
    const QList<CopiedFile>& copiedFiles() const { return copied_; }
    const QStringList& closedWindows() const { return closedWindows_; }
    // Every endProcess asked, in order, with whether the process still ran.
    struct EndedProcess {
        qint64 id = 0;
        bool wasRunning = false;
    };
    const QList<EndedProcess>& endedProcesses() const { return ended_; }
    // A kept process ends on its own (its user closed it).
    void finishProcess(qint64 id) { running_.remove(id); }
    void clearRecords();

    // Answers. A program is matched by the text given or by its file name.
    void setProcessNames(const QStringList& names) { processNames_ = names; }
    void setExitCode(const QString& program, int code) { exitCodes_.insert(program, code); }
    void setDefaultExitCode(int code) { defaultExitCode_ = code; }
    // A missing program is still recorded as asked for, but fails to start.
    void setMissingProgram(const QString& program) { missing_ << program; }
    // A program found that still fails to start.
    void setFailingProgram(const QString& program) { failing_ << program; }
    void setOpenDocumentResult(bool opened) { openResult_ = opened; }
    void setWindowTitles(const QStringList& titles) { windowTitles_ = titles; }
    void setPrinterNames(const QStringList& names) { printerNames_ = names; }
    // A non-empty error makes each print job fail with it (the job is still recorded).
    void setPrintError(const QString& error) { printError_ = error; }
    // Copies really take place unless a failure is set.
    void setCopyError(const QString& error) { copyError_ = error; }
    void setTempFolder(const QString& folder) { tempFolder_ = folder; }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    void setHomeFolder(const QString& folder) { homeFolder_ = folder; }

private:
    bool matches(const QString& asked, const QString& configured) const;
    bool missing(const QString& program) const;

    QList<StartedProgram> started_;
    QStringList opened_;
    QList<PrintJob> printJobs_;
    QList<CopiedFile> copied_;
    QStringList closedWindows_;
    QList<EndedProcess> ended_;
    QSet<qint64> running_;
    qint64 lastKept_ = 0;

    QStringList processNames_;
    QHash<QString, int> exitCodes_;
    int defaultExitCode_ = 0;
    QStringList missing_;
    QStringList failing_;
    bool openResult_ = true;
    QStringList windowTitles_;
    QStringList printerNames_;
    QString printError_;
    QString copyError_;
    QString tempFolder_;
    QString programFolder_;
    QString homeFolder_;
};

} // namespace os
