#pragma once

#include "OsServices.h"

#include <map>
#include <memory>

class QProcess;

namespace os {

// The services of the machine the program runs on.
class SystemOs : public OsServices {
public:
    SystemOs();
    ~SystemOs() override;
    SystemOs(const SystemOs&) = delete;
    SystemOs& operator=(const SystemOs&) = delete;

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

    // The executable that a start of this program runs, or empty when there is none.
    QString resolveProgram(const QString& program);

private:
    // Processes of startKept; those that ended are let go at the next start or end. Any still running
    // when these services go are ended with them.
    std::map<qint64, std::unique_ptr<QProcess>> kept_;
    qint64 lastKept_ = 0;
};

} // namespace os
