// The open-movements list over 1,000,000 installments against the same statements run bare through
// fbclient: its first page (FIRST 100 SKIP 0, newest first, contact joined), a move to the next page, and the
// whole opening of the list (prepare, count, first page).
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtMovimentoEstadoU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRowsMovAberto = 1000000;
constexpr int kOpenMovAberto = 750000; // one in four is settled
constexpr int kPageMovAberto = 100;

const char* const SQL_PAGINAMovAberto =
    "SELECT first ? skip ? M.COD_MOVIMENTO, M.CH_COD_CONTATO, M.CH_COD_CONTA_FIN, M.NUM_DOC, C.NOME AS Nome, "
    "M.DT_FATURAMENTO, M.DT_VENCIMENTO, M.BAIXA, M.CUSTODIA, M.VALOR_TOTAL, M.TIPO_DC, M.HISTORICO, "
    "M.PARCELA, M.DT_BAIXA, M.EXCLUSAO, M.DT_EXCLUSAO, M.CH_COD_USUARIO_EXCLUSAO, M.DT_CADASTRO, M.ORIGEM\n"
    "FROM TBL_MOVIMENTO M\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)\n"
    "WHERE M.EXCLUSAO='N' AND M.BAIXA='N' \n"
    "ORDER BY M.COD_MOVIMENTO DESC";
const char* const SQL_CONTAMovAberto = "SELECT COUNT(M.COD_MOVIMENTO) as conta_qtd \nFROM TBL_MOVIMENTO M\n"
                                       "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)\n"
                                       "WHERE M.EXCLUSAO='N' AND M.BAIXA='N' ";

// 500 contacts; installments of every type, every fourth settled (on no account, so no balance is
// recomputed while filling), every tenth in custody.
void fillMovAberto(db::Database& d) {
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 500) DO BEGIN "
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
        "VALUES (200000 + :N, 'CONTATO ' || :N, 'CONTATO ' || :N, 1, 'J'); N = N + 1; END END");
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= %1) DO BEGIN "
                "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                "CH_COD_CONTATO, CH_COD_TIPO_FATURA, BAIXA, CUSTODIA, DT_FATURAMENTO, "
                "DT_VENCIMENTO, HISTORICO) VALUES (:N, :N, 1, IIF(MOD(:N, 5) = 0, 'D', IIF(MOD(:N, 11) = 0, "
                "'I', 'C')), 'NF-' || :N, 200001 + MOD(:N, 500), 2, IIF(MOD(:N, 4) = 0, 'S', 'N'), "
                "IIF(MOD(:N, 10) = 1, 'S', 'N'), DATE '2021-01-01' + MOD(:N, 1500), "
                "DATE '2021-02-01' + MOD(:N, 1500), 'PARCELA ' || :N); N = N + 1; END END")
            .arg(kRowsMovAberto));
}

void BM_MovAbertoPageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINAMovAberto, kPageMovAberto);
}

void BM_MovAbertoPageList(benchmark::State& state) {
    bench::pageList<TFLtMovimentoAberto>(state, kPageMovAberto);
}

void BM_MovAbertoOpenBareClient(benchmark::State& state) {
    bench::openBare(state, SQL_CONTAMovAberto, SQL_PAGINAMovAberto, kPageMovAberto, kOpenMovAberto);
}

void BM_MovAbertoOpenList(benchmark::State& state) {
    bench::openList<TFLtMovimentoAberto>(state, kPageMovAberto, kOpenMovAberto);
}

} // namespace

BENCHMARK(BM_MovAbertoPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MovAbertoPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MovAbertoOpenBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_MovAbertoOpenList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fillMovAberto); // the installments are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
