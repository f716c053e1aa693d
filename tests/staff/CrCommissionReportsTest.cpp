/*
 * Drives the commission report dialogs as a user does, with radio choices, typed dates and a click
 * on OK, and checks the preview, the PDF text or the refusal that follows. A test opens its form
 * with dialog, fills it, and calls ok when a preview should come or refused when a message should.
 * Rows and pages are collected while the modal preview stands, because the dialog closes its
 * queries afterwards. Expected amounts are summed by the database through soma and compared with
 * the printed ones. The last test opens the forms from the menu table instead.
 */
#include "ChoiceInput.h"
#include "CmCommissionFixture.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpSalFuncU.h"
#include "Label.h"
#include "ModalScript.h"
#include "OrderReportInput.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "PrincipalMenuTable.h"
#include "QueryRows.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RegistraStaffU.h"
#include "RelSalFuncU.h"
#include "ReportExport.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The commission rows of the fixture, the employee lines of two closed orders for the closed-order
// report, and a second payment of each kind so a payment code has something to leave out.
class CrReportsTest : public CmCommissionTest {
protected:
    void SetUp() override {
        CmCommissionTest::SetUp();
        workshop::writeCompany();
        for (int screen : {62, 209, 210})
            setRights(screen, "X", "X", "X", "X");
        Registra_Staff();
        exec("UPDATE TBL_SERVICO SET CHMECANICO = 601, PR_MEC = PRECO, PERC_COMISSAO = 10, VLCOMISSAO = "
             "PRECO / 10 "
             "WHERE CODIGO IN (12, 13)");
        exec("UPDATE TBL_SERVICO SET CHMECANICO = 602, PR_MEC = PRECO, PERC_COMISSAO = 10, VLCOMISSAO = "
             "PRECO / 10 "
             "WHERE CODIGO = 14");
    }
    // A second payment of each kind: BETO's row 104 and DIEGO's sale row 204.
    void segundoPagamento() {
        // Paying row 104 moves it from the open employee report to the paid one, where 105 stands
        // under payment 1 and 104 under payment 2.
        exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (2, 602, 2, "
             "1)");
        exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 2 WHERE CODIGO = 104");
        // Payment 2 takes a sale row but no order row, so asking for code 2 leaves the salesperson
        // report without its order section.
        exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (2, 612, 1)");
        exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 2 WHERE CODIGO = 204");
    }
    // Widgets waiting for deleteLater are destroyed here, before the base class takes down what
    // they may still use.
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CmCommissionTest::TearDown();
    }

    // Opens the form with nothing preset. The caller owns it and deletes it at the end of the
    // test.
    template <class T> T* dialog() {
        T* f = open<T>([](T&) {});
        EXPECT_FALSE(f->Refused());
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    static void pick(QComboBox* combo, const QString& text) { input::pick(combo, text); }
    // Dates are typed as bare digits, day first: 31052024 stands for 31/05/2024.
    static void typeDates(OrderReportDialog* f, const QString& inicio, const QString& fim) {
        input::typeDates(f, inicio, fim);
    }
    // "OK" with a preview expected: the pages, and the key column of each query's rows under it.
    struct CrShown {
        // The shared pointer keeps the pages alive after the preview that made them is deleted.
        std::shared_ptr<const report::PageList> pages;
        QStringList rows, rowsOS;
        QString vendas, ordens, total;
    };
    // The handler is queued before the click because the click does not return until the modal
    // preview closes. Inside the handler the queries are still open and can be walked; once it has
    // run, both must be inactive. `field` names the column to collect, for reports whose rows are
    // better told apart by something other than CODIGO.
    CrShown ok(CommissionReportDialog* f, const char* field = "CODIGO") {
        CrShown s;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            // The assertion leaves just this lambda. After a failure ok still returns, with
            // s.pages null.
            ASSERT_NE(p, nullptr);
            s.pages = p->pages();
            for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
                s.rows << f->qryPrincipal.FieldByName(field).AsString();
            // A report without an order query leaves it closed, and rowsOS then stays empty.
            if (f->qryOS.Active())
                for (f->qryOS.First(); !f->qryOS.Eof(); f->qryOS.Next())
                    s.rowsOS << f->qryOS.FieldByName(field).AsString();
            // Closing comes last: it lets the click return, after which the dialog closes the
            // queries read above.
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f->qryPrincipal.Active()) << "closed after the preview";
        EXPECT_FALSE(f->qryOS.Active());
        return s;
    }
    // The message is announced before the click, and a pending count of 0 proves that it was
    // shown. `input` is the widget that must end up with the focus; pass null when no field can
    // take it. The query must be inactive even when it ran and found no rows.
    void refused(CommissionReportDialog* f, const QString& message, QWidget* input) {
        prompter.expect(message);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        if (input) EXPECT_EQ(f->focusWidget(), input) << message.toStdString();
        EXPECT_FALSE(f->qryPrincipal.Active());
    }
    // The database's sum, as the reports print amounts.
    QString soma(const QString& sql) {
        const QStringList r = queryRows(Modulo->Conect, sql);
        if (r.isEmpty()) return {};
        // As the data layer writes it, with either decimal mark.
        const double valor = QString(r.first()).replace(',', '.').toDouble();
        // The Brazilian form has dots between thousands and a decimal comma, so 1234.5 becomes
        // 1.234,50, which is what the patterns on the PDF text capture.
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2);
    }
    // The text of the pages as a PDF reader finds it, and the first page kept as a picture.
    QString pdf(const report::PageList& pages, const QString& name) {
        const QString path = dir.file(name + ".pdf");
        report::exportPdf(pages, path);
        const QString folder = VELK_BINARY_DIR "/test-artifacts";
        QDir().mkpath(folder);
        EXPECT_TRUE(report::PageRenderer::image(pages.page(0), 110).save(folder + "/" + name + ".png"));
        // With -layout pdftotext keeps an amount on the line of its label, which the patterns for
        // the totals rely on. The program must be installed for these tests to pass.
        return runProgram("pdftotext", {"-layout", path, "-"});
    }
    static int crCount(const report::PageList& pages, const QString& text) {
        return int(textsEqual(pages, text).size());
    }

    TempDir dir;
};

// Each value of `totais` follows "Total Geral......:" on a line of the text, in that order.
void crExpectGroupTotals(const QString& text, const QStringList& totais) {
    QStringList vistos;
    // Captures digits and dots up to a comma and two decimals, so 1.234,56 is taken whole. The
    // full list is compared, so a missing, extra or reordered group fails too.
    const QRegularExpression re("Total Geral\\.{6}:\\s+([\\d.]*,\\d\\d)");
    for (auto it = re.globalMatch(text); it.hasNext();)
        vistos << it.next().captured(1);
    EXPECT_EQ(vistos, totais) << text.toStdString();
}

} // namespace

// Goes through the refusals one by one, mending each before provoking the next, and ends with a
// report that opens.
TEST_F(CrReportsTest, ChecksComeInOrderAndTheDatesAreComparedEvenWithTodos) {
    auto* f = dialog<TFRelSalFunc>();
    EXPECT_EQ(f->windowTitle(), "Comissões em aberto " + Termo_Profissionais + " (Serviços)");
    EXPECT_EQ(f->rgPessoa->title(), Termo_Profissional + " (Nome)");
    EXPECT_EQ(f->rgPessoa->index(), 0);
    EXPECT_FALSE(f->cbPessoa->isEnabled());
    EXPECT_EQ(f->cbPessoa->count(), 2) << "the flagged employees, ANA PAULA RODRIGUES DA SILVA and BETO";
    EXPECT_EQ(f->cbPessoa->currentIndex(), -1);
    EXPECT_EQ(f->lbOrdem->text(), "Ordenado por:");
    EXPECT_EQ(f->rgStatus->title(), "Status do Serviço");

    // The date fields are disabled under choice 0, so the reversed pair is typed under choice 1
    // and the choice then put back. The dates keep their text and are still compared: 31/05 is
    // later than 01/05.
    choose(f->rgPeriodo, 1);
    typeDates(f, "31052024", "01052024");
    choose(f->rgPeriodo, 0);
    EXPECT_FALSE(f->edDataInicial->isEnabled());
    refused(f, "Data inicial maior que data final!", nullptr); // the disabled date takes no focus
    choose(f->rgPeriodo, 1);
    // The second date lacks its year, so it is refused as invalid and gets the focus.
    typeDates(f, "01052024", "3105");
    refused(f, "Data inválida!", f->edDataFinal);
    typeDates(f, "01052024", "31052024");
    // Choosing one person enables the list but selects nothing in it, so OK is refused until a
    // name is picked.
    choose(f->rgPessoa, 1);
    EXPECT_TRUE(f->cbPessoa->hasFocus());
    refused(f, "Informar o nome do " + Termo_Profissional + " !", f->cbPessoa);
    pick(f->cbPessoa, "ANA PAULA RODRIGUES DA SILVA");
    CrShown s = ok(f);
    EXPECT_EQ(s.rows, (QStringList{"101", "102", "103"}))
        << "ANA PAULA RODRIGUES DA SILVA's open rows of May (105 is paid)";
    delete f;
}

// Compares the group footers with database sums, rows 101 to 103 for the first name and 104 for
// the second. It then generates one print form twice, which would show sums carried over from the
// first pass.
TEST_F(CrReportsTest, OpenEmployeeReportGroupsByNameWithTheDatabaseTotals) {
    auto* f = dialog<TFRelSalFunc>();
    CrShown s = ok(f);
    EXPECT_EQ(s.rows, (QStringList{"101", "102", "103", "104"}));
    ASSERT_TRUE(s.pages);
    const QString text = pdf(*s.pages, "staff_comissoes_abertas");
    crExpectGroupTotals(text,
                        {soma("select sum(VL_COMISSAO) from TBL_SERVFUNC where CODIGO in (101, 102, 103)"),
                         soma("select sum(VL_COMISSAO) from TBL_SERVFUNC where CODIGO = 104")});
    for (const QString& t : {"Comissões em abertas " + Termo_Profissionais + " (Serviços)",
                             QString("N. O.S."), QString("Vl. Total Serv."),
                             QString("ALINHAMENTO DE DIRECAO COMPUTADORIZADO"), QString("20/05/2024")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString();

    // Printed twice from one preview, the totals stay the same.
    report::PageList again;
    auto* print = createForm<TFImpSalFunc>(nullptr, &f->qryPrincipal);
    f->qryPrincipal.Close();
    // Default choices give the open employee report with no filter, so the same two group totals
    // are expected. The query has to be opened again because ok left it closed.
    CommissionReportQuery::Choices c;
    CommissionReportQuery::build(c).applyTo(f->qryPrincipal);
    f->qryPrincipal.Open();
    print->Qr.generate(again);
    print->Qr.generate(again);
    // Two labels for two groups, not four: the second pass replaces the pages of the first instead
    // of adding to them.
    EXPECT_EQ(textsEqual(again, "Total Geral......:").size(), 2u);
    const auto totais = allTexts(again);
    QStringList depois;
    // The amount is taken as the text item right after its label, so the report has to draw the
    // two one after the other. The bound keeps i + 1 within the list.
    for (size_t i = 0; i + 1 < totais.size(); ++i)
        if (totais[i].text == "Total Geral......:") depois << totais[i + 1].text;
    EXPECT_EQ(depois,
              (QStringList{soma("select sum(VL_COMISSAO) from TBL_SERVFUNC where CODIGO in (101, 102, 103)"),
                           soma("select sum(VL_COMISSAO) from TBL_SERVFUNC where CODIGO = 104")}));
    f->qryPrincipal.Close();
    // The print form points to the dialog's query, so it is deleted before the dialog.
    delete print;

    // Nothing matches: the message, no preview.
    choose(f->rgPessoa, 1);
    pick(f->cbPessoa, "BETO");
    choose(f->rgStatus, 1);
    refused(f, "Nenhum registro localizado !", nullptr);
    delete f;
}

// Without a code both payments are listed, by name and not by number, hence 105 before 104. Code 1
// then leaves 105 alone.
TEST_F(CrReportsTest, ThePaidReportWithACodeListsOnlyThatPayment) {
    segundoPagamento();
    auto* f = dialog<TFRelSalFuncpaga>();
    EXPECT_EQ(f->rgCodigo->title(), "Cód. Pgt Comissão " + Termo_Profissional);
    EXPECT_FALSE(f->edCodigo->isEnabled());
    CrShown s = ok(f);
    EXPECT_EQ(s.rows, (QStringList{"105", "104"})) << "ANA PAULA RODRIGUES DA SILVA, then BETO";
    choose(f->rgCodigo, 1);
    EXPECT_EQ(f->focusWidget(), f->edCodigo);
    refused(f, "Informe o código de Pgt. Comissão " + Termo_Profissional + "!", f->edCodigo);
    // The comma is dropped while typing, so 1,5 ends as 15; retype then puts in the code that is
    // wanted.
    QTest::keyClicks(f->edCodigo, "1,5");
    EXPECT_EQ(f->edCodigo->text(), "15") << "a whole number only";
    input::retype(f->edCodigo, "1");
    s = ok(f);
    EXPECT_EQ(s.rows, QStringList{"105"});
    const QString text = pdf(*s.pages, "staff_comissoes_pagas");
    crExpectGroupTotals(text, {soma("select sum(VL_COMISSAO) from TBL_SERVFUNC where CHCOMISSAOFUNC = 1")});
    EXPECT_TRUE(text.contains("Cód. Pgt. Comissão"));
    delete f;
}

// Code 1 has a sale and an order, so both sections print. Code 2 has the sale row 204 alone, and
// the order section must vanish with its heading rather than print empty.
TEST_F(CrReportsTest, ThePaidSalespersonReportWithACodeListsThatPaymentsSalesAndOrders) {
    segundoPagamento();
    auto* f = dialog<TFRelSalVendpaga>();
    EXPECT_EQ(f->windowTitle(), "Comissão Pagas (Vendedores)");
    EXPECT_EQ(f->cbPessoa->count(), 2) << "CARLA CRISTINA DE OLIVEIRA SANTOS and DIEGO";
    choose(f->rgCodigo, 1);
    refused(f, "Informe o código de Pgt. Comissão Vendedor!", f->edCodigo);
    QTest::keyClicks(f->edCodigo, "1");
    CrShown s = ok(f);
    EXPECT_EQ(s.rows, QStringList{"205"});
    EXPECT_EQ(s.rowsOS, QStringList{"304"});
    const QString text = pdf(*s.pages, "staff_comissoes_vendedores_pagas");
    for (const char* t : {"Comissões Pagas Vendedores", "Comissões de Vendas Consolidadas",
                          "Comissões de Ordens de Serviços", "Cód Pgt Com", "% Prod.", "% Serv."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    input::retype(f->edCodigo, "2");
    s = ok(f);
    EXPECT_EQ(s.rows, QStringList{"204"});
    EXPECT_TRUE(s.rowsOS.isEmpty()) << "the sale section alone";
    EXPECT_EQ(crCount(*s.pages, "Comissões de Ordens de Serviços"), 0);
    EXPECT_EQ(crCount(*s.pages, "Comissões de Vendas Consolidadas"), 1);
    delete f;
}

// The choice for paid sales narrows the sale rows to 202 and leaves the order rows untouched. One
// salesperson therefore appears in both sections and the other just among the orders.
TEST_F(CrReportsTest, ASalespersonInOneSectionOnlyAndTheFinalFooterAddsBothTotals) {
    auto* f = dialog<TFRelSalVend>();
    choose(f->rgPagVenda, 1); // paid sales: CARLA CRISTINA DE OLIVEIRA SANTOS's 202 only; orders: CARLA
                              // CRISTINA DE OLIVEIRA SANTOS and DIEGO
    CrShown s = ok(f);
    EXPECT_EQ(s.rows, QStringList{"202"});
    EXPECT_EQ(s.rowsOS, (QStringList{"301", "302", "303"}));
    ASSERT_TRUE(s.pages);
    EXPECT_EQ(crCount(*s.pages, "DIEGO"), 1) << "in the order section only";
    EXPECT_EQ(crCount(*s.pages, "CARLA CRISTINA DE OLIVEIRA SANTOS"), 2);
    const QString venda = soma("select sum(VL_COMISSAO) from TBL_VENDEDORES_VENDA where CODIGO = 202");
    const QString os = soma("select sum(VL_COMISSAO) from TBL_VENDEDORES_OS where CODIGO in (301, 302, 303)");
    // The grand total is added by the database in one statement. RDB$DATABASE is Firebird's system
    // table of a single row, so the select returns exactly one value.
    const QString total =
        soma("select (select sum(VL_COMISSAO) from TBL_VENDEDORES_VENDA where CODIGO = 202) + "
             "(select sum(VL_COMISSAO) from TBL_VENDEDORES_OS where CODIGO in (301, 302, 303)) "
             "from RDB$DATABASE");
    const QString text = pdf(*s.pages, "staff_comissoes_vendedores");
    auto valorApos = [&](const QString& rotulo) {
        // The label is escaped because its dots and parentheses mean something in a pattern. Its
        // colon counts too: "Vl. Comissão Total:" does not match "Vl. Comissão Total (Venda):".
        const QRegularExpression re(QRegularExpression::escape(rotulo) + "\\s+([\\d.]*,\\d\\d)");
        QStringList v;
        for (auto it = re.globalMatch(text); it.hasNext();)
            v << it.next().captured(1);
        return v;
    };
    // CARLA CRISTINA DE OLIVEIRA SANTOS's sale group, then the final footer.
    EXPECT_EQ(valorApos("Vl. Comissão Total (Venda):"), (QStringList{venda, venda}));
    // One footer per salesperson, 301 with 302 and then 303, followed by the final footer with all
    // three.
    EXPECT_EQ(valorApos("Vl. Comissão Total (O.S):"),
              (QStringList{soma("select sum(VL_COMISSAO) from TBL_VENDEDORES_OS where CODIGO in (301, 302)"),
                           soma("select sum(VL_COMISSAO) from TBL_VENDEDORES_OS where CODIGO = 303"), os}));
    EXPECT_EQ(valorApos("Vl. Comissão Total:"), QStringList{total});
    EXPECT_EQ(valorApos("Total Comi. Prod. O.S..:").size(), 2);
    delete f;
}

// The date fields are enabled from the start, and two empty dates still filter, matching nothing.
// All of May gives order 2 once and order 3 twice, because two employees have a line in it.
// Starting on 11/05 drops order 2, closed on 10/05.
TEST_F(CrReportsTest, TheClosedOrderReportAlwaysFiltersByItsPeriod) {
    auto* f = dialog<TFRelSalFuncfechada>();
    EXPECT_EQ(f->windowTitle(), "Salário de Funcionários");
    EXPECT_EQ(f->rgPeriodo->title(), " Período de Fechamento da O.S ");
    EXPECT_TRUE(f->edDataInicial->isEnabled());
    choose(f->rgPessoa, 1);
    refused(f, "Informar o nome do Funcionário !", f->cbPessoa);
    choose(f->rgPessoa, 0);
    refused(f, "Nenhum registro localizado !", nullptr); // two empty dates
    typeDates(f, "01052024", "31052024");
    // Rows here are service lines, so they are told apart by order number, which may repeat.
    CrShown s = ok(f, "NUM_OS");
    EXPECT_EQ(s.rows, (QStringList{"2", "3", "3"}))
        << "ANA PAULA RODRIGUES DA SILVA's orders 2 and 3, then BETO's 3";
    const QString text = pdf(*s.pages, "staff_salario_funcionarios");
    crExpectGroupTotals(text, {soma("select sum(VLCOMISSAO) from TBL_SERVICO where CODIGO in (12, 13)"),
                               soma("select sum(VLCOMISSAO) from TBL_SERVICO where CODIGO = 14")});
    EXPECT_TRUE(text.contains("Salário / Comissões de Funcionários"));
    EXPECT_TRUE(text.contains("CMA1234"));
    typeDates(f, "11052024", "31052024");
    s = ok(f, "NUM_OS");
    EXPECT_EQ(s.rows, (QStringList{"3", "3"}));
    delete f;
}

// Finds each entry in the menu table, checks its class there and in the registry, then opens it
// through Abre_Form and compares the class of the dialog that appears.
TEST_F(CrReportsTest, EachDialogOpensFromItsMenuEntry) {
    const std::pair<const char*, const char*> entradas[] = {
        {"SalrioComissesdeFuncionrios1", "TFRelSalFunc"},
        {"FuncionriosOperacionaisMecnicosOSRecebida1", "TFRelSalFuncpaga"},
        {"FuncionriosOperacionaisMecnicosOSFechada1", "TFRelSalFuncfechada"},
        {"FuncionriosdeVendas1", "TFRelSalVend"},
        {"VendedoresVendaseOSRecebidas1", "TFRelSalVendpaga"},
        {"ProdutividadeFuncionrio1", "TFGrProdFunc"}};
    for (auto [nome, classe] : entradas) {
        SCOPED_TRACE(nome);
        const MenuEntry* entrada = nullptr;
        for (const MenuEntry& e : Tabela_Menu())
            if (QString(e.nome) == nome) entrada = &e;
        ASSERT_NE(entrada, nullptr);
        EXPECT_EQ(QString(entrada->classe), classe);
        EXPECT_TRUE(FormRegistry::has(classe));
        QString aberta;
        {
            ModalScript script;
            // The class name is copied before closing, while the dialog surely exists. Closing it
            // lets Abre_Form return.
            script.then([&](QDialog* d) {
                aberta = d->metaObject()->className();
                d->close();
            });
            Abre_Form(entrada->classe, entrada->modo, nullptr);
        }
        EXPECT_EQ(aberta, classe);
        // Destroys the closed form before the next entry is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
