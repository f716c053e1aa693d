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

QString words(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("palavra%1").arg(i, 4, 10, QChar(u'0'));
    return list.join(u' ');
}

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
    const qreal bodyBottom = pageHeight - kMargin - kPageFooter;

    QStringList printed;
    for (int p = 0; p < pages->pageCount(); ++p) {
        SCOPED_TRACE(p);
        int headers = 0, footers = 0;
        qreal firstMemoTop = 1e9;
        for (const DisplayItem& item : pages->page(p).items) {
            if (item.kind == DisplayItem::Kind::Text && item.text == QStringLiteral("Cabeçalho")) ++headers;
            if (item.kind == DisplayItem::Kind::Text && item.text == QStringLiteral("Rodapé")) {
                ++footers;
                continue;
            }
            EXPECT_LE(bottomOf(item), bodyBottom + 1e-6) << item.text.left(40).toStdString();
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
    r.rows.clear();
    r.rows.addRow({QStringLiteral("Antes"), words(300)});
    r.rows.addRow({QStringLiteral("Meio"), words(250)});
    const auto pages = r.report.generate();
    const auto middle = textsEqual(*pages, QStringLiteral("Meio"));
    ASSERT_EQ(middle.size(), 1u);
    for (const TextAt& at : allTexts(*pages))
        if (qFuzzyCompare(at.rect.left(), kMargin + kMemoLeft) &&
            at.text.contains(QStringLiteral("palavra0250")) &&
            !at.text.contains(QStringLiteral("palavra0251")))
            EXPECT_EQ(at.page, middle[0].page);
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
                const int n = at.text.mid(8).toInt();
                continued = n < 40    ? "Auto Peças Silva"
                            : n < 100 ? "Borracharia Bom Jesus"
                                      : "Centro Automotivo";
            }
        ASSERT_FALSE(continued.isEmpty());
        const bool repeatedOnTwo =
            std::any_of(pageTwoHeaders.begin(), pageTwoHeaders.end(), [&](const TextAt& at) {
                return at.text == continued && at.rect.top() < firstRowTop;
            });
        EXPECT_EQ(repeatedOnTwo, c.repeat);
        if (c.repeat) {
            EXPECT_GT(headers[continued], 1);
            // Right under the column header, with the row after it.
            EXPECT_NEAR(pageTwoHeaders.front().rect.top(), kMargin + 8 + 6 + 1, 0.01);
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
