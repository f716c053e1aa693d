#include "TextItem.h"

#include "DisplayFormat.h"
#include "LayoutUnits.h"
#include "PrintContext.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace report {

TextItem::TextItem(const QRectF& geometryMm) : ReportItem(geometryMm) {}

void TextItem::setAngle(int degrees) {
    angle_ = ((degrees % 360) + 360) % 360;
}

TextItem::Content TextItem::formatted(const QVariant& value, const QString& displayFormat,
                                      const PrintContext& context) {
    Content result{DisplayFormat::format(value, displayFormat, context.locale()), {}, {}, {}};
    if (DisplayFormat::isNumeric(value)) {
        result.number = value.toDouble();
        result.numberFormat = displayFormat;
    }
    return result;
}

void TextItem::prepare(const PrintContext& context) {
    prepared_ = content(context);
}

int TextItem::textFlags() const {
    return static_cast<int>(alignment_) | (wordWrap_ ? static_cast<int>(Qt::TextWordWrap) : 0);
}

namespace {

// What a figure spares beside its glyphs once it takes the room it needs.
constexpr qreal kFigureSpareMm = 0.1;

// An amount, a count or a percentage, with or without "R$" ("-1.234,56", "R$ 10,00", "12,5 %"): smaller
// down to the floor, then as wide as it needs, never cut and never broken, whatever its item was told.
bool isFigure(const QString& text) {
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    while (n > i && text[n - 1].isSpace())
        --n;
    const auto sign = [&] {
        if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
    };
    sign();
    if (i + 1 < n && text[i] == u'R' && text[i + 1] == u'$') {
        i += 2;
        if (i < n && text[i] == u' ') ++i;
        sign();
    }
    if (i >= n || text[i] < u'0' || text[i] > u'9') return false;
    if (text[n - 1] == u'%') {
        --n;
        if (n > i && text[n - 1] == u' ') --n;
    }
    for (; i < n; ++i)
        if ((text[i] < u'0' || text[i] > u'9') && text[i] != u'.' && text[i] != u',') return false;
    return true;
}

// The drawing font's metrics of a design font, kept for the few fonts a report's items use, with the widest
// of the characters a figure is made of (millimetres).
struct FontMeasures {
    QFont design;
    QFontMetricsF metrics;
    qreal widestFigureCharacter;
};

const FontMeasures& measuresOf(const QFont& design) {
    thread_local std::vector<FontMeasures> known;
    for (const FontMeasures& k : known)
        if (k.design == design) return k;
    if (known.size() >= 16) known.erase(known.begin());
    QFontMetricsF metrics(units::drawingFont(design), units::drawingDevice());
    qreal widest = 0;
    for (const QChar c : QStringLiteral("0123456789.,+-R$% "))
        widest = qMax(widest, metrics.horizontalAdvance(c));
    known.push_back({design, metrics, widest / units::kPerMm});
    return known.back();
}

// units::widthOf, on the kept metrics.
qreal widthOf(const QString& text, const QFont& design) {
    return measuresOf(design).metrics.horizontalAdvance(text) / units::kPerMm;
}

// Whether a figure is no wider than `widthMm`: told by its length alone when that is enough, every figure
// of every row being measured.
bool figureFits(const QString& text, const QFont& design, qreal widthMm) {
    return text.size() * measuresOf(design).widestFigureCharacter <= widthMm ||
           widthOf(text, design) <= widthMm;
}

// A wrapped text breaks a word wider than its box (a reference, an e-mail) rather than cut it.
int wrapFlags(const QString& text, const QFont& font, qreal widthMm, int flags) {
    if (!(flags & Qt::TextWordWrap) || widthOf(text, font) <= widthMm) return flags;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        if (widthOf(word, font) > widthMm) return flags | Qt::TextWrapAnywhere;
    return flags;
}

} // namespace

qreal TextItem::preparedHeight() const {
    const qreal designed = geometry().height();
    if (!autoStretch_ || angle_ != 0 || prepared_.text.isEmpty() || isFigure(prepared_.text)) return designed;
    const qreal width = geometry().width();
    const QFont font = fittedFont(prepared_.text, width);
    const qreal laid = units::heightOf(
        units::layOutLines(prepared_.text, font, width, wrapFlags(prepared_.text, font, width, textFlags())));
    return qMax(designed, laid);
}

namespace {

// The item's type, never under the floor every print keeps for words and figures; a row of dots or
// dashes drawn as text is a rule and keeps its type.
QFont readable(const QFont& font, const QString& text) {
    if (units::pointSizeOf(font) >= kSmallestPoints ||
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return font;
    QFont f = font;
    f.setPointSizeF(kSmallestPoints);
    return f;
}

} // namespace

QFont TextItem::fittedFont(const QString& text, qreal widthMm) const {
    QFont font = readable(font_, text);
    const bool figure = isFigure(text);
    if ((shrinkToFit_ <= 0 && !figure) || angle_ != 0 || text.isEmpty() || units::hasControlCharacter(text))
        return font;
    const qreal smallest = figure ? kSmallestPoints : qMax(shrinkToFit_, kSmallestPoints);
    const auto fits = [&] {
        return figure ? figureFits(text, font, widthMm) : widthOf(text, font) <= widthMm;
    };
    while (units::pointSizeOf(font) - 0.5 >= smallest && !fits())
        font.setPointSizeF(units::pointSizeOf(font) - 0.5);
    return font;
}

void TextItem::paintContent(const QRectF& rect, ItemSink& sink) const {
    if (prepared_.text.isEmpty() && !prepared_.pageText) return;
    DisplayItem item;
    item.kind = DisplayItem::Kind::Text;
    item.rect = rect;
    item.text = prepared_.text;
    item.flags = textFlags();
    if (prepared_.pageText) {
        item.font = readable(font_, QStringLiteral("0"));
    } else {
        item.font = fittedFont(prepared_.text, rect.width());
        item.flags = wrapFlags(prepared_.text, item.font, rect.width(), item.flags);
        // a figure too wide at the floor takes the room it needs, from the side it is aligned to
        if (angle_ == 0 && isFigure(prepared_.text) && !figureFits(prepared_.text, item.font, rect.width())) {
            const qreal more = widthOf(prepared_.text, item.font) + kFigureSpareMm - rect.width();
            if (more > 0) {
                const qreal before = (alignment_ & Qt::AlignRight)     ? more
                                     : (alignment_ & Qt::AlignHCenter) ? more / 2
                                                                       : 0;
                item.rect.adjust(-before, 0, more - before, 0);
            }
        }
    }
    item.color = color_;
    item.angle = angle_;
    item.number = prepared_.number;
    if (!prepared_.numberFormat.isEmpty()) {
        // One for all the items drawn with the same mask.
        if (!formatExtra_ || formatExtra_->numberFormat != prepared_.numberFormat)
            formatExtra_ = std::make_shared<const DisplayItem::Extra>(
                DisplayItem::Extra{std::nullopt, QImage(), prepared_.numberFormat});
        item.extra = formatExtra_;
    }
    if (prepared_.pageText)
        sink.addPageText(std::move(item), prepared_.pageText);
    else
        sink.add(std::move(item));
}

} // namespace report
