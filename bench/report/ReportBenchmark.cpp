// A 10,000-line report: generation, and generation plus PDF export.
#include "AggregateItem.h"
#include "DataField.h"
#include "Label.h"
#include "MemoryDataSource.h"
#include "Report.h"
#include "ReportExport.h"
#include "ShapeItem.h"
#include "SystemDataItem.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace report;

namespace {

// Builds one grouped report over rows held in memory and times its generation, alone and followed
// by writing the PDF. Each benchmark builds its own listing before its loop, so filling the rows
// and laying out the bands are not timed. The same report object is then generated again in every
// iteration.
constexpr int kLines = 10000;

struct ListingReport {
    // Declared before the report, which is given a pointer to it, so the rows are destroyed after
    // the report. Copying the struct would leave the copy's report pointing at the first one's
    // rows.
    MemoryDataSource rows{{"CODIGO", "CLIENTE", "DATA", "DESCRICAO", "VALOR"}};
    Report report;

    ListingReport() {
        // The values follow the column order given to rows. i / 50 makes 200 customers of 50
        // consecutive lines, so grouping by CLIENTE meets each customer once. The amounts run from
        // 100.00 to 1464.52 (i = 996) and then start over.
        for (int i = 0; i < kLines; ++i)
            rows.addRow({i + 1, QStringLiteral("Cliente %1").arg(i / 50), QDate(2024, 1, 1).addDays(i % 365),
                         QStringLiteral("Troca de óleo e filtro, revisão %1").arg(i),
                         100.0 + (i % 997) * 1.37});
        report.setTitle(QStringLiteral("Listagem"));
        report.setDataSource(&rows);

        Band& header = report.addBand(BandKind::PageHeader, 12);
        header.add<Label>(QRectF(0, 0, 120, 7), QStringLiteral("Listagem de Serviços"))
            .setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        header
            .add<SystemDataItem>(QRectF(140, 0, 50, 5), SystemData::PageNumberOfCount,
                                 QStringLiteral("Pág.: "))
            .setAlignment(Qt::AlignRight);
        header.add<ShapeItem>(QRectF(0, 10, 190, 1), Shape::HorizontalLine, 1);

        Band& columns = report.addBand(BandKind::ColumnHeader, 5);
        // Only the first entry spells out std::pair; it fixes the element type for the others. The
        // left edges must match those of the detail fields below, or captions and values drift
        // apart.
        for (const auto& [left, caption] :
             {std::pair{0.0, "Código"}, {15.0, "Data"}, {40.0, "Descrição"}, {140.0, "Valor"}})
            columns.add<Label>(QRectF(left, 0, 30, 5), QString::fromUtf8(caption))
                .setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));

        ReportGroup& group = report.addGroup(QStringLiteral("CLIENTE"));
        group.setHeader(5).add<DataField>(QRectF(0, 0, 100, 5), QStringLiteral("CLIENTE"));
        group.setFooter(5).add<AggregateItem>(QRectF(140, 0, 50, 5), Aggregate::Sum, QStringLiteral("VALOR"),
                                              QStringLiteral("#,##0.00"));

        Band& detail = report.addBand(BandKind::Detail, 4);
        const QFont font(QStringLiteral("Arial"), 8);
        detail.add<DataField>(QRectF(0, 0, 14, 4), QStringLiteral("CODIGO")).setFont(font);
        detail.add<DataField>(QRectF(15, 0, 24, 4), QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"))
            .setFont(font);
        detail.add<DataField>(QRectF(40, 0, 95, 4), QStringLiteral("DESCRICAO")).setFont(font);
        auto& value =
            detail.add<DataField>(QRectF(140, 0, 50, 4), QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        value.setFont(font);
        value.setAlignment(Qt::AlignRight);

        Band& footer = report.addBand(BandKind::PageFooter, 6);
        // The sum of VALOR is placed in three bands: the group footer, this page footer and the
        // summary.
        footer
            .add<AggregateItem>(QRectF(140, 1, 50, 5), Aggregate::Sum, QStringLiteral("VALOR"),
                                QStringLiteral("#,##0.00"))
            .setAlignment(Qt::AlignRight);
        report.addBand(BandKind::Summary, 6)
            .add<AggregateItem>(QRectF(140, 1, 50, 5), Aggregate::Sum, QStringLiteral("VALOR"),
                                QStringLiteral("#,##0.00"))
            .setAlignment(Qt::AlignRight);
    }
};

void BM_Generate10000Lines(benchmark::State& state) {
    ListingReport listing;
    int pages = 0;
    // The generated report is a temporary, so freeing it is part of the measured time.
    for (auto _ : state)
        pages = listing.report.generate()->pageCount();
    state.counters["pages"] = pages;
}

void BM_Generate10000LinesToPdf(benchmark::State& state) {
    ListingReport listing;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listagem.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const auto generated = listing.report.generate();
        // Every iteration writes to the same path, so one file remains, and its size is read after
        // the loop while the temporary folder still exists.
        exportPdf(*generated, path);
        pages = generated->pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}

BENCHMARK(BM_Generate10000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate10000LinesToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The listings create QFont objects, which need the application object, so it is built before
    // the benchmarks run.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
