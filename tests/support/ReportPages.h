#pragma once
// What a generated report drew, read back by the tests, and the command-line readers of its files.
#include "PageList.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Where a text was drawn.
struct TextAt {
    int page;
    QRectF rect;
    QString text;
    std::optional<double> number;
};

inline std::vector<TextAt> allTexts(const report::PageList& pages) {
    std::vector<TextAt> result;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const auto& item : pages.page(p).items)
            if (item.kind == report::DisplayItem::Kind::Text)
                result.push_back(TextAt{p, item.rect, item.text, item.number});
    return result;
}

inline std::vector<TextAt> textsEqual(const report::PageList& pages, const QString& text) {
    std::vector<TextAt> result;
    for (const TextAt& at : allTexts(pages))
        if (at.text == text) result.push_back(at);
    return result;
}

inline std::vector<TextAt> textsOnPage(const report::PageList& pages, int page) {
    std::vector<TextAt> result;
    for (const TextAt& at : allTexts(pages))
        if (at.page == page) result.push_back(at);
    return result;
}

// The item drawing exactly `text` lowest down its page, on whichever page; none when nothing draws it.
inline const report::DisplayItem* lowestText(const report::PageList& pages, const QString& text) {
    const report::DisplayItem* found = nullptr;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const auto& item : pages.page(p).items)
            if (item.kind == report::DisplayItem::Kind::Text && item.text == text &&
                (!found || item.rect.top() > found->rect.top()))
                found = &item;
    return found;
}

// Standard output of a program (pdfinfo, pdftotext, unzip), or a marked failure text.
inline QString runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Pages of a PDF file as pdfinfo reads them, or -1 when it cannot.
inline int pdfPageCount(const QString& path) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(runProgram(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
