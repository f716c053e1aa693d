#pragma once

#include "Query.h"

namespace db {

// A stored procedure called by name: ExecProc for executable procedures (outputs read through the
// fields), Open for selectable ones (rows like a query).
class StoredProc {
public:
    StoredProc(Database* database, Transaction* transaction);

    void setStoredProcName(const QString& name);
    const QString& StoredProcName() const { return name_; }

    Param& ParamByName(const QString& name);
    void ExecProc();
    // What the procedure writes, as the caller's code says (Query::declareWrite).
    void declareWrite(WriteKind kind, int screen = 0) { declared_ = {kind, screen}; }
    void Open();
    void Close() { query_.Close(); }
    Field& FieldByName(const QString& name) { return query_.FieldByName(name); }
    Query& query() { return query_; }
    QStringList InputNames();

private:
    void prepareText(bool selectable);

    Database* database_;
    Transaction* transaction_;
    QString name_;
    QStringList inputs_;
    bool described_ = false;
    QHash<QString, QVariant> values_;
    Query query_;
    std::optional<std::pair<WriteKind, int>> declared_;
};

} // namespace db
