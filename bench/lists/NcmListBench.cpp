// The NCM/SH list over 10,000 codes (280,000 state rows) with chapter and section joined, against the
// same statements run bare through fbclient:
//  - its first page (FIRST 100 SKIP 0, newest first), as a page move of the open list runs it;
//  - the next page (SKIP 100), as its "next" button runs it.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtClassif_FiscalU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNcmBench = 10000;
constexpr int kPageNcmBench = 100;

const char* const SQL_PAGINANcmBench =
    "SELECT first ? skip ? F.CODIGO, F.CH_CLASSIF_FISCAL_CAPITULO, F.CL_FISC, F.DESCRICAO, F.PERC_IPI, "
    "F.SIGLA, C.CAPITULO, C.CODIGO AS NUM_CAPITULO, S.SECAO, S.CODIGO AS NUM_SECAO\n"
    "FROM TBL_CLASSIF_FISCAL F\n"
    "INNER JOIN TBL_CLASSIF_FISCAL_CAPITULO C ON (C.CODIGO = F.CH_CLASSIF_FISCAL_CAPITULO)\n"
    "INNER JOIN TBL_CLASSIF_FISCAL_SECAO S ON (S.CODIGO = C.CH_CLASSIF_FISCAL_SECAO)\n"
    "ORDER BY F.CODIGO DESC";

// 10,000 codes spread over the chapters the database holds, each with its 28 state rows.
void fillNcmBench(db::Database& d) {
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE CAP INTEGER; DECLARE N INTEGER; BEGIN "
                "SELECT COUNT(*) FROM TBL_CLASSIF_FISCAL_CAPITULO INTO :N; "
                "WHILE (I <= %1) DO BEGIN "
                "SELECT FIRST 1 SKIP (MOD(:I, :N)) CODIGO FROM TBL_CLASSIF_FISCAL_CAPITULO ORDER BY CODIGO "
                "INTO :CAP; "
                "INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO) "
                "VALUES (:I, LPAD(:I, 8, '0'), 'MERCADORIA DE TESTE ' || :I, :CAP); "
                "INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO, ST, "
                "ALIQUOTA_ICMS_INTERNO_DESTINO, IVA_N19) SELECT :I, U.SIGLA_UF, 'N', 0, 0 FROM (SELECT "
                "DISTINCT SIGLA_UF FROM TBL_NF_MUNICIPIO_IBGE) U; "
                "I = I + 1; END END")
            .arg(kNcmBench));
    d.ExecuteImmediate(QString("SET GENERATOR COD_CLASSIF_FISCAL TO %1").arg(kNcmBench));
}

void BM_NcmPageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINANcmBench, kPageNcmBench);
}

void BM_NcmPageList(benchmark::State& state) {
    bench::pageList<TFLtClassif_Fiscal>(state, kPageNcmBench);
}

void BM_NcmNextPageBareClient(benchmark::State& state) {
    bench::Bare bare;
    bench::Bare::Prepared p = bare.prepare(SQL_PAGINANcmBench);
    for (auto _ : state) {
        if (bare.page(p, kPageNcmBench, kPageNcmBench) != kPageNcmBench) state.SkipWithError("wrong page");
    }
    bare.release(p);
}

// The second page through the open list: back to the first and on to the next, less the first page.
void BM_NcmNextPageList(benchmark::State& state) {
    bench::Program program;
    auto* list = createForm<TFLtClassif_Fiscal>(nullptr);
    Abre_Form(list, 1);
    for (auto _ : state) {
        state.PauseTiming();
        list->sp_primeiroClick();
        state.ResumeTiming();
        list->sp_proximoClick();
        if (list->qryPrincipal.RecordCount() != kPageNcmBench) state.SkipWithError("wrong page");
    }
    list->CloseForm();
}

} // namespace

BENCHMARK(BM_NcmPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NcmPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NcmNextPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NcmNextPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fillNcmBench); // the codes are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
