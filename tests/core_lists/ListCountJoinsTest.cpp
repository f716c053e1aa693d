/*
 * Checks which joins a list's row count can do without. A left join on a whole unique key adds
 * exactly one row to each row on its left, so leaving it out cannot change the count, provided
 * nothing else names it. The plain tests feed countJoins and ListStatement a fixed key lookup; the
 * fixture tests read keys from real tables and compare the reduced count with the count over every
 * join. The last test follows the same rule through an open list, before and after a filter on the
 * joined group.
 */
#include "ListCountJoins.h"
#include "ListFixture.h"
#include "ListStatement.h"
#include "QueryRows.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The tables the cases join: TBL_LT_GRUPO keyed by CODIGO, TBL_UB_PAR by (A, B), TBL_UB_SIGLA by CODIGO
// and unique by SIGLA, TBL_UB_SOLTO with no key.
JoinedTableKeys ubTables(const QString& table) {
    // Each entry holds the table's unique keys, each a list of columns, and then all of its
    // columns. The keys decide whether a join can multiply rows; the columns let a bare name in a
    // condition be traced to its table.
    static const QHash<QString, JoinedTableKeys> tables = {
        {"TBL_LT_GRUPO", {{{"CODIGO"}}, {"CODIGO", "DESCRICAO"}}},
        {"TBL_UB_PAR", {{{"A", "B"}}, {"A", "B", "NOME"}}},
        {"TBL_UB_SIGLA", {{{"CODIGO"}, {"SIGLA"}}, {"CODIGO", "SIGLA", "TEXTO"}}},
        {"TBL_UB_SOLTO", {{}, {"CH", "NOME"}}},
    };
    // A table not listed here yields an entry with no keys and no columns, so a join to it, such
    // as TBL_UB_NADA, has to stay.
    return tables.value(table);
}

const QString kUbGrupo = "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)";
// This join hangs on G, not on E, so the pair forms a chain: G can go only if S goes too.
const QString kUbSigla = "left join TBL_UB_SIGLA S on (S.CODIGO = G.CODIGO)";

std::string ubShow(const QStringList& joins) {
    return joins.join(" | ").toStdString();
}

} // namespace

TEST(ListCountJoins, LeavesOutOnlyLeftJoinsOnAWholeKeyThatNothingNames) {
    struct Case {
        const char* name;
        QStringList joins;
        QString conditions;
        // The joins that must remain, in their original order and with their text unchanged; an
        // empty list means all are left out.
        QStringList kept;
    };
    // The first group can go: every column of a primary or unique key is set equal to a column
    // from outside the joined table. The others must stay. An inner join can remove rows, and a
    // partial key can multiply them: TBL_UB_PAR joined on A alone matches each B. Counting
    // G.CODIGO skips the rows where the join found nothing, so there the join matters too. Where
    // the text cannot be read with certainty, as with a function, a comment or a quoted name, the
    // join is kept, since an extra join costs time but not correctness.
    const QList<Case> cases = {
        {"a left join on the primary key", {kUbGrupo}, "E.CODIGO\nwhere E.QTD < 5", {}},
        {"written outer, with as, the sides swapped, no parentheses",
         {"LEFT OUTER JOIN TBL_LT_GRUPO AS G ON E.CH_GRUPO = G.CODIGO"},
         "*",
         {}},
        {"no alias", {"left join TBL_LT_GRUPO on (TBL_LT_GRUPO.CODIGO = E.CH_GRUPO)"}, "*", {}},
        {"a whole composite key", {"left join TBL_UB_PAR X on ((X.A = E.CODIGO) and X.B = E.QTD)"}, "*", {}},
        {"a unique constraint", {"left join TBL_UB_SIGLA X on (X.SIGLA = E.NOME)"}, "*", {}},
        {"quoted text and parameters that look like the join's names",
         {kUbGrupo},
         "where E.NOME = 'G.DESCRICAO' and E.QTD = :DESCRICAO",
         {}},
        {"both joins of a chain go", {kUbGrupo, kUbSigla}, "where E.QTD < 5", {}},

        {"an inner join",
         {"inner join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)"},
         "*",
         {"inner join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)"}},
        {"a column with no key",
         {"left join TBL_UB_SOLTO X on (X.CH = E.CODIGO)"},
         "*",
         {"left join TBL_UB_SOLTO X on (X.CH = E.CODIGO)"}},
        {"part of a composite key",
         {"left join TBL_UB_PAR X on (X.A = E.CODIGO)"},
         "*",
         {"left join TBL_UB_PAR X on (X.A = E.CODIGO)"}},
        {"the condition names the alias",
         {kUbGrupo},
         "where E.QTD < 5 and ( G.DESCRICAO like 'AZ%' )",
         {kUbGrupo}},
        {"the condition names a column of the table bare",
         {kUbGrupo},
         "where (DESCRICAO = 'AZUL' )",
         {kUbGrupo}},
        {"the counted column is the join's", {kUbGrupo}, "G.CODIGO", {kUbGrupo}},
        {"a subquery of the condition names the alias",
         {kUbGrupo},
         "where E.CODIGO in (select X.CODIGO from TBL_X X where X.G = G.CODIGO)",
         {kUbGrupo}},
        {"or",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO or G.CODIGO = E.QTD)"},
         "*",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO or G.CODIGO = E.QTD)"}},
        {"a function",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = coalesce(E.CH_GRUPO, 1))"},
         "*",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = coalesce(E.CH_GRUPO, 1))"}},
        {"a term the parser does not read",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO and G.DESCRICAO = 'AZUL')"},
         "*",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO and G.DESCRICAO = 'AZUL')"}},
        {"the key set equal to itself",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = G.CODIGO)"},
         "*",
         {"left join TBL_LT_GRUPO G on (G.CODIGO = G.CODIGO)"}},
        {"a derived table",
         {"left join (select CODIGO from TBL_LT_GRUPO) G on (G.CODIGO = E.CH_GRUPO)"},
         "*",
         {"left join (select CODIGO from TBL_LT_GRUPO) G on (G.CODIGO = E.CH_GRUPO)"}},
        {"a procedure",
         {"left join CONTA_ESTOQUE(E.CODIGO) G on (G.CODIGO = E.CH_GRUPO)"},
         "*",
         {"left join CONTA_ESTOQUE(E.CODIGO) G on (G.CODIGO = E.CH_GRUPO)"}},
        {"a table the database does not know",
         {"left join TBL_UB_NADA G on (G.CODIGO = E.CH_GRUPO)"},
         "*",
         {"left join TBL_UB_NADA G on (G.CODIGO = E.CH_GRUPO)"}},
        {"a quoted name in the condition keeps every join", {kUbGrupo}, "where \"E\".QTD < 5", {kUbGrupo}},
        {"a comment in a join keeps every join",
         {kUbGrupo, "left join TBL_UB_SIGLA S on (S.CODIGO = E.CODIGO) /* x */"},
         "*",
         {kUbGrupo, "left join TBL_UB_SIGLA S on (S.CODIGO = E.CODIGO) /* x */"}},
        {"the far end of a chain is named: both stay",
         {kUbGrupo, kUbSigla},
         "where S.TEXTO = 'A'",
         {kUbGrupo, kUbSigla}},
        {"an inner join names a left join",
         {kUbGrupo, "inner join TBL_UB_SOLTO X on (X.CH = G.CODIGO)"},
         "*",
         {kUbGrupo, "inner join TBL_UB_SOLTO X on (X.CH = G.CODIGO)"}},
        {"only the named one of two stays",
         {kUbGrupo, "left join TBL_UB_SIGLA S on (S.CODIGO = E.CODIGO)"},
         "where S.SIGLA = 'A'",
         {"left join TBL_UB_SIGLA S on (S.CODIGO = E.CODIGO)"}},
    };
    // The failure text carries the case name and its joins, because all the cases share this one
    // expectation.
    for (const Case& c : cases)
        EXPECT_EQ(countJoins(c.joins, c.conditions, ubTables), c.kept) << c.name << ": " << ubShow(c.joins);
}

TEST(ListCountJoins, CountStatementLeavesOutTheJoinsItDoesNotNeed) {
    ListStatement s;
    // G appears here and in the order by, but the count uses neither, so these mentions do not
    // keep its join.
    s.query.select = "E.CODIGO, G.DESCRICAO as GRUPO";
    s.query.from = "TBL_LT_EXEMPLO E";
    // X has no key and stays. The line break inside its text comes out as a single space in the
    // expected statement.
    s.query.joins = {kUbGrupo, "left join TBL_UB_SOLTO X\n on (X.CH = E.CODIGO)"};
    s.query.where = "E.QTD < 5";
    s.query.orderBy = "G.DESCRICAO";
    EXPECT_EQ(s.countText("E.CODIGO", ubTables), "SELECT COUNT(E.CODIGO) as conta_qtd \n"
                                                 "from TBL_LT_EXEMPLO E\n"
                                                 "left join TBL_UB_SOLTO X on (X.CH = E.CODIGO)\n"
                                                 "where E.QTD < 5");
    // The filter's general condition names the group: it stays.
    s.filter = ListStatement::Filter{"", "E.QTD < 5", "G.DESCRICAO = 'AZUL'"};
    // Same joins and same counted column as before; just the filter differs, and naming G there is
    // enough to bring its join back.
    EXPECT_TRUE(s.countText("E.CODIGO", ubTables).contains(kUbGrupo));
    // The statement of the page keeps every join.
    EXPECT_TRUE(s.text().contains(kUbGrupo));
}

namespace {

// The example list's tables with three more: TBL_UB_PAR keyed by (A, B) holding two rows for each A,
// TBL_UB_SIGLA keyed by CODIGO and unique by SIGLA, and TBL_UB_SOLTO without a key, two rows for each CH.
class UbCountJoinsTest : public ListTest {
protected:
    void SetUp() override {
        // The base fixture comes first: the view below selects from TBL_LT_GRUPO, and the
        // connection must be ready.
        ListTest::SetUp();
        db::Database& c = Modulo->Conect;
        c.ExecuteImmediate(
            "CREATE TABLE TBL_UB_PAR (A INTEGER NOT NULL, B INTEGER NOT NULL, NOME VARCHAR(10), "
            "CONSTRAINT PK_UB_PAR PRIMARY KEY (A, B))");
        c.ExecuteImmediate(
            "CREATE TABLE TBL_UB_SIGLA (CODIGO INTEGER NOT NULL PRIMARY KEY, "
            "SIGLA VARCHAR(10) NOT NULL, TEXTO VARCHAR(10), CONSTRAINT UQ_UB_SIGLA UNIQUE (SIGLA))");
        c.ExecuteImmediate("CREATE TABLE TBL_UB_SOLTO (CH INTEGER, NOME VARCHAR(10))");
        // The view exposes a column that is the key of its table, but has no constraint of its own
        // from which uniqueness could be read.
        c.ExecuteImmediate("CREATE VIEW VW_UB_GRUPO AS SELECT CODIGO, DESCRICAO FROM TBL_LT_GRUPO");
        // Ten rounds give 20 rows in TBL_UB_PAR, 20 in TBL_UB_SOLTO and 10 in TBL_UB_SIGLA. Every
        // TEXTO is 'T', so a later "TEXTO is null" can hold only for rows whose left join found no
        // match.
        c.ExecuteImmediate(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10) DO BEGIN "
            "INSERT INTO TBL_UB_PAR VALUES (:I, 1, 'UM'); INSERT INTO TBL_UB_PAR VALUES (:I, 2, 'DOIS'); "
            "INSERT INTO TBL_UB_SOLTO VALUES (:I, 'X'); INSERT INTO TBL_UB_SOLTO VALUES (:I, 'Y'); "
            "INSERT INTO TBL_UB_SIGLA VALUES (:I, 'S' || :I, 'T'); I = I + 1; END END");
    }

    // The count the list runs and the count with every join, on the statement given.
    std::pair<int, int> counts(const ListStatement& s, QString* text = nullptr) {
        // One transaction serves both queries; it is declared first and therefore outlives them.
        db::Transaction t(&Modulo->Conect);
        db::Query counter(&Modulo->Conect, &t);
        db::Query list(&Modulo->Conect, &t);
        list.setSQL(s.text());
        const int ours = s.count(counter, list, "E.CODIGO");
        // Read after count has run, so that it is the statement actually used for the count.
        if (text) *text = counter.SQL();
        // Without a key lookup countText keeps every join, which makes this the reference value.
        const QStringList all = queryRows(Modulo->Conect, s.countText("E.CODIGO"));
        return {ours, all.value(0).toInt()};
    }
};

} // namespace

TEST_F(UbCountJoinsTest, ReadsKeysFromTheDatabaseAndCountsAsWithEveryJoin) {
    {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        const JoinedTableKeys par = joinedTableKeys(q, "TBL_UB_PAR");
        // A composite key is one entry with two columns, not two entries: neither A nor B is
        // unique alone.
        EXPECT_EQ(par.uniqueKeys, (QList<QStringList>{{"A", "B"}}));
        // Compared as sets, because the order of the columns does not matter here; the same goes
        // for the order of the keys below.
        EXPECT_EQ(QSet<QString>(par.columns.cbegin(), par.columns.cend()), (QSet<QString>{"A", "B", "NOME"}));
        const JoinedTableKeys sigla = joinedTableKeys(q, "TBL_UB_SIGLA");
        EXPECT_EQ(QSet<QStringList>(sigla.uniqueKeys.cbegin(), sigla.uniqueKeys.cend()),
                  (QSet<QStringList>{{"CODIGO"}, {"SIGLA"}}));
        EXPECT_TRUE(joinedTableKeys(q, "TBL_UB_SOLTO").uniqueKeys.isEmpty());
        // With no key reported, a join to the view is kept, even on the column that is unique
        // underneath.
        EXPECT_TRUE(joinedTableKeys(q, "VW_UB_GRUPO").uniqueKeys.isEmpty());
    }

    struct Case {
        const char* name;
        QStringList joins;
        std::optional<ListStatement::Filter> filter;
        // Whether the statement that ran should contain no join at all; each case has just one.
        bool joinsLeftOut;
    };
    // The kept cases show what is at stake. Joining TBL_UB_PAR on A alone gives two rows wherever
    // CH_GRUPO matches, so dropping that join would count such rows once instead of twice. A
    // filter on G.DESCRICAO would not even run without G.
    const QList<Case> cases = {
        {"primary key", {kUbGrupo}, std::nullopt, true},
        {"whole composite key",
         {"left join TBL_UB_PAR P on (P.A = E.CH_GRUPO and P.B = E.QTD)"},
         std::nullopt,
         true},
        {"unique constraint", {"left join TBL_UB_SIGLA S on (S.SIGLA = E.NOME)"}, std::nullopt, true},
        {"part of the composite key", {"left join TBL_UB_PAR P on (P.A = E.CH_GRUPO)"}, std::nullopt, false},
        {"no key", {"left join TBL_UB_SOLTO X on (X.CH = E.QTD)"}, std::nullopt, false},
        {"a view", {"left join VW_UB_GRUPO G on (G.CODIGO = E.CH_GRUPO)"}, std::nullopt, false},
        {"inner join", {"inner join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)"}, std::nullopt, false},
        {"filter on the joined column",
         {kUbGrupo},
         ListStatement::Filter{"", "G.DESCRICAO like 'AZ%'", ""},
         false},
        {"general filter on a bare column of the join",
         {"left join TBL_UB_SIGLA S on (S.CODIGO = E.QTD)"},
         ListStatement::Filter{"E.QTD < 8", "", "TEXTO is null"},
         false},
    };
    for (const Case& c : cases) {
        ListStatement s;
        s.query.select = "E.CODIGO, E.NOME";
        s.query.from = "TBL_LT_EXEMPLO E";
        s.query.joins = c.joins;
        s.query.where = "E.QTD < 5";
        s.query.orderBy = "E.CODIGO";
        s.filter = c.filter;
        QString text;
        const auto [ours, all] = counts(s, &text);
        EXPECT_EQ(ours, all) << c.name;
        // Two empty results would agree as well, so each case must count something.
        EXPECT_GT(ours, 0) << c.name;
        // Equal counts do not prove that a join was dropped; the text of the statement does.
        EXPECT_EQ(!text.contains(" join "), c.joinsLeftOut) << c.name << "\n" << text.toStdString();
    }
}

TEST_F(UbCountJoinsTest, ListCountsWithoutTheGroupUntilTheUserFiltersByIt) {
    TFLtExemplo* f = openList();
    ASSERT_NE(f, nullptr);
    // The opening runs the default filter: every row.
    EXPECT_EQ(f->Lista_Total_Registros, 250);
    // The list displays the group's description, but the default filter does not name it, so the
    // count skips that table.
    EXPECT_FALSE(f->qrycontaprincipal.SQL().contains("TBL_LT_GRUPO"))
        << f->qrycontaprincipal.SQL().toStdString();
    EXPECT_EQ(f->lb_total_registros->text(), "250");

    // Groups go round AZUL, VERDE, ROXO by CODIGO mod 3: a third-ish of the 250 rows are VERDE.
    chooseField(f, "Grupo");
    // Enter runs the filter on the group's description, and from then on the count needs the join.
    typeAndEnter(f->edValorString, "VERDE");
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->qrycontaprincipal.SQL().contains("TBL_LT_GRUPO"))
        << f->qrycontaprincipal.SQL().toStdString();
    // The expected number comes from the key alone, without the join: with codes 1 to 250 the
    // remainder is 1 for 1, 4, 7 and so on up to 250, which is 84 rows.
    const int verdes = scalar("select count(*) from TBL_LT_EXEMPLO where mod(CODIGO, 3) = 1").toInt();
    EXPECT_EQ(f->Lista_Total_Registros, verdes);
    // The grid holds one page, so it shows the smaller of the total and the page size, and each
    // row shown must be VERDE.
    EXPECT_EQ(column(f, "GRUPO"), QStringList(qMin(verdes, f->Lista_Tamanho_Pagina), "VERDE"));
}
