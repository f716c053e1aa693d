// The goods-entry list over 100,000 documents of both kinds (every other one a purchase, which the list
// never shows) against the same statements run bare through fbclient: the first page (FIRST 100 SKIP 0,
// newest first) and a move to a later page.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtCompra_nfeU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Compares TFLtCompra_nfe with direct Firebird calls on two pages of one query: the newest 100
// entries, and 100 more from far down the list. The first pair uses the shared helpers in bench,
// while the second is written out here with its own starting offset. main seeds the documents
// once, before the cases run on them.
constexpr int kRowsEntradaBench = 100000;
constexpr int kPageEntradaBench = 100;

// The comma joins act as inner joins, so a document shows only if both its supplier and its
// payment condition exist. The seed adds supplier 90001 but uses condition 1 without inserting it,
// so that row must already be in the database.
const char* const SQL_PAGINAEntradaBench =
    "SELECT first ? skip ? C.CODIGO, C.DATA, F.NOME AS FORNECEDOR, P.DESCRICAO AS CONDPAG, C.TOTAL_NF, "
    "C.OBS_DEVOLUCAO, C.INFCLP_Z03, C.BASE_ICMS, C.BASE_ICMS_ST, C.CANCELADA, C.CH_COD_VENDEDOR, "
    "C.CHCOD_MOVIMENTO, C.CHCONDPAG, C.CHFORNECEDOR, C.CHNATUREZA_OP, C.CHUSUARIO, C.DATA_RECEBIMENTO, "
    "C.DATAPAG, C.DT_FATURAMENTO, C.MODELO, C.NUM_NF, C.PAG, C.PERC_DESC_FINAL, C.SERIE, C.SUBSERIE, C.TIPO, "
    "C.VALOR_FRETE, C.VALOR_ICMS, C.VALOR_ICMS_ST, C.VALOR_IPI, C.VALOR_OUTRAS_DESP, C.VALOR_SEGURO, "
    "C.VL_DESC_FINAL, C.VLSEM_DESC, C.TIPO_COMPRA_NFENTRADA\n"
    "from TBL_COMPRA C, TBL_CONDPAG P, TBL_CLIENTE F\n"
    "where C.CHCONDPAG = P.CODIGO and C.CHFORNECEDOR= F.CODIGO AND C.TIPO_COMPRA_NFENTRADA='N'\n"
    "order by C.CODIGO desc";

// The documents: half goods entries, half purchases, a third of them paid.
void fillEntradaBench(db::Database& d) {
    d.ExecuteImmediate(
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES "
        "(90001, 'FORNECEDOR DA OFICINA', 'FORNECEDOR', 1, 'J')");
    // Document 6 becomes a paid goods entry ('N', 'S') and document 9 a paid purchase ('C', 'S').
    // Only even codes match the list's filter, 50,000 in all.
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, NUM_NF, DATA, DT_FATURAMENTO, "
                "CHFORNECEDOR, CH_COD_VENDEDOR, CHCONDPAG, CANCELADA, PAG, TIPO_DESC, OBS_DEVOLUCAO, "
                "INFCLP_Z03) VALUES (:I, 'D', IIF(MOD(:I, 2) = 0, 'N', 'C'), 'DEV-' || :I, "
                "DATE '2020-01-01' + MOD(:I, 2000), DATE '2020-01-01' + MOD(:I, 2000), 90001, 90001, 1, 'N', "
                "IIF(MOD(:I, 3) = 0, 'S', 'N'), 'V', 'CAIXA ' || :I, 'LOTE ' || :I); I = I + 1; END END")
            .arg(kRowsEntradaBench));
    d.ExecuteImmediate(QString("SET GENERATOR COD_COMPRA TO %1").arg(kRowsEntradaBench));
}

void BM_EntradaPageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINAEntradaBench, kPageEntradaBench);
}

void BM_EntradaPageList(benchmark::State& state) {
    bench::pageList<TFLtCompra_nfe>(state, kPageEntradaBench);
}

// A later page: 100 rows after skipping 20,000.
void BM_EntradaPageMoveBareClient(benchmark::State& state) {
    bench::Bare bare;
    // Prepared once outside the loop, so the timing covers running and fetching the page but not
    // the prepare.
    bench::Bare::Prepared p = bare.prepare(SQL_PAGINAEntradaBench);
    for (auto _ : state) {
        // With even codes in descending order, skipping 20,000 starts at 100000 - 2 * 20000 =
        // 60000 and ends at 59802. A full page needs at least 20,100 entries, so kRowsEntradaBench
        // cannot go below 40,200.
        if (bare.page(p, kPageEntradaBench, 20000) != kPageEntradaBench) state.SkipWithError("wrong page");
    }
    bare.release(p);
}

void BM_EntradaPageMoveList(benchmark::State& state) {
    bench::Program program;
    auto* list = createForm<TFLtCompra_nfe>(nullptr);
    Abre_Form(list, 1);
    for (auto _ : state) {
        // Put back on every pass to 19,900, one page short of the target, so that the "next" click
        // lands on 20,000. Without it each pass would move 100 rows further and time a different
        // page.
        list->Lista_Inicio_Pagina = 20000 - kPageEntradaBench;
        list->sp_proximoClick();
        if (list->qryPrincipal.RecordCount() != kPageEntradaBench) state.SkipWithError("wrong page");
    }
    list->CloseForm();
}

} // namespace

// Registration happens before main and sets the running order, so each bare figure is reported
// just above its list counterpart.
BENCHMARK(BM_EntradaPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EntradaPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EntradaPageMoveBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EntradaPageMoveList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fillEntradaBench); // the documents are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
