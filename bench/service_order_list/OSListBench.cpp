// The service-order list over 1,000,000 orders and 100,000 NF-e notes: its first page (newest first) with
// the NF-e status against the bare first page without it, run through fbclient.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtOSU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Fills one large database before any timing, then measures the first page three ways: as plain
// SQL without the note status, as plain SQL with it, and through the list class TFLtOS. The two
// statements share their text, so the status lookup is all that separates them. Row keys are
// computed, not drawn from a generator, so links between tables follow from arithmetic on the
// order number.
constexpr int kOrders = 1000000;
constexpr int kNotes = 100000;
constexpr int kPage = 100;

// Ends with a comma and a space, because either OS_REST or the status column follows directly.
// Dropping them breaks both statements.
#define OS_COLUMNS                                                                                           \
    "O.CODIGO, O.DATAIN, V.PLACA, C.NOME, V.MODELO, O.VLTOTAL_PROD, O.VLTOTAL_SERV, O.VLTOTAL, O.PAG, "      \
    "O.CORTESIA, O.DATAOUT, O.DATA_PREV, O.DT_TERMINO, O.OBS, O.OBS_LONGA, O.DEFEITO_ENCONTRADO, "           \
    "O.SOLUCAO_DEFEITO, "
#define OS_REST                                                                                              \
    "O.CHNF_2, O.VLPECA, O.VLSERVICO, O.OSANTIGO, O.CHCLIENTE, O.CANCELADA, O.DESCONTO, O.VL_DESC, "         \
    "O.VL_DESC_PECA, O.VL_DESC_SERV, O.CHCOD_MOVIMENTO, O.DATAPAG, O.CHCONDPAG, O.DT_FATURAMENTO, "          \
    "O.VL_FRETE, O.VL_SEGURO, O.VL_OUTRASDESPESAS, O.VLCOM_DESC_PROD, O.VLCOM_DESC_SERV\n"                   \
    "from TBL_OS O, TBL_CLIENTE C, TBL_VEICULO V\n"                                                          \
    "where (O.CHCLIENTE = C.CODIGO) AND (O.CHVEICULO = V.CODIGO)\n"                                          \
    "order by O.CODIGO DESC"

// The first page without the NF-e status.
const char* const SQL_NUA = "SELECT first ? skip ? " OS_COLUMNS OS_REST;
// The same with the status as the list reads it.
const char* const SQL_STATUS =
    "SELECT first ? skip ? " OS_COLUMNS
    "(select N.STATUS_NFE from TBL_NFE N where N.CODIGO = O.CHNF_2) as STATUS_NFE, " OS_REST;

// 1,000 customers with a vehicle each, 1,000,000 orders, every tenth with its note.
void fill(db::Database& d) {
    d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                       "TP_CLIENTE) VALUES (1000 + :I, 'CLIENTE ' || :I, 'CLIENTE ' || :I, 1, 'F', 'S'); "
                       "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES "
                       "(1000 + :I, 'ABC' || (1000 + :I), 1000 + :I, 'FIAT', 'UNO'); I = I + 1; END END");
    d.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO TBL_NFE (CODIGO, STATUS_NFE, STATUS_NFE_CURTO) VALUES (:I, "
                               "'AUTORIZADA', 'E'); I = I + 1; END END")
                           .arg(kNotes));
    // Customer and vehicle use the same formula, so the vehicle always belongs to the order's
    // customer: order 1 gets 1002 for both. Every tenth order links to note :I / 10, so order 10
    // has note 1 and order 1,000,000 has note 100,000; the others hold null. kNotes must stay a
    // tenth of kOrders for each link to find its note.
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, "
                "TIPO_DESC, VL_DESC, PERC_DESC, DATAIN, CHNF_2) VALUES (:I, 1001 + MOD(:I, 1000), "
                "1001 + MOD(:I, 1000), 1, IIF(MOD(:I, 3) = 0, 'S', 'N'), 'N', 'V', 0, 0, "
                "DATE '2020-01-01' + MOD(:I, 2000), IIF(MOD(:I, 10) = 0, :I / 10, NULL)); "
                "I = I + 1; END END")
            .arg(kOrders));
    // The orders were inserted with explicit keys, which leaves the generator behind. Moving it to
    // the last key keeps the next generated one from colliding with an existing order.
    d.ExecuteImmediate(QString("SET GENERATOR COD_OS TO %1").arg(kOrders));
}

void BM_OSPageBareWithoutStatus(benchmark::State& state) {
    bench::pageBare(state, SQL_NUA, kPage);
}

// The status is a subselect and not an inner join, so orders without a note stay on the page with
// a null status. Of the 100 newest orders, 999,901 to 1,000,000, ten have a note.
void BM_OSPageBareWithStatus(benchmark::State& state) {
    bench::pageBare(state, SQL_STATUS, kPage);
}

// The list brings its own statement, so SQL_STATUS has to follow any change to it for the two
// results to stay comparable.
void BM_OSPageList(benchmark::State& state) {
    bench::pageList<TFLtOS>(state, kPage);
}

} // namespace

// MinTime makes each benchmark repeat its page for at least about three seconds, which steadies
// the average of a short operation.
BENCHMARK(BM_OSPageBareWithoutStatus)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OSPageBareWithStatus)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OSPageList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform on construction; without a display
    // the default one could fail to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the orders are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
