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

// Runs an SQL script statement by statement, as isql does: comments, SET TERM, SET SQL DIALECT, SET NAMES,
// SET AUTODDL, CONNECT and COMMIT lines are understood; DDL is committed as it runs.
class Script {
public:
    explicit Script(Database* database) : database_(database) {}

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
    static std::vector<ScriptStatement> Split(const QString& text);

private:
    void connect(const QString& statement);

    Database* database_;
};

} // namespace db
