/*
 * Checks the splitting of a financial movement into installments, at two levels. The
 * GeraParcelasSplit tests work on values alone: the split by a payment condition, its inverse, the
 * refusal of unsuitable values and the month arithmetic. The ParcelasTest tests run
 * ParcelasMovimento on a database copy, where a condition or a provision adds installments to a
 * group and excluirParcelas takes them away again. Deletion either gives installment 1 its value
 * from before the split, asks for confirmation of the value it would keep, or refuses. Tests
 * insert rows by SQL, call the service and compare the group and its items as text.
 */
#include "GeraParcelas.h"
#include "Clock.h"
#include "DbError.h"
#include "FinanceFixture.h"
#include "FixedClock.h"

#include <QStringList>

namespace {

// Expects text that parses, because the result is dereferenced without a check.
db::Money m(const char* text) {
    return *db::Money::fromStoredText(QString::fromUtf8(text));
}

// Turns amounts into two-decimal text, so a failed comparison prints readable values.
QStringList textos(const std::vector<db::Money>& valores) {
    QStringList r;
    for (const db::Money& v : valores)
        r << v.toString(2);
    return r;
}

using Tipo = GeraParcelas::TipoJuros;

} // namespace

// Each share is rounded to cents and the last term absorbs what is left. On 100,01 at 50/50,
// 50,005 rounds to 50,01 and the last term gets 50,00. Interest or discount applies on top: 2 %
// turns these into 51,01 and 51,00. The remainder is placed only when the percentages reach 100:
// three times 33,33 % of 100,00 stays at 99,99 in all. In the discounted thirds, 3,33, 3,33 and
// 3,34 less 3 % give 3,23, 3,23 and 3,24.
TEST(GeraParcelasSplit, EachTermsValueFollowsTheConditionWithTheRemainderOnTheLastTerm) {
    const struct {
        const char* caso;
        Tipo tipo;
        std::vector<TermoCondicao> termos;
        const char* valor;
        QStringList esperado;
    } kCasos[] = {
        {"N 30/60/90",
         Tipo::Nenhum,
         {{30, m("33,33"), {}}, {60, m("33,33"), {}}, {90, m("33,34"), {}}},
         "100,00",
         {"33,33", "33,33", "33,34"}},
        {"A 2 %",
         Tipo::Adicional,
         {{0, m("50"), m("2")}, {30, m("50"), m("2")}},
         "200,00",
         {"102,00", "102,00"}},
        {"D 5 %",
         Tipo::Desconto,
         {{0, m("50"), m("5")}, {30, m("50"), m("5")}},
         "200,00",
         {"95,00", "95,00"}},
        {"one term of 100 %", Tipo::Nenhum, {{30, m("100"), {}}}, "123,45", {"123,45"}},
        {"0/30/60 on 100,01",
         Tipo::Nenhum,
         {{0, m("33,34"), {}}, {30, m("33,33"), {}}, {60, m("33,33"), {}}},
         "100,01",
         {"33,34", "33,33", "33,34"}},
        {"50/50 on 100,01",
         Tipo::Nenhum,
         {{0, m("50"), {}}, {30, m("50"), {}}},
         "100,01",
         {"50,01", "50,00"}},
        {"A 50/50 on 100,01",
         Tipo::Adicional,
         {{0, m("50"), m("2")}, {30, m("50"), m("2")}},
         "100,01",
         {"51,01", "51,00"}},
        {"3 x 33,33 keeps the Part's values",
         Tipo::Nenhum,
         {{30, m("33,33"), {}}, {60, m("33,33"), {}}, {90, m("33,33"), {}}},
         "100,00",
         {"33,33", "33,33", "33,33"}},
        {"A with interest on the second term only",
         Tipo::Adicional,
         {{0, m("50"), {}}, {30, m("50"), m("10")}},
         "100,00",
         {"50,00", "55,00"}},
        {"D with the remainder of a third",
         Tipo::Desconto,
         {{0, m("33,33"), m("3")}, {30, m("33,33"), m("3")}, {60, m("33,34"), m("3")}},
         "10,00",
         {"3,23", "3,23", "3,24"}},
        {"interest ignored without a kind",
         Tipo::Nenhum,
         {{0, m("50"), m("7")}, {30, m("50"), m("7")}},
         "10,00",
         {"5,00", "5,00"}},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.caso);
        const GeraParcelas g(c.tipo, c.termos);
        // valores throws for a condition whose first term is not valid, so this is asked before
        // the split.
        EXPECT_TRUE(g.primeiraParcelaValida());
        EXPECT_EQ(textos(g.valores(m(c.valor))), c.esperado);
    }
}

TEST(GeraParcelasSplit, AFirstTermWithoutShareOrWithAFullDiscountIsRefused) {
    EXPECT_FALSE(GeraParcelas(Tipo::Nenhum, {{0, m("0"), {}}, {30, m("100"), {}}}).primeiraParcelaValida());
    EXPECT_FALSE(
        GeraParcelas(Tipo::Desconto, {{0, m("50"), m("100")}, {30, m("50"), {}}}).primeiraParcelaValida());
    EXPECT_FALSE(GeraParcelas(Tipo::Nenhum, {}).primeiraParcelaValida());
    // A 100 % figure in the discount column of a condition without interest is no discount.
    EXPECT_TRUE(GeraParcelas(Tipo::Nenhum, {{0, m("50"), {}}, {30, m("50"), {}}}).primeiraParcelaValida());
    // The split itself also guards against a first term without a share and throws instead of
    // returning values.
    EXPECT_THROW(GeraParcelas(Tipo::Nenhum, {{0, m("0"), {}}, {30, m("100"), {}}}).valores(m("10")),
                 std::domain_error);
    EXPECT_EQ(GeraParcelas::tipoDe("A"), Tipo::Adicional);
    EXPECT_EQ(GeraParcelas::tipoDe("D"), Tipo::Desconto);
    EXPECT_EQ(GeraParcelas::tipoDe(""), Tipo::Nenhum);
}

// The value a group was split from is found again from its installments, whatever the interest and the
// remainder; installments that are no split of the condition give none.
TEST(GeraParcelasSplit, TheValueBeforeTheSplitComesBackFromItsInstallmentsOnly) {
    // These percentages add up to exactly 100, so the last term takes the cents left by rounding.
    const std::vector<TermoCondicao> tercos = {
        {30, m("33,33"), {}}, {60, m("33,33"), {}}, {90, m("33,34"), {}}};
    const struct {
        const char* caso;
        Tipo tipo;
        std::vector<TermoCondicao> termos;
        const char* valor;
    } kCasos[] = {
        {"N 30/60/90 on 300,00", Tipo::Nenhum, tercos, "300,00"},
        {"N 30/60/90 on 0,07", Tipo::Nenhum, tercos, "0,07"},
        {"A 2 %", Tipo::Adicional, {{0, m("50"), m("2")}, {30, m("50"), m("2")}}, "200,00"},
        {"D 3 % thirds",
         Tipo::Desconto,
         {{0, m("33,33"), m("3")}, {30, m("33,33"), m("3")}, {60, m("33,34"), m("3")}},
         "10,00"},
        {"3 x 33,33 (not 100 %)",
         Tipo::Nenhum,
         {{30, m("33,33"), {}}, {60, m("33,33"), {}}, {90, m("33,33"), {}}},
         "100,00"},
        {"first term of 1 %", Tipo::Nenhum, {{0, m("1"), {}}, {30, m("99"), {}}}, "1234,56"},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.caso);
        const GeraParcelas g(c.tipo, c.termos);
        // The inverse is tried on values that the condition can bear, meaning that no installment
        // ends at zero or below.
        EXPECT_TRUE(g.comporta(m(c.valor)));
        // The first installment alone is not enough to find the value. With a first term of 1 %,
        // 1234,56 splits into 12,35 and 1222,21, and 12,35 divided by 1 % would give 1235,00. The
        // result has to reproduce all the installments.
        const std::optional<db::Money> antes = g.valorAntes(g.valores(m(c.valor)));
        ASSERT_TRUE(antes.has_value());
        EXPECT_EQ(antes->toString(2), m(c.valor).toString(2));
    }
    const GeraParcelas n(Tipo::Nenhum, tercos);
    // The three amounts add up to 300,00, but the condition would split that into 99,99, 99,99 and
    // 100,02, so equal copies are not taken for a split.
    EXPECT_FALSE(n.valorAntes({m("100"), m("100"), m("100")})) << "provision copies";
    // The sum is 299,98, whose first third rounds to 99,98 and not 99,99, so no value fits these
    // installments.
    EXPECT_FALSE(n.valorAntes({m("99,99"), m("99,99"), m("100,00")})) << "a value changed by hand";
    EXPECT_FALSE(n.valorAntes({m("99,99"), m("99,99")})) << "an installment missing";
}

// A value too small for its terms would give installments of 0,00 or below.
TEST(GeraParcelasSplit, ASplitWithAnInstallmentOfZeroOrBelowIsNotBorne) {
    std::vector<TermoCondicao> dez, quatro;
    for (int i = 0; i < 10; ++i)
        dez.push_back({30 * i, m("10"), {}});
    for (int i = 0; i < 4; ++i)
        quatro.push_back({30 * i, m("25"), {}});
    const GeraParcelas g10(Tipo::Nenhum, dez), g4(Tipo::Nenhum, quatro);
    // 10 % of 0,05 is 0,005 and rounds up to 0,01. Nine terms then take 0,09, and the last one is
    // left with 0,05 - 0,09 = -0,04. valores still returns this, so a caller has to ask comporta
    // first.
    EXPECT_EQ(textos(g10.valores(m("0,05"))).last(), "-0,04");
    EXPECT_FALSE(g10.comporta(m("0,05")));
    // 25 % of 0,03 is 0,0075, again 0,01 after rounding, so three terms use up the whole value.
    // One cent more, 0,04, gives each of the four terms its cent.
    EXPECT_EQ(textos(g4.valores(m("0,03"))).last(), "0,00");
    EXPECT_FALSE(g4.comporta(m("0,03")));
    EXPECT_TRUE(g4.comporta(m("0,04")));
    EXPECT_EQ(GeraParcelas::msgNaoComporta(10), QString::fromUtf8("O valor não comporta 10 parcelas."));
}

// The day is clamped against the target month alone, not month by month: two months after 31
// January is 31 March, although February lies between. The cases also cross a year end and use
// 2100, which is not a leap year, so its February ends on the 28th.
TEST(GeraParcelasSplit, SomaMesClampsTheDayToTheMonthsEnd) {
    const struct {
        int meses;
        QDate data, esperada;
    } kCasos[] = {
        {1, {2024, 1, 31}, {2024, 2, 29}},  {1, {2023, 1, 31}, {2023, 2, 28}},
        {2, {2024, 1, 31}, {2024, 3, 31}},  {3, {2024, 11, 30}, {2025, 2, 28}},
        {3, {2024, 11, 15}, {2025, 2, 15}}, {1, {2100, 1, 31}, {2100, 2, 28}},
        {2, {2099, 12, 31}, {2100, 2, 28}}, {12, {2024, 2, 29}, {2025, 2, 28}},
        {0, {2024, 5, 31}, {2024, 5, 31}},
    };
    for (const auto& c : kCasos)
        EXPECT_EQ(GeraParcelas::soma_mes(c.meses, c.data), c.esperada)
            << c.meses << " " << c.data.toString().toStdString();
}

// The generation service on a database copy: installment 1 of a sale's group with its items.
class ParcelasTest : public FinanceTest {
protected:
    // Client 501 is the contact that each movement inserted below refers to.
    void SetUp() override {
        FinanceTest::SetUp();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (501, "
             "'OFICINA', 'OFICINA', 1, 'J')");
    }
    // Installment `parcela` of group `grupo` (its own code when 0).
    void movimento(int cod, const QString& faturamento, const QString& vencimento, int parcela = 1,
                   int grupo = 0, const QString& baixa = "N") {
        // Each row carries condition 4 and the origin 4/77 of a sale. A settled one (baixa "S")
        // also gets financial account 1 and its due date as settlement date; an open one gets NULL
        // in both. The date is quoted here by hand because NULL has to go in without quotes.
        exec(QString(
                 "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, HISTORICO, TIPO_DC, PARCELA, "
                 "CH_MOV_PARC1, DT_FATURAMENTO, DT_VENCIMENTO, DT_CADASTRO, CH_COD_CONTATO, "
                 "CH_COD_TIPO_FATURA, CH_COD_USUARIO, CH_COD_CONTA_FIN, ORIGEM, CH_ORIGEM, BAIXA, DT_BAIXA, "
                 "CH_COD_CONDPAG) VALUES (%1, 'VD-77', 'VENDA 77', 'C', %2, %3, '%4', '%5', '2024-02-20', "
                 "501, 2, 1, %6, 4, 77, '%7', %8, 4)")
                 .arg(cod)
                 .arg(parcela)
                 .arg(grupo ? grupo : cod)
                 .arg(faturamento, vencimento)
                 .arg(baixa == "S" ? "1" : "NULL")
                 .arg(baixa, baixa == "S" ? "'" + vencimento + "'" : QString("NULL")));
    }
    // valor goes into the SQL unquoted, so it needs a decimal point: "100.00". A comma would be
    // read as another column value.
    void item(int cod, int movimento, int conta, const QString& valor, const QString& exclusao = "N") {
        exec(QString(
                 "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) "
                 "VALUES (%1, %2, %3, %4, '%5')")
                 .arg(cod)
                 .arg(valor)
                 .arg(conta)
                 .arg(movimento)
                 .arg(exclusao));
    }
    // A condition of code `cod` with its terms "prazo|perc|juros|desc".
    void condicao(int cod, const QString& tipo, const QStringList& termos) {
        exec(QString("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (%1, 'TESTE %1', '%2')")
                 .arg(cod)
                 .arg(tipo));
        // Each term needs all four fields, because the parts are taken by index. Interest and
        // discount sit in separate columns, and the condition's type decides which one counts.
        for (const QString& t : termos) {
            const QStringList p = t.split('|');
            exec(QString("INSERT INTO TBL_ITENS_CONDPAG (CODIGO, CHCONDPAG, PRAZO, PERCENTUAL, JUROS_PORC, "
                         "JUROS_PORC_DESC) VALUES (GEN_ID(COD_ITENS_CONDPAG, 1), %1, %2, %3, %4, %5)")
                     .arg(cod)
                     .arg(p[0], p[1], p[2], p[3]));
        }
    }
    // Lists deleted installments too. The casts give ISO dates and amounts with two decimals and a
    // point, and the movement code settles the order if two installments ever share a number.
    QStringList grupo(int cod) {
        return rows(QString("SELECT PARCELA, CAST(DT_VENCIMENTO AS VARCHAR(10)), CAST(VALOR_TOTAL AS "
                            "VARCHAR(20)), BAIXA FROM TBL_MOVIMENTO WHERE "
                            "CH_MOV_PARC1 = %1 ORDER BY PARCELA, COD_MOVIMENTO")
                        .arg(cod));
    }
    // Keeps items marked as deleted in the list, with their flag last, so a test sees both a
    // removed row and a flagged one.
    QStringList itens(int cod) {
        return rows(
            QString("SELECT M.PARCELA, I.CH_COD_CONTA, CAST(I.VALOR AS VARCHAR(20)), I.EXCLUSAO FROM "
                    "TBL_ITENS_MOV I JOIN "
                    "TBL_MOVIMENTO M ON M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO WHERE M.CH_MOV_PARC1 = %1 "
                    "ORDER BY M.PARCELA, I.CH_COD_CONTA")
                .arg(cod));
    }
    // An account without a balance reads as zero and not as an empty text.
    QString saldo(int conta) {
        return scalar(QString("SELECT CAST(COALESCE(SALDO, 0) AS VARCHAR(20)) FROM TBL_CONTAS_FIN WHERE "
                              "COD_CONTAS_FIN = %1")
                          .arg(conta))
            .toString();
    }
    // Builds a new service for each call, so that what one call leaves for the next can only be in
    // the database.
    static ParcelasMovimento servico() { return ParcelasMovimento(Modulo->Conect); }
};

TEST_F(ParcelasTest, ConditionFourSplitsEachAccountIntoThreeInstallmentsOfTheGroup) {
    movimento(10, "2024-03-01", "2024-03-01");
    item(100, 10, 17, "100.00");
    item(101, 10, 18, "50.00");
    const ResultadoParcelas r = servico().gerarPorCondicao(10, 4);
    EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
    // The terms count from the billing date of 1 March: 30, 60 and 90 days later are 31 March, 30
    // April and 30 May. Installment 1 is rewritten as well; it was due on 1 March.
    EXPECT_EQ(grupo(10),
              (QStringList{"1|2024-03-31|50.00|N", "2|2024-04-30|50.00|N", "3|2024-05-30|50.00|N"}));
    // Each account is split by itself and keeps its own remainder. 50.00 gives 16.665, rounded to
    // 16.67 twice, and leaves 16.66 for the last, while 100.00 leaves 33.34. The two remainders
    // cancel out, so the installments are 50.00 each.
    EXPECT_EQ(itens(10), (QStringList{"1|17|33.33|N", "1|18|16.67|N", "2|17|33.33|N", "2|18|16.67|N",
                                      "3|17|33.34|N", "3|18|16.66|N"}));
    // The new installments copy the header's columns, take no condition and carry no settlement.
    EXPECT_EQ(rows("SELECT NUM_DOC, HISTORICO, TIPO_DC, CAST(DT_FATURAMENTO AS VARCHAR(10)), "
                   "CAST(DT_CADASTRO AS VARCHAR(10)), CH_COD_CONTATO, "
                   "CH_COD_TIPO_FATURA, CH_COD_USUARIO, CH_COD_CONTA_FIN, ORIGEM, CH_ORIGEM, CUSTODIA, "
                   "CH_COD_CONDPAG, CAST(DT_BAIXA AS VARCHAR(10)), EXCLUSAO FROM TBL_MOVIMENTO WHERE "
                   "CH_MOV_PARC1 = 10 AND PARCELA > 1"),
              QStringList(2, "VD-77|VENDA 77|C|2024-03-01|2024-02-20|501|2|1||4|77|N|||N"));
    // The group is generated once.
    EXPECT_EQ(servico().gerarPorCondicao(10, 4).mensagem, ParcelasMovimento::kMsgJaGeradas);
    // The refused second call added no rows: the group still has installments 1, 2 and 3.
    EXPECT_EQ(count("TBL_MOVIMENTO", "CH_MOV_PARC1 = 10"), 3);
}

TEST_F(ParcelasTest, InterestConditionsMarkTheNewInstallmentsHistory) {
    condicao(11, "A", {"0|50|2|0", "30|50|2|0"});
    condicao(12, "D", {"0|50|0|5", "30|50|0|5"});
    movimento(20, "2024-03-01", "2024-03-10");
    item(200, 20, 17, "200.00");
    movimento(30, "2024-03-01", "2024-03-10");
    item(300, 30, 17, "200.00");
    ASSERT_TRUE(servico().gerarPorCondicao(20, 11).feito);
    ASSERT_TRUE(servico().gerarPorCondicao(30, 12).feito);
    // Half of 200.00 is 100.00, which becomes 102.00 with 2 % interest and 95.00 with 5 %
    // discount. A term of 0 days falls on the billing date, so the earlier due date of 10 March is
    // replaced by 1 March.
    EXPECT_EQ(grupo(20), (QStringList{"1|2024-03-01|102.00|N", "2|2024-03-31|102.00|N"}));
    EXPECT_EQ(grupo(30), (QStringList{"1|2024-03-01|95.00|N", "2|2024-03-31|95.00|N"}));
    // Installment 1 keeps its history although its value changed too; the suffix goes on the added
    // installment, with a different text for interest and for discount.
    EXPECT_EQ(
        rows(
            "SELECT HISTORICO FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO IN (20, 30) OR CH_MOV_PARC1 IN (20, 30) "
            "ORDER BY CH_MOV_PARC1, PARCELA"),
        (QStringList{"VENDA 77", "VENDA 77 (Parcela com Juros - Acrescidos).", "VENDA 77",
                     "VENDA 77 (Parcela com Juros - Descontados)."}));
}

TEST_F(ParcelasTest, RefusalsWriteNothing) {
    // Both conditions fail on their first term: 11 gives it no share, and 12 discounts the whole
    // of it.
    condicao(11, "N", {"0|0|0|0", "30|100|0|0"});
    condicao(12, "D", {"0|50|0|100", "30|50|0|0"});
    movimento(10, "2024-03-01", "2024-03-05");
    item(100, 10, 17, "100.00");
    movimento(40, "2024-03-01", "2024-03-05");
    // Installment 2 makes group 40 count as already generated, and gives the cases a movement, 41,
    // that is not the first of its group.
    movimento(41, "2024-03-01", "2024-04-05", 2, 40);
    item(400, 40, 17, "10.00");
    const QStringList antes = grupo(10) + itens(10) + grupo(40) + itens(40);
    // Condition 0 means that none was chosen, and it is the one refusal that sends the focus to
    // the condition field. Movement 99 does not exist.
    const struct {
        int movimento, condicao;
        QString mensagem;
        ResultadoParcelas::Foco foco;
    } kCasos[] = {
        {10, 0, ParcelasMovimento::kMsgSemCondicao, ResultadoParcelas::Foco::Condicao},
        {40, 4, ParcelasMovimento::kMsgJaGeradas, ResultadoParcelas::Foco::Nenhum},
        {10, 11, GeraParcelas::kMsgPrimeiraParcela, ResultadoParcelas::Foco::Nenhum},
        {10, 12, GeraParcelas::kMsgPrimeiraParcela, ResultadoParcelas::Foco::Nenhum},
        {41, 4, ParcelasMovimento::kMsgNaoParcela1, ResultadoParcelas::Foco::Nenhum},
        {99, 4, ParcelasMovimento::kMsgSemMovimento, ResultadoParcelas::Foco::Nenhum},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const ResultadoParcelas r = servico().gerarPorCondicao(c.movimento, c.condicao);
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.tipo, MessageKind::Alerta);
        EXPECT_EQ(r.foco, c.foco);
    }
    // One comparison after the loop covers all the cases, since none of them may change a row of
    // either group.
    EXPECT_EQ(grupo(10) + itens(10) + grupo(40) + itens(40), antes);
    EXPECT_EQ(GeraParcelas::kMsgPrimeiraParcela,
              QString::fromUtf8("Não é possível gerar as parcelas: a primeira "
                                "parcela da condição tem percentual zero ou "
                                "desconto de 100%!"));
}

TEST_F(ParcelasTest, AFailureOnTheLastInstallmentUndoesTheWholeGeneration) {
    movimento(10, "2024-03-01", "2024-03-05");
    item(100, 10, 17, "100.00");
    exec("CREATE EXCEPTION E_TESTE_PARCELA 'parcela recusada'");
    // Installment 3 is the last of condition 4, so the error arrives when earlier parts of the
    // generation may already be written.
    exec("CREATE TRIGGER T_TESTE_PARCELA FOR TBL_MOVIMENTO BEFORE INSERT AS BEGIN IF (NEW.PARCELA = 3) THEN "
         "EXCEPTION E_TESTE_PARCELA; END");
    EXPECT_THROW(servico().gerarPorCondicao(10, 4), db::DbError);
    // Installment 1 is back at its old due date and full value, which shows that its rewriting
    // belongs to the same transaction as the inserts.
    EXPECT_EQ(grupo(10), QStringList{"1|2024-03-05|100.00|N"});
    EXPECT_EQ(itens(10), QStringList{"1|17|100.00|N"});
    // The change log of the items is undone too, so no entry remains for a change that did not
    // last.
    EXPECT_EQ(count("TBL_ITENS_MOV_BACKUP", "CH_COD_MOVIMENTO = 10"), 0);
}

TEST_F(ParcelasTest, ProvisionsRepeatTheWholeInstallmentMonthlyOrAtAnInterval) {
    // The new installments take their registration date, 2024-01-15 below, from this clock, while
    // their billing date is copied from installment 1.
    const os::FixedClock relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
    movimento(10, "2024-01-02", "2024-01-31");
    item(100, 10, 17, "80.00");
    item(101, 10, 18, "20.00");
    item(102, 10, 19, "5.00", "S");
    Provisao p;
    p.quantidade = 3;
    ASSERT_TRUE(servico().provisionar(10, p).feito);
    // For a lone installment the quantity is the size of the group, so 3 adds two. Each due date
    // is counted from installment 1: 31 January gives 29 February and then 31 March, where
    // counting from the previous one would give 29 March. Provisions repeat the full 100.00
    // instead of dividing it.
    EXPECT_EQ(grupo(10),
              (QStringList{"1|2024-01-31|100.00|N", "2|2024-02-29|100.00|N", "3|2024-03-31|100.00|N"}));
    EXPECT_EQ(count("TBL_ITENS_MOV", "CH_COD_CONTA = 19"), 1) << "deleted items are not copied";
    // DISTINCT folds the added installments into one line, so a single result means that they
    // agree in all these columns.
    EXPECT_EQ(
        rows("SELECT DISTINCT HISTORICO, CAST(DT_CADASTRO AS VARCHAR(10)), CAST(DT_FATURAMENTO AS "
             "VARCHAR(10)), ORIGEM, CH_ORIGEM FROM TBL_MOVIMENTO WHERE CH_MOV_PARC1 = 10 AND PARCELA > 1"),
        QStringList{"VENDA 77|2024-01-15|2024-01-02|4|77"});

    // On a group of three, the quantity is the number added: 4 and 5, 15 days apart.
    p.automatico = false;
    p.intervaloDias = 15;
    p.quantidade = 2;
    ASSERT_TRUE(servico().provisionar(10, p).feito);
    // The interval is also counted from installment 1, due on 31 January: number 4 falls 3 x 15 =
    // 45 days later, on 16 March, and number 5 falls 60 days later, on 31 March. The due date of
    // installment 3 plays no part.
    EXPECT_EQ(grupo(10).mid(3), (QStringList{"4|2024-03-16|100.00|N", "5|2024-03-31|100.00|N"}));

    // A lone installment at an interval.
    movimento(20, "2024-01-02", "2024-01-31");
    item(200, 20, 17, "10.00");
    p.quantidade = 3;
    ASSERT_TRUE(servico().provisionar(20, p).feito);
    EXPECT_EQ(grupo(20),
              (QStringList{"1|2024-01-31|10.00|N", "2|2024-02-15|10.00|N", "3|2024-03-01|10.00|N"}));
    // A quantity of 1 on a lone installment adds none.
    movimento(30, "2024-01-02", "2024-01-31");
    p.quantidade = 1;
    // Having nothing to add still counts as done, not as a refusal.
    ASSERT_TRUE(servico().provisionar(30, p).feito);
    EXPECT_EQ(count("TBL_MOVIMENTO", "CH_MOV_PARC1 = 30"), 1);
}

TEST_F(ParcelasTest, ExcluirParcelasDeletesEveryLiveInstallmentButTheFirstOnceNoneIsSettled) {
    movimento(10, "2024-03-01", "2024-03-31");
    item(100, 10, 17, "30.00");
    // This installment is settled, so its live item of 30.00 is in the balance of account 1; the
    // item of 1.00 is marked deleted and does not count there.
    movimento(11, "2024-03-01", "2024-04-30", 2, 10, "S");
    item(110, 11, 17, "30.00");
    item(111, 11, 18, "1.00", "S");
    movimento(12, "2024-03-01", "2024-05-30", 3, 10);
    item(120, 12, 17, "30.00");
    movimento(13, "2024-03-01", "2024-06-30", 4, 10);
    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = 13");
    ASSERT_EQ(saldo(1), "30.00");
    // a settled installment is money received: refused, naming it, even with the value accepted
    const QStringList antes = grupo(10) + itens(10);
    // Passing the accepted value does not get past a settled installment; that check applies with
    // or without it.
    const ExclusaoParcelas recusa = servico().excluirParcelas(10, db::Money::fromInt(30));
    EXPECT_EQ(recusa.estado, ExclusaoParcelas::Estado::Recusada);
    EXPECT_EQ(recusa.mensagem, QString::fromUtf8("Não é possível excluir as parcelas: a parcela 2 (Cód. "
                                                 "Movimento 11) já foi baixada!"));
    EXPECT_EQ(grupo(10) + itens(10), antes);
    EXPECT_EQ(saldo(1), "30.00");

    // reopened: the copies are no split, so installment 1's value is asked for before anything goes
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL WHERE COD_MOVIMENTO = 11");
    const QStringList reaberta = grupo(10) + itens(10);
    // Without an accepted value the call only reports: 30 would stay on installment 1 out of 90 in
    // the three live installments. The caller has to pass that same value back for the deletion to
    // run.
    const ExclusaoParcelas pergunta = servico().excluirParcelas(10);
    EXPECT_EQ(pergunta.estado, ExclusaoParcelas::Estado::Confirmar);
    EXPECT_EQ(pergunta.mantido, db::Money::fromInt(30));
    EXPECT_EQ(pergunta.total, db::Money::fromInt(90));
    EXPECT_EQ(grupo(10) + itens(10), reaberta);
    EXPECT_EQ(servico().excluirParcelas(10, pergunta.mantido).apagadas, 2);
    // Installments 11 and 12 are removed from the table, not flagged. Installment 13, already
    // marked deleted, is neither counted in apagadas nor touched.
    EXPECT_EQ(rows("SELECT COD_MOVIMENTO FROM TBL_MOVIMENTO WHERE CH_MOV_PARC1 = 10 ORDER BY 1"),
              (QStringList{"10", "13"}));
    EXPECT_EQ(itens(10), QStringList{"1|17|30.00|N"});
    EXPECT_EQ(count("TBL_ITENS_MOV", "CH_COD_MOVIMENTO IN (11, 12)"), 0);
    EXPECT_EQ(saldo(1), "0.00");
    // The group can be generated again.
    EXPECT_TRUE(servico().gerarPorCondicao(10, 3).feito);
    // Condition 3 splits 30.00 into two halves. The deleted number 4 does not make the group count
    // as generated, and it still shows up in this list with a total of zero.
    EXPECT_EQ(grupo(10),
              (QStringList{"1|2024-03-31|15.00|N", "2|2024-04-30|15.00|N", "4|2024-06-30|0.00|N"}));
}

// Deleting the installments of a condition's split gives installment 1 back the value that was typed, so
// that the plan can be changed without the movement shrinking; a group that is no such split keeps it.
TEST_F(ParcelasTest, ExcluirParcelasGivesASplitBackToInstallmentOneSoTheNextGenerationKeepsTheTotal) {
    // Moves the generated codes far above the ones inserted by hand in this test, which go up to
    // 5000, so that the two cannot collide.
    exec("SET GENERATOR GEN_COD_MOVIMENTO TO 10000");
    exec("SET GENERATOR GEN_COD_ITENS_MOV TO 10000");
    movimento(10, "2024-03-01", "2024-03-05");
    item(100, 10, 17, "300.00");
    item(101, 10, 18, "50.00");
    ASSERT_TRUE(servico().gerarPorCondicao(10, 4).feito);
    // The installments add up two accounts: 99.99 + 16.67 = 116.66 twice, and 100.02 + 16.66 =
    // 116.68 for the last.
    ASSERT_EQ(grupo(10),
              (QStringList{"1|2024-03-31|116.66|N", "2|2024-04-30|116.66|N", "3|2024-05-30|116.68|N"}));
    EXPECT_EQ(servico().excluirParcelas(10).apagadas, 2);
    // Each account gets its own value back. If installment 1 stayed at 116.66, the next generation
    // would split that instead of 350.00.
    EXPECT_EQ(itens(10), (QStringList{"1|17|300.00|N", "1|18|50.00|N"}));
    // The plan changed to 30/60: the whole value again.
    exec("UPDATE TBL_MOVIMENTO SET CH_COD_CONDPAG = 3 WHERE COD_MOVIMENTO = 10");
    ASSERT_TRUE(servico().gerarPorCondicao(10, 3).feito);
    EXPECT_EQ(grupo(10), (QStringList{"1|2024-03-31|175.00|N", "2|2024-04-30|175.00|N"}));
    EXPECT_EQ(servico().excluirParcelas(10).apagadas, 1);
    // The value is restored but the due date is not: it stays at 31 March, as the generation set
    // it.
    EXPECT_EQ(grupo(10), QStringList{"1|2024-03-31|350.00|N"});

    // With interest the value before it.
    condicao(11, "A", {"0|50|2|0", "30|50|2|0"});
    movimento(200, "2024-03-01", "2024-03-05");
    exec("UPDATE TBL_MOVIMENTO SET CH_COD_CONDPAG = 11 WHERE COD_MOVIMENTO = 200");
    item(2000, 200, 17, "200.00");
    ASSERT_TRUE(servico().gerarPorCondicao(200, 11).feito);
    servico().excluirParcelas(200);
    // Two installments of 102.00 were deleted or reduced, yet the result is 200.00 and not their
    // sum of 204.00: the interest is taken out again.
    EXPECT_EQ(itens(200), QStringList{"1|17|200.00|N"});

    // Provision copies, a paid installment and a value changed by hand are no split.
    const os::FixedClock relogio(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    movimento(300, "2024-03-01", "2024-03-05");
    item(3000, 300, 17, "100.00");
    Provisao p;
    p.quantidade = 3;
    ASSERT_TRUE(servico().provisionar(300, p).feito);
    movimento(400, "2024-03-01", "2024-03-05");
    item(4000, 400, 17, "300.00");
    ASSERT_TRUE(servico().gerarPorCondicao(400, 4).feito);
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-04-30', CH_COD_CONTA_FIN = 1 "
         "WHERE CH_MOV_PARC1 = 400 AND PARCELA = 2");
    movimento(500, "2024-03-01", "2024-03-05");
    item(5000, 500, 17, "300.00");
    ASSERT_TRUE(servico().gerarPorCondicao(500, 4).feito);
    // Installment 3 was 100.02. With 100.00 in its place the three add up to 299.98, and no value
    // splits into them under condition 4.
    exec("UPDATE TBL_ITENS_MOV SET VALOR = 100 WHERE CH_COD_MOVIMENTO IN "
         "(SELECT COD_MOVIMENTO FROM TBL_MOVIMENTO WHERE CH_MOV_PARC1 = 500 AND PARCELA = 3)");
    // A refusal leaves mantido and total at zero, while a question fills both. For group 500 they
    // are the 99.99 of installment 1 and the changed sum of 299.98.
    const struct {
        int cod;
        ExclusaoParcelas::Estado estado;
        const char* mantido;
        const char* total;
    } kCasos[] = {{300, ExclusaoParcelas::Estado::Confirmar, "100", "300"},
                  {400, ExclusaoParcelas::Estado::Recusada, "0", "0"},
                  {500, ExclusaoParcelas::Estado::Confirmar, "99.99", "299.98"}};
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.cod);
        const QStringList antes = itens(c.cod);
        const ExclusaoParcelas r = servico().excluirParcelas(c.cod);
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.mantido, *db::Money::fromStoredText(c.mantido));
        EXPECT_EQ(r.total, *db::Money::fromStoredText(c.total));
        // Neither a refusal nor a question may alter the items; the deletion runs in the second
        // call, which hands back the value just reported.
        EXPECT_EQ(itens(c.cod), antes);
        if (c.estado == ExclusaoParcelas::Estado::Confirmar)
            EXPECT_EQ(servico().excluirParcelas(c.cod, r.mantido).apagadas, 2);
    }
    // After acceptance installment 1 keeps the value it had, 99.99 for group 500, and does not
    // return to the 300.00 from before the split.
    EXPECT_EQ(itens(300) + itens(500), (QStringList{"1|17|100.00|N", "1|17|99.99|N"}));
    EXPECT_EQ(count("TBL_MOVIMENTO", "CH_MOV_PARC1 = 400 AND EXCLUSAO = 'N'"), 3);
}

// A provision under a header whose condition is 50/50 is no split: nothing is given back and the value
// installment 1 keeps is asked for. The split's own condition gives back even after the header's changed;
// a value accepted and changed meanwhile is asked for again.
TEST_F(ParcelasTest, ExcluirParcelasGivesBackOnlyWhatAConditionSplitWrote) {
    const os::FixedClock relogio(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    movimento(10, "2024-03-01", "2024-03-05");
    // Makes the amounts ambiguous: two provisions of 100.00 look just like 200.00 split in halves
    // by condition 3. Going by the header's condition and the values would give installment 1 a
    // wrong 200.00.
    exec("UPDATE TBL_MOVIMENTO SET CH_COD_CONDPAG = 3 WHERE COD_MOVIMENTO = 10");
    item(100, 10, 17, "100.00");
    Provisao p;
    p.quantidade = 2;
    ASSERT_TRUE(servico().provisionar(10, p).feito);
    const ExclusaoParcelas provisao = servico().excluirParcelas(10);
    EXPECT_EQ(provisao.estado, ExclusaoParcelas::Estado::Confirmar);
    EXPECT_EQ(provisao.mantido, db::Money::fromInt(100));
    EXPECT_EQ(provisao.total, db::Money::fromInt(200));
    exec("UPDATE TBL_ITENS_MOV SET VALOR = 90 WHERE COD_ITENS_MOV = 100");
    // The value accepted earlier was 100, but installment 1 now holds 90. An accepted value is
    // good only while it matches the stored one, so the call asks again with the new figure and
    // deletes nothing.
    const ExclusaoParcelas outra = servico().excluirParcelas(10, provisao.mantido);
    EXPECT_EQ(outra.estado, ExclusaoParcelas::Estado::Confirmar);
    EXPECT_EQ(outra.mantido, db::Money::fromInt(90));
    EXPECT_EQ(count("TBL_MOVIMENTO", "CH_MOV_PARC1 = 10"), 2);
    EXPECT_EQ(servico().excluirParcelas(10, outra.mantido).apagadas, 1);
    EXPECT_EQ(itens(10), QStringList{"1|17|90.00|N"});

    movimento(20, "2024-03-01", "2024-03-05");
    item(200, 20, 17, "300.00");
    ASSERT_TRUE(servico().gerarPorCondicao(20, 4).feito);
    // The generation records its condition on the installments it adds, apart from CH_COD_CONDPAG,
    // which stays empty on them. This is what still identifies the split once the header changes.
    EXPECT_EQ(count("TBL_MOVIMENTO", "CH_MOV_PARC1 = 20 AND PARCELA > 1 AND CH_CONDPAG_GERACAO = 4"), 2);
    exec("UPDATE TBL_MOVIMENTO SET CH_COD_CONDPAG = 3 WHERE COD_MOVIMENTO = 20");
    // The header now names the 50/50 condition, which does not fit three installments. The
    // recorded condition 4 does, so 300.00 comes back without a question.
    const ExclusaoParcelas devolvida = servico().excluirParcelas(20);
    EXPECT_EQ(devolvida.estado, ExclusaoParcelas::Estado::Feita);
    EXPECT_EQ(devolvida.apagadas, 2);
    EXPECT_EQ(itens(20), QStringList{"1|17|300.00|N"});
}

// A value too small for the condition's terms is refused before anything is written.
TEST_F(ParcelasTest, AValueTooSmallForTheTermsIsRefusedWritingNothing) {
    // Ten terms of 10 % each, where 0.05 would leave -0.04 for the last one.
    QStringList dez;
    for (int i = 0; i < 10; ++i)
        dez << QString("%1|10|0|0").arg(30 * i);
    condicao(13, "N", dez);
    movimento(10, "2024-03-01", "2024-03-05");
    item(100, 10, 17, "0.05");
    movimento(20, "2024-03-01", "2024-03-05");
    item(200, 20, 17, "100.00");
    // The check is made for each account, not on the total. 100.00 divides well, but 0.02 gives
    // 0.01, 0.01 and then 0.00, and that one item refuses the whole movement.
    item(201, 20, 18, "0.02");
    const QStringList antes = grupo(10) + itens(10) + grupo(20) + itens(20);
    const struct {
        int movimento, condicao;
        const char* mensagem;
    } kCasos[] = {{10, 13, "O valor não comporta 10 parcelas."}, {20, 4, "O valor não comporta 3 parcelas."}};
    for (const auto& c : kCasos) {
        const ResultadoParcelas r = servico().gerarPorCondicao(c.movimento, c.condicao);
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(grupo(10) + itens(10) + grupo(20) + itens(20), antes);
    // The condition matches any row, so the item log has to be completely empty.
    EXPECT_EQ(count("TBL_ITENS_MOV_BACKUP", "1 = 1"), 0);
}

// A sale's movement born settled on a three-term condition: once its open installments 2 and 3 exist,
// the sale reads unpaid again, written in the generation's own transaction.
TEST_F(ParcelasTest, ABornSettledMovementWithThreeTermsLeavesItsSaleUnpaid) {
    // Sale 77 starts as paid and points to movement 10, which in turn names the sale as its
    // origin.
    exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATAPAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
         "CHCONDPAG, CHCOD_MOVIMENTO) VALUES (77, 2, 'S', '2024-03-01', '2024-03-01', '2024-03-01', 501, 1, "
         "4, "
         "10)");
    movimento(10, "2024-03-01", "2024-03-01", 1, 0, "S");
    item(100, 10, 17, "90.00");
    const ResultadoParcelas r = servico().gerarPorCondicao(10, 4);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(count("TBL_MOVIMENTO", "CH_MOV_PARC1 = 10 AND BAIXA = 'N'"), 2);
    // The paid flag goes back to N because two installments are open. The payment date and the
    // link to the movement stay as they were.
    EXPECT_EQ(
        rows("SELECT PAG, CAST(DATAPAG AS VARCHAR(10)), CHCOD_MOVIMENTO FROM TBL_VENDA WHERE CODIGO = 77"),
        QStringList{"N|2024-03-01|10"});
}
