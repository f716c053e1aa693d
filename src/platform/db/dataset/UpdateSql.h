#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Query;

// The statements a Query runs to write its rows: :FIELD is the new value, :OLD_FIELD the value read.
// Either written out (ModifySQL etc.) or generated from a table and its key fields.
class UpdateSql {
public:
    UpdateSql() = default;
    UpdateSql(QString table, QStringList keyFields) : table_(std::move(table)), keys_(std::move(keyFields)) {}

    QString ModifySQL, InsertSQL, DeleteSQL, RefreshSQL;

    void setTable(const QString& table, const QStringList& keyFields) {
        table_ = table;
        keys_ = keyFields;
    }
    const QString& table() const { return table_; }
    const QStringList& keyFields() const { return keys_; }

    // The update that writes only the changed fields; empty when none of its assignments changed.
    QString modifyStatement(Query& q, const QStringList& changed) const;
    // The generated insert returns the key fields (RETURNING), written back into the record.
    QString insertStatement(Query& q) const;
    QString deleteStatement(Query& q) const;
    QString refreshStatement(Query& q) const;
    // A select of the row under its key as read (:OLD_ parameters); empty without a table and key.
    QString existsStatement() const;

    // Keeps, of an "UPDATE t SET a = :A, b = :B WHERE ..." text, the assignments whose parameters name a
    // changed field (assignments without field parameters are kept); empty when nothing is left.
    static QString restrictAssignments(const QString& modifySql, const QStringList& changed);

private:
    QStringList writableFields(Query& q) const;
    QString keyCondition() const;

    QString table_;
    QStringList keys_;
};

} // namespace db
