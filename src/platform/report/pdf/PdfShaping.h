#pragma once

#include "PdfFontProgram.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace report::pdf {

// A face as shaping met it: what tells it from others, and its font program (none when it cannot be
// embedded).
struct FacePrint {
    QByteArray identity;
    std::optional<FontProgram> program;
};

// A glyph run of a shaped text: its face and size, glyphs, positions and advances, and the glyph each
// character of the text has in the face.
struct RunShape {
    std::shared_ptr<const FacePrint> face;
    double size = 0;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QList<qreal> advances;
    std::vector<std::pair<quint32, char32_t>> characters;
};

// A one-line text as QTextLayout shapes it.
struct TextShape {
    QString text;
    std::vector<RunShape> runs;
    double width = 0;
    double advance = 0;
    double ascent = 0;
    double height = 0;
    bool control = false;
    bool slanted = false;
};

// Shapes one-line texts, keeping the faces it met.
class Shaper {
public:
    TextShape shape(const QFont& font, const QString& text, bool slanted);

private:
    std::shared_ptr<const FacePrint> faceOf(const QRawFont& raw);

    std::vector<std::pair<QRawFont, std::shared_ptr<const FacePrint>>> faces_;
};

// The shapes of texts of Latin-1 letters, digits, signs and spaces in one font, put together from the
// shapes of their characters and of their pairs of neighbours, each laid out once. Only where those
// shape as one glyph per character, all in one face, and a pair moves nothing but the glyphs after
// its first (kerning): the shape QTextLayout gives the whole text. Other texts get none.
class PlainShaper {
public:
    // A plain text laid out: each glyph with its character and its place from the line's start.
    struct Glyph {
        quint32 glyph;
        char16_t character;
        double x;
        double rawAdvance; // the face's
    };
    struct Line {
        std::vector<Glyph> glyphs;
        double width = 0;
        double advance = 0;
    };

    std::optional<TextShape> shape(Shaper& shaper, const QFont& font, const QString& text, bool slanted);
    // The same into `line` (its buffer reused); false for a text that is not plain.
    bool layOut(Shaper& shaper, const QFont& font, const QString& text, bool slanted, Line& line);

    // What every plain text shares: its face and size, the baseline from the line's top, the line's
    // ascent and height.
    const std::shared_ptr<const FacePrint>& face() const { return face_; }
    double size() const { return size_; }
    double baseline() const { return baseline_; }
    double ascent() const { return ascent_; }
    double height() const { return height_; }

private:
    struct Character {
        enum State : quint8 { Unknown, Plain, Refused } state = Unknown;
        quint32 glyph = 0;
        double advance = 0;    // in the layout
        double rawAdvance = 0; // the face's
        double overhang = 0;   // how far the natural width of a text it ends goes past its advance
        quint8 index = 0;      // among the plain characters, in the order met
    };
    const Character* character(Shaper& shaper, const QFont& font, char16_t c, bool slanted);
    // What the pair adds to the first one's advance; none when the pair is not plain.
    std::optional<double> kerning(Shaper& shaper, const QFont& font, const Character& first,
                                  const Character& second, bool slanted);

    std::array<Character, 256> characters_{};
    // Per pair of plain characters (by index, the first's times kMostPlain plus the second's): its
    // kerning, NaN while not laid out, infinity when refused. Small indexes for the characters met
    // first keep the pairs of a report's few characters close together.
    static constexpr size_t kMostPlain = 192;
    std::vector<double> pairs_;
    int plainCount_ = 0;
    // The face, size, baseline and line measures every plain character shares.
    std::shared_ptr<const FacePrint> face_;
    double size_ = 0;
    double baseline_ = 0;
    double ascent_ = 0;
    double height_ = 0;
};

} // namespace report::pdf
