/*
 * Turns SQL with :NAME parameters into text with '?' marks, and turns plain text into a literal.
 * parseParams walks the text once from left to right: quoted runs and comments are copied whole,
 * so a colon inside them is not taken for a parameter, and everything else goes character by
 * character.
 */
#include "SqlText.h"

namespace db {

namespace {

bool isNameStart(QChar c) {
    return c.isLetter() || c == '_';
}
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

} // namespace

ParsedSql parseParams(const QString& sql) {
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            // Literal or quoted identifier; a doubled quote stays inside it.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j equals n; mid() stops at the end of the text and the loop
            // ends.
            out.sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            int j = sql.indexOf('\n', i);
            if (j < 0) j = n;
            out.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int j = sql.indexOf("*/", i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == ':' && i + 1 < n && isNameStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            // Upper-casing makes :id and :ID one parameter: "A = :id OR B = :ID" gives two '?',
            // paramOrder ID, ID and uniqueNames ID.
            out.paramOrder << name;
            if (!out.uniqueNames.contains(name)) out.uniqueNames << name;
            out.sql += '?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

QString quoteLiteral(const QString& text) {
    QString s = text;
    s.replace('\'', "''");
    return '\'' + s + '\'';
}

} // namespace db
