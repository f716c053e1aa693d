// The mechanics' migration over an older-layout database of 200,000 orders and 600,000 service lines
// (every one with a mechanic), triggers active, against the same row-by-row updates of the mechanic
// columns run bare with the order and line triggers inactive. Several rounds on fresh copies of one
// database, the two runs taking turns to go first; prints every round and the ratio of the best
// times (this machine's speed drifts by tens of percent within a minute).
// An argument divides the sizes (a quick run); VELK_BENCH_ROUNDS sets the rounds (3).
#include "Database.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Param.h"
#include "Query.h"
#include "RotUnificaFuncU.h"
#include "Transaction.h"
#include "UnificaContatosU.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringView>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Not a constant because main divides it by the argument, which must happen before the database is
// built. The number of lines follows from it, at gLines per order.
int gOrders = 200000;
int gLines = 3;
constexpr int kMechanics = 200;

// The order and service line triggers, switched off while the rows are written and again for the
// bare run, but active during the migration.
const char* const kTriggers[] = {"TBL_OS_BI",           "TBL_OS_BIU",        "TBL_OS_TOTAIS",
                                 "TBL_OS_AU",           "TBL_OS_AU_ESTOQUE", "TBL_SERVICO_BI",
                                 "TBL_SERVICO_VALORES", "TBL_SERVICO_AIUD"};

// A trigger name cannot be a query parameter, so the name and the state are put into the text.
void triggers(db::Database& d, const char* state) {
    for (const char* t : kTriggers)
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 %2").arg(t, state));
}

// Builds the database that all rounds copy: it moves the mechanic columns to a table of their own,
// fills it and returns the path. The order matters, since the rows written at the end need the new
// table and its keys.
QString buildOldLayout(QTemporaryDir& folder, const QString& name) {
    const QString target = folder.filePath(name);
    // VELK_BENCH_TEMPLATE: another template database (to compare schemas in one sitting)
    const QString modelo = qEnvironmentVariableIsSet("VELK_BENCH_TEMPLATE")
                               ? qEnvironmentVariable("VELK_BENCH_TEMPLATE")
                               : QStringLiteral(VELK_TEMPLATE_DIR "/main.fdb");
    if (!QFile::copy(modelo, target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    // The template's foreign keys on the mechanic columns go first; the ones added below tie the
    // same columns to TBL_MECANICO instead.
    for (const char* fk :
         {"TBL_OS DROP CONSTRAINT FK_TBL_OS_MECANICO", "TBL_SERVICO DROP CONSTRAINT FK_TBL_SERVICO_MECANICO",
          "TBL_SERVICOP DROP CONSTRAINT FK_TBL_SERVICOP_MECANICO"})
        d.ExecuteImmediate(QString("ALTER TABLE ") + fk);
    d.ExecuteImmediate(
        "CREATE TABLE TBL_MECANICO (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(45) NOT "
        "NULL, ENDERECO VARCHAR(45), TELEFONE VARCHAR(9), CELULAR VARCHAR(9), CPF VARCHAR(14), "
        "IDENTIDADE VARCHAR(15), TIPO_SANGUINEO VARCHAR(3), NUM_HABILITACAO VARCHAR(10), "
        "CODIGOANTIGO INTEGER)");
    // bare drops this key and the next one by name, so a rename has to be made there as well. It
    // leaves the one on TBL_SERVICOP alone, as it does not update that table.
    d.ExecuteImmediate("ALTER TABLE TBL_OS ADD CONSTRAINT FK_MEC_OS FOREIGN KEY (CHMECANICO) REFERENCES "
                       "TBL_MECANICO (CODIGO)");
    d.ExecuteImmediate("ALTER TABLE TBL_SERVICO ADD CONSTRAINT FK_TBL_SERVICO_MEC FOREIGN KEY (CHMECANICO) "
                       "REFERENCES TBL_MECANICO (CODIGO)");
    d.ExecuteImmediate("ALTER TABLE TBL_SERVICOP ADD CONSTRAINT FK_TBL_SERVICOP_MEC FOREIGN KEY (CHMECANICO) "
                       "REFERENCES TBL_MECANICO (CODIGO)");
    d.ExecuteImmediate("UPDATE TBL_CONFIG SET VALOR_CONFIG = '0' WHERE ITEM_CONFIG = 'AJ_CORR_MEC'");
    // Rows written with the triggers off (the setup is not measured), then switched on again; the
    // lines and the orders carry the amounts and totals their triggers keep.
    triggers(d, "INACTIVE");
    // Mechanics 1 to 200 are named by MOD(:I, 100), so each name occurs twice: 5 and 105 are both
    // 'MECANICO 5'. Order 200 wraps to mechanic 1, and K numbers the lines across orders and picks
    // their mechanic the same way. With the triggers off nothing computes the totals, so they are
    // written out: 3 lines of 10 give 30 per order. A change to the price or the quantity must be
    // carried into those totals.
    d.ExecuteImmediate(
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE K INTEGER = 0; BEGIN "
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'C', 'C', 1); "
            "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'AAA-0001', 1); "
            "INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO) VALUES (1, 'S', 'A'); "
            "WHILE (I <= %1) DO BEGIN INSERT INTO TBL_MECANICO (CODIGO, NOME) VALUES (:I, "
            "'MECANICO ' || MOD(:I, %1 / 2)); I = I + 1; END "
            "I = 1; WHILE (I <= %2) DO BEGIN INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, "
            "PAG, CANCELADA, CHMECANICO, VLPECA, VL_DESC_PECA, VLCOM_DESC_PROD, VL_FRETE, VL_SEGURO, "
            "VL_OUTRASDESPESAS, VLTOTAL_PROD, VLTOTALCUSTO, VLSERVICO, VL_DESC_SERV, VLCOM_DESC_SERV, "
            "VLTOTAL_SERV, VLTOTALCOMISSAO, VLTOTAL, VL_COMISSAO_PROD_VEND, VL_COMISSAO_SERV_VEND, "
            "VL_COMISSAO_TOTAL_VEND) VALUES (:I, 1, 1, 1, 'N', 'N', MOD(:I, %1) + 1, 0, 0, 0, 0, 0, 0, 0, 0, "
            "10 * %3, 0, 10 * %3, 10 * %3, 0, 10 * %3, 0, 0, 0); J = 0; "
            "WHILE (J < %3) DO BEGIN K = K + 1; INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, "
            "PRECO, VLSEM_DESC, VL_DESC, PERC_DESC, VLCOM_DESC, VLTOTAL, VLCOMISSAO, CHMECANICO) VALUES "
            "(:K, :I, 1, 1, 10, 10, 0, 0, 10, 10, 0, MOD(:K, %1) + 1); J = J + 1; END I = I + 1; "
            "END END")
            .arg(kMechanics)
            .arg(gOrders)
            .arg(gLines));
    triggers(d, "ACTIVE");
    // Puts the next client code, by a step of one, at 1001, clear of client 1 and of the mechanic
    // codes up to 200.
    d.ExecuteImmediate("SET GENERATOR COD_CLI TO 1000");
    // Closed so that the file is complete when the rounds copy it.
    d.Close();
    return target;
}

// Opens one database copy as the program's global module for the length of a run. migration and
// bare each hold their own, so the global must be free again before the other starts.
struct Program {
    explicit Program(const QString& path) {
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(path));
    }
    ~Program() {
        // Deletes what is waiting on deleteLater while the module is still there, since no event
        // loop would do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modulo.reset();
        Modulo = nullptr;
    }
    std::unique_ptr<TModulo> modulo;
};

// Runs the migration on its own copy and returns the wall seconds. Opening the database and
// building the object happen before the clock starts; the progress lines are printed inside the
// measured time.
double migration(const QString& path) {
    Program program(path);
    UnificaContatos u(&Modulo->Conect, TFRotUnificaFunc::Funcionarios());
    QElapsedTimer timer;
    timer.start();
    // Where the time goes: each step's start (the rows of a step share the text before their key).
    QString passo;
    // Cuts the text after its last space, so 'Item 17' and 'Item 18' both give 'Item ' and print
    // once. The early return keeps the cost low when the label changes for each row. A text with
    // no space gives an empty start.
    u.onRotulo = [&](const QString& texto) {
        const QStringView inicio = QStringView(texto).left(texto.lastIndexOf(' ') + 1);
        if (inicio == passo) return;
        passo = inicio.toString();
        std::printf("  %7.2f s  %s\n", double(timer.nsecsElapsed()) / 1e9, qPrintable(texto));
    };
    u.Executa();
    const double total = double(timer.nsecsElapsed()) / 1e9;
    std::printf("  %7.2f s  (end)\n", total);
    return total;
}

// The same row updates, one by one on one transaction, triggers off and no constraint in the way.
double bare(const QString& path) {
    {
        // A separate connection prepares this copy and is closed before the module opens the file,
        // so none of this is timed.
        db::Database d;
        d.Open(TModulo::connectParams(path));
        // The loop below writes mechanic codes from 1001 to 1200, which TBL_MECANICO does not
        // hold, so these keys would reject the first update.
        for (const char* fk :
             {"TBL_OS DROP CONSTRAINT FK_MEC_OS", "TBL_SERVICO DROP CONSTRAINT FK_TBL_SERVICO_MEC"})
            d.ExecuteImmediate(QString("ALTER TABLE ") + fk);
        triggers(d, "INACTIVE");
        d.Close();
    }
    Program program(path);
    QElapsedTimer timer;
    timer.start();
    // Both tables are updated in one transaction, and its single commit is inside the measured
    // time.
    db::Transaction t(&Modulo->Conect);
    for (const char* table : {"TBL_OS", "TBL_SERVICO"}) {
        db::Query rows(&Modulo->Conect, &t);
        // The comparison with 0 also leaves out null, so rows without a mechanic are not touched.
        // A table name cannot be a parameter and is put into the text.
        rows.setSQL(
            QString("select CODIGO, CHMECANICO from %1 where CHMECANICO <> 0 order by CODIGO").arg(table));
        rows.Open();
        db::Query update(&Modulo->Conect, &t);
        // The text is set once per table and just the two values change per row, which at full
        // size makes 200,000 runs for the orders and 600,000 for the lines.
        update.setSQL(QString("update %1 set CHMECANICO = :novo where CODIGO = :cod").arg(table));
        // The cursor stays open while its own rows are updated. The updates leave CODIGO alone,
        // the column it is ordered by, so no row moves within the order.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Shifts the code by a fixed amount so that the value really changes: mechanic 17
            // becomes 1017.
            update.ParamByName("novo").setAsInteger(rows.Fields(1).AsInteger() + 1000);
            update.ParamByName("cod").setAsInteger(rows.Fields(0).AsInteger());
            update.ExecSQL();
        }
        std::printf("  %7.2f s  bare %s done\n", double(timer.nsecsElapsed()) / 1e9, table);
    }
    t.Commit();
    std::printf("  %7.2f s  bare (end)\n", double(timer.nsecsElapsed()) / 1e9);
    return double(timer.nsecsElapsed()) / 1e9;
}

// The rounds reuse the same two names, so the old file is removed first; QFile::copy does not
// overwrite.
QString freshCopy(const QString& model, QTemporaryDir& folder, const QString& name) {
    const QString target = folder.filePath(name);
    QFile::remove(target);
    if (!QFile::copy(model, target)) qFatal("cannot copy the older-layout database");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // An argument of 10 leaves 20,000 orders and 60,000 lines, with the mechanics still 200. Text
    // that is not a number reads as 0 and divides by 1.
    if (argc > 1) gOrders /= std::max(1, std::atoi(argv[1]));
    // A value that is unreadable or below 1 becomes one round, so the minima and the median below
    // have something to work on.
    const int rounds = std::max(1, qEnvironmentVariableIsSet("VELK_BENCH_ROUNDS")
                                       ? qEnvironmentVariableIntValue("VELK_BENCH_ROUNDS")
                                       : 3);
    QTemporaryDir folder(QDir::tempPath() + "/velk-old-layout-bench-XXXXXX");
    const QString model = buildOldLayout(folder, "OLD.FDB");
    std::vector<double> migrations, bares, ratios;
    for (int round = 0; round < rounds; ++round) {
        // Both copies are made before either run, so copying is in neither time and each side
        // starts from unmigrated data.
        const QString migrationDb = freshCopy(model, folder, "MIGRATION.FDB");
        const QString bareDb = freshCopy(model, folder, "BARE.FDB");
        std::printf("round %d\n", round + 1);
        double withMigration = 0, withBare = 0;
        // Even rounds start with the migration and odd ones with the bare run, so a drift in speed
        // or a warm cache does not favour the same side throughout. With the default of three, the
        // migration goes first twice.
        if (round % 2 == 0) {
            withMigration = migration(migrationDb);
            withBare = bare(bareDb);
        } else {
            withBare = bare(bareDb);
            withMigration = migration(migrationDb);
        }
        std::printf("round %d: migration %.2f s, bare %.2f s, ratio %.2f\n", round + 1, withMigration,
                    withBare, withMigration / withBare);
        migrations.push_back(withMigration);
        bares.push_back(withBare);
        ratios.push_back(withMigration / withBare);
        QFile::remove(migrationDb);
        QFile::remove(bareDb);
    }
    // The best times may come from different rounds. With migrations of 10 and 8 s and bare runs
    // of 5 and 6 s, the final ratio is 8 / 5 = 1.60, while the rounds' own ratios are 2.00 and
    // 1.33.
    const double bestMigration = *std::min_element(migrations.begin(), migrations.end());
    const double bestBare = *std::min_element(bares.begin(), bares.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf("mechanics migration, %d orders and %d lines: best %.2f s\n", gOrders, gOrders * gLines,
                bestMigration);
    std::printf("bare row updates, triggers inactive:          best %.2f s\n", bestBare);
    // For an even number of rounds this is the upper of the two middle ratios. It is printed for
    // comparison and does not affect the exit code.
    std::printf("median of the rounds' ratios: %.2f\n", ratios[ratios.size() / 2]);
    std::printf("ratio: %.2f\n", bestMigration / bestBare);
    // Succeeds while the best migration takes at most twice the best bare run, so a script can use
    // the exit code as a limit.
    return bestMigration <= 2.0 * bestBare ? 0 : 1;
}
