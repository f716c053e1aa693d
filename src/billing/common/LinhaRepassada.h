#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
class Transaction;
} // namespace db

// A row whose money was handed on (taken by a borderô, given its own movement) keeps it. Before the post
// of an edit of `linha` (key CODIGO), the row of `tabela` as stored now is read on `t` with a lock held
// until `t` commits: true when `repassada` (a condition on its columns) holds for it and this edit changed
// one of `colunas` to a value other than the stored one.
bool Altera_Repassada(db::Query& linha, db::Transaction& t, const QString& tabela, const QString& repassada,
                      const QStringList& colunas);
