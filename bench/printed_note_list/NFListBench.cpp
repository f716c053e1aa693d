// The printed-note list over 100,000 sheets of 25,000 notes, each sheet with a product and a service
// line: its first page with the sheet totals of CALCULA_NF against the same page without that column,
// run through fbclient. Goal: at most 1.5 times the bare page.
#include "BenchSupport.h"
#include "LtNFU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Fills one database before any timing, then measures the same page of the list three ways: as
// plain SQL without the total, as plain SQL with it, and through the list class TFLtNF. Both
// statements are built from the same column and join text, so the total column is their only
// difference. The first pair of results gives the price of the total, and the third shows what the
// list costs beside them.
constexpr int kNotes = 25000;
constexpr int kSheets = 100000;
constexpr int kPage = 100;

#define NF_COLUMNS                                                                                           \
    "F.NUM_NF, F.NUM_FORMULARIO, F.IMPRESSA, F.CANCELADA, N.CODIGO AS COD_NF, N.DATA_EMISSAO, N.TIPO, "      \
    "C.NOME AS CLIENTE, O.DESCRICAO AS NAT_OP"
// The text opens with a line break, which separates it from whatever column comes before it, so it
// can follow either column list.
#define NF_FROM                                                                                              \
    "\nfrom TBL_FORMULARIO F\n"                                                                              \
    "INNER JOIN TBL_NF N ON (F.CHNF = N.CODIGO)\n"                                                           \
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = N.CHCLIENTE)\n"                                                 \
    "INNER JOIN TBL_NATUREZA_OP O ON (N.CHNATUREZA_OP = O.CODIGO)\n"                                         \
    "ORDER BY F.NUM_NF DESC"

// The two markers are positional: the number of rows to return comes first, the number to skip
// second.
const char* const SQL_NUA = "SELECT first ? skip ? " NF_COLUMNS NF_FROM;
const char* const SQL_TOTAL =
    "SELECT first ? skip ? " NF_COLUMNS ", (SELECT TOTAL_NF FROM CALCULA_NF(F.CODIGO)) AS TOTAL_NF" NF_FROM;

// 1,000 customers, 25,000 combined notes of four sheets each, a product and a service line a sheet.
void fill(db::Database& d) {
    // Customers get the keys 1001 to 2000, the range the notes pick from with 1001 + MOD(:I,
    // 1000): note 1 goes to customer 1002 and note 1000 to customer 1001.
    d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                       "VALUES (1000 + :I, 'CLIENTE ' || :I, 'CLIENTE ' || :I, 1, 'F'); I = I + 1; END END");
    d.ExecuteImmediate("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) VALUES "
                       "(9001, 'PRODUTO', 1, 1, 'A')");
    d.ExecuteImmediate("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO) VALUES (9001, 'SERVICO', 'A')");
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE NAT INTEGER; BEGIN "
            "SELECT MIN(CODIGO) FROM TBL_NATUREZA_OP INTO :NAT; WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_NF (CODIGO, TIPO, SITUACAO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, CHUSUARIO, "
            "VALOR_PROD, VALOR_SERV, DESC_PROD, DESC_SERV, PORC_ISS) VALUES (:I, 'A', 'A', :NAT, "
            "1001 + MOD(:I, 1000), DATE '2020-01-01' + MOD(:I, 2000), 1, 0, 0, 0, 0, 5); I = I + 1; END END")
            .arg(kNotes));
    // Sheet, product line and service line share the key :I, so CHFORMULARIO ties both lines to
    // their sheet. The note is 1 + MOD(:I, 25000): sheets 1, 25001, 50001 and 75001 all belong to
    // note 2. Each sheet holds 2 x 10.50 of product and 40.00 of service. If kSheets stops being a
    // multiple of kNotes, the notes no longer have equal numbers of sheets.
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) "
                "VALUES (:I, :I, :I, 1 + MOD(:I, %2), 'N', 'N'); "
                "INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
                "VALUES (:I, 1 + MOD(:I, %2), 9001, 2, 10.5, 18, :I); "
                "INSERT INTO TBL_SERVICO_NF (CODIGO, CHNF, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO) "
                "VALUES (:I, 1 + MOD(:I, %2), 9001, 1, 40, :I); I = I + 1; END END")
            .arg(kSheets)
            .arg(kNotes));
}

void BM_NFPageBareWithoutTotal(benchmark::State& state) {
    bench::pageBare(state, SQL_NUA, kPage);
}

void BM_NFPageBareWithTotal(benchmark::State& state) {
    bench::pageBare(state, SQL_TOTAL, kPage);
}

// Takes no SQL text: the statement is the list's own, so a change to the list's query has to be
// carried over to SQL_TOTAL by hand to keep the comparison fair.
void BM_NFPageList(benchmark::State& state) {
    bench::pageList<TFLtNF>(state, kPage);
}

} // namespace

BENCHMARK(BM_NFPageBareWithoutTotal)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_NFPageBareWithTotal)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_NFPageList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    // Qt chooses its platform when the application object is built, so this must come first. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the sheets are written before any timing
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left over is a mistake and ends the
    // run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
