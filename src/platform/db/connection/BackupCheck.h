#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {

// What gbak's verbose lines tell of one backup or restore run.
class GbakRun {
public:
    void line(const QString& text);

    // Its ERROR lines.
    QStringList errors;
    // Lines only a damaged backup gives: the engine's warnings of bad data, the data of a table restored
    // a second time.
    QStringList damage;
    // The closing line of a backup ("closing file, committing, and finishing") or of a restore
    // ("finishing, closing, and going home") came.
    bool backupFinished = false;
    bool restoreFinished = false;
    // Rows written or restored, per table; a restore names only the tables that had rows.
    QMap<QString, qint64> rows;
    // The rows of every table so far.
    qint64 totalRows() const;

private:
    QString table_;
    QStringList tables_;
};

// True when an engine's message tells of a damaged or cut backup file.
bool TellsOfDamage(const QString& engine);

// The check this program appends to its backups: the size and a SHA-256 of the engine's data and the
// rows each table held. gbak stops reading at the end of its own data, so the file restores anywhere as
// any backup.
struct BackupCheck {
    enum class State { Absent, Sound, Damaged };
    State state = State::Absent;
    qint64 dataSize = 0;
    QMap<QString, qint64> rows;
};

// Appends the check to a backup just written (and flushes it to the disk). False when this process may
// not open the file (a server's own): it then goes without. Throws DbError when reading or writing fails.
bool AppendBackupCheck(const QString& file, const QMap<QString, qint64>& rows);
// The check a backup file carries, its data verified against the checksum: Absent for a file without
// one (made elsewhere, before checks were written, or cut before its end) or one this process cannot
// read; Damaged when the data or the check itself no longer match. Without `verifyData` the data is not
// read: Sound then says only that the check itself is whole.
BackupCheck ReadBackupCheck(const QString& file, bool verifyData = true);

} // namespace db
