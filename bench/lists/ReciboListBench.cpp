// The receipt list over 100,000 receipts against the same statements run bare through fbclient:
//  - its first page (FIRST 100 SKIP 0, newest first), as a page move of the open list runs it;
//  - the whole opening of the list (prepare, count, first page), as the window does when it is shown.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtReciboU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRowsReciboBench = 100000;
constexpr int kPageReciboBench = 100;

const char* const SQL_PAGINAReciboBench =
    "SELECT first ? skip ? R.CODIGO, R.CHCLIENTE,  R.DATA, R.DESCRICAO, R.ORIGEM, R.VALOR, R.DATA_VENC, "
    "C.NOME, R.TIPO, R.NUM_DOC\n"
    "FROM TBL_RECIBO R\n"
    "INNER JOIN TBL_CLIENTE C ON (R.CHCLIENTE = C.CODIGO)\n"
    "ORDER BY R.CODIGO desc";
const char* const SQL_CONTAReciboBench = "SELECT COUNT(R.CODIGO) as conta_qtd \nFROM TBL_RECIBO R\n"
                                         "INNER JOIN TBL_CLIENTE C ON (R.CHCLIENTE = C.CODIGO)";

// 1,000 contacts and 100,000 receipts, one in five an expense, one in three made from an order.
void fillReciboBench(db::Database& d) {
    d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                       "VALUES (100000 + :I, 'CLIENTE DA OFICINA ' || :I, 'FANTASIA ' || :I, 1, "
                       "IIF(MOD(:I, 5) = 0, 'J', 'F')); I = I + 1; END END");
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_RECIBO (CODIGO, NUM_DOC, DATA, DATA_VENC, CHCLIENTE, ORIGEM, VALOR, DESCRICAO, "
            "TIPO, CH_ORIGEM, ORIGEM_GERAL) VALUES (:I, IIF(MOD(:I, 3) = 0, 'OS-' || :I, :I), DATE "
            "'2020-01-01' + MOD(:I, 2000), IIF(MOD(:I, 2) = 0, DATE '2020-02-01' + MOD(:I, 2000), NULL), "
            "100001 + MOD(:I, 1000), IIF(MOD(:I, 3) = 0, 'O.S. ' || :I, 'LISTAGEM'), 10 + MOD(:I, 900) * "
            "1.37, 'PAGAMENTO REFERENTE AO SERVICO ' || :I, IIF(MOD(:I, 5) = 0, 'D', 'R'), IIF(MOD(:I, 3) "
            "= 0, :I, NULL), IIF(MOD(:I, 3) = 0, 'O', NULL)); I = I + 1; END END")
            .arg(kRowsReciboBench));
    d.ExecuteImmediate(QString("SET GENERATOR COD_RECIBO TO %1").arg(kRowsReciboBench));
}

void BM_ReciboPageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINAReciboBench, kPageReciboBench);
}

void BM_ReciboPageList(benchmark::State& state) {
    bench::pageList<TFLtRecibo>(state, kPageReciboBench);
}

void BM_ReciboOpenBareClient(benchmark::State& state) {
    bench::openBare(state, SQL_CONTAReciboBench, SQL_PAGINAReciboBench, kPageReciboBench, kRowsReciboBench);
}

void BM_ReciboOpenList(benchmark::State& state) {
    bench::openList<TFLtRecibo>(state, kPageReciboBench, kRowsReciboBench);
}

} // namespace

BENCHMARK(BM_ReciboPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReciboPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReciboOpenBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReciboOpenList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fillReciboBench); // the receipts are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
