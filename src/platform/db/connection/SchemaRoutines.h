#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// The views, procedures and triggers of a schema, read from their creation files (the routine stages of
// each folder: 25-views.sql, 30-procedures.sql, 40-triggers.sql), and the one script that makes them in a
// new database and remakes them in one being updated. The files hold nothing else.
class SchemaRoutines {
public:
    enum class Kind { View, Procedure, Trigger };
    struct Routine {
        Kind kind = Kind::Procedure;
        QString name;       // as the engine stores it (upper case unless quoted)
        QString file;       // "<folder>/<stage file>"
        int line = 0;       // where its statement begins in the file
        QString definition; // CREATE OR ALTER <kind> <name> ... as the file writes the rest
        // A procedure's parameters and outputs as the file writes them, with an empty body.
        QString emptyDefinition;
    };

    static QStringList stages();

    // Reads the routine files of `folders` under `root`, a folder or a resource path (":/database").
    // Throws DbError naming the file and line of a statement that is not a view, procedure or trigger,
    // or of a name defined twice.
    static SchemaRoutines read(const QString& root, const QStringList& folders);

    const std::vector<Routine>& routines() const { return routines_; }
    QStringList files() const { return files_; }

    // Every procedure with an empty body first (its parameters as the file gives them, so any body may
    // call any procedure), then the views, the procedures' bodies and the triggers in the files' order,
    // each by CREATE OR ALTER (committed one by one, so a failure names its routine): a database of any
    // earlier level ends with exactly these. Runs under isql.
    QString script() const { return script_; }

    // The routine whose statement in script() spans `line`; nullptr outside them.
    const Routine* at(int line) const;
    // "procedimento CALCULA_NF, fiscal/30-procedures.sql, linha 12" for a line of script(); empty outside
    // the routines.
    QString describe(int line) const;

private:
    void build();

    // The lines of script() a routine's statement spans.
    struct Span {
        int first;
        int last;
        size_t routine;
    };

    std::vector<Routine> routines_;
    std::vector<Span> spans_;
    QStringList files_;
    QString script_;
};

} // namespace db
