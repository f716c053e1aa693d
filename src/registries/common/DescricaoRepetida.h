#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

// Whether another row of the table (key column `keyColumn` other than `codigo`) has this DESCRICAO,
// optionally only among the rows whose `scopeColumn` equals `scopeValue`. The typed text is bound as a
// parameter.
bool Descricao_Repetida(db::Transaction& transaction, const QString& table, const QString& description,
                        const QVariant& codigo, const QString& scopeColumn = {},
                        const QVariant& scopeValue = {}, const QString& keyColumn = "CODIGO");
