/*
 * Builds and runs the SQL that ties commission rows to a payment, frees them again and sums them.
 * A CommissionSource supplies the table and column names spliced into the statements, while
 * payment and row keys travel as parameters. The three writing methods first call
 * lockWithoutMovement, so the check and the updates share the caller's transaction; the reading
 * methods take no lock. Nothing here commits, so the changes stand or fall with that transaction.
 */
#include "CommissionTies.h"

#include "Query.h"
#include "Transaction.h"

// The static object lives until the program ends. CommissionTies relies on that, because it keeps
// a reference to its source and not a copy.
const CommissionSource& CommissionSource::servFunc() {
    static const CommissionSource s{"TBL_SERVFUNC",     "CHCOMISSAOFUNC",
                                    "VL_COMISSAO",      "TFSelecServFunc",
                                    "TBL_COMISSAOFUNC", CommissionPickQuery::Fonte::ServFunc};
    return s;
}

// Has the same tie column name and payments table as vendOS, so one payment can hold rows of both
// row tables. Each table needs its own CommissionTies.
const CommissionSource& CommissionSource::vendVendas() {
    static const CommissionSource s{"TBL_VENDEDORES_VENDA", "CHCOMISSAOVEND",
                                    "VL_COMISSAO",          "TFSelecVend_Vendas",
                                    "TBL_COMISSAOVEND",     CommissionPickQuery::Fonte::VendVendas};
    return s;
}

const CommissionSource& CommissionSource::vendOS() {
    static const CommissionSource s{"TBL_VENDEDORES_OS", "CHCOMISSAOVEND",
                                    "VL_COMISSAO",       "TFSelecVend_OS",
                                    "TBL_COMISSAOVEND",  CommissionPickQuery::Fonte::VendOS};
    return s;
}

QStringList CommissionTies::tiedKeys(int payment) const {
    db::Query q(t_.database(), &t_);
    q.setSQL("select CODIGO from " + source_.table + " where " + source_.tieColumn +
             " = :pag order by CODIGO");
    q.ParamByName("pag").setAsInteger(payment);
    q.Open();
    QStringList keys;
    for (; !q.Eof(); q.Next())
        keys << q.Fields(0).AsString();
    return keys;
}

void CommissionTies::lockWithoutMovement(int payment) const {
    db::Query q(t_.database(), &t_);
    q.setSQL("select CHMOVIMENTO from " + source_.payments + " where CODIGO = :pag with lock");
    q.ParamByName("pag").setAsInteger(payment);
    q.Open();
    // A missing row, a null and a value below 1 all count as no movement: null or 0 passes, 1
    // throws.
    const bool movimento = !q.IsEmpty() && !q.Fields(0).IsNull() && q.Fields(0).AsInteger() >= 1;
    q.Close();
    if (movimento) throw MovementMade();
}

QStringList CommissionTies::tie(int payment, const QStringList& keys) const {
    lockWithoutMovement(payment);
    db::Query up(t_.database(), &t_);
    // The test and the write are one statement, so a row cannot be taken between them. A row
    // already tied to this payment matches again and counts as affected, which makes repeating a
    // tie harmless.
    up.setSQL("update " + source_.table + " set " + source_.tieColumn + " = :pag where CODIGO = :cod and (" +
              source_.tieColumn + " is null or " + source_.tieColumn + " = :pag)");
    db::Query held(t_.database(), &t_);
    held.setSQL("select CODIGO from " + source_.table + " where CODIGO = :cod and " + source_.tieColumn +
                " is not null");
    QStringList skipped;
    for (const QString& key : keys) {
        bool ok = false;
        const int cod = key.toInt(&ok);
        // Text that is not a whole number is passed over and does not appear in the returned list.
        if (!ok) continue;
        up.ParamByName("pag").setAsInteger(payment);
        up.ParamByName("cod").setAsInteger(cod);
        up.ExecSQL();
        // No row affected means the row is either held elsewhere or gone, and the second query
        // tells which. With keys 5, 6 and 7, where 6 belongs to another payment and 7 was deleted,
        // only 6 is returned.
        if (up.RowsAffected() > 0) continue;
        held.Close();
        held.ParamByName("cod").setAsInteger(cod);
        held.Open();
        if (!held.IsEmpty()) skipped << key;
        held.Close();
    }
    return skipped;
}

bool CommissionTies::release(int payment, int key) const {
    lockWithoutMovement(payment);
    db::Query up(t_.database(), &t_);
    // The payment in the condition keeps a row tied elsewhere untouched; the call then affects
    // nothing and returns false.
    up.setSQL("update " + source_.table + " set " + source_.tieColumn + " = null where CODIGO = :cod and " +
              source_.tieColumn + " = :pag");
    up.ParamByName("pag").setAsInteger(payment);
    up.ParamByName("cod").setAsInteger(key);
    up.ExecSQL();
    return up.RowsAffected() > 0;
}

int CommissionTies::releaseAll(int payment) const {
    lockWithoutMovement(payment);
    db::Query up(t_.database(), &t_);
    up.setSQL("update " + source_.table + " set " + source_.tieColumn + " = null where " + source_.tieColumn +
              " = :pag");
    up.ParamByName("pag").setAsInteger(payment);
    up.ExecSQL();
    return up.RowsAffected();
}

db::Money CommissionTies::total(int payment) const {
    db::Query q(t_.database(), &t_);
    // sum over no rows is null in SQL, so coalesce turns it into 0.
    q.setSQL("select coalesce(sum(S." + source_.sumColumn + "), 0) as VALOR_COMISSAO from " + source_.table +
             " S where S." + source_.tieColumn + " = :pag");
    q.ParamByName("pag").setAsInteger(payment);
    q.Open();
    return q.IsEmpty() ? db::Money() : q.Fields(0).AsMoney();
}

// Uses the same statement builder as the picker, with only the person set and the other choices
// left at their defaults.
bool CommissionTies::hasOpen(int person) const {
    CommissionPickQuery::Choices choices;
    choices.pessoa = person;
    db::Query q(t_.database(), &t_);
    CommissionPickQuery::build(source_.pick, choices).applyTo(q);
    q.Open();
    return !q.IsEmpty();
}

QString CommissionTies::skippedMessage(const QStringList& keys) {
    return "Algumas comissões já foram vinculadas a outro pagamento e não foram incluídas: " +
           keys.join(", ") + ".";
}

QString CommissionTies::nothingLeftMessage(const QStringList& keys) {
    return "As comissões escolhidas já foram vinculadas a outro pagamento: " + keys.join(", ") +
           ". Nada foi gravado.";
}
