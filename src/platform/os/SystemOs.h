#pragma once

#include "OsServices.h"

namespace os {

// The services of the machine the program runs on.
class SystemOs : public OsServices {
public:
    Outcome startDetached(const QString& program, const QStringList& arguments = {},
                          const QString& workingFolder = {}) override;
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
};

} // namespace os
