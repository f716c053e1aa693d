#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A filter value that cannot go into the statement (a number that is not a number); carries the message
// the user is shown.
class FilterValueError : public std::runtime_error {
public:
    explicit FilterValueError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The text rewrites of a list's query. The statement has the list shape: "select" and the whole column
// list on the first line, the FROM clause on the next, one join per line, an optional condition beginning
// on its own line with "WHERE " (continuing on further lines) and the ORDER BY line last. Lines may be
// separated by "\n", "\r\n" or "\r"; the results use "\n" and drop blank lines.
class ListQueryRewriter {
public:
    // Searchable-field kinds (the fields' Tag); All is the "Todos" entry.
    enum Kind { NotSearchable = 0, Text = 1, WholeNumber = 2, Date = 3, All = 4 };

    static constexpr const char* PagingPrefix = "SELECT first :sqtd_linhas skip :sprox_linhas ";

    static QStringList lines(const QString& sql);

    // True when the statement begins with the six letters of select (any case, leading blanks allowed).
    static bool beginsWithSelect(const QString& sql);
    // The statement paged: its first six letters replaced by PagingPrefix. Throws std::invalid_argument
    // when it does not begin with select.
    static QString paged(const QString& sql);

    // The condition of the simple field filter over the SQL column `column`:
    //  Text: column Like pattern (Monta_Like: "*" as wildcard, a prefix match without it, quotes doubled);
    //  WholeNumber: column = number (a text that is not a whole number throws FilterValueError);
    //  Date: column >= 'mm/dd/yyyy' and column <= 'mm/dd/yyyy'; with one date empty, the other bound alone;
    //  All: an empty condition.
    // nullopt when there is nothing to filter by (the value is empty) and the run stops. A value holding a
    // control character or longer than MaxFilterText throws FilterValueError.
    static std::optional<QString> fieldCondition(int kind, const QString& column, const QString& text,
                                                 const QDate& start = {}, const QDate& end = {});

    // The statement with its WHERE clause replaced: the fixed condition, the field condition and the
    // general filter text, the ORDER BY line kept last.
    static QString newWhere(const QString& sql, const QString& fixedCondition, const QString& fieldCondition,
                            const QString& generalFilter);

    // The counting statement of a (paged) statement: its first line replaced by
    // "SELECT COUNT(column) as conta_qtd ", its ORDER BY line dropped.
    static QString countStatement(const QString& sql, const QString& column);

    // The statement ordered by a column: its last ORDER BY line replaced by "ORDER BY column asc|desc".
    static QString newOrderBy(const QString& sql, const QString& column, bool descending);

    // The SQL column of a field whose origin is "TABLE.COLUMN" in the statement: an origin with an alias of
    // one or two characters (or no dot) is the column itself; otherwise the alias the statement gives the
    // column (the text before ".COLUMN" back to a blank, comma or parenthesis) and COLUMN, or COLUMN alone.
    // A column of the same table selected under its alias first ("C.NOME, V.NOME": TBL_VEICULO.NOME is
    // V.NOME).
    static QString sqlColumn(const QString& origin, const QString& sql);
    // alias.COLUMN for an origin "TABLE.COLUMN" when `tables` (the FROM clause and joins) gives TABLE an
    // alias (or names it alone) and `columns` selects alias.COLUMN; empty otherwise.
    static QString aliasedColumn(const QString& origin, const QString& tables, const QString& columns);

    // True when a filter value holds a control character (a line break, a tab, ...).
    static bool hasControlCharacter(const QString& text);

    // Longest value a filter or search box takes into a statement.
    static constexpr int MaxFilterText = 200;
    // The message for a value longer than MaxFilterText, empty when it fits.
    static QString tooLongMessage(const QString& text);
    // True when a text filter over a numeric column can match: digits, a sign, separators and the
    // wildcard only (the column is compared as its digits).
    static bool fitsNumericColumn(const QString& text);
    // The message for a text filter a numeric column cannot compare.
    static QString notANumberMessage(const QString& label);
};
