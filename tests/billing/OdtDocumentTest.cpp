/*
 * Checks the rewriting of OpenDocument text and the zip file that holds it. The tag, escaping and
 * footer tests work on XML in memory, comparing the result and, for whole documents, parsing it to
 * show that it is still well formed. The file tests write to a temporary directory and examine the
 * archive in three ways: its raw bytes, an external unzip, and a fresh load.
 */
#include "OdtDocument.h"

#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The head declares the namespaces that the case bodies use; without them the parser would reject
// the prefixes and the well-formedness check would fail for the wrong reason.
const QString kCtHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>";
const QString kCtTail = "</office:text></office:body></office:document-content>";

// Wraps a body into a complete document, because the replacement works on the bytes of a whole
// content.xml.
QString ctFilled(const QString& body, const odt::TagValues& tags) {
    return QString::fromUtf8(odt::replaceTags((kCtHead + body + kCtTail).toUtf8(), tags));
}

// A syntax error shows only when the reader reaches it, so the document is read to its end. The
// loop also stops on an error, since atEnd() is then true.
bool ctParses(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

} // namespace

TEST(OdtTags, ReplacesWholeSplitRepeatedAndEscapedTags) {
    // NOME holds the five characters XML needs escaped plus an accented letter, TAG has a value
    // that itself looks like a tag, and VAZIO must make its tag vanish without leaving a gap.
    const odt::TagValues tags{
        {"NOME", "SILVA & FILHOS <LTDA> \"ME\" d'Ávila"}, {"TAG", "<NUM>"}, {"NUM", "12"}, {"VAZIO", ""}};
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"<text:p>Nº &lt;NUM&gt;</text:p>", "<text:p>Nº 12</text:p>"},
        // Split over three runs: the value goes to the first, the markup stays.
        {"<text:p>A &lt;NO<text:span text:style-name=\"T1\">M</text:span>E&gt; B</text:p>",
         "<text:p>A SILVA &amp; FILHOS &lt;LTDA&gt; &quot;ME&quot; d&apos;Ávila<text:span "
         "text:style-name=\"T1\"></text:span> B</text:p>"},
        {"<text:p>&lt;NUM&gt;/&lt;NUM&gt;</text:p><text:p>&lt;<text:span>NUM&gt;</text:span></text:p>",
         "<text:p>12/12</text:p><text:p>12<text:span></text:span></text:p>"},
        // A bare ">" in the text closes a tag as well.
        {"<text:p>[&lt;VAZIO>]</text:p>", "<text:p>[]</text:p>"},
        // Pieces of two paragraphs never make a tag; an unknown tag stays.
        {"<text:p>&lt;NU</text:p><text:p>M&gt;</text:p>", "<text:p>&lt;NU</text:p><text:p>M&gt;</text:p>"},
        {"<text:p>&lt;OUTRO&gt;</text:p>", "<text:p>&lt;OUTRO&gt;</text:p>"},
        // A value that reads like a tag stays as typed.
        {"<text:p>&lt;TAG&gt;&lt;NUM&gt;</text:p>", "<text:p>&lt;NUM&gt;12</text:p>"},
        // Comments and character data are left alone.
        {"<!-- a > &lt;NUM&gt; --><text:p>&lt;NUM&gt;</text:p>",
         "<!-- a > &lt;NUM&gt; --><text:p>12</text:p>"},
    };
    for (const Case& c : cases) {
        const QString out = ctFilled(QString::fromUtf8(c.body), tags);
        // The comparison includes the head and tail, so a change outside the body fails too.
        EXPECT_EQ(out, kCtHead + QString::fromUtf8(c.expected) + kCtTail) << c.body;
        EXPECT_TRUE(ctParses(out.toUtf8())) << c.body;
    }
}

TEST(OdtTags, EscapingDropsCharactersXmlCannotHold) {
    // The second control character is added as a QChar because in a literal the B after it would
    // be read as another hexadecimal digit. Tab and line feed are allowed in XML 1.0 and stay.
    EXPECT_EQ(odt::escapeXml(QString("A\x01") + QChar(0x1F) + "B\tC\nD"), "AB\tC\nD");
    // Each character is escaped once: "<" gives &lt; and not &amp;lt;, as it would if the
    // ampersand were replaced after it.
    EXPECT_EQ(odt::escapeXml("<&>\"'"), "&lt;&amp;&gt;&quot;&apos;");
}

TEST(OdtTags, FooterLineGoesCentredIntoEveryPageStyle) {
    const QString head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles "
                         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">";
    // The other two texts cover the remaining shapes: a page with a header but no footer beside a
    // self-closed page, and a self-closed footer in a document that has no automatic-styles
    // element at all.
    const QString pages[] = {
        // A footer with text of its own keeps it after the line.
        "<office:automatic-styles/><office:master-styles><style:master-page style:name=\"Standard\" "
        "style:page-layout-name=\"pm1\"><style:footer><text:p>rodapé</text:p></style:footer>"
        "</style:master-page></office:master-styles>",
        "<office:automatic-styles></office:automatic-styles><office:master-styles><style:master-page "
        "style:name=\"Standard\"><style:header><text:p>cabeçalho</text:p></style:header></style:master-page>"
        "<style:master-page style:name=\"Outra\"/></office:master-styles>",
        "<office:master-styles><style:master-page style:name=\"Standard\"><style:footer/>"
        "</style:master-page></office:master-styles>",
    };
    const QString line = QString::fromUtf8("CONTRATO Nº 12 - A & B <C>");
    const QString paragraph = QString::fromUtf8(
        "<text:p text:style-name=\"RodapeContrato\">CONTRATO Nº 12 - A &amp; B &lt;C&gt;</text:p>");
    for (const QString& page : pages) {
        const QString out =
            QString::fromUtf8(odt::addFooterLine((head + page + "</office:document-styles>").toUtf8(), line));
        EXPECT_TRUE(ctParses(out.toUtf8())) << out.toStdString();
        // One line per page style, so 1, 2 and 1 for the three texts. The next check also requires
        // each to open its footer, ahead of any text already there.
        EXPECT_EQ(out.count(paragraph), page.count("<style:master-page ")) << out.toStdString();
        EXPECT_EQ(out.count("<style:footer>" + paragraph), page.count("<style:master-page "));
        // The paragraph names this style, so it has to be declared even where the element that
        // would hold it is missing or self-closed.
        EXPECT_TRUE(out.contains("<style:style style:name=\"RodapeContrato\" style:family=\"paragraph\">"
                                 "<style:paragraph-properties fo:text-align=\"center\"/></style:style>"));
    }
    const QString first =
        QString::fromUtf8(odt::addFooterLine((head + pages[0] + "</office:document-styles>").toUtf8(), line));
    EXPECT_TRUE(first.contains(QString::fromUtf8("<style:footer>") + paragraph +
                               QString::fromUtf8("<text:p>rodapé</text:p></style:footer>")));
    const QString second =
        QString::fromUtf8(odt::addFooterLine((head + pages[1] + "</office:document-styles>").toUtf8(), line));
    // The new footer goes after the existing header and does not replace it.
    EXPECT_TRUE(second.contains(QString::fromUtf8("</style:header><style:footer>") + paragraph));
}

TEST(OdtDocumentFile, WritesMimetypeFirstAndStoredAndReadsEveryEntryBack) {
    TempDir dir;
    OdtDocument doc;
    // A long run of one letter compresses well, so this entry exercises real compression, while
    // the empty "Thumbnails/" stands for a folder entry.
    doc.setEntry("content.xml", QByteArray(2000, 'x'));
    doc.setEntry("META-INF/manifest.xml", "<manifest/>");
    doc.setEntry("Thumbnails/", QByteArray());
    // Added last on purpose: the file must still begin with it, so the order of calls cannot be
    // what puts it first.
    doc.setEntry("mimetype", "application/vnd.oasis.opendocument.text");
    const QString path = dir.file("a.odt");
    QString error;
    ASSERT_TRUE(doc.save(path, &error)) << error.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first local header: signature, method 0 (stored), then the name and the plain text.
    ASSERT_GT(bytes.size(), 38 + 39);
    EXPECT_EQ(bytes.left(4), QByteArray("PK\x03\x04", 4));
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], 0);
    // Zip numbers are stored low byte first. The cast to uchar keeps a byte above 127 from turning
    // negative before the two are joined.
    const int nameLength = uchar(bytes[26]) | uchar(bytes[27]) << 8;
    const int extraLength = uchar(bytes[28]) | uchar(bytes[29]) << 8;
    EXPECT_EQ(bytes.mid(30, nameLength), "mimetype");
    // The text can be read straight from the bytes because the entry is stored uncompressed; any
    // extra field between name and data is skipped.
    EXPECT_EQ(bytes.mid(30 + nameLength + extraLength, 39), "application/vnd.oasis.opendocument.text");

    QProcess unzip;
    // Lets a separate program test the archive, since a fault shared by save and load would not
    // show when the class reads its own file.
    unzip.start("unzip", {"-tq", path});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();

    OdtDocument back;
    ASSERT_TRUE(back.load(path, &error)) << error.toStdString();
    // The mimetype has moved to the front and the others keep the order in which they were set.
    EXPECT_EQ(back.entryNames(),
              QStringList({"mimetype", "content.xml", "META-INF/manifest.xml", "Thumbnails/"}));
    EXPECT_EQ(back.entry("content.xml"), QByteArray(2000, 'x'));

    // Written again over itself, the file is whole.
    back.setEntry("content.xml", "novo");
    // Overwrites the 2000-byte entry with one of 4 bytes in the same path the document was loaded
    // from, so remains of the longer file would show when it is read again.
    ASSERT_TRUE(back.save(path, &error));
    OdtDocument again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.entry("content.xml"), "novo");
}

TEST(OdtDocumentFile, ReportsAFileThatIsNoZip) {
    TempDir dir;
    QFile file(dir.file("b.odt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("não é zip");
    // Closed before loading so that the bytes are on disk; an empty file would test a different
    // case.
    file.close();
    OdtDocument doc;
    QString error;
    EXPECT_FALSE(doc.load(dir.file("b.odt"), &error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("Não foi possível abrir o documento ")))
        << error.toStdString();
    // A missing file is reported by the return value in the same way as one that is not a zip.
    EXPECT_FALSE(doc.load(dir.file("falta.odt"), &error));
}
