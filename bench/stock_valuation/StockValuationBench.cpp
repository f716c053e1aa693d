// The stock valuation of 10,000 products over 200,000 document lines, from the dialog's query (stock per
// product by its procedure) to a PDF file of the printed report.
#include "BenchSupport.h"
#include "ImpAvaliacaoProdutosU.h"
#include "ReportExport.h"

#include <QApplication>

namespace {

constexpr int kProdutos = 10000;
constexpr int kLinhas = 200000;

// The left joins matter here: the products are inserted with no group, subgroup or category, and
// inner joins would return none of them. The inner select calls the stock procedure once per
// product row, so its cost grows with the product count.
const QString kQuery =
    "Select P.*,G.DESCRICAO AS GRUPO, S.DESCRICAO AS SUBGRUPO,\n"
    "C.DESCRICAO AS CATEGORIA, U.SIGLA,(Select ESTOQUE_REAL from CONTA_ESTOQUE(P.CODIGO)) AS ESTFISICO_REAL\n"
    "From tbl_PRODUTO P\n"
    "LEFT JOIN TBL_GRUPO_PROD G ON (P.ChGrupoProd = G.Codigo)\n"
    "LEFT JOIN TBL_SUBGRUPO S ON (P.ChSubGrupo = S.Codigo)\n"
    "LEFT JOIN TBL_CATEGORIA_PROD C ON (P.ChCategoria_Prod = C.Codigo)\n"
    "LEFT JOIN TBL_UNIDADE U ON (P.CHUNIDADE = U.Codigo)\n"
    "Where P.Codigo > 0\nORDER BY P.Codigo ";

// Products, and lines spread over them: half purchase lines, a quarter sale lines, a quarter order parts.
void fill(db::Database& d) {
    // This one client and the vehicle below serve all documents, the purchases included, which
    // name 1 as their supplier.
    d.ExecuteImmediate(
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'A', 'A', 1)");
    d.ExecuteImmediate("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'AAA-0001', 1)");
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, SITUACAO, CHUNIDADE, PRECOCOMPRA, "
                "PRECOVENDA, PRECOATACADO) VALUES (:I, 'PRODUTO ' || :I, 'R' || :I, 'A', 1, 6, 10, 8); "
                "I = I + 1; END END")
            .arg(kProdutos));
    // 500 documents of each kind, so no document's totals add up more than a few hundred lines.
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
        "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, TIPO, DATA, CHFORNECEDOR, CHCONDPAG) "
        "VALUES (:I, 'C', 'I', '2025-01-01', 1, 1); "
        "INSERT INTO TBL_VENDA (CODIGO, TIPO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
        "VALUES (:I, 2, '2025-01-02', '2025-01-02', 1, 1, 1); "
        "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, DATAIN) "
        "VALUES (:I, 1, 1, 1, '2025-01-03'); I = I + 1; END END");
    // I / 4 is a whole division, so four lines in a row share a document number: I = 0 and 1 go to
    // purchase 1, I = 2 to sale 1, I = 3 to order 1. Each product gets 20 lines. As 10,000 is a
    // multiple of 4, they are all of one kind: product 1 has purchase lines alone, 40 units, and
    // product 3 sale lines alone.
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D INTEGER; BEGIN "
                "WHILE (I < %1) DO BEGIN D = MOD(I / 4, 500) + 1; "
                "IF (MOD(I, 4) < 2) THEN INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, "
                "VL_UNIT) VALUES (:D, MOD(:I, %2) + 1, 2, 6); "
                "ELSE IF (MOD(I, 4) = 2) THEN INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, "
                "VL_UNIT, VL_DESC) VALUES (:D, MOD(:I, %2) + 1, 1, 10, 0); "
                "ELSE INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO, VL_DESC) "
                "VALUES (:D, MOD(:I, %2) + 1, 1, 10, 0); I = I + 1; END END")
            .arg(kLinhas)
            .arg(kProdutos));
}

// The dialog's query alone: every product with its stock from the lines.
void BM_StockValuationQuery(benchmark::State& state) {
    // Locals are destroyed in reverse order, so the query goes first, then its transaction, and
    // the program last.
    bench::Program program;
    db::Transaction t(&Modulo->Conect);
    db::Query produtos(&Modulo->Conect, &t);
    produtos.setSQL(kQuery);
    for (auto _ : state) {
        produtos.Close();
        produtos.Open();
        int n = 0;
        // Stepping to Eof puts the reading of all rows into the time, not just the opening of the
        // query.
        for (produtos.First(); !produtos.Eof(); produtos.Next())
            ++n;
        if (n != kProdutos) state.SkipWithError("not every product read");
    }
}
// Exactly three iterations, however long each one takes.
BENCHMARK(BM_StockValuationQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StockValuationToPdf(benchmark::State& state) {
    bench::Program program;
    db::Transaction t(&Modulo->Conect);
    db::Query produtos(&Modulo->Conect, &t);
    produtos.setSQL(kQuery);
    // The folder and the PDF in it are removed when the benchmark returns; each iteration writes
    // to the same path.
    QTemporaryDir folder;
    const QString pdf = folder.filePath("avaliacao.pdf");
    for (auto _ : state) {
        produtos.Close();
        produtos.Open();
        // A new report per iteration, so its product count belongs to this printing alone.
        // Building, generating, exporting and freeing it all fall inside the measured time, and
        // the count has to be read before the delete.
        auto* print = new TFImpAvaliacaoProdutos(&produtos);
        report::exportPdf(*print->Qr.generate(), pdf);
        if (print->Qtde_Produtos != kProdutos) state.SkipWithError("not every product printed");
        delete print;
    }
}
BENCHMARK(BM_StockValuationToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Without a platform named in the environment the run needs no display; it must be set before
    // QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)bench::databasePath(fill); // the rows are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
