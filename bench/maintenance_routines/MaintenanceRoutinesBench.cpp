// The stock recompute of the maintenance window ("Ajustar Estoque de Produtos", progress on a bar as the
// window shows it) over 10,000 products and 200,000 order part lines, against one bare update of every
// product's stock from CONTA_ESTOQUE. Each side runs on a fresh copy of the same database; prints the
// medians of the wall and CPU times and their ratio, and fails above 1.5.
#include "BarraProgressoU.h"
#include "Database.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasDiversasU.h"
#include "Transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Products, orders and part lines per order: 20,000 * 10 gives the 200,000 lines.
constexpr int kProducts = 10000;
constexpr int kOrders = 20000;
constexpr int kLines = 10;

// Builds the database that the rounds copy and returns its path. The file lives in the temporary
// folder, so the folder object must outlive every use of the path.
QString makeSource(QTemporaryDir& folder) {
    const QString target = folder.filePath("SOURCE.FDB");
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    // QFile::copy carries the permissions over, so a read-only template would give a copy that
    // cannot be written.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    // Rows written with the part triggers off (the setup is not measured), then switched on again.
    for (const char* t : {"TBL_PECA_BI", "TBL_PECA_VALORES", "TBL_PECA_AIUD"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(t));
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE K INTEGER = 0; BEGIN "
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'C', 'C', 1); "
            "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'AAA-0001', 1); "
            "WHILE (I <= %1) DO BEGIN INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE) VALUES (:I, "
            "'PRODUTO ' || :I, 1); I = I + 1; END "
            "I = 1; WHILE (I <= %2) DO BEGIN INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, "
            "PAG, CANCELADA) VALUES (:I, 1, 1, 1, 'N', IIF(MOD(:I, 20) = 0, 'S', 'N')); J = 0; "
            "WHILE (J < %3) DO BEGIN K = K + 1; "
            "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, VL_DESC) VALUES (:K, :I, "
            "MOD(:K * 7, %1) + 1, 1, 10, 1); J = J + 1; END I = I + 1; END END")
            .arg(kProducts)
            .arg(kOrders)
            .arg(kLines));
    // Active again before the file is copied, so both timed sides run against the same triggers.
    for (const char* t : {"TBL_PECA_BI", "TBL_PECA_VALORES", "TBL_PECA_AIUD"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 ACTIVE").arg(t));
    // Both sides start from zero stock, so the values compared later are the ones they wrote
    // themselves.
    d.ExecuteImmediate("UPDATE TBL_PRODUTO SET ESTFISICO = 0");
    // Closed before freshCopy copies the file, since a copy taken from an open database could miss
    // pages not yet written.
    d.Close();
    return target;
}

QString freshCopy(const QString& source, QTemporaryDir& folder, int n) {
    const QString target = folder.filePath(QString("RUN%1.FDB").arg(n));
    // QFile::copy refuses to overwrite, so an old file of that name has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target)) qFatal("copy failed");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Owns the module for one run and publishes it through the global Modulo, which the code under
// test reads. As the global holds one module, two of these must not be alive together; routine and
// bare each end theirs on return.
struct Program {
    explicit Program(const QString& path) {
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
        // Switched off before the connection opens, to keep the module's timers out of the
        // measured work.
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(path));
    }
    ~Program() {
        // No event loop runs here, so objects waiting on deleteLater are deleted now, while the
        // module still exists. The global is cleared last, so it still points to the module while
        // that is being destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modulo.reset();
        Modulo = nullptr;
    }
    std::unique_ptr<TModulo> modulo;
};

struct Times {
    double wall = 0, cpu = 0;
};

// This clock adds up the CPU time of all threads of the process, so it can exceed the wall time.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Wall and CPU seconds of `work` (the CPU time is this process's: the embedded server runs in it).
template <typename Work> Times timed(Work&& work) {
    QElapsedTimer timer;
    const double cpu0 = cpuSeconds();
    timer.start();
    work();
    // Braces evaluate left to right: the wall time is read first, so the cost of the second CPU
    // reading stays out of it.
    return {double(timer.nsecsElapsed()) / 1e9, cpuSeconds() - cpu0};
}

// Times the routine alone: opening the database and showing the bar come before the clock starts,
// while the bar's updates fall inside it. The bar is declared before rotinas because the callback
// holds a reference to it.
Times routine(const QString& path) {
    Program program(path);
    QProgressBar barra;
    barra.show();
    RotinasDiversas rotinas(&Modulo->Conect);
    rotinas.onProgresso = [&barra](int posicao, int total) { Avanca_Barra(&barra, posicao, total); };
    return timed([&] { rotinas.Ajusta_Estoque(); });
}

Times bare(const QString& path) {
    Program program(path);
    return timed([] {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        // The procedure is run once for each product, inside one statement. The commit below is
        // timed too, so the cost of making the changes permanent counts.
        q.setSQL("UPDATE TBL_PRODUTO SET ESTFISICO = (SELECT ESTOQUE_REAL FROM CONTA_ESTOQUE(CODIGO))");
        q.ExecSQL();
        t.Commit();
    });
}

// The stock of every product, to check that both sides wrote the same.
std::vector<QString> stocks(const QString& path) {
    db::Database d;
    d.Open(TModulo::connectParams(path));
    db::Transaction t(&d);
    db::Query q(&d, &t);
    // The fixed order lets the two lists be compared position by position.
    q.setSQL("SELECT CODIGO, ESTFISICO FROM TBL_PRODUTO ORDER BY CODIGO");
    q.Open();
    std::vector<QString> out;
    for (q.First(); !q.Eof(); q.Next())
        out.push_back(q.Fields(0).AsString() + "=" + q.Fields(1).AsString());
    q.Close();
    t.Commit();
    d.Close();
    return out;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; with an
// even count the upper middle is taken, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so the medians always have a
    // value.
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 3;
    QTemporaryDir folder(QDir::tempPath() + "/velk-maintenance-bench-XXXXXX");
    const QString source = makeSource(folder);
    std::vector<double> rWall, rCpu, bWall, bCpu;
    for (int round = 0; round < rounds; ++round) {
        const QString routineDb = freshCopy(source, folder, 2 * round);
        const QString bareDb = freshCopy(source, folder, 2 * round + 1);
        const Times r = routine(routineDb);
        const Times b = bare(bareDb);
        // Checked in the first round only, outside both timings and before the files are removed;
        // later rounds start from the same source.
        if (round == 0 && stocks(routineDb) != stocks(bareDb)) qFatal("the routine wrote other stocks");
        rWall.push_back(r.wall);
        rCpu.push_back(r.cpu);
        bWall.push_back(b.wall);
        bCpu.push_back(b.cpu);
        QFile::remove(routineDb);
        QFile::remove(bareDb);
    }
    const double ratio = median(rWall) / median(bWall);
    std::printf("%d products, %d part lines, median of %d rounds\n", kProducts, kOrders * kLines, rounds);
    std::printf("stock routine:  wall %.2f s, cpu %.2f s\n", median(rWall), median(rCpu));
    std::printf("bare update:    wall %.2f s, cpu %.2f s\n", median(bWall), median(bCpu));
    std::printf("ratio: wall %.2f, cpu %.2f\n", ratio, median(rCpu) / median(bCpu));
    // The exit code depends on the wall ratio alone; the CPU ratio is just printed.
    return ratio <= 1.5 ? 0 : 1;
}
