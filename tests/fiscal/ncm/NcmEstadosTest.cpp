/*
 * Checks the per-state tax rows of an NCM on two levels: plain functions that validate a code,
 * round a rate and copy the first row over the others, and a generator that writes the rows to the
 * test database. The database cases insert their own NCM and filter row counts by its key. They
 * call the generator several times on one NCM, because its return value is the number of rows
 * added by that call, not the total.
 */
#include "NcmEstados.h"
#include "CoreFixture.h"
#include "DbError.h"
#include "ModuloU.h"

#include <gtest/gtest.h>

using db::Money;
using ncm::LinhaEstado;

namespace {
// The parse result is dereferenced unchecked, so pass only text that parses as an amount, with a
// comma before the decimals.
Money ncmValor(const char* texto) {
    return *Money::fromStoredText(texto);
}
} // namespace

// Length and content both count: "870899" is all digits but six long, while "8 " and "-1" have an
// accepted length but a character that is no digit.
TEST(NcmRegrasTest, CodeMustBeTwoOrEightDigits) {
    const struct {
        const char* codigo;
        bool valido;
    } casos[] = {{"84", true},  {"87089990", true},  {"870899", false}, {"8", false},
                 {"", false},   {"8708999A", false}, {"8 ", false},     {"870899901", false},
                 {"-1", false}, {"8708.999", false}};
    for (const auto& c : casos)
        EXPECT_EQ(ncm::codigoValido(c.codigo), c.valido) << c.codigo;
}

// 33,3349 catches rounding in steps: through three decimals it would become 33,335 and then 33,34,
// where a single rounding gives 33,33.
TEST(NcmRegrasTest, RatesAreRoundedOnceToTwoDecimalsHalvesAwayFromZero) {
    const struct {
        const char* digitado;
        const char* gravado;
    } casos[] = {{"40,125", "40,13"},  {"40,124", "40,12"}, {"0,005", "0,01"},
                 {"33,3349", "33,33"}, {"-1,005", "-1,01"}, {"18", "18"}};
    for (const auto& c : casos)
        EXPECT_EQ(ncm::arredonda(ncmValor(c.digitado)), ncmValor(c.gravado)) << c.digitado;
}

// A group key of 0 means no group and leaves the other row's key alone. The ST flag and both rates
// are copied even when zero: "sem grupos" turns 17 and 10 into 0. The state is kept.
TEST(NcmRegrasTest, CopyOfTheFirstRowTakesItsGroupsOnlyWhereItHasOne) {
    // Keys 7, 8 and 9 differ from each other and from the keys copied in, so a group written to
    // the wrong field shows.
    const LinhaEstado outra{"SP", "N", ncmValor("17"), ncmValor("10"), 7, 8, 9};
    const struct {
        const char* caso;
        LinhaEstado primeira;
        LinhaEstado esperada; // what the other row becomes
    } casos[] = {
        {"consumidor final só",
         {"AC", "S", ncmValor("18"), ncmValor("40,5"), 0, 3, 0},
         {"SP", "S", ncmValor("18"), ncmValor("40,5"), 7, 3, 9}},
        {"sem grupos", {"AC", "N", Money(), Money(), 0, 0, 0}, {"SP", "N", Money(), Money(), 7, 8, 9}},
        {"todos",
         {"AC", "S", ncmValor("12"), ncmValor("1"), 1, 2, 3},
         {"SP", "S", ncmValor("12"), ncmValor("1"), 1, 2, 3}},
        {"devolução só",
         {"AC", "N", ncmValor("4"), Money(), 0, 0, 5},
         {"SP", "N", ncmValor("4"), Money(), 7, 8, 5}},
    };
    for (const auto& c : casos) {
        // The copy changes the list in place, so each case builds a new one.
        QVector<LinhaEstado> linhas{c.primeira, outra};
        ncm::copiaPrimeira(linhas);
        EXPECT_EQ(linhas[0], c.primeira) << c.caso;
        EXPECT_EQ(linhas[1], c.esperada) << c.caso;
    }
    // An empty list has no first row to read and must come back empty.
    QVector<LinhaEstado> vazia;
    ncm::copiaPrimeira(vazia);
    EXPECT_TRUE(vazia.isEmpty());
}

class NcmEstadosTest : public CoreTest {
protected:
    // Draws the key from the generator before the insert, so the caller has it for its own
    // filters.
    int novoNcm(const QString& codigo) {
        const int chave = scalar("select gen_id(COD_CLASSIF_FISCAL, 1) from RDB$DATABASE").toInt();
        exec(
            QString("insert into TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO) "
                    "values (%1, '%2', 'TESTE', 87)")
                .arg(chave)
                .arg(codigo));
        return chave;
    }
    int linhas(int ncm) {
        return scalar(QString("select count(*) from TBL_NF_NCM_ITENS_TRIBICMS where CH_CLASFISCAL_NCM = %1")
                          .arg(ncm))
            .toInt();
    }
    // The table holds municipalities, many to a state, hence the distinct.
    int estados() { return scalar("select count(distinct SIGLA_UF) from TBL_NF_MUNICIPIO_IBGE").toInt(); }
};

TEST_F(NcmEstadosTest, EveryMissingStateGetsItsRowOnceAndALostRowReturns) {
    // The counts below rest on 28 states, EX among them, so the test stops here if the table holds
    // another number.
    ASSERT_EQ(estados(), 28);
    const int n = novoNcm("87089990");
    EXPECT_EQ(ncm::geraLinhasEstado(&Modulo->Conect, n, db::WriteKind::Insert), 28);
    // Equal min and max of ST prove one value in all rows, count of a column skips nulls, so 0
    // means no group set, and 28 distinct states in 28 rows rule out duplicates.
    EXPECT_EQ(rows(QString("select count(*), min(ST), max(ST), cast(sum(IVA_N19) as varchar(20)), "
                           "cast(sum(ALIQUOTA_ICMS_INTERNO_DESTINO) as varchar(20)), "
                           "count(CH_GRUPOTRIBICMS_ST), count(CH_GRUPOTRIBICMS_CONSFINAL), "
                           "count(CH_GRUPOTRIBICMS_DEVOLUCAO), count(distinct ESTADO) "
                           "from TBL_NF_NCM_ITENS_TRIBICMS where CH_CLASFISCAL_NCM = %1")
                       .arg(n)),
              QStringList{"28|N|N|0.00|0.00|0|0|0|28"});
    EXPECT_EQ(scalar(QString("select count(*) from TBL_NF_NCM_ITENS_TRIBICMS where CH_CLASFISCAL_NCM = %1 "
                             "and ESTADO = 'EX'")
                         .arg(n))
                  .toInt(),
              1);
    // The keys follow the states' order.
    EXPECT_EQ(
        rows(QString("select first 2 ESTADO from TBL_NF_NCM_ITENS_TRIBICMS where CH_CLASFISCAL_NCM = %1 "
                     "order by CODIGO")
                 .arg(n)),
        (QStringList{"AC", "AL"}));

    EXPECT_EQ(ncm::geraLinhasEstado(&Modulo->Conect, n, db::WriteKind::Insert), 0);
    EXPECT_EQ(linhas(n), 28);

    // Gives AC values unlike the generated N and 0.00, so a later overwrite would be seen.
    exec(QString("update TBL_NF_NCM_ITENS_TRIBICMS set ST = 'S', IVA_N19 = 40 where CH_CLASFISCAL_NCM = %1 "
                 "and ESTADO = 'AC'")
             .arg(n));
    exec(QString(
             "delete from TBL_NF_NCM_ITENS_TRIBICMS where CH_CLASFISCAL_NCM = %1 and ESTADO in ('SP', 'RJ')")
             .arg(n));
    EXPECT_EQ(ncm::geraLinhasEstado(&Modulo->Conect, n, db::WriteKind::Insert), 2);
    EXPECT_EQ(linhas(n), 28);
    // Rows kept are left as they were.
    EXPECT_EQ(rows(QString("select ST, cast(IVA_N19 as varchar(20)) from TBL_NF_NCM_ITENS_TRIBICMS where "
                           "CH_CLASFISCAL_NCM = %1 "
                           "and ESTADO = 'AC'")
                       .arg(n)),
              QStringList{"S|40.00"});
    // Another NCM's rows are its own.
    const int outro = novoNcm("84");
    EXPECT_EQ(ncm::geraLinhasEstado(&Modulo->Conect, outro, db::WriteKind::Insert), 28);
    EXPECT_EQ(linhas(n), 28);
}

TEST_F(NcmEstadosTest, AnInterruptedGenerationLeavesNoRowAtAll) {
    const int n = novoNcm("87089990");
    // A state the database refuses halfway through the states.
    exec("alter table TBL_NF_NCM_ITENS_TRIBICMS add constraint NCM_CK_TESTE check (ESTADO <> 'PR')");
    // AC and AL sort before PR, so rows written ahead of the refusal have to be undone for the
    // count to be 0.
    EXPECT_THROW(ncm::geraLinhasEstado(&Modulo->Conect, n, db::WriteKind::Insert), db::DbError);
    EXPECT_EQ(linhas(n), 0);
    exec("alter table TBL_NF_NCM_ITENS_TRIBICMS drop constraint NCM_CK_TESTE");
    // With the constraint gone, the full 28 shows that the failed run left nothing that blocks a
    // retry.
    EXPECT_EQ(ncm::geraLinhasEstado(&Modulo->Conect, n, db::WriteKind::Insert), 28);
}
