// The movement list over 1,000,000 installments against the same statements run bare through fbclient:
//  - its first page (FIRST 100 SKIP 0, newest first, contact and invoice type joined), as a page move of
//    the open list runs it;
//  - the whole opening of the list (prepare, count, first page), as the window does when it is shown;
//  - a page move: "next page" from the first page against the second page (SKIP 100) fetched bare.
// "--rows=N" seeds N installments in place of 1,000,000 (the seeding of the full count takes long).
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtMovimentoU.h"

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

int kRowsMovListaBench = 1000000;
constexpr int kPageMovListaBench = 100;

const char* const SQL_PAGINAMovListaBench =
    "SELECT first ? skip ? M.COD_MOVIMENTO, M.CH_COD_CONTATO, M.CH_COD_CONTA_FIN, M.NUM_DOC, C.NOME AS Nome, "
    "M.DT_FATURAMENTO, M.DT_VENCIMENTO, M.BAIXA, M.VALOR_TOTAL, M.TIPO_DC, M.HISTORICO, M.PARCELA, "
    "M.DT_BAIXA, M.EXCLUSAO, M.DT_EXCLUSAO, M.CH_COD_USUARIO_EXCLUSAO, M.DT_CADASTRO, M.CUSTODIA, "
    "M.DT_CUSTODIA, M.CH_ORIGEM, M.ORIGEM, F.DESCRICAO AS TIPO_FATURA\n"
    "FROM TBL_MOVIMENTO M\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)\n"
    "INNER JOIN TBL_TIPO_FATURA F ON (M.CH_COD_TIPO_FATURA=F.COD_TIPO_FATURA)\n"
    "WHERE (M.EXCLUSAO='N') AND C.CODIGO=M.CH_COD_CONTATO\n"
    "ORDER BY M.COD_MOVIMENTO DESC";
const char* const SQL_CONTAMovListaBench =
    "SELECT COUNT(M.COD_MOVIMENTO) as conta_qtd \nFROM TBL_MOVIMENTO M\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)\n"
    "INNER JOIN TBL_TIPO_FATURA F ON (M.CH_COD_TIPO_FATURA=F.COD_TIPO_FATURA)\n"
    "WHERE (M.EXCLUSAO='N') AND C.CODIGO=M.CH_COD_CONTATO";

// 1,000 contacts and 1,000,000 live installments of every type, one in four settled.
void fillMovListaBench(db::Database& d) {
    d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                       "VALUES (100000 + :I, 'CLIENTE DA OFICINA ' || :I, 'FANTASIA ' || :I, 1, 'F'); "
                       "I = I + 1; END END");
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, BAIXA, CUSTODIA, EXCLUSAO, DT_FATURAMENTO, "
                "DT_VENCIMENTO, HISTORICO) VALUES (:I, :I, 1, IIF(MOD(:I, 3) = 0, 'D', IIF(MOD(:I, 7) = 0, "
                "'I', 'C')), 'DOC-' || :I, 100001 + MOD(:I, 1000), 2, 0, IIF(MOD(:I, 4) = 0, 'S', 'N'), 'N', "
                "'N', DATE '2020-01-01' + MOD(:I, 2000), DATE '2020-02-01' + MOD(:I, 2000), "
                "'LANCAMENTO ' || :I); I = I + 1; END END")
            .arg(kRowsMovListaBench));
}

void BM_MovListaPageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINAMovListaBench, kPageMovListaBench);
}

void BM_MovListaPageList(benchmark::State& state) {
    bench::pageList<TFLtMovimento>(state, kPageMovListaBench);
}

void BM_MovListaNextPageBareClient(benchmark::State& state) {
    bench::Bare bare;
    bench::Bare::Prepared p = bare.prepare(SQL_PAGINAMovListaBench);
    for (auto _ : state) {
        if (bare.page(p, kPageMovListaBench, kPageMovListaBench) != kPageMovListaBench)
            state.SkipWithError("wrong page");
    }
    bare.release(p);
}

// "Next page" of the open list; the return to the first page is not timed.
void BM_MovListaNextPageList(benchmark::State& state) {
    bench::Program program;
    auto* list = createForm<TFLtMovimento>(nullptr);
    Abre_Form(list, 1);
    for (auto _ : state) {
        state.PauseTiming();
        list->sp_primeiroClick();
        state.ResumeTiming();
        list->sp_proximoClick();
        if (list->qryPrincipal.RecordCount() != kPageMovListaBench ||
            list->Lista_Inicio_Pagina != kPageMovListaBench)
            state.SkipWithError("wrong page");
    }
    list->CloseForm();
}

void BM_MovListaOpenBareClient(benchmark::State& state) {
    bench::openBare(state, SQL_CONTAMovListaBench, SQL_PAGINAMovListaBench, kPageMovListaBench,
                    kRowsMovListaBench);
}

void BM_MovListaOpenList(benchmark::State& state) {
    bench::openList<TFLtMovimento>(state, kPageMovListaBench, kRowsMovListaBench);
}

} // namespace

BENCHMARK(BM_MovListaPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MovListaPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MovListaNextPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MovListaNextPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MovListaOpenBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_MovListaOpenList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // "--rows=N" is ours, the rest goes to the benchmark library
    for (int i = 1; i < argc; ++i)
        if (QByteArray a(argv[i]); a.startsWith("--rows=")) {
            kRowsMovListaBench = a.mid(7).toInt();
            if (kRowsMovListaBench < 2 * kPageMovListaBench) {
                fprintf(stderr, "--rows: at least %d\n", 2 * kPageMovListaBench);
                return 1;
            }
            for (int j = i; j < argc - 1; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    QApplication app(argc, argv);
    (void)bench::databasePath(fillMovListaBench); // the installments are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
