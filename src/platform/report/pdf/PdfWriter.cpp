/*
 * Draws a page list as a PDF document: one Writer turns the display items of each page into a
 * content stream and sends numbered objects to the device through Output. Text is shaped into
 * glyph runs, and drawing them marks glyphs, widths and characters in face and font tables that
 * the pages share. Fonts and the common resource dictionary are therefore written after the last
 * page, when those tables are complete. GraphicsState mirrors what the current stream has set and
 * must be saved and restored in step with it. Rich text, translucent colours and faces that cannot
 * be embedded end the run with Unsupported.
 */
#include "PdfWriter.h"

#include "LayoutUnits.h"
#include "PageList.h"
#include "PageRenderer.h"
#include "PdfFontProgram.h"
#include "PdfShaping.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QRawFont>
#include <QTextLayout>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace report::pdf {
namespace {

using units::kPerMm;

// The shear of a face drawn slanted for want of its italic.
constexpr double kSyntheticSlant = 0.3;
// Glyphs closer than this to where the previous glyph's advance puts them are not moved.
constexpr double kGlyphTolerance = 1e-4;

// At most six decimals: the 64ths of a unit that text positions are kept in are written exactly.
template <class Bytes> void appendNumber(Bytes& out, double value, int decimals = 6) {
    // `decimals` indexes this table, so it must lie between 0 and 6.
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const long long scale = kScale[decimals];
    // Works on one rounded integer, so no exponent can appear, which PDF numbers do not allow.
    // With six decimals 12.5 becomes 12500000, split into whole 12 and fraction 500000. The sign
    // is taken after rounding, so -0.0000001 gives "0" and not "-0".
    long long n = std::llround(value * double(scale));
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char buffer[32];
    int end = sizeof(buffer);
    long long fraction = n % scale;
    long long whole = n / scale;
    int digits = decimals;
    // Trailing zeros go first: fraction 500000 shrinks to 5 with one digit left, and 12.5 is
    // written as "12.5". A fraction of zero loses all its digits, and the point with them.
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        // Digits come out lowest first, so the buffer is filled from its end. Counting `digits`
        // rather than stopping at zero keeps leading zeros: 0.05 has fraction 5 and two digits,
        // giving "05".
        for (int i = 0; i < digits; ++i) {
            buffer[--end] = char('0' + fraction % 10);
            fraction /= 10;
        }
        buffer[--end] = '.';
    }
    // Runs at least once, so a value below one still gets its leading 0.
    do {
        buffer[--end] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    out.append(buffer + end, sizeof(buffer) - size_t(end));
}

template <class Bytes> void appendHex4(Bytes& out, unsigned value) {
    // Writes the low 16 bits as four digits, 65 as "0041"; higher bits are dropped. Glyph numbers
    // and UTF-16 units both fit.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char hex[4] = {kDigits[(value >> 12) & 15], kDigits[(value >> 8) & 15], kDigits[(value >> 4) & 15],
                         kDigits[value & 15]};
    out.append(hex, 4);
}

// UTF-16BE with its byte order mark, as a hexadecimal string.
QByteArray textString(const QString& text) {
    // "A" becomes <FEFF0041>. A hexadecimal string needs no escaping of brackets or backslashes,
    // whatever the text holds.
    QByteArray out("<FEFF");
    for (const QChar c : text)
        appendHex4(out, c.unicode());
    out += '>';
    return out;
}

// A name object's characters: letters, digits and '-'.
QByteArray nameOf(const QString& text) {
    QByteArray out;
    for (const QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out += char(c.unicode());
    // A text with none of these characters still has to give a name, since an empty one would
    // leave the font name as a bare subset tag.
    return out.isEmpty() ? QByteArray("F") : out;
}

QByteArray deflated(const char* data, size_t length) {
    // compressBound() gives the largest size the packed data can take, so compress2() cannot run
    // out of room. It sets `size` to the length really used, to which the array is then cut.
    uLongf size = compressBound(uLong(length));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data),
                  uLong(length), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw WriteFailed();
    out.truncate(qsizetype(size));
    return out;
}

bool opaque(const QColor& color) {
    // An invalid colour counts as opaque here; whether it means no fill, no pen or black is for
    // the callers to settle.
    return !color.isValid() || color.alpha() == 255;
}

// The file: objects numbered as they are reserved, written through a buffer, their offsets kept for
// the cross-reference table.
class Output {
public:
    // Entry 0 stands for object 0, the head of the free list that the cross-reference table starts
    // with. It makes the first reserved number 1 and lets an object's number be its index in
    // offsets_.
    explicit Output(QIODevice& device) : device_(device) { offsets_.push_back(0); }

    int reserve() {
        // -1 marks a number given out but not yet written. Reserving first lets objects refer to
        // ones written later, as pages do to their parent.
        offsets_.push_back(-1);
        return int(offsets_.size()) - 1;
    }
    QByteArray& begin(int id) {
        // The offset must be taken before the object's header is added. The returned buffer is to
        // be filled with one object's body and closed with end() before the next begin(), as
        // objects cannot nest.
        offsets_[size_t(id)] = position();
        buffer_ += QByteArray::number(id);
        buffer_ += " 0 obj\n";
        return buffer_;
    }
    void end() {
        buffer_ += "\nendobj\n";
        // Flushing happens between objects, once more than 1 MiB has gathered. Offsets do not
        // depend on it, as position() adds what was already written to what is still buffered.
        if (buffer_.size() > (1 << 20)) flush();
    }
    // A whole object: a dictionary (without its brackets) followed by its stream, deflated.
    void stream(int id, const QByteArray& dictionary, const QByteArray& data) {
        packedStream(id, dictionary, deflated(data.constData(), size_t(data.size())));
    }
    // A page's contents, deflated on another thread while the next pages are drawn; written in order.
    void laterStream(int id, std::string data) {
        // The lambda owns the data, so the caller can go on to the next page at once. Nothing
        // enters the buffer from the other thread: the packed bytes come back through the future
        // and are written on the calling thread.
        pending_.push_back({id, std::async(std::launch::async, [data = std::move(data)] {
                                return deflated(data.data(), data.size());
                            })});
        // Queuing a fifth stream waits for the oldest one and writes it, which bounds the memory
        // held by finished pages. Other objects may land in the file in between, as the
        // cross-reference table finds each by its offset.
        while (pending_.size() > kPendingStreams)
            writeFirstPending();
    }
    void writePending() {
        while (!pending_.empty())
            writeFirstPending();
    }
    void packedStream(int id, const QByteArray& dictionary, const QByteArray& packed) {
        QByteArray& out = begin(id);
        out += "<<";
        out += dictionary;
        out += " /Filter /FlateDecode /Length ";
        // The length is that of the packed bytes, without the line break before "endstream".
        out += QByteArray::number(packed.size());
        out += ">>\nstream\n";
        out += packed;
        out += "\nendstream";
        end();
    }
    void object(int id, const QByteArray& body) {
        begin(id) += body;
        end();
    }
    QByteArray& raw() { return buffer_; }

    void finish(int catalog, int info) {
        // The streams still pending get their offsets here, so this must come before the check
        // that each reserved object was written.
        writePending();
        for (size_t i = 1; i < offsets_.size(); ++i)
            if (offsets_[i] < 0) throw WriteFailed(); // reserved and never written
        // Taken before "xref" is added, since startxref has to point at that word.
        const qint64 xref = position();
        buffer_ += "xref\n0 ";
        // The count includes object 0, as does /Size in the trailer.
        buffer_ += QByteArray::number(qulonglong(offsets_.size()));
        buffer_ += "\n0000000000 65535 f \n";
        for (size_t i = 1; i < offsets_.size(); ++i) {
            // Readers find entries by position, so each must be exactly 20 bytes: ten digits, a
            // space, five digits, a space, the letter, a space and a line feed. Offset 1234 is
            // written as 0000001234.
            buffer_ += QByteArray::number(offsets_[i]).rightJustified(10, '0');
            buffer_ += " 00000 n \n";
        }
        buffer_ += "trailer\n<< /Size ";
        buffer_ += QByteArray::number(qulonglong(offsets_.size()));
        buffer_ += " /Root ";
        buffer_ += QByteArray::number(catalog);
        buffer_ += " 0 R /Info ";
        buffer_ += QByteArray::number(info);
        buffer_ += " 0 R >>\nstartxref\n";
        buffer_ += QByteArray::number(xref);
        buffer_ += "\n%%EOF\n";
        flush();
    }

private:
    // Pages whose contents are being deflated at once.
    static constexpr size_t kPendingStreams = 4;

    void writeFirstPending() {
        // The future is moved out before its entry is popped. get() waits for the worker and
        // rethrows a WriteFailed raised there, so a failed compression ends the run on this
        // thread.
        auto [id, packed] = std::move(pending_.front());
        pending_.pop_front();
        packedStream(id, QByteArray(), packed.get());
    }
    qint64 position() const { return written_ + buffer_.size(); }
    void flush() {
        if (buffer_.isEmpty()) return;
        // A short write counts as a failure, because later offsets assume that the whole buffer
        // reached the device.
        if (device_.write(buffer_) != buffer_.size()) throw WriteFailed();
        written_ += buffer_.size();
        buffer_.clear();
    }

    QIODevice& device_;
    QByteArray buffer_;
    qint64 written_ = 0;
    // Indexed by object number: -1 while reserved, else the byte where the object begins.
    std::vector<qint64> offsets_;
    std::deque<std::pair<int, std::future<QByteArray>>> pending_;
};

// A TrueType face of the document: the glyphs drawn with it and the characters they stand for.
struct Face {
    FontProgram program;
    QByteArray identity;
    // Indexed by glyph, like `unicode` and the widths of the face's fonts, all as long as the
    // face's glyph count. One bound check on a glyph therefore serves all of them.
    std::vector<bool> used;
    std::vector<char32_t> unicode;
    // Objects reserved when the face is first met and written by writeFonts().
    int descriptor = 0;
    int toUnicode = 0;
    QByteArray baseName;
};

// A face at one size: a font of its own, whose widths are the advances the layout gives its glyphs at
// that size, so that shaped glyphs follow each other without moves.
struct SizedFace {
    int face = 0;
    double size = 0;
    int id = 0;
    std::string resource;
    // Thousandths of the size, to six decimals, per glyph; negative while not drawn.
    std::vector<double> widths;
};

// One stretch of a shaped line drawn from one point in one face: its show operator with the glyphs
// and the moves between them.
struct Segment {
    // Index into the Writer's fonts_, which fixes both face and size.
    int font = 0;
    double size = 0;
    bool slanted = false;
    // Relative to the top-left corner of the line, so that one shaped line can be drawn in many
    // places.
    QPointF start;
    std::string show;
};

// A one-line text shaped in a drawing font: what drawing it writes, and the measures that place it.
struct ShapedLine {
    std::vector<Segment> segments;
    // Set when its glyphs do not read back as its text.
    std::string actualText;
    double width = 0;   // natural width
    double advance = 0; // horizontal advance
    double ascent = 0;
    double height = 0; // ascent and descent
    // Width as QFontMetricsF measures it on the drawing device (measured the first time a wrapping box
    // asks), and whether the text has a control character: whether it is drawn on one line without
    // laying it out.
    mutable std::optional<double> measured;
    bool control = false;
};

// A drawing font with its metrics and the lines shaped in it.
struct FontSlot {
    // The font as the display item has it, by which the slot is found; `drawing` is the same font
    // in drawing units, used for shaping and metrics.
    QFont design;
    QFont drawing;
    QFontMetricsF metrics;
    bool slanted = false;
    QHash<QString, ShapedLine> lines;
    PlainShaper plain;
};

// What the content stream has set, to set only what changes.
struct GraphicsState {
    std::optional<QRgb> fill;
    std::optional<QRgb> stroke;
    // Here and in `font`, -1 matches no real value, so the first use on a page writes its
    // operator.
    double lineWidth = -1;
    int font = -1;
};

// Appends a glyph drawn at `x` to a show operator whose pen stands at `pen`, moving the pen there first
// when the glyph widths before it left it elsewhere; `width` in thousandths of the size.
void appendGlyph(std::string& show, double& pen, const double x, const quint32 glyph, const double width,
                 const double size) {
    if (std::fabs(x - pen) > kGlyphTolerance) {
        // A move is in thousandths of the size and is subtracted by the reader. At size 10 with
        // the pen at 5 and the glyph due at 5.2, it is (5 - 5.2) * 1000 / 10 = -20, which takes
        // the pen 0.2 to the right.
        const double move = std::round((pen - x) * 1e9 / size) / 1e6;
        show += "> ";
        appendNumber(show, move);
        show += " <";
        // The pen follows the rounded move, not `x`, as a reader's pen does. Rounding errors are
        // thus seen by the next glyph's test instead of adding up along the line.
        pen -= move * size / 1000.0;
    }
    appendHex4(show, glyph);
    pen += width * size / 1000.0;
}

// Ends a show operator begun with "<": one string shown as it is, strings and moves as an array.
void closeShow(std::string& show) {
    show += '>';
    // Each move opens another "<", so counting them tells the two forms apart: "<0041" becomes
    // "<0041>Tj", and "<0041> -20 <0042" becomes "[<0041> -20 <0042>]TJ".
    show = std::count(show.begin(), show.end(), '<') > 1 ? '[' + show + "]TJ" : show + "Tj";
}

class Writer {
public:
    Writer(const PageList& pages, QIODevice& device) : pages_(pages), out_(device) {}

    void write() {
        // The four bytes above 127 in the comment line tell programs that move files to treat this
        // one as binary.
        out_.raw() += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        const int catalog = out_.reserve();
        // Reserved before any page is drawn, since each page object names this parent and the
        // shared resources, both written further down.
        pagesId_ = out_.reserve();
        const int info = out_.reserve();
        resourcesId_ = out_.reserve();
        out_.object(catalog, "<< /Type /Catalog /Pages " + ref(pagesId_) + " >>");
        std::vector<int> pageIds;
        pageIds.reserve(size_t(pages_.pageCount()));
        // Drawing the pages fills faces_, fonts_ and images_; what follows reads them and has to
        // come after the last page.
        for (int i = 0; i < pages_.pageCount(); ++i)
            pageIds.push_back(writePage(pages_.page(i)));
        writeFonts();
        QByteArray kids;
        for (int id : pageIds)
            kids += ref(id) + ' ';
        out_.object(pagesId_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                  QByteArray::number(qulonglong(pageIds.size())) + " >>");
        writeResources();
        // Taken in UTC, which the closing Z states.
        const QByteArray date =
            "(D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "Z)";
        out_.object(info, "<< /Title " + textString(pages_.title()) + " /Creator " +
                              textString(QStringLiteral("VELKORA")) + " /Producer " +
                              textString(QStringLiteral("VELKORA")) + " /CreationDate " + date + " >>");
        out_.finish(catalog, info);
    }

private:
    static QByteArray ref(int id) { return QByteArray::number(id) + " 0 R"; }

    int writePage(const ReportPage& page) {
        const QRectF paper = PageRenderer::pageLayout(page).fullRectPoints();
        // Each page's stream starts from the reader's defaults, so nothing remembered from the
        // page before may carry over. The empty state makes the first colour, width and font be
        // written again.
        content_.clear();
        state_ = GraphicsState();
        saved_.clear();
        inText_ = false;
        // Contents are written in drawing units (hundredths of a millimetre, 72 / 2540 of a point), y
        // downwards.
        content_ += "0.0283464567 0 0 -0.0283464567 0 ";
        // The matrix scales units to points and turns y over: y = 0 lands at the paper's full
        // height, and 2540 units further down lies 72 points lower.
        appendNumber(content_, paper.height(), 4);
        content_ += " cm\n";
        for (const DisplayItem& item : page.items) {
            switch (item.kind) {
            case DisplayItem::Kind::Text:
                drawText(item);
                break;
            case DisplayItem::Kind::RichText:
                throw Unsupported();
            case DisplayItem::Kind::Line:
                drawLine(item);
                break;
            case DisplayItem::Kind::Rectangle:
            case DisplayItem::Kind::Ellipse:
                drawShape(item);
                break;
            case DisplayItem::Kind::Image:
                drawImage(item);
                break;
            }
        }
        endText();
        const int contents = out_.reserve();
        // The page object below needs just the number of its contents, so it can be written while
        // they are still being deflated.
        out_.laterStream(contents, std::move(content_));
        content_ = QByteArray();
        const int id = out_.reserve();
        QByteArray body = "<< /Type /Page /Parent " + ref(pagesId_) + " /MediaBox [0 0 ";
        appendNumber(body, paper.width(), 4);
        body += ' ';
        appendNumber(body, paper.height(), 4);
        body += "] /Resources " + ref(resourcesId_) + " /Contents " + ref(contents) + " >>";
        out_.object(id, body);
        return id;
    }

    // --- graphics state

    void beginText() {
        // Texts that follow each other share one text object; it is closed when something that may
        // not stand inside it comes along.
        if (inText_) return;
        content_ += "BT\n";
        inText_ = true;
    }
    void endText() {
        if (!inText_) return;
        content_ += "ET\n";
        inText_ = false;
    }
    void save() {
        // "q" and "Q" are not allowed inside a text object, so both save() and restore() close it
        // first.
        endText();
        content_ += "q\n";
        saved_.push_back(state_);
    }
    void restore() {
        endText();
        content_ += "Q\n";
        // "Q" makes the reader forget colours, width and font set since the matching "q", so the
        // mirrored state has to go back too. Otherwise a needed operator would be skipped as
        // already set. Each restore() needs its own save() before it.
        state_ = saved_.back();
        saved_.pop_back();
    }
    void clipTo(const QRectF& box) {
        // The new clip is cut with the one in force and can be lifted by "Q" alone, so this
        // belongs between save() and restore(). "n" ends the path without painting it.
        appendRect(box);
        content_ += " re W n\n";
    }
    void transform(const QPointF& origin, int angle) {
        // The sign makes positive angles turn counter-clockwise on a page whose y runs downwards.
        // At 90 the cosine is 0 and the sine -1, so a point one unit to the right of the origin
        // goes to one unit above it.
        const double radians = -angle * M_PI / 180.0;
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        appendNumber(content_, c);
        content_ += ' ';
        appendNumber(content_, s);
        content_ += ' ';
        appendNumber(content_, -s);
        content_ += ' ';
        appendNumber(content_, c);
        content_ += ' ';
        appendPoint(origin);
        content_ += " cm\n";
    }
    void appendPoint(const QPointF& point) {
        appendNumber(content_, point.x());
        content_ += ' ';
        appendNumber(content_, point.y());
    }
    void appendRect(const QRectF& box) {
        appendPoint(box.topLeft());
        content_ += ' ';
        appendNumber(content_, box.width());
        content_ += ' ';
        appendNumber(content_, box.height());
    }
    void appendColor(const QColor& color) {
        // Three decimals keep all 256 levels apart, as neighbours differ by about 0.0039: level
        // 128 is written as 0.502.
        appendNumber(content_, color.redF(), 3);
        content_ += ' ';
        appendNumber(content_, color.greenF(), 3);
        content_ += ' ';
        appendNumber(content_, color.blueF(), 3);
    }
    void setFill(const QColor& color) {
        // No opacity is written for colours, so a translucent one gives up the document rather
        // than being drawn solid.
        if (!opaque(color)) throw Unsupported();
        if (state_.fill == color.rgb()) return;
        appendColor(color);
        content_ += " rg\n";
        state_.fill = color.rgb();
    }
    // A solid pen of the item's colour, at least a tenth of a millimetre wide; false for no pen.
    bool setPen(const DisplayItem& item) {
        if (!item.color.isValid()) return false;
        if (!opaque(item.color)) throw Unsupported();
        if (state_.stroke != item.color.rgb()) {
            appendColor(item.color);
            content_ += " RG\n";
            state_.stroke = item.color.rgb();
        }
        const double width = qMax<qreal>(item.penWidth, 0.1) * kPerMm;
        if (state_.lineWidth != width) {
            appendNumber(content_, width);
            content_ += " w\n";
            state_.lineWidth = width;
        }
        return true;
    }

    static QRectF scaled(const QRectF& rect) {
        return QRectF(rect.x() * kPerMm, rect.y() * kPerMm, rect.width() * kPerMm, rect.height() * kPerMm);
    }

    // --- shapes and pictures

    void drawLine(const DisplayItem& item) {
        endText();
        if (!setPen(item)) return;
        // The rectangle holds the two end points, so a negative width or height gives a line that
        // runs left or up.
        appendPoint(item.rect.topLeft() * kPerMm);
        content_ += " m ";
        appendPoint(item.rect.bottomRight() * kPerMm);
        content_ += " l S\n";
    }

    void drawShape(const DisplayItem& item) {
        endText();
        const bool filled = item.fill.isValid();
        if (filled) setFill(item.fill);
        const bool stroked = setPen(item);
        if (!filled && !stroked) return;
        const QRectF box = scaled(item.rect);
        if (item.kind == DisplayItem::Kind::Rectangle) {
            appendRect(box);
            content_ += " re ";
        } else {
            // Four Bézier quarters.
            constexpr double k = 0.5522847498;
            // The curve's control points stand at k times the radius from the axes: with rx = 100
            // they lie 55.22847498 to either side of the centre.
            const double rx = box.width() / 2, ry = box.height() / 2;
            const double cx = box.center().x(), cy = box.center().y();
            auto point = [&](double x, double y) {
                appendNumber(content_, x);
                content_ += ' ';
                appendNumber(content_, y);
                content_ += ' ';
            };
            // Starts at the right end and goes through the bottom, the left and the top, clockwise
            // on the page. The closing "h" joins the outline where it began, so a stroke has no
            // open ends there.
            point(cx + rx, cy);
            content_ += "m ";
            point(cx + rx, cy + k * ry);
            point(cx + k * rx, cy + ry);
            point(cx, cy + ry);
            content_ += "c ";
            point(cx - k * rx, cy + ry);
            point(cx - rx, cy + k * ry);
            point(cx - rx, cy);
            content_ += "c ";
            point(cx - rx, cy - k * ry);
            point(cx - k * rx, cy - ry);
            point(cx, cy - ry);
            content_ += "c ";
            point(cx + k * rx, cy - ry);
            point(cx + rx, cy - k * ry);
            point(cx + rx, cy);
            content_ += "c h ";
        }
        // "B" fills and then strokes, "f" fills, "S" strokes. The path is painted once, so the
        // fill and the outline share the same points.
        content_ += filled ? (stroked ? "B\n" : "f\n") : "S\n";
    }

    void drawImage(const DisplayItem& item) {
        if (item.image().isNull()) return;
        endText();
        // The image object goes straight to the file while the page's operators gather in
        // content_, so it can be written in the middle of a page. The name refers to an entry of
        // images_ and holds until another image is added.
        const QByteArray& name = imageResource(item.image());
        const QRectF box = scaled(item.rect);
        // An image fills the unit square with y upwards. The negative height, starting from the
        // box's bottom edge, sets it upright in units that run downwards. Only the matrix changes
        // between "q" and "Q", so the mirrored state needs no saving.
        content_ += "q ";
        appendNumber(content_, box.width());
        content_ += " 0 0 ";
        appendNumber(content_, -box.height());
        content_ += ' ';
        appendPoint(box.bottomLeft());
        content_ += " cm /" + name.toStdString() + " Do Q\n";
    }

    const QByteArray& imageResource(const QImage& image) {
        // A picture repeated across pages keeps its cache key and is stored once. Equal pixels
        // under different keys are stored again.
        for (const auto& [key, name] : images_)
            if (key == image.cacheKey()) return name;
        const bool alpha = image.hasAlphaChannel();
        // The formats with 8888 and 888 in their names hold bytes in the order red, green, blue,
        // and RGBA8888 is not premultiplied. That suits a separate opacity mask, which would
        // otherwise darken the colours twice.
        const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        const int width = pixels.width();
        const int height = pixels.height();
        QByteArray colours;
        QByteArray opacity;
        colours.reserve(qsizetype(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            // Rows are copied one by one because QImage pads them to four bytes: an RGB888 row of
            // 5 pixels has 15 bytes of data in 16.
            const uchar* line = pixels.constScanLine(y);
            if (!alpha) {
                colours.append(reinterpret_cast<const char*>(line), qsizetype(width) * 3);
                continue;
            }
            for (int x = 0; x < width; ++x) {
                colours.append(reinterpret_cast<const char*>(line + 4 * x), 3);
                opacity += char(line[4 * x + 3]);
            }
        }
        const QByteArray size =
            " /Width " + QByteArray::number(width) + " /Height " + QByteArray::number(height);
        QByteArray dictionary =
            " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
        if (alpha) {
            // Opacity becomes a grey image of its own, of the same size, which the colour image
            // names as its mask.
            const int mask = out_.reserve();
            out_.stream(mask,
                        " /Type /XObject /Subtype /Image" + size +
                            " /ColorSpace /DeviceGray /BitsPerComponent 8",
                        opacity);
            dictionary += " /SMask " + ref(mask);
        }
        const int id = out_.reserve();
        out_.stream(id, dictionary, colours);
        // The number comes from the count before the entry is added, so the first image is Im0.
        // images_ and imageIds_ must grow together, as writeResources() pairs them by index.
        images_.emplace_back(image.cacheKey(), "Im" + QByteArray::number(int(images_.size())));
        imageIds_.push_back(id);
        return images_.back().second;
    }

    // --- text

    FontSlot& slotOf(const QFont& design) {
        // Neighbouring items often share a font, so the last slot is tried before the search.
        if (slot_ && slot_->design == design) return *slot_;
        for (FontSlot& slot : slots_)
            if (slot.design == design) return *(slot_ = &slot);
        const QFont drawing = units::drawingFont(design);
        slots_.push_back(FontSlot{design,
                                  drawing,
                                  QFontMetricsF(drawing, units::drawingDevice()),
                                  drawing.style() != QFont::StyleNormal,
                                  {},
                                  {}});
        // slots_ is a deque, so adding at its end leaves slot_ and the references handed out
        // earlier valid.
        return *(slot_ = &slots_.back());
    }

    int faceOf(const std::shared_ptr<const FacePrint>& print) {
        // A quick way for runs of one face in a row. An address identifies a print just while that
        // print is alive.
        if (print.get() == lastPrint_) return lastFace_;
        lastPrint_ = print.get();
        // Two prints with the same identity share one face, and so one embedded program.
        for (size_t i = 0; i < faces_.size(); ++i)
            if (faces_[i].identity == print->identity) return lastFace_ = int(i);
        if (!print->program) throw Unsupported();
        Face face{*print->program, print->identity, {}, {}, 0, 0, {}};
        face.used.assign(size_t(face.program.glyphCount()), false);
        face.unicode.assign(size_t(face.program.glyphCount()), 0);
        // Glyph 0 is what a TrueType font shows for a missing character, and it stays in the
        // subset even if no text draws it.
        if (!face.used.empty()) face.used[0] = true;
        face.descriptor = out_.reserve();
        face.toUnicode = out_.reserve();
        // Subset tags: six capitals, one per face.
        QByteArray tag;
        // The face's index in base 26, lowest digit last: face 0 gets AAAAAA, face 1 AAAAAB and
        // face 27 AAAABB.
        for (size_t n = faces_.size(), k = 0; k < 6; ++k, n /= 26)
            tag.prepend(char('A' + n % 26));
        face.baseName = tag + '+' + nameOf(face.program.postScriptName());
        faces_.push_back(std::move(face));
        return lastFace_ = int(faces_.size()) - 1;
    }

    // The font of a face at a size.
    int fontOf(int face, double size) {
        // Sizes are compared exactly. Each pair of face and size is one PDF font used by all
        // pages, and its index stays good because fonts are added but not removed.
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].face == face && fonts_[i].size == size) return int(i);
        SizedFace font{face, size, out_.reserve(), "F" + std::to_string(fonts_.size()), {}};
        font.widths.assign(faces_[size_t(face)].used.size(), -1);
        fonts_.push_back(std::move(font));
        return int(fonts_.size()) - 1;
    }

    // A glyph's width in a sized font, in thousandths of the size: the first advance the layout gave it.
    static void keepWidth(SizedFace& font, quint32 glyph, double advance) {
        // Rounded to the six decimals that appendNumber() writes, so appendGlyph() counts with the
        // very width a reader gets: an advance of 6.25 at size 12 is kept as 520.833333. Later
        // advances that differ do not change it, since lines already drawn rely on it; they lead
        // to a move before the next glyph.
        if (font.widths[glyph] < 0) font.widths[glyph] = std::round(advance * 1e9 / font.size) / 1e6;
    }

    // The drawing of a shaped text: its glyphs marked used in their faces, their widths and characters
    // kept, the moves between glyphs that the widths do not make.
    ShapedLine finish(const TextShape& text) {
        ShapedLine shaped;
        shaped.control = text.control;
        shaped.width = text.width;
        shaped.advance = text.advance;
        shaped.ascent = text.ascent;
        shaped.height = text.height;
        // Collects the text a reader would extract through the glyphs' recorded characters, for
        // comparison with the real one at the end.
        QString readBack;
        readBack.reserve(text.text.size());
        for (const RunShape& run : text.runs) {
            // Both calls may grow their vectors, so references to the font and the face are taken
            // after them.
            const int index = fontOf(faceOf(run.face), run.size);
            SizedFace& font = fonts_[size_t(index)];
            Face& face = faces_[size_t(font.face)];
            const double size = font.size;
            // The first character recorded for a glyph stays. This comes before the glyph loop,
            // which reads these codes for readBack.
            for (const auto& [glyph, code] : run.characters)
                if (glyph != 0 && glyph < face.unicode.size() && face.unicode[glyph] == 0)
                    face.unicode[glyph] = code;
            Segment segment;
            double pen = 0;
            bool open = false;
            // A moved-from segment has no promised contents, so a fresh one replaces it.
            auto close = [&] {
                closeShow(segment.show);
                shaped.segments.push_back(std::move(segment));
                segment = Segment();
            };
            for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
                const quint32 glyph = run.glyphs[i];
                // Guards the tables indexed by glyph below.
                if (glyph >= face.used.size()) throw Unsupported();
                face.used[glyph] = true;
                keepWidth(font, glyph, run.advances[i]);
                // Characters beyond U+FFFF take two units in a QString, so 0x1F600 is added as
                // D83D and DE00.
                if (const char32_t code = face.unicode[glyph]; code >= 0x10000) {
                    readBack += QChar(QChar::highSurrogate(code));
                    readBack += QChar(QChar::lowSurrogate(code));
                } else if (code != 0) {
                    readBack += QChar(char16_t(code));
                }
                const QPointF at = run.positions[i];
                // Moves inside a show operator run along the line only, so a glyph at another
                // height starts a new segment with its own position. The pen restarts at that
                // glyph, which then needs no move.
                if (!open || std::fabs(at.y() - segment.start.y()) > kGlyphTolerance) {
                    if (open) close();
                    segment.font = index;
                    segment.size = size;
                    // A face that is italic itself is not sheared again.
                    segment.slanted = text.slanted && !face.program.italic();
                    segment.start = at;
                    segment.show = "<";
                    pen = at.x();
                    open = true;
                }
                appendGlyph(segment.show, pen, at.x(), glyph, font.widths[glyph], size);
            }
            if (open) close();
        }
        // Say a face has one glyph for the space and the no-break space, and the space was met
        // first. A text with U+00A0 then reads back as U+0020, differs, and carries its real
        // characters along as <FEFF00A0>.
        if (readBack != text.text) shaped.actualText = textString(text.text).toStdString();
        return shaped;
    }

    // Drops the kept lines of all slots and nothing else: used glyphs, widths and characters stay,
    // as pages already drawn depend on them.
    void forgetShapes() {
        for (FontSlot& slot : slots_)
            slot.lines.clear();
        shapedCount_ = 0;
    }

    static double measured(const FontSlot& slot, const ShapedLine& line, const QString& text) {
        // `text` must be the one the line was shaped from, since the width is kept with the line.
        if (!line.measured) line.measured = slot.metrics.horizontalAdvance(text);
        return *line.measured;
    }

    const ShapedLine& shaped(FontSlot& slot, const QString& text) {
        // The returned reference holds until the next call, which may insert into the hash or
        // empty it.
        auto it = slot.lines.constFind(text);
        if (it != slot.lines.cend()) return *it;
        if (shapedCount_ >= kMaxShaped) forgetShapes();
        ++shapedCount_;
        // Putting the shape together from known characters is tried first; full shaping is for
        // texts where that gives none.
        const std::optional<TextShape> plain = slot.plain.shape(shaper_, slot.drawing, text, slot.slanted);
        return *slot.lines.insert(text,
                                  finish(plain ? *plain : shaper_.shape(slot.drawing, text, slot.slanted)));
    }

    // Writes a shaped line with the top-left corner of its first line at `origin`.
    void showLine(const FontSlot& slot, const ShapedLine& line, const QPointF& origin) {
        if (line.segments.empty()) return;
        beginText();
        // actualText already has its angle brackets, so it can follow the key directly.
        if (!line.actualText.empty()) content_ += "/Span<</ActualText" + line.actualText + ">>BDC\n";
        for (const Segment& segment : line.segments)
            showSegment(segment, origin);
        // The marked content must close in the text object it began in, so it ends before
        // decorate(), which may close that object.
        if (!line.actualText.empty()) content_ += "EMC\n";
        decorate(slot, line.width, line.ascent, origin);
    }

    void showSegment(const Segment& segment, const QPointF& origin) {
        // The font index covers the size too, so it alone decides whether "Tf" is needed. The font
        // outlives a text object, and restore() puts the remembered one back.
        if (state_.font != segment.font) {
            content_ += '/';
            content_ += fonts_[size_t(segment.font)].resource;
            content_ += ' ';
            appendNumber(content_, segment.size);
            content_ += " Tf\n";
            state_.font = segment.font;
        }
        // The -1 turns glyphs upright again, as the page's matrix has flipped y. With the slant, a
        // glyph point 10 above the baseline moves 3 to the right. "Tm" sets the whole position
        // anew, so nothing depends on where the last segment ended.
        if (segment.slanted) {
            content_ += "1 0 ";
            appendNumber(content_, kSyntheticSlant);
            content_ += " -1 ";
        } else {
            content_ += "1 0 0 -1 ";
        }
        appendPoint(origin + segment.start);
        content_ += " Tm";
        content_ += segment.show;
        content_ += '\n';
    }

    // Underline, overline and strike-out lines of the drawing font, in the text's colour.
    void decorate(const FontSlot& slot, double width, double ascent, const QPointF& origin) {
        const QFont& font = slot.drawing;
        if (!font.underline() && !font.overline() && !font.strikeOut()) return;
        // Paths may not be drawn inside a text object.
        endText();
        const double thickness = qMax<qreal>(slot.metrics.lineWidth(), 1);
        const double baseline = origin.y() + ascent;
        auto bar = [&](double y) {
            // Centred on its height: a bar 4 thick at y = 100 runs from 98 to 102.
            appendRect(QRectF(origin.x(), y - thickness / 2, width, thickness));
            content_ += " re f\n";
        };
        if (font.underline()) bar(baseline + slot.metrics.underlinePos());
        if (font.overline()) bar(baseline - slot.metrics.overlinePos());
        if (font.strikeOut()) bar(baseline - slot.metrics.strikeOutPos());
    }

    // A plain one-line text written straight from its characters' shapes, without keeping it: false,
    // writing nothing, when it is not plain or its glyphs would not read back as its characters.
    bool placePlain(FontSlot& slot, const QRectF& box, int flags, const QString& text) {
        // Fills plainLine_, whose buffer is reused from text to text, so it holds good until the
        // next call.
        if (!slot.plain.layOut(shaper_, slot.drawing, text, slot.slanted, plainLine_)) return false;
        const int index = fontOf(faceOf(slot.plain.face()), slot.plain.size());
        SizedFace& font = fonts_[size_t(index)];
        Face& face = faces_[size_t(font.face)];
        // All glyphs are checked before the loop below marks any. A glyph already standing for
        // another character sends the text to shaped(), where finish() can attach the real text.
        for (const PlainShaper::Glyph& g : plainLine_.glyphs)
            if (g.glyph >= face.used.size() ||
                (face.unicode[g.glyph] != 0 && face.unicode[g.glyph] != g.character))
                return false;
        const double size = font.size;
        plainSegment_.font = index;
        plainSegment_.size = size;
        plainSegment_.slanted = slot.slanted && !face.program.italic();
        // Glyph places count from the line's start, so the pen begins at 0 and a first glyph set
        // elsewhere gets a move.
        plainSegment_.start = QPointF(0, slot.plain.baseline());
        plainSegment_.show = "<";
        double pen = 0;
        for (const PlainShaper::Glyph& g : plainLine_.glyphs) {
            face.used[g.glyph] = true;
            face.unicode[g.glyph] = g.character;
            keepWidth(font, g.glyph, g.rawAdvance);
            appendGlyph(plainSegment_.show, pen, g.x, g.glyph, font.widths[g.glyph], size);
        }
        closeShow(plainSegment_.show);
        const units::LinePlace place =
            units::placeLine(box, flags, plainLine_.width, plainLine_.advance, slot.plain.height());
        // The clip comes before beginText(), because save() closes an open text object. The
        // decoration lines fall under the same clip as the glyphs.
        if (place.clip) {
            save();
            clipTo(box);
        }
        beginText();
        showSegment(plainSegment_, place.origin);
        decorate(slot, plainLine_.width, slot.plain.ascent(), place.origin);
        if (place.clip) restore();
        return true;
    }

    // A one-line text where QPainter::drawText(box, flags, text) puts it, clipped to its box when it
    // goes past it unless the flags say otherwise.
    void placeLine(FontSlot& slot, const QRectF& box, int flags, const QString& text) {
        if (!text.isEmpty()) placeLine(slot, box, flags, shaped(slot, text));
    }

    void placeLine(const FontSlot& slot, const QRectF& box, int flags, const ShapedLine& line) {
        const units::LinePlace place = units::placeLine(box, flags, line.width, line.advance, line.height);
        if (place.clip) {
            save();
            clipTo(box);
        }
        showLine(slot, line, place.origin);
        if (place.clip) restore();
    }

    // A text in a box as QPainter::drawText(box, flags, text) lays it out, the lines where the layout
    // that measured the band put them.
    void placeText(FontSlot& slot, const DisplayItem& item, const QRectF& box, int flags) {
        // The layout takes the item's own font and a width in millimetres, so the box is converted
        // back from drawing units.
        const std::vector<units::LaidLine> lines =
            units::layOutLines(item.text, item.font, box.width() / kPerMm, flags);
        if (lines.size() < 2) {
            if (lines.empty()) return;
            // A single line is drawn from the shape of the whole text, unless that has a control
            // character; then the text the layout gave for the line is shaped instead.
            const ShapedLine& whole = shaped(slot, item.text);
            if (whole.control)
                placeLine(slot, box, flags, lines[0].text);
            else
                placeLine(slot, box, flags, whole);
            return;
        }
        // Box i belongs to line i. The clip to the whole box is set once around all lines.
        const std::vector<QRectF> boxes = units::lineBoxes(box, flags, lines);
        const bool clip = !(flags & Qt::TextDontClip);
        if (clip) {
            save();
            clipTo(box);
        }
        for (size_t i = 0; i < lines.size(); ++i)
            placeLine(slot, boxes[i], units::lineFlags(flags), lines[i].text);
        if (clip) restore();
    }

    void drawText(const DisplayItem& item) {
        if (item.text.isEmpty()) return;
        FontSlot& slot = slotOf(item.font);
        // Set before any save(), so the colour is still in force, and still known, after the
        // matching restore().
        setFill(item.color.isValid() ? item.color : QColor(Qt::black));
        const QRectF box = scaled(item.rect);
        if (item.angle == 0 && !item.origin()) {
            // The quick way is left out for wrapping texts, as it does not compare their width
            // with the box.
            if (!(item.flags & Qt::TextWordWrap) && placePlain(slot, box, item.flags, item.text)) return;
            const ShapedLine& line = shaped(slot, item.text);
            // A wrapping text stays on one line if it is narrower than the box by more than one
            // unit: in a box of 1000, a width of 998.5 does and 999 goes to placeText(). Without
            // the wrap flag the width is not measured at all.
            const bool oneLine = !line.control && (!(item.flags & Qt::TextWordWrap) ||
                                                   measured(slot, line, item.text) < box.width() - 1);
            if (oneLine)
                placeLine(slot, box, item.flags, line);
            else
                placeText(slot, item, box, item.flags);
            return;
        }
        save();
        if (item.origin()) {
            // Clipped before the transform, so the box is taken unturned, in page units.
            clipTo(box);
            transform(*item.origin() * kPerMm, item.angle);
            const ShapedLine& line = shaped(slot, item.text);
            // Moves the line so that its baseline lies the font's ascent below the origin: with
            // ascent 320 and a line ascent of 318.5 its top goes to 1.5. The flags play no part,
            // and the text is drawn on one line.
            const double ascent = QFontMetrics(slot.drawing).ascent();
            showLine(slot, line, QPointF(0, ascent - line.ascent));
            restore();
            return;
        }
        // The text box turns about the item's centre; at 90 and 270 its sides swap.
        const double radians = item.angle * M_PI / 180.0;
        // Comparing sizes of sine and cosine avoids testing for an exact zero, which the cosine of
        // 90 degrees does not give. A box 500 wide and 3000 high at 90 degrees is laid out as 3000
        // wide and 500 high.
        const bool swap = std::fabs(std::sin(radians)) > std::fabs(std::cos(radians));
        const QSizeF size = swap ? QSizeF(box.height(), box.width()) : box.size();
        // The centre becomes the new origin, so the box passed on is placed evenly around 0.
        transform(box.center(), item.angle);
        placeText(slot, item, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), item.flags);
        restore();
    }

    // --- fonts and resources

    void writeFonts() {
        for (Face& face : faces_) {
            const FontProgram& program = face.program;
            // Content streams hold the face's own glyph numbers, so the subset has to keep them;
            // the identity mapping written below relies on it. /Length1 is the size before
            // deflating.
            const QByteArray subset = program.subset(face.used);
            const int file = out_.reserve();
            out_.stream(file, " /Length1 " + QByteArray::number(subset.size()), subset);
            const QRectF box = program.pdfBoundingBox();
            QByteArray d = "<< /Type /FontDescriptor /FontName /" + face.baseName + " /Flags 4 /FontBBox [";
            d += QByteArray::number(qRound(box.left())) + ' ' + QByteArray::number(qRound(box.top())) + ' ' +
                 QByteArray::number(qRound(box.right())) + ' ' + QByteArray::number(qRound(box.bottom()));
            d += "] /ItalicAngle ";
            appendNumber(d, program.italicAngle(), 2);
            d += " /Ascent " + QByteArray::number(program.pdfAscent()) + " /Descent " +
                 QByteArray::number(program.pdfDescent()) + " /CapHeight " +
                 QByteArray::number(program.pdfCapHeight()) + " /StemV 80 /FontFile2 " + ref(file) + " >>";
            // Descriptor and character map are written once per face and shared by its fonts of
            // all sizes.
            out_.object(face.descriptor, d);
            out_.stream(face.toUnicode, QByteArray(), unicodeMap(face));
        }
        for (const SizedFace& font : fonts_) {
            const Face& face = faces_[size_t(font.face)];
            QByteArray widths;
            // Consecutive drawn glyphs share one list: widths for glyphs 3, 7 and 8 give "3 [500 ]
            // 7 [250 300 ] ". The inner loop moves `g` on, so the outer one has no step of its
            // own.
            for (size_t g = 0; g < font.widths.size();) {
                if (font.widths[g] < 0) {
                    ++g;
                    continue;
                }
                widths += QByteArray::number(qulonglong(g)) + " [";
                for (; g < font.widths.size() && font.widths[g] >= 0; ++g) {
                    appendNumber(widths, font.widths[g]);
                    widths += ' ';
                }
                widths += "] ";
            }
            const int cidFont = out_.reserve();
            out_.object(cidFont,
                        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + face.baseName +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                            " /FontDescriptor " +
                            ref(face.descriptor) + " /DW 0 /W [" + widths + "] /CIDToGIDMap /Identity >>");
            // Identity-H reads two bytes per glyph, matching the four hexadecimal digits of
            // appendHex4().
            out_.object(font.id, "<< /Type /Font /Subtype /Type0 /BaseFont /" + face.baseName +
                                     " /Encoding /Identity-H /DescendantFonts [" + ref(cidFont) +
                                     "] /ToUnicode " + ref(face.toUnicode) + " >>");
        }
    }

    static QByteArray unicodeMap(const Face& face) {
        std::vector<std::pair<quint32, char32_t>> pairs;
        // Shaping may record characters for glyphs that were not drawn, so both tables are asked.
        for (size_t g = 0; g < face.unicode.size(); ++g)
            if (face.used[g] && face.unicode[g] != 0) pairs.emplace_back(quint32(g), face.unicode[g]);
        QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        // A bfchar block may hold at most 100 entries, so 250 pairs go out as 100, 100 and 50.
        for (size_t start = 0; start < pairs.size(); start += 100) {
            const size_t end = qMin(pairs.size(), start + 100);
            map += QByteArray::number(qulonglong(end - start)) + " beginbfchar\n";
            for (size_t i = start; i < end; ++i) {
                map += '<';
                appendHex4(map, pairs[i].first);
                map += "> <";
                // Gives one UTF-16 unit or a surrogate pair, so a character beyond U+FFFF is
                // written as eight digits.
                const QString text = QString::fromUcs4(&pairs[i].second, 1);
                for (const QChar c : text)
                    appendHex4(map, c.unicode());
                map += ">\n";
            }
            map += "endbfchar\n";
        }
        map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return map;
    }

    void writeResources() {
        // One dictionary serves all pages, so a page may name any font or image, wherever it was
        // first used.
        QByteArray fonts;
        for (const SizedFace& font : fonts_)
            fonts += '/' + QByteArray::fromStdString(font.resource) + ' ' + ref(font.id) + ' ';
        QByteArray images;
        for (size_t i = 0; i < images_.size(); ++i)
            images += '/' + images_[i].second + ' ' + ref(imageIds_[i]) + ' ';
        out_.object(resourcesId_, "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fonts +
                                      ">> /XObject << " + images + ">> >>");
    }

    // The most lines kept over all slots together; reaching it empties them all before the next
    // one is shaped.
    static constexpr int kMaxShaped = 50000;

    const PageList& pages_;
    Output out_;
    int pagesId_ = 0;
    int resourcesId_ = 0;

    std::string content_;
    GraphicsState state_;
    std::vector<GraphicsState> saved_;
    bool inText_ = false;

    Shaper shaper_;
    // The buffers of the plain texts written straight.
    PlainShaper::Line plainLine_;
    // Its show string is refilled for each text, and showSegment() copies it into content_ before
    // the next.
    Segment plainSegment_;
    // The face of the last glyph run met.
    const FacePrint* lastPrint_ = nullptr;
    int lastFace_ = -1;
    std::deque<FontSlot> slots_;
    FontSlot* slot_ = nullptr;
    int shapedCount_ = 0;
    // Faces and fonts refer to each other, and segments to fonts, by index, so entries must not be
    // removed or reordered.
    std::vector<Face> faces_;
    std::vector<SizedFace> fonts_;
    std::vector<std::pair<qint64, QByteArray>> images_;
    std::vector<int> imageIds_;
};

} // namespace

void writeDocument(const PageList& pages, QIODevice& device) {
    // Output reaches the device in pieces, so when Unsupported or WriteFailed leaves this
    // function, the device may already hold the beginning of a document.
    Writer(pages, device).write();
}

} // namespace report::pdf
