#pragma once

#include "OSFixture.h"
#include "PageRenderer.h"
#include "RealWorkshop.h"
#include "ReportSupport.h"
#include "TempDir.h"

#include <QDir>

// Real-length names of the printed customer (contact 1), mechanic (contact 4), product 1 and service 1,
// the customer's real-length address and a real workshop's company record: a box too narrow for real
// data fails the layout check every preview passes.
inline const QString kNomeCliente = "MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA";
inline const QString kNomeMecanico = "CARLOS ROBERTO DE ALMEIDA NASCIMENTO";
inline const QString kNomeProduto = "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX";
inline const QString kNomeServico = "REVISAO DO SISTEMA DE FREIOS DIANTEIRO E TRASEIRO";

// Orders on the editor's fixture and the previews of their prints.
class PrintTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        const auto nome = [this](const char* tabela, int codigo, const QString& valor) {
            exec(QString("UPDATE %1 SET NOME = '%2' WHERE CODIGO = %3").arg(tabela, valor).arg(codigo));
        };
        nome("TBL_CLIENTE", 1, kNomeCliente);
        nome("TBL_CLIENTE", 4, kNomeMecanico);
        exec("UPDATE TBL_CLIENTE SET NOME_FANTASIA = NOME WHERE CODIGO IN (1, 4)");
        nome("TBL_PRODUTO", 1, kNomeProduto);
        nome("TBL_SERVICOP", 1, kNomeServico);
        workshop::writeCustomerAddress(1);
        workshop::writeCompany();
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OSTest::TearDown();
    }

    // Runs `open` (an opener's action that previews a print); `work` runs in the preview, which is closed
    // afterwards. Returns the pages shown.
    std::shared_ptr<const report::PageList> previewOf(const std::function<void()>& open,
                                                      const std::function<void(TFPreview*)>& work = {}) {
        std::shared_ptr<const report::PageList> pages;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            pages = p->pages();
            if (work) work(p);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pages;
    }
    // Previews `form` as its opener does (Abre_Form mode 3).
    std::shared_ptr<const report::PageList> preview(TFImpModelo* form,
                                                    const std::function<void(TFPreview*)>& work = {}) {
        return previewOf([form] { Abre_Form(form, 3); }, work);
    }

    // Previews `form`, saves it as PDF from the preview and returns the PDF's text.
    QString pdf(TFImpModelo* form, std::shared_ptr<const report::PageList>* pages = nullptr) {
        const QString base = dir.file(QString("impressao%1").arg(++pdfs));
        auto shown = preview(form, [&](TFPreview* p) {
            dialogs.save = {base, 1};
            QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        });
        if (pages) *pages = shown;
        return runProgram("pdftotext", {"-layout", base + ".pdf", "-"});
    }

    // One page as a picture, kept with the test run.
    static void keepPage(const report::PageList& pages, const QString& name) {
        const QString folder = VELK_BINARY_DIR "/test-artifacts";
        QDir().mkpath(folder);
        EXPECT_TRUE(report::PageRenderer::image(pages.page(0), 110).save(folder + "/" + name + ".png"));
    }

    static int count(const QString& text, const QString& what) { return int(text.count(what)); }

    ReportDialogs dialogs;
    TempDir dir;
    int pdfs = 0;
    ScopedValue<QString> savedNumber{Numero_Relatorio};
    ScopedValue<QString> savedSubject{Assunto_Relatorio};
    ScopedValue<QString> savedEmail{Email_Relatorio};
    ScopedValue<QString> savedCustomer{Cliente_Relatorio};
};
