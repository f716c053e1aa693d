// The slip list over 200,000 slips: its first page (newest first, with the payer, the configuration and the
// computed total) against the bare first page of the same statement, run through fbclient.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtBoletoU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// One row more or less here moves everything that follows from it: the fill loop, the generator's
// value and the payers' share of the slips, which is 200 each.
constexpr int kSlips = 200000;
constexpr int kPage = 100;

// The list's own statement, paged.
const char* const SQL_NUA =
    "SELECT first ? skip ? B.CODIGO, B.NUM_DOC, CB.DESCRICAO AS DESC_CONF, B.DATA_DOC, B.DATA_VENC, C.NOME, "
    "B.VALOR, B.DESCONTO, B.VL_ACRESCIMO, B.VALOR - COALESCE(B.DESCONTO, 0) + COALESCE(B.VL_ACRESCIMO, 0) AS "
    "VL_TOTAL, B.DESCRICAO, B.BAIXADO\n"
    "from TBL_BOLETO B\n"
    "inner join TBL_CLIENTE C on (B.CHCLIENTE = C.CODIGO)\n"
    "inner join TBL_CONFBOLETO CB on (B.CHCONFBOLETO = CB.CODIGO)\n"
    "order by B.CODIGO desc";

// 1,000 payers, two configurations and 200,000 slips.
void fill(db::Database& d) {
    // Payer keys run from 1001 to 2000, the range the slips' 1001 + MOD(:I, 1000) draws from. The
    // list's statement uses inner joins, so a slip whose payer or configuration did not exist
    // would drop out of the page.
    d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                       "TP_CLIENTE) VALUES (1000 + :I, 'CLIENTE ' || :I, 'CLIENTE ' || :I, 1, 'F', 'S'); "
                       "I = I + 1; END END");
    // Configuration 1 takes the slips with an even number and configuration 2 those with an odd
    // one, by 1 + MOD(:I, 2).
    d.ExecuteImmediate(
        "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, "
        "MULTA, ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, "
        "'ITAU', 'S', 'OFICINA', 1, 2, 'N', '1234', '12345', '7', '175')");
    d.ExecuteImmediate(
        "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, "
        "MULTA, ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (2, 6, "
        "'ITAU 2', 'N', 'OFICINA', 1, 2, 'N', '1234', '12346', '7', '175')");
    // Every value comes from the row number, so each run times the same data. Slip 200,000, the
    // first on the page, has payer 1001, configuration 1, VALOR 100, a discount of 2 and so a
    // total of 98, and is marked settled.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_BOLETO (CODIGO, NUM_DOC, DESCRICAO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, "
            "VALOR, DESCONTO, VL_ACRESCIMO, PORC_MULTA, PORC_JURO, CHCONFBOLETO, BAIXADO) VALUES (:I, :I, "
            "'BOLETO ' || :I, 1001 + MOD(:I, 1000), 1, DATE '2020-01-01' + MOD(:I, 2000), "
            "DATE '2020-02-01' + MOD(:I, 2000), 100 + MOD(:I, 50), MOD(:I, 3), 0, 2, 1, 1 + MOD(:I, 2), "
            "IIF(MOD(:I, 4) = 0, 'S', 'N')); I = I + 1; END END")
            .arg(kSlips));
    // The slips were given their keys by hand, so the generator is moved up to the last one; the
    // next key drawn is 200,001.
    d.ExecuteImmediate(QString("SET GENERATOR COD_BOLETO TO %1").arg(kSlips));
}

void BM_SlipPageBare(benchmark::State& state) {
    bench::pageBare(state, SQL_NUA, kPage);
}

void BM_SlipPageList(benchmark::State& state) {
    bench::pageList<TFLtBoleto>(state, kPage);
}

} // namespace

BENCHMARK(BM_SlipPageBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SlipPageList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    // Set before QApplication, whose constructor picks the platform plugin. A platform already
    // named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the slips are written before any timing
    // Initialize takes the flags it knows out of argv; whatever is left counts as a mistake and
    // ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
