// The totals routine (every line, then every header, written again one by one with the triggers
// active) over 5,000 orders of 10 part lines, against the same rewrites as one bare statement per table
// on one transaction, triggers active in both. Prints both times and their ratio.
#include "Database.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasUnicasU.h"
#include "Transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kOrders = 5000;
constexpr int kLines = 10;
constexpr int kProducts = 50;

// What bare() rewrites, in this order. copyTemplate adds rows to just two of them: 50,000 to
// TBL_PECA and 5,000 to TBL_OS.
const char* const kTables[] = {"TBL_ITENS_COMPRA", "TBL_COMPRA",     "TBL_ITENS_VENDA", "TBL_VENDA",
                               "TBL_PECA_OR",      "TBL_SERVICO_OR", "TBL_ORCAMENTO",   "TBL_PECA",
                               "TBL_SERVICO",      "TBL_OS"};

QString copyTemplate(QTemporaryDir& folder, const QString& name) {
    const QString target = folder.filePath(name);
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    // Rows written with the part triggers off (the setup is not measured), then switched on again.
    for (const char* t : {"TBL_PECA_BI", "TBL_PECA_VALORES", "TBL_PECA_AIUD"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(t));
    // Each arg() call replaces the lowest marker left, wherever it occurs, so the calls must stay
    // in this order; %1 serves both the product loop and the MOD. K keeps counting across orders:
    // order 1 gets parts 1 to 10, order 2 parts 11 to 20. Part 49 uses product 50 and part 50 goes
    // back to product 1.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE K INTEGER = 0; BEGIN "
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'C', 'C', 1); "
            "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'AAA-0001', 1); "
            "WHILE (I <= %1) DO BEGIN INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE) VALUES (:I, "
            "'PRODUTO ' || :I, 1); I = I + 1; END "
            "I = 1; WHILE (I <= %2) DO BEGIN INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, "
            "PAG, CANCELADA) VALUES (:I, 1, 1, 1, 'N', 'N'); J = 0; WHILE (J < %3) DO BEGIN K = K + 1; "
            "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, VL_DESC) VALUES (:K, :I, "
            "MOD(:K, %1) + 1, 1, 10, 1); J = J + 1; END I = I + 1; END END")
            .arg(kProducts)
            .arg(kOrders)
            .arg(kLines));
    for (const char* t : {"TBL_PECA_BI", "TBL_PECA_VALORES", "TBL_PECA_AIUD"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 ACTIVE").arg(t));
    // Removes the row for the number that routine() passes to Executa, so that none comes along
    // from the template.
    d.ExecuteImmediate("DELETE FROM TBL_SCRIPS_EXECROTINAS WHERE CODIGO = 6");
    d.Close();
    return target;
}

// Owns a TModulo and publishes it through the global Modulo for as long as it lives. Two must not
// overlap, since the constructor overwrites the global and the destructor clears it.
struct Program {
    explicit Program(const QString& path) {
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(path));
    }
    ~Program() {
        // No event loop runs here, so objects given to deleteLater are destroyed by this call,
        // while the module still exists. The global is cleared last and stays valid during the
        // module's own destructor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modulo.reset();
        Modulo = nullptr;
    }
    std::unique_ptr<TModulo> modulo;
};

double routine(const QString& path) {
    Program program(path);
    RotinasUnicas rotinas(&Modulo->Conect);
    // Started after the module is built and connected, so neither counts in the time.
    QElapsedTimer timer;
    timer.start();
    // A routine that didn't run would otherwise show up as a very fast one.
    if (!rotinas.Executa(6)) qFatal("routine 6 did not run");
    return double(timer.nsecsElapsed()) / 1e9;
}

double bare(const QString& path) {
    Program program(path);
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&Modulo->Conect);
    for (const char* table : kTables) {
        db::Query q(&Modulo->Conect, &t);
        // No value changes, yet Firebird still writes every row again and fires its update
        // triggers.
        q.setSQL(QString("update %1 set CODIGO = CODIGO").arg(table));
        q.ExecSQL();
    }
    t.Commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + "/velk-data-routines-bench-XXXXXX");
    const QString routineDb = copyTemplate(folder, "ROUTINE.FDB");
    const QString bareDb = copyTemplate(folder, "BARE.FDB");
    const double withRoutine = routine(routineDb);
    const double withBare = bare(bareDb);
    std::printf("totals routine, %d order lines one by one: %.2f s\n", kOrders * kLines, withRoutine);
    std::printf("bare statements, one per table:            %.2f s\n", withBare);
    std::printf("ratio: %.2f\n", withRoutine / withBare);
    return withRoutine <= 1.5 * withBare ? 0 : 1;
}
