/*
 * Drives the sales listing at two levels: the SQL built from a set of choices, and the dialog that
 * turns radio buttons and typed values into such choices. The fixture stores four sales whose
 * dates, values and customers differ enough for a wrong filter or sort to change the expected
 * codes. One test runs the built statements directly on the database. The dialog tests go through
 * ok(), which presses the button, reads the listing's query and pages while the preview is open,
 * and closes the preview. A last small test checks the rounding behind the printed sum.
 */
#include "ChoiceInput.h"
#include "ImpVendaU.h"
#include "PageRenderer.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelVendaU.h"
#include "ReportSupport.h"
#include "SaleFixture.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Consolidated sales of May 2024: 1 MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA 10,00; 2 and 3 of two
// contacts named JOSE, 12,50 and 20,00 (sale 3 with a final discount of 1,00, the others with none kept).
// Quote 4 of MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA, 7,00.
class SaleListingTest : public SaleTest {
protected:
    // The base SetUp comes first because it creates customer 1, whose name is lengthened here, and
    // the helpers that follow write into its database. The dates run against the codes: sale 3
    // keeps the helper's default of 01/05, sale 2 is on 02/05 and sale 1 on 03/05. A listing
    // sorted by date therefore reads 3, 2, 1 and can't be mistaken for one sorted by code.
    void SetUp() override {
        SaleTest::SetUp();
        workshop::writeCompany();
        // real-length names
        exec("UPDATE TBL_CLIENTE SET NOME = 'MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA' WHERE CODIGO = 1");
        // The screen needs both its registration and its rights before a test shows it; dialog()
        // expects that it was not refused.
        FormRegistry::add<TFRelVenda>(TFRelVenda::kScreen);
        setRights(TFRelVenda::kScreen, "X", "X", "X", "X");
        contact(6, "JOSE", "", "", "'V', 0", "N");
        contact(7, "JOSE", "", "", "'V', 0", "N");
        sale(1, 2, "DATA = '2024-05-03'");
        line(1, 1, "2", "5");
        sale(2, 2, "CHCLIENTE = 6, DATA = '2024-05-02'");
        line(2, 2, "1", "12.5");
        // The line below is worth 20,00, so with this final discount the sale counts as 19,00 in
        // the value filters and in the printed sum.
        sale(3, 2, "CHCLIENTE = 7, VL_DESC_FINAL = 1");
        line(3, 3, "1", "20");
        // Type 1 is a quote, which the listing leaves out until quotes are chosen.
        sale(4, 1);
        line(4, 4, "1", "7");
    }

    // The caller owns the returned form and deletes it at the end of the test.
    TFRelVenda* dialog() {
        auto* f = input::showForm<TFRelVenda>();
        EXPECT_FALSE(f->Refused());
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    static void typeInto(QLineEdit* e, const QString& text) {
        e->setFocus();
        input::retype(e, text);
    }
    // The pages are held by a shared pointer, so a test can still search them after ok() has
    // closed the preview and run its deferred deletion.
    struct Shown {
        std::shared_ptr<const report::PageList> pages;
        QStringList rows;
        QString titulo;
    };
    // Presses "OK" and keeps the preview's pages, report title and the keys of the listed sales.
    Shown ok(TFRelVenda* f) {
        Shown s;
        // The script has to be queued before the click on spOk, because the preview is modal and
        // the click doesn't return until it has been closed.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            // A failed ASSERT inside a lambda leaves the lambda only; the test body carries on,
            // which is why callers check s.pages themselves before using it.
            ASSERT_NE(p, nullptr);
            s.pages = p->pages();
            s.titulo = p->report() ? p->report()->title() : QString();
            // The codes have to be collected here, while the preview is up, since the query is
            // expected to be closed once the click returns.
            for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
                s.rows << f->qryPrincipal.FieldByName("CODIGO").AsString();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Qt holds back deletions asked for with deleteLater until control is back in an event
        // loop. Sending those events by hand gets rid of the closed preview before the next call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f->qryPrincipal.Active()) << "closed after the preview";
        return s;
    }
    // Returns the text printed right after the first exact match of the label, as "3" after "Total
    // de Vendas". The bound i + 1 < size() keeps the look-ahead inside the list and also holds for
    // an empty one. A label that is missing or comes last gives a marker text, so the failed
    // comparison names the label.
    static QString after(const report::PageList& pages, const QString& label) {
        const auto texts = allTexts(pages);
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].text == label) return texts[i + 1].text;
        return "<" + label + " not printed>";
    }
};

// The built statement over the sales above and sale 5 of D'ARC on 01/06/2024 without lines, sold by ANA
// (sales 1 to 4 by the administrator); sale 2 has the note "VD-9".
TEST_F(SaleListingTest, TheBuiltStatementSelectsBySaleKindCustomerPeriodAndValue) {
    // The helper pastes the name into its SQL between quotes, so the contact is created without
    // the apostrophe and renamed by the next statement, where the quote is doubled.
    contact(8, "DARC", "", "", "'V', 0", "N");
    exec("UPDATE TBL_CLIENTE SET NOME = 'D''ARC', NOME_FANTASIA = 'D''ARC' WHERE CODIGO = 8");
    exec("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'ANA', 'ANA', 1, 'S')");
    // Being in June it must drop out of the May period, and having no lines it stands for a sale
    // worth zero.
    sale(5, 2, "CHCLIENTE = 8, CHUSUARIO = 2, DATA = '2024-06-01'");
    // Without this number the notes VD-1, VD-2, VD-3 and VD-5 would sort just like the codes; VD-9
    // sends sale 2 to the end.
    exec("UPDATE TBL_VENDA SET NUM_NF = 'VD-9' WHERE CODIGO = 2");

    using C = SaleListingQuery::Choices;
    // Starts from default choices every time and applies one change, so a case depends only on
    // what its own lambda sets.
    auto with = [](auto change) {
        C c;
        change(c);
        return SaleListingQuery::build(c);
    };
    const auto m = [](const char* t) { return db::Money::fromStoredText(t).value(); };
    const OrderReportQuery::Period maio{QDate(2024, 5, 1), QDate(2024, 5, 31)};
    const struct {
        const char* nome;
        OrderReportQuery q;
        QStringList codigos;
    } casos[] = {
        {"consolidated, by code", with([](C&) {}), {"1", "2", "3", "5"}},
        {"quotes", with([](C& c) { c.consolidada = false; }), {"4"}},
        {"a name with a quote", with([](C& c) { c.cliente = "D'ARC"; }), {"5"}},
        {"both contacts of a name", with([](C& c) { c.cliente = "JOSE"; }), {"2", "3"}},
        {"a name nobody has", with([](C& c) { c.cliente = "JOSE'; --"; }), {}},
        {"May", with([&](C& c) { c.periodo = maio; }), {"1", "2", "3"}},
        {"one day, both ends kept",
         with([](C& c) {
             // Both ends are the same day, so sale 2 is found only if the period includes its
             // first and its last day.
             c.periodo = OrderReportQuery::Period{QDate(2024, 5, 2), QDate(2024, 5, 2)};
         }),
         {"2"}},
        {"a customer in a period",
         with([](C& c) {
             c.cliente = "JOSE";
             c.periodo = OrderReportQuery::Period{QDate(2024, 5, 2), QDate(2024, 5, 3)};
         }),
         {"2"}},
        // values 10,00; 12,50; 20,00 less 1,00; none
        {"above",
         with([&](C& c) {
             // Sale 2 is worth exactly 12,50 and must stay out, so the comparison is strict; sale
             // 3 passes with 19,00.
             c.valor = SaleListingQuery::Valor{">", m("12,5")};
         }),
         {"3"}},
        {"equal",
         with([&](C& c) {
             c.valor = SaleListingQuery::Valor{"=", m("12,5")};
         }),
         {"2"}},
        {"below",
         with([&](C& c) {
             c.valor = SaleListingQuery::Valor{"<", m("12,5")};
         }),
         {"1", "5"}},
        {"less the final discount",
         with([&](C& c) {
             c.valor = SaleListingQuery::Valor{"=", m("19")};
         }),
         {"3"}},
        {"zero",
         with([](C& c) {
             // An empty amount is zero. Sale 5 has no lines and must match it, which shows that a
             // missing sum is compared as 0 and not skipped as a null.
             c.valor = SaleListingQuery::Valor{"=", {}};
         }),
         {"5"}},
        {"below zero",
         with([](C& c) {
             c.valor = SaleListingQuery::Valor{"<", {}};
         }),
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(builtRows(Modulo->Conect, c.q, "CODIGO"), c.codigos);
        // The case with D'ARC would leave "ARC" in the statement if the name were pasted into it.
        // For the same reason the name "JOSE'; --" simply finds nobody.
        EXPECT_FALSE(c.q.sql.contains("ARC")) << "names are parameters";
    }
    // An operator such as this one is refused while the statement is being built, so no SQL comes
    // out of it.
    EXPECT_THROW(with([](C& c) { c.valor = SaleListingQuery::Valor{"; drop", {}}; }), std::invalid_argument);

    // Each sort key, both ways, told by the column it sorts on.
    expectEachOrderBothWays(
        Modulo->Conect, [&](int chave, bool desc) { return with([&](C& c) {
                                                        // Key 1 gives 5, 1, 2, 3, the order of rising values
                                                        // (none, 10,00, 12,50, 19,00), and key 4 gives 3, 2,
                                                        // 1, 5, the order of rising dates.
                                                        c.ordem = {chave, desc};
                                                    }); },
        {{0, "CODIGO", {"1", "2", "3", "5"}},
         {1, "CODIGO", {"5", "1", "2", "3"}},
         {2, "NUM_NF", {"VD-1", "VD-3", "VD-5", "VD-9"}},
         {3, "CLIENTE", {"D'ARC", "JOSE", "JOSE", "MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA"}},
         {4, "CODIGO", {"3", "2", "1", "5"}},
         {5, "VENDEDOR", {"ADMINISTRADOR", "ADMINISTRADOR", "ADMINISTRADOR", "ANA"}}});
}

// Starts with no order chosen, then runs the listing once ascending and twice descending for a
// key. The second descending run shows that pressing OK does not reset the direction.
TEST_F(SaleListingTest, OrdersRunOnTheDatabaseAndTheDirectionIsKeptAcrossOk) {
    auto* f = dialog();
    EXPECT_EQ(f->Cb_Ordem->currentIndex(), -1);
    EXPECT_EQ(ok(f).rows, (QStringList{"1", "2", "3"}));
    const struct {
        int ordem;
        QStringList asc;
    } casos[] = {{0, {"1", "2", "3"}}, {1, {"1", "2", "3"}}, {2, {"1", "2", "3"}}, {4, {"3", "2", "1"}}};
    for (const auto& c : casos) {
        f->Cb_Ordem->setCurrentIndex(c.ordem);
        QTest::mouseClick(f->btnAsc, Qt::LeftButton);
        EXPECT_EQ(ok(f).rows, c.asc) << c.ordem;
        QTest::mouseClick(f->btnDesc, Qt::LeftButton);
        QStringList desc = c.asc;
        std::reverse(desc.begin(), desc.end());
        EXPECT_EQ(ok(f).rows, desc) << c.ordem;
        EXPECT_EQ(ok(f).rows, desc) << "still descending " << c.ordem;
    }
    // By customer and by salesperson the statement runs too.
    for (int ordem : {3, 5}) {
        // Only the number of rows is compared, because these keys have ties: sales 2 and 3 share
        // the customer name JOSE, and all three sales have the same salesperson.
        f->Cb_Ordem->setCurrentIndex(ordem);
        EXPECT_EQ(ok(f).rows.size(), 3) << ordem;
    }
    delete f;
}

// One dialog serves all the filters, so each group is put back to its first choice before the next
// is tried; otherwise the conditions would add up. For the value, choice 1 is below, 2 equal and 3
// above.
TEST_F(SaleListingTest, ChoicesFilterTheSales) {
    auto* f = dialog();
    EXPECT_FALSE(f->cbCliente->isEnabled());
    EXPECT_FALSE(f->edDataInicial->isEnabled());
    EXPECT_FALSE(f->edprecovalor->isEnabled());

    // A value with a decimal comma, compared as a number.
    choose(f->rgValor, 2);
    EXPECT_TRUE(f->edprecovalor->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->edprecovalor);
    typeInto(f->edprecovalor, "12,50");
    EXPECT_EQ(ok(f).rows, QStringList{"2"});
    choose(f->rgValor, 3);
    EXPECT_EQ(ok(f).rows, QStringList{"3"}) << "20,00 less 1,00";
    choose(f->rgValor, 1);
    EXPECT_EQ(ok(f).rows, QStringList{"1"});
    // An emptied amount is refused, not sent to the database.
    f->edprecovalor->selectAll();
    QTest::keyClick(f->edprecovalor, Qt::Key_Backspace);
    prompter.expect("Valor inválido!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->focusWidget(), f->edprecovalor);
    EXPECT_FALSE(f->qryPrincipal.Active());
    // Going back to the first choice disables the amount, and the field left empty above no longer
    // stops the listing.
    choose(f->rgValor, 0);
    EXPECT_FALSE(f->edprecovalor->isEnabled());

    // Both contacts named JOSE.
    choose(f->rgCliente, 1);
    EXPECT_EQ(f->focusWidget(), f->cbCliente);
    f->cbCliente->setCurrentIndex(f->cbCliente->findText("JOSE"));
    EXPECT_EQ(ok(f).rows, (QStringList{"2", "3"}));
    choose(f->rgCliente, 0);

    // A reversed period is refused; equal dates are a day.
    choose(f->rgPeriodo, 1);
    EXPECT_EQ(f->focusWidget(), f->edDataInicial);
    // Only the digits are typed, day first: 03/05/2024. With 02/05/2024 as the end the period is
    // reversed.
    typeInto(f->edDataInicial, "03052024");
    typeInto(f->edDataFinal, "02052024");
    prompter.expect("Data inicial maior que data final!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->focusWidget(), f->edDataInicial);
    EXPECT_FALSE(f->qryPrincipal.Active());
    typeInto(f->edDataFinal, "03052024");
    EXPECT_EQ(ok(f).rows, QStringList{"1"});
    delete f;
}

// The sum is 10,00 + 12,50 + 19,00 = 41,50. The same dialog then lists the quotes, and finally
// quotes above 1000, where quote 4 with its 7,00 no longer matches.
TEST_F(SaleListingTest, TheListingPrintsCountSumAndHeading) {
    auto* f = dialog();
    Shown s = ok(f);
    ASSERT_TRUE(s.pages);
    EXPECT_EQ(s.titulo, "Listagem de Vendas Consolidadas");
    EXPECT_FALSE(textsEqual(*s.pages, "Listagem de Vendas").empty());
    for (const char* t : {"Cód.", "N. Nota Fiscal", "Data", "Cliente", "Vendedor", "Cond. Pag.", "Valor"})
        EXPECT_FALSE(textsEqual(*s.pages, QString::fromUtf8(t)).empty()) << t;
    EXPECT_EQ(after(*s.pages, "Total de Vendas"), "3");
    // The column shows each sale's total (19,00 for sale 3); the sum is gross less both discounts.
    EXPECT_FALSE(textsEqual(*s.pages, "19,00").empty());
    EXPECT_EQ(after(*s.pages, "Soma das Vendas :"), "41,50");
    // The directory has to exist before the page image is saved into it.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(s.pages->page(0), 110)
                    .save(VELK_BINARY_DIR "/test-artifacts/sales_listagem_vendas.png"));

    // The quotes still print under "Listagem de Vendas".
    choose(f->rgTipo, 1);
    s = ok(f);
    EXPECT_EQ(s.rows, QStringList{"4"});
    EXPECT_EQ(s.titulo, "Listagem de Orçamentos de Venda");
    EXPECT_FALSE(textsEqual(*s.pages, "Listagem de Vendas").empty());

    // Nothing matches: a zero count and a sum with nothing before the comma.
    choose(f->rgValor, 3);
    typeInto(f->edprecovalor, "1000");
    s = ok(f);
    EXPECT_TRUE(s.rows.isEmpty());
    EXPECT_FALSE(textsEqual(*s.pages, "Listagem de Vendas").empty());
    EXPECT_EQ(after(*s.pages, "Total de Vendas"), "0");
    EXPECT_EQ(after(*s.pages, "Soma das Vendas :"), ",00");
    delete f;
}

// 10,005 becomes 10,01, 0,004 becomes 0,00 and 1,015 becomes 1,02, so the result is 10,01 - 0,00 -
// 1,02 = 8,99. Subtracting the values as they are would give 8,986.
TEST(SaleListingSum, EachValueIsRoundedBeforeItIsAdded) {
    const auto m = [](const char* t) { return db::Money::fromStoredText(t).value(); };
    EXPECT_EQ(TFImpVenda::valorVenda(m("10,005"), m("0,004"), m("1,015")), m("8,99"));
}

} // namespace
