/*
 * Drives the three order report dialogs as a user would: it chooses filters, types dates, presses
 * "OK" and reads the preview that opens. `dialog` opens a window, `ok` runs a report to the end
 * and returns its pages and query rows, and `refused` covers the presses that must stop with a
 * message. `after`, `line` and the text searches then find the printed figures by their place on
 * the page. The amounts expected in the tests are worked out from the orders of SetUp, so a price
 * changed there has to be followed through the totals.
 */
#include "ChoiceInput.h"
#include "ImpListOSsintU.h"
#include "ImpLucroOSU.h"
#include "ImpServicoCliU.h"
#include "OSFixture.h"
#include "OrderReportInput.h"
#include "PageRenderer.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelListagemOSU.h"
#include "RelLucroOSU.h"
#include "RelServicoCliU.h"
#include "ReportSupport.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Orders of 2024 (today 20/05/2024):
//  1 MARIA SOUZA, ABC-1234, paid on 12/05, mechanic CARLOS: part 2 x 25 (cost 15 each), service 40
//    with a commission of 4,00, the sellers' commission 2,50.
//  2 MARIA SOUZA, XYZ-0001, marked paid without a payment date, still open: service 30.
//  3 D'ARC, QTE-0005, not paid, courtesy: part 1 x 10.
//  4 and 5 two contacts named JOSE ROBERTO DE ALMEIDA NASCIMENTO, one order each (service 20 and 22), not
//  paid.
class OrderReportsTest : public OSTest {
protected:
    // The base rows come first, since the statements below update or refer to contact 4, service 1
    // and other records that are not created here.
    void SetUp() override {
        OSTest::SetUp();
        workshop::writeCompany();
        // a real-length service name
        exec(
            "UPDATE TBL_SERVICOP SET NOME = 'TROCA DE OLEO E FILTROS DO MOTOR COM REVISAO' WHERE CODIGO = 1");
        // Without these rights a dialog could be refused at opening, which `dialog` reports as a
        // failure.
        for (int screen : {TFRelListagemOS::kScreen, TFRelLucroOS::kScreen, TFRelServicoCli::kScreen})
            setRights(screen, "X", "X", "X", "X");
        exec("UPDATE TBL_CLIENTE SET CH_COD_CATEG = 3 WHERE CODIGO = 4");
        contact(5, "DARC", "", "", "'V', 0, 0", "N");
        exec("UPDATE TBL_CLIENTE SET NOME = 'D''ARC', NOME_FANTASIA = 'D''ARC' WHERE CODIGO = 5");
        contact(6, "JOSE ROBERTO DE ALMEIDA NASCIMENTO", "", "", "'V', 0, 0", "N");
        // The same name under a second code shows whether a report filters by the name or by one
        // contact's code.
        contact(7, "JOSE ROBERTO DE ALMEIDA NASCIMENTO", "", "", "'V', 0, 0", "N");
        vehicle(5, "QTE-0005", 5, "FIAT", "PALIO");
        vehicle(6, "JOS-0006", 6, "FIAT", "UNO");
        vehicle(7, "JOS-0007", 7, "FIAT", "UNO");

        // DATAPAG is set here and left out of order 2, although both have PAG 'S'. The filters go
        // by PAG and the listing's totals by the date, and this pair of orders keeps the two rules
        // apart.
        order(1, "PAG = 'S', DATAPAG = '2024-05-12', DATAIN = '2024-05-10', DATAOUT = '2024-05-12', "
                 "CHMECANICO = 4");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO, PRECO_CUSTO) VALUES (1, 1, 2, 25, 15)");
        // This row must exist before the commission insert, which looks up its CODIGO through CHOS
        // = 1. Ten per cent of 40 gives the 4,00 of the profit report.
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 40)");
        // The commissions as the commission and seller rows keep them.
        exec("INSERT INTO TBL_SERVFUNC (CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) "
             "SELECT CODIGO, 4, 10 FROM TBL_SERVICO WHERE CHOS = 1");
        // The seller earns 5 per cent of the parts, 2 x 25 = 50, which makes 2,50, and nothing on
        // the services.
        exec("INSERT INTO TBL_VENDEDORES_OS (CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, PERC_COMISSAO_SERV) "
             "VALUES (1, 4, 5, 0)");
        order(2, "PAG = 'S', DATAIN = '2024-05-15', CHVEICULO = 4");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (2, 1, 1, 30)");
        order(3,
              "CHCLIENTE = 5, CHVEICULO = 5, CORTESIA = 'S', DATAIN = '2024-06-01', DATAOUT = '2024-06-02'");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (3, 1, 1, 10)");
        order(4, "CHCLIENTE = 6, CHVEICULO = 6, DATAIN = '2024-04-01', DATAOUT = '2024-04-01'");
        // DT_INCLUSAO is given for orders 4 and 5 because the services report is later limited to
        // April. The services of orders 1 and 2 are inserted without naming a date.
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, DT_INCLUSAO) VALUES (4, 1, 1, 20, "
             "'2024-04-01')");
        order(5, "CHCLIENTE = 7, CHVEICULO = 7, DATAIN = '2024-04-02', DATAOUT = '2024-04-02'");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, DT_INCLUSAO) VALUES (5, 1, 1, 22, "
             "'2024-04-03')");
    }

    // The form has no parent, so the test that asked for it must delete it.
    template <class T> T* dialog() {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->show();
        // Keyboard focus belongs to the active window, and the `hasFocus` checks in the tests
        // would fail without this activation.
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    static void pick(QComboBox* combo, const QString& text) { input::pick(combo, text); }
    // Dates are typed as digits alone, day, month and year: "01052024" is 01/05/2024. Fewer digits
    // leave the date incomplete.
    static void typeDates(OrderReportDialog* f, const QString& inicio, const QString& fim) {
        input::typeDates(f, inicio, fim);
    }
    // Presses "OK" and keeps what the preview showed: the pages, the rows of the dialog's query (`field`)
    // and whether that query stayed open under the preview.
    struct Shown {
        // Shared ownership keeps the pages readable after the preview has closed.
        std::shared_ptr<const report::PageList> pages;
        QStringList rows;
        QString sql;
        bool openUnderPreview = false;
    };
    // The script is prepared before "OK" is clicked because the preview is handled while that
    // click is still in progress. `work` is an optional step on the open preview, such as
    // printing.
    Shown ok(OrderReportDialog* f, const char* field, const std::function<void(TFPreview*)>& work = {}) {
        Shown s;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            // A failed ASSERT leaves this lambda alone: `ok` goes on and returns with `pages`
            // still null, which is why several tests assert `pages` before using it.
            ASSERT_NE(p, nullptr);
            s.pages = p->pages();
            s.sql = f->qryPrincipal.SQL();
            // Read while the preview is still up and before the rows are walked. After the click
            // the query is expected to be closed, so its rows can be collected only here.
            s.openUnderPreview = f->qryPrincipal.Active();
            // First() rewinds the query, so the rows are complete wherever drawing the pages left
            // the cursor.
            for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
                s.rows << f->qryPrincipal.FieldByName(field).AsString();
            // Runs before Escape, since the buttons it presses belong to the open preview.
            if (work) work(p);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Objects released with deleteLater wait for an event loop. Sending those events now
        // removes them before the next step of the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f->qryPrincipal.Active()) << "closed after the preview";
        return s;
    }
    // The text drawn right after `label` (the value of a summary label).
    static QString after(const report::PageList& pages, const QString& label) {
        // Relies on drawing order: the value has to be drawn directly after its label, wherever it
        // stands on the page.
        const auto texts = allTexts(pages);
        // Stops one short of the end because the text after the match is returned. An empty list
        // ends the loop at once.
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].text == label) return texts[i + 1].text;
        // The label goes into the result so that a failed comparison says what was missing.
        return "<" + label + " not printed>";
    }
    // The texts drawn on the row of `first` (a text left of 80 mm), left to right.
    static QStringList line(const report::PageList& pages, const QString& first) {
        // The first match decides the row. The limit on the left position keeps an equal text in a
        // column further right, such as a quantity, from being taken for the order number.
        const auto texts = allTexts(pages);
        for (const TextAt& t : texts) {
            if (t.text != first || t.rect.left() > 80) continue;
            std::vector<TextAt> row;
            // Tops less than half a millimetre apart count as one row. The page is compared too,
            // since the same height occurs on each page.
            for (const TextAt& u : texts)
                if (u.page == t.page && qAbs(u.rect.top() - t.rect.top()) < 0.5 &&
                    u.rect.left() >= t.rect.left())
                    row.push_back(u);
            // Texts may be drawn in another order than they are read, so the row is sorted by its
            // left edge before the figures are compared.
            std::sort(row.begin(), row.end(),
                      [](const TextAt& a, const TextAt& b) { return a.rect.left() < b.rect.left(); });
            QStringList out;
            for (const TextAt& u : row)
                out << u.text;
            return out;
        }
        // A missing row gives an empty list, which stays empty after `mid` and fails the
        // comparison without an index error.
        return {};
    }
    // Presses "OK" expecting a refusal: the message, no preview, the focus on `input`.
    void refused(OrderReportDialog* f, const QString& message, QWidget* input) {
        // The expected message is registered before the click, because the prompt comes up during
        // it.
        prompter.expect(message);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Zero pending means that the message was really shown. A press that passed silently would
        // leave it waiting.
        EXPECT_EQ(prompter.pending(), 0);
        // `focusWidget` asks the dialog which of its children holds the focus, so the answer does
        // not depend on the window being active.
        EXPECT_EQ(f->focusWidget(), input) << message.toStdString();
        EXPECT_FALSE(f->qryPrincipal.Active());
    }

    // Setting `printToPdf` before pressing the print button sends the output to that file, where
    // the tests can read the text back.
    ReportDialogs dialogs;
    TempDir dir;
};

} // namespace

// Every filter is switched on with nothing filled in, then one input is put right at a time. Each
// refusal therefore shows which check comes next: dates, customer, mechanic, plate.
TEST_F(OrderReportsTest, ListingChecksComeInOrder) {
    auto* f = dialog<TFRelListagemOS>();
    // The inputs of a filter stay disabled until its second option is chosen, which also moves the
    // focus to the first of them.
    EXPECT_FALSE(f->cbCliente->isEnabled());
    EXPECT_FALSE(f->edDataInicial->isEnabled());
    choose(f->rgPeriodo, 1);
    EXPECT_TRUE(f->edDataInicial->hasFocus());
    choose(f->rgCliente, 1);
    EXPECT_TRUE(f->cbCliente->hasFocus());
    EXPECT_EQ(f->cbCliente->currentIndex(), -1) << "nothing chosen at opening";
    choose(f->rgFuncionario, 1);
    choose(f->rgVeiculo, 1);
    typeDates(f, "31052024", "01052024");
    refused(f, "Data inicial maior que data final!", f->edDataInicial);
    // The final date has no year. It is refused as invalid, and the focus goes to that field and
    // not to the initial date.
    typeDates(f, "01052024", "3105");
    refused(f, "Data inválida!", f->edDataFinal);
    typeDates(f, "01052024", "31052024");
    refused(f, "Informar o Cliente !", f->cbCliente);
    pick(f->cbCliente, "MARIA SOUZA");
    refused(f, "Informar o Funcionário !", f->cbFuncionario);
    // The list offers the mechanic alone, although the fixture holds several other contacts.
    EXPECT_EQ(f->cbFuncionario->count(), 1);
    pick(f->cbFuncionario, "CARLOS MECANICO");
    refused(f, "Informar a Placa do Veículo !", f->cbVeiculo);
    pick(f->cbVeiculo, "ABC-1234");
    // Order 2 has the same customer and also came in during May, but its plate differs and it has
    // no mechanic, so order 1 remains.
    const Shown s = ok(f, "CODIGO");
    EXPECT_TRUE(s.openUnderPreview);
    EXPECT_EQ(s.rows, QStringList{"1"});
    delete f;
}

TEST_F(OrderReportsTest, ProfitAndServicesChecksComeInOrder) {
    auto* f = dialog<TFRelLucroOS>();
    EXPECT_EQ(f->rgPagamento->index(), 2);
    choose(f->rgNumero, 1);
    EXPECT_TRUE(f->edNumero->hasFocus());
    choose(f->rgPeriodo, 1);
    choose(f->rgCliente, 1);
    choose(f->rgVeiculo, 1);
    // The dates are wrong from the start, yet the first refusal is about the number: it is checked
    // before the period.
    typeDates(f, "02012024", "01012024");
    refused(f, "Informe o número da O.S.!", f->edNumero);
    f->edNumero->setFocus();
    QTest::keyClicks(f->edNumero, "1");
    refused(f, "Data inicial maior que data final!", f->edDataInicial);
    typeDates(f, "01012024", "31122024");
    refused(f, "Informar o Cliente !", f->cbCliente);
    pick(f->cbCliente, "MARIA SOUZA");
    refused(f, "Informar a Placa do Veículo !", f->cbVeiculo);
    pick(f->cbVeiculo, "ABC-1234");
    // Number, period, customer and plate all fit order 1, so the filters work together without
    // hiding it.
    EXPECT_EQ(ok(f, "CODIGO").rows, QStringList{"1"});
    delete f;

    auto* s = dialog<TFRelServicoCli>();
    choose(s->rgPeriodo, 1);
    // No customer is involved here. The services dialog applies the same check on the order of the
    // dates.
    typeDates(s, "05042024", "01042024");
    refused(s, "Data inicial maior que data final!", s->edDataInicial);
    delete s;
}

TEST_F(OrderReportsTest, ListingTotalsFollowThePaymentDate) {
    auto* f = dialog<TFRelListagemOS>();
    // "Pagas" and "Não Pagas" clear each other; both may stay unticked.
    QTest::mouseClick(f->ckPagas, Qt::LeftButton, {}, QPoint(4, f->ckPagas->height() / 2));
    // The click lands near the left edge, on the box itself. A Qt check box answers on its box and
    // label, and the middle of a wide one may be empty.
    QTest::mouseClick(f->ckNaoPagas, Qt::LeftButton, {}, QPoint(4, f->ckNaoPagas->height() / 2));
    EXPECT_TRUE(f->ckNaoPagas->isChecked());
    EXPECT_FALSE(f->ckPagas->isChecked());
    QTest::mouseClick(f->ckPagas, Qt::LeftButton, {}, QPoint(4, f->ckPagas->height() / 2));
    EXPECT_FALSE(f->ckNaoPagas->isChecked());
    // A second click on the ticked box clears it, so the listing below runs without a payment
    // filter.
    QTest::mouseClick(f->ckPagas, Qt::LeftButton, {}, QPoint(4, f->ckPagas->height() / 2));
    EXPECT_FALSE(f->ckPagas->isChecked() || f->ckNaoPagas->isChecked());
    EXPECT_FALSE(f->rgTipo->button(1)->isEnabled()) << "\"Analítico\" is off";

    // Every order, by customer name descending.
    choose(f->rgOrdem, 1);
    QTest::mouseClick(f->btnDesc, Qt::LeftButton);
    EXPECT_EQ(f->Lbl_Ordem->text(), "Descendente");
    Shown s = ok(f, "CODIGO", [this](TFPreview* p) {
        dialogs.printToPdf = dir.file("listagem.pdf");
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
    });
    // Orders 1 and 2 have the same customer name, so the sort by name does not settle which comes
    // first. Sorting the pair makes the comparison independent of that.
    QStringList primeiras = s.rows.mid(0, 2);
    primeiras.sort();
    EXPECT_EQ(primeiras, (QStringList{"1", "2"})); // MARIA SOUZA first
    EXPECT_EQ(s.rows.size(), 5);
    ASSERT_TRUE(s.pages);
    EXPECT_EQ(after(*s.pages, "Total de OS:"), "5");
    // Paid: order 1 only (90,00); order 2 is marked paid without a date.
    EXPECT_EQ(after(*s.pages, "Total Pago:"), "90,00");
    // Orders 2 to 5 add up to 30 + 10 + 20 + 22 = 82. The courtesy order counts here, unlike in
    // the profit report.
    EXPECT_EQ(after(*s.pages, "Total Não Pago:"), "82,00");
    // The last "-" makes pdftotext write to its standard output, and -layout keeps the columns in
    // their places.
    const QString text = runProgram("pdftotext", {"-layout", dir.file("listagem.pdf"), "-"});
    for (const char* t : {"Listagem de O.S.", "O.S.", "Data Ent.", "Placa", "Cliente", "Vl. Prod.",
                          "Vl. Serv.", "Total", "Dt. Pag", "D'ARC", "12/05/2024", "Total Não Pago:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    // Saving an image does not create folders, so the directory has to exist first.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(s.pages->page(0), 110)
                    .save(VELK_BINARY_DIR "/test-artifacts/service_orders_listagem_pagina1.png"));

    // Nothing paid among the orders not paid: the paid sum has no digit before the point.
    QTest::mouseClick(f->ckNaoPagas, Qt::LeftButton, {}, QPoint(4, f->ckNaoPagas->height() / 2));
    s = ok(f, "CODIGO");
    EXPECT_EQ(s.rows.size(), 3); // 3, 4 and 5
    EXPECT_EQ(after(*s.pages, "Total Pago:"), ",00");
    // Order 2 is marked paid and drops out of this filter, which leaves 10 + 20 + 22 = 52. Without
    // the filter its 30 was in the unpaid sum.
    EXPECT_EQ(after(*s.pages, "Total Não Pago:"), "52,00");
    delete f;
}

TEST_F(OrderReportsTest, QuotedAndSharedNamesAreFilteredAsValues) {
    auto* f = dialog<TFRelListagemOS>();
    choose(f->rgCliente, 1);
    pick(f->cbCliente, "D'ARC");
    EXPECT_EQ(ok(f, "CODIGO").rows, QStringList{"3"});
    // Two contacts of one name: the name matches both.
    pick(f->cbCliente, "JOSE ROBERTO DE ALMEIDA NASCIMENTO");
    // A filter on the code of the picked contact would find just one of these orders.
    EXPECT_EQ(ok(f, "CODIGO").rows, (QStringList{"4", "5"}));
    delete f;

    auto* l = dialog<TFRelLucroOS>();
    choose(l->rgCliente, 1);
    pick(l->cbCliente, "D'ARC");
    EXPECT_TRUE(ok(l, "CODIGO").rows.isEmpty()) << "a courtesy order";
    delete l;
}

TEST_F(OrderReportsTest, ProfitPerOrderAndItsTotals) {
    auto* f = dialog<TFRelLucroOS>();
    // Printing happens inside the preview, so the PDF exists by the time `ok` returns.
    Shown s = ok(f, "CODIGO", [this](TFPreview* p) {
        dialogs.printToPdf = dir.file("lucro.pdf");
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
    });
    EXPECT_EQ(s.rows, (QStringList{"1", "2", "4", "5"})) << "no courtesy order";
    ASSERT_TRUE(s.pages);
    EXPECT_GT(s.pages->page(0).sizeMm.width(), s.pages->page(0).sizeMm.height()) << "landscape";
    // Order 1: parts 50 - cost 30 = 20; services 40 - commission 4 = 36; total 20 + 36 - seller 2,50.
    EXPECT_EQ(line(*s.pages, "1").mid(4),
              (QStringList{"30,00", "50,00", "20,00", "40,00", "4,00", "36,00", "2,50", "53,50"}));
    // Order 2 has no commission rows: the kept sums are 0.
    EXPECT_EQ(line(*s.pages, "2").mid(4),
              (QStringList{"0,00", "0,00", "0,00", "30,00", "0,00", "30,00", "0,00", "30,00"}));
    // `mid(1)` drops the label, as `mid(4)` drops the texts before the amounts in the rows above.
    // Services are 40 + 30 + 20 + 22 = 112, less the commission of 4 makes 108, and the total is
    // 20 + 108 - 2,50 = 125,50, which equals the sum of the four orders: 53,50 + 30 + 20 + 22.
    EXPECT_EQ(line(*s.pages, "Totais.......:").mid(1),
              (QStringList{"30,00", "50,00", "20,00", "112,00", "4,00", "108,00", "2,50", "125,50"}));
    const QString text = runProgram("pdftotext", {"-layout", dir.file("lucro.pdf"), "-"});
    for (const char* t :
         {"Relatório de Lucro com O.S.", "D.Comissão Func.", "D. Comissão Vend.", "Lucro Total",
          "Legenda:", "- D.Comissão Vend.: Comissão dos vendedores sobre a O.S.", "125,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(s.pages->page(0), 110)
                    .save(VELK_BINARY_DIR "/test-artifacts/service_orders_lucro_pagina1.png"));
    delete f;

    // One number, paid only: order 2 is "S" too.
    f = dialog<TFRelLucroOS>();
    choose(f->rgPagamento, 0);
    // Order 2 has no payment date and is still selected: this filter reads the mark, while the
    // listing's paid total reads the date.
    EXPECT_EQ(ok(f, "CODIGO").rows, (QStringList{"1", "2"}));
    choose(f->rgNumero, 1);
    QTest::keyClicks(f->edNumero, "2");
    EXPECT_EQ(ok(f, "CODIGO").rows, QStringList{"2"});
    delete f;
}

TEST_F(OrderReportsTest, ServicesOfTheFirstContactAndThePeriodLine) {
    auto* f = dialog<TFRelServicoCli>();
    EXPECT_EQ(f->rgCliente->index(), 0);
    EXPECT_EQ(f->rgPeriodo->index(), 0);
    // "Selecionar" without a pick takes the first name (CARLOS MECANICO: no services).
    choose(f->rgCliente, 1);
    // The listing dialog opens its customer list with nothing chosen and refuses to go on. This
    // one falls back to the first name, so there is no refusal to test.
    EXPECT_EQ(f->cbCliente->currentText(), "CARLOS MECANICO");
    Shown s = ok(f, "NUM_OS");
    // An empty result still opens the preview, with the sum and the period line printed.
    EXPECT_TRUE(s.rows.isEmpty());
    EXPECT_EQ(after(*s.pages, "Soma dos Serviços:"), ",00");
    EXPECT_FALSE(textsEqual(*s.pages, "Período: TODOS ").empty());

    // Every customer in April, newest first by default.
    choose(f->rgCliente, 0);
    choose(f->rgPeriodo, 1);
    typeDates(f, "01042024", "30042024");
    s = ok(f, "NUM_OS", [this](TFPreview* p) {
        dialogs.printToPdf = dir.file("servicos.pdf");
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
    });
    // The services date from 01/04 and 03/04, so order 5 comes before order 4. Their sum is 20 +
    // 22 = 42.
    EXPECT_EQ(s.rows, (QStringList{"5", "4"}));
    EXPECT_EQ(after(*s.pages, "Soma dos Serviços:"), "42,00");
    EXPECT_FALSE(textsEqual(*s.pages, "Período: 01/04/2024 a 30/04/2024").empty());
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(s.pages->page(0), 110)
                    .save(VELK_BINARY_DIR "/test-artifacts/service_orders_servicos_pagina1.png"));
    // Descending with no key keeps the newest first.
    QTest::mouseClick(f->btnDesc, Qt::LeftButton);
    EXPECT_EQ(ok(f, "NUM_OS").rows, (QStringList{"5", "4"}));
    QTest::mouseClick(f->btnAsc, Qt::LeftButton);
    // Once a key is chosen the direction counts: ascending by date puts 01/04 before 03/04 and
    // turns the rows round.
    choose(f->rgOrdem, 0);
    EXPECT_EQ(ok(f, "NUM_OS").rows, (QStringList{"4", "5"}));
    // The file was written by the April print above. The later runs did not print, so it still
    // holds that report.
    const QString text = runProgram("pdftotext", {"-layout", dir.file("servicos.pdf"), "-"});
    for (const char* t : {"Listagem de Serviços Realizados (O.S.)", "Num O.S", "Vl. S/Desc.", "Vl. C/Desc.",
                          "JOSE ROBERTO DE ALMEIDA NASCIMENTO",
                          "TROCA DE OLEO E FILTROS DO MOTOR COM REVISAO", "Soma dos Serviços:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    delete f;
}

// At the limits of what the windows take (line amounts of 9.999.999,99, an order's total past ten million,
// a paid sum past twenty million) the listing, the profit and the services prints keep every figure whole
// in its box (the layout check every preview passes).
TEST_F(OrderReportsTest, AtTheirLimitsTheOrderPrintsKeepTheirFiguresWhole) {
    // Price and cost are equal, so the profit on parts is zero while both columns carry the
    // largest amount.
    exec("UPDATE TBL_PECA SET QTD = 1, PRECO = 9999999.99, PRECO_CUSTO = 9999999.99 WHERE CHOS = 1");
    exec("UPDATE TBL_SERVICO SET QTD = 1, PRECO = 9999999.99 WHERE CHOS IN (1, 4)");
    // The date alone moves order 4 into the paid sum; PAG is not touched. With order 1 at
    // 19.999.999,98 and order 4 at 9.999.999,99 the sum is 29.999.999,97.
    exec("UPDATE TBL_OS SET DATAPAG = '2024-05-15' WHERE CODIGO = 4");
    const struct {
        const char* relatorio;
        // The three dialogs have different types, so they are opened through functions that return
        // their common base.
        std::function<OrderReportDialog*()> abre;
        QStringList inteiros;
    } relatorios[] = {
        {"listing", [this] { return dialog<TFRelListagemOS>(); }, {"19.999.999,98", "29999999,97"}},
        {"profit", [this] { return dialog<TFRelLucroOS>(); }, {"9.999.999,99", "19.000.051,98"}},
        {"services", [this] { return dialog<TFRelServicoCli>(); }, {"9.999.999,99"}},
    };
    for (const auto& r : relatorios) {
        SCOPED_TRACE(r.relatorio);
        OrderReportDialog* f = r.abre();
        const Shown s = ok(f, "CODIGO");
        ASSERT_TRUE(s.pages);
        // The comparison is with a whole printed text, so a figure that was cut short or split in
        // two would not be found.
        for (const QString& inteiro : r.inteiros)
            EXPECT_FALSE(textsEqual(*s.pages, inteiro).empty()) << inteiro.toStdString();
        delete f;
    }
}
