/*
 * Follows gbak's verbose output and seals a backup file with a check that can be verified later.
 * GbakRun::line() takes the output line by line, in order, and collects errors, signs of damage
 * and row counts per table. AppendBackupCheck() writes a text block after the engine's data: a
 * heading, the hash, the data size, the row counts and a last line of fixed length.
 * ReadBackupCheck() starts from that last line, finds the block's beginning and compares its
 * contents with the file.
 */
#include "BackupCheck.h"

#include "DbError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace db {

namespace {

// gbak's words for bad data met in a backup file: warnings it goes on after, and errors.
const char* const kDamage[] = {
    "invalid decompression length",
    "decompression length error",
    "after reading a bad attribute",
    "looking for next valid attribute",
    "Trying to recover from unexpected attribute",
    "do not recognize",
    "error accessing BLOB column",
    "might be corrupt",
    "records ignored",
    "record could not be restored",
    "seems to have vanished",
    "wrong length record",
    "expected record length",
    "Expected XDR record length",
    "expected data attribute",
    "no table name for data",
    "string truncated",
    "Invalid metadata detected",
    "Invalid data detected",
    "Unexpected I/O error while reading from backup file",
    "unexpected end of file on backup file",
    "Backup incomplete",
};

// The line with the trailing check: fixed length, at the very end of the file.
const QByteArray kTailTag = "#BACKUP-CHECK-END ";
constexpr int kTailDigits = 13;
// 18 is the length of kTailTag and 1 the newline, 32 bytes in all; a change to the tag must change
// this number too.
constexpr int kTailSize = 18 + kTailDigits + 1;
const QByteArray kHead = "\n#BACKUP-CHECK 1\n";
// A check is a few lines per table: anything far larger is no check of this program's.
constexpr qint64 kMaxCheckSize = 4 * 1024 * 1024;

// SHA-256 of the first `size` bytes of the open file; empty when they cannot all be read.
QByteArray sha256(QFile& f, qint64 size) {
    // Reads in pieces of at most 1 MiB, so memory use does not grow with the file. A size of zero
    // still gives a hash, so an empty result means only failure. The file position is moved.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.seek(0)) return {};
    QByteArray buffer;
    for (qint64 left = size; left > 0;) {
        buffer = f.read(std::min<qint64>(left, 1 << 20));
        if (buffer.isEmpty()) return {};
        hash.addData(buffer);
        left -= buffer.size();
    }
    return hash.result().toHex();
}

} // namespace

bool TellsOfDamage(const QString& engine) {
    for (const char* sign : kDamage)
        if (engine.contains(QLatin1String(sign), Qt::CaseInsensitive)) return true;
    return false;
}

qint64 GbakRun::totalRows() const {
    qint64 total = 0;
    for (const qint64 n : rows)
        total += n;
    return total;
}

void GbakRun::line(const QString& text) {
    static const QRegularExpression data(R"((?:writing|restoring) data for table (.+)$)");
    static const QRegularExpression count(R"(^(?:gbak:)?\s*(\d+) records (?:written|restored)\s*$)");
    const QString t = text.trimmed();
    // A line with "ERROR:" is not tested for the words of kDamage.
    if (t.contains("ERROR:", Qt::CaseSensitive))
        errors << t;
    else if (TellsOfDamage(t))
        damage << t;
    if (t.contains("closing file, committing, and finishing")) backupFinished = true;
    if (t.contains("finishing, closing, and going home")) restoreFinished = true;
    if (const auto m = data.match(t); m.hasMatch()) {
        // The count comes on a later line that does not name the table, so the name is remembered.
        // "writing data for table CLIENTS" followed by "1200 records written" sets rows["CLIENTS"]
        // to 1200.
        table_ = m.captured(1).trimmed();
        // A table's data comes once in a sound backup.
        if (tables_.contains(table_)) damage << t;
        tables_ << table_;
        return;
    }
    // A further count for the same table replaces the earlier one and is not added to it; a count
    // before any table is ignored.
    if (const auto m = count.match(t); m.hasMatch() && !table_.isEmpty())
        rows[table_] = m.captured(1).toLongLong();
}

bool AppendBackupCheck(const QString& file, const QMap<QString, qint64>& rows) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const qint64 size = f.size();
    // The hash must be taken before anything is appended, as it covers the file exactly as it
    // stands.
    const QByteArray hash = sha256(f, size);
    if (hash.isEmpty())
        throw DbError(
            QString::fromUtf8("não foi possível ler o arquivo %1 (%2).").arg(file, f.errorString()));
    QByteArray check = kHead + "sha256 " + hash + "\nsize " + QByteArray::number(size) + "\n";
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        check += "rows " + QByteArray::number(it.value()) + " " + it.key().toUtf8() + "\n";
    // The total includes the last line itself. A block of 200 bytes before it gives 232, written
    // as 0000000000232, and the reader goes back that far from the end.
    const qint64 total = check.size() + kTailSize;
    check += kTailTag + QByteArray::number(total).rightJustified(kTailDigits, '0') + "\n";
    // flush() only hands the data to the system; fsync() then waits until it is on the disk.
    if (!f.seek(size) || f.write(check) != check.size() || !f.flush() || ::fsync(f.handle()) != 0)
        throw DbError(
            QString::fromUtf8("não foi possível completar o arquivo %1 (%2).").arg(file, f.errorString()));
    return true;
}

BackupCheck ReadBackupCheck(const QString& file, bool verifyData) {
    BackupCheck result;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return result;
    const qint64 size = f.size();
    if (size < kTailSize || !f.seek(size - kTailSize)) return result;
    const QByteArray tail = f.read(kTailSize);
    if (!tail.startsWith(kTailTag) || !tail.endsWith('\n')) return result;
    // From here on the file says it carries a check: any mismatch is damage.
    result.state = BackupCheck::State::Damaged;
    bool ok = false;
    const qint64 total = tail.mid(kTailTag.size(), kTailDigits).toLongLong(&ok);
    // The total comes from the file, so it is bounded before it decides where to seek and how much
    // to read.
    if (!ok || total < kTailSize + kHead.size() || total > kMaxCheckSize || total > size) return result;
    // The engine's data should end here: a file of 1000232 bytes with a total of 232 gives
    // 1000000, which the "size" line must repeat.
    const qint64 start = size - total;
    if (!f.seek(start)) return result;
    const QByteArray body = f.read(total - kTailSize);
    if (!body.startsWith(kHead)) return result;
    QByteArray hash;
    qint64 dataSize = -1;
    for (const QByteArray& line : body.mid(kHead.size()).split('\n')) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "sha256") {
            hash = words[1];
        } else if (words.size() == 2 && words[0] == "size") {
            dataSize = words[1].toLongLong(&ok);
            if (!ok) return result;
        } else if (words.size() >= 3 && words[0] == "rows") {
            const qint64 n = words[1].toLongLong(&ok);
            if (!ok) return result;
            // The name is cut from the whole line because it may contain spaces: for "rows 12 MY
            // TABLE" it starts at 4 + 2 + 2 = 8.
            result.rows[QString::fromUtf8(line.mid(words[0].size() + words[1].size() + 2))] = n;
        } else {
            // An unknown kind of line counts as damage, so a new one must be added here before it
            // is written.
            return result;
        }
    }
    // The hash comes last because it reads all the data, and it is skipped when a cheaper test has
    // failed. A missing "size" line leaves -1, which never equals start. On a Damaged result, rows
    // may still hold the counts read so far.
    if (dataSize != start || hash.size() != 64 || (verifyData && sha256(f, dataSize) != hash)) return result;
    result.state = BackupCheck::State::Sound;
    result.dataSize = dataSize;
    return result;
}

} // namespace db
