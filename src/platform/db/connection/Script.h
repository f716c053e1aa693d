#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace db {

class Database;

struct ScriptStatement {
    QString text;    // without its terminator
    int line = 0;    // line where it begins (1-based)
    int endLine = 0; // line of its terminator
};

struct ScriptError {
    QString statement;
    int line = 0;    // where the statement begins
    int endLine = 0; // where it ends
    QString message;
    int sqlCode = 0;
};

// How a script's statements take their transactions.
enum class ScriptTransactions {
    // As isql takes them: statements run on one snapshot transaction, begun at the first statement after
    // the connection or a COMMIT or ROLLBACK and committed by the end of the text; with AUTODDL on (the
    // default) each statement is prepared on a second, read-committed transaction, where a DDL statement
    // (as the engine classes it) runs and commits it at once. A block that changes metadata on the first
    // after DDL committed on the second fails as it fails under isql; a conflict between the two fails at
    // once, where isql waits for the engine to find the deadlock.
    Isql,
    // The runner the update scripts of levels 128 to 130 were written for: every statement on one
    // read-committed transaction, committed after each statement that begins as DDL.
    Shared,
};

// Runs an SQL script statement by statement, as isql does: comments, SET TERM, SET SQL DIALECT, SET NAMES,
// SET AUTODDL, CONNECT, COMMIT and ROLLBACK lines are understood.
class Script {
public:
    explicit Script(Database* database, ScriptTransactions transactions = ScriptTransactions::Isql)
        : database_(database), transactions_(transactions) {}

    // Called before each statement runs.
    std::function<void(const ScriptStatement&)> OnStatement;
    // Called for every line of the text as the statements that reach it are about to run (1-based).
    std::function<void(const QString& line, int number)> OnLine;
    // Called for each failing statement; true goes on with the next one, false stops the script.
    std::function<bool(const ScriptError&)> OnError;
    // Called for a CONNECT line before the database is attached; may change the connection (password).
    std::function<void(QString& database, QString& user, QString& password)> OnConnect;

    // Returns the number of failed statements. Throws DbError when a failure stops the script.
    int ExecuteFile(const QString& path);
    int Execute(const QString& text);

    // Splits a script into its statements (terminator changes are returned as "SET TERM x" statements).
    // Comments inside a statement stay in its text, as isql sends them; those between statements go.
    static std::vector<ScriptStatement> Split(const QString& text);

private:
    void connect(const QString& statement);

    Database* database_;
    ScriptTransactions transactions_;
};

} // namespace db
