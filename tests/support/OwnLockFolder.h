#pragma once

#include "TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

// A lock folder of the embedded engine for a process the test may kill. A kill while the engine attaches
// can leave one of its shared locks held for good (the user-mapping lock): held in this folder, it stalls
// no other process of the suite. The engine opens a database file for one process at a time, so the test
// reopens the killed process's databases from its own lock folder all the same. The folder goes with the
// object: one for each process started.
class OwnLockFolder {
public:
    // `process`, not started yet, gets the folder and keeps the rest of its environment.
    void give(QProcess& process) const {
        QProcessEnvironment env = process.processEnvironment();
        if (env.isEmpty()) env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD_LOCK", dir_.path());
        process.setProcessEnvironment(env);
    }
    QString path() const { return dir_.path(); }

private:
    TempDir dir_;
};
