/*
 * Generates small reports from rows in memory and checks where the page breaks put their bands.
 * Each test builds a report, calls generate() and reads the resulting pages back as display items
 * or as texts with a page index and a rectangle in millimetres. Expected positions come from the
 * margin, header and footer constants, so these must agree with the bands the reports are built
 * with. Together the tests cover a memo split over pages, a band moved whole, group headers
 * repeated on request, and a header that travels with its first row.
 */
#include "SalesReport.h"

#include "MemoryDataSource.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace report;

namespace {

constexpr qreal kMargin = 10;
constexpr qreal kPageHeader = 8;
constexpr qreal kPageFooter = 8;
constexpr qreal kMemoLeft = 45;

// A report whose detail band holds a memo that grows with its text.
struct MemoReport {
    // Declared before the report, which is given its address, so it is destroyed after it. The
    // rows are read when generate() runs, which lets a test replace them after construction.
    MemoryDataSource rows{{"NOME", "MEMO"}};
    Report report;

    explicit MemoReport(const QString& memo) {
        rows.addRow({QStringLiteral("Primeiro"), memo});
        rows.addRow({QStringLiteral("Seguinte"), QStringLiteral("curto")});
        report.setDataSource(&rows);
        Band& header = report.addBand(BandKind::PageHeader, kPageHeader);
        header.add<Label>(QRectF(0, 1, 100, 5), QStringLiteral("Cabeçalho"));
        Band& detail = report.addBand(BandKind::Detail, 6);
        detail.setFrame(Frame{true, true, true, true, 1, Qt::black});
        detail.setColor(QColor(240, 240, 240));
        detail.add<DataField>(QRectF(0, 0, 40, 5), QStringLiteral("NOME"));
        auto& text = detail.add<DataField>(QRectF(kMemoLeft, 0, 145, 5), QStringLiteral("MEMO"));
        text.setWordWrap(true);
        text.setAutoStretch(true);
        Band& footer = report.addBand(BandKind::PageFooter, kPageFooter);
        footer.add<Label>(QRectF(0, 1, 60, 5), QStringLiteral("Rodapé"));
    }
};

// Numbers the words with four digits, so words(2) gives "palavra0001 palavra0002". A lost, doubled
// or swapped word then shows in a comparison, and no word is part of another up to 9999.
QString words(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("palavra%1").arg(i, 4, 10, QChar(u'0'));
    return list.join(u' ');
}

// A line's rectangle may run upwards, with its bottom above its top, so the larger of the two is
// taken.
qreal bottomOf(const DisplayItem& item) {
    return item.kind == DisplayItem::Kind::Line ? qMax(item.rect.top(), item.rect.bottom())
                                                : item.rect.bottom();
}

} // namespace

TEST(BandSplitTest, MemoTallerThanPagesContinuesBelowEachPageHeaderWithinThePage) {
    const QString memo = words(1400);
    MemoReport r(memo);
    const auto pages = r.report.generate();
    ASSERT_GE(pages->pageCount(), 3);
    const qreal pageHeight = pages->page(0).sizeMm.height();
    // The lowest point a body item may reach: on a page 297 mm high, 297 - 10 - 8 = 279.
    const qreal bodyBottom = pageHeight - kMargin - kPageFooter;

    QStringList printed;
    for (int p = 0; p < pages->pageCount(); ++p) {
        SCOPED_TRACE(p);
        int headers = 0, footers = 0;
        // Stays at this huge value when a page shows no memo text, which makes the position check
        // of a middle page fail.
        qreal firstMemoTop = 1e9;
        for (const DisplayItem& item : pages->page(p).items) {
            if (item.kind == DisplayItem::Kind::Text && item.text == QStringLiteral("Cabeçalho")) ++headers;
            if (item.kind == DisplayItem::Kind::Text && item.text == QStringLiteral("Rodapé")) {
                ++footers;
                // The footer lies below the body by design, so it is left out of the limit checked
                // next.
                continue;
            }
            EXPECT_LE(bottomOf(item), bodyBottom + 1e-6) << item.text.left(40).toStdString();
            // Memo pieces are known by their left edge, 10 + 45 = 55 mm. The second row's "curto"
            // has the same edge and is excluded.
            if (item.kind == DisplayItem::Kind::Text &&
                qFuzzyCompare(item.rect.left(), kMargin + kMemoLeft) &&
                item.text != QStringLiteral("curto")) {
                printed << item.text;
                firstMemoTop = qMin(firstMemoTop, item.rect.top());
            }
        }
        EXPECT_EQ(headers, 1);
        EXPECT_EQ(footers, 1);
        if (p > 0 && p < pages->pageCount() - 1)
            EXPECT_NEAR(firstMemoTop, kMargin + kPageHeader, 0.5) << "continues right below the page header";
    }
    // Every word once, in order, across the pages.
    EXPECT_EQ(printed.join(u' ').simplified(), memo);

    // The next row follows the end of the memo on the last page.
    const auto next = textsEqual(*pages, QStringLiteral("Seguinte"));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].page, pages->pageCount() - 1);
    qreal lastMemoBottom = 0;
    for (const TextAt& at : textsOnPage(*pages, pages->pageCount() - 1))
        if (qFuzzyCompare(at.rect.left(), kMargin + kMemoLeft) && at.text != QStringLiteral("curto"))
            lastMemoBottom = qMax(lastMemoBottom, at.rect.bottom());
    EXPECT_GE(next[0].rect.top() + 0.01, lastMemoBottom);
}

TEST(BandSplitTest, MemoThatFitsAFreshPageMovesWhole) {
    // Half a page of text after a first row: it moves to page 2 unsplit.
    MemoReport r(words(250));
    // Replaces the rows the constructor added; only the bands of the fixture are kept.
    r.rows.clear();
    r.rows.addRow({QStringLiteral("Antes"), words(300)});
    r.rows.addRow({QStringLiteral("Meio"), words(250)});
    const auto pages = r.report.generate();
    const auto middle = textsEqual(*pages, QStringLiteral("Meio"));
    ASSERT_EQ(middle.size(), 1u);
    // Finds the end of the second memo: its text stops at word 250, while the first memo goes on
    // to 251. Had the band been split, this end would lie on a later page than the "Meio" beside
    // the memo's start.
    for (const TextAt& at : allTexts(*pages))
        if (qFuzzyCompare(at.rect.left(), kMargin + kMemoLeft) &&
            at.text.contains(QStringLiteral("palavra0250")) &&
            !at.text.contains(QStringLiteral("palavra0251")))
            EXPECT_EQ(at.page, middle[0].page);
    // The field sits at the top of its band, so the band starts at 10 + 8 = 18 mm.
    EXPECT_NEAR(middle[0].rect.top(), kMargin + kPageHeader, 0.01);
}

TEST(BandSplitTest, GroupHeaderRepeatsOnNewPagesOnlyWhenAsked) {
    struct Case {
        bool repeat;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.repeat);
        SalesReport sales;
        sales.report.groups().front()->setRepeatOnNewPage(c.repeat);
        const auto pages = sales.report.generate();
        ASSERT_EQ(pages->pageCount(), 3);
        // Group headers are the 150 mm wide customer fields.
        std::map<QString, int> headers;
        std::vector<TextAt> pageTwoHeaders;
        // The width alone could match another field, so the text must also be a customer with an
        // expected sum.
        for (const TextAt& at : allTexts(*pages))
            if (qFuzzyCompare(at.rect.width(), 150) && sales.expectedSums.count(at.text)) {
                ++headers[at.text];
                if (at.page == 1) pageTwoHeaders.push_back(at);
            }
        // What page 2 continues: the customer of its first detail row.
        QString continued;
        qreal firstRowTop = 1e9;
        for (const TextAt& at : textsOnPage(*pages, 1))
            if (at.text.startsWith(QStringLiteral("Serviço ")) && at.rect.top() < firstRowTop) {
                firstRowTop = at.rect.top();
                // Drops the eight characters of "Serviço " to get the row's number. The number
                // tells the customer: below 40 the first, 40 to 99 the second, from 100 the third,
                // so "Serviço 57" belongs to the second.
                const int n = at.text.mid(8).toInt();
                continued = n < 40    ? "Auto Peças Silva"
                            : n < 100 ? "Borracharia Bom Jesus"
                                      : "Centro Automotivo";
            }
        ASSERT_FALSE(continued.isEmpty());
        // Only a header above the page's first row counts as a repetition; a header further down
        // opens a new group.
        const bool repeatedOnTwo =
            std::any_of(pageTwoHeaders.begin(), pageTwoHeaders.end(), [&](const TextAt& at) {
                return at.text == continued && at.rect.top() < firstRowTop;
            });
        EXPECT_EQ(repeatedOnTwo, c.repeat);
        if (c.repeat) {
            EXPECT_GT(headers[continued], 1);
            // Right under the column header, with the row after it.
            EXPECT_NEAR(pageTwoHeaders.front().rect.top(), kMargin + 8 + 6 + 1, 0.01);
            // The row is expected at 10 + 8 + 6 + 7 = 31 mm, 6 mm below the header text at 25 mm.
            EXPECT_NEAR(firstRowTop, kMargin + 8 + 6 + 7, 0.01);
        } else {
            for (const auto& [customer, count] : headers)
                EXPECT_EQ(count, 1) << customer.toStdString();
        }
        // Group sums and counts are untouched by the repetition.
        for (const auto& [customer, sum] : sales.expectedSums) {
            bool found = false;
            for (const TextAt& at : allTexts(*pages))
                if (at.number && qAbs(*at.number - sum) < 0.005) found = true;
            EXPECT_TRUE(found) << customer.toStdString();
        }
    }
}

// A header (a sub-detail's or a group's) is never left alone at the foot of a page: when the band after it
// does not fit, it goes with that band to the next page, once, even when its group repeats its header; a
// header that begins a page's body stays where it is.
TEST(BandSplitTest, AHeaderGoesToTheNextPageWithItsFirstRow) {
    // The page is 100 mm high with 10 mm margins, which leaves 80 mm of body. With 70 above, 70 +
    // 8 + 6 = 84 does not fit and the header moves along; with 60 above, 74 fits. In the last case
    // 8 + 85 = 93 does not fit, but the header already begins the body, so only the row moves.
    const struct {
        const char* caso;
        bool grupo;  // a group's header, repeated on new pages, or a sub-detail's
        qreal acima; // body above the header on the first page
        qreal linha; // the first row's height
        int pagina;  // the page the header ends on
        int paginaLinha;
    } casos[] = {{"sub-detail", false, 70, 6, 1, 1},
                 {"group", true, 70, 6, 1, 1},
                 {"sub-detail with room for its row", false, 60, 6, 0, 0},
                 {"sub-detail beginning the body", false, 0, 85, 0, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MemoryDataSource rows({"G"});
        rows.addRow({1});
        // A second row with the same key keeps one group open after the move, so an extra
        // repetition of its header would be caught by the count below.
        if (c.grupo) rows.addRow({1});
        MemoryDataSource pecas({"PECA"});
        pecas.addRow({QStringLiteral("primeira peça")});
        pecas.addRow({QStringLiteral("segunda peça")});
        Report report;
        report.pageSetup().setPaper(Paper::Custom);
        report.pageSetup().setPaperSize(100, 100);
        report.setDataSource(&rows);
        if (c.acima > 0) report.addBand(BandKind::Title, c.acima).add<Label>(QRectF(0, 0, 40, 5), "Título");
        Band* linha = nullptr;
        if (c.grupo) {
            ReportGroup& grupo = report.addGroup(QStringLiteral("G"));
            grupo.setRepeatOnNewPage(true);
            grupo.setHeader(8).add<Label>(QRectF(0, 1, 60, 5), QStringLiteral("Cabeçalho"));
            linha = &report.addBand(BandKind::Detail, c.linha);
            linha->add<Label>(QRectF(0, 0, 60, 5), QStringLiteral("linha"));
        } else {
            // A detail band without height takes no room, so the sub-detail's header directly
            // follows what is above it.
            report.addBand(BandKind::Detail, 0);
            SubDetail& sub = report.addSubDetail(&pecas, c.linha);
            sub.setHeader(8).add<Label>(QRectF(0, 1, 60, 5), QStringLiteral("Cabeçalho"));
            sub.band().add<DataField>(QRectF(0, 0, 60, 5), QStringLiteral("PECA"));
        }
        const auto pages = report.generate();
        const auto cabecalhos = textsEqual(*pages, QStringLiteral("Cabeçalho"));
        ASSERT_EQ(cabecalhos.size(), 1u) << "printed once";
        EXPECT_EQ(cabecalhos[0].page, c.pagina);
        // The texts come in printing order: the title if there is one, the header, then the first
        // row. That puts the row at index 2 with a title and at index 1 without.
        const auto primeira = allTexts(*pages)[c.acima > 0 ? 2 : 1];
        EXPECT_EQ(primeira.page, c.paginaLinha) << primeira.text.toStdString();
        // The header's text starts 1 mm into its 8 mm band and the row's text at the top of its
        // own, so they are 8 - 1 = 7 mm apart.
        if (c.pagina == c.paginaLinha)
            EXPECT_NEAR(primeira.rect.top(), cabecalhos[0].rect.top() + 7, 0.01) << "right under its header";
        if (c.pagina == 1) EXPECT_NEAR(cabecalhos[0].rect.top(), kMargin + 1, 0.01) << "at the page's top";
    }
}
