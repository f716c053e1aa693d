/*
 * Reads a TrueType face from its raw tables and writes a smaller font holding only the outlines a
 * document uses. fromTables checks each table's length before decoding it and gives up with
 * nullopt on the first one that does not fit, so the metric getters and subset can index the
 * decoded vectors without further checks. subset first closes the set of glyphs over composite
 * parts, then rebuilds glyf and loca, patches head and hhea, and lays the tables out behind a
 * directory with checksums. Glyph indexes do not change, so text encoded with the original indexes
 * still matches.
 */
#include "PdfFontProgram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace report::pdf {

// Named, not anonymous: the unity build puts this file beside the report's other sources.
namespace sfnt {

// Big-endian reads from one table; every read is checked against the table's end.
class Reader {
public:
    // Only a reference is kept, so the byte array has to outlive the reader; a temporary must not
    // be passed.
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool has(qsizetype offset, qsizetype count) const {
        // Comparing count with the bytes left, instead of adding offset and count, cannot overflow
        // on large values taken from a font.
        return offset >= 0 && count >= 0 && offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    // Does no range check itself: callers establish the range with has() first, often once for a
    // whole table.
    quint16 u16(qsizetype offset) const {
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
        return quint16((p[0] << 8) | p[1]);
    }
    qint16 s16(qsizetype offset) const { return qint16(u16(offset)); }
    quint32 u32(qsizetype offset) const { return (quint32(u16(offset)) << 16) | u16(offset + 2); }
    qsizetype size() const { return m_bytes.size(); }

private:
    const QByteArray& m_bytes;
};

void putU16(QByteArray& out, qsizetype offset, quint16 value) {
    out[offset] = char(value >> 8);
    out[offset + 1] = char(value & 0xff);
}

void putU32(QByteArray& out, qsizetype offset, quint32 value) {
    putU16(out, offset, quint16(value >> 16));
    putU16(out, offset + 2, quint16(value & 0xffff));
}

void appendU16(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

void appendU32(QByteArray& out, quint32 value) {
    appendU16(out, quint16(value >> 16));
    appendU16(out, quint16(value & 0xffff));
}

// Sum of the data as big-endian 32-bit words, the last one padded with zeros.
quint32 checksum(const char* data, qsizetype size) {
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const uchar*>(data);
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        sum += (quint32(p[i]) << 24) | (quint32(p[i + 1]) << 16) | (quint32(p[i + 2]) << 8) | p[i + 3];
    // One to three bytes are left: a tail of 01 02 counts as the word 0x01020000. The sum wraps
    // modulo 2^32, as the sfnt format defines it.
    if (i < size) {
        uchar last[4] = {0, 0, 0, 0};
        std::copy(p + i, p + size, last);
        sum += (quint32(last[0]) << 24) | (quint32(last[1]) << 16) | (quint32(last[2]) << 8) | last[3];
    }
    return sum;
}

void padTo4(QByteArray& out) {
    while (out.size() % 4)
        out.append('\0');
}

// Keeps characters that need no escaping in a PDF name: "Arial Bold" becomes "ArialBold". A name
// written wholly in another script becomes empty, which callers treat as missing.
QString reducedName(const QString& name) {
    QString reduced;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-')
            reduced.append(c);
    }
    return reduced;
}

// The name of `nameId` from the name table, reduced, preferring a Windows Unicode record (US English
// first) to a Mac Roman one. Empty when there is none. nullopt when the table is truncated.
std::optional<QString> nameFromTable(const QByteArray& table, quint16 nameId) {
    if (table.isEmpty()) return QString();
    const Reader r(table);
    if (!r.has(0, 6)) return std::nullopt;
    const int count = r.u16(2);
    const qsizetype storage = r.u16(4);
    if (!r.has(6, qsizetype(count) * 12)) return std::nullopt;
    int bestRank = 0;
    QString best;
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 6 + qsizetype(i) * 12;
        const quint16 platform = r.u16(rec), encoding = r.u16(rec + 2), language = r.u16(rec + 4);
        if (r.u16(rec + 6) != nameId) continue;
        // A string's offset counts from the storage area, not from the start of the table.
        const qsizetype length = r.u16(rec + 8), offset = storage + r.u16(rec + 10);
        // A single record pointing outside the table is passed over; only a truncated header or
        // record array fails the whole table.
        if (!r.has(offset, length)) continue;
        int rank = 0;
        QString text;
        if (platform == 3 && (encoding == 1 || encoding == 10)) {
            // 0x0409 is US English. The ranks are 3 for it, 2 for other Windows languages and 1
            // for Mac Roman.
            rank = language == 0x0409 ? 3 : 2;
            for (qsizetype k = 0; k + 1 < length; k += 2)
                text.append(QChar(r.u16(offset + k)));
        } else if (platform == 1 && encoding == 0) {
            rank = 1;
            // Only the ASCII half of Mac Roman survives the reduction.
            for (qsizetype k = 0; k < length; ++k) {
                const uchar b = uchar(table[offset + k]);
                if (b < 0x80) text.append(QChar(b));
            }
        } else {
            continue;
        }
        text = reducedName(text);
        // Tested after the reduction, so a high-ranked name that reduces to nothing cannot
        // displace a usable one. Among equal ranks the first record stays.
        if (rank > bestRank && !text.isEmpty()) {
            bestRank = rank;
            best = text;
        }
    }
    return best;
}

} // namespace sfnt

std::optional<FontProgram> FontProgram::load(const QRawFont& font) {
    if (!font.isValid()) return std::nullopt;
    // The tag is four characters with no terminator promised, while fontTable takes a C string;
    // the temporary QByteArray supplies the closing zero.
    return fromTables([&font](const char tag[4]) { return font.fontTable(QByteArray(tag, 4).constData()); });
}

std::optional<FontProgram>
FontProgram::fromTables(const std::function<QByteArray(const char tag[4])>& table) {
    FontProgram f;
    f.m_head = table("head");
    f.m_hhea = table("hhea");
    f.m_maxp = table("maxp");
    f.m_glyf = table("glyf");
    const QByteArray hmtx = table("hmtx");
    const QByteArray loca = table("loca");
    if (f.m_head.isEmpty() || f.m_hhea.isEmpty() || f.m_maxp.isEmpty() || f.m_glyf.isEmpty() ||
        hmtx.isEmpty() || loca.isEmpty())
        return std::nullopt;

    const sfnt::Reader head(f.m_head);
    // 54 bytes is the full head table and the constant its magic number. subset relies on this
    // length when it patches offsets 8, 36 to 43 and 50.
    if (!head.has(0, 54) || head.u32(12) != 0x5F0F3CF5) return std::nullopt;
    f.m_unitsPerEm = head.u16(18);
    // This is the range the format allows; it also keeps toPdf from dividing by zero.
    if (f.m_unitsPerEm < 16 || f.m_unitsPerEm > 16384) return std::nullopt;
    f.m_xMin = head.s16(36);
    f.m_yMin = head.s16(38);
    f.m_xMax = head.s16(40);
    f.m_yMax = head.s16(42);
    const quint16 macStyle = head.u16(44);
    const qint16 locFormat = head.s16(50);
    if (locFormat != 0 && locFormat != 1) return std::nullopt;

    const sfnt::Reader maxp(f.m_maxp);
    // TrueType outlines come with a version 1.0 maxp; a CFF face has version 0.5.
    if (!maxp.has(0, 32) || maxp.u32(0) != 0x00010000) return std::nullopt;
    f.m_glyphCount = maxp.u16(4);
    if (f.m_glyphCount == 0) return std::nullopt;

    const sfnt::Reader hhea(f.m_hhea);
    if (!hhea.has(0, 36)) return std::nullopt;
    f.m_ascender = hhea.s16(4);
    f.m_descender = hhea.s16(6);
    const int longMetrics = hhea.u16(34);
    if (longMetrics == 0) return std::nullopt;
    // A face may announce more long metrics than it has glyphs; the clamp keeps the loops below
    // inside the per-glyph vectors, and subset writes the clamped value back into hhea.
    f.m_longMetrics = std::min(longMetrics, f.m_glyphCount);

    const sfnt::Reader hm(hmtx);
    const qsizetype shortMetrics = f.m_glyphCount - f.m_longMetrics;
    // Long entries hold an advance and a bearing, the rest a bearing only: 5 glyphs with 3 long
    // metrics need 3 * 4 + 2 * 2 = 16 bytes.
    if (!hm.has(0, qsizetype(f.m_longMetrics) * 4 + shortMetrics * 2)) return std::nullopt;
    f.m_advances.resize(f.m_glyphCount);
    f.m_leftBearings.resize(f.m_glyphCount);
    for (int g = 0; g < f.m_longMetrics; ++g) {
        f.m_advances[g] = hm.u16(g * 4);
        f.m_leftBearings[g] = hm.s16(g * 4 + 2);
    }
    for (int g = f.m_longMetrics; g < f.m_glyphCount; ++g) {
        f.m_advances[g] = f.m_advances[f.m_longMetrics - 1];
        f.m_leftBearings[g] = hm.s16(qsizetype(f.m_longMetrics) * 4 + qsizetype(g - f.m_longMetrics) * 2);
    }

    const sfnt::Reader lo(loca);
    // Short entries store half the offset, so a stored 100 means byte 200. There is one entry more
    // than there are glyphs, which lets glyphData read the end of the last glyph. Order and upper
    // limit of the offsets are checked there, per glyph.
    const int entry = locFormat == 0 ? 2 : 4;
    if (!lo.has(0, qsizetype(f.m_glyphCount + 1) * entry)) return std::nullopt;
    f.m_loca.resize(f.m_glyphCount + 1);
    for (int g = 0; g <= f.m_glyphCount; ++g)
        f.m_loca[g] = locFormat == 0 ? quint32(lo.u16(g * 2)) * 2 : lo.u32(qsizetype(g) * 4);

    // Fallback for a face without OS/2, or with a version below 2, which has no cap height field.
    f.m_capHeight = f.m_ascender;
    const QByteArray os2 = table("OS/2");
    if (!os2.isEmpty()) {
        const sfnt::Reader o(os2);
        if (!o.has(0, 2)) return std::nullopt;
        const quint16 version = o.u16(0);
        // Each version's full length: 78, 86, then 96 from version 2 and 100 from version 5.
        if (!o.has(0, version == 0 ? 78 : version == 1 ? 86 : version < 5 ? 96 : 100)) return std::nullopt;
        const quint16 fsType = o.u16(8);
        // Only the restricted bit standing alone refuses the face: 0x0002 is rejected, while
        // 0x0006 carries another permission and passes, as does 0x0000.
        if ((fsType & 0x000E) == 0x0002) return std::nullopt;
        f.m_weightClass = o.u16(4);
        const quint16 fsSelection = o.u16(62);
        f.m_italic = fsSelection & 0x0201;
        if (version >= 2) f.m_capHeight = o.s16(88);
    }
    f.m_italic = f.m_italic || (macStyle & 0x0002);

    const QByteArray post = table("post");
    if (!post.isEmpty()) {
        const sfnt::Reader p(post);
        if (!p.has(0, 32)) return std::nullopt;
        // The angle is a signed 16.16 fixed-point number: 0xFFF40000 is -786432, and divided by
        // 65536 gives -12 degrees.
        f.m_italicAngle = qint32(p.u32(4)) / 65536.0;
    }

    const QByteArray name = table("name");
    const auto psName = sfnt::nameFromTable(name, 6);
    const auto family = sfnt::nameFromTable(name, 1);
    if (!psName || !family) return std::nullopt;
    // An absent name table yields empty strings, not nullopt, so such a face still loads and ends
    // up with this last fallback.
    f.m_postScriptName = !psName->isEmpty() ? *psName : !family->isEmpty() ? *family : QStringLiteral("Font");

    return f;
}

int FontProgram::advance(quint32 glyph) const {
    return glyph < m_advances.size() ? m_advances[glyph] : 0;
}

int FontProgram::toPdf(int units) const {
    // With 2048 units per em, 1229 units give 600.098 and so 600.
    return int(std::lround(units * 1000.0 / m_unitsPerEm));
}

int FontProgram::pdfWidth(quint32 glyph) const {
    return toPdf(advance(glyph));
}

QRectF FontProgram::pdfBoundingBox() const {
    const int left = toPdf(m_xMin), bottom = toPdf(m_yMin);
    // The size is taken between rounded edges, so left plus width is exactly the rounded xMax;
    // rounding the width by itself could be off by one.
    return QRectF(left, bottom, toPdf(m_xMax) - left, toPdf(m_yMax) - bottom);
}

int FontProgram::pdfAscent() const {
    return toPdf(m_ascender);
}

int FontProgram::pdfDescent() const {
    return toPdf(m_descender);
}

int FontProgram::pdfCapHeight() const {
    return toPdf(m_capHeight);
}

QByteArray FontProgram::glyphData(quint32 glyph) const {
    if (glyph >= quint32(m_glyphCount)) return {};
    const quint32 start = m_loca[glyph], end = m_loca[glyph + 1];
    // Equal offsets are the normal case of a glyph without an outline, such as a space. Reversed
    // offsets, or ones past the table, are treated the same way.
    if (start >= end || end > quint32(m_glyf.size())) return {};
    // Not a copy: the result points into m_glyf and must not outlive this object.
    return QByteArray::fromRawData(m_glyf.constData() + start, end - start);
}

namespace sfnt {

// Calls `component(offset, flags)` for each component record of a composite glyph (its number of
// contours negative) and returns the offset past the last one, or -1 when the records are cut short.
template <class Component> qsizetype walkComponents(const Reader& r, Component&& component) {
    // Records start after the ten-byte glyph header, which is the contour count and four box
    // values.
    qsizetype at = 10;
    while (r.has(at, 4)) {
        const quint16 flags = r.u16(at);
        component(at, flags);
        // Flags and glyph index take 4 bytes, the two arguments 4 as words or 2 as bytes. A scale
        // then adds 2, separate x and y scales 4, a full matrix 8. Flags 0x0029 thus make a record
        // of 4 + 4 + 2 = 10 bytes with another one following.
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        if (!(flags & 0x0020)) return at <= r.size() ? at : -1;
    }
    return -1;
}

// A glyph record without its hinting instructions: reports are drawn with unhinted outlines, and a
// viewer that ran the instructions would move the glyphs off the positions they were laid out at.
// A record too short to hold what its header announces is kept as it is.
QByteArray withoutInstructions(const QByteArray& glyph) {
    const Reader r(glyph);
    if (!r.has(0, 10)) return glyph;
    const qint16 contours = r.s16(0);
    if (contours >= 0) {
        // The instruction length follows the contour end points, two bytes each: with 2 contours
        // it sits at offset 14.
        const qsizetype lengthAt = 10 + qsizetype(contours) * 2;
        if (!r.has(lengthAt, 2)) return glyph;
        const qsizetype length = r.u16(lengthAt);
        if (!r.has(lengthAt + 2, length)) return glyph;
        QByteArray out = glyph.left(lengthAt);
        appendU16(out, 0);
        out.append(glyph.mid(lengthAt + 2 + length));
        return out;
    }
    QByteArray out = glyph;
    // No instructions flag on any component; the instructions follow the last one.
    const qsizetype end = walkComponents(r, [&](qsizetype at, quint16 flags) {
        // The write detaches out from the shared bytes, so the walk goes on reading the unchanged
        // record and the font's own table is not altered.
        putU16(out, at, quint16(flags & ~0x0100)); // WE_HAVE_INSTRUCTIONS
    });
    if (end < 0) return glyph;
    out.truncate(end);
    return out;
}

} // namespace sfnt

QByteArray FontProgram::subset(const std::vector<bool>& used) const {
    // Glyphs kept: the marked ones, glyph 0, and every part of a kept composite.
    std::vector<bool> keep(m_glyphCount, false);
    std::vector<quint32> pending;
    // A glyph is queued only when first marked, so shared parts are handled once and composites
    // that refer to each other in a circle still end the loop. Indexes past the glyph count are
    // dropped.
    const auto mark = [&](quint32 glyph) {
        if (glyph < quint32(m_glyphCount) && !keep[glyph]) {
            keep[glyph] = true;
            pending.push_back(glyph);
        }
    };
    mark(0);
    for (size_t g = 0; g < used.size() && g < size_t(m_glyphCount); ++g)
        if (used[g]) mark(quint32(g));
    while (!pending.empty()) {
        const quint32 glyph = pending.back();
        pending.pop_back();
        const QByteArray data = glyphData(glyph);
        const sfnt::Reader r(data);
        if (!r.has(0, 10) || r.s16(0) >= 0) continue;
        // Composite: component records follow the header until one without MORE_COMPONENTS.
        sfnt::walkComponents(r, [&](qsizetype at, quint16) { mark(r.u16(at + 2)); });
    }

    QByteArray glyf, loca;
    loca.reserve((m_glyphCount + 1) * 4);
    // The bounding box of the glyphs kept: a viewer sizes its glyph cache, and decides whether glyphs
    // are placed between pixels, by the face's box.
    std::optional<std::array<qint16, 4>> box;
    for (int g = 0; g < m_glyphCount; ++g) {
        // The offset is written before the glyph's data, so a dropped glyph gets the same offset
        // as its successor, which means an empty outline. If glyph 0 takes 30 bytes, padded to 32,
        // and glyph 1 is dropped, loca begins 0, 32, 32.
        sfnt::appendU32(loca, quint32(glyf.size()));
        if (keep[g]) {
            const QByteArray data = glyphData(g);
            const sfnt::Reader r(data);
            if (r.has(0, 10)) {
                const std::array<qint16, 4> own{r.s16(2), r.s16(4), r.s16(6), r.s16(8)};
                if (!box) box = own;
                for (int i = 0; i < 4; ++i)
                    (*box)[i] = i < 2 ? std::min((*box)[i], own[i]) : std::max((*box)[i], own[i]);
            }
            glyf.append(sfnt::withoutInstructions(data));
            sfnt::padTo4(glyf);
        }
    }
    // The closing entry marks where the last glyph ends; readers need it to get that glyph's
    // length.
    sfnt::appendU32(loca, quint32(glyf.size()));

    QByteArray hmtx;
    hmtx.reserve(m_glyphCount * 4);
    // Metrics are written for dropped glyphs too, since the table is indexed by glyph and maxp
    // keeps the full count.
    for (int g = 0; g < m_glyphCount; ++g) {
        if (g < m_longMetrics) sfnt::appendU16(hmtx, m_advances[g]);
        sfnt::appendU16(hmtx, quint16(m_leftBearings[g]));
    }
    QByteArray hhea = m_hhea;
    sfnt::putU16(hhea, 34, quint16(m_longMetrics));
    QByteArray head = m_head;
    // It must be zero while the checksums of head and of the whole file are taken.
    sfnt::putU32(head, 8, 0);  // checkSumAdjustment, set once the whole font is laid out
    sfnt::putU16(head, 50, 1); // long loca
    for (int i = 0; i < 4; ++i)
        sfnt::putU16(head, 36 + 2 * i, quint16(box ? (*box)[i] : 0));

    std::map<QByteArray, const QByteArray*> tables = {{"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
                                                      {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &m_maxp}};

    const auto count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    // Finds the largest power of two not above the table count. Six tables give power 4 and log2
    // 2, so the three directory fields become 64, 2 and 96 - 64 = 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    sfnt::appendU32(out, 0x00010000);
    sfnt::appendU16(out, count);
    sfnt::appendU16(out, quint16(power * 16));
    sfnt::appendU16(out, log2);
    sfnt::appendU16(out, quint16(count * 16 - power * 16));
    // The table data starts after the 12-byte header and 16 bytes per table, at 108 for six
    // tables.
    qsizetype offset = 12 + qsizetype(count) * 16;
    qsizetype headOffset = 0;
    for (const auto& [tag, bytes] : tables) { // std::map keeps the tags sorted
        out.append(tag);
        sfnt::appendU32(out, sfnt::checksum(bytes->constData(), bytes->size()));
        sfnt::appendU32(out, quint32(offset));
        sfnt::appendU32(out, quint32(bytes->size()));
        if (tag == "head") headOffset = offset;
        // The directory records the true length, but the next table starts at a multiple of 4:
        // after 54 bytes of head, 56 further on. The padding in the loop below has to agree with
        // this.
        offset += (bytes->size() + 3) / 4 * 4;
    }
    for (const auto& entry : tables) {
        out.append(*entry.second);
        sfnt::padTo4(out);
    }
    // With this value in the field, the words of the whole font add up to 0xB1B0AFBA, as the
    // format requires. It has to come last, since a later change to any byte would break the sum.
    sfnt::putU32(out, headOffset + 8, 0xB1B0AFBA - sfnt::checksum(out.constData(), out.size()));
    return out;
}

} // namespace report::pdf
