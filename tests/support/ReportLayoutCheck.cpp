#include "ReportLayoutCheck.h"

#include "ContactBlock.h"
#include "GeneratedObserver.h"
#include "LayoutUnits.h"
#include "PageList.h"
#include "Report.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QSet>
#include <QTextLayout>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using report::DisplayItem;
namespace units = report::units;

namespace {

// Drawing units (hundredths of a millimetre) a glyph may stray from its box by rounding alone.
constexpr qreal kSlack = 5;
// Two texts on one line need at least this share of the larger font's size between their glyphs;
// a word space is about twice as wide.
constexpr qreal kGapPerEm = 0.45;

// One line of text in a drawing font, from the line's top-left corner.
struct LineShape {
    QRectF ink;
    std::vector<QRectF> glyphs;
    qreal width = 0;   // natural width
    qreal advance = 0; // horizontal advance
    qreal height = 0;  // ascent and descent
};

// Where a text is drawn on the page (drawing units): its lines' boxes as the renderer places them, each
// glyph's box and their union, and whether a line leaves the box the text is drawn in.
struct Drawn {
    QRectF bounds;
    QRectF ink;
    std::vector<QRectF> glyphs;
    bool outside = false;

    void add(const LineShape& shape, const QTransform& place, const QRectF& lineBounds, const QRectF& box) {
        const QRectF laid = place.mapRect(lineBounds);
        bounds |= laid;
        QRectF lineInk;
        for (const QRectF& glyph : shape.glyphs) {
            glyphs.push_back(place.mapRect(glyph));
            lineInk |= glyphs.back();
        }
        ink |= lineInk;
        // The renderer cuts a line whose box leaves the text's box; only glyphs past that box are lost.
        const QRectF room = box.adjusted(-kSlack, -kSlack, kSlack, kSlack);
        if (!room.contains(laid) && !lineInk.isEmpty() && !room.contains(lineInk)) outside = true;
    }
};

LineShape shapeOf(const QFont& drawing, const QString& text) {
    static QHash<QString, LineShape> known;
    const QString key = drawing.key() + QChar(0) + text;
    const auto it = known.constFind(key);
    if (it != known.cend()) return *it;
    QTextLayout layout(text, drawing, units::drawingDevice());
    const QTextLine line = units::layOutOneLine(layout);
    LineShape shape{
        QRectF(), {}, line.naturalTextWidth(), line.horizontalAdvance(), line.ascent() + line.descent()};
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const QRectF glyph = run.rawFont().boundingRect(indexes[i]).translated(positions[i]);
            if (glyph.isEmpty()) continue;
            shape.glyphs.push_back(glyph);
            shape.ink |= glyph;
        }
    }
    if (known.size() > 200000) known.clear();
    known.insert(key, shape);
    return shape;
}

// Where QPainter::drawText(box, flags, text) puts a one-line text: its line's top-left corner.
QRectF lineOf(const LineShape& shape) {
    return QRectF(0, 0, shape.width, shape.height);
}

QTransform placed(const QRectF& box, int flags, const LineShape& shape) {
    const units::LinePlace place = units::placeLine(box, flags, shape.width, shape.advance, shape.height);
    return QTransform::fromTranslate(place.origin.x(), place.origin.y());
}

QRectF scaled(const QRectF& mm) {
    return QRectF(mm.topLeft() * units::kPerMm, mm.size() * units::kPerMm);
}

Drawn drawnOf(const DisplayItem& item) {
    Drawn drawn;
    if (item.kind != DisplayItem::Kind::Text || item.text.trimmed().isEmpty()) return drawn;
    const QFont drawing = units::drawingFont(item.font);
    const QRectF box = scaled(item.rect);
    if (item.origin()) {
        QTransform turn;
        turn.translate(item.origin()->x() * units::kPerMm, item.origin()->y() * units::kPerMm);
        turn.rotate(-item.angle);
        const LineShape shape = shapeOf(drawing, item.text);
        drawn.add(shape, turn, lineOf(shape), box);
        return drawn;
    }
    if (item.angle != 0) {
        const qreal radians = item.angle * M_PI / 180.0;
        const bool swap = std::fabs(std::sin(radians)) > std::fabs(std::cos(radians));
        const QSizeF size = swap ? box.size().transposed() : box.size();
        QTransform turn;
        turn.translate(box.center().x(), box.center().y());
        turn.rotate(-item.angle);
        const QRectF local(QPointF(-size.width() / 2, -size.height() / 2), size);
        const LineShape shape = shapeOf(drawing, item.text);
        drawn.add(shape, placed(local, item.flags, shape) * turn, lineOf(shape), box);
        return drawn;
    }
    const LineShape whole = shapeOf(drawing, item.text);
    const bool mayBreak = units::hasControlCharacter(item.text) ||
                          ((item.flags & Qt::TextWordWrap) && whole.width >= box.width() - 1);
    const std::vector<units::LaidLine> lines =
        mayBreak ? units::layOutLines(item.text, item.font, item.rect.width(), item.flags)
                 : std::vector<units::LaidLine>();
    if (lines.size() < 2) {
        drawn.add(whole, placed(box, item.flags, whole), lineOf(whole), box);
        return drawn;
    }
    // Where the renderer draws several lines.
    const std::vector<QRectF> boxes = units::lineBoxes(box, item.flags, lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineShape shape = shapeOf(drawing, lines[i].text);
        drawn.add(shape, placed(boxes[i], units::lineFlags(item.flags), shape), lineOf(shape), box);
    }
    return drawn;
}

QString quoted(const QString& text) {
    QString shown = text.simplified();
    if (shown.size() > 48) shown = shown.left(45) + "...";
    return '"' + shown + '"';
}

QString mm(const QRectF& units) {
    const QRectF r(units.topLeft() / units::kPerMm, units.size() / units::kPerMm);
    return QStringLiteral("[%1..%2 x %3..%4 mm]")
        .arg(r.left(), 0, 'f', 1)
        .arg(r.right(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.bottom(), 0, 'f', 1);
}

// Reports still to be laid out anew, by title, with what the check finds in them; every other report
// must pass.
const QSet<QString>& notYetLaidOut() {
    static const QSet<QString> titles = {};
    return titles;
}

int& checksOff() {
    static int off = 0;
    return off;
}

// Every report the tests generate passes through the check, whatever test made it.
[[maybe_unused]] const bool kInstalled = [] {
    report::setGeneratedObserver([](const report::Report& report, const report::PageList& pages) {
        if (checksOff() > 0 || notYetLaidOut().contains(pages.title())) return;
        const QRectF printable = report.pageSetup().contentRect();
        for (int p = 0; p < pages.pageCount(); ++p) {
            const QStringList faults = layoutFaults(pages.page(p), printable, report::kSmallestPoints);
            if (!faults.isEmpty())
                ADD_FAILURE() << "report \"" << pages.title().toStdString() << "\", page " << p + 1 << ":\n  "
                              << faults.join("\n  ").toStdString();
        }
    });
    return true;
}();

} // namespace

QRectF inkOf(const DisplayItem& item) {
    const QRectF ink = drawnOf(item).ink;
    return ink.isEmpty() ? QRectF() : QRectF(ink.topLeft() / units::kPerMm, ink.size() / units::kPerMm);
}

namespace {

// The box a rule, frame or picture takes on the page (drawing units), pens left out; none for what draws
// nothing. Texts may stand on them by design (a cut line's "Destaque aqui"): only their place is checked.
std::optional<QRectF> coverOf(const DisplayItem& item) {
    const QRectF r = scaled(item.rect).normalized();
    switch (item.kind) {
    case DisplayItem::Kind::Line:
        return r;
    case DisplayItem::Kind::Rectangle:
    case DisplayItem::Kind::Ellipse:
        if (!item.color.isValid() && !item.fill.isValid()) return std::nullopt;
        return r;
    case DisplayItem::Kind::Image:
        if (item.image().isNull()) return std::nullopt;
        return r;
    default:
        return std::nullopt;
    }
}

const char* shapeName(const DisplayItem& item) {
    switch (item.kind) {
    case DisplayItem::Kind::Line:
        return "a rule";
    case DisplayItem::Kind::Image:
        return "a picture";
    default:
        return "a frame";
    }
}

} // namespace

QStringList layoutFaults(const report::ReportPage& page, const QRectF& printable, qreal smallestPoints) {
    struct Seen {
        const DisplayItem* item;
        Drawn drawn; // cut to its box when the box clips
        qreal em;    // font size
    };
    QStringList faults;
    std::vector<Seen> texts;
    const QRectF area = scaled(printable).adjusted(-kSlack, -kSlack, kSlack, kSlack);
    for (const DisplayItem& item : page.items) {
        if (const std::optional<QRectF> cover = coverOf(item)) {
            if (cover->left() < area.left() || cover->right() > area.right())
                faults << QStringLiteral("%1 runs past the printable width (%2..%3 mm): drawn at %4")
                              .arg(QString::fromLatin1(shapeName(item)))
                              .arg(printable.left(), 0, 'f', 1)
                              .arg(printable.right(), 0, 'f', 1)
                              .arg(mm(*cover));
            continue;
        }
        Drawn drawn = drawnOf(item);
        if (drawn.ink.isEmpty()) continue;
        const QRectF box = scaled(item.rect);
        // a row of dots or dashes drawn as text is a rule, not read
        const bool words =
            std::any_of(item.text.cbegin(), item.text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        if (const qreal points = units::pointSizeOf(item.font); words && points < smallestPoints - 0.01)
            faults << QStringLiteral("%1 is drawn at %2 pt, under %3 pt")
                          .arg(quoted(item.text))
                          .arg(points, 0, 'f', 1)
                          .arg(smallestPoints, 0, 'f', 1);
        const bool clips = !(item.flags & Qt::TextDontClip) || item.origin();
        if (drawn.outside)
            faults << QStringLiteral("%1 %2 its box %3: glyphs at %4")
                          .arg(quoted(item.text), clips ? "is cut by" : "runs out of", mm(box),
                               mm(drawn.ink));
        if (clips && drawn.outside) {
            Drawn seen;
            seen.bounds = drawn.bounds & box;
            for (const QRectF& glyph : drawn.glyphs)
                if (const QRectF part = glyph & box; !part.isEmpty()) {
                    seen.glyphs.push_back(part);
                    seen.ink |= part;
                }
            drawn = std::move(seen);
        }
        if (drawn.ink.isEmpty()) continue;
        if (drawn.bounds.left() < area.left() || drawn.bounds.right() > area.right())
            faults << QStringLiteral("%1 runs past the printable width (%2..%3 mm): drawn at %4")
                          .arg(quoted(item.text))
                          .arg(printable.left(), 0, 'f', 1)
                          .arg(printable.right(), 0, 'f', 1)
                          .arg(mm(drawn.bounds));
        texts.push_back(
            Seen{&item, std::move(drawn), units::pointsToMm(units::pointSizeOf(item.font)) * units::kPerMm});
    }
    std::sort(texts.begin(), texts.end(),
              [](const Seen& a, const Seen& b) { return a.drawn.ink.top() < b.drawn.ink.top(); });
    // Glyphs of two texts that meet, or stand closer across a line than a share of the font's size.
    auto meet = [](const Drawn& a, const Drawn& b, qreal gap) {
        if (!a.ink.adjusted(-gap, 0, gap, 0).intersects(b.ink)) return false;
        for (const QRectF& g : a.glyphs) {
            const QRectF near = g.adjusted(-gap, 0, gap, 0);
            if (!near.intersects(b.ink)) continue;
            for (const QRectF& h : b.glyphs)
                if (near.intersects(h)) return true;
        }
        return false;
    };
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size() && texts[j].drawn.ink.top() < texts[i].drawn.ink.bottom();
             ++j) {
            const Seen& a = texts[i];
            const Seen& b = texts[j];
            if (!meet(a.drawn, b.drawn, kGapPerEm * qMax(a.em, b.em))) continue;
            faults << QStringLiteral("%1 %2 and %3 %4 %5")
                          .arg(quoted(a.item->text), mm(a.drawn.ink), quoted(b.item->text), mm(b.drawn.ink),
                               meet(a.drawn, b.drawn, 0) ? "overlap" : "touch");
        }
    return faults;
}

QStringList textsOnRules(const report::ReportPage& page) {
    // the ruled lines of the page as thin boxes (lines, the edges of rectangles), and the filled boxes
    // painted after them, which hide them ("Destaque aqui" on a white ground across a cut line)
    struct Rule {
        QRectF box;
        size_t order;
    };
    std::vector<Rule> rules;
    std::vector<Rule> grounds;
    auto rule = [&rules](QPointF a, QPointF b, qreal pen, size_t order) {
        const qreal half = qMax<qreal>(pen, 0.1) / 2;
        if (qFuzzyCompare(a.y() + 1, b.y() + 1))
            rules.push_back({scaled(QRectF(QPointF(qMin(a.x(), b.x()), a.y() - half),
                                           QPointF(qMax(a.x(), b.x()), a.y() + half))),
                             order});
        else if (qFuzzyCompare(a.x() + 1, b.x() + 1))
            rules.push_back({scaled(QRectF(QPointF(a.x() - half, qMin(a.y(), b.y())),
                                           QPointF(a.x() + half, qMax(a.y(), b.y())))),
                             order});
    };
    for (size_t i = 0; i < page.items.size(); ++i) {
        const DisplayItem& item = page.items[i];
        if (item.kind == DisplayItem::Kind::Rectangle && item.fill.isValid() && item.fill.alpha() == 255)
            grounds.push_back({scaled(item.rect.normalized()), i});
        if (!item.color.isValid()) continue;
        if (item.kind == DisplayItem::Kind::Line)
            rule(item.rect.topLeft(), item.rect.bottomRight(), item.penWidth, i);
        if (item.kind == DisplayItem::Kind::Rectangle) {
            const QRectF r = item.rect.normalized();
            rule(r.topLeft(), r.topRight(), item.penWidth, i);
            rule(r.bottomLeft(), r.bottomRight(), item.penWidth, i);
            rule(r.topLeft(), r.bottomLeft(), item.penWidth, i);
            rule(r.topRight(), r.bottomRight(), item.penWidth, i);
        }
    }
    auto hidden = [&grounds](const QRectF& glyph, const Rule& r) {
        return std::any_of(grounds.cbegin(), grounds.cend(), [&](const Rule& g) {
            return g.order > r.order && g.box.contains(glyph.center());
        });
    };
    QStringList faults;
    for (const DisplayItem& item : page.items) {
        const Drawn drawn = drawnOf(item);
        const QString crossing = [&]() -> QString {
            for (const QRectF& glyph : drawn.glyphs)
                for (const Rule& r : rules)
                    if (glyph.intersects(r.box) && !hidden(glyph, r)) return mm(r.box);
            return {};
        }();
        if (!crossing.isEmpty())
            faults << QStringLiteral("%1 %2 is crossed by the rule at %3")
                          .arg(quoted(item.text), mm(drawn.ink), crossing);
    }
    return faults;
}

ReportLayoutCheckOff::ReportLayoutCheckOff() {
    ++checksOff();
}

ReportLayoutCheckOff::~ReportLayoutCheckOff() {
    --checksOff();
}
