/*
 * Builds the statements of the order listing, the profit report and the services report from sets
 * of choices, runs them against a small set of orders and compares one result column, in order,
 * with the expected rows. A case starts from default choices and changes just what it names, so
 * its result shows the effect of those choices. The expected lists depend on the orders inserted
 * in SetUp, so a new order or date there can change many cases. The last test needs no database
 * and checks the rounding of the report figures.
 */
#include "OrderReportQuery.h"
#include "OSFixture.h"
#include "OrderReportFigures.h"
#include "QueryRows.h"
#include "TestTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

using Q = OrderReportQuery;

// Orders of 2024 for the report statements:
//  1 MARIA SOUZA, ABC-1234, mechanic CARLOS, in 10/05, out 12/05, paid: service TROCA of 10/05.
//  2 MARIA SOUZA, XYZ-0001, in 15/05, still open, paid: no lines.
//  3 D'ARC, QTE-0005, in 01/06, out 02/06, not paid, courtesy: service ALINHAMENTO of 01/06.
//  4 MARIA SOUZA, ABC-1234, in 01/04, still open, not paid, courtesy "N": service TROCA of 02/04.
class HigieneOrderQueryTest : public OSTest {
protected:
    // The base SetUp has to run first: orders 1 and 4 name no customer or vehicle, and the rows
    // below refer to records 1 and 4, which are not inserted here.
    void SetUp() override {
        OSTest::SetUp();
        contact(5, "DARC", "", "", "'V', 0, 0", "N");
        // The doubled quote is SQL escaping, so the stored name is D'ARC. A statement that pasted
        // this name between quotes would break on it.
        exec("UPDATE TBL_CLIENTE SET NOME = 'D''ARC', NOME_FANTASIA = 'D''ARC' WHERE CODIGO = 5");
        vehicle(5, "QTE-0005", 5, "FIAT", "PALIO");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (2, 'ALINHAMENTO', "
             "'S-2', 'A', 60)");
        order(1, "PAG = 'S', DATAIN = '2024-05-10', DATAOUT = '2024-05-12', CHMECANICO = 4");
        order(2, "PAG = 'S', DATAIN = '2024-05-15', CHVEICULO = 4");
        order(3,
              "CHCLIENTE = 5, CHVEICULO = 5, CORTESIA = 'S', DATAIN = '2024-06-01', DATAOUT = '2024-06-02'");
        order(4, "CORTESIA = 'N', DATAIN = '2024-04-01'");
        // Each string fills the order, the service and its date. Order 2 gets no line, so the
        // services report has nothing to show for it.
        for (const char* s : {"1, 1, '2024-05-10'", "3, 2, '2024-06-01'", "4, 1, '2024-04-02'"})
            exec(QString(
                     "INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, DT_INCLUSAO, QTD, PRECO) VALUES (%1, 1, 40)")
                     .arg(s));
    }
    QStringList run(const Q& q, const char* coluna = "CODIGO") {
        return builtRows(Modulo->Conect, q, coluna);
    }
};

TEST_F(HigieneOrderQueryTest, TheListingSelectsByEachChoiceAndKeepsNamesAsParameters) {
    using C = Q::ListagemChoices;
    // Starts from default choices on each call, so nothing set by one case leaks into the next.
    auto with = [](auto change) {
        C c;
        change(c);
        return Q::listagem(c);
    };
    const Q::Period maio{QDate(2024, 5, 1), QDate(2024, 5, 31)};
    // Leaves `pendente` alone so that a later case can add it to the same choices and see the
    // result become empty.
    const auto todas = [&](C& c) {
        c.cliente = "MARIA SOUZA";
        c.placa = "ABC-1234";
        c.funcionario = "CARLOS MECANICO";
        c.periodo = maio;
        c.pagas = true;
    };
    const struct {
        const char* nome;
        Q q;
        QStringList codigos;
    } casos[] = {
        {"nothing chosen", with([](C&) {}), {"1", "2", "3", "4"}},
        {"a name with a quote", with([](C& c) { c.cliente = "D'ARC"; }), {"3"}},
        {"a plate", with([](C& c) { c.placa = "ABC-1234"; }), {"1", "4"}},
        {"the mechanic", with([](C& c) { c.funcionario = "CARLOS MECANICO"; }), {"1"}},
        {"May", with([&](C& c) { c.periodo = maio; }), {"1", "2"}},
        {"one day, both ends kept",
         with([](C& c) {
             // With both ends on 10/05 the order that came in on 10/05 is still found, so neither
             // comparison may be strict.
             c.periodo = Q::Period{QDate(2024, 5, 10), QDate(2024, 5, 10)};
         }),
         {"1"}},
        {"still open", with([](C& c) { c.pendente = true; }), {"2", "4"}},
        {"paid", with([](C& c) { c.pagas = true; }), {"1", "2"}},
        {"not paid", with([](C& c) { c.naoPagas = true; }), {"3", "4"}},
        {"every choice", with(todas), {"1"}},
        {"every choice, still open",
         with([&](C& c) {
             // The choices narrow each other. Order 1 meets the five set by `todas`, but it went
             // out on 12/05, so asking for open orders as well leaves nothing.
             todas(c);
             c.pendente = true;
         }),
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(run(c.q), c.codigos);
        // The check looks for a fragment of D'ARC in the statement text. Column names count too:
        // one such as MARCA would also contain these letters.
        EXPECT_FALSE(c.q.sql.contains("ARC")) << "names are never statement text";
    }

    // Each sort key, both ways, told by the column it sorts on.
    expectEachOrderBothWays(Modulo->Conect,
                            [&](int chave, bool desc) {
                                // Names and plates repeat among the orders, so those keys are
                                // compared by the sorted column itself: the order of tied rows
                                // does not matter. Key 3 follows the entry date: 01/04, 10/05,
                                // 15/05 and 01/06 give 4, 1, 2, 3.
                                return with([&](C& c) { c.ordem = {chave, desc}; });
                            },
                            {{0, "CODIGO", {"1", "2", "3", "4"}},
                             {1, "NOME", {"D'ARC", "MARIA SOUZA", "MARIA SOUZA", "MARIA SOUZA"}},
                             {2, "PLACA", {"ABC-1234", "ABC-1234", "QTE-0005", "XYZ-0001"}},
                             {3, "CODIGO", {"4", "1", "2", "3"}}});
}

// Order 4 carries CORTESIA 'N' and orders 1 and 2 are inserted without naming the column. All
// three must stay in the report, while 'S' takes order 3 out whatever else is chosen.
TEST_F(HigieneOrderQueryTest, ProfitNeverListsCourtesyOrders) {
    using C = Q::LucroChoices;
    auto with = [](auto change) {
        C c;
        change(c);
        return Q::lucro(c);
    };
    const struct {
        const char* nome;
        Q q;
        QStringList codigos;
    } casos[] = {
        {"all", with([](C&) {}), {"1", "2", "4"}},
        {"a courtesy order by its number", with([](C& c) { c.numero = 3; }), {}},
        {"a courtesy customer", with([](C& c) { c.cliente = "D'ARC"; }), {}},
        {"one number, paid",
         with([](C& c) {
             c.numero = 1;
             c.pagamento = Q::Pagamento::Pagas;
         }),
         {"1"}},
        {"an unpaid number, paid",
         with([](C& c) {
             // Asking for a number does not override the payment choice: order 4 exists but is not
             // marked paid.
             c.numero = 4;
             c.pagamento = Q::Pagamento::Pagas;
         }),
         {}},
        {"customer, plate, period, not paid",
         with([](C& c) {
             // Orders 1 and 4 share the customer, the plate and the year, so the payment choice is
             // what separates them.
             c.cliente = "MARIA SOUZA";
             c.placa = "ABC-1234";
             c.periodo = Q::Period{QDate(2024, 1, 1), QDate(2024, 12, 31)};
             c.pagamento = Q::Pagamento::NaoPagas;
         }),
         {"4"}},
        {"a period",
         with([](C& c) {
             // Order 3 came in on 01/06, inside this period, and is missing because it is a
             // courtesy.
             c.periodo = Q::Period{QDate(2024, 5, 1), QDate(2024, 6, 30)};
         }),
         {"1", "2"}},
        {"by number, descending",
         with([](C& c) {
             c.ordem = {0, true};
         }),
         {"4", "2", "1"}},
        {"by date",
         with([](C& c) {
             c.ordem = {3, false};
         }),
         {"4", "1", "2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(run(c.q), c.codigos);
    }
}

// The rows here are service lines, not orders. The courtesy order 3 is therefore listed, unlike in
// the profit report, and order 2 is absent because it has no line.
TEST_F(HigieneOrderQueryTest, ServicesByCustomerAndPeriodNewestFirstUnlessAKeyIsChosen) {
    using C = Q::ServicoCliChoices;
    auto with = [](auto change) {
        C c;
        change(c);
        return Q::servicoCli(c);
    };
    auto porOrdem = [&](int chave, bool descendente) {
        return with([&](C& c) { c.ordem = {chave, descendente}; });
    };
    const struct {
        const char* nome;
        Q q;
        // The column differs by case: sorts by customer or service have ties, so they are judged
        // by the name and not by the order number.
        const char* coluna;
        QStringList valores;
    } casos[] = {
        {"no key: newest first", with([](C&) {}), "NUM_OS", {"3", "1", "4"}},
        // The direction takes the default's place.
        {"no key, descending", porOrdem(-1, true), "NUM_OS", {"3", "1", "4"}},
        {"date", porOrdem(0, false), "NUM_OS", {"4", "1", "3"}},
        {"date, descending", porOrdem(0, true), "NUM_OS", {"3", "1", "4"}},
        {"customer, descending", porOrdem(1, true), "NOME_CLI", {"MARIA SOUZA", "MARIA SOUZA", "D'ARC"}},
        {"service", porOrdem(2, false), "NOME_SERVICO", {"ALINHAMENTO", "TROCA", "TROCA"}},
        {"a customer", with([](C& c) { c.cliente = 1; }), "NUM_OS", {"1", "4"}},
        {"a customer in a period",
         with([](C& c) {
             c.cliente = 1;
             // Customer 1 has services on 02/04 and 10/05. The second falls on the last day of the
             // period and is kept.
             c.periodo = Q::Period{QDate(2024, 5, 1), QDate(2024, 5, 10)};
         }),
         "NUM_OS",
         {"1"}},
        {"a period alone",
         with([](C& c) {
             // The period applies to the date of the service, not to the entry of the order: order
             // 4 came in on 01/04, before the period, but its service of 02/04 is on the first
             // day. The service of 01/06 sits on the last day.
             c.periodo = Q::Period{QDate(2024, 4, 2), QDate(2024, 6, 1)};
         }),
         "NUM_OS",
         {"3", "1", "4"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(run(c.q, c.coluna), c.valores);
    }
}

TEST(OrderReportFiguresTest, SumsAndProfitsRoundEachOperand) {
    OrderReportFigures::RunningSum soma;
    // Adding first and rounding afterwards would give 1.0149, that is 1.01, so these values tell
    // the two ways apart.
    for (const char* v : {"0.005", "0.005", "1.0049"})
        soma.add(m(v));
    // 0,01 + 0,01 + 1,00: each value rounded before it is added.
    EXPECT_EQ(soma.total(), m("1.02"));
    // After a reset the sum equals a default Money, so one object can serve several totals.
    soma.reset();
    EXPECT_EQ(soma.total(), db::Money());

    struct Case {
        const char *prod, *custo, *serv, *comissao, *vend;
        const char *lProd, *lServ, *lTotal;
    };
    // In the second case 10.005 becomes 10.01 and 2.004 becomes 2.00, giving 8.01; subtracting
    // first would give 8.001, that is 8.00. Services are 7.13 - 1.12 = 6.01, and the total is 8.01
    // + 6.01 - 0.34 = 13.68. The third case shows that a loss stays negative and is not cut to
    // zero.
    for (const Case& c : {Case{"100", "60", "50", "5", "3", "40", "45", "82"},
                          Case{"10.005", "2.004", "7.125", "1.115", "0.335", "8.01", "6.01", "13.68"},
                          Case{"0", "12.5", "0", "0", "0", "-12.5", "0", "-12.5"}}) {
        SCOPED_TRACE(c.prod);
        const auto l = OrderReportFigures::lucro(m(c.prod), m(c.custo), m(c.serv), m(c.comissao), m(c.vend));
        EXPECT_EQ(l.produtos, m(c.lProd));
        EXPECT_EQ(l.servicos, m(c.lServ));
        EXPECT_EQ(l.total, m(c.lTotal));
    }
}
