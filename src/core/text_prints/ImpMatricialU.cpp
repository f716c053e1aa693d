/*
 * Composes dot-matrix text pages in a one-line buffer and writes them line by line to the page
 * file, which the preview then shows. runDotMatrixLayout drives a print: it opens the file, resets
 * the shared buffer and counters, calls the layout's compose function and closes the file before
 * the preview opens. During compose, the placing routines fold accents, align the text and
 * overwrite columns of the buffer; finishing a line writes the buffer and advances the line
 * counter, which may end the page. Because this state is global, two prints cannot be composed at
 * once. The splitting and paging routines turn file bytes back into lines and page starts.
 */
#include "ImpMatricialU.h"

#include "Cp1252.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "PreviewMatricialU.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Paired by position with kFolded, so both strings must keep the same length and order: "ç" at
// index 12 becomes the "c" at index 12. Characters not listed here pass through unchanged.
const QString kAccented = QStringLiteral("àâêôûãõáéíóúçüñÀÂÄÊÔÛÃÕÁÉÍÓÚÇÜº");
const QString kFolded = QStringLiteral("aaeouaoaeioucuNAAAEOUAOAEIOUCU.");

const char* const kSqlDadosImpMatricial = "Select * from tbl_dados";

// Removed from the displayed text, in this order.
const QStringList& displayCodes() {
    using namespace printer_code;
    // ESC ESC "0" must come before ESC "0"; removing the shorter code first would leave a stray
    // ESC in the text.
    static const QStringList codes{BoldOn,         BoldOff,     ESC + "-1", ESC + ESC + "0", ESC + "0",
                                   ESC + "1",      ESC + "4",   ESC + "5",  CondensedOff,    FormFeed,
                                   Pitch10,        CondensedOn, Pitch12,    LineSpacing6,    DoubleWidthOn,
                                   DoubleWidthOff, Draft,       Reset};
    return codes;
}

// Position of the next line break at or after `from`, and its length (0 when there is none).
int nextBreak(const QString& text, int from, int* breakLength) {
    for (int i = from; i < text.size(); ++i) {
        // CR LF counts as one break of length 2, so it does not produce an extra empty line; a CR
        // at the very end has length 1.
        if (text[i] == '\r') {
            *breakLength = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            return i;
        }
        if (text[i] == '\n') {
            *breakLength = 1;
            return i;
        }
    }
    *breakLength = 0;
    return -1;
}

// Leaves the buffer empty, which Posiciona_Texto takes as the sign to refill it with spaces at the
// current width.
void writeBuffer() {
    Arquivo_Impressao.write(Texto_Linha_Impressao + kCrLf);
    Texto_Linha_Impressao.clear();
}

// Counts a written line; a full page gets its four empty lines. True when the page ended.
bool countLine() {
    ++Linha_Atual_Impressao;
    if (Linhas_Pagina_Impressao > 0 && Linha_Atual_Impressao >= Linhas_Pagina_Impressao) {
        // These four lines are not counted, so a page of 62 lines takes 66 lines in the file.
        // pageCount and pageFirstLine rely on the same 4.
        Arquivo_Impressao.write(Repete_Texto(kCrLf, 4));
        Linha_Atual_Impressao = 0;
        return true;
    }
    return false;
}

} // namespace

// ---- PrintPageFile -------------------------------------------------------------------------------

void PrintPageFile::open(const QString& path) {
    // QFile must not be given a new name while it is open.
    if (file_.isOpen()) file_.close();
    file_.setFileName(path);
    // Opened without text mode, so the CR LF written by the callers reaches the file unchanged on
    // any platform.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw PrintFileError(QStringLiteral("Não foi possível criar o arquivo de impressão \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), file_.errorString()));
}

void PrintPageFile::write(const QString& text) {
    if (!file_.isOpen())
        throw PrintFileError(QStringLiteral("O arquivo de impressão não está aberto para gravação."));
    const QByteArray bytes = os::cp1252::encode(text);
    if (file_.write(bytes) != bytes.size())
        throw PrintFileError(QStringLiteral("Não foi possível gravar o arquivo de impressão \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
}

void PrintPageFile::close() {
    if (!file_.isOpen()) return;
    // QFile buffers its writes, so a failure may show up only here, and close() itself returns no
    // result. The reason is copied first because closing can reset the error text.
    const bool flushed = file_.flush();
    const QString reason = file_.errorString();
    file_.close();
    if (!flushed)
        throw PrintFileError(QStringLiteral("Não foi possível gravar o arquivo de impressão \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(file_.fileName()), reason));
}

// ---- Text routines -------------------------------------------------------------------------------

QString Repete_Texto(const QString& text, int count) {
    if (count <= 0) return {};
    return text.repeated(count);
}

QString Retira_Acentos(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // One character replaces one, so folding does not change the length or the columns
        // computed from it.
        const qsizetype i = kAccented.indexOf(c);
        if (i >= 0) c = kFolded[i];
    }
    return out;
}

QString alignText(const QString& text, int width, const QString& alignment) {
    // An empty result makes placeText do nothing, so an empty value does not blank what the line
    // already holds.
    if (text.isEmpty()) return text;
    // Cut but not padded: when the text is shorter than the width, the rest of the box keeps what
    // the buffer held.
    if (alignment == "E") return text.left(qMax(0, width));
    if (alignment == "D") {
        if (text.size() >= width) return text;
        return QString(width - text.size(), ' ') + text;
    }
    qsizetype length = text.size();
    // The bold codes are two characters long and take no room on paper; one occurrence of each is
    // discounted.
    if (text.contains(printer_code::BoldOn)) length -= 2;
    if (text.contains(printer_code::BoldOff)) length -= 2;
    const qsizetype spare = width - length;
    QString out = text;
    // An odd spare space goes to the left. "ABC" in width 10 has spare 7, so it is padded on the
    // right to 6 characters and then on the left to 10: four spaces before, three after. With a
    // text longer than the width the spare is negative and nothing is padded.
    const qsizetype rightEnd = length + spare / 2; // truncated toward zero
    if (out.size() < rightEnd) out += QString(rightEnd - out.size(), ' ');
    if (out.size() < width) out = QString(width - out.size(), ' ') + out;
    return out;
}

void placeText(QString& line, const QString& text, int column) {
    if (text.isEmpty()) return;
    const qsizetype start = qMax(1, column) - 1;
    // Growing first keeps the replacement the same length as the text, so later columns do not
    // shift. Four characters at column 95 of a 96-character line start at index 94 and need 98, so
    // two spaces are added.
    if (line.size() < start + text.size()) line += QString(start + text.size() - line.size(), ' ');
    line.replace(start, text.size(), text);
}

QStringList logoLines(const QString& logo) {
    QStringList lines;
    QString rest = logo;
    // Adds three entries even when the logo is empty or has fewer lines; with the one added after
    // the loop the result has four, and the header indexes it without checking.
    for (int k = 0; k < 3; ++k) {
        int breakLength = 0;
        const int at = nextBreak(rest, 0, &breakLength);
        if (at < 0) {
            // The last line of the logo, without a final line break.
            lines << rest;
            rest.clear();
        } else {
            lines << rest.left(at);
            // Lines two to four together come from at most 82 characters after the first break,
            // line breaks included.
            rest = rest.mid(at + breakLength).left(82);
        }
    }
    int breakLength = 0;
    const int at = nextBreak(rest, 0, &breakLength);
    lines << (at < 0 ? rest : rest.left(at)).left(19);
    return lines;
}

QString Retira_Codigos_Impressora(const QString& line) {
    QString out = line;
    for (const QString& code : displayCodes()) {
        qsizetype at;
        // Searching again from the start also catches a code formed when a removal joins its two
        // halves.
        while ((at = out.indexOf(code)) >= 0)
            out.remove(at, code.size());
    }
    return out;
}

QStringList Retira_Codigos_Impressora(const QStringList& lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString& l : lines)
        out << Retira_Codigos_Impressora(l);
    return out;
}

QStringList pageFileLines(const QByteArray& bytes) {
    const QString text = os::cp1252::decode(bytes);
    QStringList lines;
    int from = 0;
    // A final break moves `from` to the end of the text and stops the loop: "a" with CR LF gives
    // one line, not two.
    while (from < text.size()) {
        int breakLength = 0;
        const int at = nextBreak(text, from, &breakLength);
        if (at < 0) {
            lines << text.mid(from);
            break;
        }
        lines << text.mid(from, at - from);
        from = at + breakLength;
    }
    return lines;
}

int pageCount(const QStringList& displayLines, int linesPerPage) {
    if (linesPerPage <= 0) return 1;
    qsizetype used = displayLines.size();
    while (used > 0 && displayLines[used - 1].trimmed().isEmpty())
        --used;
    const qsizetype pageSize = linesPerPage + 4;
    // Division rounded up. With 62 lines per page the page size is 66, so 66 used lines give 1
    // page and 67 give 2.
    return int(qMax<qsizetype>(1, (used + pageSize - 1) / pageSize));
}

int pageFirstLine(int page, int linesPerPage) {
    if (linesPerPage <= 0 || page <= 1) return 0;
    return (page - 1) * (linesPerPage + 4);
}

QList<int> formFeedPageStarts(const QStringList& fileLines) {
    const QStringList shown = Retira_Codigos_Impressora(fileLines);
    // Whether any line from i on shows text.
    QList<bool> textFrom(shown.size() + 1, false);
    // Filled from the end backwards, with an extra false entry past the last line. It keeps a
    // closing form feed with no text after it from starting an empty page.
    for (qsizetype i = shown.size() - 1; i >= 0; --i)
        textFrom[i] = textFrom[i + 1] || !shown[i].trimmed().isEmpty();
    QList<int> starts{0};
    for (qsizetype i = 1; i < fileLines.size(); ++i)
        if (fileLines[i].contains(printer_code::FormFeed) && textFrom[i]) starts << int(i);
    return starts;
}

// ---- Page file routines --------------------------------------------------------------------------

QString printFilePath() {
    return os::OsServices::current().tempFolder() + QStringLiteral("/Temp_Imp.txt");
}

void Abre_Arquivo_Impressao() {
    Largura_Linha_Impressao = Largura_Padrao_Impressao;
    Arquivo_Impressao.open(printFilePath());
}

void setPrintLineWidth(int width) {
    Largura_Linha_Impressao = width < 1 ? Largura_Padrao_Impressao : width;
    if (Texto_Linha_Impressao.size() < Largura_Linha_Impressao) {
        Texto_Linha_Impressao += QString(Largura_Linha_Impressao - Texto_Linha_Impressao.size(), ' ');
    } else {
        qsizetype end = Texto_Linha_Impressao.size();
        // Stops at the first character that is not a space: text ending at column 85 keeps the
        // buffer at 85 even when the new width is 80.
        while (end > Largura_Linha_Impressao && Texto_Linha_Impressao[end - 1] == ' ')
            --end;
        Texto_Linha_Impressao.truncate(end);
    }
}

void writePrintText(const QString& text) {
    Arquivo_Impressao.write(text);
}

void closePrintFile() {
    Arquivo_Impressao.close();
}

int configuredPageLines() {
    bool ok = false;
    const int lines =
        Modulo->Le_Config("QTD_LINHAS", QString::number(Linhas_Padrao_Pagina)).trimmed().toInt(&ok);
    return ok && lines > 0 ? lines : Linhas_Padrao_Pagina;
}

void Posiciona_Texto(const QString& text, int column, int width, const QString& alignment, bool writeLine) {
    const QString aligned = alignText(Retira_Acentos(text), width, alignment);
    placeText(Texto_Linha_Impressao, aligned, column);
    if (writeLine) {
        writeBuffer();
        countLine();
    }
    if (Texto_Linha_Impressao.isEmpty()) Texto_Linha_Impressao = QString(Largura_Linha_Impressao, ' ');
}

void Posiciona_Valor(const QString& name, const QString& text, int column, int width,
                     const QString& alignment, bool writeLine) {
    const QString value = Retira_Acentos(text);
    if (value.size() <= width) {
        Posiciona_Texto(value, column, width, alignment, writeLine);
        return;
    }
    Valores_Fora_Da_Caixa << QStringLiteral(
                                 "%1: \"%2\" tem %3 caracteres e o seu campo, na coluna %4, tem %5.")
                                 .arg(name, value)
                                 .arg(value.size())
                                 .arg(column)
                                 .arg(width);
    // Places nothing but still passes writeLine on, so the line is written when due and the
    // following rows keep their position on the form.
    Posiciona_Texto(QString(), column, width, alignment, writeLine);
}

void Pula_Linhas(int count) {
    for (int i = 0; i < count; ++i) {
        Arquivo_Impressao.write(kCrLf);
        // With 60 of 62 lines written, a request for 5 writes 2, ends the page and drops the other
        // 3, so the next page starts at its first line.
        if (countLine()) break;
    }
}

void Imprime_Cabecalho_Matricial(const QString& middle1, const QString& middle2, const QString& middle3,
                                 const QString& middle4, const QString& right1, const QString& right2,
                                 const QString& right3, const QString& right4) {
    db::Query& q = Modulo->QAux;
    Modulo->Transaction.ensureStarted();
    // QAux is shared through Modulo, so it is closed before its SQL changes and again once the
    // logo has been copied.
    q.Close();
    q.setSQL(kSqlDadosImpMatricial);
    q.Open();
    const QString logo = q.IsEmpty() ? QString() : q.FieldByName("LOGO_MATRICIAL").AsString();
    q.Close();

    const QStringList logoText = logoLines(logo);
    const QString middles[4] = {middle1, middle2, middle3, middle4};
    const QString rights[4] = {right1, right2, right3, right4};
    for (int k = 0; k < 4; ++k) {
        int codes = 0;
        if (middles[k].contains(printer_code::BoldOn)) codes += 2;
        if (middles[k].contains(printer_code::BoldOff)) codes += 2;
        // The codes take no room on paper, so the line is longer by their size.
        Texto_Linha_Impressao += QString(codes + 1, ' ');
        Posiciona_Texto(middles[k], 21, 53, "C", false);
        // Placed after the middle text, so it can overwrite columns 21 and 22, where the two boxes
        // overlap. The bold code uses 2 of the 22 positions, leaving 20 for the logo.
        Posiciona_Texto(printer_code::BoldOn + logoText[k], 1, 22, "E", false);
        // The right text moves by the size of the middle text's codes: with both bold codes it
        // starts at column 81 instead of 77. This call also writes the line.
        Posiciona_Texto(rights[k], codes + 77, 16, "E", true);
    }
    Posiciona_Texto(Repete_Texto("=", 89), 1, 90, "E", true);
}

// ---- Layout frame --------------------------------------------------------------------------------

bool runDotMatrixLayout(const DotMatrixLayout& layout, const std::function<void()>& compose) {
    if (Modulo) Modulo->Renova_Transacao(Modulo->Transaction);
    Abre_Arquivo_Impressao();

    // Holds the first error while the cursor, the end codes, the file and the preview are still
    // dealt with; later errors do not replace it.
    std::exception_ptr failure;
    if (qGuiApp) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        setPrintLineWidth(layout.width);
        writePrintText(layout.startCodes);
        // An explicit 0 differs from no value: it turns page breaks off, while no value reads the
        // configuration.
        Linhas_Pagina_Impressao = layout.pageLines ? *layout.pageLines : configuredPageLines();
        Linha_Atual_Impressao = 0;
        // Discards text that an earlier print may have left unwritten in the shared buffer.
        Texto_Linha_Impressao = QString(Largura_Linha_Impressao, ' ');
        Valores_Fora_Da_Caixa.clear();
        compose();
    } catch (...) {
        failure = std::current_exception();
    }
    if (qGuiApp) QGuiApplication::restoreOverrideCursor();
    try {
        writePrintText(layout.endCodes);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // Has its own try so that the file is closed even when writing the end codes failed.
    try {
        closePrintFile();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }

    if (!failure && !Valores_Fora_Da_Caixa.isEmpty()) {
        Mensagem(QStringLiteral("A impressão foi cancelada: estes valores não cabem nos seus campos do "
                                "formulário.\n\n") +
                     Valores_Fora_Da_Caixa.join('\n'),
                 MessageKind::Alerta);
        return false;
    }
    auto* preview = createForm<TFPreviewMatricial>(nullptr);
    // The form may be destroyed by the time Abre_Form returns. The guard is then null and the
    // result comes from the static lastPrinted() instead of a dangling pointer.
    QPointer<TFPreviewMatricial> guard(preview);
    Abre_Form(preview, 2);
    const bool printed = guard ? guard->Impresso : TFPreviewMatricial::lastPrinted();

    if (failure) std::rethrow_exception(failure);
    return printed;
}
