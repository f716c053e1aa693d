#pragma once

#include "TFormU.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// Dot-matrix preview: shows the page file without its printer codes, saves that text as ".txt" and
// sends the file, byte for byte, to the printer chosen in the print dialog, once per copy.
class TFPreviewMatricial : public TForm {
    Q_OBJECT
public:
    explicit TFPreviewMatricial(QWidget* parent = nullptr);
    ~TFPreviewMatricial() override;

    // Printer and copies of the print dialog.
    struct PrintChoice {
        QString printer; // empty: the default printer
        int copies = 1;
    };
    // The file chosen in the save dialog; empty when cancelled.
    using SaveFileChooser = std::function<QString(QWidget* parent)>;
    // Shows the print dialog on `choice`; false when cancelled.
    using PrintChooser = std::function<bool(QWidget* parent, PrintChoice& choice)>;
    // Install replacements of the system dialogs (an empty function puts them back); return the previous.
    static SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
    static PrintChooser setPrintChooser(PrintChooser chooser);

    // The print dialog of a canvas page on its printer; false when cancelled.
    using CanvasPrintChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
    static CanvasPrintChooser setCanvasPrintChooser(CanvasPrintChooser chooser);

    // Impresso of the last preview shown, also after it was freed.
    static bool lastPrinted();

    // True once the page was printed or saved.
    bool Impresso = false;
    int currentPage() const { return currentPage_; }
    int pageCountShown() const { return pageCount_; }
    // The page file shown; Temp_Imp.txt of the temporary folder unless set before the window is shown.
    QString pageFile;
    // Lines per page of the page shown; below 0 the layout's Linhas_Pagina_Impressao, 0 one page.
    int linesPerPage = -1;
    // Set before the window is shown, the page is drawn on a printer instead of sent raw: `canvasSetUp`
    // prepares a new printer (paper, margins), `canvasPrint` draws on the printer chosen.
    std::function<void(QPrinter& printer)> canvasSetUp;
    std::function<void(QPrinter& printer)> canvasPrint;

    QToolButton* SpeedButton1 = nullptr; // fit
    QToolButton* Btn_ZoomOut = nullptr;
    QToolButton* Btn_ZoomIn = nullptr;
    QToolButton* Btn_Config = nullptr;
    QToolButton* Btn_Salva = nullptr;
    QToolButton* Btn_Primeira = nullptr;
    QToolButton* Btn_Anterior = nullptr;
    QToolButton* Btn_Proxima = nullptr;
    QToolButton* Btn_Ultima = nullptr;
    QLineEdit* Edit_Pagina = nullptr;
    QLineEdit* Edit_PaginaTotal = nullptr;
    QToolButton* Btn_Imprimir = nullptr;
    QPlainTextEdit* Memo = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;

private slots:
    void SpeedButton1Click();
    void Btn_ZoomOutClick();
    void Btn_ZoomInClick();
    void Btn_ConfigClick();
    void Btn_SalvaClick();
    void Btn_PrimeiraClick();
    void Btn_AnteriorClick();
    void Btn_ProximaClick();
    void Btn_UltimaClick();
    void Btn_ImprimirClick();

private:
    void setFontSize(int size);
    void goToPage(int page);
    void setImpresso();
    QPrinter& canvasPrinter();
    bool chooseCanvasPrinter();
    void printCanvas();

    QStringList displayLines_; // the page file's lines without the printer codes
    QList<int> pageStarts_;    // first lines of the pages split at form feeds (no page length)
    PrintChoice printChoice_;
    int currentPage_ = 1;
    int pageCount_ = 0;
    int linesPerPage_ = 0;
    std::unique_ptr<QPrinter> canvasPrinter_;
};

// The preview being shown; null once it was freed.
inline QPointer<TFPreviewMatricial> FPreviewMatricial;
