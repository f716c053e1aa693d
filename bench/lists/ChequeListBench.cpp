// The titles list and the cheques report over 100,000 titles against the same statements run bare
// through fbclient:
//  - the list's first page (FIRST 100 SKIP 0, newest first) with its origin text, as a page move runs it;
//  - the list's first page under the "Rec. Pré-Datado" preset, whose condition is the state rule;
//  - the report's statement over every title, read into the listing with each title's state and the
//    totals per state.
#include "BenchSupport.h"
#include "GeralU.h"
#include "ImpChequeU.h"
#include "LtChequeU.h"
#include "SituacaoCheque.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRowsChequeBench = 100000;
constexpr int kPageChequeBench = 100;

const char* const SQL_PAGINAChequeBench =
    "SELECT first ? skip ? A.CODIGO, A.BANCO, A.CHMOVIMENTO, A.CHORIGEM, A.ORIGEM, A.DTBAIXA, A.DTPREVISTA, "
    "A.NUMERO, A.SITUACAO, A.TIPO, A.VALOR, C.NOME, CE.NOME AS NOME_EMITENTE, A.CHEMITENTE, A.OBSERVACAO, "
    "A.DTVENCIMENTO, A.CARTEIRA, CAST(NULL AS VARCHAR(50)) AS CORIGEM, A.STATUS, A.SEMFUNDO\n"
    "from TBL_CHEQUE A\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = A.CHCLIENTE)\n"
    "LEFT JOIN TBL_CLIENTE CE ON (CE.CODIGO = A.CHEMITENTE)\n";

// The titles: a tenth of them in each of ten combinations of situation, status and unpaid flag.
void fillChequeBench(db::Database& d) {
    d.ExecuteImmediate(
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES "
        "(90001, 'CLIENTE DA OFICINA', 'CLIENTE', 1, 'F')");
    d.ExecuteImmediate(
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES "
        "(90002, 'EMITENTE DA OFICINA', 'EMITENTE', 1, 'F')");
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE M INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
            "M = MOD(:I, 10); "
            "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, DTBAIXA, VALOR, TIPO, "
            "CARTEIRA, SITUACAO, STATUS, SEMFUNDO, CHCLIENTE, CHEMITENTE, ORIGEM, CHORIGEM, CHMOVIMENTO) "
            "VALUES (:I, 'CH' || :I, 'BANCO ' || MOD(:I, 7), DATE '2020-01-01' + MOD(:I, 2000), "
            "DATE '2020-01-01' + MOD(:I, 2000), IIF(:M = 0, DATE '2021-01-01', NULL), 10 + MOD(:I, 90) * "
            "1.37, "
            "IIF(MOD(:I, 2) = 0, 'C', 'D'), 'C', "
            "DECODE(:M, 0, 'OK', 1, 'PD', 2, 'SF', 3, 'RP', 'AB'), "
            "DECODE(:M, 4, 'RP', 5, 'PD', 6, 'DP', 'PD'), IIF(:M = 7, 'S', 'N'), 90001, 90002, "
            "MOD(:I, 5), :I, IIF(:M = 8, :I, 0)); I = I + 1; END END")
            .arg(kRowsChequeBench));
    d.ExecuteImmediate(QString("SET GENERATOR COD_CHEQUE TO %1").arg(kRowsChequeBench));
}

QByteArray paginaOrdenada() {
    return QByteArray(SQL_PAGINAChequeBench) + "Order by A.CODIGO desc";
}

QByteArray paginaPreset() {
    return QByteArray(SQL_PAGINAChequeBench) + "WHERE A.TIPO='C' AND " +
           SituacaoCheque::condicao(SituacaoCheque::PreDatado).toUtf8() + "\nOrder by A.CODIGO desc";
}

QByteArray relatorio() {
    return ChequeRelatorioSql::monta({}).sql.toUtf8();
}

void BM_ChequePageBareClient(benchmark::State& state) {
    const QByteArray sql = paginaOrdenada();
    bench::pageBare(state, sql.constData(), kPageChequeBench);
}

void BM_ChequePageList(benchmark::State& state) {
    bench::pageList<TFLtCheque>(state, kPageChequeBench);
}

void BM_ChequePresetBareClient(benchmark::State& state) {
    const QByteArray sql = paginaPreset();
    bench::pageBare(state, sql.constData(), kPageChequeBench);
}

// The preset's page through the open list, as its paging button runs it.
void BM_ChequePresetList(benchmark::State& state) {
    bench::Program program;
    auto* list = createForm<TFLtCheque>(nullptr);
    Abre_Form(list, 1);
    list->Seleciona(4);
    for (auto _ : state) {
        list->sp_primeiroClick();
        if (list->qryPrincipal.RecordCount() != kPageChequeBench) state.SkipWithError("wrong page");
    }
    list->CloseForm();
}

void BM_ChequeReportBareClient(benchmark::State& state) {
    using namespace Firebird;
    bench::Bare bare;
    const QByteArray sql = relatorio();
    for (auto _ : state) {
        IStatement* stmt = bare.att->prepare(&bare.st, bare.tra, 0, sql.constData(), 3,
                                             IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* out = stmt->getOutputMetadata(&bare.st);
        std::vector<unsigned char> buf(out->getMessageLength(&bare.st));
        IResultSet* rs = stmt->openCursor(&bare.st, bare.tra, nullptr, nullptr, out, 0);
        int rows = 0;
        while (rs->fetchNext(&bare.st, buf.data()) == IStatus::RESULT_OK)
            ++rows;
        rs->close(&bare.st);
        out->release();
        stmt->free(&bare.st);
        if (rows != kRowsChequeBench) state.SkipWithError("wrong rows");
    }
}

// The report's statement through the data layer, read into the listing with the states and totals.
void BM_ChequeReportListing(benchmark::State& state) {
    bench::Program program;
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    report::MemoryDataSource linhas(QStringList{"NUMERO", "BANCO", "DTPREVISTA", "CLIENTE", "TIPO",
                                                "SITUACAO", "VALOR", "DTBAIXA", "ORIGEM_TEXTO"});
    TotaisCheque totais;
    for (auto _ : state) {
        q.Close();
        ChequeRelatorioSql::monta({}).applyTo(q);
        q.Open();
        TFImpCheque::preenche(q, linhas, totais);
        if (q.RecordCount() != kRowsChequeBench) state.SkipWithError("wrong rows");
    }
}

// The report's statement through the data layer alone, without the listing.
void BM_ChequeReportOpen(benchmark::State& state) {
    bench::Program program;
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    for (auto _ : state) {
        q.Close();
        ChequeRelatorioSql::monta({}).applyTo(q);
        q.Open();
        if (q.RecordCount() != kRowsChequeBench) state.SkipWithError("wrong rows");
    }
}

} // namespace

BENCHMARK(BM_ChequePageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ChequePageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ChequePresetBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ChequePresetList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ChequeReportBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ChequeReportOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ChequeReportListing)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fillChequeBench); // the titles are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
