/*
 * Decides whether an edit touches a protected column of a row already handed on, judging by the
 * locked stored row rather than by the values the editor loaded earlier.
 */
#include "LinhaRepassada.h"

#include "Field.h"
#include "Query.h"
#include "Transaction.h"

bool Altera_Repassada(db::Query& linha, db::Transaction& t, const QString& tabela, const QString& repassada,
                      const QStringList& colunas) {
    const QStringList mudou = linha.ChangedFields();
    t.ensureStarted();
    db::Query q(t.database(), &t);
    // A condition that comes out null yields 0 through iif and counts as not handed on.
    q.setSQL("select iif(" + repassada + ", 1, 0) as REPASSADA, " + colunas.join(", ") + " from " + tabela +
             " where CODIGO = :cod with lock");
    q.ParamByName("cod").setAsInteger(linha.FieldByName("CODIGO").AsInteger());
    q.Open();
    if (q.IsEmpty() || q.FieldByName("REPASSADA").AsInteger() == 0) return false;
    // Texts are compared, so retyping the stored value is no alteration.
    for (const QString& c : colunas)
        if (mudou.contains(c) && linha.FieldByName(c).AsString() != q.FieldByName(c).AsString()) return true;
    return false;
}
