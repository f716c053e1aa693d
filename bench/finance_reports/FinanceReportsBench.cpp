// The chart-of-accounts summary, the income statement and the monthly matrix over a year of 10,000
// settled installments: each report's statement against the same procedure called bare (goal: at most
// 1.1 times), and the matrix print of 100,000 lines to a PDF file (goal: within 3 s).
// The financial movement and the cash-flow reports over the same installments: each built statement,
// its parameters bound, run through our data layer against the same text with the values written in,
// fetched by a bare fbclient loop (goal: at most 1.1 times), and each print of 100,000 lines to a PDF
// file (goal: within 3 s). Prints each ratio and each print's CPU and elapsed seconds after the table.
#include "BenchSupport.h"
#include "FluxoMensal.h"
#include "ImpFluxodeCaixaU.h"
#include "ImpMovimFinancU.h"
#include "Postings.h"
#include "RelFluxoMensalU.h"
#include "RelFluxodeCaixaU.h"
#include "RelResumoContasU.h"
#include "RelatorioFinanceiroSql.h"
#include "ReportExport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

void fill(db::Database& d) {
    d.ExecuteImmediate("ALTER TRIGGER TBL_MOVIMENTO_SALDO INACTIVE");
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS BEGIN "
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
        "'CLIENTE', 'CLIENTE', 1, 'F'); "
        "INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (2, 'BANCO', 0); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (11, 'RECEITAS', 'C'); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (12, 'FIXAS', 'D', "
        "'F'); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (13, 'VARIAVEIS', "
        "'D', "
        "'V'); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (14, 'APLICACOES', 'I'); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (1, 'SERVICOS', 11); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (2, 'ALUGUEL', 12); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (3, 'PECAS', 13); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (4, 'POUPANCA', 14); "
        "END");
    finance_bench::post(d, false, false);
}

// Every row of a statement through our data layer, its parameters bound.
int runBuilt(const RelatorioFinanceiroSql& built) {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    built.applyTo(q);
    q.Open();
    int rows = 0;
    for (; !q.Eof(); q.Next())
        ++rows;
    return rows;
}

// Opens a statement and reads every row.
void run(const QString& sql) {
    RelatorioFinanceiroSql q;
    q.sql = sql;
    benchmark::DoNotOptimize(runBuilt(q));
}

// Lines of each print: 100,000, or VELK_BENCH_LINES for a shorter run under a profiler. The CPU
// seconds are given per 100,000 lines either way.
int printLines() {
    const int lines = qEnvironmentVariableIntValue("VELK_BENCH_LINES");
    return lines > 0 ? lines : 100000;
}

template <class F> void timed(benchmark::State& state, F&& f) {
    bench::Program program;
    for (auto _ : state)
        f();
}

const QString kDatas = "'2024-12-31', '2024-12-01', '2024-12-31', '2024-01-01', '2024-12-31'";

QString resumoRelatorio() {
    return TFRelResumoPlanConta::sql(3, false, false, 0, false)
        .replace(":Data_dia", "'2024-12-31'")
        .replace(":Data_Inicial_Mes", "'2024-12-01'")
        .replace(":Data_Final_Mes", "'2024-12-31'")
        .replace(":Data_Inicial_Ano", "'2024-01-01'")
        .replace(":Data_Final_Ano", "'2024-12-31'");
}

void BM_ResumoRelatorio(benchmark::State& state) {
    timed(state, [] { run(resumoRelatorio()); });
}
void BM_ResumoBare(benchmark::State& state) {
    timed(state, [] {
        QString s = "select C.COD_CONTA";
        for (const char* m : {"DIARIO", "MENSAL", "ANUAL"})
            s += QString(", (select TOTAL_%1 from RESUMO_CONTA(C.COD_CONTA, %2, '%3'))")
                     .arg(QString::fromLatin1(m), kDatas, QString(QLatin1Char(m[0])));
        run(s + " from TBL_CONTAS C");
    });
}
void BM_DemonstrativoRelatorio(benchmark::State& state) {
    timed(state, [] {
        run("SELECT * FROM DEMONSTRATIVO_RESULTADO('2024-01-01', '2024-12-31')\n"
            "WHERE NOME_GRUPO_RD<> 'TRANSF. ENTRE CONTAS-BANCO'\nOrder by ORDEM_GRUPO");
    });
}
void BM_DemonstrativoBare(benchmark::State& state) {
    timed(state, [] { run("SELECT * FROM DEMONSTRATIVO_RESULTADO('2024-01-01', '2024-12-31')"); });
}
void BM_MatrizRelatorio(benchmark::State& state) {
    timed(state, [] {
        run(TFRelFluxoMensal::sql(FluxoMensalTipo::kTipos[0])
                .replace(":ANO,:TIPO,:MES_INI,:QTD_MESES", "2024,'D',1,12"));
    });
}
void BM_MatrizBare(benchmark::State& state) {
    timed(state, [] { run("SELECT * FROM FLUXO_CAIXA_MES_CONTA (2024,'D',1,12)"); });
}

// 100,000 rows of the matrix, in the three sections, generated and written as PDF.
void BM_MatrizPdf100k(benchmark::State& state) {
    bench::Program program;
    FluxoMensal matriz;
    for (int i = 0; i < printLines(); ++i) {
        FluxoMensal::Linha l;
        l.codigo = i;
        l.conta = QString("CONTA %1").arg(i);
        l.grupo = "GRUPO";
        for (int m = 0; m < 12; ++m)
            l.meses[m] = db::Money::fromScaled(100 * m + i % 997, -2);
        matriz.secoes[i % 3] << l;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        auto* print = new TFImpFluxoMensal(FluxoMensalTipo::kTipos[0], matriz, "2024");
        report::exportPdf(*print->Qr.generate(), dir.filePath("matriz.pdf"));
        delete print;
    }
}

// The movement report and the cash flow as their dialogs build them: a year, every kind, settled.
RelatorioFinanceiroSql movimentacao() {
    RelatorioFinanceiroSql::Movimentacao c;
    c.tipo = RelatorioFinanceiroSql::Tipo::Todos;
    c.periodo = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    return RelatorioFinanceiroSql::movimentacao(c);
}
RelatorioFinanceiroSql fluxo() {
    RelatorioFinanceiroSql::Fluxo c;
    c.periodo = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    return RelatorioFinanceiroSql::fluxo(c);
}

// The statement's text with its values written in (dates and whole numbers).
QByteArray inlined(const RelatorioFinanceiroSql& q) {
    QString sql = q.sql;
    for (const auto& [name, value] : q.params)
        sql.replace(":" + name, value.typeId() == QMetaType::QDate
                                    ? "'" + value.toDate().toString(Qt::ISODate) + "'"
                                    : value.toString());
    return sql.toUtf8();
}

// Every row of a statement without parameters, prepared and fetched by a bare fbclient loop.
int runBare(bench::Bare& bare, const QByteArray& sql) {
    bench::Bare::Prepared p = bare.prepare(sql.constData());
    Firebird::IResultSet* rs = p.stmt->openCursor(&bare.st, bare.tra, nullptr, nullptr, p.out, 0);
    int rows = 0;
    while (rs->fetchNext(&bare.st, p.outBuf.data()) == Firebird::IStatus::RESULT_OK)
        ++rows;
    rs->close(&bare.st);
    bare.release(p);
    return rows;
}

void builtAgainstRows(benchmark::State& state, const RelatorioFinanceiroSql& built) {
    bench::Program program;
    for (auto _ : state)
        if (runBuilt(built) != finance_bench::installments) state.SkipWithError("wrong row count");
}
void bareAgainstRows(benchmark::State& state, const RelatorioFinanceiroSql& built) {
    bench::Bare bare;
    const QByteArray sql = inlined(built);
    for (auto _ : state)
        if (runBare(bare, sql) != finance_bench::installments) state.SkipWithError("wrong row count");
}

void BM_MovimentacaoRelatorio(benchmark::State& state) {
    builtAgainstRows(state, movimentacao());
}
void BM_MovimentacaoBare(benchmark::State& state) {
    bareAgainstRows(state, movimentacao());
}
void BM_FluxoRelatorio(benchmark::State& state) {
    builtAgainstRows(state, fluxo());
}
void BM_FluxoBare(benchmark::State& state) {
    bareAgainstRows(state, fluxo());
}

// The statement's rows repeated ten times: 100,000 lines from the 10,000 installments (or the first
// of them, for a shorter run).
RelatorioFinanceiroSql dezVezes(RelatorioFinanceiroSql q) {
    q.sql = QString("select first %1 S.* from (").arg(printLines()) + q.sql +
            ") S\ncross join (select first 10 1 as N from RDB$TYPES) X";
    return q;
}

// The movement report's print of 100,000 lines written as PDF: the pass over the open query, the
// layout of the pages and the file.
void BM_MovimentacaoPdf100k(benchmark::State& state) {
    bench::Program program;
    db::Transaction t(&Modulo->Conect);
    db::Query itens(&Modulo->Conect, &t);
    dezVezes(movimentacao()).applyTo(itens);
    itens.Open();
    state.counters["lines"] = itens.RecordCount();
    QTemporaryDir dir;
    for (auto _ : state) {
        auto* print = new TFImpMovimFinanc(&itens, RelatorioFinanceiroSql::Tipo::Todos,
                                           RelatorioFinanceiroSql::Situacao::Baixados, QDate(2024, 1, 1),
                                           QDate(2024, 12, 31));
        report::exportPdf(*print->Qr.generate(), dir.filePath("movimentacao.pdf"));
        delete print;
    }
}

// The cash flow's portrait print (the due-date dots) of 100,000 lines written as PDF.
void BM_FluxoPdf100k(benchmark::State& state) {
    bench::Program program;
    auto* dialogo = createForm<TFRelFluxodeCaixa>(nullptr);
    dialogo->Escolhas.periodo = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    dezVezes(fluxo()).applyTo(dialogo->qryPrincipal);
    dialogo->qryPrincipal.Open();
    state.counters["lines"] = dialogo->qryPrincipal.RecordCount();
    QTemporaryDir dir;
    for (auto _ : state) {
        auto* print = new TFImpFluxodeCaixa2(dialogo);
        report::exportPdf(*print->Qr.generate(), dir.filePath("fluxo.pdf"));
        delete print;
    }
    dialogo->qryPrincipal.Close();
    delete dialogo;
}

BENCHMARK(BM_ResumoRelatorio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumoBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemonstrativoRelatorio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemonstrativoBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrizRelatorio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrizBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrizPdf100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MovimentacaoRelatorio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovimentacaoBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FluxoRelatorio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FluxoBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovimentacaoPdf100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FluxoPdf100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The console table, then each statement's ratio to the same statement bare and each print's CPU
// seconds (of every thread) and elapsed seconds per 100,000 lines, against their goals.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred) {
                cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
                wall_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* name : {"Resumo", "Demonstrativo", "Matriz", "Movimentacao", "Fluxo"}) {
            const std::string built = std::string("BM_") + name + "Relatorio";
            const std::string bare = std::string("BM_") + name + "Bare";
            if (cpu_.count(built) && cpu_.count(bare) && cpu_[bare] > 0)
                std::printf("ratio %s: %.2f (goal at most 1.10)\n", name, cpu_[built] / cpu_[bare]);
        }
        for (const char* name : {"Matriz", "Movimentacao", "Fluxo"}) {
            const std::string pdf = std::string("BM_") + name + "Pdf100k";
            if (cpu_.count(pdf))
                std::printf("PDF %s: %.2f CPU s, %.2f wall s per 100,000 lines (goal at most 3)\n", name,
                            cpu_[pdf] / 1000.0 * 100000.0 / printLines(),
                            wall_[pdf] / 1000.0 * 100000.0 / printLines());
        }
    }

private:
    std::map<std::string, double> cpu_;  // milliseconds, all threads
    std::map<std::string, double> wall_; // milliseconds
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the rows are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
