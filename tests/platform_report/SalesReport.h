/*
 * Builds a complete sales report in its constructor: it fills an in-memory table, adds up the
 * expected results as the rows go in, then lays out the bands that print them. A caller runs
 * report.generate() and compares the pages with the expected sums, counts and total, or with the
 * call counters. With the default customers there are 125 rows, and the output tests rely on the 3
 * pages and the total of 204437.50 that follow from them.
 */
#pragma once

#include "AggregateItem.h"
#include "DataField.h"
#include "Label.h"
#include "MemoryDataSource.h"
#include "PageList.h"
#include "Report.h"
#include "ReportPages.h"
#include "ShapeItem.h"
#include "SystemDataItem.h"

#include <QDateTime>

#include <map>
#include <vector>

// An example report: sales grouped by customer, with a title, page header and footer, column
// header, group sums and counts, a per-page sum and a grand total.
struct SalesReport {
    // Gives 279: the 297 mm height of A4 less 10 and less 8, the height the constructor gives the
    // page footer band. The two have to change together.
    static constexpr qreal kPageFooterTop = 297 - 10 - 8;

    // Declared before report, so it is destroyed after it: the report is given the address of this
    // table. That address and the callbacks capturing this also tie the report to this very
    // object, so a copy would still refer to the original.
    report::MemoryDataSource rows{{"CLIENTE", "DATA", "DESCRICAO", "VALOR"}};
    // Inside the struct this name hides the namespace, so report.addBand means the member. The
    // using directive in the constructor still works because its lookup considers namespaces only.
    report::Report report;
    std::map<QString, double> expectedSums;
    std::map<QString, int> expectedCounts;
    double expectedTotal = 0;
    int beforeGenerateCalls = 0;
    int afterGenerateCalls = 0;

    // rowsPerCustomer: customer name and number of rows; "oculto" rows are hidden by the detail band.
    explicit SalesReport(const std::vector<std::pair<QString, int>>& rowsPerCustomer = {
                             {"Auto Peças Silva", 40},
                             {"Borracharia Bom Jesus", 60},
                             {"Centro Automotivo", 25}}) {
        using namespace report;
        // Runs on across customers and is not reset, so dates, descriptions and values never
        // repeat. With the defaults the second customer starts at n = 40: 10/02/2024, "Serviço
        // 40", 1410.00.
        int n = 0;
        for (const auto& [customer, count] : rowsPerCustomer)
            for (int i = 0; i < count; ++i, ++n) {
                // Steps of 10.25 are exact in binary floating point, so the sums gather no
                // rounding error at these sizes.
                const double value = 1000.0 + n * 10.25;
                rows.addRow(
                    {customer, QDate(2024, 1, 1).addDays(n), QStringLiteral("Serviço %1").arg(n), value});
                // The map entry starts at zero on first use. A customer listed with no rows gets
                // no entry at all, and one listed twice adds to the same entry.
                expectedSums[customer] += value;
                expectedCounts[customer] += 1;
                expectedTotal += value;
            }

        report.setTitle(QStringLiteral("Relatório de Vendas"));
        report.setDataSource(&rows);
        // A fixed clock keeps the printed date the same on every run, 05/03/2024.
        report.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)); });
        report.setBeforeGenerate([this] { ++beforeGenerateCalls; });
        report.setAfterGenerate([this] { ++afterGenerateCalls; });

        Band& title = report.addBand(BandKind::Title, 20);
        title.setFrame(Frame{false, false, false, true, 1, Qt::black});
        auto& titleLabel = title.add<Label>(QRectF(0, 2, 120, 8), QStringLiteral("Relatório de Vendas"));
        titleLabel.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        title.add<SystemDataItem>(QRectF(140, 2, 50, 5), SystemData::Date, QStringLiteral("Data: "))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);

        Band& pageHeader = report.addBand(BandKind::PageHeader, 8);
        pageHeader.add<Label>(QRectF(0, 1, 100, 5), QStringLiteral("Cabeçalho da página"));
        pageHeader
            .add<SystemDataItem>(QRectF(140, 1, 50, 5), SystemData::PageNumberOfCount,
                                 QStringLiteral("Pág.: "))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);

        Band& columns = report.addBand(BandKind::ColumnHeader, 6);
        // The columns start at 0, 30 and 150 here and in the detail band. Exports that rebuild
        // columns from positions depend on the match, so move both together.
        columns.add<Label>(QRectF(0, 0, 25, 5), QStringLiteral("Data"));
        columns.add<Label>(QRectF(30, 0, 100, 5), QStringLiteral("Descrição"));
        columns.add<Label>(QRectF(150, 0, 40, 5), QStringLiteral("Valor")).setAlignment(Qt::AlignRight);

        ReportGroup& group = report.addGroup(QStringLiteral("CLIENTE"));
        Band& groupHeader = group.setHeader(7);
        groupHeader.add<DataField>(QRectF(0, 1, 150, 5), QStringLiteral("CLIENTE")).setName("cliente");
        Band& groupFooter = group.setFooter(7);
        groupFooter.add<DataField>(QRectF(0, 1, 60, 5), QStringLiteral("CLIENTE")).setName("clienteRodape");
        // Named items can be told apart in a band that holds several, here the count and the sum
        // of one customer.
        auto& count = groupFooter.add<AggregateItem>(QRectF(70, 1, 30, 5), Aggregate::Count, QString());
        count.setName("groupCount");
        auto& sum = groupFooter.add<AggregateItem>(QRectF(150, 1, 40, 5), Aggregate::Sum,
                                                   QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        sum.setName("groupSum");
        sum.setAlignment(Qt::AlignRight);

        Band& detail = report.addBand(BandKind::Detail, 5);
        detail.add<DataField>(QRectF(0, 0, 25, 5), QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"));
        detail.add<DataField>(QRectF(30, 0, 100, 5), QStringLiteral("DESCRICAO")).setName("descricao");
        auto& value =
            detail.add<DataField>(QRectF(150, 0, 40, 5), QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        value.setName("valor");
        value.setAlignment(Qt::AlignRight);

        Band& summary = report.addBand(BandKind::Summary, 10);
        summary.add<Label>(QRectF(0, 2, 60, 5), QStringLiteral("Total geral"));
        // Built with the same function, field and format as the group and page sums. What sets the
        // three apart is the band each stands in, so moving one changes what it adds up.
        auto& total = summary.add<AggregateItem>(QRectF(150, 2, 40, 5), Aggregate::Sum,
                                                 QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        total.setName("total");
        total.setAlignment(Qt::AlignRight);

        Band& pageFooter = report.addBand(BandKind::PageFooter, 8);
        // Spans 190 mm, the width that the right-aligned amounts and the page number also end at
        // (150 + 40 and 140 + 50).
        pageFooter.add<ShapeItem>(QRectF(0, 0, 190, 1), Shape::HorizontalLine, 2);
        pageFooter.add<Label>(QRectF(0, 2, 60, 5), QStringLiteral("Rodapé"));
        auto& pageSum = pageFooter.add<AggregateItem>(QRectF(150, 2, 40, 5), Aggregate::Sum,
                                                      QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        pageSum.setName("pageSum");
        pageSum.setAlignment(Qt::AlignRight);
    }
};
