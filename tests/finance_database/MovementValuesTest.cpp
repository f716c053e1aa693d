/*
 * Follows the values the database derives as installments and items are written: the installment
 * total, the account balance, the log of item amounts and the column defaults. Items feed the
 * total of their installment, and that total reaches the balance of its account only while the
 * installment is settled and not deleted. Most checks run a list of statements in order on one
 * database and read the stored values back after each, so a case depends on those before it. The
 * last tests cover refused deletions and the keys and payment marks of origin documents.
 */
#include "FinanceFixture.h"

// Steps run in order on one database; each names what it does and the kept values after it.
struct Step {
    const char* what;
    QString sql;
    // Left out for a statement without parameters; the omitted member is then an empty list.
    FinanceTest::Params params;
};

class MovementValuesTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        contaFin(2, "BANCO A");
        contaFin(3, "BANCO B");
    }
};

// Both totals are checked after each case, since moving an item must lower one installment as well
// as raise the other.
TEST_F(MovementValuesTest, InstallmentTotalIsTheSumOfItsLiveItems) {
    parcela({.cod = 1, .tipo = "D"});
    parcela({.cod = 2, .tipo = "D"});
    struct Case {
        Step step;
        const char* total1;
        const char* total2;
    };
    // The total is 10,40 + 5,05 = 15,45, then 10,45 + 5,05 = 15,50, and 10,45 once the second item
    // is soft-deleted. Moving the first item leaves installment 1 at 0 and takes 10,45 to
    // installment 2. The two writes to VALOR_TOTAL, 999,99 and the stale 15,50, must have no
    // effect, because the column follows the items alone.
    const Case cases[] = {
        {{"item of 10,40",
          "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
          "VALUES (1, :V, 17, 1)",
          {{"V", amount("10,40")}}},
         "10,40",
         "0"},
        {{"second item of 5,05",
          "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, "
          "CH_COD_MOVIMENTO) VALUES (2, :V, 18, 1)",
          {{"V", amount("5,05")}}},
         "15,45",
         "0"},
        {{"first item changed to 10,45",
          "UPDATE TBL_ITENS_MOV SET VALOR = :V WHERE COD_ITENS_MOV = 1",
          {{"V", amount("10,45")}}},
         "15,50",
         "0"},
        {{"second item soft-deleted",
          "UPDATE TBL_ITENS_MOV SET EXCLUSAO = 'S', DT_EXCLUSAO = CURRENT_TIMESTAMP, "
          "CH_COD_USUARIO_EXCLUSAO = 1 WHERE COD_ITENS_MOV = 2"},
         "10,45",
         "0"},
        {{"first item moved to installment 2", "UPDATE TBL_ITENS_MOV SET CH_COD_MOVIMENTO = 2 WHERE "
                                               "COD_ITENS_MOV = 1"},
         "0",
         "10,45"},
        {{"direct write of 999,99",
          "UPDATE TBL_MOVIMENTO SET VALOR_TOTAL = :V WHERE COD_MOVIMENTO = 2",
          {{"V", amount("999,99")}}},
         "0",
         "10,45"},
        {{"header saved with a stale total",
          "UPDATE TBL_MOVIMENTO SET HISTORICO = 'ALTERADO', VALOR_TOTAL = :V WHERE COD_MOVIMENTO = 1",
          {{"V", amount("15,50")}}},
         "0",
         "10,45"},
        {{"item deleted physically", "DELETE FROM TBL_ITENS_MOV WHERE COD_ITENS_MOV = 1"}, "0", "0"},
    };
    for (const Case& c : cases) {
        run(c.step.sql, c.step.params);
        EXPECT_EQ(total(1), money(c.total1)) << c.step.what;
        EXPECT_EQ(total(2), money(c.total2)) << c.step.what;
    }
}

// Four open installments start on account 2, and only BAIXA makes them count: custody does not,
// and a settlement without DT_BAIXA does.
TEST_F(MovementValuesTest, BalanceCountsSettledLiveMovementsOfTheAccount) {
    parcela({.cod = 1, .tipo = "C", .contaFin = 2});
    item(1, 1, 16, "100,00");
    parcela({.cod = 2, .tipo = "D", .contaFin = 2});
    item(2, 2, 17, "30,25");
    parcela({.cod = 3, .tipo = "I", .contaFin = 2});
    item(3, 3, 18, "10,00");
    parcela({.cod = 4, .tipo = "C", .contaFin = 2});
    item(4, 4, 16, "50,00");
    struct Case {
        Step step;
        const char* saldo2;
        const char* saldo3;
    };
    // Account 2 goes to 100,00, then less 30,25 and 10,00 to 59,75. Raising the expense item to
    // 30,50 costs another 0,25; reopening the revenue takes off 100,00 and gives -40,50, so a
    // balance may be negative. Deleting the expense returns 30,50, from 59,50 to 90,00, and moving
    // the revenue leaves -10,00 there and 100,00 on account 3. Deleting that revenue's only item
    // empties its total, so account 3 falls to 0 although the movement stays settled.
    const Case cases[] = {
        {{"nothing settled", "UPDATE TBL_MOVIMENTO SET HISTORICO = 'X' WHERE COD_MOVIMENTO = 1"}, "0", "0"},
        {{"revenue settled", "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-10' WHERE "
                             "COD_MOVIMENTO = 1"},
         "100,00",
         "0"},
        {{"expense settled", "UPDATE TBL_MOVIMENTO SET BAIXA = 'S' WHERE COD_MOVIMENTO = 2"}, "69,75", "0"},
        {{"investment settled", "UPDATE TBL_MOVIMENTO SET BAIXA = 'S' WHERE COD_MOVIMENTO = 3"},
         "59,75",
         "0"},
        {{"revenue in custody only", "UPDATE TBL_MOVIMENTO SET CUSTODIA = 'S', DT_CUSTODIA = '2024-05-10' "
                                     "WHERE COD_MOVIMENTO = 4"},
         "59,75",
         "0"},
        {{"settled expense item raised",
          "UPDATE TBL_ITENS_MOV SET VALOR = :V WHERE COD_ITENS_MOV = 2",
          {{"V", amount("30,50")}}},
         "59,50",
         "0"},
        {{"revenue reopened",
          "UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL WHERE COD_MOVIMENTO = 1"},
         "-40,50",
         "0"},
        {{"revenue settled again", "UPDATE TBL_MOVIMENTO SET BAIXA = 'S' WHERE COD_MOVIMENTO = 1"},
         "59,50",
         "0"},
        {{"settled expense soft-deleted", "UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = 2"},
         "90,00",
         "0"},
        {{"settled revenue moved to the other account", "UPDATE TBL_MOVIMENTO SET CH_COD_CONTA_FIN = 3 WHERE "
                                                        "COD_MOVIMENTO = 1"},
         "-10,00",
         "100,00"},
        {{"account saved with a stale balance",
          "UPDATE TBL_CONTAS_FIN SET DESCRICAO = 'BANCO B', SALDO = :V "
          "WHERE COD_CONTAS_FIN = 3",
          {{"V", amount("999,99")}}},
         "-10,00",
         "100,00"},
        {{"settled revenue's item soft-deleted", "UPDATE TBL_ITENS_MOV SET EXCLUSAO = 'S' WHERE "
                                                 "COD_ITENS_MOV = 1"},
         "-10,00",
         "0"},
        {{"settled investment removed with its item",
          "EXECUTE BLOCK AS BEGIN DELETE FROM TBL_ITENS_MOV WHERE CH_COD_MOVIMENTO = 3; "
          "DELETE FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = 3; END"},
         "0",
         "0"},
    };
    for (const Case& c : cases) {
        run(c.step.sql, c.step.params);
        EXPECT_EQ(saldo(2), money(c.saldo2)) << c.step.what;
        EXPECT_EQ(saldo(3), money(c.saldo3)) << c.step.what;
    }
    EXPECT_EQ(saldo(1), db::Money()) << "the seeded account is untouched";
}

// Only a change of VALOR is logged. The insert, the soft delete and the change of CH_COD_CONTA
// must each leave the count alone.
TEST_F(MovementValuesTest, EachChangeOfAnItemValueLeavesOneLogRow) {
    parcela({.cod = 1, .tipo = "D", .baixa = "S", .contaFin = 2});
    item(7, 1, 17, "10,40");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_ITENS_MOV_BACKUP"), QStringList{"0"}) << "insert";

    run("UPDATE TBL_ITENS_MOV SET VALOR = :V WHERE COD_ITENS_MOV = 7", {{"V", amount("10,45")}});
    // The row names the item in COD_ITENS_MOV_EXCLUIDO although nothing was deleted, leaves the
    // user and TIPO empty, and gets a date. The date is reduced to a fixed text because its value
    // differs from run to run.
    EXPECT_EQ(rows("SELECT CH_COD_CONTA, CH_COD_MOVIMENTO, COD_ITENS_MOV_EXCLUIDO, CH_COD_USUARIO_EXCLUSAO, "
                   "TIPO, IIF(DT_EXCLUSAO IS NULL, 'sem data', 'com data') FROM TBL_ITENS_MOV_BACKUP"),
              QStringList{"17|1|7|||com data"});
    EXPECT_EQ(moneyOf("SELECT VALOR FROM TBL_ITENS_MOV_BACKUP"), money("10,45"));
    EXPECT_EQ(moneyOf("SELECT VALOR_ANTERIOR FROM TBL_ITENS_MOV_BACKUP"), money("10,40"));

    run("UPDATE TBL_ITENS_MOV SET EXCLUSAO = 'S', DT_EXCLUSAO = CURRENT_TIMESTAMP, CH_COD_USUARIO_EXCLUSAO = "
        "1 "
        "WHERE COD_ITENS_MOV = 7");
    run("UPDATE TBL_ITENS_MOV SET CH_COD_CONTA = 18 WHERE COD_ITENS_MOV = 7");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_ITENS_MOV_BACKUP"), QStringList{"1"}) << "soft delete, account";

    // The newest change has the highest key: the one the item editor annotates.
    run("UPDATE TBL_ITENS_MOV SET VALOR = :V WHERE COD_ITENS_MOV = 7", {{"V", amount("11,40")}});
    // The item is soft-deleted by now and its change is still logged. The second row must give
    // 10,45 as the previous amount, which shows that it follows the first change and not the
    // original 10,40.
    EXPECT_EQ(moneyOf("SELECT FIRST 1 VALOR_ANTERIOR FROM TBL_ITENS_MOV_BACKUP ORDER BY COD_ITENS_MOV DESC"),
              money("10,45"));
}

TEST_F(MovementValuesTest, EmptyColumnsTakeTheirDefaults) {
    struct Case {
        const char* what;
        // Usually an insert, but the case that empties the transfer mark puts an update here.
        QString insert;
        QString read;
        QString expected;
    };
    parcela({.cod = 1, .tipo = "D"});
    // Later cases lean on earlier ones: the update empties the mark of movement 6, and movement 7
    // joins the group of movement 5. A movement written without PARCELA and CH_MOV_PARC1 becomes
    // installment 1 of a group named by its own key, hence 1|5, while given values such as 2|5 are
    // kept. The item without a key is found by excluding 11 and 12, and its user 0 must have
    // become NULL.
    const Case cases[] = {
        {"item inserted with NULL state",
         "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) VALUES "
         "(11, 1, 15, 1, NULL)",
         "SELECT EXCLUSAO FROM TBL_ITENS_MOV WHERE COD_ITENS_MOV = 11", "N"},
        {"item inserted with an empty state",
         "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) VALUES "
         "(12, 1, 16, 1, '')",
         "SELECT EXCLUSAO FROM TBL_ITENS_MOV WHERE COD_ITENS_MOV = 12", "N"},
        {"item inserted without key",
         "INSERT INTO TBL_ITENS_MOV (VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, CH_COD_USUARIO_EXCLUSAO) VALUES "
         "(1, 17, 1, 0)",
         "SELECT COUNT(*) FROM TBL_ITENS_MOV WHERE COD_ITENS_MOV NOT IN (11, 12) AND CH_COD_USUARIO_EXCLUSAO "
         "IS NULL",
         "1"},
        {"bare movement, as the transfer writes it",
         "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
         "TRANSFERENCIA) "
         "VALUES (5, 'C', 1, 1, '')",
         "SELECT PARCELA || '|' || CH_MOV_PARC1 || '|' || COALESCE(TRANSFERENCIA, 'NULL') FROM TBL_MOVIMENTO "
         "WHERE "
         "COD_MOVIMENTO = 5",
         "1|5|NULL"},
        {"transfer movement keeps its mark",
         "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
         "TRANSFERENCIA) "
         "VALUES (6, 'D', 1, 1, 'S')",
         "SELECT PARCELA || '|' || TRANSFERENCIA FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = 6", "1|S"},
        {"mark emptied by a later save",
         "UPDATE TBL_MOVIMENTO SET TRANSFERENCIA = '' WHERE COD_MOVIMENTO = 6",
         "SELECT COUNT(*) FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = 6 AND TRANSFERENCIA IS NULL", "1"},
        {"later installment of a group keeps its number",
         "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
         "CH_MOV_PARC1, "
         "PARCELA) VALUES (7, 'C', 1, 2, 5, 2)",
         "SELECT PARCELA || '|' || CH_MOV_PARC1 FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = 7", "2|5"},
    };
    for (const Case& c : cases) {
        run(c.insert);
        EXPECT_EQ(rows(c.read), QStringList{c.expected}) << c.what;
    }
}

TEST_F(MovementValuesTest, RowsInUseCannotBeDeleted) {
    parcela({.cod = 1, .tipo = "D", .baixa = "S", .contaFin = 2});
    item(1, 1, 17, "10,00");
    const char* deletes[] = {
        "DELETE FROM TBL_CONTAS WHERE COD_CONTA = 17",         // an item names it
        "DELETE FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = 1",   // it still has its item
        "DELETE FROM TBL_CONTAS_FIN WHERE COD_CONTAS_FIN = 2", // a movement is settled on it
    };
    for (const char* sql : deletes) {
        try {
            run(sql);
            ADD_FAILURE() << "deleted: " << sql;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isForeignKeyViolation()) << sql << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CONTAS WHERE COD_CONTA = 17"), QStringList{"1"});
    // The refused deletes leave the settled expense counted, so the balance is still -10,00.
    EXPECT_EQ(saldo(2), money("-10,00"));
}

// The bordero and contract child rows are inserted without CODIGO, and the read-back expects the
// database to have numbered each of them 1.
TEST_F(MovementValuesTest, OriginDocumentsTakeTheirKeysAndStartUnpaid) {
    // The cheque, the contract and the bordero come first because the rows inserted after them
    // carry their key 1.
    run("INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
        "SITUACAO, STATUS, CHCLIENTE, CHEMITENTE) VALUES (1, '0001', 'BANCO', '2024-06-01', '2024-06-01', "
        "250, 'C', 'D', 'AB', 'PD', 1, 1)");
    run("INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, CHCONTRATANTE_REP1, "
        "TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, PRAZO_RECOMPRATITULOS_HORAS, "
        "QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, VL_CONTRATO, TX_ADVALOREM_INFERIOR, "
        "TX_ADVALOREM_SUPERIOR) VALUES (1, '2024-06-01', '2025-06-01', 1, 1, 0, 0, 'C', 0, 0, 0, 0, 0, 0, "
        "0, 0)");
    run("INSERT INTO TBL_BORDERO (CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
        "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) "
        "VALUES (1, 'D', '2024-06-01', '2024-06-01', 0, 'C', 0, 0, 0, 0, 'N', 'N')");
    run("INSERT INTO TBL_BORDERO_ITENS (CHBORDERO, CHCHEQUE, DT_VENCIMENTO, VL_ORIGINAL) VALUES (1, 1, "
        "'2024-06-01', :V)",
        {{"V", amount("250,00")}});
    run("INSERT INTO TBL_BORDERO_FORMASPAG (CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN) VALUES (1, :V, "
        "'2024-06-01', 1)",
        {{"V", amount("250,00")}});
    run("INSERT INTO TBL_CONTRATO_FAC_ITENS (CHCONTRATO_FAC, VL_TOTAL, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, "
        "DESCRICAO, TRIBUTADO, PAG) VALUES (1, :V, '2024-06-01', '2024-06-01', 'D', 'ITEM', 'S', '')",
        {{"V", amount("12,34")}});
    // The movement editor's write-back for origins 10 to 13.
    run("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = 40");
    run("UPDATE TBL_BORDERO_FORMASPAG SET CHCOD_MOVIMENTO = 41, PAG = 'S', DATAPAG = '2024-06-02'");
    run("UPDATE TBL_CONTRATO_FAC_ITENS SET CHCOD_MOVIMENTO = 42");
    EXPECT_EQ(rows("SELECT CODIGO, CHCOD_MOVIMENTO FROM TBL_BORDERO_ITENS"), QStringList{"1|40"});
    EXPECT_EQ(
        rows("SELECT CODIGO, CHCOD_MOVIMENTO, PAG, CAST(DATAPAG AS VARCHAR(10)) FROM TBL_BORDERO_FORMASPAG"),
        QStringList{"1|41|S|2024-06-02"});
    // The write-back set only the movement key here, so the contract item is still unpaid: the
    // empty PAG it was inserted with has become N, and DATAPAG is empty.
    EXPECT_EQ(rows("SELECT CODIGO, CHCOD_MOVIMENTO, PAG, DATAPAG FROM TBL_CONTRATO_FAC_ITENS"),
              QStringList{"1|42|N|"});
}
