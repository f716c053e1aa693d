/*
 * Turns the filled rows of a filter dialog into one SQL condition and a matching readable
 * sentence. For each row, build skips it when empty, looks up its operator, checks the typed
 * texts, formats the value by kind and then appends to both outputs together. It works on its
 * arguments alone and keeps no state between calls. A row that cannot be used stops the whole
 * build with a FilterValueError, so a partial condition is not returned.
 */
#include "QuickFilter.h"

#include "DbDateEdit.h"
#include "ListQueryRewriter.h"
#include "RotinasU.h"
#include "TypedAmount.h"

#include <optional>

namespace QuickFilter {

namespace {

const QString kIgual = QStringLiteral("Igual");
const QString kContem = QStringLiteral("Que contém");

// Words outside the table, the empty choice included, give an empty string, which build takes as
// no operator chosen. "Entre duas datas" has an entry so that it passes this test; build writes
// the two limits of a date range itself.
QString sqlOperator(const QString& words) {
    static const QList<QPair<QString, QString>> table = {{kIgual, "="},
                                                         {"Maior que", ">"},
                                                         {"Maior ou igual que", ">="},
                                                         {"Menor que", "<"},
                                                         {"Menor ou igual que", "<="},
                                                         {"Diferente", "<>"},
                                                         {kContem, " like "},
                                                         {Entre, ">="}};
    for (const auto& [w, op] : table)
        if (w == words) return op;
    return {};
}

// Doubling each apostrophe keeps the text one SQL literal: D'Ana becomes 'D''Ana'.
QString quoted(const QString& text) {
    return "'" + QString(text).replace('\'', "''") + "'";
}

// The date typed: nullopt for a text that is no date, an invalid date when empty.
std::optional<QDate> dateOfQuickFilter(const QString& text) {
    const std::optional<QVariant> v = ui::DbDateEdit::dateFromText(text);
    if (!v) return std::nullopt;
    return v->isValid() ? v->toDate() : QDate();
}

bool isEmptyValue(const Row& r) {
    if (r.value.trimmed().isEmpty()) return true;
    // For a date, a text the date reader takes as empty also counts as empty. One that does not
    // read at all counts as filled, so that requireDate refuses it instead of the row being
    // skipped in silence.
    if (r.kind != 3) return false;
    const std::optional<QDate> d = dateOfQuickFilter(r.value);
    return d && !d->isValid();
}

// Accepts only a complete date: both an unreadable text and an empty one throw, with the field's
// label in the message.
QDate requireDate(const QString& text, const QString& label) {
    const std::optional<QDate> d = dateOfQuickFilter(text);
    if (!d || !d->isValid()) throw FilterValueError("Data inválida para o campo (" + label + ") !!!");
    return *d;
}

} // namespace

// The words must be spelled as in the table of sqlOperator, which finds them by exact comparison.
// An unknown kind gets an empty list, without even the empty choice.
QStringList operators(int kind) {
    switch (kind) {
    case 1:
        return {QString(), kIgual, "Diferente", kContem};
    case 2:
        return {QString(),  kIgual, "Maior que", "Maior ou igual que", "Menor que", "Menor ou igual que",
                "Diferente"};
    case 3:
        return {QString(), kIgual,     "Maior que", "Maior ou igual que", "Menor que", "Menor ou igual que",
                Entre,     "Diferente"};
    default:
        return {};
    }
}

std::optional<QString> sqlNumber(const QString& text) {
    // the amount boxes' reader: "1.500" is fifteen hundred, "1.234,56" has cents
    const db::AmountFormat format{db::Money::kDecimals, 14, true};
    const db::TypedAmount lido = db::readTypedAmount(text, format);
    if (!lido.isAmount()) return std::nullopt;
    // The decimal separator must be a point, as SQL would read a comma as the end of the number.
    return lido.value.toString().replace(',', '.');
}

Result build(const QList<Row>& rows, bool ou) {
    Result out;
    const QString logic = ou ? "or" : "and";
    const QString word = ou ? "ou" : "e";
    bool first = true;
    for (const Row& r : rows) {
        // This comes before the operator test, so an operator chosen without a value adds nothing
        // and raises no error.
        if (isEmptyValue(r)) continue;
        const QString op = sqlOperator(r.op);
        if (op.isEmpty())
            throw FilterValueError("Operador não selecionado e com campo preenchido para o campo (" +
                                   r.label + ") !!!");
        // Both texts are tested, whichever operator is chosen, before either of them is placed in
        // the condition.
        if (ListQueryRewriter::hasControlCharacter(r.value) ||
            ListQueryRewriter::hasControlCharacter(r.value2))
            throw FilterValueError("O valor do campo (" + r.label + ") contém caracteres inválidos!!!");
        for (const QString& v : {r.value, r.value2})
            if (const QString tooLong = ListQueryRewriter::tooLongMessage(v); !tooLong.isEmpty())
                throw FilterValueError(tooLong);

        QString value, shown = r.value, value2, shown2;
        if (r.kind == 1) {
            // "Que contém" wraps the text in wildcards before quoting: ana becomes '%ana%'. Other
            // operators compare with the plain quoted text.
            value = r.op == kContem ? quoted("%" + r.value + "%") : quoted(r.value);
        } else if (r.kind == 2) {
            const std::optional<QString> number = sqlNumber(r.value);
            if (!number) throw FilterValueError("Valor numérico inválido para o campo (" + r.label + ") !!!");
            // The number goes in without quotes, so what is placed is the text of the parsed
            // amount, not the text typed.
            value = *number;
        } else {
            const QDate d = requireDate(r.value, r.label);
            value = "'" + Data_SQL(d) + "'";
            shown = d.toString("dd/MM/yyyy");
            if (r.op == Entre) {
                const std::optional<QDate> d2 = dateOfQuickFilter(r.value2);
                // An empty second date gets the "obrigatorio" message here. One that does not read
                // falls to requireDate, which throws its own message, so d2 holds a valid date
                // after this block.
                if (!d2 || !d2->isValid()) {
                    if (d2)
                        throw FilterValueError("Data de preenchimento obrigatorio para o campo (" + r.label +
                                               ") !!!");
                    requireDate(r.value2, r.label);
                }
                // Equal dates pass and give a range of a single day.
                if (*d2 < d)
                    throw FilterValueError(
                        "Data final deve ser maior ou igual a data inicial para o campo (" + r.label +
                        ") !!!");
                value2 = "'" + Data_SQL(*d2) + "'";
                shown2 = d2->toString("dd/MM/yyyy");
            }
        }

        const bool range = r.kind == 3 && r.op == Entre;
        // A range becomes two comparisons, both limits included, in brackets so that they stay one
        // unit among the joined rows.
        const QString cond = range ? "(" + r.column + "  " + ">=" + " " + value + " and " + r.column + "  " +
                                         "<=" + " " + value2 + ")"
                                   : r.column + "  " + op + " " + value;
        if (first)
            out.sql = cond;
        else
            out.sql += " " + logic + " " + cond;

        const QString described = range ? "(" + r.label + "  entre " + shown + " e " + shown2 + ") "
                                        : "(" + r.label + "  " + r.op + " " + shown + ") ";
        if (first)
            out.description = " " + described;
        else
            out.description += " " + word + (range ? " " : "  ") + described;
        // Cleared only after a row was really added, so empty rows at the start leave no "and" or
        // "or" in front of the condition.
        first = false;
    }
    return out;
}

} // namespace QuickFilter
