#pragma once

#include "TFormU.h"

#include "Query.h"
#include "ReportExport.h"
#include "UpdateSql.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class QPrinter;
class QToolButton;

namespace report {
class PageList;
class PreviewControl;
class Report;
} // namespace report

// Preview of a banded report: zoom, paging, print setup and printing, saving the pages (".QRP"),
// opening saved pages, exports (PDF, HTML, RTF, Excel, text, JPEG) and the report e-mail request.
// Printing and exporting generate the report again; pages opened from a file are printed as they are.
class TFPreview : public TForm {
    Q_OBJECT
public:
    explicit TFPreview(QWidget* parent = nullptr);
    ~TFPreview() override;

    // The report whose pages are shown, printed and exported.
    void attachReport(report::Report* report);
    void detachReport();
    report::Report* report() const;
    // Generates the report into the preview control; its pages appear as they are finished. Throws
    // the generation's error, leaving the pages finished so far.
    void generate();
    // Shows the window without blocking the rest of the program and returns once it was closed. Above
    // a modal window the opener runs in. Windows closed meanwhile are freed only after it returns, so
    // the opener waiting here is never freed under it.
    void ShowAndWait();

    // The pages shown: generated, or opened from a file; null once the window was closed.
    std::shared_ptr<const report::PageList> pages() const { return pages_; }

    // True once the report was printed or exported from this window.
    bool Impresso = false;
    // Impresso of the last preview, readable after it was freed, until the next preview is created.
    static bool lastPrinted();

    // ---- Dialogs (tests install their own) ----------------------------------------------------
    // The save dialog's answer: the file typed and the index of the file type chosen in `types`.
    struct SaveChoice {
        QString path; // empty: cancelled
        int type = 0;
    };
    using SaveFileChooser = std::function<SaveChoice(QWidget* parent, const QStringList& types)>;
    // The file chosen in the open dialog; empty when cancelled.
    using OpenFileChooser = std::function<QString(QWidget* parent)>;
    // The print dialog on `printer` (printer, copies, page range, orientation); false when cancelled.
    using PrintChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
    // Install replacements of the system dialogs (an empty function puts them back); return the previous.
    static SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
    static OpenFileChooser setOpenFileChooser(OpenFileChooser chooser);
    static PrintChooser setPrintChooser(PrintChooser chooser);

    // File types of the save dialog: the saved-report format (".QRP") first, then the exports.
    static QStringList saveFileTypes();
    // The export of a file type after the first.
    static report::ExportFormat exportFormatOf(int type);
    // The name with "." and the extension appended when its file name (not its folder) has no ".".
    static QString nameWithExtension(const QString& path, const QString& extension);

    // The report as "anexo.pdf" in the program's "temp" folder, the e-mail request in row 1 of
    // TBL_TEMP_NFE and the e-mail sender started; the four report e-mail values are emptied.
    void Envia_Email_Externo();

    report::PreviewControl* QRPreview1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // fit page
    QToolButton* Btn_ZoomOut = nullptr;
    QToolButton* Btn_ZoomIn = nullptr;
    QToolButton* Btn_Zoom100 = nullptr;
    QToolButton* Btn_Config = nullptr;
    QToolButton* Btn_Abre = nullptr;
    QToolButton* Btn_Salva = nullptr;
    QToolButton* spvuvazuvuze = nullptr; // "Envia E-mail", hidden
    QToolButton* Btn_Primeira = nullptr;
    QToolButton* Btn_Anterior = nullptr;
    QLineEdit* Edit_Pagina = nullptr;
    QLineEdit* Edit_PaginaTotal = nullptr;
    QToolButton* Btn_Proxima = nullptr;
    QToolButton* Btn_Ultima = nullptr;
    QToolButton* sb_gera_bordero = nullptr; // hidden; shown by the borderô prints
    QToolButton* sb_gera_boleto = nullptr;  // hidden; shown by the bank-slip prints
    QToolButton* Btn_Imprimir = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool FormKeyPreview(QKeyEvent* event) override;

private slots:
    void SpeedButton1Click();
    void Btn_ZoomOutClick();
    void Btn_ZoomInClick();
    void Btn_Zoom100Click();
    void Btn_ConfigClick();
    void Btn_AbreClick();
    void Btn_SalvaClick();
    void spvuvazuvuzeClick();
    void Btn_PrimeiraClick();
    void Btn_AnteriorClick();
    void Btn_ProximaClick();
    void Btn_UltimaClick();
    void sb_gera_borderoClick();
    void sb_gera_boletoClick();
    void Btn_ImprimirClick();

private:
    // The pages to print or export: the report generated again, or the pages opened from a file.
    std::shared_ptr<const report::PageList> outputPages();
    // Exports the report; sets Impresso once the file is written.
    void exportReport(report::ExportFormat format, const QString& path);
    QPrinter& printer();
    void setImpresso();
    // Runs a button's work; an error is shown and leaves the window as it was.

    QPointer<report::Report> report_;
    QMetaObject::Connection pageConnection_;
    std::shared_ptr<report::PageList> pages_;
    bool fromFile_ = false;
    std::unique_ptr<QPrinter> printer_;
};

// The preview of the report being previewed; null once it was freed.
inline QPointer<TFPreview> FPreview;

// Closes every open preview (the main window does so before it closes).
void Fecha_Previews();
