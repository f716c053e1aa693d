#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The restore tool: a program of its own that restores a backup with the embedded engine, so that the
// engine's crash on a damaged file ends that process and not the program that started it.
namespace db::restore_tool {

constexpr const char* kName = "velkora-restore";

// Where the tool is: beside the running program, else where this build made it; empty when neither
// holds it.
QString Path();

// Its command line: the backup, the new database file, the user the engine works as, and the process
// that starts it (the tool ends with that process).
QStringList Arguments(const QString& backupFile, const QString& target, const QString& user);

// Its output, a line each: the engine's lines (kLine) and how far it has read the backup, in thousandths
// (kProgress), then why it failed (kFailure) or that the new file was proved whole (kWhole).
constexpr char kLine = 'L';
constexpr char kProgress = 'P';
constexpr char kFailure = 'E';
constexpr char kWhole = 'W';
QByteArray Line(char kind, const QString& text = {});
// Kind and text of one output line (without its '\n'); false for a line of no known kind.
bool Read(const QByteArray& line, char& kind, QString& text);

// The tool's work: 0 when the file was restored whole, 1 when the restore failed, 2 on a wrong command
// line or when the process that started it is gone.
int Main(const QStringList& arguments);

} // namespace db::restore_tool
