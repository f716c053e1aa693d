/*
 * Checks the commission report statements twice over, first as text and then on data. The plain
 * tests hand a Choices value to build and search the returned sql and params for fragments, with
 * no fixture behind them. The CrQueryRowsTest cases run the built statements on the fixture's
 * connection and compare one column, so filter and sort are proved together. The sums test stands
 * apart: it feeds fixed lines to CommissionReportFigures, whose groups rely on the name order that
 * the statements for all persons ask for.
 */
#include "CmCommissionFixture.h"
#include "CommissionReportFigures.h"
#include "CommissionReportQuery.h"
#include "ModuloU.h"
#include "QueryRows.h"

#include <gtest/gtest.h>

namespace {

using CrQ = CommissionReportQuery;
using CrR = CommissionReportQuery::Relatorio;
using CrE = CommissionReportQuery::Escolha;

// One expected ORDER BY line per report, statement part and sort key. A key of -1 expects the same
// line as 0, and so does key 3 on Func, whereas key 3 on the paid reports sorts by the payment
// code.
struct CrOrderCase {
    CrR relatorio;
    // The employee reports appear with Vendas alone. The salesperson reports have a second
    // statement, OS, whose code and date columns come from O instead of VE.
    CrQ::Parte parte;
    int chave;
    const char* todos;  // every person: grouped by name first
    const char* pessoa; // one person
};

// Ascending; descending appends "Desc" to the same text.
const CrOrderCase kCrOrderCases[] = {
    {CrR::Func, CrQ::Parte::Vendas, -1, "ORDER BY F.NOME, O.CODIGO", "ORDER BY O.CODIGO"},
    {CrR::Func, CrQ::Parte::Vendas, 0, "ORDER BY F.NOME, O.CODIGO", "ORDER BY O.CODIGO"},
    {CrR::Func, CrQ::Parte::Vendas, 1, "ORDER BY F.NOME", "ORDER BY F.NOME"},
    {CrR::Func, CrQ::Parte::Vendas, 2, "ORDER BY F.NOME, SE.DT_INCLUSAO", "ORDER BY SE.DT_INCLUSAO"},
    {CrR::Func, CrQ::Parte::Vendas, 3, "ORDER BY F.NOME, O.CODIGO", "ORDER BY O.CODIGO"},
    {CrR::FuncPaga, CrQ::Parte::Vendas, 0, "ORDER BY F.NOME, O.CODIGO", "ORDER BY O.CODIGO"},
    {CrR::FuncPaga, CrQ::Parte::Vendas, 1, "ORDER BY F.NOME", "ORDER BY F.NOME"},
    {CrR::FuncPaga, CrQ::Parte::Vendas, 2, "ORDER BY F.NOME, SE.DT_INCLUSAO", "ORDER BY SE.DT_INCLUSAO"},
    {CrR::FuncPaga, CrQ::Parte::Vendas, 3, "ORDER BY F.NOME, S.CHCOMISSAOFUNC", "ORDER BY S.CHCOMISSAOFUNC"},
    {CrR::FuncFechada, CrQ::Parte::Vendas, -1, "ORDER BY M.NOME, O.CODIGO", "ORDER BY O.CODIGO"},
    {CrR::FuncFechada, CrQ::Parte::Vendas, 0, "ORDER BY M.NOME, O.CODIGO", "ORDER BY O.CODIGO"},
    {CrR::FuncFechada, CrQ::Parte::Vendas, 1, "ORDER BY M.NOME", "ORDER BY M.NOME"},
    {CrR::FuncFechada, CrQ::Parte::Vendas, 2, "ORDER BY M.NOME, O.DATAOUT", "ORDER BY O.DATAOUT"},
    {CrR::Vend, CrQ::Parte::Vendas, 0, "ORDER BY F.NOME, VE.CODIGO", "ORDER BY VE.CODIGO"},
    {CrR::Vend, CrQ::Parte::OS, 0, "ORDER BY F.NOME, O.CODIGO", "ORDER BY O.CODIGO"},
    {CrR::Vend, CrQ::Parte::Vendas, 1, "ORDER BY F.NOME", "ORDER BY F.NOME"},
    {CrR::Vend, CrQ::Parte::OS, 1, "ORDER BY F.NOME", "ORDER BY F.NOME"},
    {CrR::Vend, CrQ::Parte::Vendas, 2, "ORDER BY F.NOME, VE.DATA", "ORDER BY VE.DATA"},
    {CrR::Vend, CrQ::Parte::OS, 2, "ORDER BY F.NOME, O.DT_CADASTRO", "ORDER BY O.DT_CADASTRO"},
    {CrR::VendPaga, CrQ::Parte::Vendas, -1, "ORDER BY F.NOME, VE.CODIGO", "ORDER BY VE.CODIGO"},
    {CrR::VendPaga, CrQ::Parte::Vendas, 3, "ORDER BY F.NOME, V.CHCOMISSAOVEND", "ORDER BY V.CHCOMISSAOVEND"},
    {CrR::VendPaga, CrQ::Parte::OS, 3, "ORDER BY F.NOME, V.CHCOMISSAOVEND", "ORDER BY V.CHCOMISSAOVEND"},
    {CrR::VendPaga, CrQ::Parte::OS, 2, "ORDER BY F.NOME, O.DT_CADASTRO", "ORDER BY O.DT_CADASTRO"},
};

} // namespace

// Builds each case four times: ascending and descending, for all persons and for one. Matching the
// end of the text after a line break proves that the sort is a line of its own and the last one,
// so a clause added behind it fails here.
TEST(CrCommissionReportQuery, OrderLinesForAllOrOnePersonEachItemBothWays) {
    for (const CrOrderCase& c : kCrOrderCases)
        for (bool desc : {false, true}) {
            SCOPED_TRACE(testing::Message() << "report " << int(c.relatorio) << " part " << int(c.parte)
                                            << " key " << c.chave << (desc ? " desc" : ""));
            // The direction is added once, after the last column. "ORDER BY F.NOME, O.CODIGO Desc"
            // therefore keeps the names ascending and turns round just the codes within a name.
            const QString dir = desc ? " Desc" : " ";
            CrQ::Choices escolhas;
            escolhas.relatorio = c.relatorio;
            escolhas.ordem = {c.chave, desc};
            QString sql = CrQ::build(escolhas, c.parte).sql;
            EXPECT_TRUE(sql.endsWith("\n" + QString(c.todos) + dir)) << sql.toStdString();
            // With one person set the leading name column drops out, except under key 1, where the
            // name is the sort itself. The code reaches no database here, so it serves for
            // employee and salesperson reports alike.
            escolhas.pessoa = 611;
            sql = CrQ::build(escolhas, c.parte).sql;
            EXPECT_TRUE(sql.endsWith("\n" + QString(c.pessoa) + dir)) << sql.toStdString();
        }
    // The fourth item of the paid report is key 3 of the table, the payment code, which Vend does
    // not offer.
    EXPECT_EQ(CrQ::ordens(CrR::FuncPaga).size(), 4);
    EXPECT_EQ(CrQ::ordens(CrR::Vend).size(), 3);
}

TEST(CrCommissionReportQuery, FiltersComeInTableOrderAsParameters) {
    CrQ::Choices c;
    c.relatorio = CrR::FuncPaga;
    c.periodo = OrderReportQuery::Period{QDate(2024, 5, 1), QDate(2024, 5, 31)};
    c.pagamentoOS = CrE::Segunda;
    c.fechamentoOS = CrE::Primeira;
    c.statusServico = CrE::Segunda;
    c.pessoa = 601;
    c.codigoPgt = 1;
    const OrderReportQuery q = CrQ::build(c);
    QStringList partes = {"AND (SE.DT_INCLUSAO >= :dt_inicial",
                          "AND SE.DT_INCLUSAO <= :dt_final)",
                          "AND O.PAG= 'S'",
                          "AND O.DATAOUT IS NULL",
                          "AND SE.OK='S'",
                          "And F.Codigo = :pessoa",
                          "and S.CHCOMISSAOFUNC = :codigo",
                          "ORDER BY O.CODIGO"};
    // The search starts at the fixed condition, so equal text in the select list or the joins
    // cannot satisfy a fragment. The assertion stops the test on -1, which indexOf would take as a
    // start at the last character.
    qsizetype at = q.sql.indexOf("Where S.CHCOMISSAOFUNC IS NOT NULL");
    ASSERT_GE(at, 0) << q.sql.toStdString();
    for (const QString& p : partes) {
        const qsizetype next = q.sql.indexOf(p, at);
        // Searching on from the previous hit makes a fragment that is present but too early count
        // as missing. After a miss the position is -1 and later fragments tend to fail as well, so
        // read the first message.
        EXPECT_GT(next, at) << p.toStdString() << "\n" << q.sql.toStdString();
        at = next;
    }
    EXPECT_FALSE(q.sql.contains("2024")) << "dates are parameters";
    // Two dates, the person and the payment code make four. The payment, closing and status
    // choices are written into the text as literals and add no parameter.
    ASSERT_EQ(q.params.size(), 4);
    EXPECT_EQ(q.params[3].first, "codigo");
    EXPECT_EQ(q.params[3].second, QVariant(1));

    // The salesperson statements: the sale choice to the sale rows, the order choice to the order rows.
    c = {};
    c.relatorio = CrR::Vend;
    c.pagamentoVenda = CrE::Primeira;
    c.pagamentoOS = CrE::Segunda;
    c.codigoPgt = 7; // ignored on an open report
    const QString vendas = CrQ::build(c).sql, ordens = CrQ::build(c, CrQ::Parte::OS).sql;
    EXPECT_TRUE(vendas.contains("AND VE.PAG= 'N'"));
    EXPECT_FALSE(vendas.contains("O.PAG"));
    EXPECT_TRUE(ordens.contains("AND O.PAG= 'S'"));
    EXPECT_FALSE(ordens.contains("VE.PAG"));
    // An open report selects rows whose payment link is null, so a condition on a payment code
    // would leave nothing. Code 7 must add neither condition nor placeholder.
    EXPECT_FALSE(vendas.contains(":codigo"));
    EXPECT_TRUE(vendas.contains("V.CHCOMISSAOVEND IS NULL"));
}

TEST(CrCommissionReportFigures, GroupSumsFollowRunsOfOneName) {
    using L = CommissionReportFigures::Linha;
    // Dereferences the parsed result, so the text has to be a valid amount with a decimal comma.
    auto m = [](const char* s) { return *db::Money::fromStoredText(s); };
    const std::vector<L> linhas = {{"ANA PAULA RODRIGUES DA SILVA", {m("10,00"), m("1,00")}},
                                   {"ANA PAULA RODRIGUES DA SILVA", {m("0,05"), m("0,00")}},
                                   {"BETO", {m("3,33"), m("2,00")}},
                                   {"ANA PAULA RODRIGUES DA SILVA", {m("1,00"), m("0,00")}}};
    const auto s = CommissionReportFigures::somas(linhas, 2);
    ASSERT_EQ(s.porLinha.size(), 4u);
    EXPECT_EQ(s.porLinha[0], (QList<db::Money>{m("10,05"), m("1,00")}));
    EXPECT_EQ(s.porLinha[1], s.porLinha[0]);
    EXPECT_EQ(s.porLinha[2], (QList<db::Money>{m("3,33"), m("2,00")}));
    EXPECT_EQ(s.porLinha[3], (QList<db::Money>{m("1,00"), m("0,00")})) << "a later run is a group of its own";
    EXPECT_EQ(s.total, (QList<db::Money>{m("14,38"), m("3,00")}));
    // The number of columns comes from the second argument, not from the lines, so an empty list
    // still gives one total per column.
    EXPECT_EQ(CommissionReportFigures::somas({}, 1).total, QList<db::Money>{db::Money()});
}

class CrQueryRowsTest : public CmCommissionTest {
protected:
    // Returns the column's values in row order, so comparing the list checks the sort as well as
    // the filter.
    QStringList rows(const CrQ::Choices& c, const char* column, CrQ::Parte parte = CrQ::Parte::Vendas) {
        return builtRows(Modulo->Conect, CrQ::build(c, parte), column);
    }
};

// Sets one filter at a time and puts it back before the next, so each list shows the effect of a
// single choice. Row 105 is missing from the open report because it is paid, and turns up in
// FuncPaga.
TEST_F(CrQueryRowsTest, EachStatementSelectsItsRows) {
    CrQ::Choices c;
    c.relatorio = CrR::Func;
    c.ordem = {0, false};
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"101", "102", "103", "104"}))
        << "ANA PAULA RODRIGUES DA SILVA's by order, then BETO";
    c.statusServico = CrE::Segunda;
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"102", "103"}));
    c.statusServico = CrE::Todas;
    c.fechamentoOS = CrE::Primeira;
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"101"}));
    c.fechamentoOS = CrE::Todas;
    c.pagamentoOS = CrE::Segunda;
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"102"}));
    c.pagamentoOS = CrE::Todas;
    c.periodo = OrderReportQuery::Period{QDate(2024, 5, 10), QDate(2024, 5, 20)};
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"102", "103"})) << "both ends inclusive";
    // The period is an optional with no "Todas" value, so it is cleared by reset.
    c.periodo.reset();
    c.pessoa = 602;
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"104"}));

    c = {};
    c.relatorio = CrR::FuncPaga;
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"105"}));
    // Row 105 belongs to payment 1, so code 2 finds nothing.
    c.codigoPgt = 2;
    EXPECT_TRUE(rows(c, "CODIGO").isEmpty());

    c = {};
    c.relatorio = CrR::Vend;
    // Descending works within a name: 202 before 201 for the first salesperson, then 204 for the
    // second.
    c.ordem = {0, true};
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"202", "201", "204"}))
        << "no quote, CARLA CRISTINA DE OLIVEIRA SANTOS then DIEGO";
    EXPECT_EQ(rows(c, "CODIGO", CrQ::Parte::OS), (QStringList{"302", "301", "303"}));
    c.relatorio = CrR::VendPaga;
    c.codigoPgt = 1;
    EXPECT_EQ(rows(c, "CODIGO"), QStringList{"205"});
    EXPECT_EQ(rows(c, "CODIGO", CrQ::Parte::OS), QStringList{"304"});
}

// A return to the supplier is no sale: its salesperson rows, open or paid, stay out of both reports.
TEST_F(CrQueryRowsTest, AReturnsRowsStayOutOfTheReports) {
    // The expected lists equal those of the test above, so a row of the return that slipped in
    // would show as an extra code.
    devolucaoComVendedores();
    CrQ::Choices c;
    c.relatorio = CrR::Vend;
    c.ordem = {0, true};
    EXPECT_EQ(rows(c, "CODIGO"), (QStringList{"202", "201", "204"}));
    c.relatorio = CrR::VendPaga;
    c.codigoPgt = 1;
    EXPECT_EQ(rows(c, "CODIGO"), QStringList{"205"});
}
