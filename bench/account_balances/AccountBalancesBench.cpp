// The balance listing's statement over 10,000 installments on five accounts: through our layer as the
// dialog runs it, against the same statement run bare through fbclient.
#include "BenchSupport.h"
#include "SaldoContas.h"

#include <QApplication>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kParcelas = 10000;
constexpr int kContas = 5;

// Account 1 is not inserted here, so it must already be in the database: the movements go to
// accounts MOD(I, 5) + 1, that is 1 to 5, and both benchmarks expect five rows back. Movement 14,
// for example, is of kind 'I' on account 5, worth 14.37, due on 2024-01-15, settled, in custody
// and not excluded.
void fill(db::Database& d) {
    d.ExecuteImmediate(
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'A', 'A', 1)");
    // Both %1 marks take the same number, so account 3 is named 'BANCO 3'.
    for (int c = 2; c <= kContas; ++c)
        d.ExecuteImmediate(
            QString("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (%1, "
                    "'BANCO %1', 0)")
                .arg(c));
    // Every kind, settled, in custody or open, due over a year, spread over the accounts.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
            "CH_COD_CONTA_FIN, VALOR_TOTAL, DT_VENCIMENTO, BAIXA, DT_BAIXA, CUSTODIA, DT_CUSTODIA, EXCLUSAO) "
            "VALUES (:I, CASE MOD(:I, 3) WHEN 0 THEN 'C' WHEN 1 THEN 'D' ELSE 'I' END, 1, 2, MOD(:I, %2) + "
            "1, "
            "MOD(:I, 997) + 0.37, DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'), "
            "CASE WHEN MOD(:I, 2) = 0 THEN 'S' ELSE 'N' END, "
            "CASE WHEN MOD(:I, 2) = 0 THEN DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01') END, "
            "CASE WHEN MOD(:I, 7) = 0 THEN 'S' ELSE 'N' END, "
            "CASE WHEN MOD(:I, 7) = 0 THEN DATE '2024-03-01' END, "
            "CASE WHEN MOD(:I, 50) = 0 THEN 'S' ELSE 'N' END); I = I + 1; END END")
            .arg(kParcelas)
            .arg(kContas));
}

// Both benchmarks take their dates from here, so they ask for the same balances. The due dates run
// from 2024-01-01 to 2024-12-30, so each of the two dates falls inside the data and splits it.
SaldoContas escolha() {
    SaldoContas s;
    s.saldoBancario = QDate(2024, 6, 30);
    s.saldoPrevisto = QDate(2024, 9, 30);
    return s;
}

// As "OK" runs it: the statement written, its values bound, every account read.
void BM_BalancesOurLayer(benchmark::State& state) {
    bench::Program program;
    // Transaction and query outlive the loop: starting and ending them is not timed, while
    // writing, opening, reading and closing the statement are.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    const SaldoContas s = escolha();
    for (auto _ : state) {
        s.prepare(q);
        q.Open();
        int n = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            // Reading the value makes the layer's field access part of the time, and DoNotOptimize
            // keeps the compiler from dropping a result nobody uses.
            benchmark::DoNotOptimize(q.FieldByName("SALDO").Value());
            ++n;
        }
        q.Close();
        // A wrong count marks the run as failed, and RatioReporter then leaves its time out of the
        // ratio.
        if (n != kContas) state.SkipWithError("not every account read");
    }
}
BENCHMARK(BM_BalancesOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same statement with its dates written in, prepared and fetched bare.
void BM_BalancesBareClient(benchmark::State& state) {
    using namespace Firebird;
    bench::Bare bare;
    const SaldoContas s = escolha();
    // The cursor is opened without input parameters, so the dates have to stand in the text:
    // :DTBAIXA becomes DATE '2024-06-30' and :DATALIMITE becomes DATE '2024-09-30'.
    const QByteArray sql = s.sql()
                               .replace(":DTBAIXA", "DATE '" + s.saldoBancario.toString(Qt::ISODate) + "'")
                               .replace(":DATALIMITE", "DATE '" + s.saldoPrevisto.toString(Qt::ISODate) + "'")
                               .toUtf8();
    for (auto _ : state) {
        // Preparing inside the loop matches the other benchmark, which also writes its statement
        // anew on each pass.
        bench::Bare::Prepared p = bare.prepare(sql.constData());
        IResultSet* rs = p.stmt->openCursor(&bare.st, bare.tra, nullptr, nullptr, p.out, 0);
        int n = 0;
        // Each fetch overwrites the same buffer. The loop ends at the first result other than a
        // row, be it the end of the data or an error, and the count below tells whether all five
        // came.
        while (rs->fetchNext(&bare.st, p.outBuf.data()) == IStatus::RESULT_OK)
            ++n;
        rs->close(&bare.st);
        bare.release(p);
        if (n != kContas) state.SkipWithError("not every account read");
    }
}
BENCHMARK(BM_BalancesBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each run's time to print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    // The base class prints the usual table first. Failed runs and aggregates such as means are
    // left out; with repetitions the last run's time stays, as each one overwrites the same key.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is built, so the variable must be set before that; a
    // value already given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the rows are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ours = reporter.times.find("BM_BalancesOurLayer");
    const auto bare = reporter.times.find("BM_BalancesBareClient");
    // A filter on the command line or a failed run leaves one time missing, and then no ratio is
    // printed. The goal is only shown: missing it does not change the exit code.
    if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
        std::printf("account balances: our layer / bare client = %.2fx (goal at most 1.10x)\n",
                    ours->second / bare->second);
    return 0;
}
