#pragma once

#include <QDir>
#include <QTemporaryDir>

// A folder removed with the test; under /tmp so database files stay on a local file system.
class TempDir {
public:
    TempDir() : dir_(QDir::tempPath() + "/velk-test-XXXXXX") {}
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
