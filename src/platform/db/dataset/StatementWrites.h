#pragma once

#include "Transaction.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace db {

class Database;

// What the statements and procedures of one database write, read once from its catalogue: the kind a
// write guard is asked before a statement runs. Writes to temporary tables (a report's scratch rows, the
// notices an action leaves) write nothing of the workshop's and are not counted.
class WriteCatalog {
public:
    // The kind `sql` writes, through its own DML or the procedures it runs; none for a read.
    std::optional<WriteKind> statementWrite(Database& database, const QString& sql);
    // Forgets what was read (the schema changed, or another database was opened).
    void clear();

private:
    struct Writes {
        bool insert = false, modify = false, remove = false;
        void add(const Writes& o) {
            insert |= o.insert;
            modify |= o.modify;
            remove |= o.remove;
        }
        std::optional<WriteKind> kind() const;
    };
    void load(Database& database);
    Writes scan(const QString& text, QSet<QString>& seen);
    Writes procedureWrites(const QString& name, QSet<QString>& seen);

    bool loaded_ = false;
    QHash<QString, QString> procedures_; // name: body, comments and literals taken out, in upper case
    QHash<QString, Writes> procedureWrites_;
    QSet<QString> temporaryTables_;
    QHash<QString, std::optional<WriteKind>> statements_;
};

// The text with its comments and quoted literals blanked out, in upper case.
QString writeScanText(const QString& sql);

} // namespace db
