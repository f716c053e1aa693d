#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace report::pdf {

// A TrueType face read from its tables, for embedding in a PDF.
class FontProgram {
public:
    // The face of `font` (its tables through QRawFont::fontTable). Empty when the face has no TrueType
    // outlines ('glyf', 'loca', 'head', 'hhea', 'hmtx', 'maxp' all needed; a CFF face is refused) or its
    // licence forbids embedding (OS/2 fsType with bit 1 set, restricted, and no other permission bit).
    static std::optional<FontProgram> load(const QRawFont& font);
    // The same from a table source: `table` answers a table's bytes by its four-letter tag, empty when
    // the face has no such table.
    static std::optional<FontProgram> fromTables(const std::function<QByteArray(const char tag[4])>& table);

    int unitsPerEm() const { return m_unitsPerEm; }
    int glyphCount() const { return m_glyphCount; } // maxp numGlyphs
    // Advance width of a glyph in font units (hmtx; glyphs past numberOfHMetrics take the last one;
    // 0 for a glyph out of range).
    int advance(quint32 glyph) const;
    // Advance in thousandths of an em, as a PDF W array wants it (rounded to nearest).
    int pdfWidth(quint32 glyph) const;
    // For the font descriptor, in thousandths of an em: head's bounding box, hhea's ascender and
    // descender, OS/2 sCapHeight when its version has it (else the ascender); post's italic angle in
    // degrees (0 when no post table).
    QRectF pdfBoundingBox() const; // x = xMin, y = yMin, width = xMax - xMin, height = yMax - yMin
    int pdfAscent() const;
    int pdfDescent() const; // negative below the baseline
    int pdfCapHeight() const;
    qreal italicAngle() const { return m_italicAngle; }
    // The face's own style: OS/2 fsSelection italic (bit 0) or oblique (bit 9), or head macStyle bit 1;
    // weight from OS/2 usWeightClass (400 without OS/2).
    bool italic() const { return m_italic; }
    int weightClass() const { return m_weightClass; }
    // The PostScript name (name table, name ID 6, Windows Unicode or Mac Roman record), reduced to
    // the characters A-Z a-z 0-9 and '-'; when missing, the family name so reduced; never empty.
    QString postScriptName() const { return m_postScriptName; }

    // A TrueType font program (an sfnt) with the same glyph indexes, holding the outlines of the glyphs
    // marked in `used` (index = glyph; glyph 0 always kept; parts of kept composite glyphs kept too,
    // at any depth, each once, without their hinting instructions) and empty outlines for every other
    // glyph. Tables written: head (with indexToLocFormat set to the long loca it writes,
    // checkSumAdjustment recomputed), hhea, hmtx, maxp, loca and glyf; table records sorted by tag, each
    // table 4-byte aligned with its checksum; offset table's searchRange/entrySelector/rangeShift right.
    // Marks past glyphCount are ignored.
    QByteArray subset(const std::vector<bool>& used) const;

private:
    FontProgram() = default;

    // The glyph's bytes in glyf, empty when its loca range is not inside the table.
    QByteArray glyphData(quint32 glyph) const;
    int toPdf(int units) const;

    int m_unitsPerEm = 0;
    int m_glyphCount = 0;
    std::vector<quint16> m_advances; // one per glyph
    std::vector<qint16> m_leftBearings;
    int m_longMetrics = 0;       // numberOfHMetrics, at most glyphCount
    std::vector<quint32> m_loca; // glyphCount + 1 offsets into glyf
    int m_xMin = 0, m_yMin = 0, m_xMax = 0, m_yMax = 0;
    int m_ascender = 0, m_descender = 0, m_capHeight = 0;
    qreal m_italicAngle = 0;
    bool m_italic = false;
    int m_weightClass = 400;
    QString m_postScriptName;
    QByteArray m_head, m_hhea, m_maxp, m_glyf;
};

} // namespace report::pdf
