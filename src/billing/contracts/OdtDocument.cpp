/*
 * Reads an OpenDocument package into memory, edits its XML parts and writes it back. load fills
 * entries_ with the name and bytes of each zip entry, entry and setEntry carry single parts out
 * and back in, and save packs the list again. The functions in namespace odt work on the bytes of
 * one part and know nothing of the package: replaceTags cuts the XML into pieces, groups the text
 * runs and lets replaceAcrossRuns put in the values, while addFooterLine adds a line to the page
 * styles.
 */
#include "OdtDocument.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>

#include <zip.h>

#include <vector>

namespace odt_document {

const QString kMimetype = QStringLiteral("mimetype");

// The message belongs to the archive, so it has to be copied before zip_discard; the callers build
// their text first for that reason.
QString zipError(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

// When zip_open fails there is no archive to ask, just a code, so a temporary error object turns
// it into text. The text is copied before zip_error_fini releases the object.
QString openError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Markup that stays inside a run of text: the pieces of one paragraph around it are read as one text.
bool isInlineMarkup(const QString& markup) {
    // The name has to be followed by a space, a slash or the closing bracket, so "text:a" does not
    // match a longer name that begins the same way.
    static const QRegularExpression inlineName(
        QStringLiteral("^</?(text:span|text:a|text:bookmark[a-z-]*|text:soft-page-break|text:change-start|"
                       "text:change-end|text:reference-mark[a-z-]*)[\\s/>]"));
    return inlineName.match(markup).hasMatch();
}

// The XML cut into markup and text pieces, in order.
struct Piece {
    QString text;
    // Set for comments and CDATA sections too, so tags inside them are left alone.
    bool markup = false;
};

// Nothing is dropped: joining the pieces gives the input back. "<p>a</p>" becomes "<p>", "a" and
// "</p>", the outer two marked as markup.
std::vector<Piece> cutPieces(const QString& xml) {
    std::vector<Piece> pieces;
    qsizetype pos = 0;
    while (pos < xml.size()) {
        const qsizetype open = xml.indexOf(u'<', pos);
        if (open < 0) {
            pieces.push_back({xml.mid(pos), false});
            break;
        }
        if (open > pos) pieces.push_back({xml.mid(pos, open - pos), false});
        // Comments and character data end with their own closing marks.
        QString closing = QStringLiteral(">");
        if (xml.mid(open, 4) == QStringLiteral("<!--"))
            closing = QStringLiteral("-->");
        else if (xml.mid(open, 9) == QStringLiteral("<![CDATA["))
            closing = QStringLiteral("]]>");
        qsizetype close = xml.indexOf(closing, open + 1);
        // `close` becomes the index of the markup's last character. When the closing mark is
        // missing, the rest of the input is taken as one piece, which also ends the loop.
        close = close < 0 ? xml.size() - 1 : close + closing.size() - 1;
        pieces.push_back({xml.mid(open, close - open + 1), true});
        pos = close + 1;
    }
    return pieces;
}

// Replaces each tag of `values` in the joined text of the runs, writing the value into the run where
// the tag starts and taking the rest of the tag out of the runs that follow. A value is never read
// again for tags.
void replaceAcrossRuns(std::vector<Piece*>& runs, const QHash<QString, QString>& values) {
    static const QRegularExpression tag(QStringLiteral("&lt;([A-Za-z0-9_]+)&gt;"));
    qsizetype from = 0;
    for (;;) {
        // The text is joined anew on each pass, because a replacement changes the lengths and so
        // the positions of the runs.
        QString joined;
        for (const Piece* run : runs)
            joined += run->text;
        const QRegularExpressionMatch m = tag.match(joined, from);
        if (!m.hasMatch()) return;
        const auto value = values.constFind(m.captured(1));
        if (value == values.constEnd()) {
            // An unknown tag stays as it is; starting one character further on keeps the search
            // from finding the same match for ever.
            from = m.capturedStart() + 1;
            continue;
        }
        const qsizetype found = m.capturedStart();
        const qsizetype end = m.capturedEnd();
        qsizetype start = 0;
        bool written = false;
        // Each run is compared with the tag's range in the joined text. With the runs "A &lt;NO"
        // and "ME&gt;!" and "Ana" for NOME, the tag spans 2 to 14: the first run loses 2 to 8 and
        // takes the value, giving "A Ana", and the second loses its first six characters, leaving
        // "!".
        for (Piece* run : runs) {
            const qsizetype runStart = start;
            const qsizetype runEnd = start + run->text.size();
            // Advances by the run's length before the cut, since the tag's range was measured on
            // the uncut text.
            start = runEnd;
            const qsizetype cutFrom = std::max(found, runStart);
            const qsizetype cutTo = std::min(end, runEnd);
            if (cutFrom >= cutTo) continue;
            run->text.remove(cutFrom - runStart, cutTo - cutFrom);
            if (!written) {
                run->text.insert(cutFrom - runStart, *value);
                written = true;
            }
        }
        from = found + value->size();
    }
}

} // namespace odt_document

using namespace odt_document;

bool OdtDocument::load(const QString& path, QString* error) {
    // Cleared at the start and again on the failures below, so a failed load leaves an empty
    // document and not the previous one or half of the new.
    entries_.clear();
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        setError(error,
                 QString::fromUtf8("Não foi possível abrir o documento ") + path + ": " + openError(code));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        zip_file_t* file = nullptr;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 ||
            !(file = zip_fopen_index(archive, zip_uint64_t(i), 0))) {
            setError(error, QString::fromUtf8("Documento danificado: ") + path + ": " + zipError(archive));
            zip_discard(archive);
            entries_.clear();
            return false;
        }
        // The array takes the entry's stated size and is not initialised, so a read of any other
        // length has to count as a damaged document.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size)) {
            setError(error, QString::fromUtf8("Documento danificado: ") + path);
            zip_discard(archive);
            entries_.clear();
            return false;
        }
        // The entries keep the order of the archive. Folders are told from files by the slash that
        // ends their name, which save relies on.
        entries_.append({QString::fromUtf8(stat.name), data});
    }
    zip_discard(archive);
    return true;
}

bool OdtDocument::save(const QString& path, QString* error) const {
    int code = 0;
    // libzip writes a temporary file and renames it over the target when closing.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        setError(error,
                 QString::fromUtf8("Não foi possível gravar o documento ") + path + ": " + openError(code));
        return false;
    }
    // An OpenDocument package has mimetype as its first entry, uncompressed, so that its type can
    // be read from the start of the file. The other entries keep their order.
    QList<QPair<QString, QByteArray>> ordered;
    for (const auto& e : entries_)
        if (e.first == kMimetype) ordered.append(e);
    for (const auto& e : entries_)
        if (e.first != kMimetype) ordered.append(e);
    std::vector<QByteArray> names;
    for (const auto& e : ordered) {
        names.push_back(e.first.toUtf8());
        const bool folder = e.first.endsWith(u'/');
        zip_int64_t index = -1;
        if (folder) {
            // zip_dir_add adds the final slash itself, so it gets the name without one.
            QByteArray bare = names.back();
            bare.chop(1);
            index = zip_dir_add(archive, bare.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument, 0, leaves the bytes with the caller: libzip does not copy them
            // and reads them in zip_close. `ordered` shares the arrays and has to live until then.
            zip_source_t* source =
                zip_source_buffer(archive, e.second.constData(), zip_uint64_t(e.second.size()), 0);
            if (source) {
                index = zip_file_add(archive, names.back().constData(), source,
                                     ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
                // zip_file_add takes over the source when it succeeds; after a failure it is still
                // ours to free.
                if (index < 0) zip_source_free(source);
            }
        }
        const bool stored = e.first == kMimetype;
        // `index` is still -1 when the source could not be created, so one test covers that case
        // and a refused entry.
        if (index < 0 ||
            (!folder && zip_set_file_compression(archive, zip_uint64_t(index),
                                                 stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)) {
            setError(error, QString::fromUtf8("Não foi possível gravar o documento ") + path + ": " +
                                zipError(archive));
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        setError(error,
                 QString::fromUtf8("Não foi possível gravar o documento ") + path + ": " + zipError(archive));
        // A failed zip_close leaves the archive open, so it has to be released separately.
        zip_discard(archive);
        return false;
    }
    return true;
}

QStringList OdtDocument::entryNames() const {
    QStringList names;
    for (const auto& e : entries_)
        names << e.first;
    return names;
}

bool OdtDocument::hasEntry(const QString& name) const {
    for (const auto& e : entries_)
        if (e.first == name) return true;
    return false;
}

// An absent entry and an empty one give the same result; hasEntry tells them apart.
QByteArray OdtDocument::entry(const QString& name) const {
    for (const auto& e : entries_)
        if (e.first == name) return e.second;
    return {};
}

// An existing entry keeps its place in the list; a new one goes to the end.
void OdtDocument::setEntry(const QString& name, const QByteArray& data) {
    for (auto& e : entries_)
        if (e.first == name) {
            e.second = data;
            return;
        }
    entries_.append({name, data});
}

namespace odt {

QString escapeXml(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&apos;");
            break;
        default:
            // The break leaves the switch before the character is added, which drops control
            // characters that XML 1.0 cannot hold even as entities. Tabs and line ends pass.
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') break;
            if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) break;
            out += c;
        }
    }
    return out;
}

QByteArray replaceTags(const QByteArray& xml, const TagValues& tags) {
    std::vector<Piece> pieces = cutPieces(QString::fromUtf8(xml));
    // A ">" may stand bare in text; written as an entity, every tag reads the same.
    for (Piece& p : pieces)
        if (!p.markup) p.text.replace(u'>', QStringLiteral("&gt;"));
    // A group holds the runs of one stretch of text that nothing but inline markup interrupts;
    // other markup starts a new group unless the current one is still empty. The pointers aim into
    // `pieces`, so that vector must not grow or shrink from here on.
    std::vector<std::vector<Piece*>> groups(1);
    for (Piece& p : pieces) {
        if (!p.markup)
            groups.back().push_back(&p);
        else if (!isInlineMarkup(p.text) && !groups.back().empty())
            groups.emplace_back();
    }
    // Values are escaped once, at this point, so "A & B" goes in as "A &amp; B". When a name
    // occurs twice in `tags`, the later value wins.
    QHash<QString, QString> values;
    for (const auto& [name, value] : tags)
        values.insert(name, escapeXml(value));
    for (auto& runs : groups) {
        if (runs.empty()) continue;
        QString joined;
        for (const Piece* run : runs)
            joined += run->text;
        // Without an opening bracket there can be no tag, and the group is skipped.
        if (joined.contains(QStringLiteral("&lt;"))) replaceAcrossRuns(runs, values);
    }
    QString out;
    out.reserve(xml.size());
    for (const Piece& p : pieces)
        out += p.text;
    return out.toUtf8();
}

QByteArray addFooterLine(const QByteArray& stylesXml, const QString& line) {
    static const QString styleName = QStringLiteral("RodapeContrato");
    QString xml = QString::fromUtf8(stylesXml);
    // One arg call puts in both arguments, so a "%1" inside the line itself is not taken for a
    // placeholder.
    const QString paragraph =
        QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>").arg(styleName, escapeXml(line));
    static const QRegularExpression masterPage(QStringLiteral("<style:master-page(\\s[^>]*)?/?>"));
    qsizetype pos = 0;
    bool any = false;
    for (;;) {
        const QRegularExpressionMatch m = masterPage.match(xml, pos);
        if (!m.hasMatch()) break;
        any = true;
        qsizetype start = m.capturedStart();
        QString startTag = m.captured();
        if (startTag.endsWith(QStringLiteral("/>"))) {
            // An empty page style gets its body.
            startTag.chop(2);
            startTag += u'>';
            xml.replace(start, m.capturedLength(), startTag + QStringLiteral("</style:master-page>"));
        }
        const qsizetype bodyStart = start + startTag.size();
        const qsizetype end = xml.indexOf(QStringLiteral("</style:master-page>"), bodyStart);
        if (end < 0) break;
        QString body = xml.mid(bodyStart, end - bodyStart);
        // Neither pattern accepts a hyphen after the name, so left and first-page footers are not
        // taken for the main one.
        static const QRegularExpression footerOpen(QStringLiteral("<style:footer(\\s[^>]*)?>"));
        static const QRegularExpression footerEmpty(QStringLiteral("<style:footer(\\s[^>]*)?/>"));
        QRegularExpressionMatch f = footerOpen.match(body);
        if (f.hasMatch()) {
            body.insert(f.capturedEnd(), paragraph);
        } else if ((f = footerEmpty.match(body)).hasMatch()) {
            body.replace(f.capturedStart(), f.capturedLength(),
                         QStringLiteral("<style:footer%1>%2</style:footer>").arg(f.captured(1), paragraph));
        } else {
            // After the headers, before the left and first-page footers and any drawing.
            qsizetype at = 0;
            static const QRegularExpression headerEnd(
                QStringLiteral("</style:header(-left|-first)?>|<style:header(-left|-first)?(\\s[^>]*)?/>"));
            // Each match moves the position on, so the end of the last header counts; without a
            // header it stays 0, the start of the body.
            QRegularExpressionMatchIterator it = headerEnd.globalMatch(body);
            while (it.hasNext())
                at = it.next().capturedEnd();
            body.insert(at, QStringLiteral("<style:footer>") + paragraph + QStringLiteral("</style:footer>"));
        }
        xml.replace(bodyStart, end - bodyStart, body);
        // The search resumes behind the changed body, at its closing tag, so a page style is
        // handled once.
        pos = bodyStart + body.size();
    }
    // Without a page style nothing would use the new paragraph style, so the input goes back as it
    // came.
    if (!any) return stylesXml;
    const QString style =
        QStringLiteral("<style:style style:name=\"%1\" style:family=\"paragraph\">"
                       "<style:paragraph-properties fo:text-align=\"center\"/></style:style>")
            .arg(styleName);
    // The paragraph style goes in as the first child of the automatic styles. An empty element is
    // opened up to take it, and a missing one is created ahead of the master styles, where the
    // format expects it.
    const qsizetype automatic = xml.indexOf(QStringLiteral("<office:automatic-styles"));
    if (automatic >= 0) {
        const qsizetype close = xml.indexOf(u'>', automatic);
        if (xml.at(close - 1) == u'/')
            xml.replace(automatic, close - automatic + 1,
                        QStringLiteral("<office:automatic-styles>") + style +
                            QStringLiteral("</office:automatic-styles>"));
        else
            xml.insert(close + 1, style);
    } else {
        const qsizetype master = xml.indexOf(QStringLiteral("<office:master-styles"));
        xml.insert(master, QStringLiteral("<office:automatic-styles>") + style +
                               QStringLiteral("</office:automatic-styles>"));
    }
    return xml.toUtf8();
}

} // namespace odt
