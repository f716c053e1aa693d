// The report procedures over the 10,000 installments of the postings benchmark (settled on one account,
// spread over 2024), each against one plain GROUP BY statement giving the same rows. Each statement is
// run several times after a warm-up; the best time counts. Prints both times and their ratio.
#include "Postings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Fills a scratch database with the installments from Postings.h, then times report procedures
// against plain GROUP BY statements. main posts the rows once and hands both SQL texts of each
// Pair to best(), which returns the fastest time and the row count. The statements only read, so
// they can share one database and one connection. The exit code rests on the ratios alone: a pair
// that counts must stay within 1.5, while differing row counts are just reported.
constexpr int kRuns = 7;

struct Timing {
    double seconds;
    int rows;
};

// Each run gets a new transaction and query. The clock covers opening the statement and walking to
// the last row, since a time taken after Open alone could miss rows still to be fetched.
Timing best(db::Database& d, const QString& sql) {
    Timing t{1e9, 0};
    // Goes to kRuns inclusive, which makes eight runs: run 0 is left out of the minimum and seven
    // count.
    for (int run = 0; run <= kRuns; ++run) {
        db::Transaction tr(&d);
        db::Query q(&d, &tr);
        q.setSQL(sql);
        QElapsedTimer timer;
        timer.start();
        q.Open();
        int rows = 0;
        for (; !q.Eof(); q.Next())
            ++rows;
        const double s = double(timer.nsecsElapsed()) / 1e9;
        if (run > 0) t.seconds = std::min(t.seconds, s); // the first run warms the cache
        t.rows = rows;
    }
    return t;
}

// `name` is more than a label: main looks for the word "three" in it to decide whether the pair
// counts towards the exit code.
struct Pair {
    const char* name;
    QString procedure;
    QString plain;
};

// Ends inside the where clause with a trailing space, so that users can append "and ...". The
// FLUXO_CAIXA_MES_CONTA entry cuts this text at the first lower-case "where" to put two more joins
// in between, so that word must not appear earlier.
const QString kSettledItems =
    "from TBL_ITENS_MOV I join TBL_MOVIMENTO M on M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO "
    "where I.EXCLUSAO = 'N' and M.EXCLUSAO = 'N' and M.BAIXA = 'S' ";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IONBF, 0);
    finance_bench::readCount(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + "/velk-finance-procedures-bench-XXXXXX");
    const QString path = finance_bench::copyTemplate(folder, "REPORTS.FDB");
    db::Database d;
    d.Open(TModulo::connectParams(path));
    // The balances play no part here: posted in one go without them.
    d.ExecuteImmediate("ALTER TRIGGER TBL_MOVIMENTO_SALDO INACTIVE");
    // The first false leaves VALOR_TOTAL to the triggers that are still active; the plain
    // statement for RECEITA_DESPESA_DIA sums that column. The second puts all rows into a single
    // transaction with one commit.
    finance_bench::post(d, false, false);

    // Both texts of a pair should give the same rows. For RESUMO_CONTA, the left join and coalesce
    // keep chart entries without settled items, with a total of 0. Its three periods nest (31
    // December, December, 2024), so one pass over the year serves all three sums. Of the posted
    // rows, the expense query finds chart entries 2 and 3, the ones of kind 'D'. The daily query
    // groups by days that have rows: installment i falls on day i % 366 after 1 January, so a
    // count below 366 leaves days out of the plain result.
    const Pair pairs[] = {
        {"RESUMO_CONTA, every chart entry, one mode",
         "select C.COD_CONTA, (select TOTAL_ANUAL from RESUMO_CONTA(C.COD_CONTA, '2024-12-31', '2024-12-01', "
         "'2024-12-31', '2024-01-01', '2024-12-31', 'A')) from TBL_CONTAS C",
         "select C.COD_CONTA, coalesce(sum(S.VALOR), 0) from TBL_CONTAS C left join (select I.CH_COD_CONTA, "
         "I.VALOR " +
             kSettledItems +
             "and M.DT_BAIXA between '2024-01-01' and '2024-12-31') S on S.CH_COD_CONTA = C.COD_CONTA group "
             "by "
             "C.COD_CONTA"},
        {"RESUMO_CONTA, every chart entry, the report's three modes",
         "select C.COD_CONTA, "
         "(select TOTAL_DIARIO from RESUMO_CONTA(C.COD_CONTA, '2024-12-31', '2024-12-01', '2024-12-31', "
         "'2024-01-01', '2024-12-31', 'D')), "
         "(select TOTAL_MENSAL from RESUMO_CONTA(C.COD_CONTA, '2024-12-31', '2024-12-01', '2024-12-31', "
         "'2024-01-01', '2024-12-31', 'M')), "
         "(select TOTAL_ANUAL from RESUMO_CONTA(C.COD_CONTA, '2024-12-31', '2024-12-01', '2024-12-31', "
         "'2024-01-01', '2024-12-31', 'A')) from TBL_CONTAS C",
         "select C.COD_CONTA, coalesce(sum(iif(S.DT_BAIXA = '2024-12-31', S.VALOR, 0)), 0), "
         "coalesce(sum(iif(S.DT_BAIXA >= '2024-12-01', S.VALOR, 0)), 0), coalesce(sum(S.VALOR), 0) "
         "from TBL_CONTAS C left join (select I.CH_COD_CONTA, I.VALOR, M.DT_BAIXA " +
             kSettledItems +
             "and M.DT_BAIXA between '2024-01-01' and '2024-12-31') S on S.CH_COD_CONTA = C.COD_CONTA group "
             "by "
             "C.COD_CONTA"},
        {"FLUXO_CAIXA_MES_CONTA, a year of expenses", "select * from FLUXO_CAIXA_MES_CONTA(2024, 'D', 1, 12)",
         "select C.COD_CONTA, C.DESCRICAO, G.DESCRICAO, trim(G.TIPO || coalesce(G.TIPO_DESPESA, '')), "
         "sum(iif(extract(month from M.DT_BAIXA) = 1, I.VALOR, 0)), sum(iif(extract(month from M.DT_BAIXA) = "
         "2, "
         "I.VALOR, 0)), sum(iif(extract(month from M.DT_BAIXA) = 3, I.VALOR, 0)), sum(iif(extract(month from "
         "M.DT_BAIXA) = 4, I.VALOR, 0)), sum(iif(extract(month from M.DT_BAIXA) = 5, I.VALOR, 0)), "
         "sum(iif(extract(month from M.DT_BAIXA) = 6, I.VALOR, 0)), sum(iif(extract(month from M.DT_BAIXA) = "
         "7, "
         "I.VALOR, 0)), sum(iif(extract(month from M.DT_BAIXA) = 8, I.VALOR, 0)), sum(iif(extract(month from "
         "M.DT_BAIXA) = 9, I.VALOR, 0)), sum(iif(extract(month from M.DT_BAIXA) = 10, I.VALOR, 0)), "
         "sum(iif(extract(month from M.DT_BAIXA) = 11, I.VALOR, 0)), sum(iif(extract(month from M.DT_BAIXA) "
         "= "
         "12, I.VALOR, 0)) " +
             kSettledItems.left(kSettledItems.indexOf("where")) +
             "join TBL_CONTAS C on C.COD_CONTA = I.CH_COD_CONTA join TBL_GRUPO_RD G on G.COD_GRUPO_RD = "
             "C.CH_COD_GRUPO_RD " +
             kSettledItems.mid(kSettledItems.indexOf("where")) +
             "and M.TIPO_DC = 'D' and M.TRANSFERENCIA is distinct from 'S' and M.DT_BAIXA between "
             "'2024-01-01' "
             "and '2024-12-31' group by C.COD_CONTA, C.DESCRICAO, G.DESCRICAO, G.TIPO, G.TIPO_DESPESA"},
        {"RECEITA_DESPESA_DIA, a year", "select * from RECEITA_DESPESA_DIA('2024-01-01', '2024-12-31')",
         "select extract(year from DT_BAIXA) || '/' || lpad(extract(month from DT_BAIXA), 2, '0') || '/' || "
         "lpad(extract(day from DT_BAIXA), 2, '0'), sum(iif(TIPO_DC = 'D', VALOR_TOTAL, 0)), sum(iif(TIPO_DC "
         "= "
         "'I', VALOR_TOTAL, 0)), sum(iif(TIPO_DC = 'C', VALOR_TOTAL, 0)) from TBL_MOVIMENTO where EXCLUSAO = "
         "'N' "
         "and BAIXA = 'S' and TRANSFERENCIA is distinct from 'S' and DT_BAIXA between '2024-01-01' and "
         "'2024-12-31' group by DT_BAIXA order by DT_BAIXA"},
    };
    bool met = true;
    for (const Pair& p : pairs) {
        const Timing proc = best(d, p.procedure);
        const Timing plain = best(d, p.plain);
        const double ratio = proc.seconds / plain.seconds;
        std::printf("%s\n  procedure: %.1f ms (%d rows)  plain GROUP BY: %.1f ms (%d rows)  ratio %.2f\n",
                    p.name, proc.seconds * 1e3, proc.rows, plain.seconds * 1e3, plain.rows, ratio);
        // A notice only; `met` doesn't change.
        if (proc.rows != plain.rows) std::printf("  the row counts differ\n");
        // the report's three modes are printed for information; the goal is one call per entry
        if (QString(p.name).contains("three")) continue;
        // Once false it stays false: ratios of 1.6 and then 1.2 still end in exit code 1.
        met = met && ratio <= 1.5;
    }
    d.Close();
    return met ? 0 : 1;
}
