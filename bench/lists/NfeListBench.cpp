// The outgoing NF-e list over 100,000 notes of both directions (every other one incoming, which the list
// never shows) against the same statements run bare through fbclient: the first page (FIRST 100 SKIP 0,
// newest first) and a move to a later page.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtNfeU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRowsNfeBench = 100000;
constexpr int kPageNfeBench = 100;

// The two ? take the page size first and the rows to skip second. The INNER JOIN would drop a note
// whose client is missing, and TPNF_B11=1 keeps the outgoing half.
const char* const SQL_PAGINANfeBench =
    "SELECT first ? skip ? N.CODIGO, N.DEMI_B09, N.DSAIENT_B10, N.HSAIENT_B10A, N.STATUS_NFE, "
    "N.STATUS_NFE_CURTO, N.NNF_B08, N.HISTORICO, N.VNF_W16, C.NOME AS CLIENTE, O.DESCRICAO AS DESCRIC_CFOP, "
    "N.NUM_CANCELAMENTO, N.NUM_PROTOCOLO, N.IDNOTA, N.IDRECIBO, N.TPNF_B11, N.ORIGEM, N.CHORIGEM\n"
    "from TBL_NFE N\n"
    "INNER JOIN TBL_CLIENTE C ON (N.CHCLIENTE = C.CODIGO)\n"
    "LEFT JOIN TBL_NATUREZA_OP O ON (N.CHNATOP_B04 = O.CODIGO)\n"
    "where (N.TPNF_B11=1)\n"
    "order by N.CODIGO desc";

// The notes: half outgoing, half incoming, in the five states.
void fillNfeBench(db::Database& d) {
    // Written before the notes: they all point to client 90001, and without it the INNER JOIN of
    // the page would return nothing.
    d.ExecuteImmediate(
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES "
        "(90001, 'CLIENTE DA OFICINA', 'CLIENTE', 1, 'J')");
    // MOD(:I, 2) makes odd codes outgoing, 50,000 of them. Note 7 gets letter 3 of 'NGAEC' ('A'),
    // 'ESTADO 2', the date 2020-01-08 and the value 7.5.
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_NFE (CODIGO, ORIGEM, TPNF_B11, CHCLIENTE, CHCONDPAG, CHUSUARIO, "
                "CODMUNICIPIO_FG_B12, STATUS_NFE_CURTO, STATUS_NFE, NNF_B08, DEMI_B09, HISTORICO, VNF_W16) "
                "VALUES (:I, 'V', MOD(:I, 2), 90001, 1, 1, '3550308', "
                "SUBSTRING('NGAEC' FROM MOD(:I, 5) + 1 FOR 1), 'ESTADO ' || MOD(:I, 5), :I, "
                "DATE '2020-01-01' + MOD(:I, 2000), 'VENDA ' || :I, MOD(:I, 1000) + 0.5); I = I + 1; END END")
            .arg(kRowsNfeBench));
}

void BM_NfePageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINANfeBench, kPageNfeBench);
}

void BM_NfePageList(benchmark::State& state) {
    bench::pageList<TFLtNfe_saida>(state, kPageNfeBench);
}

// A later page: 100 rows after skipping 20,000.
void BM_NfePageMoveBareClient(benchmark::State& state) {
    bench::Bare bare;
    // Prepared ahead of the loop, so the timing covers running and fetching the page but not
    // preparing it.
    bench::Bare::Prepared p = bare.prepare(SQL_PAGINANfeBench);
    for (auto _ : state) {
        // Skipping 20,000 outgoing notes from 99999 downwards lands on code 59999. A page of
        // another size turns the result into an error instead of a misleading time.
        if (bare.page(p, kPageNfeBench, 20000) != kPageNfeBench) state.SkipWithError("wrong page");
    }
    bare.release(p);
}

void BM_NfePageMoveList(benchmark::State& state) {
    bench::Program program;
    auto* list = createForm<TFLtNfe_saida>(nullptr);
    Abre_Form(list, 1);
    for (auto _ : state) {
        // Set back to 19,900 before each click, so that one page forward starts at 20,000, the
        // skip of the bare run. Without the reset, the clicks would start from wherever the last
        // one ended.
        list->Lista_Inicio_Pagina = 20000 - kPageNfeBench;
        list->sp_proximoClick();
        if (list->qryPrincipal.RecordCount() != kPageNfeBench) state.SkipWithError("wrong page");
    }
    list->CloseForm();
}

} // namespace

BENCHMARK(BM_NfePageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NfePageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NfePageMoveBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NfePageMoveList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is built, so it must be set before that; a value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fillNfeBench); // the notes are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
