/*
 * Turns text into glyph runs with positions and measures, in two ways. Shaper lays the text out
 * with QTextLayout and records what Qt produced, sharing one FacePrint among raw fonts of the same
 * face. PlainShaper has Shaper measure single characters and pairs once, then assembles Latin-1
 * lines by adding advances and kerning; it refuses whatever those sums would not reproduce. Its
 * caches are keyed by neither font nor slant, so one PlainShaper must be used with a single font
 * and slant.
 */
#include "PdfShaping.h"

#include "LayoutUnits.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace report::pdf {

namespace {

// Measures from QFixed, in 64ths: equal when laid out alike.
bool same(double a, double b) {
    // One 64th is about 0.0156, so the tolerance absorbs only floating-point noise from adding and
    // subtracting, not a real difference in layout.
    return std::fabs(a - b) < 1e-9;
}

// Letters, digits, signs and the space of Latin-1; not the no-break space or the soft hyphen.
bool plainCharacter(char16_t c) {
    // 189 characters pass: 95 from ASCII and 94 above it. That bounds the indexes handed out in
    // PlainShaper::character, which therefore fit a quint8.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

} // namespace

TextShape Shaper::shape(const QFont& font, const QString& text, bool slanted) {
    TextShape shaped;
    shaped.text = text;
    shaped.slanted = slanted;
    shaped.control = units::hasControlCharacter(text);
    QTextLayout layout(text, font);
    const QTextLine line = units::layOutOneLine(layout);
    shaped.width = line.naturalTextWidth();
    shaped.advance = line.horizontalAdvance();
    shaped.ascent = line.ascent();
    shaped.height = line.ascent() + line.descent();

    std::vector<char32_t> codes;
    // A surrogate pair becomes one code point; an unpaired surrogate is kept as it stands.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        codes.push_back(code);
    }
    for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
        RunShape run;
        const QRawFont raw = glyphRun.rawFont();
        run.face = faceOf(raw);
        run.size = raw.pixelSize();
        run.glyphs = glyphRun.glyphIndexes();
        run.positions = glyphRun.positions();
        for (const QPointF& advance : raw.advancesForGlyphIndexes(run.glyphs))
            run.advances.append(advance.x());
        // The sizes differ as soon as one pair was joined. In both branches each run lists the
        // characters of the whole text as its own face maps them, not just those it draws.
        if (codes.size() == size_t(text.size())) {
            // No surrogate pairs: one glyph per character.
            std::vector<quint32> glyphs(codes.size());
            int count = int(glyphs.size());
            if (raw.glyphIndexesForChars(text.constData(), int(text.size()), glyphs.data(), &count) &&
                count == int(glyphs.size()))
                for (size_t i = 0; i < glyphs.size(); ++i)
                    run.characters.emplace_back(glyphs[i], codes[i]);
        } else {
            for (const char32_t code : codes) {
                const QString one = QString::fromUcs4(&code, 1);
                quint32 glyph = 0;
                int count = 1;
                if (raw.glyphIndexesForChars(one.constData(), int(one.size()), &glyph, &count) && count == 1)
                    run.characters.emplace_back(glyph, code);
            }
        }
        shaped.runs.push_back(std::move(run));
    }
    return shaped;
}

std::shared_ptr<const FacePrint> Shaper::faceOf(const QRawFont& raw) {
    // Raw fonts that compare equal need no table read. The second search finds the same face under
    // another raw font, for instance at a different size, by family name and head table.
    for (const auto& [font, print] : faces_)
        if (font == raw) return print;
    const QByteArray identity = raw.familyName().toUtf8() + '\n' + raw.fontTable("head");
    for (const auto& [font, print] : faces_)
        if (print->identity == identity) {
            // print refers to an element of faces_, which may move when the list grows, so the
            // pointer is copied out first and the loop is left at once.
            const std::shared_ptr<const FacePrint> same = print;
            faces_.emplace_back(raw, same);
            return same;
        }
    auto print = std::make_shared<const FacePrint>(FacePrint{identity, FontProgram::load(raw)});
    faces_.emplace_back(raw, print);
    return print;
}

const PlainShaper::Character* PlainShaper::character(Shaper& shaper, const QFont& font, const char16_t c,
                                                     const bool slanted) {
    Character& known = characters_[c];
    if (known.state == Character::Unknown) {
        // Set before measuring, so every early return below leaves the refusal in the cache and
        // the character is not shaped again.
        known.state = Character::Refused;
        const TextShape shaped = shaper.shape(font, QString(QChar(c)), slanted);
        if (shaped.runs.size() != 1) return nullptr;
        const RunShape& run = shaped.runs.front();
        // Glyph 0 is the face's missing-glyph symbol. A glyph other than the one the face maps
        // directly means that shaping substituted it, and it might do so differently inside a
        // word.
        if (run.glyphs.size() != 1 || run.glyphs[0] == 0 || run.characters.size() != 1 ||
            run.characters[0].first != run.glyphs[0] || !same(run.positions[0].x(), 0))
            return nullptr;
        // The first character to get this far fixes face, size, baseline and line height; later
        // ones have to match, because an assembled line is a single run with one set of measures.
        if (!face_) {
            face_ = run.face;
            size_ = run.size;
            baseline_ = run.positions[0].y();
            ascent_ = shaped.ascent;
            height_ = shaped.height;
        }
        if (run.face != face_ || run.size != size_ || !same(run.positions[0].y(), baseline_) ||
            !same(shaped.ascent, ascent_) || !same(shaped.height, height_))
            return nullptr;
        // A glyph reaching past its advance widens the text it ends.
        if (shaped.width < shaped.advance - 1e-9) return nullptr;
        known = Character{Character::Plain,
                          run.glyphs[0],
                          shaped.advance,
                          run.advances[0],
                          shaped.width - shaped.advance,
                          quint8(plainCount_++)};
    }
    return known.state == Character::Plain ? &known : nullptr;
}

std::optional<double> PlainShaper::kerning(Shaper& shaper, const QFont& font, const Character& a,
                                           const Character& b, const bool slanted) {
    // An entry has three states: NaN for not measured yet, infinity for refused, a finite number
    // for a known kerning.
    constexpr double kRefused = std::numeric_limits<double>::infinity();
    if (pairs_.empty()) pairs_.assign(kMostPlain * kMostPlain, std::numeric_limits<double>::quiet_NaN());
    // One row per first character. The order matters, as "AV" and "VA" are separate entries.
    double& known = pairs_[size_t(a.index) * kMostPlain + b.index];
    if (std::isnan(known)) {
        known = kRefused;
        // A character's place in the table is its code.
        const QChar first(char16_t(&a - characters_.data())), second(char16_t(&b - characters_.data()));
        const TextShape shaped = shaper.shape(font, QString(first).append(second), slanted);
        if (shaped.runs.size() != 1) return std::nullopt;
        const RunShape& run = shaped.runs.front();
        // The glyph comparison comes first among the tests that matter for indexing: once it holds
        // there are exactly two glyphs, with a position for each. It also refuses ligatures.
        if (run.face != face_ || run.size != size_ || run.glyphs != QList<quint32>{a.glyph, b.glyph} ||
            !same(run.positions[0].x(), 0) || !same(run.positions[0].y(), baseline_) ||
            !same(run.positions[1].y(), baseline_) || !same(shaped.ascent, ascent_) ||
            !same(shaped.height, height_))
            return std::nullopt;
        const double secondAt = run.positions[1].x();
        if (!same(shaped.advance, secondAt + b.advance)) return std::nullopt;
        if (!same(shaped.width, shaped.advance + b.overhang)) return std::nullopt;
        // If the first advance is 10 and the second glyph stands at 9.25, the kerning is -0.75.
        // The two tests above made sure that the second character's own advance and overhang still
        // hold in the pair.
        known = secondAt - a.advance;
    }
    if (known == kRefused) return std::nullopt;
    return known;
}

bool PlainShaper::layOut(Shaper& shaper, const QFont& font, const QString& text, const bool slanted,
                         Line& line) {
    // After a false return line may hold some glyphs and its width and advance are not set, so
    // callers have to discard it.
    line.glyphs.clear();
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!plainCharacter(c.unicode())) return false;
    const qsizetype n = text.size();
    double x = 0;
    double overhang = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        const Character* known = character(shaper, font, c, slanted);
        if (!known) return false;
        double advance = known->advance;
        if (i + 1 < n) {
            const Character* next = character(shaper, font, text.at(i + 1).unicode(), slanted);
            if (!next) return false;
            const std::optional<double> kern = kerning(shaper, font, *known, *next, slanted);
            if (!kern) return false;
            advance += *kern;
        }
        // The glyph goes in at x before x moves on, so kerning shifts only what follows. With
        // advances 10 and 8, kerning -0.75 and a last overhang of 0.5, the glyphs stand at 0 and
        // 9.25, the line's advance is 17.25 and its width 17.75.
        line.glyphs.push_back(Glyph{known->glyph, c, x, known->rawAdvance});
        x += advance;
        // Overwritten each time: only the last character's overhang widens the line.
        overhang = known->overhang;
    }
    line.width = x + overhang;
    line.advance = x;
    return true;
}

// An empty result means the text needs the full layout of Shaper::shape. The control flag is not
// set here, since text accepted by layOut holds no control characters.
std::optional<TextShape> PlainShaper::shape(Shaper& shaper, const QFont& font, const QString& text,
                                            const bool slanted) {
    Line line;
    if (!layOut(shaper, font, text, slanted, line)) return std::nullopt;
    TextShape shaped;
    shaped.text = text;
    shaped.slanted = slanted;
    RunShape run;
    run.face = face_;
    run.size = size_;
    for (const Glyph& g : line.glyphs) {
        run.glyphs.append(g.glyph);
        run.positions.append(QPointF(g.x, baseline_));
        // This is the face's own advance without kerning; the kerning shows only in the positions,
        // as in the runs Shaper builds.
        run.advances.append(g.rawAdvance);
        run.characters.emplace_back(g.glyph, char32_t(g.character));
    }
    shaped.runs.push_back(std::move(run));
    shaped.width = line.width;
    shaped.advance = line.advance;
    shaped.ascent = ascent_;
    shaped.height = height_;
    return shaped;
}

} // namespace report::pdf
