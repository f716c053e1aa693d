// Our data layer against a bare fbclient loop: fetching 100,000 rows and inserting 10,000 rows.
#include "Database.h"
#include "FbApi.h"
#include "Query.h"
#include "Transaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <firebird/Interface.h>
#include <map>
#include <string>
#include <unistd.h>

using namespace Firebird;

namespace {

// Measures fetching 100,000 rows and inserting 10,000, each through db::Query and directly through
// Firebird's client interface. Every database lies in this one temporary directory, and both fetch
// benchmarks read a table built by whichever runs first. Connecting stays outside the timed loops,
// while each iteration starts its own transaction and pays for it. RatioReporter stores the times
// as they are printed, and main then pairs them by name, so a benchmark's name must be BM_, the
// work, and OurLayer or BareClient. No ratio makes the program fail.
QTemporaryDir& folder() {
    static QTemporaryDir d(QDir::tempPath() + "/velk-bench-XXXXXX");
    return d;
}

db::ConnectParams params(const QString& name) {
    db::ConnectParams p;
    p.database = folder().filePath(name);
    return p;
}

// A five-column table with 100,000 rows, built once.
const QString& fetchDatabase() {
    // Doubles as the mark that the table exists. The library may call a benchmark function several
    // times while it looks for an iteration count, and a second Create would meet the file already
    // there.
    static QString path;
    if (!path.isEmpty()) return path;
    db::Database d;
    d.Create(params("fetch.fdb"));
    d.ExecuteImmediate(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), VALOR NUMERIC(15,2), "
        "DATA DATE, QTD INTEGER)");
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100000) DO BEGIN "
        "INSERT INTO T VALUES (:I, 'NOME DO CLIENTE ' || :I, :I * 1.25, DATE '2026-01-01' + MOD(:I, 365), "
        "MOD(:I, 17)); I = I + 1; END END");
    path = params("fetch.fdb").database;
    return path;
}

const char* kSelect = "SELECT ID, NOME, VALOR, DATA, QTD FROM T";

void BM_FetchOurLayer(benchmark::State& state) {
    (void)fetchDatabase();
    db::Database d;
    d.Open(params("fetch.fdb"));
    for (auto _ : state) {
        db::Transaction t(&d);
        db::Query q(&d, &t);
        q.setSQL(kSelect);
        q.Open();
        qint64 sum = 0;
        // read one column of every row, as a grid or report would read what it shows
        const int id = q.FieldByName("ID").Index();
        for (int r = 0; r < q.RecordCount(); ++r)
            sum += q.valueAt(r, id).toLongLong();
        // Makes the sum count as used, so the compiler can't drop the loop that reads the rows.
        benchmark::DoNotOptimize(sum);
        if (q.RecordCount() != 100000) state.SkipWithError("wrong count");
    }
}

void BM_FetchBareClient(benchmark::State& state) {
    const QByteArray path = fetchDatabase().toUtf8();
    // This wrapper turns an error status into a C++ exception, which is why the calls below check
    // nothing.
    ThrowStatusWrapper st(db::fb::master()->getStatus());
    IXpbBuilder* dpb = db::fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, db::DefaultLogin::user);
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment* att = db::fb::provider()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                          dpb->getBuffer(&st));
    for (auto _ : state) {
        IXpbBuilder* tpb = db::fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        // the same isolation our transactions start with
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_wait);
        ITransaction* tra = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
        // The 0 means the SQL text ends at its null character, and 3 is the SQL dialect. The
        // prefetch flag brings the column descriptions along with the prepare, sparing
        // getOutputMetadata a further round trip.
        IStatement* stmt = att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        // Holds one row and is overwritten by each fetch. Column 0 is ID, an INTEGER read as a
        // 32-bit value; it is NOT NULL, so its null flag needn't be looked at.
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        const unsigned off = meta->getOffset(&st, 0);
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        qint64 sum = 0;
        int rows = 0;
        // Leaves the loop at the end of the rows, when the result is no longer RESULT_OK; errors
        // arrive as exceptions.
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            sum += *reinterpret_cast<ISC_LONG*>(buf.data() + off);
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        // The cursor goes before its statement and the transaction. close, free and commit also
        // give up their interfaces, while the metadata is reference counted and needs its own
        // release.
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        if (rows != 100000) state.SkipWithError("wrong count");
    }
    att->detach(&st);
    dpb->dispose();
    st.dispose();
}

void BM_InsertOurLayer(benchmark::State& state) {
    db::Database d;
    d.Create(params("ins_ours.fdb"));
    d.ExecuteImmediate(
        "CREATE TABLE I (ID INTEGER, NOME VARCHAR(40), VALOR NUMERIC(15,2), DATA DATE, QTD INTEGER)");
    // Runs on across iterations, so no ID repeats within one call.
    int base = 0;
    for (auto _ : state) {
        db::Transaction t(&d);
        db::Query q(&d, &t);
        q.setSQL("INSERT INTO I VALUES (:ID, :NOME, :VALOR, :DATA, :QTD)");
        for (int i = 0; i < 10000; ++i, ++base) {
            q.ParamByName("ID").setAsInteger(base);
            q.ParamByName("NOME").setAsString(QStringLiteral("NOME DO CLIENTE %1").arg(base));
            q.ParamByName("VALOR").setAsFloat(base * 1.25);
            q.ParamByName("DATA").setAsDate(QDate(2026, 1, 1).addDays(base % 365));
            q.ParamByName("QTD").setAsInteger(base % 17);
            q.ExecSQL();
        }
        t.Commit();
    }
    // The function can be called again with more iterations, and Create then needs the file name
    // to be free.
    d.Drop();
}

void BM_InsertBareClient(benchmark::State& state) {
    db::Database d;
    d.Create(params("ins_bare.fdb"));
    d.ExecuteImmediate(
        "CREATE TABLE I (ID INTEGER, NOME VARCHAR(40), VALOR NUMERIC(15,2), DATA DATE, QTD INTEGER)");
    // Borrowed from the Database, which goes on owning the attachment; hence no detach here, and
    // Drop at the end goes through the Database.
    IAttachment* att = d.handle();
    ThrowStatusWrapper st(db::fb::master()->getStatus());
    int base = 0;
    for (auto _ : state) {
        ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        IStatement* stmt = att->prepare(&st, tra, 0, "INSERT INTO I VALUES (?, ?, ?, ?, ?)", 3, 0);
        IMessageMetadata* meta = stmt->getInputMetadata(&st);
        std::vector<unsigned char> buf(meta->getMessageLength(&st), 0);
        unsigned off[5], nul[5];
        // Offsets depend on the prepared statement, so they are looked up once per prepare. A null
        // flag of 0 means the value is present; execute leaves the input buffer as it is, so the
        // flags hold for all 10,000 rows.
        for (unsigned k = 0; k < 5; ++k) {
            off[k] = meta->getOffset(&st, k);
            nul[k] = meta->getNullOffset(&st, k);
            *reinterpret_cast<short*>(buf.data() + nul[k]) = 0;
        }
        // Values are written in the form the column types have in the message. NUMERIC(15,2) is a
        // 64-bit count of hundredths, so base 4 is stored as 500, meaning 5.00. DATE is a count of
        // days, moved on by base % 365 as in the other insert benchmark.
        for (int i = 0; i < 10000; ++i, ++base) {
            *reinterpret_cast<ISC_LONG*>(buf.data() + off[0]) = base;
            // Large enough: the fixed part has 16 characters and an int at most 11, which also
            // stays below the column's 40.
            char text[64];
            const int n = std::snprintf(text, sizeof text, "NOME DO CLIENTE %d", base);
            *reinterpret_cast<ISC_USHORT*>(buf.data() + off[1]) = ISC_USHORT(n);
            // A VARCHAR is a two-byte length followed by the characters, without a terminator, so
            // the text starts two bytes in. For base 7 the length is 17.
            std::memcpy(buf.data() + off[1] + 2, text, size_t(n));
            *reinterpret_cast<ISC_INT64*>(buf.data() + off[2]) = ISC_INT64(base) * 125;
            *reinterpret_cast<ISC_DATE*>(buf.data() + off[3]) = ISC_DATE(61041 + base % 365);
            *reinterpret_cast<ISC_LONG*>(buf.data() + off[4]) = base % 17;
            stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
        }
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
    }
    st.dispose();
    d.Drop();
}

} // namespace

// Each benchmark runs for at least two seconds of measuring. All four use the same unit, so main
// can divide their stored times directly.
BENCHMARK(BM_FetchBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertBareClient)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

namespace {

// Prints each of our figures beside the bare one, as a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours and tabular layout are used on a terminal only; redirected output stays plain.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    // Prints as usual, then keeps the plain runs that succeeded, leaving out aggregates and runs
    // stopped by SkipWithError. The key is the bare function name, without suffixes such as the
    // minimum time, so that main can find it. If a name is reported more than once, the last time
    // stays.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    // Real time per iteration, keyed by names such as BM_FetchOurLayer.
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* work : {"Fetch", "Insert"}) {
        // Either entry may be absent, for instance when a filter on the command line selects just
        // the fetches or a run failed; that ratio is then not printed. Times of 30 ms and 20 ms
        // print as 1.50x.
        const auto ours = reporter.times.find(std::string("BM_") + work + "OurLayer");
        const auto bare = reporter.times.find(std::string("BM_") + work + "BareClient");
        if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
            std::printf("%s: our layer / bare client = %.2fx\n", work, ours->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
