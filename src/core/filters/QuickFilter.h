#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The condition and the readable description of the quick filter, from its rows. Plain functions of the
// rows; the dialog only gathers them.
namespace QuickFilter {

// One row of the dialog: its field, the operator words chosen (empty when none) and the values typed.
struct Row {
    QString label;  // display label of the field
    QString column; // SQL column
    int kind = 1;   // 1 text, 2 number, 3 date
    QString op;     // "Igual", "Que contém", "Entre duas datas", ...
    QString value;  // text of the text or number input, or the first date as typed (dd/mm/yyyy)
    QString value2; // second date of "Entre duas datas"
};

struct Result {
    QString sql;         // the condition; empty when no row was filled
    QString description; // the readable text
};

inline const QString Entre = QStringLiteral("Entre duas datas");

// A number typed as the amount boxes read it ("1.500", "1.234,56", "10,5" or "10.5", a "-" allowed, up to
// four decimals) as SQL text ("1500", "1234.56"); nullopt when it is no number.
std::optional<QString> sqlNumber(const QString& text);

// Operator choices of a kind, the empty choice first.
QStringList operators(int kind);

// The condition of the filled rows joined by "and" (E) or "or" (OU). A row that cannot go into the
// statement (a filled row without operator, an incomplete or inverted range, a number or date that does
// not read, a control character) throws FilterValueError with the message the user is shown.
Result build(const QList<Row>& rows, bool ou);

} // namespace QuickFilter
