/*
 * Checks two helpers on plain strings, with no database: parseParams swaps each :name for a ? and
 * lists the names, and quoteLiteral turns a value into a quoted SQL literal.
 */
#include "SqlText.h"

#include <gtest/gtest.h>

using db::parseParams;

TEST(SqlText, ParamsAreFoundOutsideLiteralsAndComments) {
    struct Case {
        const char* in;
        const char* sql;
        QStringList order;
    };
    // Names come back in upper case, one entry per ?, so the list lines up with the markers: :x
    // and :X give X twice. A colon inside quotes or a comment stays as text.
    const Case cases[] = {
        {"select * from t where a = :A", "select * from t where a = ?", {"A"}},
        {"select * from t where a = :x or b = :X", "select * from t where a = ? or b = ?", {"X", "X"}},
        {"select ':no' from t where a = :yes", "select ':no' from t where a = ?", {"YES"}},
        {"select 'it''s :no' from t where a=:p1", "select 'it''s :no' from t where a=?", {"P1"}},
        {"select \"A:B\" from t -- :c\nwhere x = :d", "select \"A:B\" from t -- :c\nwhere x = ?", {"D"}},
        {"select /* :c */ 1 from t where x=:OLD_CODIGO",
         "select /* :c */ 1 from t where x=?",
         {"OLD_CODIGO"}},
        {"select first :sqtd_linhas skip :sprox_linhas a from t",
         "select first ? skip ? a from t",
         {"SQTD_LINHAS", "SPROX_LINHAS"}},
        {"select cast('10:30' as time) from t", "select cast('10:30' as time) from t", {}},
    };
    for (const Case& c : cases) {
        const auto p = parseParams(c.in);
        EXPECT_EQ(p.sql, QString(c.sql)) << c.in;
        EXPECT_EQ(p.paramOrder, c.order) << c.in;
    }
    // Three markers, but X is listed once, at its first place.
    EXPECT_EQ(parseParams("a=:x and b=:y and c=:x").uniqueNames, (QStringList{"X", "Y"}));
}

TEST(SqlText, QuoteLiteralDoublesQuotes) {
    EXPECT_EQ(db::quoteLiteral("D'AVILA"), QString("'D''AVILA'"));
    EXPECT_EQ(db::quoteLiteral("x' or '1'='1"), QString("'x'' or ''1''=''1'"));
}
