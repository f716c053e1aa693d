#pragma once

#include "AtualizacaoU.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

// A database as workshops have it at a past released script level: built with the test databases by
// that release's creation files (kept under level-<n>/) and the project's reference lists; each test
// works on a copy of its own.
class ReleasedDatabase {
public:
    // The oldest level kept, which the whole program's update starts from.
    static constexpr int kLevel = 127;
    // Every level kept, oldest first.
    static QList<int> levels() { return {VELK_RELEASED_LEVELS}; }

    static void copyTo(const QString& path, int level = kLevel) {
        if (!QFile::copy(built(level), path))
            throw std::runtime_error("cannot copy " + built(level).toStdString());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The update scripts the project ships above `level`, in the order the program runs them.
    static QStringList updateFiles(int level = kLevel) {
        const QDir folder(QStringLiteral(VELK_SOURCE_DIR "/database/updates"));
        QStringList files;
        for (const QString& name : folder.entryList({"*.sql"}, QDir::Files))
            if (Numero_Script(name) > level) files << folder.filePath(name);
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            return Numero_Script(a.section('/', -1)) < Numero_Script(b.section('/', -1));
        });
        return files;
    }

    // Runs every update script above `level` on the database as the program's update does (the dialect and
    // connect lines first, then the file, through the program's script runner); each failure as "file, line
    // n: message".
    static QStringList runUpdates(const QString& database, int level = kLevel) {
        QStringList failures;
        for (const QString& path : updateFiles(level)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
            const QString text = "SET SQL DIALECT 3;\nconnect '" + QString(database).replace('\'', "''") +
                                 "' user 'OJLVGQ' password 'lindentor';\n" + Le_Texto_Script(f.readAll());
            db::Database d;
            db::Script script(&d);
            script.OnError = [&](const db::ScriptError& e) {
                failures << QString("%1, line %2: %3")
                                .arg(QFileInfo(path).fileName())
                                .arg(e.endLine)
                                .arg(e.message);
                return true;
            };
            script.Execute(text);
            if (d.Connected()) d.Close();
        }
        return failures;
    }

private:
    static QString built(int level) { return QStringLiteral(VELK_TEMPLATE_DIR "/level%1.fdb").arg(level); }
};
