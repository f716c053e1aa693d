/*
 * Checks how quick-filter rows become an SQL condition and a readable description, or are refused
 * with a message. Small helpers build one row per kind of column, a table of cases pairs rows with
 * the expected outcome, and one loop runs them all through QuickFilter::build. A refusal arrives
 * as a FilterValueError, so a case has either a result or a message. A second test fixes the
 * operator choices offered for each kind.
 */
#include "QuickFilter.h"
#include "ListQueryRewriter.h"

#include <gtest/gtest.h>

namespace {

using QuickFilter::Row;

// Kind 1 is text: the value is quoted in the SQL and a quote inside it is doubled, so D'AVILA
// becomes 'D''AVILA'.
Row nome(const QString& op, const QString& value) {
    return {"Nome", "E.NOME", 1, op, value, {}};
}
// Kind 2 is a number typed the Brazilian way and written to the SQL unquoted: 1.234,56 becomes
// 1234.56.
Row qtd(const QString& op, const QString& value) {
    return {"Qtd.", "E.QTD", 2, op, value, {}};
}
// Kind 3 is a date typed day first and written month first: 31/01/2024 becomes '01/31/2024'. The
// second value matters for "Entre duas datas", which needs both ends.
Row data(const QString& op, const QString& value, const QString& value2 = {}) {
    return {"Data", "E.DATA", 3, op, value, value2};
}

// An empty refusal means the rows must be accepted, and then sql and description are compared even
// when both are empty, as for "no rows". A refused case leaves those two empty and they are not
// looked at.
struct Case {
    const char* name;
    QList<Row> rows;
    // True joins the rows with "or", false with "and". A date range keeps its own "and" inside
    // parentheses either way.
    bool ou;
    QString sql;         // expected condition, when accepted
    QString description; // expected description, when accepted
    QString refusal;     // expected message, when refused
};

// A date with its slashes but no digits. Alone it counts as empty and the row is dropped, but as
// one end of a range it is refused.
const QString kSemData = QStringLiteral("  /  /    ");

} // namespace

TEST(QuickFilterTest, BuildsTheConditionAndDescriptionOrRefuses) {
    // Descriptions repeat the value as typed, while the SQL holds the converted one. The pasted
    // value is 3 x 6667 = 20001 characters, far over the limit of 200 named in its message.
    const QList<Case> cases = {
        {"contains",
         {nome("Que contém", "SIL")},
         false,
         "E.NOME   like  '%SIL%'",
         " (Nome  Que contém SIL) ",
         {}},
        {"decimal comma", {qtd("Maior que", "10,5")}, false, "E.QTD  > 10.5", " (Qtd.  Maior que 10,5) ", {}},
        {"thousands", {qtd("Igual", "1.500")}, false, "E.QTD  = 1500", " (Qtd.  Igual 1.500) ", {}},
        {"thousands and cents",
         {qtd("Igual", "1.234,56")},
         false,
         "E.QTD  = 1234.56",
         " (Qtd.  Igual 1.234,56) ",
         {}},
        {"negative", {qtd("Menor que", "-0,5")}, false, "E.QTD  < -0.5", " (Qtd.  Menor que -0,5) ", {}},
        {"plus sign", {qtd("Igual", "+5")}, false, {}, {}, "Valor numérico inválido para o campo (Qtd.) !!!"},
        {"exponent", {qtd("Igual", "1e9")}, false, {}, {}, "Valor numérico inválido para o campo (Qtd.) !!!"},
        {"five decimals",
         {qtd("Igual", "0,00001")},
         false,
         {},
         {},
         "Valor numérico inválido para o campo (Qtd.) !!!"},
        {"quote", {nome("Igual", "D'AVILA")}, false, "E.NOME  = 'D''AVILA'", " (Nome  Igual D'AVILA) ", {}},
        {"quote in contains",
         {nome("Que contém", "'X")},
         false,
         "E.NOME   like  '%''X%'",
         " (Nome  Que contém 'X) ",
         {}},
        {"date",
         {data("Menor ou igual que", "31/01/2024")},
         false,
         "E.DATA  <= '01/31/2024'",
         " (Data  Menor ou igual que 31/01/2024) ",
         {}},
        {"two rows with a range, OU",
         {nome("Que contém", "SIL"), qtd("", ""), data("Entre duas datas", "01/02/2024", "03/02/2024")},
         true,
         "E.NOME   like  '%SIL%' or (E.DATA  >= '02/01/2024' and E.DATA  <= '02/03/2024')",
         " (Nome  Que contém SIL)  ou (Data  entre 01/02/2024 e 03/02/2024) ",
         {}},
        {"later row, E",
         {qtd("Diferente", "3"), nome("Igual", "A")},
         false,
         "E.QTD  <> 3 and E.NOME  = 'A'",
         " (Qtd.  Diferente 3)  e  (Nome  Igual A) ",
         {}},
        {"empty rows dropped", {nome("Igual", ""), data("Igual", kSemData)}, false, "", "", {}},
        {"no rows", {}, false, "", "", {}},
        {"inverted range",
         {data("Entre duas datas", "01/02/2024", "31/01/2024")},
         false,
         {},
         {},
         "Data final deve ser maior ou igual a data inicial para o campo (Data) !!!"},
        {"one-sided range",
         {data("Entre duas datas", "01/02/2024", kSemData)},
         false,
         {},
         {},
         "Data de preenchimento obrigatorio para o campo (Data) !!!"},
        {"filled row without operator",
         {qtd("Igual", "1"), nome("", "SIL")},
         false,
         {},
         {},
         "Operador não selecionado e com campo preenchido para o campo (Nome) !!!"},
        {"not a number",
         {qtd("Igual", "1 or 1=1")},
         false,
         {},
         {},
         "Valor numérico inválido para o campo (Qtd.) !!!"},
        {"two separators",
         {qtd("Igual", "1,2,3")},
         false,
         {},
         {},
         "Valor numérico inválido para o campo (Qtd.) !!!"},
        {"impossible date",
         {data("Igual", "31/02/2024")},
         false,
         {},
         {},
         "Data inválida para o campo (Data) !!!"},
        {"year before the first the database holds",
         {data("Entre duas datas", "01/01/-001", "31/12/2024")},
         false,
         {},
         {},
         "Data inválida para o campo (Data) !!!"},
        {"year zero", {data("Igual", "01/01/0000")}, false, {}, {}, "Data inválida para o campo (Data) !!!"},
        {"first year",
         {data("Igual", "01/01/0001")},
         false,
         "E.DATA  = '01/01/0001'",
         " (Data  Igual 01/01/0001) ",
         {}},
        {"pasted long value",
         {nome("Que contém", QString("ÇÃO").repeated(6667))},
         false,
         {},
         {},
         "O valor do filtro pode ter no máximo 200 caracteres!"},
        {"line break",
         {nome("Igual", "A\nB")},
         false,
         {},
         {},
         "O valor do campo (Nome) contém caracteres inválidos!!!"},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the name is what tells a failing one apart.
        SCOPED_TRACE(c.name);
        if (c.refusal.isEmpty()) {
            const QuickFilter::Result r = QuickFilter::build(c.rows, c.ou);
            EXPECT_EQ(r.sql, c.sql);
            EXPECT_EQ(r.description, c.description);
        } else {
            // Only FilterValueError counts as a refusal; another exception type escapes this catch
            // and fails the test.
            try {
                QuickFilter::build(c.rows, c.ou);
                // Reached only when build() returned without throwing. The failure is not fatal,
                // so the remaining cases still run.
                ADD_FAILURE() << "accepted";
            } catch (const FilterValueError& e) {
                EXPECT_EQ(e.message(), c.refusal);
            }
        }
    }
}

// The empty first choice of kind 1 stands for no operator selected. For dates the range sits at
// index 6 and "Diferente" comes last, so that list has at least eight entries.
TEST(QuickFilterTest, OperatorChoicesByKind) {
    EXPECT_EQ(QuickFilter::operators(1), QStringList({"", "Igual", "Diferente", "Que contém"}));
    EXPECT_EQ(QuickFilter::operators(2).size(), 7);
    EXPECT_EQ(QuickFilter::operators(3).at(6), "Entre duas datas");
    EXPECT_EQ(QuickFilter::operators(3).last(), "Diferente");
}
