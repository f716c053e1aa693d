// Archiving a 200 MB file with "Otimizada" (zlib level 1) against zlib's own compress2 of the same
// bytes in 16,384-byte chunks at the same level.
#include "ArquivoBackupU.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

constexpr qint64 kTamanho = 200LL * 1024 * 1024;

// Database-like pages: runs of text and zeros with random words between them.
QByteArray pagina(QRandomGenerator& g) {
    QByteArray p(8192, '\0');
    // A third of the 64-byte slots, on average, stay zero. The text is at most 26 bytes long, so
    // it never reaches the next slot, and the byte at offset 40 lies clear of it. Even the last
    // slot, at 8128, has room for both, so the page keeps its 8192 bytes.
    for (int i = 0; i < 8192; i += 64) {
        const quint32 r = g.generate();
        if (r % 3 == 0) continue;
        const QByteArray linha = QByteArray("CLIENTE ") + QByteArray::number(r % 100000) + " OFICINA RUA ";
        p.replace(i, qMin<int>(linha.size(), 8192 - i), linha.left(8192 - i));
        p[i + 40 < 8192 ? i + 40 : i] = char(r >> 8);
    }
    return p;
}

struct Arquivo {
    QTemporaryDir dir;
    QString file;
    Arquivo() {
        file = dir.filePath("base.gdb");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // The fixed seed gives the same bytes on every run, so results can be compared between
        // runs.
        QRandomGenerator g(42);
        for (qint64 n = 0; n < kTamanho; n += 8192)
            f.write(pagina(g));
    }
};

// The file is written on the first call, which both benchmarks make before their timed loop, and
// then shared; its folder goes away when the program ends.
Arquivo& arquivo() {
    static Arquivo a;
    return a;
}

void BM_ArchiveOtimizada(benchmark::State& state) {
    const QString origem = arquivo().file;
    const QString destino = arquivo().dir.filePath("base.bkp");
    TArquivoBackup arq;
    arq.CompressionLevel = TNivelCompressao::clFastest;
    arq.SaveFileID = true;
    int taxa = 0;
    for (auto _ : state) {
        if (!arq.Backup({origem}, destino)) state.SkipWithError("backup failed");
        taxa = arq.CompressionRate();
    }
    state.counters["rate_pct"] = taxa;
    state.SetBytesProcessed(state.iterations() * kTamanho);
}

void BM_Compress2Chunks(benchmark::State& state) {
    const QString origem = arquivo().file;
    QByteArray in(16384, '\0');
    // compressBound gives the largest size a chunk can grow to, so even data that does not
    // compress fits.
    QByteArray out(int(compressBound(16384)), '\0');
    for (auto _ : state) {
        QFile f(origem);
        f.open(QIODevice::ReadOnly);
        qint64 total = 0;
        for (qint64 n; (n = f.read(in.data(), in.size())) > 0;) {
            // compress2 reads the room available from len and writes the compressed size back into
            // it. Without the reset, each chunk would have only the room the previous one had
            // filled.
            uLongf len = uLongf(out.size());
            compress2(reinterpret_cast<Bytef*>(out.data()), &len,
                      reinterpret_cast<const Bytef*>(in.constData()), uLong(n), 1);
            total += qint64(len);
        }
        benchmark::DoNotOptimize(total);
    }
    // The rate counts input bytes, as in the other benchmark, so the two can be compared whatever
    // each one's compressed size.
    state.SetBytesProcessed(state.iterations() * kTamanho);
}

// Three fixed iterations keep the run short, as each one goes through the whole 200 MB.
BENCHMARK(BM_Compress2Chunks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveOtimizada)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
