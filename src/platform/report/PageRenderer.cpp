#include "PageRenderer.h"

#include "LayoutUnits.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace report {
namespace {

using units::kPerMm;

QRectF scaled(const QRectF& rect) {
    return QRectF(rect.x() * kPerMm, rect.y() * kPerMm, rect.width() * kPerMm, rect.height() * kPerMm);
}

QPen penOf(const DisplayItem& item) {
    if (!item.color.isValid()) return Qt::NoPen;
    QPen pen(item.color);
    pen.setWidthF(qMax<qreal>(item.penWidth, 0.1) * kPerMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Glyphs of consecutive texts in one font and pen, drawn as one glyph run: a PDF writer starts a
// text object, sets its font and colour for every run it is given, whatever its length. Each glyph
// keeps the position drawGlyphRun would give it alone.
class GlyphBatch {
public:
    void add(QPainter& painter, const QPointF& origin, const QGlyphRun& run) {
        if (!glyphs_.isEmpty() && !(run.rawFont() == font_)) flush(painter);
        if (glyphs_.isEmpty()) {
            font_ = run.rawFont();
            flags_ = run.flags();
        }
        glyphs_ += run.glyphIndexes();
        for (const QPointF& position : run.positions())
            positions_.append(origin + position);
    }
    // Draws what is gathered: before anything else is drawn or the pen changes, and at the page's end.
    void flush(QPainter& painter) {
        if (glyphs_.isEmpty()) return;
        run_.setRawFont(font_);
        run_.setFlags(flags_);
        run_.setGlyphIndexes(glyphs_);
        run_.setPositions(positions_);
        painter.drawGlyphRun(QPointF(0, 0), run_);
        glyphs_.clear();
        positions_.clear();
    }

private:
    QRawFont font_;
    QGlyphRun::GlyphRunFlags flags_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
    QGlyphRun run_;
};

// Keeps the drawing font of the last design font, its metrics and the text pen: consecutive items
// mostly share them.
class FontCache {
public:
    const QFont& drawingFont(const QFont& design) {
        if (!valid_ || !(design == design_)) {
            design_ = design;
            drawing_ = units::drawingFont(design);
            metrics_.reset();
            applied_ = false;
            valid_ = true;
        }
        return drawing_;
    }
    // Gives the painter the drawing font unless it already has it: each setFont makes the painter a
    // new font, whose glyphs are looked up again on the next text.
    void apply(QPainter& painter, const QFont& design) {
        const QFont& font = drawingFont(design);
        if (applied_) return;
        painter.setFont(font);
        applied_ = true;
    }
    const QFontMetricsF& metrics(const QFont& design) {
        const QFont& font = drawingFont(design);
        if (!metrics_) metrics_.emplace(font, units::drawingDevice());
        return *metrics_;
    }

    // Gives the painter a solid pen of `color` unless its pen is already that one; glyphs gathered
    // in the old pen are drawn first.
    void applyTextPen(QPainter& painter, const QColor& color, GlyphBatch& batch) {
        if (textPen_ && *textPen_ == color) return;
        batch.flush(painter);
        painter.setPen(color);
        textPen_ = color;
    }
    // Another pen was set: the next text sets its own again.
    void penChanged() { textPen_.reset(); }

private:
    bool valid_ = false;
    bool applied_ = false;
    std::optional<QColor> textPen_;
    QFont design_;
    QFont drawing_;
    std::optional<QFontMetricsF> metrics_;
};

// A one-line text shaped in a painter font: its glyphs placed from the line's top-left corner, and
// the measures that align it in its box.
struct ShapedText {
    QList<QGlyphRun> runs;
    qreal width = 0;   // natural width
    qreal advance = 0; // horizontal advance
    qreal height = 0;  // ascent and descent
};

// Texts drawn on a PDF writer or printer, shaped once per painter font and kept from page to page:
// a report repeats its dates, amounts and names over thousands of lines. Each text is laid out as
// QPainter::drawText lays out a single line, and drawn with the same glyphs at the same positions.
class ShapedTexts {
public:
    // Whether `text` in the painter's font may be drawn from its shape: one left-to-right line of
    // Latin letters without spaces at either end, in a font without decorations or spacing of its
    // own, in a box drawText aligns by the flags alone.
    static bool suits(const QString& text, const QFont& font, int flags) {
        constexpr int kPlain = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVertical_Mask |
                               Qt::TextWordWrap | Qt::TextDontClip;
        if (text.isEmpty() || (flags & ~kPlain) || text.front().isSpace() || text.back().isSpace())
            return false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0x24f) return false;
        }
        return !font.underline() && !font.overline() && !font.strikeOut() && font.letterSpacing() == 0 &&
               font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase &&
               font.stretch() == QFont::AnyStretch;
    }

    // The shape of `text` in `font`: kept from the second time the text is seen on; the first time
    // shaped into `once`, without the cost of keeping it.
    const ShapedText& shaped(const QFont& font, const QString& text, ShapedText& once) {
        if (!current_ || !(currentFont_ == font)) select(font);
        auto it = current_->texts.constFind(text);
        if (it != current_->texts.cend()) return *it;
        const size_t key = qHash(text);
        if (!current_->seen.contains(key)) {
            if (current_->seen.size() >= kMaxSeen) current_->seen.clear();
            current_->seen.insert(key);
            once = shape(font, text);
            return once;
        }
        if (++count_ > kMaxTexts) {
            clear();
            select(font);
            count_ = 1;
        }
        return *current_->texts.insert(text, shape(font, text));
    }

    static constexpr int kMaxTexts = 20000;
    static constexpr qsizetype kMaxSeen = 50000;

    static ShapedText shape(const QFont& font, const QString& text) {
        QTextLayout layout(text, font);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        return ShapedText{layout.glyphRuns(), line.naturalTextWidth(), line.horizontalAdvance(),
                          line.ascent() + line.descent()};
    }

private:
    struct FontTexts {
        QHash<QString, ShapedText> texts;
        QSet<size_t> seen;
    };

    void select(const QFont& font) {
        for (auto& [known, texts] : fonts_)
            if (known == font) {
                currentFont_ = known;
                current_ = &texts;
                return;
            }
        fonts_.emplace_back(font, FontTexts());
        currentFont_ = font;
        current_ = &fonts_.back().second;
    }

public:
    void clear() {
        fonts_.clear();
        current_ = nullptr;
        count_ = 0;
    }

private:
    std::deque<std::pair<QFont, FontTexts>> fonts_;
    QFont currentFont_;
    FontTexts* current_ = nullptr;
    int count_ = 0;
};

ShapedTexts& shapedTexts() {
    thread_local ShapedTexts texts;
    return texts;
}

// Positions as QPainter keeps them, in 64ths of a unit cut toward zero.
qreal toFixed(qreal value) {
    return std::trunc(value * 64) / 64;
}

// Draws a one-line text where QPainter::drawText(box, flags, text) puts it, from its shape: through
// `batch` unless it is clipped to its box.
void drawShaped(QPainter& painter, const QRectF& box, int flags, const ShapedText& shaped,
                GlyphBatch& batch) {
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = box.height() - shaped.height;
    else if (flags & Qt::AlignVCenter)
        y = (box.height() - shaped.height) / 2;
    if (flags & Qt::AlignRight)
        x = box.width() - shaped.width;
    else if (flags & Qt::AlignHCenter)
        x = (box.width() - shaped.width) / 2;
    const QRectF bounds(box.x() + x, box.y() + y, shaped.width, shaped.height);
    const bool clip = !(flags & Qt::TextDontClip) && !box.contains(bounds);
    if (clip) {
        batch.flush(painter);
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    if (flags & Qt::AlignRight)
        x = box.width() - shaped.advance;
    else if (flags & Qt::AlignHCenter)
        x = (box.width() - shaped.advance) / 2;
    const QPointF origin(toFixed(box.x() + x), toFixed(box.y() + y));
    if (clip) {
        for (const QGlyphRun& run : shaped.runs)
            painter.drawGlyphRun(origin, run);
        painter.restore();
        return;
    }
    for (const QGlyphRun& run : shaped.runs)
        batch.add(painter, origin, run);
}

// A one-line text shaped on the worker thread: the glyphs of its single run and where they go, with
// the face they index. Plain data: fonts stay on the thread that made them.
struct PlainShape {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QGlyphRun::GlyphRunFlags flags;
    QString family;
    QString style;
    qreal pixelSize = 0;
    qreal width = 0;
    qreal advance = 0;
    qreal height = 0;
};

// What the worker made of one item of a page. It keeps shapes by the rule of ShapedTexts (from a
// text's second sighting, forgotten all at once past a limit) and numbers the kept ones; the painter
// keeps them under the same numbers.
struct TextPlan {
    enum class Route : quint8 { Painter, Kept, Once };
    Route route = Route::Painter; // Painter: the painter shapes the text itself, if it is drawn shaped
    bool clear = false;           // the kept shapes are forgotten before this item
    int slot = -1;
    std::shared_ptr<const PlainShape> shape; // a new kept shape, or the shape met once
};
using PagePlan = std::vector<TextPlan>;

// The painter's side of the plans: kept shapes by number and the face of each painter font.
class PlannedTexts {
public:
    // Takes the plan's kept shape or forgets the kept ones, whether the item is drawn shaped or not.
    void take(const TextPlan& plan) {
        if (plan.clear) slots_.clear();
        if (plan.route != TextPlan::Route::Kept || !plan.shape) return;
        if (plan.slot >= static_cast<int>(slots_.size())) slots_.resize(plan.slot + 1);
        slots_[plan.slot] = Slot{plan.shape, {}};
    }
    // The shape the worker made for the item, drawn with the painter's font; null when it cannot.
    const ShapedText* shaped(const TextPlan& plan, const QFont& font, ShapedText& once) {
        if (plan.route == TextPlan::Route::Once)
            return plan.shape && convert(*plan.shape, font, once) ? &once : nullptr;
        if (plan.route != TextPlan::Route::Kept || plan.slot < 0 ||
            plan.slot >= static_cast<int>(slots_.size()))
            return nullptr;
        Slot& slot = slots_[plan.slot];
        if (!slot.shaped) {
            if (!slot.plain) return nullptr;
            ShapedText shaped;
            if (!convert(*slot.plain, font, shaped)) return nullptr;
            slot.shaped = std::move(shaped);
        }
        return &*slot.shaped;
    }

private:
    struct Slot {
        std::shared_ptr<const PlainShape> plain;
        std::optional<ShapedText> shaped;
    };
    struct Face {
        QFont font;
        QRawFont raw; // invalid: the painter's own shapes of the font are not one run
    };

    // The glyphs in the painter's face of `font`, if the worker shaped them in that same face.
    bool convert(const PlainShape& plain, const QFont& font, ShapedText& out) {
        const QRawFont& raw = faceOf(font);
        if (!raw.isValid() || raw.familyName() != plain.family || raw.styleName() != plain.style ||
            raw.pixelSize() != plain.pixelSize)
            return false;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setFlags(plain.flags);
        run.setGlyphIndexes(plain.glyphs);
        run.setPositions(plain.positions);
        out.runs = {run};
        out.width = plain.width;
        out.advance = plain.advance;
        out.height = plain.height;
        return true;
    }
    const QRawFont& faceOf(const QFont& font) {
        for (const Face& face : faces_)
            if (face.font == font) return face.raw;
        QTextLayout layout(QStringLiteral("0"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        faces_.push_back(Face{font, runs.size() == 1 ? runs.front().rawFont() : QRawFont()});
        return faces_.back().raw;
    }

    std::vector<Slot> slots_;
    std::deque<Face> faces_;
};

void paintText(QPainter& painter, const DisplayItem& item, FontCache& fonts, GlyphBatch& batch,
               const TextPlan* plan, PlannedTexts* planned) {
    const QRectF box = scaled(item.rect);
    fonts.apply(painter, item.font);
    fonts.applyTextPen(painter, item.color.isValid() ? item.color : QColor(Qt::black), batch);
    if (item.angle == 0 && !item.origin &&
        units::fitsOneLine(item.text, fonts.metrics(item.font), item.rect.width(), item.flags)) {
        const QPaintEngine* engine = painter.paintEngine();
        if (engine && engine->type() == QPaintEngine::Pdf) {
            const QFont& font = painter.font();
            if (ShapedTexts::suits(item.text, font, item.flags)) {
                ShapedText once;
                const ShapedText* shaped = plan && planned ? planned->shaped(*plan, font, once) : nullptr;
                if (!shaped) shaped = &shapedTexts().shaped(font, item.text, once);
                drawShaped(painter, box, item.flags, *shaped, batch);
                return;
            }
        }
        batch.flush(painter);
        painter.drawText(box, item.flags, item.text);
        return;
    }
    batch.flush(painter);
    if (item.origin) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.translate(*item.origin * kPerMm);
        painter.rotate(-item.angle);
        painter.drawText(QPointF(0, painter.fontMetrics().ascent()), item.text);
        painter.restore();
        return;
    }
    if (item.angle == 0) {
        const std::vector<units::LaidLine> lines =
            units::layOutLines(item.text, item.font, item.rect.width(), item.flags);
        if (lines.size() < 2) {
            painter.drawText(box, item.flags, item.text);
            return;
        }
        // Several lines go where the layout that measured the band put them.
        qreal top = box.top();
        const qreal spare = box.height() - units::heightOf(lines) * kPerMm;
        if (item.flags & Qt::AlignBottom)
            top += spare;
        else if (item.flags & Qt::AlignVCenter)
            top += spare / 2;
        const int flags = (item.flags & ~(Qt::TextWordWrap | Qt::AlignVertical_Mask)) | Qt::AlignTop;
        painter.save();
        if (!(item.flags & Qt::TextDontClip)) painter.setClipRect(box, Qt::IntersectClip);
        for (const units::LaidLine& line : lines)
            painter.drawText(QRectF(box.left(), top + line.top * kPerMm, box.width(), line.height * kPerMm),
                             flags | Qt::TextDontClip, line.text);
        painter.restore();
        return;
    }
    // The text box turns about the item's centre; at 90 and 270 its sides swap.
    const qreal radians = item.angle * M_PI / 180.0;
    const bool swap = std::fabs(std::sin(radians)) > std::fabs(std::cos(radians));
    const QSizeF size = swap ? QSizeF(box.height(), box.width()) : box.size();
    painter.save();
    painter.translate(box.center());
    painter.rotate(-item.angle);
    painter.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), item.flags, item.text);
    painter.restore();
}

void paintRichText(QPainter& painter, const DisplayItem& item) {
    QTextDocument document;
    units::setUpDocument(document, item.text, item.font, item.rect.width());
    const QRectF box = scaled(item.rect);
    painter.save();
    painter.translate(box.topLeft());
    document.drawContents(&painter, QRectF(QPointF(0, 0), box.size()));
    painter.restore();
}

// Draws a page; with the worker's plan of its items when given.
void paintPage(QPainter& painter, const ReportPage& page, qreal pixelsPerMm, const PagePlan* plans,
               PlannedTexts* planned) {
    if (plans && plans->size() != page.items.size()) plans = nullptr;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerMm / kPerMm, pixelsPerMm / kPerMm);
    FontCache fonts;
    GlyphBatch batch;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const DisplayItem& item = page.items[i];
        const TextPlan* plan = plans ? &(*plans)[i] : nullptr;
        if (plan) planned->take(*plan);
        if (item.kind != DisplayItem::Kind::Text) batch.flush(painter);
        switch (item.kind) {
        case DisplayItem::Kind::Text:
            paintText(painter, item, fonts, batch, plan, planned);
            break;
        case DisplayItem::Kind::RichText:
            paintRichText(painter, item);
            break;
        case DisplayItem::Kind::Line:
            painter.setPen(penOf(item));
            fonts.penChanged();
            painter.drawLine(QLineF(item.rect.topLeft() * kPerMm, item.rect.bottomRight() * kPerMm));
            break;
        case DisplayItem::Kind::Rectangle:
        case DisplayItem::Kind::Ellipse:
            painter.setPen(penOf(item));
            fonts.penChanged();
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == DisplayItem::Kind::Rectangle)
                painter.drawRect(scaled(item.rect));
            else
                painter.drawEllipse(scaled(item.rect));
            painter.setBrush(Qt::NoBrush);
            break;
        case DisplayItem::Kind::Image:
            painter.drawImage(scaled(item.rect), item.image);
            break;
        }
    }
    batch.flush(painter);
    painter.restore();
}

// Shapes the texts of pages on a worker thread, a few pages ahead of the painter, by the rule of
// ShapedTexts; each page's plan has one entry per item.
class TextPlanner {
public:
    static constexpr size_t kAhead = 8;

    explicit TextPlanner(std::vector<const ReportPage*> pages)
        : pages_(std::move(pages)), thread_(QThread::create([this] { run(); })) {
        thread_->start();
    }
    ~TextPlanner() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_->wait();
    }
    // The plan of the next page; empty once the worker has failed.
    PagePlan next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
        if (ready_.empty()) return {};
        PagePlan plan = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return plan;
    }

private:
    struct FontTexts {
        QFont font;
        QHash<QString, int> kept;
        QSet<size_t> seen;
    };

    void run() {
        try {
            FontCache drawing;
            for (const ReportPage* page : pages_) {
                PagePlan plan = planOf(*page, drawing);
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return ready_.size() < kAhead || stop_; });
                if (stop_) break;
                ready_.push_back(std::move(plan));
                changed_.notify_all();
            }
        } catch (...) {
            // The painter shapes what is left itself.
        }
        // Fonts made on this thread go with it.
        fonts_.clear();
        const std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }

    PagePlan planOf(const ReportPage& page, FontCache& drawing) {
        PagePlan plan(page.items.size());
        for (size_t i = 0; i < page.items.size(); ++i) {
            const DisplayItem& item = page.items[i];
            if (item.kind != DisplayItem::Kind::Text || item.angle != 0 || item.origin) continue;
            const QFont& font = drawing.drawingFont(item.font);
            if (!units::fitsOneLine(item.text, drawing.metrics(item.font), item.rect.width(), item.flags) ||
                !ShapedTexts::suits(item.text, font, item.flags))
                continue;
            planText(font, item.text, plan[i]);
        }
        return plan;
    }

    // As ShapedTexts::shaped keeps and forgets shapes.
    void planText(const QFont& font, const QString& text, TextPlan& plan) {
        FontTexts& texts = textsOf(font);
        if (const auto it = texts.kept.constFind(text); it != texts.kept.cend()) {
            plan.route = TextPlan::Route::Kept;
            plan.slot = *it;
            return;
        }
        const size_t key = qHash(text);
        if (!texts.seen.contains(key)) {
            if (texts.seen.size() >= kMaxSeen) texts.seen.clear();
            texts.seen.insert(key);
            plan.shape = shape(font, text);
            if (plan.shape) plan.route = TextPlan::Route::Once;
            return;
        }
        std::shared_ptr<const PlainShape> shaped = shape(font, text);
        if (!shaped) return;
        FontTexts* current = &texts;
        if (++count_ > kMaxTexts) {
            for (FontTexts& known : fonts_)
                known.kept.clear();
            nextSlot_ = 0;
            count_ = 1;
            plan.clear = true;
        }
        plan.route = TextPlan::Route::Kept;
        plan.slot = nextSlot_++;
        plan.shape = std::move(shaped);
        current->kept.insert(text, plan.slot);
    }

    FontTexts& textsOf(const QFont& font) {
        for (FontTexts& texts : fonts_)
            if (texts.font == font) return texts;
        fonts_.push_back(FontTexts{font, {}, {}});
        return fonts_.back();
    }

    // The text laid out as ShapedTexts lays it out; null unless it is one run.
    static std::shared_ptr<const PlainShape> shape(const QFont& font, const QString& text) {
        const ShapedText shaped = ShapedTexts::shape(font, text);
        if (shaped.runs.size() != 1) return nullptr;
        const QGlyphRun& run = shaped.runs.front();
        const QRawFont raw = run.rawFont();
        return std::make_shared<const PlainShape>(
            PlainShape{run.glyphIndexes(), run.positions(), run.flags(), raw.familyName(), raw.styleName(),
                       raw.pixelSize(), shaped.width, shaped.advance, shaped.height});
    }

    static constexpr int kMaxTexts = ShapedTexts::kMaxTexts;
    static constexpr qsizetype kMaxSeen = ShapedTexts::kMaxSeen;

    const std::vector<const ReportPage*> pages_;
    std::deque<FontTexts> fonts_;
    int count_ = 0;
    int nextSlot_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PagePlan> ready_;
    bool stop_ = false;
    bool finished_ = false;
    const std::unique_ptr<QThread> thread_;
};

} // namespace

void PageRenderer::paint(QPainter& painter, const ReportPage& page, qreal pixelsPerMm) {
    paintPage(painter, page, pixelsPerMm, nullptr, nullptr);
}

struct PageSequence::State {
    explicit State(std::vector<const ReportPage*> sequence) : pages(sequence), planner(std::move(sequence)) {}
    const std::vector<const ReportPage*> pages;
    TextPlanner planner;
    PlannedTexts planned;
    size_t next = 0;
};

PageSequence::PageSequence(std::vector<const ReportPage*> pages)
    : d_(std::make_unique<State>(std::move(pages))) {}

PageSequence::~PageSequence() = default;

void PageSequence::paintNext(QPainter& painter, qreal pixelsPerMm) {
    const ReportPage& page = *d_->pages.at(d_->next++);
    const PagePlan plan = d_->planner.next();
    const QPaintEngine* engine = painter.paintEngine();
    const bool pdf = engine && engine->type() == QPaintEngine::Pdf;
    paintPage(painter, page, pixelsPerMm, pdf && !plan.empty() ? &plan : nullptr, &d_->planned);
}

QImage PageRenderer::image(const ReportPage& page, qreal dpi) {
    const qreal pixelsPerMm = dpi / 25.4;
    QImage image(qMax(1, qRound(page.sizeMm.width() * pixelsPerMm)),
                 qMax(1, qRound(page.sizeMm.height() * pixelsPerMm)), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(pixelsPerMm * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, page, pixelsPerMm);
    return image;
}

void PageRenderer::forgetTextShapes() {
    shapedTexts().clear();
}

QPageLayout PageRenderer::pageLayout(const ReportPage& page) {
    const qreal width = page.sizeMm.width();
    const qreal height = page.sizeMm.height();
    const QSizeF portrait(qMin(width, height), qMax(width, height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       width > height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace report
