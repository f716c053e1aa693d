// The program's restore of a backup of a filled workshop (250,000 extra lines) against gbak restoring
// the same file on the same machine: with the embedded engine, and through the server that
// scripts/server-setup.sh starts. The program's restore lists the engine's lines (gbak -v), which gbak
// alone does not: the "Verbose" runs of gbak show that share.
#include "Services.h"
#include "Workstations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kLines = 250000;

// A folder of the server's data folder that both the server and this process write; the backup goes
// there, and each restore's database.
class Folder {
public:
    Folder() {
        path_ = QString("%1/velk-bench-%2").arg(kServerDataFolder).arg(::getpid());
        QDir(path_).removeRecursively();
        QDir().mkpath(path_);
        if (const passwd* pw = ::getpwnam("firebird"))
            (void)!::chown(QFile::encodeName(path_).constData(), pw->pw_uid, pw->pw_gid);
    }
    ~Folder() { QDir(path_).removeRecursively(); }
    QString file(const QString& name) const { return path_ + "/" + name; }

private:
    QString path_;
};

Folder& folder() {
    static Folder f;
    return f;
}

// The backup (with the program's check) of the test database with a table of kLines lines, made once.
const QString& backup() {
    static QString file;
    if (!file.isEmpty()) return file;
    const QString database = folder().file("origem.fdb");
    QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", database);
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(database));
    d.ExecuteImmediate(
        "CREATE TABLE T_LINHAS (K INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(60), VALOR NUMERIC(15, 2), "
        "DATA DATE)");
    d.ExecuteImmediate("CREATE INDEX IX_LINHAS_DESCRICAO ON T_LINHAS (DESCRICAO)");
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO T_LINHAS VALUES (:I, 'Peça ' || :I || ' filtro de óleo', :I * 1.5, "
                "DATE '2026-01-01' + MOD(:I, 365)); I = I + 1; END END")
            .arg(kLines));
    d.Close();
    file = folder().file("linhas.gbk");
    db::Services::BackupOptions options;
    options.ignoreLimbo = options.noGarbageCollect = options.nonTransportable = true;
    db::Services().Backup(database, file, options);
    QFile::remove(database);
    // The server reads it as its own user.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    return file;
}

db::ServiceParams server() {
    const db::ConnectParams login = TModulo::connectParams("localhost:x");
    db::ServiceParams p;
    p.server = "localhost";
    p.user = login.user;
    p.password = login.password;
    return p;
}

// A database file name not used yet, removed after the iteration.
QString target() {
    static int n = 0;
    return folder().file(QString("restaurado-%1.fdb").arg(++n));
}

void gbak(benchmark::State& state, const QStringList& arguments) {
    QProcess p;
    // Its lines are read by nobody, as with gbak on a terminal left alone.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start("gbak", arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        state.SkipWithError(("gbak: " + p.readAllStandardError().toStdString()).c_str());
}

template <typename Restore> void restoreEach(benchmark::State& state, bool throughServer, Restore restore) {
    if (throughServer && !serverUnavailableReason().isEmpty()) {
        state.SkipWithError("sem servidor (rode sudo scripts/server-setup.sh)");
        return;
    }
    const QString file = backup();
    for (auto _ : state) {
        state.PauseTiming();
        const QString database = target();
        state.ResumeTiming();
        try {
            restore(file, database);
        } catch (const db::DbError& e) {
            state.SkipWithError(e.message().toStdString().c_str());
        }
        state.PauseTiming();
        QFile::remove(database);
        state.ResumeTiming();
    }
}

void BM_RestoreEmbeddedOurs(benchmark::State& state) {
    restoreEach(state, false,
                [](const QString& file, const QString& database) { db::Services().Restore(file, database); });
}

void BM_RestoreEmbeddedGbak(benchmark::State& state) {
    restoreEach(state, false, [&state](const QString& file, const QString& database) {
        gbak(state, {"-c", file, database, "-user", db::DefaultLogin::user});
    });
}

void BM_RestoreEmbeddedGbakVerbose(benchmark::State& state) {
    restoreEach(state, false, [&state](const QString& file, const QString& database) {
        gbak(state, {"-c", "-v", file, database, "-user", db::DefaultLogin::user});
    });
}

void BM_RestoreServerOurs(benchmark::State& state) {
    restoreEach(state, true, [](const QString& file, const QString& database) {
        db::Services(server()).Restore(file, database);
    });
}

void BM_RestoreServerGbak(benchmark::State& state) {
    restoreEach(state, true, [&state](const QString& file, const QString& database) {
        const db::ServiceParams p = server();
        gbak(state,
             {"-c", "-se", "localhost:service_mgr", file, database, "-user", p.user, "-pas", p.password});
    });
}

void BM_RestoreServerGbakVerbose(benchmark::State& state) {
    restoreEach(state, true, [&state](const QString& file, const QString& database) {
        const db::ServiceParams p = server();
        gbak(state, {"-c", "-v", "-se", "localhost:service_mgr", file, database, "-user", p.user, "-pas",
                     p.password});
    });
}

} // namespace

BENCHMARK(BM_RestoreEmbeddedOurs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RestoreEmbeddedGbak)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RestoreServerOurs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RestoreServerGbak)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RestoreEmbeddedGbakVerbose)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RestoreServerGbakVerbose)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
