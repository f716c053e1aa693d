// 1,000 orders of 10 part lines each, posted one by one through the part-line rules with the line and
// order triggers, against the same rows inserted bare with the line triggers inactive, and inserted bare
// with them active (what the triggers cost the database itself). Each line is committed as the lines
// window commits it. Prints the rates and their ratios. An argument sets the number of orders (fewer for
// a profiler's run: part_lines_bench 50).
#include "GlobaisU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "Query.h"
#include "Transaction.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Times the same set of part lines three ways and turns each run into lines per second. The order
// count must be final before the database copies are seeded, since seeding writes one order row
// for each order the runs will fill. Each run opens its own copy through the global Modulo, so the
// runs follow one another and never overlap. The exit code tells whether the rules kept at least
// half the speed of the inserts without triggers.
int orderCount = 1000;
constexpr int kLines = 10;
constexpr int kProducts = 50;

QString copyTemplate(QTemporaryDir& folder, const QString& name) {
    const QString target = folder.filePath(name);
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    // The copy takes over the template's permissions, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    // Customer 1 and vehicle 1 come first because every order refers to them. Products get the
    // keys 1 to kProducts, the exact range the product formula of the runs can yield.
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                "TP_CLIENTE) VALUES (1, 'CLIENTE', 'CLIENTE', 1, 'F', 'S'); "
                "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'AAA-0001', 1); "
                "WHILE (I <= %1) DO BEGIN INSERT INTO TBL_PRODUTO (CODIGO, NOME, SITUACAO, "
                "CHUNIDADE, PRECOVENDA) VALUES (:I, 'PRODUTO ' || :I, 'A', 1, 10); I = I + 1; END "
                "I = 1; WHILE (I <= %2) DO BEGIN INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, "
                "CHCONDPAG, PAG, CANCELADA, DATAIN) VALUES (:I, 1, 1, 1, 'N', 'N', CURRENT_DATE); "
                "I = I + 1; END END")
            .arg(kProducts)
            .arg(orderCount));
    d.Close();
    return target;
}

// Sets up the globals the program code reads, with the user values filled in directly as no login
// takes place. Declare it before any transaction or query on Modulo->Conect, so that those are
// destroyed first.
struct Program {
    explicit Program(const QString& path) {
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(path));
        Cod_Usuario = 1;
        Cod_Grupo = 1;
        Tipo_Grupo = "A";
    }
    ~Program() {
        // Objects waiting for deleteLater are destroyed here, while the module and its connection
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modulo.reset();
        Modulo = nullptr;
    }
    std::unique_ptr<TModulo> modulo;
};

[[gnu::noinline]] double throughRules(const QString& path) {
    Program program(path);
    db::Transaction t(&Modulo->Conect);
    db::UpdateSql up("TBL_PECA", {"CODIGO"});
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("select P.CHOS, P.CODIGO, P.CHPRODUTO, P.QTD, P.PRECO, P.VL_DESC, P.CONF from TBL_PECA P "
             "where P.CHOS = :cod");
    q.setUpdateObject(&up);
    QElapsedTimer timer;
    timer.start();
    for (int order = 1; order <= orderCount; ++order) {
        // The handler keeps a reference to this iteration's rules, so it has to be set anew for
        // each order before anything is posted.
        const PartLineRules rules(order, db::Money::fromInt(5));
        q.BeforePost = [&](db::Query& line) { rules.beforePost(line, t); };
        q.Close();
        q.ParamByName("cod").setValue(order);
        q.Open();
        for (int line = 0; line < kLines; ++line) {
            q.Append();
            // Steps of 5 keep the ten products of an order distinct: order 1 takes 2, 7, 12 and so
            // on up to 47, and order 49 wraps from 50 to 5 on its second line.
            q.FieldByName("CHPRODUTO").setValue((order + line * 5) % kProducts + 1);
            q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
            q.FieldByName("PRECO").setAsMoney(db::Money::fromInt(10));
            q.Post();
            t.CommitRetaining();
        }
    }
    t.Commit();
    // The clock is read after the last commit, so that commit counts too. 10,000 lines in 4
    // seconds give 2,500 lines/s.
    return double(orderCount * kLines) / (double(timer.nsecsElapsed()) / 1e9);
}

double bare(const QString& path, bool withTriggers) {
    Program program(path);
    // The change stays in this database file, which is why the run with active triggers needs a
    // copy of its own.
    if (!withTriggers)
        for (const char* trigger : {"TBL_PECA_BI", "TBL_PECA_VALORES", "TBL_PECA_AIUD"})
            Modulo->Conect.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(trigger));
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("insert into TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, CONF) values (:CODIGO, :CHOS, "
             ":CHPRODUTO, 1, 10, '1')");
    QElapsedTimer timer;
    timer.start();
    int codigo = 0;
    for (int order = 1; order <= orderCount; ++order)
        for (int line = 0; line < kLines; ++line) {
            // The key is counted here, so the insert does not depend on a trigger to supply it.
            q.ParamByName("CODIGO").setValue(++codigo);
            q.ParamByName("CHOS").setValue(order);
            q.ParamByName("CHPRODUTO").setValue((order + line * 5) % kProducts + 1);
            q.ExecSQL();
            t.CommitRetaining();
        }
    t.Commit();
    return double(orderCount * kLines) / (double(timer.nsecsElapsed()) / 1e9);
}

// Apart, so that a profile tells the two runs apart.
[[gnu::noinline]] double bareWithoutTriggers(const QString& path) {
    return bare(path, false);
}

[[gnu::noinline]] double bareWithTriggers(const QString& path) {
    return bare(path, true);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and leaves the default of 1,000 orders.
    if (argc > 1 && std::atoi(argv[1]) > 0) orderCount = std::atoi(argv[1]);
    QTemporaryDir folder(QDir::tempPath() + "/velk-part-lines-bench-XXXXXX");
    const QString rulesDb = copyTemplate(folder, "RULES.FDB");
    const QString bareDb = copyTemplate(folder, "BARE.FDB");
    const QString triggersDb = copyTemplate(folder, "TRIGGERS.FDB");
    const double withRules = throughRules(rulesDb);
    const double withoutTriggers = bareWithoutTriggers(bareDb);
    const double withTriggers = bareWithTriggers(triggersDb);
    std::printf("lines posted through the rules and triggers: %.0f lines/s\n", withRules);
    std::printf("bare inserts, line triggers inactive:        %.0f lines/s\n", withoutTriggers);
    std::printf("bare inserts, line triggers active:          %.0f lines/s\n", withTriggers);
    std::printf("ratio: %.0f %%\n", 100.0 * withRules / withoutTriggers);
    std::printf("bare with triggers / bare without:           %.0f %%\n",
                100.0 * withTriggers / withoutTriggers);
    std::printf("ours / bare with triggers:                   %.0f %%\n", 100.0 * withRules / withTriggers);
    // With 5,000 lines/s bare, 2,500 through the rules still returns 0, and 2,400 returns 1.
    return withRules >= 0.5 * withoutTriggers ? 0 : 1;
}
