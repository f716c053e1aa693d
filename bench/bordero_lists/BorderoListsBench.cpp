// The titles query over 200,000 bought titles, each with the first installment of its receivable: its
// first page (newest first, with cheque, issuer, borderô, contract, client, receivable and the calculated
// PIS/COFINS columns) against the bare first page of the same statement, run through fbclient.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtBorderoItensConsU.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The number of borderôs follows from these two: 200,000 / 100 = 2,000. Keep kTitulos a multiple
// of kPorBordero, or the last titles would point to a borderô that is not written and the inner
// join would drop them.
constexpr int kTitulos = 200000;
constexpr int kPorBordero = 100;
constexpr int kPage = 100;

// The list's own statement, paged.
const char* const SQL_NUA =
    "SELECT first ? skip ? BI.CODIGO, BI.CARTEIRA, BI.CHBORDERO, BI.CHCHEQUE, BI.CHCOD_MOVIMENTO, "
    "BI.DT_BASE, "
    "BI.DT_PREVBAIXA, BI.DT_VENCIMENTO, BI.OBS, BI.QTD_DIAS, BI.QTD_DIAS_FLT, BI.QTD_DIAS_TOTAL, "
    "BI.TIPO_JUROS, BI.TX_ADVALOREM, BI.TX_COMPRA_MES, BI.TX_COMPRA_TOTAL, BI.TX_IOF, BI.VL_ACRESCIMO, "
    "BI.VL_ADVALOREM, BI.VL_COMPRA, BI.VL_DESC, BI.VL_DESPESAS, BI.VL_DIFERENCA, BI.VL_IOF, "
    "BI.VL_LIQUIDO, BI.VL_ORI_COMPRA, BI.VL_ORIGINAL, BI.COBRANCA_CLIENTE_REALIZADA, "
    "BI.COBRANCA_CLIENTE_TIPO, BI.DT_ENV_CORREIOS, BI.DT_REC_CORREIOS, BI.DT_RET_CORREIOS, "
    "BI.RASTREIOCORREIOS, BI.VL_BASE_PIS_COFINS, BI.DT_VENC_ORI, CH.BANCO AS BANCO_CHEQUE, "
    "CH.NUMERO AS NUM_CHEQUE, CH.SITUACAO AS SITUACAO_CHEQUE, CH.STATUS, CH.DTBAIXA, CH.SEMFUNDO, "
    "E.NOME AS NOME_EMITENTE, CF.CODIGO AS CODIGO_CONTRATO, C.NOME AS NOME_CONTRATANTE, "
    "C.CGC AS CNPJ_CONTRATANTE, M.VALOR_TOTAL, IIF(M.VALOR_TOTAL IS NULL, CAST(0 AS NUMERIC(18,2)), "
    "M.VALOR_TOTAL - COALESCE(BI.VL_ORIGINAL, 0)) AS CALC_DIF_PISCOFINS, IIF(M.VALOR_TOTAL IS NULL, CAST(0 "
    "AS "
    "NUMERIC(18,2)), M.VALOR_TOTAL - COALESCE(BI.VL_ORIGINAL, 0)) + COALESCE(BI.VL_BASE_PIS_COFINS, 0) AS "
    "CALC_REALPIS_COFINS\n"
    "from TBL_BORDERO_ITENS BI\n"
    "INNER JOIN TBL_CHEQUE CH ON (CH.CODIGO = BI.CHCHEQUE)\n"
    "INNER JOIN TBL_CLIENTE E ON (E.CODIGO = CH.CHEMITENTE)\n"
    "INNER JOIN TBL_BORDERO B ON (B.CODIGO = BI.CHBORDERO)\n"
    "INNER JOIN TBL_CONTRATO_FAC CF ON (CF.CODIGO = B.CHCONTRATO_FAC)\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = CF.CHCONTRATANTE)\n"
    "LEFT JOIN TBL_MOVIMENTO M ON (M.COD_MOVIMENTO = BI.CHCOD_MOVIMENTO)\n"
    "order by BI.CODIGO DESC";

// 1,000 debtors, 20 contracts, 2,000 borderôs of 100 titles; every title on its own cheque and, but for
// every fifth, with a receivable of one installment collected a little above face value.
void fill(db::Database& d) {
    // Timed only to report on stderr how long the preparation took; it is no part of the results.
    QElapsedTimer t;
    t.start();
    // Clients get the codes 1001 to 2000, and the contracts and cheques below count on that range.
    // They come first because all the later rows lead back to them.
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CGC) "
        "VALUES (1000 + :I, 'CLIENTE ' || :I, 'CLIENTE ' || :I, 1, 'J', '11.222.333/0001-81'); "
        "I = I + 1; END END");
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
        "INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, CHCONTRATANTE_REP1, "
        "TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, PRAZO_RECOMPRATITULOS_HORAS, "
        "QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, VL_CONTRATO, TX_ADVALOREM_INFERIOR, "
        "TX_ADVALOREM_SUPERIOR) VALUES (:I, '2020-01-01', '2030-01-01', 1000 + :I, 1000 + :I, 3, 100000, "
        "'C', "
        "48, 48, 2, 2, 1, 50000, 1, 2); I = I + 1; END END");
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_BORDERO (CODIGO, CHCONTRATO_FAC, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, "
            "TIPO_JUROS, TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES "
            "(:I, "
            "1 + MOD(:I, 20), 'D', DATE '2020-01-01' + MOD(:I, 2000), DATE '2020-01-01' + MOD(:I, 2000), 3, "
            "'C', 1, 2, 0.0041, 0.38, 'S', 'S'); I = I + 1; END END")
            .arg(kTitulos / kPorBordero));
    // Cheque and title share the same number, which makes the join one to one. The issuer is taken
    // with a step of 7, so it mostly differs from the cheque's client: cheque 150 has client 1151
    // and issuer 1051. Every third cheque is 'OK', the rest 'AB'.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
            "SITUACAO, STATUS, CHCLIENTE, CHEMITENTE) VALUES (:I, :I, 'BANCO', DATE '2020-03-01' + MOD(:I, "
            "2000), DATE '2020-03-01' + MOD(:I, 2000), 1000, 'C', 'D', IIF(MOD(:I, 3) = 0, 'OK', 'AB'), "
            "'PD', 1001 + MOD(:I, 1000), 1001 + MOD(:I * 7, 1000)); I = I + 1; END END")
            .arg(kTitulos));
    // Receivables also take the title's number, and CH_MOV_PARC1 pointing to the row itself makes
    // it the first installment. Multiples of 5 are skipped, which leaves 160,000. The amount goes
    // on the item row, from 1000 to 1089: 1001 for title 91, against a face value of 1000.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "IF (MOD(:I, 5) <> 0) THEN BEGIN "
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, BAIXA, CUSTODIA, EXCLUSAO, DT_VENCIMENTO) VALUES "
            "(:I, :I, 1, 'C', 'TIT-' || :I, 1001 + MOD(:I, 1000), 2, 0, 'S', 'N', 'N', DATE '2020-03-01' + "
            "MOD(:I, 2000)); "
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (:I, "
            "1000 + MOD(:I, 90), 15, :I); END "
            "I = I + 1; END END")
            .arg(kTitulos));
    // Integer division fills the borderôs in order: titles 1 to 100 go to borderô 1, title 101 to
    // borderô 2 and title 200,000 to borderô 2,000. The test on MOD(I, 5) must stay the same as
    // the one for the receivables, or titles would point to receivables that do not exist. Where
    // it gives NULL, the left join keeps the title and the calculated difference is 0. The first
    // page, titles 200,000 down to 199,901, has 20 of these.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
            "DT_VENC_ORI, "
            "DT_BASE, QTD_DIAS_TOTAL, TIPO_JUROS, VL_ORIGINAL, TX_COMPRA_TOTAL, TX_ADVALOREM, STATUS_CALC, "
            "CHCOD_MOVIMENTO, COBRANCA_CLIENTE_TIPO, COBRANCA_CLIENTE_REALIZADA) VALUES (:I, 1 + (:I - 1) / "
            "%2, :I, 'D', DATE '2020-03-01' + MOD(:I, 2000), DATE '2020-03-01' + MOD(:I, 2000), DATE "
            "'2020-01-01', 30, 'C', 1000, 2, 1, 'A', IIF(MOD(:I, 5) = 0, NULL, :I), 'BC', 'N'); "
            "I = I + 1; END END")
            .arg(kTitulos)
            .arg(kPorBordero));
    std::fprintf(stderr, "fill: %lld ms\n", static_cast<long long>(t.elapsed()));
}

void BM_TitulosPageBare(benchmark::State& state) {
    // The statement's two open parameters are the page size and the rows to skip. Its columns,
    // joins and order must follow those of the list, or the comparison would weigh two different
    // queries.
    bench::pageBare(state, SQL_NUA, kPage);
}

void BM_TitulosPageList(benchmark::State& state) {
    // The list gets the same page size as the bare statement; with another one the two times could
    // not be compared.
    bench::pageList<TFLtBorderoItensCons>(state, kPage);
}

} // namespace

// Each benchmark repeats its page for at least three seconds, which evens out single slow passes.
BENCHMARK(BM_TitulosPageBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TitulosPageList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    // Without a display the list's form could not be created, so the offscreen platform is chosen
    // unless the environment names one. It has to happen before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the titles are written before any timing
    benchmark::Initialize(&argc, argv);
    // Qt and the benchmark library have both taken their own options out by now; whatever is left
    // is unknown, and the program ends with 1 rather than run with a mistyped option.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
