// The trade-bill list over 100,000 titles against the same statements run bare through fbclient:
//  - its first page (FIRST 100 SKIP 0, newest first), as a page move of the open list runs it;
//  - the whole opening of the list (prepare, count, first page), as the window does when it is shown.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtDuplicataU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Times the list window TFLtDuplicata against hand-written SQL sent straight to Firebird, in two
// pairs: one page, and a full opening. main seeds the database first, and the cases then run on
// that data through the shared helpers in bench. The two SQL strings have to match what the window
// itself sends, or a pair would no longer compare equal work.
constexpr int kRowsDuplicataBench = 100000;
constexpr int kPageDuplicataBench = 100;

// The placeholders take the page size first and the rows to skip second. The LEFT JOIN matters for
// the seeded data: nine titles in ten have a null CHEMITENTE, and an inner join would drop them.
const char* const SQL_PAGINADuplicataBench =
    "SELECT first ? skip ? D.BAIXA, D.NF_FATURA_NUM, D.CODIGO, D.DESCONTO, D.DESCRICAO, D.DT_CADASTRO, "
    "D.DT_EMISSAO, D.DT_PAG_ATE, D.OBS, D.PARCELA, D.PRACA_PAGAMENTO, D.VALOR, D.DT_VENCIMENTO, "
    "D.CH_COD_CLIENTE, C.NOME AS NOME_FANTASIA, D.TIPO, D.ORIGEM_GERAL, D.CH_ORIGEM, D.NUM_ORDEM, "
    "D.DUPLICATA_NOTAPROM, D.PROTESTO, D.DT_BAIXA, D.CHEMITENTE, D.TIPO_EMISSAO, CE.NOME AS NOME_EMITENTE\n"
    "FROM TBL_DUPLICATAS D\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = D.CH_COD_CLIENTE)\n"
    "LEFT JOIN TBL_CLIENTE CE ON (CE.CODIGO = D.CHEMITENTE)\n"
    "WHERE D.DUPLICATA_NOTAPROM='D'\n"
    "ORDER BY D.CODIGO desc";
// Matches all 100,000 seeded titles, since each carries 'D' and a client code from 100001 to
// 101000 that the inner join finds, so kRowsDuplicataBench can serve as the expected count.
const char* const SQL_CONTADuplicataBench = "SELECT COUNT(D.CODIGO) as conta_qtd \nFROM TBL_DUPLICATAS D\n"
                                            "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = D.CH_COD_CLIENTE)\n"
                                            "LEFT JOIN TBL_CLIENTE CE ON (CE.CODIGO = D.CHEMITENTE)\n"
                                            "WHERE D.DUPLICATA_NOTAPROM='D'";

// 1,000 contacts and 100,000 trade bills in groups of four, one in ten drawn for a contact.
void fillDuplicataBench(db::Database& d) {
    d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
                       "VALUES (100000 + :I, 'CLIENTE DA OFICINA ' || :I, 'FANTASIA ' || :I, 1, "
                       "IIF(MOD(:I, 5) = 0, 'J', 'F')); I = I + 1; END END");
    // Title 10, for example, gets PARCELA 3, VALOR 10 + 10 * 1.37 = 23.70, client 100011,
    // CHEMITENTE 100005 and, as 10 / 4 is integer division, NUM_ORDEM '2 - 3/4'. Titles 1 to 3
    // form a short first group, numbered 0.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBL_DUPLICATAS (CODIGO, PARCELA, VALOR, PRACA_PAGAMENTO, BAIXA, DT_VENCIMENTO, "
            "CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, NUM_ORDEM, DUPLICATA_NOTAPROM, PROTESTO, "
            "ORIGEM_GERAL, TIPO_EMISSAO, CHEMITENTE, OBS) VALUES (:I, MOD(:I, 4) + 1, 10 + MOD(:I, 900) * "
            "1.37, 'CURITIBA', IIF(MOD(:I, 3) = 0, 'S', 'N'), DATE '2020-01-01' + MOD(:I, 2000), "
            "100001 + MOD(:I, 1000), 'M', :I / 4, :I / 4, (:I / 4) || ' - ' || (MOD(:I, 4) + 1) || '/4', "
            "'D', 'N', 'V', IIF(MOD(:I, 10) = 0, 'C', 'D'), IIF(MOD(:I, 10) = 0, 100005, NULL), "
            "'TITULO ' || :I); I = I + 1; END END")
            .arg(kRowsDuplicataBench));
    // The seed sets CODIGO itself, so the generator is moved up to the last code used; its next
    // step gives 100001 and not a duplicate.
    d.ExecuteImmediate(QString("SET GENERATOR GEN_COD_DUPLICATA TO %1").arg(kRowsDuplicataBench));
}

void BM_DuplicataPageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINADuplicataBench, kPageDuplicataBench);
}

void BM_DuplicataPageList(benchmark::State& state) {
    bench::pageList<TFLtDuplicata>(state, kPageDuplicataBench);
}

void BM_DuplicataOpenBareClient(benchmark::State& state) {
    bench::openBare(state, SQL_CONTADuplicataBench, SQL_PAGINADuplicataBench, kPageDuplicataBench,
                    kRowsDuplicataBench);
}

void BM_DuplicataOpenList(benchmark::State& state) {
    bench::openList<TFLtDuplicata>(state, kPageDuplicataBench, kRowsDuplicataBench);
}

} // namespace

BENCHMARK(BM_DuplicataPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DuplicataPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DuplicataOpenBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DuplicataOpenList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when built; a value already
    // in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fillDuplicataBench); // the titles are written before any timing
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so an argument still left here is
    // unknown and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
