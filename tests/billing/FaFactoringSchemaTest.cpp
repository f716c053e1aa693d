/*
 * Checks the rules that the database itself keeps for borderôs, using plain SQL with no window
 * involved. Tests write titles and contract items, then read back the money columns, which they
 * mostly never set themselves: the amounts of each title and the totals on its borderô. Inserts,
 * updates, moves between borderôs and deletes must all leave the totals in step with the rows. The
 * remaining tests cover refused duplicates, refused deletes and keys drawn from generators.
 * Amounts are compared as text, so a cent of rounding shows up exactly.
 */
#include "DbError.h"
#include "FaFactoringFixture.h"
#include "RaisedException.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Money of one title, as text with a decimal point: compra|ori_compra|advalorem|iof|liquido|diferenca|base.
const char* const kFaTituloMoney =
    "CAST(VL_COMPRA AS VARCHAR(20)) || '|' || CAST(VL_ORI_COMPRA AS VARCHAR(20)) "
    "|| '|' || CAST(VL_ADVALOREM AS VARCHAR(20)) || '|' || CAST(VL_IOF AS "
    "VARCHAR(20)) || '|' || CAST(VL_LIQUIDO AS VARCHAR(20)) || '|' || "
    "CAST(VL_DIFERENCA AS VARCHAR(20)) || '|' || CAST(VL_BASE_PIS_COFINS AS "
    "VARCHAR(20))";

// The borderô's panel: original|liquido|debitos|creditos|debitos ja trib.|creditos ja trib.|recompra|
// liquido operacao|liquido liberado|diferenca liberado.
const char* const kFaPainel =
    "SELECT CAST(VL_ORIGINAL AS VARCHAR(20)) || '|' || CAST(VL_LIQUIDO AS VARCHAR(20)) || '|' || "
    "CAST(VL_DEBITOS_GERAL AS VARCHAR(20)) || '|' || CAST(VL_CREDITOS_GERAL AS VARCHAR(20)) || '|' || "
    "CAST(VL_DEBITOS_GERAL_JATRIBUTADO AS VARCHAR(20)) || '|' || CAST(VL_CREDITOS_GERAL_JATRIBUTADO AS "
    "VARCHAR(20)) || '|' || CAST(VL_RECOMPRA AS VARCHAR(20)) || '|' || CAST(VL_LIQUIDO_OPERACAO AS "
    "VARCHAR(20)) "
    "|| '|' || CAST(VL_LIQUIDO_LIBERADO AS VARCHAR(20)) || '|' || CAST(VL_DIFERENCA_LIBERADO AS VARCHAR(20)) "
    "FROM TBL_BORDERO WHERE CODIGO = %1";

// Each title sum of the borderô against the sum over its rows, column by column.
const char* const kFaSomasDivergentes =
    "SELECT COUNT(*) FROM TBL_BORDERO B WHERE B.CODIGO = %1 AND NOT ("
    "B.VL_ORIGINAL = (SELECT COALESCE(SUM(VL_ORIGINAL), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = "
    "B.CODIGO) "
    "AND B.VL_COMPRA = (SELECT COALESCE(SUM(VL_COMPRA), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = "
    "B.CODIGO) "
    "AND B.VL_ORI_COMPRA = (SELECT COALESCE(SUM(VL_ORI_COMPRA), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = "
    "B.CODIGO) "
    "AND B.VL_ADVALOREM = (SELECT COALESCE(SUM(VL_ADVALOREM), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = "
    "B.CODIGO) "
    "AND B.VL_IOF = (SELECT COALESCE(SUM(VL_IOF), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = B.CODIGO) "
    "AND B.VL_DESPESAS = (SELECT COALESCE(SUM(VL_DESPESAS), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = "
    "B.CODIGO) "
    "AND B.VL_DESC = (SELECT COALESCE(SUM(VL_DESC), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = B.CODIGO) "
    "AND B.VL_ACRESCIMO = (SELECT COALESCE(SUM(VL_ACRESCIMO), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = "
    "B.CODIGO) "
    "AND B.VL_DIFERENCA = (SELECT COALESCE(SUM(VL_DIFERENCA), 0) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = "
    "B.CODIGO) "
    "AND B.VL_BASE_PIS_COFINS = (SELECT COALESCE(SUM(VL_BASE_PIS_COFINS), 0) FROM TBL_BORDERO_ITENS WHERE "
    "CHBORDERO = B.CODIGO))";

class FaFactoringSchemaTest : public FaFactoringTest {
protected:
    // A title with only the value and the ad valorem rate: its net value is V less V x rate.
    void titulo(int codigo, int bordero, const char* valor, const char* advalorem) {
        // The title row refers to the cheque through CHCHEQUE, so the cheque is inserted first.
        // Both get the same key, which is why %1 appears twice in the insert.
        cheque(codigo);
        exec(QString("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL, TX_ADVALOREM, "
                     "STATUS_CALC) VALUES (%1, %2, %1, %3, %4, 'A')")
                 .arg(codigo)
                 .arg(bordero)
                 .arg(valor, advalorem));
    }
    // Joining with || yields null as soon as one part is null, so a match also proves that all ten
    // panel columns hold a value. A borderô that does not exist gives an empty string.
    QString painel(int bordero) { return rows(QString(kFaPainel).arg(bordero)).value(0); }
    // The filter on CODIGO picks one borderô, so the result is 1 when a stored sum differs from
    // its rows and 0 when they agree. COALESCE makes the expected sum 0 for a borderô without
    // titles. VL_LIQUIDO is not among the compared columns; the panel text covers it.
    int divergentes(int bordero) { return rows(QString(kFaSomasDivergentes).arg(bordero)).value(0).toInt(); }
};

TEST_F(FaFactoringSchemaTest, ATitlesMoneyIsRoundedOnceHalvesAwayFromZeroWithIofDaysCapped) {
    // The inputs are text because they are pasted into the SQL as they stand, which lets a case
    // pass NULL as well as a number. The last member lists the seven amounts in the order of
    // kFaTituloMoney.
    struct Case {
        const char* what;
        const char* valor;
        const char* txTotal;
        const char* txAdvalorem;
        const char* txIof;
        const char* txIofAdic;
        const char* dias;
        const char* despesas;
        const char* desc;
        const char* acrescimo;
        const char* money;
    };
    // The first case, worked through: 1000 x 4.337% = 43.37, leaving 956.63; ad valorem is 10.00.
    // The IOF rate is 0.0041 x 45 days + 0.38 = 0.5645%, so 5.645 rounds to 5.65. Net is 956.63 -
    // 10.00 - 5.65 - 5.00 of expenses = 935.98, the difference is 1000 - 935.98 = 64.02, and the
    // base is 43.37 + 10.00 = 53.37. At 400 days the rate stops at 0.0082 x 365 + 0.38 = 3.373%,
    // giving 33.73; uncapped it would be 36.60.
    const Case cases[] = {
        {"worked title, IOF 5.645", "1000.00", "4.337", "1.00", "0.0041", "0.38", "45", "5.00", "NULL",
         "NULL", "43.37|956.63|10.00|5.65|935.98|64.02|53.37"},
        {"every half cent goes up", "12.50", "1", "1.00", "0", "1", "0", "NULL", "NULL", "NULL",
         "0.13|12.37|0.13|0.13|12.11|0.39|0.26"},
        {"a negative half cent goes down", "-12.50", "1", "1.00", "0", "1", "0", "NULL", "NULL", "NULL",
         "-0.13|-12.37|-0.13|-0.13|-12.11|-0.39|-0.26"},
        {"a rate whose binary value lies under the half", "100.00", "1.005", "0", "0.0041", "0.382", "30",
         "NULL", "NULL", "NULL", "1.01|98.99|0.00|0.51|98.48|1.52|1.01"},
        {"IOF at 365 days", "1000.00", "0", "0", "0.0082", "0.38", "365", "NULL", "NULL", "NULL",
         "0.00|1000.00|0.00|33.73|966.27|33.73|0.00"},
        {"IOF past 365 days counts 365", "1000.00", "0", "0", "0.0082", "0.38", "400", "NULL", "NULL", "NULL",
         "0.00|1000.00|0.00|33.73|966.27|33.73|0.00"},
        {"expenses, discount and addition", "500.00", "2", "0.50", "0", "0", "10", "3.00", "2.00", "10.00",
         "10.00|490.00|2.50|0.00|492.50|7.50|12.50"},
        {"empty rates and days", "200.00", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL",
         "0.00|200.00|0.00|0.00|200.00|0.00|0.00"},
    };
    int codigo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++codigo;
        cheque(codigo);
        // The first arg() fills both %1 marks, the eight-argument call fills %2 to %9, and the
        // last one fills %10. The grouping matters, since each arg() call takes the lowest marks
        // still open.
        exec(QString(
                 "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL, TX_COMPRA_TOTAL, "
                 "TX_ADVALOREM, TX_IOF, TX_IOF_ADIC, QTD_DIAS_TOTAL, VL_DESPESAS, VL_DESC, VL_ACRESCIMO, "
                 "STATUS_CALC) VALUES (%1, 1, %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, 'A')")
                 .arg(codigo)
                 .arg(c.valor, c.txTotal, c.txAdvalorem, c.txIof, c.txIofAdic, c.dias, c.despesas, c.desc)
                 .arg(c.acrescimo));
        // Only %1 is filled here, with the column list. The title's key goes into the remaining %2
        // at each comparison, so one text serves both checks.
        const QString money =
            QString("SELECT %1 FROM TBL_BORDERO_ITENS WHERE CODIGO = %2").arg(kFaTituloMoney);
        EXPECT_EQ(rows(money.arg(codigo)), QStringList{c.money}) << "at insert";
        // The same money when the title arrives empty and is filled by an update.
        exec(QString("UPDATE TBL_BORDERO_ITENS SET VL_ORIGINAL = 0, TX_COMPRA_TOTAL = NULL WHERE CODIGO = %1")
                 .arg(codigo));
        // The amounts were reset through a value of 0 and a null rate, so a match now can only
        // come from a recalculation on update. The other rates and the days are still those of the
        // insert.
        exec(QString("UPDATE TBL_BORDERO_ITENS SET VL_ORIGINAL = %2, TX_COMPRA_TOTAL = %3 WHERE CODIGO = %1")
                 .arg(codigo)
                 .arg(c.valor, c.txTotal));
        EXPECT_EQ(rows(money.arg(codigo)), QStringList{c.money}) << "after an update";
    }
    // All eight titles sit in borderô 1, the negative one included, so its totals are also checked
    // over a mixed set of rows.
    EXPECT_EQ(divergentes(1), 0);
}

// Amounts are recalculated on an update but STATUS_CALC is not. The new rate gives 1000 x 6.09% =
// 60.90 while the status stays 'A', and a status set to 'F' survives a later change of due date
// and days.
TEST_F(FaFactoringSchemaTest, StatusCalcStaysAsWrittenWhenDatesAndRatesChange) {
    titulo(1, 1, "1000.00", "1.00");
    exec("UPDATE TBL_BORDERO_ITENS SET DT_VENCIMENTO = '2026-04-01', DT_PREVBAIXA = '2026-04-03', "
         "QTD_DIAS_TOTAL = 60, TX_COMPRA_TOTAL = 6.09 WHERE CODIGO = 1");
    EXPECT_EQ(rows("SELECT STATUS_CALC, CAST(VL_COMPRA AS VARCHAR(20)) FROM TBL_BORDERO_ITENS"),
              QStringList{"A|60.90"});
    exec("UPDATE TBL_BORDERO_ITENS SET STATUS_CALC = 'F' WHERE CODIGO = 1");
    exec("UPDATE TBL_BORDERO_ITENS SET DT_VENCIMENTO = '2026-05-01', QTD_DIAS_TOTAL = 90 WHERE CODIGO = 1");
    EXPECT_EQ(rows("SELECT STATUS_CALC FROM TBL_BORDERO_ITENS"), QStringList{"F"});
}

// The steps build on one another, so each expected panel includes the effect of the steps before
// it. Adding or reordering a step means working out the panels of the later ones again.
TEST_F(FaFactoringSchemaTest, ThePanelOfOldAndNewBorderoFollowsTitlesAndItems) {
    struct Step {
        const char* what;
        QString sql;
        const char* painel1;
        const char* painel2;
    };
    // Borderô 2 stays at zero until a step moves something into it.
    const char* const vazio = "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00";
    cheque(1);
    cheque(2);
    // After the fifth step: titles are worth 1500 and net 1480. Taxed items give the operation's
    // net, 1480 - 50 + 20 = 1450. Repurchase is debits less credits, 100 - 40 = 60. The released
    // amount takes off the untaxed items and the repurchase, 1450 - 30 + 10 - 60 = 1370, and the
    // last column is 1500 - 1370 = 130. Retagging the debit of 50 as untaxed raises the
    // operation's net to 2490 later on, yet leaves the released 2360 alone. Repurchase turns
    // negative, -40, once only its credit is left.
    const Step steps[] = {
        {"title 1000 at 1% ad valorem",
         "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL, TX_ADVALOREM) "
         "VALUES (1, 1, 1, 1000, 1)",
         "1000.00|990.00|0.00|0.00|0.00|0.00|0.00|990.00|990.00|10.00", vazio},
        {"title 500 at 2% ad valorem",
         "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL, TX_ADVALOREM) "
         "VALUES (2, 1, 2, 500, 2)",
         "1500.00|1480.00|0.00|0.00|0.00|0.00|0.00|1480.00|1480.00|20.00", vazio},
        {"taxed debit 50",
         "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (1, '2026-02-02', '2026-02-02', 'D', 50, 'X', 1, 1, "
         "'S')",
         "1500.00|1480.00|50.00|0.00|0.00|0.00|0.00|1430.00|1430.00|70.00", vazio},
        {"taxed credit 20",
         "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (2, '2026-02-02', '2026-02-02', 'C', 20, 'X', 1, 1, "
         "'S')",
         "1500.00|1480.00|50.00|20.00|0.00|0.00|0.00|1450.00|1450.00|50.00", vazio},
        {"untaxed debit 30, untaxed credit 10, repurchase debit 100 and credit 40",
         "EXECUTE BLOCK AS BEGIN "
         "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (3, '2026-02-02', '2026-02-02', 'D', 30, 'X', 1, 1, "
         "'N'); "
         "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (4, '2026-02-02', '2026-02-02', 'C', 10, 'X', 1, 1, "
         "'N'); "
         "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (5, '2026-02-02', '2026-02-02', 'D', 100, 'X', 1, 1, "
         "'R'); "
         "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (6, '2026-02-02', '2026-02-02', 'C', 40, 'X', 1, 1, "
         "'R'); "
         "END",
         "1500.00|1480.00|50.00|20.00|30.00|10.00|60.00|1450.00|1370.00|130.00", vazio},
        {"an item of no borderô",
         "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, "
         "CHCONTRATO_FAC, TRIBUTADO) VALUES (7, '2026-02-02', '2026-02-02', 'D', 900, 'X', 1, 'S')",
         "1500.00|1480.00|50.00|20.00|30.00|10.00|60.00|1450.00|1370.00|130.00", vazio},
        {"first title raised to 2000", "UPDATE TBL_BORDERO_ITENS SET VL_ORIGINAL = 2000 WHERE CODIGO = 1",
         "2500.00|2470.00|50.00|20.00|30.00|10.00|60.00|2440.00|2360.00|140.00", vazio},
        {"the taxed debit becomes untaxed",
         "UPDATE TBL_CONTRATO_FAC_ITENS SET TRIBUTADO = 'N' WHERE CODIGO = 1",
         "2500.00|2470.00|0.00|20.00|80.00|10.00|60.00|2490.00|2360.00|140.00", vazio},
        {"a movement written back changes nothing",
         "UPDATE TBL_CONTRATO_FAC_ITENS SET CHCOD_MOVIMENTO = 77, PAG = 'S' WHERE CODIGO = 1",
         "2500.00|2470.00|0.00|20.00|80.00|10.00|60.00|2490.00|2360.00|140.00", vazio},
        {"the repurchase debit moves to borderô 2",
         "UPDATE TBL_CONTRATO_FAC_ITENS SET CHBORDERO = 2 WHERE CODIGO = 5",
         "2500.00|2470.00|0.00|20.00|80.00|10.00|-40.00|2490.00|2460.00|40.00",
         "0.00|0.00|0.00|0.00|0.00|0.00|100.00|0.00|-100.00|100.00"},
        {"the second title moves to borderô 2", "UPDATE TBL_BORDERO_ITENS SET CHBORDERO = 2 WHERE CODIGO = 2",
         "2000.00|1980.00|0.00|20.00|80.00|10.00|-40.00|2000.00|1970.00|30.00",
         "500.00|490.00|0.00|0.00|0.00|0.00|100.00|490.00|390.00|110.00"},
        {"the taxed credit leaves its borderô",
         "UPDATE TBL_CONTRATO_FAC_ITENS SET CHBORDERO = NULL WHERE CODIGO = 2",
         "2000.00|1980.00|0.00|0.00|80.00|10.00|-40.00|1980.00|1950.00|50.00",
         "500.00|490.00|0.00|0.00|0.00|0.00|100.00|490.00|390.00|110.00"},
        {"the first title deleted", "DELETE FROM TBL_BORDERO_ITENS WHERE CODIGO = 1",
         "0.00|0.00|0.00|0.00|80.00|10.00|-40.00|0.00|-30.00|30.00",
         "500.00|490.00|0.00|0.00|0.00|0.00|100.00|490.00|390.00|110.00"},
        {"the repurchase credit deleted", "DELETE FROM TBL_CONTRATO_FAC_ITENS WHERE CODIGO = 6",
         "0.00|0.00|0.00|0.00|80.00|10.00|0.00|0.00|-70.00|70.00",
         "500.00|490.00|0.00|0.00|0.00|0.00|100.00|490.00|390.00|110.00"},
        {"a stale panel written over borderô 1",
         "UPDATE TBL_BORDERO SET VL_ORIGINAL = 999, VL_RECOMPRA = 5, VL_LIQUIDO_LIBERADO = 1, OBS = 'SALVO' "
         "WHERE CODIGO = 1",
         "0.00|0.00|0.00|0.00|80.00|10.00|0.00|0.00|-70.00|70.00",
         "500.00|490.00|0.00|0.00|0.00|0.00|100.00|490.00|390.00|110.00"},
    };
    // Both borderôs are read after every step, because a row that moves has to leave the old
    // totals as well as enter the new ones. The last step writes wrong totals straight into
    // borderô 1 and expects the panel to come back unchanged.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        exec(s.sql);
        EXPECT_EQ(painel(1), s.painel1);
        EXPECT_EQ(painel(2), s.painel2);
        EXPECT_EQ(divergentes(1), 0);
        EXPECT_EQ(divergentes(2), 0);
    }
}

TEST_F(FaFactoringSchemaTest, ATitleTwiceInABorderoAndABorderoInUseCannotBeDeleted) {
    titulo(1, 1, "100.00", "0");
    // The same title in another borderô only once the client bought it back; twice in one never.
    const QString outro =
        "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL) VALUES (2, 2, 1, 100)";
    // ADD_FAILURE is reached only if the insert goes through. The comparison covers just the start
    // of the message, up to the colon, so the wording after it is free to change.
    try {
        exec(outro);
        ADD_FAILURE() << "a title held by two borderôs";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(db::raisedText(e).startsWith(QString::fromUtf8("O título nº 1 já está no borderô nº 1:")))
            << e.message().toStdString();
    }
    const QString recomprado = "UPDATE TBL_CHEQUE SET SITUACAO = 'OK', STATUS = 'RE' WHERE CODIGO = 1";
    exec(recomprado);
    exec(outro);
    // The cheque is put back into the bought-back state so that the next insert gets past the
    // check on titles held elsewhere. The refusal then has to come from the unique key on borderô
    // and title, which isUniqueViolation() confirms.
    exec(recomprado);
    try {
        exec(
            "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL) VALUES (3, 1, 1, 100)");
        ADD_FAILURE() << "a title twice in a borderô";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
    }
    // The refused insert must leave no trace in the totals: borderô 1 still counts its single
    // title of 100.
    EXPECT_EQ(painel(1), "100.00|100.00|0.00|0.00|0.00|0.00|0.00|100.00|100.00|0.00");

    bordero(3);
    item(1, 3, "D", "S", "10");
    bordero(4);
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN) "
         "VALUES (1, 4, 10, '2026-02-02', 1)");
    // Each of these borderôs is held by a different kind of row: 1 by a title, 3 by a contract
    // item and 4 by a payment form. Borderô 5 below has none of them, and its delete goes through.
    for (int b : {1, 3, 4}) {
        SCOPED_TRACE(b);
        try {
            exec(QString("DELETE FROM TBL_BORDERO WHERE CODIGO = %1").arg(b));
            ADD_FAILURE() << "a borderô in use deleted";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
        }
    }
    bordero(5);
    exec("DELETE FROM TBL_BORDERO WHERE CODIGO = 5");
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_BORDERO ORDER BY CODIGO"), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(FaFactoringSchemaTest, KeysComeFromTheirGeneratorsAndTheSettingsRowIsSeededEmpty) {
    // Only CODIGO has a value; the four empty parts after it show that the settings row starts
    // without company, rates or interest type.
    EXPECT_EQ(rows("SELECT CODIGO, CHCONTRATADA, TX_COMPRA, TX_IOF, TIPO_JUROS FROM TBL_CONFIG_FAC"),
              QStringList{"1||||"});
    const char* generators[] = {"GEN_COD_CONTRATO_FAC",      "GEN_COD_CONTRATO_FAC_ITENS",
                                "GEN_COD_BORDERO",           "GEN_COD_BORDERO_ITENS",
                                "GEN_COD_BORDERO_FORMASPAG", "GEN_COD_BORDERO_ITENS_HIST"};
    // GEN_ID with a step of 0 reads a generator without advancing it. They still stand at 0
    // although the base fixture has inserted rows, because those inserts named their keys.
    for (const char* g : generators)
        EXPECT_EQ(rows(QString("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g)), QStringList{"0"}) << g;
    cheque(1);
    // The title goes into borderô 2 so that borderô 1 stays free to be deleted. That delete is
    // needed because the generator's first key is 1, which the base fixture has already used.
    exec("INSERT INTO TBL_BORDERO_ITENS (CHBORDERO, CHCHEQUE, VL_ORIGINAL) VALUES (2, 1, 100)");
    exec("DELETE FROM TBL_BORDERO WHERE CODIGO = 1");
    // CHBORDEROITENS = 1 relies on the title above having received the first generated key.
    exec("INSERT INTO TBL_BORDERO_ITENS_HIST (CHBORDEROITENS, TIPO_ORIGEM, VL_COBRANCA) "
         "VALUES (1, 'Prorrogado', 12.5)");
    exec("INSERT INTO TBL_BORDERO (CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, TX_ADVALOREM, "
         "QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) "
         "VALUES ('C', '2026-02-02', '2026-02-02', 3, 'C', 1, 0, 0, 0, 'N', 'N')");
    EXPECT_EQ(rows("SELECT MAX(CODIGO) FROM TBL_BORDERO_ITENS"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT CODIGO, TIPO_ORIGEM FROM TBL_BORDERO_ITENS_HIST"), QStringList{"1|Prorrogado"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_BORDERO WHERE CODIGO = 1"), QStringList{"1"});
    // One insert without a key moved the generator from 0 to 1, so a key is drawn once per row.
    EXPECT_EQ(rows("SELECT GEN_ID(GEN_COD_BORDERO, 0) FROM RDB$DATABASE"), QStringList{"1"});
}

} // namespace
