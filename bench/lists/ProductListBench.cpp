// The product list over 100,000 products against the same statements run bare through fbclient:
//  - its first page (FIRST 100 SKIP 0, newest first), as a page move of the open list runs it;
//  - the whole opening of the list (prepare, count, first page), as the window does when it is shown.
#include "BenchSupport.h"
#include "GeralU.h"
#include "LtProdutoU.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Used both to fill the table and by the opening benchmarks, so the two change together.
constexpr int kRowsProductListBench = 100000;
constexpr int kPageProductListBench = 100;

// The list's query with its paging, without the calculated columns the list fills on the client.
const char* const SQL_PAGINAProductListBench =
    "SELECT first ? skip ? P.CODIGO, P.REFERENCIA, P.NOME, P.SITUACAO,  P.CODBARRA,P.ESTFISICO as Estoque, "
    "U.SIGLA AS Un, G.DESCRICAO as Grupo, S.DESCRICAO as SubGrupo, C.DESCRICAO as Categoria, P.PRECOVENDA, "
    "P.PRECOATACADO, P.ESTMAX, P.ESTMIN, P.PORC_LUCRO_ATACADO, P.PORC_LUCRO_VAREJO, P.PRECOCOMPRA, "
    "P.ULTCOMPRA, P.ULTVENDA, P.CALCULO_AUTOMATICO, P.COMPLEMENTO\n"
    "From TBL_PRODUTO P \n"
    "left join TBL_UNIDADE U on (P.CHUNIDADE = U.CODIGO) \n"
    "left join TBL_GRUPO_PROD G on (P.CHGRUPOPROD = G.CODIGO) \n"
    "left join TBL_SUBGRUPO S on (P.CHSUBGRUPO = S.CODIGO)\n"
    "left join TBL_CATEGORIA_PROD C on (P.CHCATEGORIA_PROD = C.CODIGO)\n"
    "Order By P.CODIGO desc";
// Left joins drop no product, so one without a group or category still counts. The joins stay in
// the statement because the bare side has to give the server the same work as the list.
const char* const SQL_CONTAProductListBench =
    "SELECT COUNT(P.CODIGO) as conta_qtd \nFrom TBL_PRODUTO P \n"
    "left join TBL_UNIDADE U on (P.CHUNIDADE = U.CODIGO) \n"
    "left join TBL_GRUPO_PROD G on (P.CHGRUPOPROD = G.CODIGO) \n"
    "left join TBL_SUBGRUPO S on (P.CHSUBGRUPO = S.CODIGO)\n"
    "left join TBL_CATEGORIA_PROD C on (P.CHCATEGORIA_PROD = C.CODIGO)";

// 100,000 products (beside the template's rows) in 20 groups, 60 subgroups and 10 categories.
void fillProductListBench(db::Database& d) {
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
        "INSERT INTO TBL_GRUPO_PROD VALUES (1000 + :I, 'GRUPO ' || :I); "
        "IF (I <= 10) THEN INSERT INTO TBL_CATEGORIA_PROD VALUES (1000 + :I, 'CATEGORIA ' || :I); "
        "I = I + 1; END END");
    // Subgroup codes run from 1001 to 1060, and MOD(:I, 20) + 1001 keeps the parent within the 20
    // groups just written: subgroup 1025 belongs to group 1006, and 1020 wraps to group 1001.
    d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 60) DO BEGIN "
                       "INSERT INTO TBL_SUBGRUPO VALUES (1000 + :I, 'SUBGRUPO ' || :I, MOD(:I, 20) + 1001); "
                       "I = I + 1; END END");
    // The MOD terms vary the values while keeping the data the same on each run. Product 70 gets
    // group 1011, subgroup 1011, category 1001, situation 'I' (70 divides by 7), stock 70 mod 50 -
    // 5 = 15 and sale price 20 + 70 * 2.11 = 167.70. Stock runs from -5 to 44, so some products
    // are negative.
    d.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO TBL_PRODUTO (CODIGO, REFERENCIA, NOME, CHUNIDADE, CHGRUPOPROD, "
                               "CHSUBGRUPO, CHCATEGORIA_PROD, SITUACAO, ESTFISICO, PRECOCOMPRA, PRECOVENDA, "
                               "PRECOATACADO, CALCULO_AUTOMATICO, COMPLEMENTO) VALUES (:I, 'REF-' || :I, "
                               "'PRODUTO DA OFICINA ' || :I, 1, MOD(:I, 20) + 1001, MOD(:I, 60) + 1001, "
                               "MOD(:I, 10) + 1001, IIF(MOD(:I, 7) = 0, 'I', 'A'), MOD(:I, 50) - 5, "
                               "10 + MOD(:I, 90) * 1.37, 20 + MOD(:I, 90) * 2.11, 15 + MOD(:I, 90) * 1.73, "
                               "'N', 'LINHA ' || MOD(:I, 13)); I = I + 1; END END")
                           .arg(kRowsProductListBench));
    // The rows above carry explicit codes, so the generator is moved to the last of them; a step
    // of one then gives 100001 and does not collide with a row written here.
    d.ExecuteImmediate(QString("SET GENERATOR COD_PRODUTO TO %1").arg(kRowsProductListBench));
}

void BM_ProductPageBareClient(benchmark::State& state) {
    bench::pageBare(state, SQL_PAGINAProductListBench, kPageProductListBench);
}

void BM_ProductPageList(benchmark::State& state) {
    bench::pageList<TFLtProduto>(state, kPageProductListBench);
}

// The count and page statements go in with the same page size and row count as the list's opening
// gets below, which keeps the two results comparable.
void BM_ProductOpenBareClient(benchmark::State& state) {
    bench::openBare(state, SQL_CONTAProductListBench, SQL_PAGINAProductListBench, kPageProductListBench,
                    kRowsProductListBench);
}

void BM_ProductOpenList(benchmark::State& state) {
    bench::openList<TFLtProduto>(state, kPageProductListBench, kRowsProductListBench);
}

} // namespace

BENCHMARK(BM_ProductPageBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ProductPageList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// An opening counts the whole table as well as reading a page, so fewer iterations fit in a
// second; these two run for at least 3 seconds instead of 2.
BENCHMARK(BM_ProductOpenBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ProductOpenList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built before the benchmarks run, because the list is a window and Qt widgets need a living
    // QApplication.
    QApplication app(argc, argv);
    (void)bench::databasePath(fillProductListBench); // the products are written before any timing
    benchmark::Initialize(&argc, argv);
    // Initialize takes its own flags out of argv, so whatever is left here is unknown and ends the
    // program with 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
