/*
 * Tests the text rewriting of list queries: paging the select, rebuilding the WHERE from three
 * conditions, deriving a count and swapping the ORDER BY. Whole strings are compared, so blanks
 * and line breaks are part of the expected result. The calls chain through the statement text
 * alone: paged text goes into newWhere, its result into countStatement and newOrderBy, and the
 * reordered text back into newWhere. Further tables cover turning typed values into conditions,
 * refusing bad ones with an exact message, and finding the column behind a table field.
 */
#include "ListQueryRewriter.h"

#include <gtest/gtest.h>

namespace {

// The condition on E.QTD and E.NOME belongs to the list itself; the newWhere cases expect it to be
// gone from the result.
const QString kLista = "select E.CODIGO, E.NOME, G.DESCRICAO as GRUPO\n"
                       "from TBL_LT_EXEMPLO E\n"
                       "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n"
                       "where E.QTD < 5\n"
                       "  and E.NOME <> ''\n"
                       "order by E.CODIGO";

// Same statement after paging. The two blanks before E.CODIGO are part of the exact match.
const QString kPaginada =
    "SELECT first :sqtd_linhas skip :sprox_linhas  E.CODIGO, E.NOME, G.DESCRICAO as GRUPO\n"
    "from TBL_LT_EXEMPLO E\n"
    "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n"
    "where E.QTD < 5\n"
    "  and E.NOME <> ''\n"
    "order by E.CODIGO";

// Paged statement up to its last join. It ends in a line break so that a test can append the
// expected where or order line directly.
const QString kCabeca =
    "SELECT first :sqtd_linhas skip :sprox_linhas  E.CODIGO, E.NOME, G.DESCRICAO as GRUPO\n"
    "from TBL_LT_EXEMPLO E\n"
    "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n";

std::string show(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST(ListQueryRewriter, PagingReplacesTheFirstWord) {
    EXPECT_EQ(ListQueryRewriter::paged(kLista), kPaginada);
    // Leading blanks are dropped and the word matches in mixed case; the text after it, line break
    // included, stays as written.
    EXPECT_EQ(ListQueryRewriter::paged("  SeLeCt A.X\nfrom T A"),
              "SELECT first :sqtd_linhas skip :sprox_linhas  A.X\nfrom T A");
    // A statement that does not begin with select cannot be paged, and paged throws instead of
    // returning it unchanged.
    EXPECT_FALSE(ListQueryRewriter::beginsWithSelect("update T set X = 1"));
    EXPECT_THROW(ListQueryRewriter::paged("execute procedure P"), std::invalid_argument);
}

TEST(ListQueryRewriter, NewWhereTable) {
    struct Case {
        const char* name;
        QString sql, fixed, field, general, expected;
    };
    const QString order = "order by E.CODIGO";
    // Each mix of conditions has its own layout. A fixed condition is trimmed and ends its line; a
    // field condition alone leaves a blank before the break, but next to a fixed one it goes
    // inside "( ... )". The general filter follows on its own line as " and (...)", or becomes
    // "where (... )" when alone. So 'S', 3 and 'RECIFE' together give "where E.ATIVO = 'S' and (
    // E.QTD = 3 )" and then " and (E.CIDADE = 'RECIFE')".
    const QList<Case> cases = {
        {"nothing: the list's own condition goes", kPaginada, "", "", "", kCabeca + order},
        {"fixed only", kPaginada, " E.ATIVO = 'S' ", "", "", kCabeca + "where E.ATIVO = 'S'\n" + order},
        {"field only", kPaginada, "", "E.NOME Like 'SIL%'", "",
         kCabeca + "where E.NOME Like 'SIL%' \n" + order},
        {"fixed and field", kPaginada, "E.ATIVO = 'S'", "E.NOME Like 'SIL%'", "",
         kCabeca + "where E.ATIVO = 'S' and ( E.NOME Like 'SIL%' )\n" + order},
        {"all three", kPaginada, "E.ATIVO = 'S'", "E.QTD = 3", "E.CIDADE = 'RECIFE'",
         kCabeca + "where E.ATIVO = 'S' and ( E.QTD = 3 )\n and (E.CIDADE = 'RECIFE')\n" + order},
        {"general only", kPaginada, "", "", "E.CIDADE = 'RECIFE'",
         kCabeca + "where (E.CIDADE = 'RECIFE' )\n" + order},
        {"carriage returns as line breaks",
         "select A.X\rfrom T A\r\ninner join U B on (B.X = A.X)\rwhere A.Y = 1\rorder by A.X", "", "A.X = 2",
         "", "select A.X\nfrom T A\ninner join U B on (B.X = A.X)\nwhere A.X = 2 \norder by A.X"},
        {"without ORDER BY the last line stays where it was", "select A.X\nfrom T A\nwhere A.Y = 1", "",
         "A.X = 2", "", "select A.X\nfrom T A\nwhere A.X = 2 "},
        {"outer joins keep their lines",
         "select A.X\nfrom T A\nleft outer join U B on (B.X = A.X)\norder by A.X", "", "B.Y = 1", "",
         "select A.X\nfrom T A\nleft outer join U B on (B.X = A.X)\nwhere B.Y = 1 \norder by A.X"},
    };
    for (const Case& c : cases) {
        const QString once = ListQueryRewriter::newWhere(c.sql, c.fixed, c.field, c.general);
        EXPECT_EQ(once, c.expected) << c.name << "\n" << show(once);
        // Rewriting the rewritten statement gives the same text: nothing accumulates.
        EXPECT_EQ(ListQueryRewriter::newWhere(once, c.fixed, c.field, c.general), c.expected) << c.name;
    }
}

TEST(ListQueryRewriter, CountAndOrder) {
    const QString filtrada = ListQueryRewriter::newWhere(kPaginada, "E.ATIVO = 'S'", "E.QTD = 3", "");
    // The count swaps the columns and the paging parameters for COUNT, keeps from, join and where,
    // and drops the order together with the line break before it.
    EXPECT_EQ(ListQueryRewriter::countStatement(filtrada, "E.CODIGO"),
              "SELECT COUNT(E.CODIGO) as conta_qtd \n"
              "from TBL_LT_EXEMPLO E\n"
              "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n"
              "where E.ATIVO = 'S' and ( E.QTD = 3 )");
    // An empty column name falls back to COUNT(*).
    EXPECT_EQ(ListQueryRewriter::countStatement("select A.X\nfrom T A", ""),
              "SELECT COUNT(*) as conta_qtd \nfrom T A");

    // The suffix checked starts at the where, so the old "order by E.CODIGO" must have been
    // replaced, not followed by a second one.
    const QString ordenada = ListQueryRewriter::newOrderBy(filtrada, "E.NOME", true);
    EXPECT_TRUE(ordenada.endsWith("where E.ATIVO = 'S' and ( E.QTD = 3 )\nORDER BY E.NOME desc"))
        << show(ordenada);
    EXPECT_TRUE(
        ListQueryRewriter::newOrderBy(ordenada, "G.DESCRICAO", false).endsWith("\nORDER BY G.DESCRICAO asc"));
    // A later filter run keeps the order chosen last.
    EXPECT_TRUE(ListQueryRewriter::newWhere(ordenada, "", "E.QTD = 4", "")
                    .endsWith("where E.QTD = 4 \nORDER BY E.NOME desc"));
    // A statement without an order gets one on a new line, and false is written out as asc.
    EXPECT_EQ(ListQueryRewriter::newOrderBy("select A.X\nfrom T A", "A.X", false),
              "select A.X\nfrom T A\nORDER BY A.X asc");
}

TEST(ListQueryRewriter, ControlCharactersInValuesAreRefused) {
    using R = ListQueryRewriter;
    // Line feed, carriage return, tab, NUL and the Unicode line separator. NUL is added as a QChar
    // because a plain literal would end there.
    for (const QString& bad : {QString("SIL\n) OR 1=1 --WHERE "), QString("A\rB"), QString("A\tB"),
                               QString("A") + QChar(0) + "B", QString("A") + QChar(0x2028) + "B"}) {
        // "A\rB" is no whole number either, yet both kinds must give the control character
        // message, so that check has to come before the number check.
        for (int kind : {int(R::Text), int(R::WholeNumber)}) {
            try {
                R::fieldCondition(kind, "E.NOME", bad);
                // Reached only when the call returns without throwing; EXPECT_THROW would not let
                // the message be compared.
                ADD_FAILURE() << "accepted " << show(bad);
            } catch (const FilterValueError& e) {
                EXPECT_EQ(e.message(),
                          "O valor do filtro não pode conter quebras de linha, tabulações ou outros "
                          "caracteres de controle!");
            }
        }
    }
}

TEST(ListQueryRewriter, FieldConditionTable) {
    using R = ListQueryRewriter;
    // The dates matter only to the Date rows. A present but empty string differs from nullopt: All
    // returns the former, while blank input and NotSearchable return the latter.
    struct Case {
        int kind;
        QString text;
        QDate start, end;
        std::optional<QString> expected;
    };
    // The first day is 1 and the month 2, so a swapped order would show: the expected text is
    // '02/01/2026', month first.
    const QDate d1(2026, 2, 1), d2(2026, 2, 10);
    // Text gets a closing % and doubled quotes, so D'AV becomes 'D''AV%'. A star turns into %, and
    // *VA* gives '%VA%' without a second % at the end. Numbers are trimmed and written without
    // quotes, and a missing start or end date leaves out its half of the range.
    const QList<Case> cases = {
        {R::Text, "SIL", {}, {}, QString("E.NOME Like 'SIL%'")},
        {R::Text, "D'AV", {}, {}, QString("E.NOME Like 'D''AV%'")},
        {R::Text, "x' or '1'='1", {}, {}, QString("E.NOME Like 'x'' or ''1''=''1%'")},
        {R::Text, "*VA*", {}, {}, QString("E.NOME Like '%VA%'")},
        {R::Text, "", {}, {}, std::nullopt},
        {R::WholeNumber, "12", {}, {}, QString("E.NOME = 12")},
        {R::WholeNumber, " -7 ", {}, {}, QString("E.NOME = -7")},
        {R::WholeNumber, "", {}, {}, std::nullopt},
        {R::Date, "", d1, d2, QString("E.NOME >= '02/01/2026' and E.NOME <= '02/10/2026'")},
        {R::Date, "", d1, {}, QString("E.NOME >= '02/01/2026'")},
        {R::Date, "", {}, d2, QString("E.NOME <= '02/10/2026'")},
        {R::Date, "", {}, {}, std::nullopt},
        {R::All, "ignored", {}, {}, QString()},
        {R::NotSearchable, "x", {}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::fieldCondition(c.kind, "E.NOME", c.text, c.start, c.end), c.expected)
            << c.kind << " " << show(c.text);

    // Trailing letters, appended SQL, a fraction, and twenty nines, which exceed even an unsigned
    // 64-bit integer.
    for (const QString bad :
         {"12A", "1 or 1=1", "3; delete from TBL_LT_EXEMPLO", "1.5", "99999999999999999999"}) {
        try {
            R::fieldCondition(R::WholeNumber, "E.QTD", bad);
            ADD_FAILURE() << "accepted " << show(bad);
        } catch (const FilterValueError& e) {
            EXPECT_EQ(e.message(), "O valor \"" + bad + "\" não é um número inteiro válido!");
        }
    }
}

TEST(ListQueryRewriter, SqlColumnTable) {
    struct Case {
        QString origin, sql, expected;
    };
    // A prefix of one or two letters comes back as given; a table name is replaced by its alias
    // from the from or join clauses. The alias keeps the statement's case and the field keeps the
    // origin's, hence "c.NOME". Names must match whole: NOME is not NOME_FANTASIA, and TBL_UNIDADE
    // is not TBL_UNIDADE_BASE. A column inside coalesce still counts, but one missing from the
    // select, such as OBS, comes back bare.
    const QList<Case> cases = {
        {"E.NOME", kLista, "E.NOME"},   // alias of one character
        {"CL.NOME", kLista, "CL.NOME"}, // alias of two
        {"NOME", kLista, "NOME"},       // no dot
        {"TBL_LT_GRUPO.DESCRICAO", kLista, "G.DESCRICAO"},
        {"TBL_LT_EXEMPLO.CODIGO", kPaginada, "E.CODIGO"},
        {"TBL_CLIENTE.NOME", "select C.CODIGO, C.NOME\nfrom TBL_CLIENTE C", "C.NOME"},
        {"TBL_CLIENTE.NOME", "select c.codigo, c.nome\nfrom tbl_cliente c", "c.NOME"},
        {"TBL_X.NOME", "select X.NOME_FANTASIA, X.NOME\nfrom TBL_X X", "X.NOME"},
        {"TBL_X.CODIGO", "select A.CH_CODIGO, CODIGO\nfrom TBL_X", "CODIGO"},
        {"TBL_OS.VLTOTAL", "select O.CODIGO, coalesce(O.VLTOTAL, 0) as TOTAL\nfrom TBL_OS O", "O.VLTOTAL"},
        {"TBL_OS.OBS", "select O.CODIGO\nfrom TBL_OS O", "OBS"},
        // By the table's alias, not the first column of that name.
        {"TBL_VEICULO.NOME",
         "select C.NOME, V.NOME\nfrom TBL_CLIENTE C\ninner join TBL_VEICULO V on (V.CH_CLIENTE = C.CODIGO)",
         "V.NOME"},
        {"TBL_CLIENTE.NOME",
         "select C.NOME, V.NOME\nfrom TBL_CLIENTE C\ninner join TBL_VEICULO V on (V.CH_CLIENTE = C.CODIGO)",
         "C.NOME"},
        {"TBL_VEICULO.NOME",
         "select C.NOME, V.NOME\nfrom TBL_CLIENTE as C\nleft join TBL_VEICULO as V on (1 = 1)", "V.NOME"},
        // Every column by "alias.*", the joined table naming the same column.
        {"TBL_UNIDADE.CODIGO",
         "select U.*, UB.DESCRICAO AS UNID_BASE\nfrom tbl_unidade U\n"
         "LEFT JOIN TBL_UNIDADE_BASE UB ON (UB.CODIGO = U.CHUNIDADE_BASE)",
         "U.CODIGO"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListQueryRewriter::sqlColumn(c.origin, c.sql), c.expected)
            << show(c.origin) << " in " << show(c.sql);
}
