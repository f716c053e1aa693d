#include "OrderReportQuery.h"
#include "OrderReportFigures.h"
#include "TestTexts.h"

#include <gtest/gtest.h>

namespace {

using Q = OrderReportQuery;

// The statement's text after its fixed head, and its parameters as "name=value".
QString tail(const Q& q, const QString& head) {
    const int at = q.sql.indexOf(head);
    return at < 0 ? q.sql : q.sql.mid(at + head.size());
}
QStringList params(const Q& q) {
    QStringList out;
    for (const auto& [name, value] : q.params)
        out << name + "=" + value.toString();
    return out;
}

} // namespace

TEST(OrderReportQueryTest, ListingConditionsComeInOrderAsParameters) {
    const Q::Period maio{QDate(2024, 5, 1), QDate(2024, 5, 31)};
    struct Case {
        const char* name;
        Q::ListagemChoices c;
        QString tail;
        QStringList params;
    };
    Q::ListagemChoices tudo;
    tudo.cliente = "D'ARC";
    tudo.placa = "ABC-1234";
    tudo.funcionario = "CARLOS";
    tudo.periodo = maio;
    tudo.pendente = true;
    tudo.pagas = true;
    tudo.ordem = {3, true};
    Q::ListagemChoices naoPagas;
    naoPagas.naoPagas = true;
    naoPagas.ordem = {1, false};
    Q::ListagemChoices placa;
    placa.placa = "XYZ";
    placa.ordem = {2, true};
    const Case cases[] = {
        {"nothing chosen", {}, "\nORDER BY O.Codigo ", {}},
        {"every choice, date descending",
         tudo,
         "\nand C.Nome = :cliente\nand V.Placa = :placa\nand F.Nome = :funcionario\n"
         "AND (O.DataIn >= :dt_inicial\nAND O.DataIn <= :dt_final)\nAND O.DataOut is Null\nAND O.Pag = 'S'"
         "\nORDER BY O.DataIn Desc",
         {"cliente=D'ARC", "placa=ABC-1234", "funcionario=CARLOS", "dt_inicial=2024-05-01",
          "dt_final=2024-05-31"}},
        {"not paid by name", naoPagas, "\nAND O.Pag = 'N'\nORDER BY C.Nome ", {}},
        {"plate descending", placa, "\nand V.Placa = :placa\nORDER BY V.Placa Desc", {"placa=XYZ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Q q = Q::listagem(c.c);
        EXPECT_EQ(tail(q, "Where  O.Codigo > 0"), c.tail);
        EXPECT_EQ(params(q), c.params);
        EXPECT_FALSE(q.sql.contains("D'ARC")) << "names are never statement text";
        EXPECT_TRUE(q.sql.contains("Left Join TBL_CLIENTE F On (F.CODIGO = O.CHMECANICO)"));
    }
    // The first key sorts by the order's code.
    Q::ListagemChoices codigo;
    codigo.ordem = {0, false};
    EXPECT_TRUE(Q::listagem(codigo).sql.endsWith("ORDER BY O.CODIGO "));
}

TEST(OrderReportQueryTest, ProfitNeverListsCourtesyOrders) {
    struct Case {
        const char* name;
        Q::LucroChoices c;
        QString tail;
        QStringList params;
    };
    Q::LucroChoices numero;
    numero.numero = 42;
    numero.pagamento = Q::Pagamento::Pagas;
    numero.ordem = {0, true};
    Q::LucroChoices cliente;
    cliente.cliente = "MARIA";
    cliente.placa = "ABC-1234";
    cliente.periodo = Q::Period{QDate(2024, 1, 1), QDate(2024, 12, 31)};
    cliente.pagamento = Q::Pagamento::NaoPagas;
    cliente.ordem = {2, false};
    const Case cases[] = {
        {"all", {}, "\nORDER BY O.Codigo ", {}},
        {"one number, paid",
         numero,
         "\nand O.Codigo = :numero\nAND O.Pag = 'S'\nORDER BY O.CODIGO Desc",
         {"numero=42"}},
        {"customer, plate, period, not paid",
         cliente,
         "\nand C.Nome = :cliente\nand V.Placa = :placa\nAND (O.DataIn >= :dt_inicial\nAND O.DataIn <= "
         ":dt_final)\nAND O.Pag = 'N'\nORDER BY V.Placa ",
         {"cliente=MARIA", "placa=ABC-1234", "dt_inicial=2024-01-01", "dt_final=2024-12-31"}},
    };
    const QString head =
        "Where ((O.CODIGO > 0 AND O.CORTESIA IS NULL) OR (O.CODIGO > 0 AND O.CORTESIA<>'S'))";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Q q = Q::lucro(c.c);
        ASSERT_TRUE(q.sql.contains(head));
        EXPECT_EQ(tail(q, head), c.tail);
        EXPECT_EQ(params(q), c.params);
    }
}

TEST(OrderReportQueryTest, ServicesOrderAndTheDefaultDescendingDate) {
    struct Case {
        const char* name;
        Q::Order ordem;
        QString orderBy;
    };
    const Case cases[] = {
        {"no key", {-1, false}, "ORDER BY S.DT_INCLUSAO DESC"},
        // The direction takes the default's place, never "DESC Desc".
        {"no key, descending", {-1, true}, "ORDER BY S.DT_INCLUSAO Desc"},
        {"date", {0, false}, "ORDER BY S.DT_INCLUSAO "},
        {"customer descending", {1, true}, "ORDER BY C.NOME Desc"},
        {"service", {2, false}, "ORDER BY SO.NOME "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Q::ServicoCliChoices ch;
        ch.ordem = c.ordem;
        const Q q = Q::servicoCli(ch);
        EXPECT_TRUE(q.sql.endsWith("\n" + c.orderBy)) << q.sql.toStdString();
        EXPECT_FALSE(q.sql.contains("DESC Desc"));
        EXPECT_TRUE(q.params.isEmpty());
    }
    Q::ServicoCliChoices cliente;
    cliente.cliente = 7;
    cliente.periodo = Q::Period{QDate(2024, 5, 1), QDate(2024, 5, 2)};
    const Q q = Q::servicoCli(cliente);
    EXPECT_EQ(
        tail(q, "WHERE S.CODIGO>0"),
        "\n AND O.CHCLIENTE = :cliente\nAND (S.DT_INCLUSAO >= :dt_inicial\nAND S.DT_INCLUSAO <= :dt_final)"
        "\nORDER BY S.DT_INCLUSAO DESC");
    EXPECT_EQ(params(q), (QStringList{"cliente=7", "dt_inicial=2024-05-01", "dt_final=2024-05-02"}));
}

TEST(OrderReportFiguresTest, SumsAndProfitsRoundEachOperand) {
    OrderReportFigures::RunningSum soma;
    for (const char* v : {"0.005", "0.005", "1.0049"})
        soma.add(m(v));
    // 0,01 + 0,01 + 1,00: each value rounded before it is added.
    EXPECT_EQ(soma.total(), m("1.02"));
    soma.reset();
    EXPECT_EQ(soma.total(), db::Money());

    struct Case {
        const char *prod, *custo, *serv, *comissao, *vend;
        const char *lProd, *lServ, *lTotal;
    };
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
