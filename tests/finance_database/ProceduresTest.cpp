/*
 * Checks the database's finance report procedures against one small ledger whose totals can be
 * added up by hand. SetUp fills that ledger before each test through the base fixture's helpers;
 * the tests then query a procedure and compare its rows, read as text joined by "|", or its money
 * values. The same installments are seen in three ways: by settlement date, by due date while
 * still open, and by due date whether settled or not. Changing an amount or a date in SetUp
 * therefore shifts expected rows in several tests at once.
 */
#include "FinanceFixture.h"

#include <QMap>

#include <algorithm>

// Two financial accounts; revenue, fixed and variable expense (and one with no expense kind) and
// investment groups; "C", "D" and "I" installments settled, open, in custody and soft-deleted, a
// transfer pair and one settlement of the year before. Totals in the comments are worked out by hand.
class FinanceReportsTest : public FinanceTest {
protected:
    // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand.
    // Groups go in before the chart entries that name them, and entries before the items booked on
    // them.
    void SetUp() override {
        FinanceTest::SetUp();
        contaFin(2, "BANCO A");
        contaFin(3, "BANCO B");
        exec(
            "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (11, 'RECEITAS SERVICOS', 'C')");
        // TIPO_DESPESA decides where an expense is reported: F ends up in the fixed cost block and
        // is shown as DF in the cash flow rows, V in the variable cost block and as DV.
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (12, 'DESPESAS "
             "FIXAS', 'D', 'F')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (13, 'DESPESAS "
             "VARIAVEIS', 'D', 'V')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (14, 'APLICACOES', 'I')");
        // With no expense kind, this group is shown as plain D in the cash flow rows, yet the
        // income statement counts it among the variable costs.
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (15, 'OUTRAS "
             "DESPESAS', 'D', '')");
        // Each string is a whole VALUES list: entry code, description, group code. Entries 1 and 2
        // share group 11, so reports by entry give two rows where reports by group give one.
        const char* entries[] = {"1, 'MAO DE OBRA', 11",  "2, 'PECAS VENDIDAS', 11", "3, 'ALUGUEL', 12",
                                 "4, 'COMPRA PECAS', 13", "5, 'POUPANCA', 14",       "6, 'DIVERSAS', 15"};
        for (const char* e : entries)
            exec(
                QString("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (%1)").arg(e));

        // revenue: settled in January and February, open, in custody, soft-deleted, the year before
        parcela({.cod = 1,
                 .tipo = "C",
                 .baixa = "S",
                 .contaFin = 2,
                 .vencimento = "2024-01-10",
                 .dtBaixa = "2024-01-10"});
        // The arguments are item code, installment, chart entry and amount. Installment 1 is split
        // over two entries: 100,00 + 50,25 gives the 150,25 seen in January.
        item(1, 1, 1, "100,00");
        item(2, 1, 2, "50,25");
        parcela({.cod = 2,
                 .tipo = "C",
                 .baixa = "S",
                 .contaFin = 3,
                 .vencimento = "2024-01-20",
                 .dtBaixa = "2024-02-05"});
        // Due in January but settled in February, so these 200,00 tell the two dates apart:
        // settlement reports put them in February, the due date forecast in January.
        item(3, 2, 1, "200,00");
        parcela({.cod = 3, .tipo = "C", .vencimento = "2024-03-15"});
        // No settlement is given, so this one belongs to the open reports and stays out of the
        // balances.
        item(4, 3, 1, "80,00");
        parcela({.cod = 4,
                 .tipo = "C",
                 .contaFin = 2,
                 .vencimento = "2024-03-20",
                 .custodia = "S",
                 .dtCustodia = "2024-03-01"});
        // Custody names an account and a date but does not settle: the 40,00 are still open, due
        // in March, and not part of account 2's balance.
        item(5, 4, 2, "40,00");
        parcela({.cod = 5,
                 .tipo = "C",
                 .baixa = "S",
                 .contaFin = 2,
                 .vencimento = "2024-01-10",
                 .dtBaixa = "2024-01-10",
                 .exclusao = "S"});
        // Same account and dates as installment 1, so a report that ignored the deletion flag
        // would show 1149,25 instead of 150,25 on 2024-01-10.
        item(6, 5, 1, "999,00");
        parcela({.cod = 15,
                 .tipo = "C",
                 .baixa = "S",
                 .contaFin = 2,
                 .vencimento = "2023-12-31",
                 .dtBaixa = "2023-12-31"});
        // Settled one day before 2024 starts: it counts in the balance of account 2 but must stay
        // out of every range that begins on 2024-01-01.
        item(7, 15, 1, "10,00");
        // expenses: fixed settled, variable and kindless settled, open, settled with a deleted item,
        // soft-deleted open
        parcela({.cod = 6,
                 .tipo = "D",
                 .baixa = "S",
                 .contaFin = 2,
                 .vencimento = "2024-01-05",
                 .dtBaixa = "2024-01-10"});
        // Due on the 5th and settled on the 10th: the daily settlement report joins it with
        // installment 1 in one row, while the daily forecast gives each a row of its own.
        item(8, 6, 3, "300,00");
        parcela({.cod = 7,
                 .tipo = "D",
                 .baixa = "S",
                 .contaFin = 2,
                 .vencimento = "2024-02-10",
                 .dtBaixa = "2024-02-15"});
        item(9, 7, 4, "120,50");
        // A second entry of another group: 120,50 + 10,00 makes the 130,50 of the variable cost
        // block.
        item(10, 7, 6, "10,00");
        parcela({.cod = 8, .tipo = "D", .vencimento = "2024-02-28"});
        item(11, 8, 4, "60,00");
        parcela({.cod = 9,
                 .tipo = "D",
                 .baixa = "S",
                 .contaFin = 3,
                 .vencimento = "2024-02-15",
                 .dtBaixa = "2024-02-15"});
        item(12, 9, 3, "25,00");
        item(13, 9, 4, "70,00");
        // The item is flagged after its insert, while installment 9 itself stays live. It
        // therefore counts with 25,00 and not with 95,00.
        exec("UPDATE TBL_ITENS_MOV SET EXCLUSAO = 'S' WHERE COD_ITENS_MOV = 13");
        parcela({.cod = 14, .tipo = "D", .vencimento = "2024-03-01", .exclusao = "S"});
        // If the deletion flag were ignored, these 45,00 would turn up as a March expense in the
        // open and forecast reports.
        item(14, 14, 3, "45,00");
        // investments: settled, open
        parcela({.cod = 10,
                 .tipo = "I",
                 .baixa = "S",
                 .contaFin = 3,
                 .vencimento = "2024-03-10",
                 .dtBaixa = "2024-03-10"});
        item(15, 10, 5, "500,00");
        parcela({.cod = 11, .tipo = "I", .vencimento = "2024-04-01"});
        item(16, 11, 5, "200,00");
        // a transfer of 1000 from account 2 to account 3
        parcela({.cod = 12,
                 .tipo = "D",
                 .baixa = "S",
                 .contaFin = 2,
                 .vencimento = "2024-02-01",
                 .dtBaixa = "2024-02-01",
                 .transferencia = "S"});
        // Entry 15 takes the outgoing half and entry 16 the incoming one. Nothing else is settled
        // on 2024-02-01, which gives the tests a day that holds transfers alone.
        item(17, 12, 15, "1000,00");
        parcela({.cod = 13,
                 .tipo = "C",
                 .baixa = "S",
                 .contaFin = 3,
                 .vencimento = "2024-02-01",
                 .dtBaixa = "2024-02-01",
                 .transferencia = "S"});
        item(18, 13, 16, "1000,00");
    }
    // Works on a copy, so the caller's list keeps its order.
    static QStringList sorted(QStringList l) {
        l.sort();
        return l;
    }
};

// A balance runs over all years, so the 10,00 of 2023 count, and so do both halves of the
// transfer, which the income statement leaves out.
TEST_F(FinanceReportsTest, AccountBalancesFollowTheFixture) {
    // 2: 150,25 + 10,00 - 300,00 - 130,50 - 1000,00; 3: 200,00 - 25,00 - 500,00 + 1000,00
    EXPECT_EQ(saldo(2), money("-1270,25"));
    EXPECT_EQ(saldo(3), money("675,00"));
}

TEST_F(FinanceReportsTest, ChartEntrySummaryInItsThreeModes) {
    // One chart entry and one base day, with the totals expected for that day, for its month up to
    // that day and for its year up to that day.
    struct Case {
        int conta;
        const char* base;
        const char* dia;
        const char* mes;
        const char* ano;
    };
    // For entry 1 on 2024-02-05, day and month both give 200,00, and the year adds January's
    // 100,00 to make 300,00.
    const Case cases[] = {
        {1, "2024-02-05", "200,00", "200,00", "300,00"}, // 10,00 of 2023 and the deleted 999,00 left out
        {1, "2024-01-10", "100,00", "100,00", "100,00"},
        {1, "2024-03-31", "0,00", "0,00", "300,00"},     // open and in custody not counted
        {3, "2024-02-15", "25,00", "25,00", "325,00"},   // month from the 1st, year from January 1st
        {4, "2024-02-15", "120,50", "120,50", "120,50"}, // the deleted item of 70,00 left out
        {5, "2024-03-10", "500,00", "500,00", "500,00"},
        {15, "2024-02-01", "1000,00", "1000,00", "1000,00"}, // the transfer's own entry
    };
    for (const Case& c : cases) {
        const QDate base = QDate::fromString(c.base, Qt::ISODate);
        // The mode picks which of the three totals is filled: D the day, M the month, A the year.
        // The other two columns must come back as zero, so each case runs three times.
        for (const char* modo : {"D", "M", "A"}) {
            db::Transaction t(&Modulo->Conect);
            db::Query q(&Modulo->Conect, &t);
            // DIA appears three times on purpose: it is the single day as well as the end of the
            // month range and of the year range.
            q.setSQL(
                "SELECT TOTAL_DIARIO, TOTAL_MENSAL, TOTAL_ANUAL FROM RESUMO_CONTA(:CONTA, :DIA, :INI_MES, "
                ":DIA, :INI_ANO, :DIA, :MODO)");
            q.ParamByName("CONTA").setAsInteger(c.conta);
            q.ParamByName("DIA").setAsDate(base);
            q.ParamByName("INI_MES").setAsDate(QDate(base.year(), base.month(), 1));
            q.ParamByName("INI_ANO").setAsDate(QDate(base.year(), 1, 1));
            q.ParamByName("MODO").setAsString(modo);
            q.Open();
            // An ASSERT, not an EXPECT, since the field checks below need a row to read.
            ASSERT_EQ(q.RecordCount(), 1);
            const QString m = modo;
            EXPECT_EQ(q.Fields(0).AsMoney(), money(m == "D" ? c.dia : "0"))
                << c.conta << " " << c.base << modo;
            EXPECT_EQ(q.Fields(1).AsMoney(), money(m == "M" ? c.mes : "0"))
                << c.conta << " " << c.base << modo;
            EXPECT_EQ(q.Fields(2).AsMoney(), money(m == "A" ? c.ano : "0"))
                << c.conta << " " << c.base << modo;
        }
    }
}

TEST_F(FinanceReportsTest, IncomeStatementBlocksWithoutTransfers) {
    // Revenue is 100,00 + 50,25 + 200,00 = 350,25. The block total is repeated on each of its
    // group rows, as block 2 shows with 130,50 twice.
    EXPECT_EQ(table("SELECT ORDEM_GRUPO, NOME_GRUPO, TOTAL_GRUPO, NOME_GRUPO_RD, TOTAL_GRUPO_RD "
                    "FROM DEMONSTRATIVO_RESULTADO('2024-01-01', '2024-12-31')"),
              (QStringList{"1|RECEITAS|350,25|RECEITAS SERVICOS|350,25",
                           "2|CUSTOS VARIÁVEIS|130,50|DESPESAS VARIAVEIS|120,50",
                           "2|CUSTOS VARIÁVEIS|130,50|OUTRAS DESPESAS|10,00",
                           "3|CUSTOS FIXOS|325,00|DESPESAS FIXAS|325,00",
                           "4|INVESTIMENTOS|500,00|APLICACOES|500,00"}));
    // Both ends of the range count; a block without amounts has no row.
    EXPECT_EQ(
        table("SELECT ORDEM_GRUPO, TOTAL_GRUPO, NOME_GRUPO_RD FROM DEMONSTRATIVO_RESULTADO('2024-01-10', "
              "'2024-02-05')"),
        (QStringList{"1|350,25|RECEITAS SERVICOS", "3|300,00|DESPESAS FIXAS"}));
    // The day of the transfer: an empty result shows that neither half reaches the statement.
    EXPECT_TRUE(table("SELECT * FROM DEMONSTRATIVO_RESULTADO('2024-02-01', '2024-02-01')").isEmpty());
}

// Ordinary installments booked on the transfer entries: the statement never lists the transfer groups,
// so their amounts stay out of the blocks as well, and each block's groups add up to its total.
TEST_F(FinanceReportsTest, IncomeStatementGroupsAddUpToTheirBlocksTotal) {
    parcela({.cod = 16,
             .tipo = "C",
             .baixa = "S",
             .contaFin = 2,
             .vencimento = "2024-01-15",
             .dtBaixa = "2024-01-15"});
    // One installment mixes a transfer entry with a normal one: just the 5,00 may reach the
    // revenue block, taking it from 350,25 to 355,25. The 40,00 must not show up in the block
    // total either.
    item(19, 16, 16, "40,00");
    item(20, 16, 1, "5,00");
    parcela({.cod = 17,
             .tipo = "D",
             .baixa = "S",
             .contaFin = 2,
             .vencimento = "2024-01-15",
             .dtBaixa = "2024-01-15"});
    // Without the transfer flag on its installment, this item can be told apart by its entry
    // alone; the variable cost block must stay at 130,50.
    item(21, 17, 15, "7,00");
    const QStringList linhas =
        table("SELECT ORDEM_GRUPO, TOTAL_GRUPO, NOME_GRUPO_RD, TOTAL_GRUPO_RD FROM "
              "DEMONSTRATIVO_RESULTADO('2024-01-01', '2024-12-31') WHERE NOME_GRUPO_RD <> 'TRANSF. ENTRE "
              "CONTAS-BANCO' ORDER BY ORDEM_GRUPO, NOME_GRUPO_RD");
    EXPECT_EQ(linhas, (QStringList{"1|355,25|RECEITAS SERVICOS|355,25", "2|130,50|DESPESAS VARIAVEIS|120,50",
                                   "2|130,50|OUTRAS DESPESAS|10,00", "3|325,00|DESPESAS FIXAS|325,00",
                                   "4|500,00|APLICACOES|500,00"}));
    // Keyed by block number: group amounts are added up, while the block total is simply
    // overwritten, as it is the same on each row. Block 2 gives 120,50 + 10,00 against 130,50.
    QMap<QString, db::Money> somas, totais;
    for (const QString& l : linhas) {
        const QStringList c = l.split('|');
        somas[c[0]] += money(qPrintable(c[3]));
        totais[c[0]] = money(qPrintable(c[1]));
    }
    EXPECT_EQ(somas, totais);
    // The query above filters the transfer group out by name, so its absence from the statement
    // needs this check of its own.
    EXPECT_EQ(table("SELECT COUNT(*) FROM DEMONSTRATIVO_RESULTADO('2024-01-01', '2024-12-31') WHERE "
                    "NOME_GRUPO_RD = 'TRANSF. ENTRE CONTAS-BANCO'"),
              QStringList{"0"});
}

TEST_F(FinanceReportsTest, MonthlyCashFlowMatrices) {
    struct Case {
        const char* procedure;
        const char* tipo;
        // First month and number of months: 4 and 9 cover April to December, 1 and 3 stop at
        // March. The result still has twelve month columns, with zeros outside the range.
        int mesIni;
        int meses;
        QStringList rows; // key columns, then January to December
    };
    // Pads the month columns: two amounts written out plus ten zeros make twelve.
    const QString z = "0,00";
    // Procedures ending in DT_VENC take open installments by due month, the others settled ones by
    // settlement month. An entry or group with no amount in the range has no row.
    const Case cases[] = {
        {"FLUXO_CAIXA_MES_CONTA",
         "C",
         1,
         12,
         {"1|MAO DE OBRA|RECEITAS SERVICOS|C|100,00|200,00|" + QStringList(10, z).join('|'),
          "2|PECAS VENDIDAS|RECEITAS SERVICOS|C|50,25|" + QStringList(11, z).join('|')}},
        {"FLUXO_CAIXA_MES_CONTA",
         "D",
         1,
         12,
         {"3|ALUGUEL|DESPESAS FIXAS|DF|300,00|25,00|" + QStringList(10, z).join('|'),
          "4|COMPRA PECAS|DESPESAS VARIAVEIS|DV|0,00|120,50|" + QStringList(10, z).join('|'),
          "6|DIVERSAS|OUTRAS DESPESAS|D|0,00|10,00|" + QStringList(10, z).join('|')}},
        {"FLUXO_CAIXA_MES_CONTA",
         "I",
         1,
         12,
         {"5|POUPANCA|APLICACOES|I|0,00|0,00|500,00|" + QStringList(9, z).join('|')}},
        // February only: January's amounts are 0 and an entry with none left out
        {"FLUXO_CAIXA_MES_CONTA",
         "C",
         2,
         1,
         {"1|MAO DE OBRA|RECEITAS SERVICOS|C|0,00|200,00|" + QStringList(10, z).join('|')}},
        {"FLUXO_CAIXA_MES_GRUPO",
         "C",
         1,
         12,
         {"11|RECEITAS SERVICOS|C|150,25|200,00|" + QStringList(10, z).join('|')}},
        {"FLUXO_CAIXA_MES_GRUPO",
         "D",
         1,
         2,
         {"12|DESPESAS FIXAS|DF|300,00|25,00|" + QStringList(10, z).join('|'),
          "13|DESPESAS VARIAVEIS|DV|0,00|120,50|" + QStringList(10, z).join('|'),
          "15|OUTRAS DESPESAS|D|0,00|10,00|" + QStringList(10, z).join('|')}},
        {"FLUXO_CAIXA_MES_GRUPO", "D", 1, 1, {"12|DESPESAS FIXAS|DF|300,00|" + QStringList(11, z).join('|')}},
        // open ones by due month; custody is not settlement
        {"FLUXO_CAIXA_MES_CONTA_DT_VENC",
         "C",
         1,
         12,
         {"1|MAO DE OBRA|RECEITAS SERVICOS|C|0,00|0,00|80,00|" + QStringList(9, z).join('|'),
          "2|PECAS VENDIDAS|RECEITAS SERVICOS|C|0,00|0,00|40,00|" + QStringList(9, z).join('|')}},
        {"FLUXO_CAIXA_MES_CONTA_DT_VENC",
         "I",
         4,
         9,
         {"5|POUPANCA|APLICACOES|I|0,00|0,00|0,00|200,00|" + QStringList(8, z).join('|')}},
        {"FLUXO_CAIXA_MES_CONTA_DT_VENC", "I", 1, 3, {}},
        {"FLUXO_CAIXA_MES_GRUPO_DT_VENC",
         "C",
         1,
         12,
         {"11|RECEITAS SERVICOS|C|0,00|0,00|120,00|" + QStringList(9, z).join('|')}},
        {"FLUXO_CAIXA_MES_GRUPO_DT_VENC",
         "D",
         1,
         12,
         {"13|DESPESAS VARIAVEIS|DV|0,00|60,00|" + QStringList(10, z).join('|')}},
    };
    // Both sides are sorted because the query sets no order, so row order is not tested here.
    for (const Case& c : cases)
        EXPECT_EQ(sorted(table(QString("SELECT * FROM %1(2024, '%2', %3, %4)")
                                   .arg(c.procedure, c.tipo)
                                   .arg(c.mesIni)
                                   .arg(c.meses))),
                  sorted(c.rows))
            << c.procedure << " " << c.tipo << " " << c.mesIni << "+" << c.meses;
    // Another year has nothing.
    EXPECT_TRUE(table("SELECT * FROM FLUXO_CAIXA_MES_GRUPO(2025, 'C', 1, 12)").isEmpty());
}

TEST_F(FinanceReportsTest, RevenueAndExpenseByPeriod) {
    struct Case {
        const char* procedure;
        const char* de;
        const char* ate;
        // Order matters here: as text, "01/2024" would come before "12/2023".
        QStringList rows; // MESANO|SOMA_D|SOMA_I|SOMA_R[|DATA], in the order returned
    };
    // The plain procedures go by settlement, ABERTO takes open installments by due date, and PREV
    // takes both by due date. February shows the difference: expenses are 155,50 settled, 60,00
    // open and 215,50 forecast.
    const Case cases[] = {
        {"RECEITA_DESPESA_DIA",
         "2024-01-01",
         "2024-12-31",
         {"2024/01/10|300,00|0,00|150,25", "2024/02/05|0,00|0,00|200,00", "2024/02/15|155,50|0,00|0,00",
          "2024/03/10|0,00|500,00|0,00"}},
        {"RECEITA_DESPESA_DIA",
         "2024-01-10",
         "2024-02-05",
         {"2024/01/10|300,00|0,00|150,25", "2024/02/05|0,00|0,00|200,00"}},
        {"RECEITA_DESPESA",
         "2024-01-01",
         "2024-12-31",
         {"01/2024|300,00|0,00|150,25|2024-01-01", "02/2024|155,50|0,00|200,00|2024-02-01",
          "03/2024|0,00|500,00|0,00|2024-03-01"}},
        // ordered by date across the turn of the year
        {"RECEITA_DESPESA",
         "2023-12-01",
         "2024-01-31",
         {"12/2023|0,00|0,00|10,00|2023-12-01", "01/2024|300,00|0,00|150,25|2024-01-01"}},
        {"RECEITA_DESPESA_ANO",
         "2023-01-01",
         "2024-12-31",
         {"2023|0,00|0,00|10,00", "2024|455,50|500,00|350,25"}},
        {"RECEITA_DESPESA_DIA_ABERTO",
         "2024-01-01",
         "2024-12-31",
         {"2024/02/28|60,00|0,00|0,00", "2024/03/15|0,00|0,00|80,00", "2024/03/20|0,00|0,00|40,00",
          "2024/04/01|0,00|200,00|0,00"}},
        {"RECEITA_DESPESA_MES_ABERTO",
         "2024-01-01",
         "2024-12-31",
         {"02/2024|60,00|0,00|0,00|2024-02-01", "03/2024|0,00|0,00|120,00|2024-03-01",
          "04/2024|0,00|200,00|0,00|2024-04-01"}},
        {"RECEITA_DESPESA_ANO_ABERTO", "2024-01-01", "2024-12-31", {"2024|60,00|200,00|120,00"}},
        {"RECEITA_DESPESA_PREV_DIA",
         "2024-01-01",
         "2024-02-15",
         {"2024/01/05|300,00|0,00|0,00", "2024/01/10|0,00|0,00|150,25", "2024/01/20|0,00|0,00|200,00",
          "2024/02/10|130,50|0,00|0,00", "2024/02/15|25,00|0,00|0,00"}},
        {"RECEITA_DESPESA_PREV_MES",
         "2024-01-01",
         "2024-12-31",
         {"01/2024|300,00|0,00|350,25|2024-01-01", "02/2024|215,50|0,00|0,00|2024-02-01",
          "03/2024|0,00|500,00|120,00|2024-03-01", "04/2024|0,00|200,00|0,00|2024-04-01"}},
        {"RECEITA_DESPESA_PREV_ANO", "2024-01-01", "2024-12-31", {"2024|515,50|700,00|470,25"}},
    };
    // Compared unsorted, so the order in which the procedure returns its rows is part of the test.
    for (const Case& c : cases)
        EXPECT_EQ(table(QString("SELECT * FROM %1('%2', '%3')").arg(c.procedure, c.de, c.ate)), c.rows)
            << c.procedure << " " << c.de << " " << c.ate;
}
