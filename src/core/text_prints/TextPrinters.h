#pragma once

#include "ImpMatricialU.h"

#include <QList>
#include <QPageSize>
#include <QString>

class QPrinter;

// Two text printers for receipts: a raw dot-matrix printer (printer codes, page file, preview that
// sends the bytes) and a canvas printer (fixed-pitch lines drawn through QPrinter). Both compose text
// column by column on the current line; each document ends in the dot-matrix preview.

enum class TextAlign { Left, Center, Right };

class TextPrinter {
public:
    virtual ~TextPrinter() = default;

    int columns = 40; // paper columns: the alignment width before any widening
    TextAlign align = TextAlign::Left;

    // Blanks from the current position up to the column (none when already past it), then the text
    // aligned within the alignment width; the position becomes the column plus the aligned length.
    // Control characters print as blanks.
    void printAt(int column, const QString& text, bool endLine = false);
    // A run of `count` characters, printed the same way.
    void printChars(int column, QChar character, int count, bool endLine = false);
    void newLine(int count = 1);

    int position() const { return position_; }
    virtual int alignWidth() const { return columns; }

protected:
    // Text for the current line, already aligned and blank-padded.
    virtual void writeText(const QString& text) = 0;
    virtual void writeLineEnd() = 0;
    void resetPosition() { position_ = 0; }

private:
    int position_ = 0;
};

// Raw text for a dot-matrix printer, written to the page file Temp_Imp.txt (Windows-1252, CR LF):
// pitch and size codes at the start of each line with text, accented letters printed plain, optional
// automatic pages, form feed and printer reset at the end.
class RawTextPrinter : public TextPrinter {
public:
    enum class Size { Condensed, Default, LargeCondensed, Large };
    enum class Pitch { Cpi10, Cpi12 };

    Size size = Size::Condensed;
    Pitch pitch = Pitch::Cpi10;
    int lines = 66;
    bool autoNewPage = false;
    int autoNewPageLines = 3;

    // Paper columns widened by the size (condensed 1.7 at 10 characters per inch, large condensed
    // 0.85, large 0.5), rounding halves to even.
    int alignWidth() const override;
    static int widened(int columns, Size size, Pitch pitch);

    // Creates the page file and writes the start codes. Throws PrintFileError.
    void beginDoc();
    // Form feed when asked, printer reset, and the page file closed; then the dot-matrix preview.
    // Returns whether the page was printed or saved there.
    bool endDoc(bool formFeed);
    // Closes the page file of a document that failed; nothing is shown.
    void abortDoc();

    int lineOnPage() const { return lineCount_; }

protected:
    void writeText(const QString& text) override;
    void writeLineEnd() override;

private:
    QString lineStartCodes() const;

    PrintPageFile file_;
    int lineCount_ = 0;
    bool lineBegun_ = false;
    bool pageJustBroken_ = false;
};

// Fixed-pitch lines drawn through QPrinter. Each line keeps the font size and style set when it was
// begun. The preview shows the text; printing draws it on the printer chosen there.
class CanvasTextPrinter : public TextPrinter {
public:
    struct Line {
        QString text;
        int pointSize = 8;
        bool bold = false;
    };

    QString fontName = QStringLiteral("Courier New");
    int fontSize = 8; // points
    bool bold = false;
    int lineSpacing = 10; // extra room between lines, in percent of the line height

    void beginDoc();
    // Writes the text to the page file and shows it in the dot-matrix preview, which prints through
    // print(). Returns whether it was printed or saved there.
    bool endDoc();
    void abortDoc() {}

    const QList<Line>& lines() const { return lines_; }
    // The text of the lines, one per line.
    QStringList textLines() const;
    // Paper that holds every line on one page, with a small margin.
    QPageSize pageSize() const;
    static constexpr double kMarginPoints = 6;
    // Prepares a new printer: the receipt's paper and margins.
    void setUpPrinter(QPrinter& printer) const;
    // Draws the lines, once per copy when the printer does not make copies itself; a paper shorter
    // than the text continues on a new page. Throws PrintFileError when the printer cannot start.
    void print(QPrinter& printer) const;

protected:
    void writeText(const QString& text) override;
    void writeLineEnd() override;

private:
    double linePitchPoints(const Line& line) const;
    Line& currentLine();

    QList<Line> lines_;
    bool lineOpen_ = false;
};
