#pragma once

#include <QString>
#include <QStringList>

namespace db {

// An SQL text with its :NAME parameters replaced by '?' in order of appearance.
struct ParsedSql {
    QString sql;             // the text Firebird prepares
    QStringList paramOrder;  // upper-cased parameter name of each '?', repeats included
    QStringList uniqueNames; // each name once, in first-seen order
};

// Finds :NAME parameters outside string literals, quoted identifiers and comments.
ParsedSql parseParams(const QString& sql);

// The text as an SQL string literal: quotes doubled, enclosed in single quotes.
QString quoteLiteral(const QString& text);

} // namespace db
