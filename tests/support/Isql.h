#pragma once

#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <QString>

// Firebird's isql (firebird3.0-utils) run on a script, as a person would run it by hand.
struct IsqlRun {
    bool started = false;
    int failures = 0; // statements isql reported as failed
    QString errors;   // what it wrote on its error output
};

// Runs `text` with isql on a local database, behind the lines a person puts first: UTF-8, dialect 3 and
// the connection. The database must not be attached by this process meanwhile (the embedded engine
// holds its file).
inline IsqlRun runIsql(const QString& database, const QString& text, const QString& user = "OJLVGQ",
                       const QString& password = "lindentor") {
    IsqlRun out;
    if (QString(VELK_ISQL).isEmpty()) {
        out.errors = "isql-fb não encontrado: instale firebird3.0-utils.";
        return out;
    }
    TempDir tmp;
    QFile f(tmp.file("script.sql"));
    if (!f.open(QIODevice::WriteOnly)) return out;
    f.write(("SET NAMES UTF8;\nSET SQL DIALECT 3;\nCONNECT '" + QString(database).replace('\'', "''") +
             "' USER '" + user + "' PASSWORD '" + password + "';\n" + text)
                .toUtf8());
    f.close();
    QProcess p;
    p.start(VELK_ISQL, {"-q", "-i", f.fileName()});
    out.started = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit;
    out.errors = QString::fromUtf8(p.readAllStandardError());
    out.failures = int(out.errors.count("Statement failed"));
    if (!out.started) out.errors += "\nisql não terminou: " + p.errorString();
    return out;
}
