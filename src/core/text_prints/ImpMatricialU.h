#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// Dot-matrix text page: plain text lines with inline printer codes, composed column by column into a
// line buffer and written to the page file Temp_Imp.txt of the temporary folder (Windows-1252, CR LF).
// The dot-matrix preview (PreviewMatricialU.h) shows the file and sends it to the printer.

// Printer control codes (ESC/P).
namespace printer_code {
inline const QString ESC = QString(QChar(27));
inline const QString BoldOn = ESC + "E";
inline const QString BoldOff = ESC + "F";
inline const QString Pitch12 = ESC + "M"; // 12 characters per inch
inline const QString Pitch10 = ESC + "P"; // 10 characters per inch
inline const QString CondensedOn = ESC + QChar(15);
inline const QString CondensedOff = QString(QChar(18));
inline const QString LineSpacing6 = ESC + "2";   // 1/6 inch
inline const QString LineSpacing8 = ESC + "0";   // 1/8 inch
inline const QString LineSpacing772 = ESC + "1"; // 7/72 inch
inline const QString FormFeed = QString(QChar(12));
inline const QString DoubleWidthOn = ESC + "W1";
inline const QString DoubleWidthOff = ESC + "W0";
inline const QString Draft = ESC + "x0";
inline const QString Reset = ESC + "@";
} // namespace printer_code

// A page file that cannot be created or written.
class PrintFileError : public std::runtime_error {
public:
    explicit PrintFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The open page file: text goes in as Windows-1252 bytes; a failed write throws PrintFileError.
class PrintPageFile {
public:
    // Creates the file (an existing one is overwritten) and opens it for writing.
    void open(const QString& path);
    void write(const QString& text);
    // Flushes and closes; throws when the last bytes could not be written. Closing a closed file does
    // nothing.
    void close();
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.fileName(); }

private:
    QFile file_;
};

// ---- Composition state (one print at a time) -----------------------------------------------------

inline PrintPageFile Arquivo_Impressao;
inline int Largura_Linha_Impressao = 0; // line width in characters
inline int Linhas_Pagina_Impressao = 0; // lines per page; 0 or less: no page breaks
inline int Linha_Atual_Impressao = 0;   // lines written on the current page
inline QString Texto_Linha_Impressao;   // the line being composed
// The figures a fixed box of the form could not hold, one line each (Posiciona_Valor).
inline QStringList Valores_Fora_Da_Caixa;

inline constexpr int Largura_Padrao_Impressao = 96;
inline constexpr int Linhas_Padrao_Pagina = 62;

// ---- Text routines (no state) --------------------------------------------------------------------

QString Repete_Texto(const QString& text, int count);
// Folds the accented letters of the fixed map ("São" gives "Sao", "ñ" gives "N", "º" gives ".").
QString Retira_Acentos(const QString& text);

// The text fitted to the width: "E" keeps the first `width` characters, "D" pads it with spaces on the
// left, anything else centres it, leaving the bold codes out of its length. A longer text stays whole
// under "D" and centred; an empty text stays empty.
QString alignText(const QString& text, int width, const QString& alignment);

// Copies the text into the line from the 1-based column on, overwriting. The line grows with spaces
// when the text runs past its end, so no character is lost; a column below 1 counts as 1.
void placeText(QString& line, const QString& text, int column);

// The four logo lines of the company's LOGO_MATRICIAL: the first three at their line breaks (CR LF, CR
// or LF), the fourth up to the next break and at most 19 characters; a last line without a final
// line break is kept.
QStringList logoLines(const QString& logo);

// The line without the printer codes (bold, pitch, condensed, line spacing, form feed and a few other
// ESC sequences), nothing else taken out.
QString Retira_Codigos_Impressora(const QString& line);
QStringList Retira_Codigos_Impressora(const QStringList& lines);

// The lines of a page file's bytes (Windows-1252), split at CR LF, CR or LF; a final line break does
// not start another line.
QStringList pageFileLines(const QByteArray& bytes);

// Pages of a page file of the given page length: each page is that many lines and the four empty
// lines after them. Lines that are blank at the end do not start a page; at least one page.
int pageCount(const QStringList& displayLines, int linesPerPage);
// First line (0-based) of a page (1-based).
int pageFirstLine(int page, int linesPerPage);
// First lines (0-based) of the pages of a page file without a fixed page length (its lines with the
// printer codes): the first line, and each line holding a form feed that has text on or after it.
QList<int> formFeedPageStarts(const QStringList& fileLines);

// ---- Page file routines --------------------------------------------------------------------------

// Temp_Imp.txt in the system's temporary folder.
QString printFilePath();

// Sets the width to 96 (every layout starts at 96) and creates the page file. Throws PrintFileError.
void Abre_Arquivo_Impressao();
// Sets the line width a layout composes with (below 1: 96). The buffer is made that wide when it is
// shorter; spaces past the new width are dropped, text never is.
void setPrintLineWidth(int width);
// Writes text as it is (printer codes, no line end).
void writePrintText(const QString& text);
void closePrintFile();

// Lines per page of the configuration item QTD_LINHAS; 62 when missing or not a positive number.
int configuredPageLines();

// Places the text in the line buffer at the column (1-based) with the width and alignment ("E", "D",
// other: centred), accents folded; with writeLine the buffer is written and a full page is followed
// by four empty lines.
void Posiciona_Texto(const QString& text, int column, int width, const QString& alignment, bool writeLine);
// A figure (an amount, a number, a document) in a fixed box of a pre-printed form, `name` being the box as
// the user knows it: placed as Posiciona_Texto places it when the box holds it whole; otherwise left out
// and noted in Valores_Fora_Da_Caixa, and the layout refuses the page rather than print another figure
// or run it past its box.
void Posiciona_Valor(const QString& name, const QString& text, int column, int width,
                     const QString& alignment, bool writeLine);
// Writes empty lines; a full page is followed by four empty lines and the rest of the request dropped.
void Pula_Linhas(int count);
// The four-line company header (logo LOGO_MATRICIAL on the left, the middle and right texts) and a
// rule line of 89 "=".
void Imprime_Cabecalho_Matricial(const QString& middle1, const QString& middle2, const QString& middle3,
                                 const QString& middle4, const QString& right1, const QString& right2,
                                 const QString& right3, const QString& right4);

// ---- Layout frame --------------------------------------------------------------------------------

struct DotMatrixLayout {
    QString startCodes;                        // written before the first line
    QString endCodes = printer_code::FormFeed; // written after the last line
    int width = Largura_Padrao_Impressao;
    std::optional<int> pageLines; // QTD_LINHAS when not given
};

// Runs one layout: renews the shared transaction, creates the page file, writes the start codes, sets
// the page length and the line buffer, runs `compose`, then writes the end codes, closes the file and
// shows the dot-matrix preview modally, also when `compose` failed (its error is thrown again after
// the preview closed). A page file that cannot be created throws before anything is shown. A page
// holding a figure its box could not hold is not shown: the user is told which figures and boxes.
// Returns whether the page was printed or saved in the preview.
bool runDotMatrixLayout(const DotMatrixLayout& layout, const std::function<void()>& compose);
