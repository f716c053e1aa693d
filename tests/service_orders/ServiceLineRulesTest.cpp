#include "ServiceLineRules.h"
#include "DbError.h"
#include "KitDestinoU.h"
#include "ModuloU.h"
#include "ServiceLinesFixture.h"
#include "TestTexts.h"
#include "Transaction.h"

namespace {
QVariant money(const char* text) {
    return QVariant::fromValue(m(text));
}
} // namespace

TEST(ServiceLineRulesCommission, GroupingEmployeeFirstThenTheCataloguesWithItsPercentageOnlyWithAPrice) {
    struct Case {
        qint64 mecanico;
        QVariant perc, catMecanico, preco;
        qint64 funcionario; // 0: no row
        QString percentual; // empty: none
    } cases[] = {
        {4, money("10"), QVariant(5), money("40"), 4, "10"},       // grouping employee wins
        {4, QVariant(), QVariant(5), money("40"), 4, ""},          // catalogue without percentage
        {4, money("10"), QVariant(), QVariant(), 4, "10"},         // no catalogue employee needed
        {0, money("12,345"), QVariant(5), money("0"), 5, "12,35"}, // a price of 0 is a price
        {0, money("12"), QVariant(5), QVariant(), 5, ""},          // no catalogue price: no percentage
        {0, money("12"), QVariant(), money("40"), 0, ""},          // no employee at all: no row
        {0, money("12"), QVariant(0), money("40"), 0, ""},
    };
    for (const Case& c : cases) {
        const auto got = ServiceLineRules::automaticCommission(c.mecanico, c.perc, c.catMecanico, c.preco);
        if (c.funcionario == 0) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->funcionario, c.funcionario);
        EXPECT_EQ(got->percentual ? got->percentual->toString(2) : QString(),
                  c.percentual.isEmpty() ? QString() : m(c.percentual.toUtf8()).toString(2));
    }
}

// A kit's services reach the order through the rules: no customer discount, the legacy description and
// the "not done" mark, the kit's unit, and each line's automatic commission on its real total.
TEST_F(ServiceLinesTest, TheWriterStoresKitServicesWithTheirCommissionRowsInTheCallersTransaction) {
    {
        db::Transaction t(&Modulo->Conect);
        ServiceLineWriter writer(t, ServiceLineRules(1, 0, db::Money()));
        writer.append(KitServiceLine{1, m("45,5"), m("2"), m("1"), "HR"});
        writer.append(KitServiceLine{2, m("60"), m("1"), m("0"), ""});
        writer.append(KitServiceLine{4, m("10"), m("1"), m("0"), ""});
        t.Commit();
    }
    EXPECT_EQ(serviceLines(1), (QStringList{"1|2|45,5|1|N|90|9", "2|1|60|0|N|60|0", "4|1|10|0|N|10|0"}));
    EXPECT_EQ(rows("select DESCRICAO_OLD, QTD_DESC from TBL_SERVICO where CHOS = 1 order by CODIGO"),
              (QStringList{"*|HR", "*|", "*|"}));
    // service 2 has no employee: no row; service 4 has no price: no percentage
    EXPECT_EQ(
        commissions(1),
        (QStringList{QString("%1|5|10|90|9|").arg(rows("select min(CODIGO) from TBL_SERVICO").value(0)),
                     QString("%1|5||10|0|").arg(rows("select max(CODIGO) from TBL_SERVICO").value(0))}));
    EXPECT_EQ(serviceTotals(1), QString("160|9"));

    // a grouping employee and an abandoned insertion: nothing stays
    {
        db::Transaction t(&Modulo->Conect);
        ServiceLineWriter writer(t, ServiceLineRules(2, 4, m("10")));
        writer.append(2, m("1"), m("60"), m("0"));
        EXPECT_EQ(rows("select count(*) from TBL_SERVICO where CHOS = 2"), QStringList{"0"});
        prompter.expect("Qtd. deve ser maior que zero!!!");
        EXPECT_THROW(writer.append(1, m("0"), m("40"), m("0")), db::EAbort);
        t.Rollback();
    }
    EXPECT_TRUE(serviceLines(2).isEmpty());
    {
        db::Transaction t(&Modulo->Conect);
        ServiceLineWriter writer(t, ServiceLineRules(2, 4, m("10")));
        writer.append(2, m("1"), m("60"), m("0"));
        t.Commit();
    }
    // the customer's discount once, the grouping employee with the catalogue's percentage
    EXPECT_EQ(serviceLines(2), QStringList{"2|1|54|0|N|54|3,78"});
    EXPECT_EQ(commissions(2).value(0).section('|', 1), QString("4|7|54|3,78|"));

    exec("UPDATE TBL_OS SET CHNF_2 = 9 WHERE CODIGO = 2");
    db::Transaction t(&Modulo->Conect);
    ServiceLineWriter writer(t, ServiceLineRules(2, 4, db::Money()));
    prompter.expect("Inclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    EXPECT_THROW(writer.append(2, m("1"), m("60"), m("0")), db::EAbort);
}
