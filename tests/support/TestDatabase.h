/*
 * Copies two template database files into a temporary folder and hands out their paths and
 * connection parameters. Writes made through the copies do not reach the templates, and the folder
 * member removes the copies when the object goes.
 */
#pragma once

#include "Database.h"
#include "TempDir.h"

#include <QFile>
#include <QString>
#include <stdexcept>

// A private copy of the template databases built from database/ for one test.
class TestDatabase {
public:
    TestDatabase() {
        mainPath_ = tmp_.file("VELKORA.FDB");
        cepPath_ = tmp_.file("CEP.FDB");
        copy(VELK_TEMPLATE_DIR "/main.fdb", mainPath_);
        copy(VELK_TEMPLATE_DIR "/cep.fdb", cepPath_);
    }
    const QString& mainPath() const { return mainPath_; }
    const QString& cepPath() const { return cepPath_; }
    QString folder() const { return tmp_.path(); }
    QString file(const QString& name) const { return tmp_.file(name); }

    db::ConnectParams params() const {
        db::ConnectParams p;
        p.database = mainPath_;
        return p;
    }

private:
    static void copy(const QString& from, const QString& to) {
        if (!QFile::copy(from, to))
            throw std::runtime_error("template database missing: " + from.toStdString());
        // QFile::copy carries the source's permissions over, so a read-only template would give a
        // copy that the test could not write.
        QFile::setPermissions(to,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }

    TempDir tmp_;
    QString mainPath_;
    QString cepPath_;
};
