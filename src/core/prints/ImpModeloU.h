#pragma once

#include "TFormU.h"

#include "Label.h"
#include "Query.h"
#include "QueryDataSource.h"
#include "Report.h"
#include "ShapeItem.h"
#include "SystemDataItem.h"
#include "Transaction.h"

#include <QPointer>

#include <array>

class TFPreview;

// Base of every printed report (TFImp + subject). It holds the report Qr with the design defaults,
// the title band (company logo, name and data lines, title, date, time, page), the page footer with
// the configured text, the company row qryDados on the form's own transaction, the screen-rights
// check at creation and the preview. A derived report only adds its bands, fields and events; an
// event it redefines calls the base one first.
//
// Opened with Abre_Form(form, 3): RunPreview shows the preview and returns when it was closed; the
// form is then closed and frees itself with its preview. FPreview->Impresso (or
// TFPreview::lastPrinted()) tells whether the report was printed or exported.
class TFImpModelo : public TForm {
    Q_OBJECT
public:
    explicit TFImpModelo(QWidget* parent = nullptr);
    ~TFImpModelo() override;

    report::Report Qr;

    report::Band* TitleBand1 = nullptr;
    report::QueryImageField* QRXDBImage1 = nullptr; // LOGOTIPO
    report::QueryDataField* qr_nomemp = nullptr;    // RAZAOSOCIAL
    report::Label* qr_dadosemp_1 = nullptr;
    report::Label* qr_dadosemp_2 = nullptr;
    report::Label* qr_dadosemp_3 = nullptr;
    report::Label* lbTitulo = nullptr;
    report::SystemDataItem* QRSysData1 = nullptr; // "Data: "
    report::SystemDataItem* QRSysData2 = nullptr; // "Hora: "
    report::SystemDataItem* QRSysData3 = nullptr; // "Pág.: "
    report::Label* lbEmpresa = nullptr;           // never printed

    report::Band* PageFooterBand1 = nullptr;
    report::ShapeItem* QRXShape5 = nullptr;
    report::Label* lbRodape = nullptr;

    db::Transaction ibtPrincipal;
    db::Query qryDados;

    // The footer text of the report being generated (configuration item TEXTO_RODAPE).
    QString Rodape_Relatorio;

    // Sets up the preview, generates the report into it and shows it; returns once it was closed.
    void RunPreview() override;
    // The preview of this form; null before RunPreview and once it was freed.
    TFPreview* preview() const;

    // ---- Plain rules of the base -------------------------------------------------------------
    struct CompanyData {
        QString endereco, bairro, cidade, uf, cep, cgc, fone1, fone2, celular, email;
    };
    // The three company lines of the title band; an empty field leaves out its piece and its prefix.
    static std::array<QString, 3> companyLines(const CompanyData& data);
    // The paper of the Config.ini text: "A4", "Carta" (Letter 216 x 279 mm) or "Ofício" (Legal code,
    // 216 x 329 mm), first match wins; any other text leaves the page as designed.
    static void applyPaper(report::PageSetup& page, const QString& papel);

protected:
    // The rights check: a refused form shows why and is marked refused (never previewed).
    void FormCreate() override;
    // Commits and switches off ibtPrincipal.
    void FormClose() override;

    // Report events, bound by the base. A derived report redefines one and calls the base first.
    // Before the report is generated for the preview: paper, title, the preview window.
    virtual void QrPreview();
    // Each generation (preview, print, export): company row, footer text, Impressao_NP emptied.
    // Derived reports open their queries here, after the base.
    virtual void QrBeforePrint();
    // The company lines; derived reports set lbTitulo here, after the base.
    virtual void TitleBand1BeforePrint(report::Band& band, bool& printBand);
    // The footer line and text across the band.
    virtual void PageFooterBand1BeforePrint(report::Band& band, bool& printBand);
    virtual void QrAfterPrint();
    virtual void qryDadosAfterOpen() {}

private:
    QPointer<TFPreview> preview_;
};
