/*
 * Shows a report's pages in a window, from which they can be paged through, zoomed, printed,
 * exported, saved or replaced by a saved file. The opener attaches a report, calls generate to
 * fill pages_ for the control QRPreview1, and then ShowAndWait, which returns after the window was
 * closed. Printing and exporting take their pages from outputPages: those of a loaded file, or a
 * fresh generation of the report. Success is noted in Impresso and in a flag that outlives the
 * window.
 */
#include "PreviewU.h"

#include "FlatToolButton.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "GlobaisU.h"
#include "IniFile.h"
#include "ModalRunner.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "PageList.h"
#include "PreviewControl.h"
#include "PreviewIcons.h"
#include "Prompter.h"
#include "Report.h"
#include "ReportError.h"
#include "SiblingPrograms.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using report::ExportFormat;
using report::PageList;

namespace {

const char* const kCaptionPreview = "Pré-Visualização";

// Export formats in the order of the save dialog's types after the first.
const ExportFormat kExportFormats[] = {ExportFormat::Pdf,  ExportFormat::Html, ExportFormat::Rtf,
                                       ExportFormat::Xlsx, ExportFormat::Text, ExportFormat::Jpeg};

// While a chooser is empty the system dialog is used; one that is set replaces it for all
// previews.
TFPreview::SaveFileChooser g_saveChooserPreview;
TFPreview::OpenFileChooser g_openChooser;
TFPreview::PrintChooser g_printChooserPreview;
// Kept outside the window so the opener can still ask lastPrinted() after the preview was freed.
bool g_lastPrintedPreview = false;

TFPreview::SaveChoice systemSaveDialogPreview(QWidget* parent, const QStringList& types) {
    QFileDialog dialog(parent, QStringLiteral("Salvar como"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(types);
    if (ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // A name filter that is not in the list gives -1, raised to 0, the type of the saved report.
    return {dialog.selectedFiles().constFirst(), qMax(0, int(types.indexOf(dialog.selectedNameFilter())))};
}

QString systemOpenDialog(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Abrir"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// The dialog works on the printer passed in, so what the user chose is in that object afterwards.
bool systemPrintDialogPreview(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return ui::execModal(&dialog) == QDialog::Accepted;
}

// While a preview waits, the windows that were open keep living when closed: one of them is the
// opener, whose code goes on once the preview returns. They are freed afterwards.
class DeletionHold : public QObject {
public:
    // Leaves out the preview itself and a form whose window contains it; the other live forms are
    // held.
    explicit DeletionHold(const QObject* except) {
        for (TForm* f : FormRegistry::liveForms()) {
            if (f == except || f->isAncestorOf(qobject_cast<const QWidget*>(except))) continue;
            hold(f);
            // Deleting an MDI subwindow deletes the form inside it, so the frame has to be held as
            // well.
            if (QMdiSubWindow* sub = f->mdiSubWindow()) hold(sub);
        }
    }
    // The filters come off first, then the deletions that were swallowed are asked for again.
    // Guarded pointers skip objects destroyed directly in the meantime.
    ~DeletionHold() override {
        for (const QPointer<QObject>& o : watched_)
            if (o) o->removeEventFilter(this);
        for (const QPointer<QObject>& o : held_)
            if (o) o->deleteLater();
    }

protected:
    // Returning true stops the deferred deletion, so the object lives on and is remembered for the
    // destructor; other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::DeferredDelete) return false;
        held_.append(watched);
        return true;
    }

private:
    void hold(QObject* o) {
        o->installEventFilter(this);
        watched_.append(o);
    }

    QList<QPointer<QObject>> watched_;
    QList<QPointer<QObject>> held_;
};

} // namespace

void Fecha_Previews() {
    // The windows are collected before any is closed, since closing changes the set of live forms
    // and may free another preview of the list.
    QList<QPointer<TFPreview>> previews;
    for (TForm* f : FormRegistry::liveForms())
        if (auto* p = qobject_cast<TFPreview*>(f); p && p->isVisible()) previews.append(p);
    for (const QPointer<TFPreview>& p : previews)
        if (p) p->CloseForm();
}

// A new preview becomes the global FPreview and clears the printed flag, so the answer of an
// earlier report is not taken for this one's.
TFPreview::TFPreview(QWidget* parent) : TForm(parent) {
    FPreview = this;
    g_lastPrintedPreview = false;
}

TFPreview::~TFPreview() = default;

// Returns the chooser it replaces, so the caller can put that one back; an empty one brings back
// the system dialog.
TFPreview::SaveFileChooser TFPreview::setSaveFileChooser(SaveFileChooser chooser) {
    return std::exchange(g_saveChooserPreview, std::move(chooser));
}

TFPreview::OpenFileChooser TFPreview::setOpenFileChooser(OpenFileChooser chooser) {
    return std::exchange(g_openChooser, std::move(chooser));
}

TFPreview::PrintChooser TFPreview::setPrintChooser(PrintChooser chooser) {
    return std::exchange(g_printChooserPreview, std::move(chooser));
}

bool TFPreview::lastPrinted() {
    return g_lastPrintedPreview;
}

// The order is tied to kExportFormats: entry 0 is the saved report, and entry n belongs to format
// n - 1. A new type has to be added to both at the same place.
QStringList TFPreview::saveFileTypes() {
    return {QStringLiteral("Relatório salvo (*.QRP)"), QStringLiteral("Arquivo PDF (*.pdf)"),
            QStringLiteral("Página HTML (*.html)"),    QStringLiteral("Documento RTF (*.rtf)"),
            QStringLiteral("Planilha Excel (*.xlsx)"), QStringLiteral("Arquivo texto (*.txt)"),
            QStringLiteral("Imagem JPEG (*.jpg)")};
}

ExportFormat TFPreview::exportFormatOf(int type) {
    // Type 2 gives index 1, HTML. Values outside the range are clamped: 0 yields PDF and 9 yields
    // JPEG, so the saved-report type has to be sorted out before calling.
    return kExportFormats[qBound(1, type, int(std::size(kExportFormats))) - 1];
}

QString TFPreview::nameWithExtension(const QString& path, const QString& extension) {
    // A dot anywhere in the file name counts as an extension, while dots in folder names do not:
    // "rel" becomes "rel.pdf", "rel.doc" stays as it is.
    if (QFileInfo(path).fileName().contains(u'.')) return path;
    return path + u'.' + extension;
}

// Creates the tool bar and the page control, lays them out and connects them. Other methods use
// QRPreview1 without testing it, so this has to run before a report is attached or generated.
void TFPreview::FormCreate() {
    setObjectName(QStringLiteral("FPreview"));
    setWindowTitle(QString::fromUtf8(kCaptionPreview));
    // Opened maximised; the user may still size it.
    setSizeGripEnabled(true);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Lets FormKeyPreview see the plus and minus keys whichever control has the focus.
    setKeyPreview(true);

    SpeedButton1 = Botao_Zoom(this, "SpeedButton1", ZoomIcon::Fit, QStringLiteral("Página inteira"));
    Btn_ZoomOut = Botao_Zoom(this, "Btn_ZoomOut", ZoomIcon::ZoomOut, QStringLiteral("Diminuir zoom"));
    Btn_ZoomIn = Botao_Zoom(this, "Btn_ZoomIn", ZoomIcon::ZoomIn, QStringLiteral("Aumentar zoom"));
    Btn_Zoom100 = Botao_Zoom(this, "Btn_Zoom100", ZoomIcon::Zoom100, QStringLiteral("Tamanho normal"));
    Btn_Config =
        ui::flatToolButton(this, "Btn_Config", QStringLiteral("Configurar"),
                           QStringLiteral("Configurar impressora"), QStyle::SP_FileDialogDetailedView);
    Btn_Abre = ui::flatToolButton(this, "Btn_Abre", QStringLiteral("Abrir"),
                                  QStringLiteral("Abrir relatório salvo"), QStyle::SP_DialogOpenButton);
    Btn_Salva = ui::flatToolButton(this, "Btn_Salva", QStringLiteral("Salvar"),
                                   QStringLiteral("Salvar / Exportar"), QStyle::SP_DialogSaveButton);
    spvuvazuvuze = ui::flatToolButton(this, "spvuvazuvuze", QStringLiteral("Envia E-mail"),
                                      QStringLiteral("Envia E-mail"));
    spvuvazuvuze->setVisible(false);
    Btn_Primeira = ui::flatToolButton(this, "Btn_Primeira", QStringLiteral("|<"),
                                      QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    Btn_Anterior = ui::flatToolButton(this, "Btn_Anterior", QStringLiteral("<"),
                                      QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    Edit_Pagina = new QLineEdit(this);
    Edit_Pagina->setObjectName("Edit_Pagina");
    Edit_PaginaTotal = new QLineEdit(this);
    Edit_PaginaTotal->setObjectName("Edit_PaginaTotal");
    // Display only: without focus, they do not take the keyboard from the page control.
    for (QLineEdit* e : {Edit_Pagina, Edit_PaginaTotal}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignCenter);
        e->setMaximumWidth(48);
    }
    Btn_Proxima = ui::flatToolButton(this, "Btn_Proxima", QStringLiteral(">"),
                                     QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    Btn_Ultima = ui::flatToolButton(this, "Btn_Ultima", QStringLiteral(">|"), QStringLiteral("Última página"),
                                    QStyle::SP_MediaSkipForward);
    sb_gera_bordero = ui::flatToolButton(this, "sb_gera_bordero", QStringLiteral("Gera Bordero PDF"),
                                         QStringLiteral("Gera Bordero PDF"));
    sb_gera_bordero->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sb_gera_bordero->setVisible(false);
    sb_gera_boleto = ui::flatToolButton(this, "sb_gera_boleto", QStringLiteral("Gera Boleto PDF"),
                                        QStringLiteral("Gera Boleto PDF"));
    sb_gera_boleto->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sb_gera_boleto->setVisible(false);
    Btn_Imprimir =
        ui::flatToolButton(this, "Btn_Imprimir", QStringLiteral(" &Imprimir"), QStringLiteral("Imprimir"));
    Btn_Imprimir->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Btn_Imprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(Btn_ZoomOut),
                       static_cast<QWidget*>(Btn_ZoomIn), static_cast<QWidget*>(Btn_Zoom100)})
        bar->addWidget(w);
    bar->addSpacing(12);
    for (QWidget* w : {Btn_Config, Btn_Abre, Btn_Salva, spvuvazuvuze})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(Btn_Primeira);
    bar->addWidget(Btn_Anterior);
    bar->addWidget(Edit_Pagina);
    bar->addWidget(new QLabel(QStringLiteral("/"), this));
    bar->addWidget(Edit_PaginaTotal);
    bar->addWidget(Btn_Proxima);
    bar->addWidget(Btn_Ultima);
    // Only one of the two is ever shown, in the same place.
    bar->addWidget(sb_gera_bordero);
    bar->addWidget(sb_gera_boleto);
    bar->addStretch(1);
    bar->addWidget(Btn_Imprimir);

    QRPreview1 = new report::PreviewControl(this);
    QRPreview1->setObjectName("QRPreview1");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(QRPreview1, 1);

    // The page boxes follow the control's signals, so buttons, keys and a running generation all
    // keep them right without setting them.
    connect(QRPreview1, &report::PreviewControl::pagesAvailable, this,
            [this](int count) { Edit_PaginaTotal->setText(QString::number(count)); });
    // Page 0, when there is nothing to show, appears as 1.
    connect(QRPreview1, &report::PreviewControl::pageShown, this,
            [this](int page) { Edit_Pagina->setText(QString::number(qMax(1, page))); });

    connect(SpeedButton1, &QToolButton::clicked, this, &TFPreview::SpeedButton1Click);
    connect(Btn_ZoomOut, &QToolButton::clicked, this, &TFPreview::Btn_ZoomOutClick);
    connect(Btn_ZoomIn, &QToolButton::clicked, this, &TFPreview::Btn_ZoomInClick);
    connect(Btn_Zoom100, &QToolButton::clicked, this, &TFPreview::Btn_Zoom100Click);
    connect(Btn_Config, &QToolButton::clicked, this, &TFPreview::Btn_ConfigClick);
    connect(Btn_Abre, &QToolButton::clicked, this, &TFPreview::Btn_AbreClick);
    connect(Btn_Salva, &QToolButton::clicked, this, &TFPreview::Btn_SalvaClick);
    connect(spvuvazuvuze, &QToolButton::clicked, this, &TFPreview::spvuvazuvuzeClick);
    connect(Btn_Primeira, &QToolButton::clicked, this, &TFPreview::Btn_PrimeiraClick);
    connect(Btn_Anterior, &QToolButton::clicked, this, &TFPreview::Btn_AnteriorClick);
    connect(Btn_Proxima, &QToolButton::clicked, this, &TFPreview::Btn_ProximaClick);
    connect(Btn_Ultima, &QToolButton::clicked, this, &TFPreview::Btn_UltimaClick);
    connect(sb_gera_bordero, &QToolButton::clicked, this, &TFPreview::sb_gera_borderoClick);
    connect(sb_gera_boleto, &QToolButton::clicked, this, &TFPreview::sb_gera_boletoClick);
    connect(Btn_Imprimir, &QToolButton::clicked, this, &TFPreview::Btn_ImprimirClick);

    // Shown until the control reports its first page.
    Edit_Pagina->setText(QStringLiteral("1"));
    QRPreview1->setZoom(100);
}

// Shows the window and waits for it without making it modal, then releases it. The caller may go
// on using its own objects, since the forms that were open are kept alive until this returns.
void TFPreview::ShowAndWait() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        // A modal window blocks every window but its own: the preview becomes one of them.
        winId();
        // winId() above creates the native window; before that windowHandle() may be null and
        // there would be nothing to tie to the modal one.
        if (windowHandle() && modal->windowHandle())
            windowHandle()->setTransientParent(modal->windowHandle());
    }
    // Has to exist before the wait starts; its destructor passes on the held deletions when this
    // method ends, after the preview's own was requested.
    DeletionHold hold(this);
    // Freed once the caller had its turn, as a modal window is.
    setFreeOnClose(false);
    // The window may be destroyed while waiting, for instance together with its parent, so it is
    // touched afterwards only through this pointer.
    QPointer<TFPreview> self(this);
    ui::execModeless(this);
    // Deferred and not immediate: the caller can still read Impresso before control returns to the
    // event loop.
    if (self) self->deleteLater();
}

void TFPreview::FormShow() {
    // Cleared each time the window is shown, so only output made from this showing counts.
    Impresso = false;
    g_lastPrintedPreview = false;
    QRPreview1->setZoom(100);
    QRPreview1->setFocus();
}

void TFPreview::FormClose() {
    // The control lets go of the pages; they are released with the window.
    QRPreview1->setPages(nullptr);
    // Comes after the control has dropped its pages. The report is only detached, as it belongs to
    // the form that opened the preview.
    pages_.reset();
    detachReport();
}

// Returning true marks the key as used, so the focused control does not act on it a second time.
bool TFPreview::FormKeyPreview(QKeyEvent* event) {
    if (event->key() == Qt::Key_Minus) {
        Btn_ZoomOutClick();
        return true;
    }
    if (event->key() == Qt::Key_Plus) {
        Btn_ZoomInClick();
        return true;
    }
    return false;
}

// Keeps a plain pointer and does not own the report, which must live until detachReport. The old
// link is cut first so the control is not told twice about each page; null just detaches.
void TFPreview::attachReport(report::Report* report) {
    detachReport();
    report_ = report;
    if (report)
        pageConnection_ = connect(report, &report::Report::pageAvailable, QRPreview1,
                                  &report::PreviewControl::refreshPageCount);
}

// May be called at any time, also with nothing attached. The connection is emptied so that a
// second call finds nothing to cut.
void TFPreview::detachReport() {
    if (pageConnection_) disconnect(pageConnection_);
    pageConnection_ = {};
    report_ = nullptr;
}

report::Report* TFPreview::report() const {
    return report_;
}

// Fills a new page list for the screen. The control gets the list while it is still empty, so
// pages can be read as soon as the report announces them.
void TFPreview::generate() {
    if (!report_) return;
    pages_ = std::make_shared<PageList>();
    // From now on output comes from the report again and not from a file opened earlier.
    fromFile_ = false;
    QRPreview1->setPages(pages_);
    try {
        report_->generate(*pages_);
    } catch (...) {
        // The count is brought up to date with the pages made so far, and the error goes on to the
        // caller, which decides whether to close.
        QRPreview1->refreshPageCount();
        throw;
    }
    QRPreview1->refreshPageCount();
}

// Pages for printing and exporting. A loaded file is used as it stands; a report is generated
// again and not taken from the screen, so it reads current data and follows a paper chosen in
// Btn_ConfigClick. With neither it throws, which the click handlers meet inside runGuarded.
std::shared_ptr<const PageList> TFPreview::outputPages() {
    if (fromFile_ && pages_) return pages_;
    if (!report_) throw report::ReportError(QStringLiteral("Não há relatório para imprimir."));
    return report_->generate();
}

void TFPreview::setImpresso() {
    Impresso = true;
    g_lastPrintedPreview = true;
}

// The printed mark comes last: if generating or writing throws, the report still counts as not
// printed.
void TFPreview::exportReport(ExportFormat format, const QString& path) {
    report::exportPages(*outputPages(), format, path);
    setImpresso();
}

// Made at first use and kept for the life of the window, so what is chosen under Btn_Config is
// still there when printing. The report's orientation and copies are copied only at that moment;
// later changes to the report do not reach it.
QPrinter& TFPreview::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (report_) {
            const report::PageSetup& setup = report_->pageSetup();
            printer_->setPageOrientation(setup.orientation());
            printer_->setCopyCount(setup.copies());
        }
    }
    return *printer_;
}

void TFPreview::SpeedButton1Click() {
    QRPreview1->zoomToFit();
}

void TFPreview::Btn_ZoomOutClick() {
    QRPreview1->zoomOut();
}

void TFPreview::Btn_ZoomInClick() {
    QRPreview1->zoomIn();
}

void TFPreview::Btn_Zoom100Click() {
    QRPreview1->zoomTo100();
}

void TFPreview::Btn_PrimeiraClick() {
    QRPreview1->firstPage();
}

void TFPreview::Btn_AnteriorClick() {
    QRPreview1->previousPage();
}

void TFPreview::Btn_ProximaClick() {
    QRPreview1->nextPage();
}

void TFPreview::Btn_UltimaClick() {
    QRPreview1->lastPage();
}

// Lets the user choose the printer, then carries its paper over to the report. The pages on screen
// are not rebuilt here; the next generation uses the new paper.
void TFPreview::Btn_ConfigClick() {
    QPrinter& p = printer();
    const bool accepted =
        g_printChooserPreview ? g_printChooserPreview(this, p) : systemPrintDialogPreview(this, p);
    // Without a report the choice still stays in the printer, for printing a loaded file.
    if (!accepted || !report_) return;
    runGuarded([&] {
        // The report takes the paper of the printer chosen; it prints on it from now on.
        const QPageLayout layout = p.pageLayout();
        // QPageSize describes the sheet apart from its orientation: landscape A4 still gives 210 x
        // 297, so the orientation is handed over separately.
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        report::PageSetup& setup = report_->pageSetup();
        setup.setPaperSize(size.width(), size.height());
        setup.setOrientation(layout.orientation());
    });
}

void TFPreview::Btn_AbreClick() {
    const QString path = g_openChooser ? g_openChooser(this) : systemOpenDialog(this);
    if (path.isEmpty()) return;
    runGuarded([&] {
        // Loaded into a local first: when the file cannot be read, the exception leaves the pages
        // shown and fromFile_ as they were.
        auto loaded = std::make_shared<PageList>(PageList::load(path));
        pages_ = std::move(loaded);
        // Makes outputPages print and export these pages even while a report is attached.
        fromFile_ = true;
        QRPreview1->setPages(pages_);
    });
}

void TFPreview::Btn_SalvaClick() {
    const QStringList types = saveFileTypes();
    const SaveChoice choice =
        g_saveChooserPreview ? g_saveChooserPreview(this, types) : systemSaveDialogPreview(this, types);
    if (choice.path.isEmpty()) return;
    runGuarded([&] {
        // Type 0, or one outside the list, saves the pages in the report's own format; 1 to 6 go
        // to the exporters.
        if (choice.type <= 0 || choice.type >= types.size()) {
            // Saving needs the pages on screen, since nothing is generated on this path.
            if (!pages_ || pages_->isEmpty())
                throw report::ReportError(QStringLiteral("O relatório não tem páginas."));
            // The pages as shown; saving is not printing.
            pages_->save(nameWithExtension(choice.path, QStringLiteral("QRP")));
            // Leaves only the lambda, and skips setImpresso with it.
            return;
        }
        const ExportFormat format = exportFormatOf(choice.type);
        exportReport(format, nameWithExtension(choice.path, report::exportExtension(format)));
    });
}

void TFPreview::Btn_ImprimirClick() {
    // The printer is settled before anything is generated, so cancelling costs no work.
    QPrinter& p = printer();
    const bool accepted =
        g_printChooserPreview ? g_printChooserPreview(this, p) : systemPrintDialogPreview(this, p);
    // A cancelled dialog prints nothing.
    if (!accepted) return;
    runGuarded([&] {
        // Pages are generated first, then printed; the mark follows only if both went through.
        report::printPages(*outputPages(), p);
        setImpresso();
    });
}

void TFPreview::sb_gera_borderoClick() {
    runGuarded([&] {
        // Arquivo_PDF is used as a prefix here and must bring its own separator: "saida/" with
        // type "A" and number 12 gives "saida/Rel_A_12.pdf".
        exportReport(ExportFormat::Pdf, Arquivo_PDF + "Rel_" + Tipo_Relatorio_Bordero + "_" +
                                            QString::number(Cod_Bordero) + ".pdf");
    });
}

void TFPreview::sb_gera_boletoClick() {
    // Here Arquivo_PDF is the complete file name, extension included, unlike in
    // sb_gera_borderoClick.
    runGuarded([&] { exportReport(ExportFormat::Pdf, Arquivo_PDF); });
}

void TFPreview::spvuvazuvuzeClick() {
    runGuarded([&] { Envia_Email_Externo(); });
}

// Hands the report to a separate mail program: writes the PDF, records a request in the database,
// then starts the program. Each step needs the one before, and a failure in the first two throws
// before anything is started.
void TFPreview::Envia_Email_Externo() {
    const QString folder = os::OsServices::current().programFolder() + "/temp";
    // mkpath also succeeds when the folder is already there, so this fails only if it cannot be
    // made.
    if (!QDir().mkpath(folder))
        throw report::ReportError("Não foi possível criar a pasta \"" + QDir::toNativeSeparators(folder) +
                                  "\".");
    // The file name is the same for each report. Exporting already marks the report as printed,
    // even if a later step fails.
    exportReport(ExportFormat::Pdf, folder + "/anexo.pdf");

    if (!Modulo) throw report::ReportError(QStringLiteral("Sem conexão com o banco de dados."));
    QList<sibling::Coluna> colunas{{"COD_NFE", 1}};
    colunas += sibling::colunasIdentidade();
    colunas += {{"NUMERO_RELATORIO", Numero_Relatorio},
                {"ASSUNTO_RELATORIO", Assunto_Relatorio},
                {"EMAIL_RELATORIO", Email_Relatorio},
                {"CLIENTE_RELATORIO", Cliente_Relatorio}};
    // A refused request throws, so the mail program is not started without one.
    if (!sibling::gravaSolicitacao(&Modulo->Conect, &Modulo->Transaction, "email_relatorios", colunas,
                                   sibling::SeFaltar::Recusa))
        throw report::ReportError(sibling::kSemSolicitacao);

    // Failing to start only shows a message; the method goes on and clears the mail data all the
    // same.
    if (!sibling::inicia(sibling::kEnviaEmail)) sibling::mensagemSimples(sibling::kErroExecucao);

    // These globals are cleared so the next report does not go out with this one's subject or
    // recipient. After an exception above they keep their values, and the user can try again.
    Numero_Relatorio.clear();
    Assunto_Relatorio.clear();
    Email_Relatorio.clear();
    Cliente_Relatorio.clear();
}
