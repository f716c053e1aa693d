/*
 * Checks that FontProgram reads a TrueType face's metrics, style and name, and writes a subset
 * font that keeps only the marked glyphs. Part of the tests load installed DejaVu faces and
 * compare with Qt's font engine. The rest use Face, a tiny font assembled byte by byte, whose
 * tables a test may patch, cut or remove before calling load(). Subsets are parsed again by
 * readSfnt, which verifies layout and checksums, and glyphBytes then fetches single outlines from
 * the resulting tables. The byte offsets used throughout are those of the TrueType table layouts.
 */
#include "PdfFontProgram.h"

#include <QFile>
#include <QFont>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using report::pdf::FontProgram;

// Named: the unity build joins this file with the other tests.
namespace font_program_test {

const QString dejavuDir = "/usr/share/fonts/truetype/dejavu/";

// Reads big-endian, so the bytes 01 02 give 258. The casts to uchar keep a byte such as 0xFF from
// being extended as a negative number. The caller must make sure that both bytes exist.
quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return (quint32(u16(b, at)) << 16) | u16(b, at + 2);
}

// Big-endian writer for the hand-made tables.
struct Bytes {
    // The only member, so Bytes{table} starts from a copy of an existing table. The changed data
    // must be stored back for the change to reach the face.
    QByteArray data;
    // Takes an int and keeps its low 16 bits, so negative fields can be written directly: -50
    // becomes 0xFFCE.
    Bytes& u16(int v) {
        data.append(char((v >> 8) & 0xff));
        data.append(char(v & 0xff));
        return *this;
    }
    Bytes& u32(quint32 v) { return u16(int(v >> 16)).u16(int(v & 0xffff)); }
    Bytes& zeros(int n) {
        data.append(QByteArray(n, '\0'));
        return *this;
    }
    // Overwrites a field in place; it must already lie inside the data, and the length does not
    // change.
    void setU16(qsizetype at, int v) {
        data[at] = char((v >> 8) & 0xff);
        data[at + 1] = char(v & 0xff);
    }
};

// An sfnt read back: its tables by tag, after checking its layout and every checksum.
testing::AssertionResult readSfnt(const QByteArray& font, std::map<std::string, QByteArray>& tables) {
    if (font.size() < 12) return testing::AssertionFailure() << "no offset table";
    if (u32(font, 0) != 0x00010000) return testing::AssertionFailure() << "not a TrueType sfnt";
    const int count = u16(font, 4);
    // Finds the largest power of two not above the table count. For 6 tables that is 4 with log2
    // 2, so the header must hold 64, 2 and 6 * 16 - 64 = 32.
    int power = 1, log2 = 0;
    while (power * 2 <= count)
        power *= 2, ++log2;
    if (u16(font, 6) != power * 16 || u16(font, 8) != log2 || u16(font, 10) != count * 16 - power * 16)
        return testing::AssertionFailure() << "searchRange/entrySelector/rangeShift wrong for " << count;
    if (font.size() < 12 + count * 16) return testing::AssertionFailure() << "truncated table records";
    QByteArray previous;
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 12 + i * 16;
        const QByteArray tag = font.mid(rec, 4);
        const quint32 sum = u32(font, rec + 4), offset = u32(font, rec + 8), length = u32(font, rec + 12);
        // Readers may look tags up by binary search, so they must ascend; the strict comparison
        // also rejects a tag that appears twice.
        if (!previous.isEmpty() && !(previous < tag)) return testing::AssertionFailure() << "tags not sorted";
        previous = tag;
        if (offset % 4) return testing::AssertionFailure() << tag.constData() << " not 4-byte aligned";
        // The padding after a table must be there too: a table of 10 bytes occupies 12.
        if (offset + qsizetype((length + 3) / 4 * 4) > font.size())
            return testing::AssertionFailure() << tag.constData() << " runs past the end";
        QByteArray table = font.mid(offset, length);
        QByteArray padded = font.mid(offset, (length + 3) / 4 * 4);
        // The head checksum is defined with the adjustment field taken as zero. Only this copy is
        // blanked; the table handed back keeps its bytes.
        if (tag == "head") padded.replace(8, 4, QByteArray(4, '\0'));
        quint32 actual = 0;
        for (qsizetype k = 0; k < padded.size(); k += 4)
            actual += u32(padded, k);
        if (actual != sum) return testing::AssertionFailure() << tag.constData() << " checksum wrong";
        tables[tag.toStdString()] = table;
    }
    // Tested before the sum below, which reads four bytes at a time and would otherwise run past
    // the end.
    if (font.size() % 4) return testing::AssertionFailure() << "font not padded";
    quint32 whole = 0;
    for (qsizetype k = 0; k < font.size(); k += 4)
        whole += u32(font, k);
    // The adjustment in head is chosen to bring the sum of the entire font, modulo 2^32, to this
    // constant, so a wrong byte elsewhere normally shows here as well.
    if (whole != 0xB1B0AFBA) return testing::AssertionFailure() << "checkSumAdjustment wrong";
    return testing::AssertionSuccess();
}

// The glyph's bytes in an sfnt's glyf table, through its loca.
QByteArray glyphBytes(const std::map<std::string, QByteArray>& tables, int glyph) {
    const QByteArray& loca = tables.at("loca");
    const QByteArray& glyf = tables.at("glyf");
    // Format 1 stores byte offsets in four bytes. Format 0 stores half the offset in two, so an
    // entry of 6 means byte 12. A glyph ends where the next one starts, hence the entry after it
    // is read too.
    const bool isLong = u16(tables.at("head"), 50) == 1;
    const quint32 start = isLong ? u32(loca, glyph * 4) : u16(loca, glyph * 2) * 2u;
    const quint32 end = isLong ? u32(loca, glyph * 4 + 4) : u16(loca, glyph * 2 + 2) * 2u;
    // Equal offsets mean a glyph without an outline. A range that runs past the glyf table is also
    // returned as empty.
    return end > start && end <= quint32(glyf.size()) ? glyf.mid(start, end - start) : QByteArray();
}

// A glyph as a subset writes it: zeros up to a 4-byte boundary.
QByteArray padded(const QByteArray& glyph) {
    // A glyph of 14 bytes gets 2 zeros. The outer remainder turns 4 into 0, so one of 16 bytes
    // gets none.
    return glyph + QByteArray((4 - glyph.size() % 4) % 4, '\0');
}

std::map<std::string, QByteArray> tablesOf(const QRawFont& font) {
    std::map<std::string, QByteArray> tables;
    for (const char* tag : {"head", "loca", "glyf", "maxp"})
        tables[tag] = font.fontTable(tag);
    return tables;
}

// A missing file gives an invalid font, which the caller reports by name.
QRawFont dejavuFile(const QString& file) {
    return QFile::exists(dejavuDir + file) ? QRawFont(dejavuDir + file, 100) : QRawFont();
}

// ---- DejaVu faces ----

TEST(PdfFontProgramTest, DejaVuSansMetricsAgreeWithTheFontEngine) {
    QFont font("DejaVu Sans");
    font.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    // Font matching may substitute another family when DejaVu is not installed, and the numbers
    // below hold for this face only.
    ASSERT_EQ(raw.familyName(), "DejaVu Sans");
    const auto program = FontProgram::load(raw);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->unitsPerEm(), 2048);
    ASSERT_GT(program->glyphCount(), 1000);
    EXPECT_EQ(u16(raw.fontTable("maxp"), 4), program->glyphCount());

    // Design advances of every glyph, at one pixel a font unit.
    raw.setPixelSize(program->unitsPerEm());
    // Glyph indexes are used directly, without going through characters, so glyphs that no
    // character maps to are compared as well.
    QList<quint32> glyphs;
    for (int g = 0; g < program->glyphCount(); ++g)
        glyphs.append(g);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    ASSERT_EQ(advances.size(), glyphs.size());
    for (int g = 0; g < program->glyphCount(); ++g) {
        ASSERT_EQ(program->advance(g), qRound(advances[g].x())) << g;
        // PDF widths are in thousandths of the em: an advance of 1024 units in an em of 2048 gives
        // 500.
        ASSERT_EQ(program->pdfWidth(g), qRound(advances[g].x() * 1000 / 2048)) << g;
    }
    // An index past the last glyph has width 0, both just past the end and at the largest possible
    // value.
    EXPECT_EQ(program->advance(program->glyphCount()), 0);
    EXPECT_EQ(program->pdfWidth(0xFFFFFFFF), 0);

    EXPECT_NEAR(program->pdfAscent(), raw.ascent() * 1000 / 2048, 1);
    // Qt gives the descent as a positive distance and PDF as a negative height, hence the sign. At
    // 2048 pixels the engine's values are already font units, and the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(program->pdfDescent(), -raw.descent() * 1000 / 2048, 1);
    // This face's OS/2 version has no sCapHeight.
    ASSERT_LT(u16(raw.fontTable("OS/2"), 0), 2);
    EXPECT_EQ(program->pdfCapHeight(), program->pdfAscent());

    // Every glyph's outline lies inside the face's bounding box.
    const QRectF box = program->pdfBoundingBox();
    EXPECT_LT(box.left(), 0);
    // The box is kept with y growing upwards, so its top() is the smallest y and its bottom() the
    // largest.
    EXPECT_LT(box.top(), 0); // yMin, below the baseline
    for (const quint32 g : raw.glyphIndexesForString("AÇÃOÉ gjpqy|{}[]@W123")) {
        // Qt's paths have y growing downwards, so top and bottom change places and sign before the
        // comparison. One unit of slack covers the rounding of the box.
        const QRectF glyph = raw.pathForGlyph(g).boundingRect(); // y down in Qt
        EXPECT_GE(glyph.left() * 1000 / 2048, box.left() - 1) << g;
        EXPECT_LE(glyph.right() * 1000 / 2048, box.right() + 1) << g;
        EXPECT_GE(-glyph.bottom() * 1000 / 2048, box.top() - 1) << g;
        EXPECT_LE(-glyph.top() * 1000 / 2048, box.bottom() + 1) << g;
    }
}

TEST(PdfFontProgramTest, FaceStyleAndNameComeFromTheFace) {
    const struct {
        QString file;
        bool italic;
        int weight;
        bool slanted;
        QString postScriptName;
    } cases[] = {
        {"DejaVuSans.ttf", false, 400, false, "DejaVuSans"},
        {"DejaVuSans-Bold.ttf", false, 700, false, "DejaVuSans-Bold"},
        {"DejaVuSans-Oblique.ttf", true, 400, true, "DejaVuSans-Oblique"},
        {"DejaVuSans-BoldOblique.ttf", true, 700, true, "DejaVuSans-BoldOblique"},
        {"DejaVuSerif-Italic.ttf", true, 400, true, "DejaVuSerif-Italic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QRawFont raw = dejavuFile(c.file);
        if (!raw.isValid()) {
            // Records a failure and goes on, so that one missing face does not hide the results of
            // the others.
            ADD_FAILURE_AT(__FILE__, __LINE__) << "missing " << c.file.toStdString();
            continue;
        }
        const auto program = FontProgram::load(raw);
        ASSERT_TRUE(program);
        EXPECT_EQ(program->italic(), c.italic);
        EXPECT_EQ(program->weightClass(), c.weight);
        // The angle is negative for a face that leans to the right, and an upright one has an
        // angle of about zero.
        EXPECT_EQ(program->italicAngle() < -1, c.slanted) << program->italicAngle();
        EXPECT_EQ(program->postScriptName(), c.postScriptName);
    }
    // The faces a QFont picks for bold and italic read the same way.
    QFont bold("DejaVu Sans");
    bold.setPixelSize(100);
    bold.setBold(true);
    const auto boldProgram = FontProgram::load(QRawFont::fromFont(bold));
    ASSERT_TRUE(boldProgram);
    EXPECT_EQ(boldProgram->weightClass(), 700);
    EXPECT_FALSE(boldProgram->italic());
}

// ---- Subset of a real face ----

TEST(PdfFontProgramTest, SubsetOfDejaVuSansDrawsTheKeptGlyphsAlike) {
    QFont font("DejaVu Sans");
    font.setPixelSize(100);
    const QRawFont raw = QRawFont::fromFont(font);
    const auto program = FontProgram::load(raw);
    ASSERT_TRUE(program);
    const auto original = tablesOf(raw);

    QList<quint32> kept = raw.glyphIndexesForString("Ação 123");
    // An accented letter the face builds from parts.
    quint32 composite = 0;
    // Stops at the first accented letter whose contour count is negative, which marks a composite.
    // The count is the first field of a 10-byte header, so shorter data is passed over. Glyph 0
    // stands for "none found".
    for (const quint32 g : raw.glyphIndexesForString("ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÑñÒÓÔÕÖòóôõöÙÚÛÜùúûü")) {
        const QByteArray data = glyphBytes(original, g);
        if (data.size() >= 10 && qint16(u16(data, 0)) < 0) {
            composite = g;
            break;
        }
    }
    ASSERT_NE(composite, 0u) << "no composite glyph among the accented letters";
    kept.append(composite);
    const QList<quint32> unused = raw.glyphIndexesForString("ZWk%");

    // Ten entries longer than the face has glyphs, which leaves room for the mark past the end.
    std::vector<bool> used(program->glyphCount() + 10, false);
    for (const quint32 g : kept)
        used[g] = true;
    used[program->glyphCount() + 5] = true; // past the face's glyphs: ignored
    const QByteArray subset = program->subset(used);

    std::map<std::string, QByteArray> tables;
    ASSERT_TRUE(readSfnt(subset, tables));
    std::vector<std::string> tags;
    for (const auto& entry : tables)
        tags.push_back(entry.first);
    // Outlines without hinting: no instruction tables.
    EXPECT_EQ(tags, (std::vector<std::string>{"glyf", "head", "hhea", "hmtx", "loca", "maxp"}));
    // The glyph count stays, so the kept glyphs have the same indexes as in the full face and
    // unused ones are merely empty.
    EXPECT_EQ(u16(tables["maxp"], 4), program->glyphCount());
    EXPECT_EQ(u16(tables["head"], 50), 1);
    EXPECT_EQ(tables["loca"].size(), (program->glyphCount() + 1) * 4);
    EXPECT_LT(tables["glyf"].size(), original.at("glyf").size() / 100);
    // The whole subset gets a looser limit than its outlines, because loca still has an entry for
    // each glyph of the face, used or not.
    EXPECT_LT(subset.size(), original.at("glyf").size() / 5);
    // The composites' parts came along though no text used them, each with its own outline.
    std::set<quint32> marked(kept.begin(), kept.end());
    int written = 0;
    for (int g = 0; g < program->glyphCount(); ++g) {
        const QByteArray data = glyphBytes(tables, g);
        if (data.isEmpty()) continue;
        ++written;
        // Written without hinting instructions: none in a simple glyph, no flag for them in a composite.
        const qint16 contours = qint16(u16(data, 0));
        // In a simple glyph the instruction length follows the 10-byte header and one 2-byte end
        // point per contour: with 2 contours it is at offset 14.
        if (contours >= 0) {
            EXPECT_EQ(u16(data, 10 + 2 * contours), 0) << g;
            continue;
        }
        // Walks the component records. Each has 4 bytes of flags and glyph index, 4 or 2 bytes of
        // arguments, and 0, 2, 4 or 8 bytes of transform; flags 0x0021 give 4 + 4 = 8 bytes. Bit
        // 0x0020 says that another record follows, and 0x0100 that instructions do.
        for (qsizetype at = 10;;) {
            const int flags = u16(data, at);
            EXPECT_FALSE(flags & 0x0100) << g;
            at += 4 + ((flags & 0x0001) ? 4 : 2) +
                  ((flags & 0x0008)   ? 2
                   : (flags & 0x0040) ? 4
                   : (flags & 0x0080) ? 8
                                      : 0);
            if (!(flags & 0x0020)) break;
        }
    }
    const bool spaceMarked = marked.count(raw.glyphIndexesForString(" ").value(0));
    // The space has no outline to write, while glyph 0 is written even if unmarked. With 9 marked
    // glyphs including the space but not glyph 0, the bar is 9 - 1 + 1 = 9, so at least one more
    // must have come in as a composite's part.
    EXPECT_GT(written, int(marked.size() - spaceMarked + (marked.count(0) ? 0 : 1)));

    // Loaded at the same pixel size as the original, so the two fonts' paths can be compared for
    // equality.
    const QRawFont reloaded(subset, 100);
    ASSERT_TRUE(reloaded.isValid());
    for (const quint32 g : kept) {
        const QPainterPath path = raw.pathForGlyph(g);
        EXPECT_EQ(reloaded.pathForGlyph(g), path) << g;
        // Two empty paths would also be equal, so an outline is required of every kept glyph but
        // the space.
        if (g != raw.glyphIndexesForString(" ").value(0)) EXPECT_FALSE(path.isEmpty()) << g;
    }
    for (const quint32 g : unused) {
        // The original must draw the glyph, or its absence from the subset would prove nothing.
        EXPECT_FALSE(raw.pathForGlyph(g).isEmpty()) << g;
        EXPECT_TRUE(reloaded.pathForGlyph(g).isEmpty()) << g;
        EXPECT_TRUE(glyphBytes(tables, g).isEmpty()) << g;
    }
    // Widths stay with every glyph, used or not.
    const QList<quint32> all = kept + unused;
    EXPECT_EQ(reloaded.advancesForGlyphIndexes(all, QRawFont::UseDesignMetrics),
              raw.advancesForGlyphIndexes(all, QRawFont::UseDesignMetrics));
}

// ---- Hand-made faces ----

// Component record flags.
enum : int { Words = 0x0001, Scale = 0x0008, More = 0x0020, XYScale = 0x0040, TwoByTwo = 0x0080 };

// One contour, a box from 0,0 to 100,100, then filler up to the size, which must be at least 10.
// The filler letter tells glyphs apart by their bytes. Sizes must be even, because Face stores
// halved offsets in loca.
QByteArray simpleGlyph(int size, char fill) {
    Bytes b;
    b.u16(1).u16(0).u16(0).u16(100).u16(100);
    b.data.append(QByteArray(size - 10, fill));
    return b.data;
}

struct Component {
    int flags, glyph;
};

// A contour count of -1, written 0xFFFF, marks the glyph as composite. Offsets and transforms are
// zeros, present only to give each record its proper length. The caller sets More on the records
// that have a successor; it is not added here.
QByteArray compositeGlyph(const std::vector<Component>& parts) {
    Bytes b;
    b.u16(0xFFFF).u16(0).u16(0).u16(100).u16(100);
    for (const auto& part : parts) {
        b.u16(part.flags).u16(part.glyph);
        b.zeros(part.flags & Words ? 4 : 2);
        b.zeros(part.flags & Scale ? 2 : part.flags & XYScale ? 4 : part.flags & TwoByTwo ? 8 : 0);
    }
    return b.data;
}

QByteArray nameTable(const std::vector<std::tuple<int, int, int, int, QByteArray>>& records) {
    Bytes b;
    // The strings start after the 6-byte header and 12 bytes per record, so at byte 30 for two
    // records. The offset in a record counts from there.
    b.u16(0).u16(int(records.size())).u16(6 + 12 * int(records.size()));
    QByteArray storage;
    for (const auto& [platform, encoding, language, id, text] : records) {
        b.u16(platform).u16(encoding).u16(language).u16(id).u16(int(text.size())).u16(int(storage.size()));
        storage.append(text);
    }
    return b.data + storage;
}

// Names of the Windows and Unicode platforms are stored as big-endian UTF-16.
QByteArray utf16be(const QString& s) {
    Bytes b;
    for (const QChar c : s)
        b.u16(c.unicode());
    return b.data;
}

// Eleven glyphs: 0, 1, 4, 6, 9 simple; 2 = [1]; 3 = [2, 4]; 5 = [5]; 7 empty; 8 = [6] with a truncated
// second record; 10 has a loca range past glyf's end. Four long metrics, the rest take the last width.
struct Face {
    std::map<std::string, QByteArray> tables;
    // Kept beside the tables so that tests can compare a subset's glyphs with the bytes they came
    // from.
    std::vector<QByteArray> glyphs;

    Face() {
        glyphs = {simpleGlyph(12, 'a'),
                  simpleGlyph(14, 'b'),
                  compositeGlyph({{Scale, 1}}),
                  compositeGlyph({{Words | XYScale | More, 2}, {TwoByTwo, 4}}),
                  simpleGlyph(16, 'c'),
                  compositeGlyph({{0, 5}}),
                  simpleGlyph(20, 'd'),
                  QByteArray(),
                  compositeGlyph({{More, 6}}) + QByteArray(2, '\x01'),
                  simpleGlyph(22, 'e'),
                  simpleGlyph(24, 'f')};
        Bytes head;
        // The field order fixes the offsets that tests patch: units per em at 18, the bounding box
        // at 36, the style bits at 44 and the loca format at 50.
        head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0).u16(1000).zeros(16);
        head.u16(-50).u16(-210).u16(1200).u16(950).u16(0x0002).u16(8).u16(2).u16(0).u16(0);
        Bytes hhea;
        // The number of long metrics comes last, at offset 34.
        hhea.u32(0x00010000).u16(800).u16(-200).u16(90).zeros(24).u16(4);
        Bytes maxp;
        maxp.u32(0x00010000).u16(int(glyphs.size())).zeros(26);
        Bytes hmtx;
        for (int g = 0; g < 4; ++g)
            hmtx.u16(500 + 100 * g).u16(g);
        // Glyphs from 4 on have only a side bearing here and share the last advance, 500 + 100 * 3
        // = 800.
        for (int g = 4; g < int(glyphs.size()); ++g)
            hmtx.u16(g);
        QByteArray glyf;
        Bytes loca;
        for (const QByteArray& glyph : glyphs) {
            // Short loca format: half the byte offset, which loses nothing while the glyph lengths
            // are even.
            loca.u16(int(glyf.size() / 2));
            glyf += glyph;
        }
        // Drops the last glyph's bytes and gives it an end 200 bytes past the table. The other
        // glyphs take 172 bytes, so glyph 10 claims bytes 172 to 372 of a table that ends at 172.
        glyf.chop(glyphs.back().size());
        loca.u16(int(glyf.size() / 2) + 100);
        Bytes os2;
        // Puts the weight 500 at offset 4, the embedding bits at 8, the italic bit at 62 and the
        // capital height 700 at 88.
        os2.u16(4).u16(600).u16(500).u16(5).u16(0x0008).zeros(52).u16(0x0001).zeros(24).u16(700).zeros(6);
        Bytes post;
        // The angle is a 16.16 fixed-point number: -12 * 65536 - 32768 is -12.5 degrees.
        post.u32(0x00030000).u32(quint32(-12 * 65536 - 32768)).zeros(24);
        tables = {{"head", head.data},
                  {"hhea", hhea.data},
                  {"maxp", maxp.data},
                  {"hmtx", hmtx.data},
                  {"loca", loca.data},
                  {"glyf", glyf},
                  {"OS/2", os2.data},
                  {"post", post.data},
                  {"name", nameTable({{3, 1, 0x409, 6, utf16be("Hand Made-Regular!")}})},
                  {"cvt ", QByteArray("\x00\x10\x00\x20", 4)},
                  {"prep", QByteArray("\xb0\x01", 2)}};
    }
    // Hands the tables over through a callback that answers a missing tag with an empty array.
    // Tags have exactly four characters, so "cvt " includes its space.
    std::optional<FontProgram> load() const {
        return FontProgram::fromTables([this](const char tag[4]) {
            const auto it = tables.find(std::string(tag, 4));
            return it == tables.end() ? QByteArray() : it->second;
        });
    }
};

TEST(PdfFontProgramTest, HandMadeFaceReadsItsTables) {
    const Face face;
    const auto program = face.load();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->unitsPerEm(), 1000);
    EXPECT_EQ(program->glyphCount(), 11);
    // Glyphs 4 to 10 repeat the last long metric; 11 and 12 do not exist and give 0.
    const int widths[] = {500, 600, 700, 800, 800, 800, 800, 800, 800, 800, 800, 0, 0};
    for (int g = 0; g < 13; ++g)
        EXPECT_EQ(program->advance(g), widths[g]) << g;
    // Left, bottom, width and height: from -50 to 1200 is 1250, and from -210 to 950 is 1160.
    EXPECT_EQ(program->pdfBoundingBox(), QRectF(-50, -210, 1250, 1160));
    EXPECT_EQ(program->pdfAscent(), 800);
    EXPECT_EQ(program->pdfDescent(), -200);
    EXPECT_EQ(program->pdfCapHeight(), 700);
    EXPECT_DOUBLE_EQ(program->italicAngle(), -12.5);
    EXPECT_TRUE(program->italic());
    EXPECT_EQ(program->weightClass(), 500);
    // The space and the exclamation mark are dropped from the stored name; the hyphen stays.
    EXPECT_EQ(program->postScriptName(), "HandMade-Regular");
}

TEST(PdfFontProgramTest, MetricsInThousandthsRoundToNearest) {
    Face face;
    Bytes head{face.tables["head"]};
    // With an em of 1000, font units and thousandths would be the same and no rounding would take
    // place.
    head.setU16(18, 2048);
    head.setU16(36, quint16(-3)); // -1.46 -> -1
    head.setU16(38, quint16(-5)); // -2.44 -> -2
    face.tables["head"] = head.data;
    Bytes hmtx{face.tables["hmtx"]};
    // A long metric takes 4 bytes and begins with the advance, so offsets 0, 4 and 8 are the
    // widths of glyphs 0, 1 and 2.
    hmtx.setU16(0, 1); // 0.49 -> 0
    hmtx.setU16(4, 3); // 1.46 -> 1
    hmtx.setU16(8, 4); // 1.95 -> 2
    face.tables["hmtx"] = hmtx.data;
    const auto program = face.load();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->pdfWidth(0), 0);
    EXPECT_EQ(program->pdfWidth(1), 1);
    EXPECT_EQ(program->pdfWidth(2), 2);
    EXPECT_EQ(program->pdfWidth(3), 391); // 800 / 2048
    EXPECT_EQ(program->pdfBoundingBox().topLeft(), QPointF(-1, -2));
    EXPECT_EQ(program->pdfAscent(), 391);
    EXPECT_EQ(program->pdfDescent(), -98); // -97.66
}

TEST(PdfFontProgramTest, StyleFallsBackWithoutOs2AndCapHeightNeedsVersionTwo) {
    Face face;
    face.tables.erase("OS/2");
    face.tables.erase("post");
    auto program = face.load();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->weightClass(), 400);
    EXPECT_TRUE(program->italic()); // head macStyle
    EXPECT_EQ(program->pdfCapHeight(), program->pdfAscent());
    EXPECT_EQ(program->italicAngle(), 0);

    Face upright;
    Bytes head{upright.tables["head"]};
    // Clears the italic bit in head, so that the answers below depend on OS/2 alone. The post
    // table still holds an angle of -12.5, which does not make the face italic.
    head.setU16(44, 0);
    upright.tables["head"] = head.data;
    Bytes os2{upright.tables["OS/2"]};
    os2.setU16(0, 1);       // version 1: no sCapHeight
    os2.setU16(62, 0x0200); // oblique
    // Cut to 86 bytes, the length of a version 1 table, which ends before the capital height at
    // 88. The ascent of 800 takes its place.
    upright.tables["OS/2"] = os2.data.left(86);
    program = upright.load();
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->italic());
    EXPECT_EQ(program->pdfCapHeight(), 800);
    os2.setU16(62, 0x0040); // regular
    upright.tables["OS/2"] = os2.data;
    program = upright.load();
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->italic());
}

TEST(PdfFontProgramTest, PostScriptNameIsReducedAndFallsBackToTheFamily) {
    // A Windows record is preferred to a Macintosh one and English to another language, whatever
    // their order. Characters outside ASCII, spaces and signs such as the underscore are dropped.
    // When nothing remains of the PostScript name (id 6), the family name (id 1) is used: "Família
    // X" gives "FamliaX".
    const struct {
        QByteArray name;
        QString expected;
    } cases[] = {
        {nameTable({{1, 0, 0, 6, "Mac Name"}, {3, 1, 0x409, 6, utf16be("Win Name")}}), "WinName"},
        {nameTable({{3, 1, 0x416, 6, utf16be("Nome")}, {3, 1, 0x409, 6, utf16be("Name")}}), "Name"},
        {nameTable({{1, 0, 0, 6, "Fonte A\xe7\xe3o_1"}}), "FonteAo1"},
        {nameTable({{3, 1, 0x409, 1, utf16be("Família X")}, {3, 1, 0x409, 6, utf16be("!!")}}), "FamliaX"},
        {nameTable({{0, 3, 0, 6, utf16be("Unicode")}, {3, 10, 0x409, 1, utf16be("Fam")}}), "Fam"},
        {nameTable({{3, 1, 0x409, 2, utf16be("Regular")}}), ""},
        {QByteArray(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        Face face;
        face.tables["name"] = c.name;
        const auto program = face.load();
        ASSERT_TRUE(program);
        // An empty expectation means that the face offers no usable name; some non-empty name must
        // still come back, whatever it is.
        if (c.expected.isEmpty())
            EXPECT_FALSE(program->postScriptName().isEmpty());
        else
            EXPECT_EQ(program->postScriptName(), c.expected);
    }
}

TEST(PdfFontProgramTest, SubsetKeepsCompositePartsAtAnyDepthOnce) {
    const Face face;
    const auto program = face.load();
    ASSERT_TRUE(program);
    const struct {
        std::vector<int> marked;
        std::vector<int> kept; // besides glyph 0
    } cases[] = {
        {{}, {}},           {{3}, {1, 2, 3, 4}}, {{2, 9}, {1, 2, 9}}, {{5}, {5}}, // a glyph that names itself
        {{8}, {6, 8}},      // a component record cut short
        {{7, 10}, {7, 10}}, // empty, and past glyf's end: both written empty
        {{20, 200}, {}},    // past the glyph count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.marked));
        // Much longer than the face's 11 glyphs, so that the mark at 200 fits.
        std::vector<bool> used(201, false);
        for (const int g : c.marked)
            used[g] = true;
        std::map<std::string, QByteArray> tables;
        ASSERT_TRUE(readSfnt(program->subset(used), tables));
        std::vector<std::string> tags;
        for (const auto& entry : tables)
            tags.push_back(entry.first);
        EXPECT_EQ(tags, (std::vector<std::string>{"glyf", "head", "hhea", "hmtx", "loca", "maxp"}));
        EXPECT_EQ(tables["maxp"], face.tables.at("maxp"));
        qsizetype glyfSize = 0;
        for (int g = 0; g < 11; ++g) {
            const bool kept = g == 0 || std::find(c.kept.begin(), c.kept.end(), g) != c.kept.end();
            // Glyph 10 is written empty even when marked, because its data lies past the end of
            // glyf.
            const QByteArray expected = kept && g != 10 ? padded(face.glyphs[g]) : QByteArray();
            EXPECT_EQ(glyphBytes(tables, g), expected) << g;
            glyfSize += expected.size();
        }
        // For mark 3 the padded sizes of glyphs 0 to 4 are 12 + 16 + 20 + 36 + 16 = 100. A part
        // written twice would raise the total even if each glyph read back correctly.
        EXPECT_EQ(tables["glyf"].size(), glyfSize); // each glyph written once
    }
}

TEST(PdfFontProgramTest, SubsetRewritesMetricsAndHeaderTables) {
    Face face;
    // More long metrics than glyphs: the subset writes no more than the glyphs have.
    Bytes hhea{face.tables["hhea"]};
    hhea.setU16(34, 40);
    face.tables["hhea"] = hhea.data;
    QByteArray hmtx;
    for (int g = 0; g < 40; ++g)
        hmtx += Bytes().u16(300 + g).u16(-g).data;
    face.tables["hmtx"] = hmtx;
    face.tables["fpgm"] = QByteArray("\xb0\x00\x2c", 3);
    const auto program = face.load();
    ASSERT_TRUE(program);
    EXPECT_EQ(program->advance(10), 310);
    // The table has a metric for index 11, but the face has only glyphs 0 to 10.
    EXPECT_EQ(program->advance(11), 0);

    std::map<std::string, QByteArray> tables;
    // The vector may be shorter than the glyph count; glyphs beyond its end count as unused.
    ASSERT_TRUE(readSfnt(program->subset({true, true}), tables));
    EXPECT_EQ(u16(tables["hhea"], 34), 11);
    // 11 glyphs with 4 bytes each make 44.
    EXPECT_EQ(tables["hmtx"], hmtx.left(44));
    EXPECT_EQ(tables.count("fpgm"), 0u);
    // head keeps its fields but for the loca format, the checksum adjustment and the bounding box,
    // which is the kept glyphs' (0 and 1: 0,0 to 100,100) instead of the face's.
    QByteArray head = tables["head"], original = face.tables["head"];
    EXPECT_EQ(u16(head, 50), 1);
    EXPECT_EQ(head.mid(36, 8), Bytes().u16(0).u16(0).u16(100).u16(100).data);
    // Blanks the fields that may differ in both copies, so that the remaining bytes can be
    // compared at once. The hand-made face already has a zero adjustment.
    head.replace(8, 4, QByteArray(4, '\0'));
    head.replace(50, 2, QByteArray(2, '\0'));
    original.replace(50, 2, QByteArray(2, '\0'));
    head.replace(36, 8, QByteArray(8, '\0'));
    original.replace(36, 8, QByteArray(8, '\0'));
    EXPECT_EQ(head, original);
    EXPECT_EQ(tables["hhea"].left(34), face.tables["hhea"].left(34));
}

// ---- Faces refused ----

TEST(PdfFontProgramTest, FacesThatCannotBeEmbeddedAreRefused) {
    const auto withTable = [](const std::string& tag, const QByteArray& bytes) {
        Face face;
        // A null array asks for the table to be left out; other contents replace it. A new Face is
        // built on each call, so changes do not add up.
        if (bytes.isNull())
            face.tables.erase(tag);
        else
            face.tables[tag] = bytes;
        return face.load();
    };
    const auto patched = [](const std::string& tag, qsizetype at, int value) {
        Face face;
        Bytes b{face.tables[tag]};
        b.setU16(at, value);
        face.tables[tag] = b.data;
        return face.load();
    };
    for (const char* tag : {"head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(withTable(tag, QByteArray()));
    }
    // An outline-less face with CFF data.
    Face cff;
    cff.tables.erase("glyf");
    cff.tables.erase("loca");
    cff.tables["CFF "] = QByteArray(64, '\x01');
    EXPECT_FALSE(cff.load());
    // Version 0.5 of maxp, with just a glyph count, is the form that goes with CFF outlines. It is
    // refused even when glyf and loca are present, as the check after the next shows.
    cff.tables["maxp"] = Bytes().u32(0x00005000).u16(11).data;
    EXPECT_FALSE(cff.load());
    EXPECT_FALSE(withTable("maxp", Bytes().u32(0x00005000).u16(11).data));

    // The embedding bits at offset 8 combine, and the most permissive one decides: 0x0002 alone
    // forbids embedding, while 0x0004 or 0x0008 beside it allows it.
    EXPECT_FALSE(patched("OS/2", 8, 0x0002)); // restricted licence
    EXPECT_TRUE(patched("OS/2", 8, 0x0006));  // restricted, but printing allowed
    EXPECT_TRUE(patched("OS/2", 8, 0x000A));  // restricted, but editing allowed
    EXPECT_TRUE(patched("OS/2", 8, 0x0000));  // installable

    EXPECT_FALSE(patched("head", 12, 0x1234)); // not the head magic
    EXPECT_FALSE(patched("head", 18, 0));      // unitsPerEm
    EXPECT_FALSE(patched("head", 50, 2));      // no such loca format
    EXPECT_FALSE(patched("maxp", 4, 0));       // no glyphs
    // loca holds one entry more than there are glyphs, 12 for 11, so 12 glyphs would need a
    // thirteenth.
    EXPECT_FALSE(patched("maxp", 4, 12));      // more glyphs than loca has entries
    EXPECT_FALSE(patched("hhea", 34, 0));      // no long metrics
    // 40 records need 6 + 40 * 12 = 486 bytes, and the table has 54.
    EXPECT_FALSE(patched("name", 2, 40));      // more name records than the table holds
    EXPECT_TRUE(patched("name", 10, 0x4000));  // a string past the end is only skipped
}

TEST(PdfFontProgramTest, TruncatedTablesGiveNoFaceAndNeverAreReadPast) {
    const Face whole;
    for (const char* tag : {"head", "hhea", "hmtx", "maxp", "loca", "OS/2", "post", "name"}) {
        const QByteArray full = whole.tables.at(tag);
        for (qsizetype length = 1; length < full.size(); ++length) {
            Face face;
            // A copy of its own, so a read past the end shows under the address sanitizer.
            face.tables[tag] = QByteArray(full.constData(), length);
            const auto program = face.load();
            // Only a name string cut short is skipped, leaving the fallback name.
            const bool stringCut = std::string(tag) == "name" && length >= 18;
            // The name table's header and its single record end at byte 18; from there on a cut
            // only shortens the string. The other tables are refused even when one byte is
            // missing, including OS/2 and post, which a face may lack altogether.
            EXPECT_EQ(program.has_value(), stringCut) << tag << " cut to " << length;
        }
    }
    // A cut glyf still loads; the glyphs it lost are empty in the subset.
    Face face;
    // Glyph 1 ends at byte 26 and survives. Glyph 2 takes bytes 26 to 44, so the cut at 40 loses
    // it and the outlines after it.
    face.tables["glyf"] = face.tables["glyf"].left(40);
    const auto program = face.load();
    ASSERT_TRUE(program);
    std::map<std::string, QByteArray> tables;
    ASSERT_TRUE(readSfnt(program->subset(std::vector<bool>(11, true)), tables));
    EXPECT_EQ(glyphBytes(tables, 1), padded(face.glyphs[1]));
    for (int g = 2; g < 11; ++g)
        EXPECT_TRUE(glyphBytes(tables, g).isEmpty()) << g;
}

} // namespace font_program_test
