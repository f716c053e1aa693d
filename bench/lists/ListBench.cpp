// A list over a table of 1,000,000 rows against the same statements run bare through fbclient:
//  - a page (FIRST 100 SKIP 0, ordered by the key), as a page move of an open list runs it;
//  - the whole opening of a list (prepare, count, first page), as the window does when it is shown.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtModeloU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000000;
constexpr int kPage = 100;

const char* const SQL_LISTA = "select B.CODIGO, B.NOME, B.QTD, B.DATA, B.VALOR\n"
                              "from TBL_BENCH B\n"
                              "order by B.CODIGO";
// The list's statement after its paging and WHERE rewrites, with '?' for its two parameters.
const char* const SQL_PAGINA = "SELECT first ? skip ?  B.CODIGO, B.NOME, B.QTD, B.DATA, B.VALOR\n"
                               "from TBL_BENCH B\n"
                               "order by B.CODIGO";
const char* const SQL_CONTA = "SELECT COUNT(B.CODIGO) as conta_qtd \nfrom TBL_BENCH B";

class TFLtBench : public TFLtModelo {
public:
    TFLtBench() {
        setWindowTitle("Listagem de Teste");
        Tag = 960;
        qryPrincipal.setSQL(SQL_LISTA);
        defineField("CODIGO", "Código", 2, 8);
        defineField("NOME", "Nome", 1, 30);
        defineField("QTD", "Qtd.", 2, 6);
        defineField("DATA", "Data", 3, 10);
        defineField("VALOR", "Valor", 0, 12);
        Panel_Ferramentas->show();
    }
};

// TBL_BENCH of 1,000,000 rows.
void fill(db::Database& d) {
    d.ExecuteImmediate("CREATE TABLE TBL_BENCH (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                       "QTD INTEGER, DATA DATE, VALOR NUMERIC(15,2))");
    d.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO TBL_BENCH VALUES (:I, 'CLIENTE DA OFICINA ' || :I, MOD(:I, 17), "
                               "DATE '2020-01-01' + MOD(:I, 2000), :I * 1.25); I = I + 1; END END")
                           .arg(kRows));
}

using bench::Program;

void BM_PageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINA, kPage);
}

// The page through our data layer alone, without the window.
void BM_PageQuery(benchmark::State& state) {
    Program program;
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("SELECT first :sqtd_linhas skip :sprox_linhas  B.CODIGO, B.NOME, B.QTD, B.DATA, B.VALOR\n"
             "from TBL_BENCH B\n"
             "order by B.CODIGO");
    q.ParamByName("sqtd_linhas").setAsInteger(kPage);
    q.ParamByName("sprox_linhas").setAsInteger(0);
    for (auto _ : state) {
        q.Close();
        q.Open();
        if (q.RecordCount() != kPage) state.SkipWithError("wrong page");
    }
}

void BM_PageList(benchmark::State& state) {
    bench::pageList<TFLtBench>(state, kPage);
}

void BM_OpenBareClient(benchmark::State& state) {
    bench::openBare(state, SQL_CONTA, SQL_PAGINA, kPage, kRows);
}

void BM_OpenList(benchmark::State& state) {
    bench::openList<TFLtBench>(state, kPage, kRows);
}

} // namespace

BENCHMARK(BM_PageBareClient)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PageQuery)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PageList)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_OpenBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the table is built before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
