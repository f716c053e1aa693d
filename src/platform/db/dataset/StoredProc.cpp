/*
 * Turns a procedure name into the SQL that runs it, with one named parameter per input listed in
 * RDB$PROCEDURE_PARAMETERS, and leaves the running to an inner Query. The input list is read on
 * first need and kept until the name is set again, so the name has to come first. Executable and
 * selectable calls use different texts over the same inputs, and values already bound are carried
 * over when one text replaces the other.
 */
#include "StoredProc.h"

#include "DbError.h"

#include <QRegularExpression>

namespace db {

StoredProc::StoredProc(Database* database, Transaction* transaction)
    : database_(database), transaction_(transaction), query_(database, transaction) {}

void StoredProc::setStoredProcName(const QString& name) {
    // The name is joined into the SQL text, where a bound parameter cannot stand, so only a plain
    // identifier gets through.
    static const QRegularExpression valid("^[A-Za-z][A-Za-z0-9_$]*$");
    if (!valid.match(name).hasMatch()) throw DbError("Nome de procedimento inválido: " + name);
    name_ = name.toUpper();
    described_ = false;
    values_.clear();
}

QStringList StoredProc::InputNames() {
    if (described_) return inputs_;
    Query q(database_, transaction_);
    q.setSQL("SELECT TRIM(RDB$PARAMETER_NAME) AS N FROM RDB$PROCEDURE_PARAMETERS "
             "WHERE RDB$PROCEDURE_NAME = :P AND RDB$PARAMETER_TYPE = 0 ORDER BY RDB$PARAMETER_NUMBER");
    q.ParamByName("P").setAsString(name_);
    q.Open();
    inputs_.clear();
    for (q.First(); !q.Eof(); q.Next())
        inputs_ << q.FieldByName("N").AsString();
    // Set for an empty list too, so a procedure without inputs is not looked up on each call.
    described_ = true;
    return inputs_;
}

Param& StoredProc::ParamByName(const QString& name) {
    const QStringList in = InputNames();
    if (!in.contains(name.toUpper()))
        throw DbError("Parâmetro " + name + " não encontrado em " + name_ + ".");
    // The parameter exists in query_ only once a text naming it is set; if Open runs next,
    // prepareText swaps the text and keeps the value given here.
    prepareText(false);
    return query_.ParamByName(name);
}

void StoredProc::prepareText(bool selectable) {
    QStringList ps;
    for (const QString& n : InputNames())
        ps << ":" + n;
    const QString args = ps.isEmpty() ? QString() : "(" + ps.join(", ") + ")";
    const QString sql = selectable ? "SELECT * FROM " + name_ + args : "EXECUTE PROCEDURE " + name_ + args;
    if (query_.SQL() != sql) {
        // keep the values already given
        QHash<QString, QVariant> kept;
        for (const QString& n : query_.ParamNames())
            kept.insert(n, query_.ParamByName(n).Value());
        query_.setSQL(sql);
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (query_.HasParam(it.key())) query_.ParamByName(it.key()).setValue(it.value());
    }
}

void StoredProc::ExecProc() {
    prepareText(false);
    if (declared_) query_.declareWrite(declared_->first, declared_->second);
    query_.ExecSQL();
}

void StoredProc::Open() {
    prepareText(true);
    if (declared_) query_.declareWrite(declared_->first, declared_->second);
    query_.Open();
}

} // namespace db
