#pragma once

#include "AtualizacaoU.h"
#include "DbError.h"
#include "Isql.h"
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
    // connect lines first, then the file, through the program's script runner with the transactions of
    // its level), then, unless `routines` is false (an update killed before them), the views, procedures
    // and triggers of this version as the update remakes them after its last script; each failure as
    // "file, line n: message".
    static QStringList runUpdates(const QString& database, int level = kLevel, bool routines = true) {
        QStringList failures;
        for (const QString& path : updateFiles(level)) {
            const QString name = QFileInfo(path).fileName();
            failures << runWithRunner(database, name, read(path), Transacoes_Script(Numero_Script(name)));
        }
        if (routines) failures << runRoutines(database);
        return failures;
    }

    // The same as a person runs it by hand with isql: every script above `level` and the routines after
    // them, but for the shipped scripts named in `runnerOnly` (isql cannot run them whole), which run
    // through the program's runner; each failure as isql's error output for its file.
    static QStringList runUpdatesWithIsql(const QString& database, int level, const QList<int>& runnerOnly) {
        QStringList failures;
        auto isql = [&](const QString& name, const QString& text) {
            const IsqlRun run = runIsql(database, text);
            if (!run.started || run.failures > 0 || !run.errors.trimmed().isEmpty())
                failures << name +
                                " under isql (3 lines come before the file's own): " + run.errors.trimmed();
        };
        for (const QString& path : updateFiles(level)) {
            const QString name = QFileInfo(path).fileName();
            if (runnerOnly.contains(Numero_Script(name)))
                failures << runWithRunner(database, name, read(path), Transacoes_Script(Numero_Script(name)));
            else
                isql(name, read(path));
        }
        isql("procedimentos, visões e gatilhos", Rotinas_Banco().script());
        return failures;
    }

    // A script's text, as the program reads it.
    static QString read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
        return Le_Texto_Script(f.readAll());
    }

    // `text` through the program's runner behind the update's dialect and connect lines; the database is
    // not attached afterwards.
    static QStringList runWithRunner(const QString& database, const QString& name, const QString& text,
                                     db::ScriptTransactions transactions,
                                     const db::SchemaRoutines* routines = nullptr) {
        QStringList failures;
        db::Database d;
        db::Script script(&d, transactions);
        script.OnError = [&](const db::ScriptError& e) {
            // the two lines put before the text not counted
            const QString where = routines ? routines->describe(e.line - 2) : QString();
            failures << QString("%1, line %2: %3")
                            .arg(where.isEmpty() ? name : name + ", " + where)
                            .arg(e.endLine - 2)
                            .arg(e.message);
            return true;
        };
        script.Execute("SET SQL DIALECT 3;\nconnect '" + QString(database).replace('\'', "''") +
                       "' user 'OJLVGQ' password 'lindentor';\n" + text);
        if (d.Connected()) d.Close();
        return failures;
    }

private:
    static QString built(int level) { return QStringLiteral(VELK_TEMPLATE_DIR "/level%1.fdb").arg(level); }

    static QStringList runRoutines(const QString& database) {
        const db::SchemaRoutines routines = Rotinas_Banco();
        return runWithRunner(database, "procedimentos, visões e gatilhos", routines.script(),
                             db::ScriptTransactions::Isql, &routines);
    }
};
