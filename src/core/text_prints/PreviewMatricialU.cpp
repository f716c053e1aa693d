/*
 * Builds and runs the window that previews a dot-matrix page file. FormCreate lays out the tools
 * and the text view; FormShow then loads pageFile, strips the printer codes into displayLines_ and
 * finds where the pages start, and goToPage does the paging. Saving writes displayLines_, while
 * printing takes one of two paths: the file's raw bytes go to OsServices, or, when canvasPrint is
 * set, the page is drawn on a QPrinter. Success is recorded through setImpresso in the window and
 * in a file-wide flag. Callers set pageFile, linesPerPage and the canvas functions before the
 * window is shown.
 */
#include "PreviewMatricialU.h"

#include "Cp1252.h"
#include "FlatToolButton.h"
#include "GeralU.h"
#include "ImpMatricialU.h"
#include "ModalRunner.h"
#include "OsServices.h"
#include "PreviewIcons.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kCaption = "Pré-Visualização (Impressão Matricial)";
const char* const kSaveFilter = "Documento Texto (*.txt)";

TFPreviewMatricial::SaveFileChooser g_saveChooser;
TFPreviewMatricial::PrintChooser g_printChooser;
TFPreviewMatricial::CanvasPrintChooser g_canvasChooser;
// Copy of Impresso that outlives the window: FormShow clears it and setImpresso sets it, so a
// caller can still ask once the form is gone.
bool g_lastPrinted = false;

QString systemSaveDialog(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Salvar como"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kSaveFilter);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// Fills `choice` back in only after acceptance, so a cancelled dialog leaves the caller's values
// as they were.
bool systemPrintDialog(QWidget* parent, TFPreviewMatricial::PrintChoice& choice) {
    QPrinter printer;
    if (!choice.printer.isEmpty()) printer.setPrinterName(choice.printer);
    printer.setCopyCount(qMax(1, choice.copies));
    QPrintDialog dialog(&printer, parent);
    // Only the printer name and copy count are read back below, and the page file is sent as raw
    // bytes, so a page range or an output file chosen here would have no effect.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (ui::execModal(&dialog) != QDialog::Accepted) return false;
    choice.printer = printer.printerName();
    choice.copies = printer.copyCount();
    return true;
}

// The dialog works directly on the caller's printer, so what the user picks stays in that object
// and needs no copying back.
bool systemCanvasDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return ui::execModal(&dialog) == QDialog::Accepted;
}

} // namespace

// The global pointer follows the newest preview; being a QPointer, it turns null by itself when
// that form is destroyed.
TFPreviewMatricial::TFPreviewMatricial(QWidget* parent) : TForm(parent) {
    FPreviewMatricial = this;
}

TFPreviewMatricial::~TFPreviewMatricial() = default;

TFPreviewMatricial::SaveFileChooser TFPreviewMatricial::setSaveFileChooser(SaveFileChooser chooser) {
    return std::exchange(g_saveChooser, std::move(chooser));
}

TFPreviewMatricial::PrintChooser TFPreviewMatricial::setPrintChooser(PrintChooser chooser) {
    return std::exchange(g_printChooser, std::move(chooser));
}

TFPreviewMatricial::CanvasPrintChooser TFPreviewMatricial::setCanvasPrintChooser(CanvasPrintChooser chooser) {
    return std::exchange(g_canvasChooser, std::move(chooser));
}

bool TFPreviewMatricial::lastPrinted() {
    return g_lastPrinted;
}

void TFPreviewMatricial::FormCreate() {
    setObjectName(QStringLiteral("FPreviewMatricial"));
    setWindowTitle(QString::fromUtf8(kCaption));
    // Opened maximised; the user may still size it.
    setSizeGripEnabled(true);
    setWindowState(windowState() | Qt::WindowMaximized);

    SpeedButton1 = Botao_Zoom(this, "SpeedButton1", ZoomIcon::Fit, QStringLiteral("Tamanho normal"));
    Btn_ZoomOut = Botao_Zoom(this, "Btn_ZoomOut", ZoomIcon::ZoomOut, QStringLiteral("Diminuir"));
    Btn_ZoomIn = Botao_Zoom(this, "Btn_ZoomIn", ZoomIcon::ZoomIn, QStringLiteral("Aumentar"));
    Btn_Config =
        ui::flatToolButton(this, "Btn_Config", QStringLiteral("Configurar"),
                           QStringLiteral("Configurar impressora"), QStyle::SP_FileDialogDetailedView);
    Btn_Salva = ui::flatToolButton(this, "Btn_Salva", QStringLiteral("Salvar"), QStringLiteral("Salvar"),
                                   QStyle::SP_DialogSaveButton);
    Btn_Primeira = ui::flatToolButton(this, "Btn_Primeira", QStringLiteral("|<"),
                                      QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    Btn_Anterior = ui::flatToolButton(this, "Btn_Anterior", QStringLiteral("<"),
                                      QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    Btn_Proxima = ui::flatToolButton(this, "Btn_Proxima", QStringLiteral(">"),
                                     QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    Btn_Ultima = ui::flatToolButton(this, "Btn_Ultima", QStringLiteral(">|"), QStringLiteral("Última página"),
                                    QStyle::SP_MediaSkipForward);
    Edit_Pagina = new QLineEdit(this);
    Edit_Pagina->setObjectName("Edit_Pagina");
    Edit_PaginaTotal = new QLineEdit(this);
    Edit_PaginaTotal->setObjectName("Edit_PaginaTotal");
    for (QLineEdit* e : {Edit_Pagina, Edit_PaginaTotal}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignCenter);
        e->setMaximumWidth(48);
    }
    Btn_Imprimir =
        ui::flatToolButton(this, "Btn_Imprimir", QStringLiteral(" &Imprimir"), QStringLiteral("Imprimir"));
    Btn_Imprimir->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Btn_Imprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    const QList<QWidget*> tools{SpeedButton1, Btn_ZoomOut,  Btn_ZoomIn,  Btn_Config, Btn_Salva,
                                Btn_Primeira, Btn_Anterior, Btn_Proxima, Btn_Ultima, Edit_Pagina};
    for (QWidget* w : tools)
        bar->addWidget(w);
    bar->addWidget(new QLabel(QStringLiteral("/"), this));
    bar->addWidget(Edit_PaginaTotal);
    bar->addStretch(1);
    bar->addWidget(Btn_Imprimir);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    // goToPage uses a line number both as block number and as scroll bar value, which holds only
    // while no line is wrapped.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font;
    font.setFamilies({QStringLiteral("Draft"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    Memo->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(Memo, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFPreviewMatricial::SpeedButton1Click);
    connect(Btn_ZoomOut, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_ZoomOutClick);
    connect(Btn_ZoomIn, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_ZoomInClick);
    connect(Btn_Config, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_ConfigClick);
    connect(Btn_Salva, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_SalvaClick);
    connect(Btn_Primeira, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_PrimeiraClick);
    connect(Btn_Anterior, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_AnteriorClick);
    connect(Btn_Proxima, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_ProximaClick);
    connect(Btn_Ultima, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_UltimaClick);
    connect(Btn_Imprimir, &QToolButton::clicked, this, &TFPreviewMatricial::Btn_ImprimirClick);
}

// Starts each showing afresh: the printed flags, paging and text are reset before the file is
// read, so a file that cannot be opened leaves an empty view at page 1 of 0.
void TFPreviewMatricial::FormShow() {
    Impresso = false;
    g_lastPrinted = false;
    currentPage_ = 1;
    pageCount_ = 0;
    if (pageFile.isEmpty()) pageFile = printFilePath();
    // A page length above 0 cuts pages by line count, 0 cuts them at the form feeds, and a
    // negative linesPerPage takes the layout's value.
    linesPerPage_ = linesPerPage >= 0 ? linesPerPage : Linhas_Pagina_Impressao;

    Memo->clear();
    displayLines_.clear();
    pageStarts_.clear();
    QFile file(pageFile);
    if (!file.open(QIODevice::ReadOnly)) {
        Mensagem("Não foi possível abrir o arquivo de impressão \"" + QDir::toNativeSeparators(pageFile) +
                     "\":\r" + file.errorString(),
                 MessageKind::Erro);
    } else {
        const QStringList fileLines = pageFileLines(file.readAll());
        displayLines_ = Retira_Codigos_Impressora(fileLines);
        Memo->setPlainText(displayLines_.join('\n'));
        // Page starts come from the lines as read, before the codes are stripped, yet goToPage
        // uses them as line numbers in Memo. Both lists must therefore keep the same line
        // numbering.
        pageStarts_ = formFeedPageStarts(fileLines);
        pageCount_ = linesPerPage_ > 0 ? pageCount(displayLines_, linesPerPage_) : int(pageStarts_.size());
    }
    Edit_Pagina->setText(QString::number(currentPage_));
    Edit_PaginaTotal->setText(QString::number(pageCount_));
    goToPage(1);
}

void TFPreviewMatricial::setFontSize(int size) {
    QFont f = Memo->font();
    f.setPointSize(qMax(1, size));
    Memo->setFont(f);
}

void TFPreviewMatricial::SpeedButton1Click() {
    setFontSize(10);
}

// QFontInfo resolves the real point size. The font set up in FormCreate is sized in pixels, so
// QFont::pointSize() would give -1 there and the first zoom step would start from that.
void TFPreviewMatricial::Btn_ZoomOutClick() {
    setFontSize(QFontInfo(Memo->font()).pointSize() - 1);
}

void TFPreviewMatricial::Btn_ZoomInClick() {
    setFontSize(QFontInfo(Memo->font()).pointSize() + 1);
}

void TFPreviewMatricial::goToPage(int page) {
    currentPage_ = qBound(1, page, qMax(1, pageCount_));
    Edit_Pagina->setText(QString::number(currentPage_));
    const int line =
        linesPerPage_ > 0 ? pageFirstLine(currentPage_, linesPerPage_) : pageStarts_.value(currentPage_ - 1);
    const QTextBlock block = Memo->document()->findBlockByNumber(line);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    Memo->setTextCursor(cursor);
    // Without wrapping the scroll bar counts lines: the page's first line goes to the top.
    Memo->verticalScrollBar()->setValue(line);
}

void TFPreviewMatricial::Btn_PrimeiraClick() {
    goToPage(1);
}

void TFPreviewMatricial::Btn_AnteriorClick() {
    goToPage(currentPage_ - 1);
}

void TFPreviewMatricial::Btn_ProximaClick() {
    goToPage(currentPage_ + 1);
}

void TFPreviewMatricial::Btn_UltimaClick() {
    goToPage(pageCount_);
}

// Creates the printer on first use and runs canvasSetUp just that once. The same object serves the
// settings button and printing, so a printer chosen earlier is offered again.
QPrinter& TFPreviewMatricial::canvasPrinter() {
    if (!canvasPrinter_) {
        canvasPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (canvasSetUp) canvasSetUp(*canvasPrinter_);
    }
    return *canvasPrinter_;
}

bool TFPreviewMatricial::chooseCanvasPrinter() {
    QPrinter& printer = canvasPrinter();
    return g_canvasChooser ? g_canvasChooser(this, printer) : systemCanvasDialog(this, printer);
}

// Marks the page as printed only after the dialog was accepted, the drawing raised no
// PrintFileError and the printer did not end in the error state.
void TFPreviewMatricial::printCanvas() {
    if (!chooseCanvasPrinter()) return;
    try {
        canvasPrint(canvasPrinter());
    } catch (const PrintFileError& e) {
        Mensagem(e.message(), MessageKind::Erro);
        return;
    }
    if (canvasPrinter().printerState() == QPrinter::Error) {
        Mensagem(QStringLiteral("Não foi possível imprimir."), MessageKind::Erro);
        return;
    }
    setImpresso();
}

void TFPreviewMatricial::Btn_ConfigClick() {
    if (canvasPrint) {
        chooseCanvasPrinter();
        return;
    }
    // Works on a copy: printChoice_ changes only on acceptance, even if a chooser altered the
    // choice before cancelling.
    PrintChoice choice = printChoice_;
    const bool accepted = g_printChooser ? g_printChooser(this, choice) : systemPrintDialog(this, choice);
    if (accepted) printChoice_ = choice;
}

void TFPreviewMatricial::setImpresso() {
    Impresso = true;
    g_lastPrinted = true;
}

// Saves what is displayed, not the page file: each line is encoded as Windows-1252 and ended with
// CR LF, the last one included.
void TFPreviewMatricial::Btn_SalvaClick() {
    QString path = g_saveChooser ? g_saveChooser(this) : systemSaveDialog(this);
    if (path.isEmpty()) return;
    // A chooser may return a bare name: "recibo" becomes "recibo.txt", while "recibo.prn" is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");

    QByteArray bytes;
    for (const QString& line : std::as_const(displayLines_))
        bytes += os::cp1252::encode(line) + "\r\n";

    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
    // open, write or commit leaves an existing file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Mensagem("Não foi possível salvar o arquivo \"" + QDir::toNativeSeparators(path) + "\":\r" +
                     file.errorString(),
                 MessageKind::Erro);
        return;
    }
    setImpresso();
}

// Raw printing asks for printer and copies again, starting from the remembered choice, then reads
// pageFile afresh because displayLines_ no longer holds the printer codes.
void TFPreviewMatricial::Btn_ImprimirClick() {
    if (canvasPrint) {
        printCanvas();
        return;
    }
    PrintChoice choice = printChoice_;
    const bool accepted = g_printChooser ? g_printChooser(this, choice) : systemPrintDialog(this, choice);
    if (!accepted) return;
    printChoice_ = choice;

    QFile file(pageFile);
    if (!file.open(QIODevice::ReadOnly)) {
        Mensagem("Não foi possível ler o arquivo de impressão \"" + QDir::toNativeSeparators(pageFile) +
                     "\":\r" + file.errorString(),
                 MessageKind::Erro);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    int sent = 0;
    // Each copy is a separate printRaw call, and the first failure stops the loop. With 3 copies
    // where the second fails, sent is 1, the message says 1 of 3, and the page still counts as
    // printed.
    for (int copy = 0; copy < choice.copies; ++copy) {
        const os::OsServices::Outcome outcome = os::OsServices::current().printRaw(choice.printer, bytes);
        if (!outcome) {
            QString text =
                outcome.error.isEmpty() ? QStringLiteral("Não foi possível imprimir.") : outcome.error;
            if (choice.copies > 1)
                text +=
                    QStringLiteral("\rCópias enviadas à impressora: %1 de %2.").arg(sent).arg(choice.copies);
            Mensagem(text, MessageKind::Erro);
            break;
        }
        ++sent;
    }
    // A copy that reached the printer counts as printed.
    if (sent > 0) setImpresso();
}
