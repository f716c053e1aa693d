/*
 * Tests splitting a select into its clauses and assembling each run of a list from those parts.
 * ListQuery::parse keeps every clause as written, and its text() folds them to one line each.
 * ListStatement combines a query with paging, an optional filter and a chosen order, and builds
 * its text from these fields whenever asked, so the tests change a field and call again. The last
 * test looks up columns on a query filled in by hand.
 */
#include "ListStatement.h"

#include <gtest/gtest.h>

namespace {

std::string showListStatement(const QString& s) {
    return s.toStdString();
}

// A list written over several lines: the column list, a join and the condition.
const QString kVariasLinhas = "select E.CODIGO,\n"
                              "       E.NOME,\r\n"
                              "       G.DESCRICAO as GRUPO\n"
                              "from TBL_LT_EXEMPLO E\n"
                              "left join TBL_LT_GRUPO G\n"
                              "  on (G.CODIGO = E.CH_GRUPO)\n"
                              "inner join TBL_LT_GRUPO H on (H.CODIGO = E.CH_GRUPO)\n"
                              "where E.QTD < 5\n"
                              "  and E.NOME not in (select X.NOME from TBL_X X join TBL_Y Y on (Y.A = X.A))\n"
                              "order by E.CODIGO";

// The head expected from the list above once paged: the breaks inside the columns and the first
// join have become single blanks.
const QString kCabecaListStatement =
    "SELECT first :sqtd_linhas skip :sprox_linhas  E.CODIGO, E.NOME, G.DESCRICAO as GRUPO\n"
    "from TBL_LT_EXEMPLO E\n"
    "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n"
    "inner join TBL_LT_GRUPO H on (H.CODIGO = E.CH_GRUPO)\n";

} // namespace

TEST(ListStatement, ReadsAStatementWrittenOverSeveralLinesIntoItsParts) {
    const ListQuery q = ListQuery::parse(kVariasLinhas);
    EXPECT_EQ(q.select, "E.CODIGO,\n       E.NOME,\r\n       G.DESCRICAO as GRUPO");
    EXPECT_EQ(q.from, "TBL_LT_EXEMPLO E");
    // A join keeps its leading words, since left and inner must survive reassembly; the other
    // parts are stored without their keyword.
    EXPECT_EQ(q.joins, (QStringList{"left join TBL_LT_GRUPO G\n  on (G.CODIGO = E.CH_GRUPO)",
                                    "inner join TBL_LT_GRUPO H on (H.CODIGO = E.CH_GRUPO)"}));
    // The from and join of the subquery sit inside parentheses and must not end the condition.
    EXPECT_EQ(q.where,
              "E.QTD < 5\n  and E.NOME not in (select X.NOME from TBL_X X join TBL_Y Y on (Y.A = X.A))");
    EXPECT_EQ(q.orderBy, "E.CODIGO");
    // One clause a line; quoted text keeps its own line breaks.
    EXPECT_EQ(q.text(),
              "select E.CODIGO, E.NOME, G.DESCRICAO as GRUPO\n"
              "from TBL_LT_EXEMPLO E\n"
              "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n"
              "inner join TBL_LT_GRUPO H on (H.CODIGO = E.CH_GRUPO)\n"
              "where E.QTD < 5 and E.NOME not in (select X.NOME from TBL_X X join TBL_Y Y on (Y.A = X.A))\n"
              "order by E.CODIGO");
    // The break inside the quotes is data and stays; the one outside, with the blank after it,
    // shrinks to one blank.
    EXPECT_EQ(ListQuery::oneLine("A = 'x\ny'\n and B"), "A = 'x\ny' and B");
    // The comment has to go when lines are merged, or it would swallow B.Y and C.Z.
    EXPECT_EQ(ListQuery::oneLine("A.X, -- the code\n   B.Y,\t\r\n C.Z"), "A.X, B.Y, C.Z");
    // Folding text that is already folded must change nothing.
    EXPECT_EQ(ListQuery::parse(q.text()).text(), q.text());

    // Words inside quotes, parentheses and comments are not clauses.
    const ListQuery w = ListQuery::parse("SELECT A.X, (select max(B.Y) from B where B.X = A.X) as M\n"
                                         "FROM T A -- from the join where\n"
                                         "WHERE A.N = 'from x join y where z order by w'");
    EXPECT_EQ(w.select, "A.X, (select max(B.Y) from B where B.X = A.X) as M");
    // Parsing leaves the comment in the part and only steps over the clause words inside it;
    // oneLine is what removes it.
    EXPECT_EQ(w.from, "T A -- from the join where");
    EXPECT_TRUE(w.joins.isEmpty());
    EXPECT_EQ(w.where, "A.N = 'from x join y where z order by w'");
    EXPECT_TRUE(w.orderBy.isEmpty());

    // Refused are statements that are no select, a select without from, and one with group by, for
    // which ListQuery has no part here.
    for (const char* bad : {"update T set X = 1", "select 1", "execute procedure P",
                            "select A.X from T A group by A.X order by A.X"})
        EXPECT_THROW(ListQuery::parse(bad), std::invalid_argument) << bad;
}

TEST(ListStatement, AssemblesEveryRunFromItsParts) {
    ListStatement s;
    s.query = ListQuery::parse(kVariasLinhas);
    s.paged = true;
    const QString order = "order by E.CODIGO";
    struct Case {
        const char* name;
        ListStatement::Filter filter;
        QString expected;
    };
    // Spans several lines on purpose: a filter goes in as given, while the query's own clauses are
    // folded.
    const QString subquery =
        "E.CH_GRUPO in (select G2.CODIGO\nfrom TBL_LT_GRUPO G2\nwhere G2.DESCRICAO = 'VERDE')";
    // Filter values come in the order fixed, field, general. The first case is a filter that is
    // set but has three empty strings, and that is enough to drop the query's own condition.
    const QList<Case> cases = {
        {"nothing: the list's own condition goes", {}, kCabecaListStatement + order},
        {"fixed and field",
         {"E.QTD < 5", "E.NOME Like 'SIL%'", ""},
         kCabecaListStatement + "where E.QTD < 5 and ( E.NOME Like 'SIL%' )\n" + order},
        {"field only",
         {"", "E.NOME Like 'SIL%'", ""},
         kCabecaListStatement + "where E.NOME Like 'SIL%' \n" + order},
        {"values holding the words of the clauses",
         {"", "E.NOME Like 'FROM X JOIN Y SELECT Z WHERE %'", ""},
         kCabecaListStatement + "where E.NOME Like 'FROM X JOIN Y SELECT Z WHERE %' \n" + order},
        {"a general filter holding a subquery over several lines",
         {"E.QTD < 5", "", subquery},
         kCabecaListStatement + "where E.QTD < 5\n and (" + subquery + ")\n" + order},
        {"a general filter alone",
         {"", "", subquery},
         kCabecaListStatement + "where (" + subquery + " )\n" + order},
    };
    for (const Case& c : cases) {
        // Only the filter changes between cases; query and paging carry over, so a leftover from
        // an earlier case would show up here.
        s.filter = c.filter;
        EXPECT_EQ(s.text(), c.expected) << c.name << "\n" << showListStatement(s.text());
        // The next run (a page move, a refresh) gives the same statement.
        EXPECT_EQ(s.text(), c.expected) << c.name;
    }

    // The order chosen last stays over filter runs; the count drops the columns and the order.
    s.filter = ListStatement::Filter{"E.QTD < 5", "", subquery};
    // The chosen column takes the place of the query's own order and is written as ORDER BY with
    // an explicit direction.
    s.orderColumn = "G.DESCRICAO";
    s.descending = true;
    EXPECT_TRUE(s.text().endsWith("and (" + subquery + ")\nORDER BY G.DESCRICAO desc"))
        << showListStatement(s.text());
    // Paging is still on here, yet the count carries no first or skip.
    EXPECT_EQ(s.countText("E.CODIGO"), "SELECT COUNT(E.CODIGO) as conta_qtd \n"
                                       "from TBL_LT_EXEMPLO E\n"
                                       "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n"
                                       "inner join TBL_LT_GRUPO H on (H.CODIGO = E.CH_GRUPO)\n"
                                       "where E.QTD < 5\n and (" +
                                           subquery + ")");
    // With no filter set at all, the query's own condition returns, unlike with a filter of empty
    // strings. The chosen order is a separate field and stays.
    s.filter.reset();
    s.paged = false;
    EXPECT_TRUE(s.text().startsWith("select E.CODIGO, E.NOME, G.DESCRICAO as GRUPO\n"));
    EXPECT_TRUE(
        s.text().endsWith("where E.QTD < 5 and E.NOME not in (select X.NOME from TBL_X X join TBL_Y Y on "
                          "(Y.A = X.A))\nORDER BY G.DESCRICAO desc"));
}

TEST(ListStatement, ColumnsByAliasAndTable) {
    ListQuery q;
    q.select = "C.CODIGO, C.NOME,\n V.NOME as VEICULO, V.PLACA";
    q.from = "TBL_CLIENTE C";
    q.joins = {"inner join TBL_VEICULO V\n on (V.CH_CLIENTE = C.CODIGO)"};
    // Names TBL_VEICULO under another alias. The lookup must take V from the join, not X from this
    // subquery.
    q.where = "C.CODIGO in (select X.CODIGO from TBL_VEICULO X where X.NOME = 'A')";
    // Both tables have a NOME in the select, so the table's alias has to decide, not the first
    // match.
    EXPECT_EQ(q.sqlColumn("TBL_VEICULO.NOME"), "V.NOME");
    EXPECT_EQ(q.sqlColumn("TBL_CLIENTE.NOME"), "C.NOME");
    EXPECT_EQ(q.sqlColumn("TBL_VEICULO.PLACA"), "V.PLACA");
    EXPECT_EQ(q.sqlColumn("V.NOME"), "V.NOME");
}
