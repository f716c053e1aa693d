// The stock lookup over 100,000 products: the window's opening (count and first page, the stock computed
// per row by its procedure) against the same count and page run bare through a query.
#include "BenchSupport.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtProdutopesquisaU.h"
#include "ModuloU.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 100;

QTemporaryDir& folder() {
    static QTemporaryDir d(QDir::tempPath() + "/velk-stock-bench-XXXXXX");
    return d;
}

// A copy of the template database with kRows active products, built once.
const QString& databasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const QString target = folder().filePath("VELKORA.FDB");
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    d.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO TBL_PRODUTO (CODIGO, NOME, SITUACAO, CHUNIDADE, PRECOCOMPRA, "
                               "PRECOVENDA, PRECOATACADO) VALUES (:I, 'PRODUTO ' || :I, 'A', 1, 1, 2, 1.5); "
                               "I = I + 1; END END")
                           .arg(kRows));
    d.Close();
    path = target;
    return path;
}

struct Program {
    Program() {
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(databasePath()));
        Cod_Usuario = 1;
        Cod_Grupo = 1;
        Tipo_Grupo = "A";
        Login_Suporte_Ativo = true;
    }
    ~Program() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modulo.reset();
        Modulo = nullptr;
    }
    std::unique_ptr<TModulo> modulo;
};

// One repetition of the bare side, never inlined, so a profiler can count it alone
// (valgrind --toggle-collect='*openBareQueryOnce*'; the window's side is '*openListOnce*'); false when a
// figure is wrong.
[[gnu::noinline]] bool openBareQueryOnce(db::Query& count, db::Query& page) {
    count.Close();
    count.Open();
    page.Close();
    page.Open();
    return page.RecordCount() == kPage && count.Fields(0).AsInteger() == kRows;
}

void BM_OpenBareQuery(benchmark::State& state) {
    Program program;
    const ListSpec spec = TFLtProdutopesquisa::spec(TFLtProdutopesquisa::Consulta::Estoque);
    db::Transaction t(&Modulo->Conect);
    db::Query count(&Modulo->Conect, &t);
    count.setSQL("select count(P.CODIGO) from " + spec.query.from + "\nwhere " + spec.query.where);
    db::Query page(&Modulo->Conect, &t);
    page.setSQL("select first " + QString::number(kPage) + " skip 0 " + spec.query.select + "\nfrom " +
                spec.query.from + "\n" + spec.query.joins.join("\n") + "\nwhere " + spec.query.where +
                "\norder by " + spec.query.orderBy);
    for (auto _ : state) {
        if (!openBareQueryOnce(count, page)) state.SkipWithError("wrong page or count");
    }
}

void BM_OpenStockLookup(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        if (!bench::openListOnce<TFLtProdutopesquisa_estoque>(kPage, kRows))
            state.SkipWithError("wrong page or count");
    }
}

} // namespace

BENCHMARK(BM_OpenBareQuery)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OpenStockLookup)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)databasePath(); // the rows are written before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
