// The national lists loaded by the creation tool's loader against the same rows inserted by a bare
// fbclient loop, each into a fresh copy of a database built without them; and the creation of a whole
// main database with and without the lists.
#include "Database.h"
#include "FbApi.h"
#include "ReferenceData.h"
#include "SchemaBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <map>
#include <string>
#include <unistd.h>

using namespace Firebird;

namespace {

const char* kOwner = "OJLVGQ";

QTemporaryDir& folder() {
    static QTemporaryDir d(QDir::tempPath() + "/velk-bench-XXXXXX");
    return d;
}

// A main database with every stage but without the lists, built once; its creation time is kept.
const QString& emptyDatabase() {
    static QString path;
    if (!path.isEmpty()) return path;
    path = folder().filePath("sem_listas.fdb");
    QElapsedTimer timer;
    timer.start();
    db::SchemaBuilder::create(path, VELK_SCHEMA_DIR, db::SchemaBuilder::defaultFolders(), nullptr, kOwner);
    std::printf("Creation without the lists: %.1f s\n", timer.elapsed() / 1000.0);
    return path;
}

// A fresh copy of the database without the lists, made while the clock is stopped.
QString freshCopy(benchmark::State& state, const char* name) {
    state.PauseTiming();
    const QString copy = folder().filePath(name);
    QFile::remove(copy);
    QFile::copy(emptyDatabase(), copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    state.ResumeTiming();
    return copy;
}

void BM_LoadThroughTheLoader(benchmark::State& state) {
    for (auto _ : state) {
        const QString copy = freshCopy(state, "loader.fdb");
        reference_data::load(copy, VELK_SCHEMA_DIR, kOwner, nullptr);
    }
}

// The rows the loader works out, inserted with one prepared statement per table, every value bound as
// text, in one transaction. The files are read and the rows worked out before the clock starts.
void BM_LoadBareClient(benchmark::State& state) {
    const QList<reference_data::Batch> batches = reference_data::batches(VELK_SCHEMA_DIR);
    ThrowStatusWrapper st(db::fb::master()->getStatus());
    for (auto _ : state) {
        const QString copy = freshCopy(state, "bare.fdb");
        db::Database d;
        db::ConnectParams p;
        p.database = copy;
        p.user = kOwner;
        d.Open(p);
        IAttachment* att = d.handle();
        ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        for (const reference_data::Batch& b : batches) {
            const unsigned n = unsigned(b.columns.size());
            QStringList marks;
            for (unsigned k = 0; k < n; ++k)
                marks << "?";
            const QByteArray sql = QString("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(b.table, b.columns.join(", "), marks.join(", "))
                                       .toUtf8();
            IStatement* stmt = att->prepare(&st, tra, 0, sql.constData(), 3, 0);
            IMetadataBuilder* mb = db::fb::master()->getMetadataBuilder(&st, n);
            for (unsigned k = 0; k < n; ++k) {
                mb->setType(&st, k, SQL_VARYING + 1);
                mb->setLength(&st, k, 1600);
                mb->setCharSet(&st, k, 4); // UTF8
            }
            IMessageMetadata* meta = mb->getMetadata(&st);
            mb->release();
            std::vector<unsigned char> buf(meta->getMessageLength(&st), 0);
            std::vector<unsigned> off(n), nul(n);
            for (unsigned k = 0; k < n; ++k) {
                off[k] = meta->getOffset(&st, k);
                nul[k] = meta->getNullOffset(&st, k);
            }
            for (const QVariantList& row : b.rows) {
                for (unsigned k = 0; k < n; ++k) {
                    const QByteArray v = row.at(k).toString().toUtf8();
                    *reinterpret_cast<short*>(buf.data() + nul[k]) = 0;
                    *reinterpret_cast<ISC_USHORT*>(buf.data() + off[k]) = ISC_USHORT(v.size());
                    std::memcpy(buf.data() + off[k] + 2, v.constData(), size_t(v.size()));
                }
                stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
            }
            meta->release();
            stmt->free(&st);
        }
        tra->commit(&st);
        d.Close();
    }
    st.dispose();
}

} // namespace

BENCHMARK(BM_LoadBareClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LoadThroughTheLoader)->Unit(benchmark::kMillisecond)->MinTime(3.0);

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)emptyDatabase();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_LoadThroughTheLoader");
    const auto bare = reporter.times.find("BM_LoadBareClient");
    if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
        std::printf("Lists: loader / bare client = %.2fx\n", ours->second / bare->second);
    // a whole main database, as the creation tool builds it
    const QString whole = folder().filePath("com_listas.fdb");
    QElapsedTimer timer;
    timer.start();
    db::SchemaBuilder::create(whole, VELK_SCHEMA_DIR, db::SchemaBuilder::defaultFolders(), nullptr, kOwner);
    reference_data::load(whole, VELK_SCHEMA_DIR, kOwner, nullptr);
    std::printf("Creation with the lists: %.1f s\n", timer.elapsed() / 1000.0);
    benchmark::Shutdown();
    return 0;
}
