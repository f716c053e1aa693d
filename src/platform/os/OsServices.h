#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace os {

// Everything the program asks of the operating system beyond files it reads and writes itself:
// starting other programs, opening documents, the process list, other programs' windows, printers and
// the standard folders. The program reaches it through current(); tests install a RecordingOs.
class OsServices {
public:
    // Success, or the reason for a failure in Portuguese, fit to show the user.
    struct Outcome {
        bool ok = false;
        QString error;
        explicit operator bool() const { return ok; }
        static Outcome success() { return {true, {}}; }
        static Outcome failure(const QString& error) { return {false, error}; }
    };

    virtual ~OsServices() = default;

    // The instance in use: the system one unless another was installed.
    static OsServices& current();
    // Installs services (nullptr puts back the system ones) and returns the ones that were current.
    static OsServices* install(OsServices* services);

    // A program given by bare name is looked for in the program's folder first, then on PATH.
    // An empty working folder leaves the current one.
    virtual Outcome startDetached(const QString& program, const QStringList& arguments = {},
                                  const QString& workingFolder = {}) = 0;
    // A program started without waiting whose process is kept, so the caller can end it later.
    struct KeptProcess {
        Outcome outcome;
        bool missing = false; // the program was not found
        qint64 id = 0;        // for endProcess; 0 when it did not start
        explicit operator bool() const { return outcome.ok; }
    };
    // Starts as startDetached does, keeping the process.
    virtual KeptProcess startKept(const QString& program, const QStringList& arguments = {},
                                  const QString& workingFolder = {}) = 0;
    // Ends a process of startKept that still runs (asked to terminate, then killed). False when it had
    // ended already or the id is unknown.
    virtual bool endProcess(qint64 id) = 0;
    // Runs the program to its end while the event loop keeps running. The exit code (-1 when the
    // program crashed), or nothing when it could not be started.
    virtual std::optional<int> startAndWait(const QString& program, const QStringList& arguments = {},
                                            const QString& workingFolder = {}) = 0;

    // Opens a file, or an address with a scheme (http:, mailto: ...), with the desktop's handler.
    // False when the file is missing or nothing handles it.
    virtual bool openDocument(const QString& fileOrAddress) = 0;

    // Executable names of all running processes, one per process.
    virtual QStringList processNames() = 0;

    // Windows of other programs, found by their exact title.
    virtual bool windowExists(const QString& title) = 0;
    // Asks the window to close; false when it was not found or cannot be reached.
    virtual bool closeWindow(const QString& title) = 0;

    // Copies through a temporary file, so the target is either whole or as it was.
    virtual Outcome copyFile(const QString& from, const QString& to, bool overwrite = true) = 0;

    // Folders, without a trailing separator.
    virtual QString tempFolder() = 0;
    virtual QString programFolder() = 0;
    virtual QString homeFolder() = 0;

    // One print job sending the bytes unchanged to the printer (an empty name means the default
    // printer). Copies are separate calls.
    virtual Outcome printRaw(const QString& printer, const QByteArray& data) = 0;
    virtual QStringList printerNames() = 0;
};

} // namespace os
