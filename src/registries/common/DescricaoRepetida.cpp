/*
 * Looks for a second row with the same description through a query assembled from the caller's
 * table and column names.
 */
#include "DescricaoRepetida.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"

bool Descricao_Repetida(db::Transaction& transaction, const QString& table, const QString& description,
                        const QVariant& codigo, const QString& scopeColumn, const QVariant& scopeValue,
                        const QString& keyColumn) {
    // Names cannot be bound as parameters and are joined into the SQL text, so each is checked
    // first and a bad one throws.
    if (!Nome_SQL_Valido(table) || (!scopeColumn.isEmpty() && !Nome_SQL_Valido(scopeColumn)) ||
        !Nome_SQL_Valido(keyColumn))
        throw db::DbError("Nome de tabela ou campo inválido.");
    QString sql = "Select " + keyColumn + " from " + table + " where DESCRICAO = :DESCRICAO AND\n" +
                  keyColumn + " <> :CODIGO";
    if (!scopeColumn.isEmpty()) sql += " AND " + scopeColumn + " = :ESCOPO";
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL(sql);
    q.ParamByName("DESCRICAO").setAsString(description);
    // A record not yet saved has no key; 0 then excludes only a row whose key is 0.
    const qint64 key = codigo.isValid() && !codigo.isNull() ? codigo.toLongLong() : 0;
    q.ParamByName("CODIGO").setAsInteger(key);
    if (!scopeColumn.isEmpty()) q.ParamByName("ESCOPO").setValue(scopeValue);
    q.Open();
    return !q.IsEmpty();
}
