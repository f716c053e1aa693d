/*
 * Checks what the database itself does with cheques, notes, receipts, cash-book sheets and the
 * settlement of orders. The first fixture adds contact 2 and a cheque helper; the one derived from
 * it builds an order tied to a group of installments and a work-list row. Cases inside a test run
 * in order on the same rows, so each expected result includes the effect of the earlier
 * statements. Refused writes are recognised by the database error and, in the settlement tests,
 * followed by a check that nothing was stored.
 */
#include "FinanceFixture.h"

class FinanceDocumentsTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        // The name is 68 characters long, more than the work list keeps: WorkRowShowsItsOrder
        // expects only the first 55.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (2, "
             "'OFICINA " +
             QString(60, 'X') + "', 'OFICINA', 1, 'J')");
    }
    // A cheque received from contact 2 for contact 1, open and pre-dated.
    void cheque(int codigo) {
        run("INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
            "SITUACAO, STATUS, SEMFUNDO, DESCRICAO_STATUS, CHCLIENTE, CHEMITENTE) VALUES (:COD, '000123', "
            "'BANCO DO BRASIL', '2024-05-10', '2024-05-10', :VALOR, 'C', 'C', 'AB', 'PD', 'N', 'PRE-DATADO', "
            "1, 2)",
            {{"COD", codigo}, {"VALOR", amount("350,00")}});
    }
};

// A history row appears on entry and whenever SITUACAO, STATUS, SEMFUNDO or DESCRICAO_STATUS
// really changes. Notes, the amount and a save with the same values add none, so the seven cases
// leave five rows.
TEST_F(FinanceDocumentsTest, TitleHistoryFollowsItsStates) {
    cheque(1);
    struct Case {
        const char* what;
        const char* sql;
        int rows;
        const char* newest; // SITUACAO|STATUS|SEMFUNDO|DESCRICAO of the newest history row
    };
    const Case cases[] = {
        {"entered", "", 1, "AB|PD|N|PRE-DATADO"},
        {"notes changed", "UPDATE TBL_CHEQUE SET OBSERVACAO = 'GUARDADO NO COFRE', VALOR = 351", 1,
         "AB|PD|N|PRE-DATADO"},
        {"deposited", "UPDATE TBL_CHEQUE SET STATUS = 'DP', DESCRICAO_STATUS = 'DEPOSITADO'", 2,
         "AB|DP|N|DEPOSITADO"},
        {"came back unpaid", "UPDATE TBL_CHEQUE SET SEMFUNDO = 'S'", 3, "AB|DP|S|DEPOSITADO"},
        {"status text only", "UPDATE TBL_CHEQUE SET DESCRICAO_STATUS = 'DEVOLVIDO MOTIVO 11'", 4,
         "AB|DP|S|DEVOLVIDO MOTIVO 11"},
        {"settled", "UPDATE TBL_CHEQUE SET SITUACAO = 'OK', DTBAIXA = '2024-05-20'", 5,
         "OK|DP|S|DEVOLVIDO MOTIVO 11"},
        {"saved unchanged", "UPDATE TBL_CHEQUE SET SITUACAO = 'OK'", 5, "OK|DP|S|DEVOLVIDO MOTIVO 11"},
    };
    for (const Case& c : cases) {
        // The first case has an empty statement and looks only at what inserting the cheque wrote.
        if (*c.sql) run(c.sql);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CHEQUE_HIST WHERE CHCHEQUE = 1"),
                  QStringList{QString::number(c.rows)})
            << c.what;
        EXPECT_EQ(
            rows("SELECT FIRST 1 SITUACAO, STATUS, SEMFUNDO, DESCRICAO FROM TBL_CHEQUE_HIST ORDER BY CODIGO "
                 "DESC"),
            QStringList{c.newest})
            << c.what;
    }
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM TBL_CHEQUE_HIST WHERE DT_CADASTRO = CURRENT_DATE AND HORA_CADASTRO IS "
             "NOT NULL"),
        QStringList{"5"});
    // Deleting the cheque must take its history along instead of being refused.
    run("DELETE FROM TBL_CHEQUE WHERE CODIGO = 1");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CHEQUE_HIST"), QStringList{"0"});
}

TEST_F(FinanceDocumentsTest, TitlesTakeTheirDefaultsAndKnownContactsOnly) {
    // A key of 0 stands for no contact and must be stored as NULL, while the 2 is kept. CODIGO and
    // DT_CADASTRO are left out, so the database has to supply both.
    run("INSERT INTO TBL_DUPLICATAS (VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO, CH_COD_CLIENTE, CHEMITENTE, "
        "CH_COD_AVALISTA1, CH_COD_AVALISTA2, DUPLICATA_NOTAPROM) VALUES (:V, 'SAO PAULO', '2024-06-10', 1, "
        "0, 0, "
        "2, 'N')",
        {{"V", amount("99,90")}});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_DUPLICATAS WHERE CODIGO > 0 AND DT_CADASTRO = CURRENT_DATE AND "
                   "CHEMITENTE IS NULL AND CH_COD_AVALISTA1 IS NULL AND CH_COD_AVALISTA2 = 2"),
              QStringList{"1"});
    run("INSERT INTO TBL_RECIBO (DATA, CHCLIENTE, VALOR, TIPO) VALUES ('2024-06-10', 1, :V, 'R')",
        {{"V", amount("99,90")}});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_RECIBO WHERE CODIGO > 0"), QStringList{"1"});

    // No contact has key 999, so the three inserts must fail. The delete must fail only because
    // the note stored above names contact 2, which makes it depend on that earlier insert.
    const char* refused[] = {
        "INSERT INTO TBL_DUPLICATAS (VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO, CH_COD_CLIENTE, CHEMITENTE) "
        "VALUES "
        "(1, 'SAO PAULO', '2024-06-10', 1, 999)",
        "INSERT INTO TBL_DUPLICATAS (VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO, CH_COD_CLIENTE, "
        "CH_COD_AVALISTA2) "
        "VALUES (1, 'SAO PAULO', '2024-06-10', 1, 999)",
        "INSERT INTO TBL_CHEQUE (NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, CHCLIENTE, "
        "CHEMITENTE) VALUES ('1', 'B', '2024-05-10', '2024-05-10', 1, 'C', 'C', 1, 999)",
        "DELETE FROM TBL_CLIENTE WHERE CODIGO = 2", // the note's guarantor
    };
    for (const char* sql : refused) {
        try {
            run(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const db::DbError& e) {
            // Checking the kind of error keeps a refusal for another reason, such as a missing
            // required column, from passing.
            EXPECT_TRUE(e.isForeignKeyViolation()) << sql << ": " << e.message().toStdString();
        }
    }
}

// Opening balances and day totals belong to the database: what a statement writes into them is
// ignored, and a sheet opens with the previous sheet's opening plus its credits and its negative
// debits. A change to an early day must therefore run through the later sheets.
TEST_F(FinanceDocumentsTest, CashBookKeepsDayTotalsAndChainsLaterSheets) {
    struct Case {
        const char* what;
        QString sql;
        QStringList sheets; // DATA|SALDOANTERIOR|ENTRADADIA|SAIDADIA
    };
    // After the debit of 30,25, day 3 opens at 100,00 - 30,25 = 69,75. The -40 added to day 1
    // lowers the openings to 60,00 and 29,75, and raising the first credit by 50 lifts them to
    // 110,00 and 79,75. The sign comes from TIPO and not from the typed number: D 30.25 is kept as
    // -30,25 and C -20 as 20,00. With the empty day 2 deleted, day 3 takes its opening of 150,00
    // from day 1.
    const Case cases[] = {
        {"first sheet",
         "INSERT INTO TBL_CAIXA (DATA, SALDOANTERIOR, ENTRADADIA, SAIDADIA) VALUES ('2024-03-01', "
         "500, 1, 1)",
         {"2024-03-01|0,00|0,00|0,00"}},
        {"credit on day 1",
         "INSERT INTO TBL_MOVCAIXA (CHDATA, DESCRICAO, TIPO, VALOR) VALUES ('2024-03-01', "
         "'TROCO INICIAL', 'C', 100)",
         {"2024-03-01|0,00|100,00|0,00"}},
        {"second sheet",
         "INSERT INTO TBL_CAIXA (DATA) VALUES ('2024-03-02')",
         {"2024-03-01|0,00|100,00|0,00", "2024-03-02|100,00|0,00|0,00"}},
        {"debit typed positive on day 2",
         "INSERT INTO TBL_MOVCAIXA (CHDATA, DESCRICAO, TIPO, VALOR) VALUES "
         "('2024-03-02', 'LANCHE', 'D', 30.25)",
         {"2024-03-01|0,00|100,00|0,00", "2024-03-02|100,00|0,00|-30,25"}},
        {"third sheet",
         "INSERT INTO TBL_CAIXA (DATA) VALUES ('2024-03-03')",
         {"2024-03-01|0,00|100,00|0,00", "2024-03-02|100,00|0,00|-30,25", "2024-03-03|69,75|0,00|0,00"}},
        {"credit typed negative on day 3",
         "INSERT INTO TBL_MOVCAIXA (CHDATA, DESCRICAO, TIPO, VALOR) VALUES "
         "('2024-03-03', 'VENDA', 'C', -20)",
         {"2024-03-01|0,00|100,00|0,00", "2024-03-02|100,00|0,00|-30,25", "2024-03-03|69,75|20,00|0,00"}},
        {"line added to day 1",
         "INSERT INTO TBL_MOVCAIXA (CHDATA, DESCRICAO, TIPO, VALOR) VALUES ('2024-03-01', "
         "'SANGRIA', 'D', -40)",
         {"2024-03-01|0,00|100,00|-40,00", "2024-03-02|60,00|0,00|-30,25", "2024-03-03|29,75|20,00|0,00"}},
        {"day 1 line changed",
         "UPDATE TBL_MOVCAIXA SET VALOR = 150 WHERE DESCRICAO = 'TROCO INICIAL'",
         {"2024-03-01|0,00|150,00|-40,00", "2024-03-02|110,00|0,00|-30,25", "2024-03-03|79,75|20,00|0,00"}},
        {"day 2 line moved to day 3",
         "UPDATE TBL_MOVCAIXA SET CHDATA = '2024-03-03' WHERE DESCRICAO = 'LANCHE'",
         {"2024-03-01|0,00|150,00|-40,00", "2024-03-02|110,00|0,00|0,00", "2024-03-03|110,00|20,00|-30,25"}},
        {"day 1 line deleted",
         "DELETE FROM TBL_MOVCAIXA WHERE DESCRICAO = 'SANGRIA'",
         {"2024-03-01|0,00|150,00|0,00", "2024-03-02|150,00|0,00|0,00", "2024-03-03|150,00|20,00|-30,25"}},
        {"sheet saved with stale totals",
         "UPDATE TBL_CAIXA SET SALDOANTERIOR = 0, ENTRADADIA = 0, SAIDADIA = 0 "
         "WHERE DATA = '2024-03-03'",
         {"2024-03-01|0,00|150,00|0,00", "2024-03-02|150,00|0,00|0,00", "2024-03-03|150,00|20,00|-30,25"}},
        {"empty day 2 deleted",
         "DELETE FROM TBL_CAIXA WHERE DATA = '2024-03-02'",
         {"2024-03-01|0,00|150,00|0,00", "2024-03-03|150,00|20,00|-30,25"}},
    };
    for (const Case& c : cases) {
        run(c.sql);
        EXPECT_EQ(table("SELECT DATA, SALDOANTERIOR, ENTRADADIA, SAIDADIA FROM TBL_CAIXA ORDER BY DATA"),
                  c.sheets)
            << c.what;
    }
    try {
        // Day 3 still holds the VENDA and LANCHE lines, so the foreign key must refuse this.
        run("DELETE FROM TBL_CAIXA WHERE DATA = '2024-03-03'");
        ADD_FAILURE() << "a sheet with lines was deleted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
    }
}

// An order of 100,00 for contact 2 whose receivable is a group of three installments of 100,00, the
// first already settled on account 3.
class BatchSettlementTest : public FinanceDocumentsTest {
protected:
    void SetUp() override {
        FinanceDocumentsTest::SetUp();
        contaFin(3, "BANCO B");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'ABC-1234', 2)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (1, 'REVISAO', "
             "'S-1', "
             "'A', 300)");
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, DATAIN, CANCELADA) VALUES (1, 2, "
             "1, 4, "
             "'2024-05-02', 'N')");
        // One service at 300 gives the order total shown in the work row, equal to the three
        // installments together.
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 300)");
        for (int p = 1; p <= 3; ++p) {
            // Installment 21 is settled on account 3; 22 and 23 stay open, and their 0 account and
            // empty date are written as NULL.
            parcela({.cod = 20 + p,
                     .tipo = "C",
                     .baixa = p == 1 ? "S" : "N",
                     .contaFin = p == 1 ? 3 : 0,
                     .dtBaixa = p == 1 ? "2024-05-10" : "",
                     .grupo = 21,
                     .parcela = p,
                     .contato = 2});
            item(20 + p, 20 + p, 16, "100,00");
        }
        // The link holds the group key, which is the key of the first installment, so settling the
        // order reaches all three rows.
        exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 21 WHERE CODIGO = 1");
        exec("INSERT INTO TBL_BAIXA (CHOS) VALUES (1)");
    }
    // The settlement of a work-list row on the program's date `dia`.
    void baixa(int row, int order, const QDate& dia = QDate(2024, 6, 3)) {
        run("EXECUTE PROCEDURE BAIXA_OS(:BAIXA, :OS, :DIA)", {{"BAIXA", row}, {"OS", order}, {"DIA", dia}});
    }
};

TEST_F(BatchSettlementTest, WorkRowShowsItsOrder) {
    // Only CHOS was inserted; the other columns are filled in by the database. OFICINA and its
    // space take 8 characters and 47 of the 60 X follow, so the name is cut at 55.
    EXPECT_EQ(table("SELECT CODIGO, CHOS, PLACA, CLIENTE, TOTAL, PAG FROM TBL_BAIXA"),
              QStringList{"1|1|ABC-1234|OFICINA " + QString(47, 'X') + "|300,00|N"});
    try {
        run("INSERT INTO TBL_BAIXA (CHOS) VALUES (999)");
        ADD_FAILURE() << "unknown order accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("O.S. 999 não encontrada!")) << e.message().toStdString();
    }
    try {
        run("UPDATE TBL_BAIXA SET CHOS = 999");
        ADD_FAILURE() << "unknown order accepted";
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(rows("SELECT CODIGO, CHOS FROM TBL_BAIXA"), QStringList{"1|1"});
}

TEST_F(BatchSettlementTest, SettlesTheOpenInstallmentsOnTheDefaultAccount) {
    baixa(1, 1);
    // Installment 21 keeps its own account and date. The other two take account 1 and the date
    // passed in, so account 1 gains 2 x 100,00 while account 3 stays at the 100,00 it had.
    EXPECT_EQ(rows("SELECT COD_MOVIMENTO, BAIXA, CH_COD_CONTA_FIN, CAST(DT_BAIXA AS VARCHAR(10)) FROM "
                   "TBL_MOVIMENTO ORDER BY 1"),
              (QStringList{"21|S|3|2024-05-10", "22|S|1|2024-06-03", "23|S|1|2024-06-03"}));
    EXPECT_EQ(rows("SELECT PAG, CAST(DATAPAG AS VARCHAR(10)) FROM TBL_OS"), QStringList{"S|2024-06-03"});
    EXPECT_EQ(rows("SELECT PAG FROM TBL_BAIXA"), QStringList{"S"});
    EXPECT_EQ(saldo(1), money("200,00"));
    EXPECT_EQ(saldo(3), money("100,00"));
    // Settling again another day changes nothing, the order's payment date included.
    baixa(1, 1, QDate(2024, 6, 4));
    EXPECT_EQ(saldo(1), money("200,00"));
    EXPECT_EQ(rows("SELECT PAG, CAST(DATAPAG AS VARCHAR(10)) FROM TBL_OS"), QStringList{"S|2024-06-03"});
}

// An order whose money would be in no account: without a movement, or with its group deleted.
TEST_F(BatchSettlementTest, AnOrderWithoutALiveMovementIsRefusedByName) {
    // The statements add up: the group is still deleted when the second one also unlinks the
    // order.
    for (const char* sem :
         {"UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S'", "UPDATE TBL_OS SET CHCOD_MOVIMENTO = NULL"}) {
        SCOPED_TRACE(sem);
        run(sem);
        try {
            baixa(1, 1);
            ADD_FAILURE() << "settled an order without a movement";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains("A O.S. 1 não tem movimentação financeira"))
                << e.message().toStdString();
        }
        EXPECT_EQ(rows("SELECT PAG, DATAPAG FROM TBL_OS"), QStringList{"N|"});
        // A refusal must leave no partial settlement: 21 remains settled as it was and the other
        // two remain open.
        EXPECT_EQ(rows("SELECT COD_MOVIMENTO, BAIXA FROM TBL_MOVIMENTO ORDER BY 1"),
                  (QStringList{"21|S", "22|N", "23|N"}));
        EXPECT_EQ(rows("SELECT PAG FROM TBL_BAIXA"), QStringList{"N"});
    }
}

TEST_F(BatchSettlementTest, WithoutADefaultAccountNothingIsWritten) {
    // A value of 0 means no default account, which the settlement needs for the open installments.
    exec("UPDATE TBL_CONFIG SET VALOR_CONFIG = '0' WHERE ITEM_CONFIG = 'BANCO_PD'");
    // For order 999 the message must name the order and not the missing account, so an unknown
    // order is the problem reported when both apply.
    for (int order : {1, 999}) {
        try {
            baixa(1, order);
            ADD_FAILURE() << "settled order " << order;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(order == 1 ? "Não existe conta bancária padrão" : "O.S. 999"))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(rows("SELECT COD_MOVIMENTO, BAIXA FROM TBL_MOVIMENTO ORDER BY 1"),
              (QStringList{"21|S", "22|N", "23|N"}));
    EXPECT_EQ(rows("SELECT PAG FROM TBL_OS"), QStringList{"N"});
    EXPECT_EQ(rows("SELECT PAG FROM TBL_BAIXA"), QStringList{"N"});
    EXPECT_EQ(saldo(1), db::Money());
}
