/*
 * Builds small pages by hand from text, rule, frame and picture items and hands each to
 * layoutFaults, which returns its findings as strings. The two helpers fill in the items, and a
 * table pairs each page with a fragment of the one message expected, or with an empty string for a
 * page that must pass. Coordinates are millimetres on a 210 by 297 page.
 */
#include "ReportLayoutCheck.h"
#include "ReportPage.h"

#include <QImage>

#include <gtest/gtest.h>

using report::DisplayItem;

namespace {

DisplayItem texto(const QString& text, const QRectF& rect, int flags = Qt::AlignLeft | Qt::AlignTop) {
    DisplayItem item;
    item.kind = DisplayItem::Kind::Text;
    item.text = text;
    item.rect = rect;
    // Font and size are fixed because the expected faults depend on how wide the words come out:
    // 15 mm must be too narrow for the long name.
    item.font = QFont("DejaVu Sans", 10);
    item.flags = flags;
    return item;
}

DisplayItem forma(DisplayItem::Kind kind, const QRectF& rect) {
    DisplayItem item;
    item.kind = kind;
    item.rect = rect;
    item.penWidth = 0.2;
    if (kind == DisplayItem::Kind::Image) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        item.setImage(image);
    }
    return item;
}

} // namespace

// The check every print test leans on: each kind of fault on a page of its own is told, and a clean page
// with a framed text, a rule and a picture passes.
TEST(ReportLayoutCheckTest, TellsEachFaultAndPassesACleanPage) {
    // Spans x from 10 to 200. The clean rule ends exactly at 200 and passes, the faulty one
    // reaches 205, and the faulty picture starts at 5, left of the area.
    const QRectF printable(10, 10, 190, 277);
    const int semCorte = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    const struct {
        const char* caso;
        std::vector<DisplayItem> itens;
        QString falha; // empty: the page is clean
    } casos[] = {
        {"clean",
         {texto("Cliente", {10, 10, 40, 5}), texto("Valor", {60, 10, 40, 5}, Qt::AlignRight | Qt::AlignTop),
          forma(DisplayItem::Kind::Rectangle, {10, 20, 60, 8}), texto("Total Geral", {11, 21, 58, 6}),
          forma(DisplayItem::Kind::Line, {10, 30, 190, 0}),
          forma(DisplayItem::Kind::Image, {150, 40, 20, 20})},
         {}},
        {"overlap", {texto("AAAAAAAA", {10, 10, 40, 5}), texto("BBBB", {20, 10, 30, 5})}, "overlap"},
        {"touch",
         {texto("AAAA", {10, 10, 20, 5}, Qt::AlignRight | Qt::AlignTop), texto("BBBB", {30, 10, 20, 5})},
         "touch"},
        {"cut", {texto("OFICINA MECANICA SAO CRISTOVAO", {10, 10, 15, 5})}, "is cut by its box"},
        {"out of its box",
         {texto("OFICINA MECANICA SAO CRISTOVAO", {10, 10, 15, 5}, semCorte)},
         "runs out of its box"},
        {"past the width", {texto("VALOR", {190, 30, 20, 5}, semCorte)}, "runs past the printable width"},
        {"rule past the width", {forma(DisplayItem::Kind::Line, {10, 30, 195, 0})}, "a rule runs past"},
        {"picture past the width", {forma(DisplayItem::Kind::Image, {5, 40, 20, 20})}, "a picture runs past"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        report::ReportPage page{{210, 297}, c.itens};
        const QStringList falhas = layoutFaults(page, printable);
        if (c.falha.isEmpty()) {
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
            continue;
        }
        // Exactly one fault is required, so a page that also set off a second check would fail
        // here. The assertion also guards the falhas[0] below.
        ASSERT_EQ(falhas.size(), 1) << falhas.join('\n').toStdString();
        EXPECT_TRUE(falhas[0].contains(c.falha)) << falhas[0].toStdString();
    }
}
