/*
 * Drives the contact listing and the address label dialogs through clicks and key strokes, then
 * checks the query text, the pages in the preview and the printed PDF. Two plain tests first cover
 * how label lines and the birth and order conditions are put into text. The others share a fixture
 * that inserts eight contacts, open a dialog, fill its selection panel and press OK. The preview
 * runs modally inside that click, so whatever must happen in it is queued in a ModalScript
 * beforehand, just as an expected message is given to prompter before the click that raises it.
 */
#include "ContactSelection.h"
#include "ContactSelectionPanel.h"
#include "ImpEtiquetaContatoU.h"
#include "ModalScript.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RegistriesFixture.h"
#include "RelEtiquetaContatoU.h"
#include "RelListContatoU.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Each case expects four lines whatever is missing: name, street with district, city with state,
// postal code and box, and country. A part that is empty takes its label and separator with it:
// without a city the third line is "SP", not " - SP", and with nothing to show the line stays as
// an empty string, so the country keeps its place. One blank survives: without a street the
// district line is " CENTRO". Blanks around the street are trimmed before "End: " is put in front.
TEST(LabelAddressTest, LinesLeaveOutEmptyParts) {
    struct Case {
        LabelAddress a;
        QStringList lines;
    };
    for (const Case& c :
         QList<Case>{{{"ANA", " RUA A, 1 ", "CENTRO", "CAMPINAS", "SP", "13000-000", "55", "BRASIL"},
                      {"ANA", "End: RUA A, 1 CENTRO", "CAMPINAS - SP Cep: 13000-000 Cx.: 55", "BRASIL"}},
                     {{"BIA", "", "CENTRO", "", "SP", "", "", ""}, {"BIA", " CENTRO", "SP", ""}},
                     {{"CAU", "", "", "", "", "13000-000", "9", "BRASIL"},
                      {"CAU", "", "Cep: 13000-000 Cx.: 9", "BRASIL"}},
                     {{"DEA", "", "", "", "", "", "", "PORTUGAL"}, {"DEA", "", "", "PORTUGAL"}}}) {
        SCOPED_TRACE(c.a.nome.toStdString());
        EXPECT_EQ(c.a.lines(), c.lines);
    }
}

// Day and month are compared as one number, month * 100 + day, so that the year plays no part. The
// four values are first day, first month, last day, last month: {10, 3, 20, 4} gives 310 to 420
// and fits a BETWEEN. {1, 12, 31, 1} gives 1201 to 131; the start is above the end, so the period
// runs over the new year and the two bounds are joined with OR, as no number lies between them.
TEST(ContactSelectionTest, BirthPeriodIsOneDayAndMonthInterval) {
    ContactSelection s;
    s.nascimento = ContactSelection::Nascimento{10, 3, 20, 4};
    EXPECT_EQ(s.lines(),
              QStringList{"AND (C.MES_NASC * 100 + C.DIA_NASC) BETWEEN :NASC_INICIO AND :NASC_FIM"});
    s.nascimento = ContactSelection::Nascimento{1, 12, 31, 1};
    EXPECT_EQ(
        s.lines(),
        QStringList{
            "AND ((C.MES_NASC * 100 + C.DIA_NASC) >= :NASC_INICIO OR (C.MES_NASC * 100 + C.DIA_NASC) <= "
            ":NASC_FIM)"});
    // A caption without a column of its own, here the empty one, falls back to the name. The blank
    // at the end of each line matters, because the direction word follows it: the dialog test
    // below expects "ORDER BY C.ENDERECO Desc".
    for (const auto& [ordem, linha] : QList<std::pair<QString, QString>>{{"CÓDIGO", "ORDER BY C.CODIGO "},
                                                                         {"ENDEREÇO", "ORDER BY C.ENDERECO "},
                                                                         {"CEP", "ORDER BY C.CEP "},
                                                                         {"", "ORDER BY C.NOME "}}) {
        s.ordem = ordem;
        EXPECT_EQ(s.orderLine(), linha);
    }
}

// Contacts: ANA (Santa Barbara d'Oeste, born 15/03), BENTO (Campinas, 01/04/1990), CARLA CRISTINA DE OLIVEIRA
// SANTOS (20/04), DAVI (25/04), EDU (09/03), FABI (25/12), GIL (15/01), HUGO (05/02).
class ListagemEtiquetasTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        workshop::writeCompany();
        setRights(96, "X", "X", "X", "X");
        setRights(265, "X", "X", "X", "X");
        struct C {
            int codigo;
            QString nome, cidade, endereco;
            int dia, mes;
            // Text and not a number, because it goes into the statement without quotes: "NULL"
            // becomes the SQL null and "1990" a number.
            QString ano;
        };
        // The apostrophe in the first city is doubled only for the SQL literal; the stored value
        // has a single one. The streets run from "RUA A" to "RUA H" in another order than codes
        // and names, so a listing by address can't be mistaken for one by code or by name. EDU,
        // CARLA and DAVI have birthdays at or right beside the limits the period test uses.
        for (const C& c :
             QList<C>{{1, "ANA", "SANTA BARBARA D''OESTE", "RUA B", 15, 3, "NULL"},
                      {2, "BENTO", "CAMPINAS", "RUA D", 1, 4, "1990"},
                      {3, "CARLA CRISTINA DE OLIVEIRA SANTOS", "CAMPINAS", "RUA A", 20, 4, "NULL"},
                      {4, "DAVI", "CAMPINAS", "RUA C", 25, 4, "NULL"},
                      {5, "EDU", "CAMPINAS", "RUA E", 9, 3, "NULL"},
                      {6, "FABI", "CAMPINAS", "RUA F", 25, 12, "NULL"},
                      {7, "GIL", "CAMPINAS", "RUA G", 15, 1, "NULL"},
                      {8, "HUGO", "CAMPINAS", "RUA H", 5, 2, "NULL"}})
            exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                         "CIDADE, ESTADO, "
                         "ENDERECO, BAIRRO, CEP, DIA_NASC, MES_NASC, ANO_NASC, FONE1, FONE2, FONE3, EMAIL, "
                         "CONTATO, PAIS) VALUES (%1, '%2', 'X', 1, 'F', '%3', 'SP', '%4', 'CENTRO', "
                         "'13000-000', %5, "
                         "%6, %7, '1111', '2222', '3333', 'x@y.com', 'ZE', 'BRASIL')")
                     .arg(c.codigo)
                     .arg(c.nome, c.cidade, c.endereco)
                     .arg(c.dia)
                     .arg(c.mes)
                     .arg(c.ano));
    }

    // Runs OK of the dialog and returns the names the preview printed (none when nothing was shown).
    QStringList okNames(TFRelModelo* f,
                        const QStringList& names = {"ANA", "BENTO", "CARLA CRISTINA DE OLIVEIRA SANTOS",
                                                    "DAVI", "EDU", "FABI", "GIL", "HUGO"}) {
        // Filled by the lambda while the click on OK is still running. The click returns once
        // Escape has closed the preview, so the list is complete when it is returned.
        QStringList printed;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            // Copied to the fixture's member so that a test can examine the statement after this
            // call has returned.
            sql = f->qryPrincipal.SQL();
            // Only texts equal to a whole name count, which leaves out titles and captions. They
            // are kept in the order in which allTexts gives them, and the order test relies on
            // that.
            for (const TextAt& t : allTexts(*p->pages()))
                if (names.contains(t.text)) printed << t.text;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        return printed;
    }
    // The window has to be active before the test goes on: Qt reports a focus widget only for an
    // active window, and several checks ask for QApplication::focusWidget().
    template <class T> T* dialog() {
        auto* f = createForm<T>(nullptr);
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    // Clicks the button as a user would, so that whatever the dialog does on a choice, such as
    // moving the focus, happens too. In these tests button 1 of a panel group switches a condition
    // on, and button 0 switches the birth period off again.
    static void pick(RadioChoice* r, int index) { QTest::mouseClick(r->button(index), Qt::LeftButton); }
    // Sets the focus and types, but doesn't clear what the field already holds. A test that
    // refills a field has to select the old text itself.
    static void typeInto(QWidget* w, const QString& text) {
        w->setFocus();
        QTest::keyClicks(w, text);
    }
    void TearDown() override {
        // The print forms and their previews free themselves first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Comes last, so that the forms and the queries they own are gone before the base class
        // takes its own set-up down.
        RegistriesTest::TearDown();
    }
    // Statement of the last preview okNames() saw. It keeps its old value when OK ends without a
    // preview.
    QString sql;
};

// OK is pressed again and again while the conditions are filled one at a time. Each press must
// stop at the first gap, in the order dates, city, state, district, and put the focus where the
// input is missing. Only when nothing is missing does the preview come up.
TEST_F(ListagemEtiquetasTest, ChecksStopInOrderAndTheChosenCityWithAnApostropheIsSelected) {
    auto* f = dialog<TFRelListContato>();
    ContactSelectionPanel* p = f->pnSelecao;
    // Choosing a birth period moves the focus straight to the first day field, so the user can
    // type at once.
    pick(p->rgNascimento, 1);
    EXPECT_EQ(QApplication::focusWidget(), p->edDiaInicial);
    pick(p->rgCidade, 1);
    pick(p->rgEstado, 1);
    pick(p->rgBairro, 1);
    QLineEdit* const dates[] = {p->edDiaInicial, p->edMesInicial, p->edDiaFinal, p->edMesFinal};
    const char* const messages[] = {"Digite o dia inicial!", "Digite o mês inicial!", "Digite o dia final!",
                                    "Digite o mês final!"};
    // From 101 to 1231, the whole year, so the dates hold no contact back and the later conditions
    // alone decide the result.
    const char* const typed[] = {"01", "01", "31", "12"};
    // Field i is filled only after its own message has appeared, so the next press gets past it
    // and stops at field i + 1.
    for (int i = 0; i < 4; ++i) {
        prompter.expect(messages[i]);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), dates[i]);
        typeInto(dates[i], typed[i]);
    }
    prompter.expect("Informar a Cidade !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // An editable combo box may hold the focus itself or through its inner line edit, so either
    // one is accepted.
    EXPECT_TRUE(f->focusWidget() == p->cbCidade || f->focusWidget() == p->cbCidade->lineEdit());
    // The city is picked from its drop-down.
    ASSERT_EQ(p->cbCidade->findText("SANTA BARBARA D'OESTE"), 1);
    // The entry shows the city with its single apostrophe, as it is stored, and is handed to the
    // query in that form.
    p->cbCidade->setCurrentIndex(1);
    prompter.expect("Informar o UF !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // Lower case and only part of a word, here and in the district below, must still find 'SP' and
    // 'CENTRO'.
    typeInto(p->cbEstado, "sp");
    prompter.expect("Informe o Bairro");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), p->edBairro);
    typeInto(p->edBairro, "cent");
    // All eight contacts share state and district, and the period takes in the whole year, so it
    // is the city that narrows the result to ANA.
    EXPECT_EQ(okNames(f), QStringList{"ANA"});
    // The city travels as a parameter, so its apostrophe never becomes part of the statement's
    // text.
    EXPECT_TRUE(sql.contains("and C.CIDADE = :CIDADE")) << sql.toStdString();
    EXPECT_FALSE(f->qryPrincipal.Active()) << "closed after the preview";
}

TEST_F(ListagemEtiquetasTest, BirthPeriodsAndOrder) {
    auto* f = dialog<TFRelListContato>();
    ContactSelectionPanel* p = f->pnSelecao;
    pick(p->rgNascimento, 1);
    struct Case {
        QString di, mi, df, mf;
        QStringList names;
    };
    // The first period is 310 to 420: ANA (315), BENTO (401) and CARLA (420, on the limit itself)
    // belong to it, while EDU (309) and DAVI (425) fall just outside. The second is 1201 to 131
    // across the new year: FABI (1225) and GIL (115) belong to it, HUGO (205) doesn't.
    for (const Case& c : {Case{"10", "03", "20", "04", {"ANA", "BENTO", "CARLA CRISTINA DE OLIVEIRA SANTOS"}},
                          Case{"01", "12", "31", "01", {"FABI", "GIL"}}}) {
        QLineEdit* const dates[] = {p->edDiaInicial, p->edMesInicial, p->edDiaFinal, p->edMesFinal};
        const QString values[] = {c.di, c.mi, c.df, c.mf};
        // In the second round the fields still hold the dates of the first, so their text is
        // selected and the typing replaces it.
        for (int i = 0; i < 4; ++i) {
            dates[i]->setFocus();
            dates[i]->selectAll();
            QTest::keyClicks(dates[i], values[i]);
        }
        QStringList names = okNames(f);
        // This part is about who is found, not in which order, so the names are sorted to match
        // the expected lists.
        names.sort();
        EXPECT_EQ(names, c.names);
    }
    // Drops the birth condition, so that all eight contacts are there to be ordered.
    pick(p->rgNascimento, 0);
    p->cbOrdem->setCurrentIndex(p->cbOrdem->findText("ENDEREÇO"));
    QTest::mouseClick(p->sbDescendente, Qt::LeftButton);
    EXPECT_EQ(p->lbDirecao->text(), QString("Descendente"));
    // From "RUA H" down to "RUA A", which is neither the order of the names nor that of the codes.
    EXPECT_EQ(okNames(f), (QStringList{"HUGO", "GIL", "FABI", "EDU", "BENTO", "DAVI", "ANA",
                                       "CARLA CRISTINA DE OLIVEIRA SANTOS"}));
    EXPECT_TRUE(sql.endsWith("ORDER BY C.ENDERECO Desc")) << sql.toStdString();
}

// Prints the same preview twice and reads both files back. A total that went on counting from the
// first run would show 16 in the second.
TEST_F(ListagemEtiquetasTest, ListingPrintsThreeLinesAndTheSameTotalEachTime) {
    auto* f = dialog<TFRelListContato>();
    TempDir dir;
    int printRun = 0;
    // Takes the place of the printer dialog: it directs the output to a numbered PDF and returns
    // true to let the printing go ahead. The chooser is static, so the previous one is kept and
    // put back below; otherwise later tests would print through a lambda whose captured variables
    // no longer exist.
    const auto previous = TFPreview::setPrintChooser([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(QString("listagem%1.pdf").arg(++printRun)));
        return true;
    });
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFPreview*>(w);
        ASSERT_NE(p, nullptr);
        // Saving an image doesn't create its folder, so the folder has to be made first.
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
        report::PageRenderer::image(p->pages()->page(0), 110)
            .save(VELK_BINARY_DIR "/test-artifacts/listagem_contatos.png");
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
        QTest::keyClick(p, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    TFPreview::setPrintChooser(previous);
    ASSERT_EQ(printRun, 2);
    for (int run = 1; run <= 2; ++run) {
        // The layout option pads columns with runs of blanks; simplified() turns each run into
        // one, so that a phrase can be looked up with single blanks.
        const QString text =
            runProgram("pdftotext", {"-layout", dir.file(QString("listagem%1.pdf").arg(run)), "-"})
                .simplified();
        // BENTO has a birth year and prints "1/4/1990"; ANA has none, and her date ends after the
        // second slash.
        for (const QString& s :
             {"Listagem de Contatos", "Cód.: 2", "BENTO", "Nasc.: 1/4/1990", "End.: RUA D", "Setor: CENTRO",
              "CEP: 13000-000", "Cidade: CAMPINAS", "UF: SP", "Contato:", "Fones: 1111 / 2222 / 3333",
              "E-Mail: x@y.com", "Nasc.: 15/3/", "Total de Registros: 8"})
            EXPECT_TRUE(text.contains(s)) << run << ": " << s.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ListagemEtiquetasTest, LabelsFillTwoColumnsOfTenPerLetterSheet) {
    // Thirteen more contacts bring the total to 21, one more than a sheet holds. The number is
    // padded to two digits ("Z09", "Z10"), so a contact's name tells its code, and ordered by code
    // also its place on the sheet. They get no address at all.
    for (int i = 9; i <= 21; ++i)
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, PAIS) "
                     "VALUES (%1, 'Z%2', 'X', 1, "
                     "'F', 'BRASIL')")
                 .arg(i)
                 .arg(i, 2, 10, QChar('0')));
    auto* f = dialog<TFRelEtiquetaContato>();
    EXPECT_EQ(f->windowTitle(), QString("Etiquetas de Contatos"));
    prompter.expect(
        "Etiqueta Sugerida:\rEtiqueta Pimaco, código 6181/6281, papel Carta,\rcom 20 etiquetas por folha.");
    QTest::mouseClick(f->sbSugestao, Qt::LeftButton);

    f->pnSelecao->cbOrdem->setCurrentIndex(f->pnSelecao->cbOrdem->findText("CÓDIGO"));
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFPreview*>(w);
        ASSERT_NE(p, nullptr);
        // Positions are in millimetres. A label's left edge is 12.7 in the first column and 12.7 +
        // 97 + 5.2 = 114.9 in the second. The name's top is 3.6 + 1.6 = 5.2 in the first row and
        // 25.4 more for each row below, so 5.2 + 9 * 25.4 = 233.8 in the tenth.
        const auto pages = p->pages();
        ASSERT_EQ(pages->pageCount(), 2);
        EXPECT_EQ(pages->page(0).sizeMm, QSizeF(215.9, 279.4));
        // Down the first column, then down the second: the 20th label at the foot of the second column.
        const auto first = textsEqual(*pages, "ANA");
        const auto tenth = textsEqual(*pages, "Z10");
        const auto eleventh = textsEqual(*pages, "Z11");
        const auto twentieth = textsEqual(*pages, "Z20");
        const auto last = textsEqual(*pages, "Z21");
        // Each name has to be found exactly once before its first match is indexed below.
        ASSERT_TRUE(first.size() == 1 && tenth.size() == 1 && eleventh.size() == 1 && twentieth.size() == 1 &&
                    last.size() == 1);
        EXPECT_NEAR(first[0].rect.left(), 12.7, 0.01);
        EXPECT_NEAR(first[0].rect.top(), 3.6 + 1.6, 0.01);
        EXPECT_NEAR(tenth[0].rect.left(), 12.7, 0.01);
        EXPECT_NEAR(tenth[0].rect.top(), 3.6 + 9 * 25.4 + 1.6, 0.01);
        EXPECT_NEAR(eleventh[0].rect.left(), 12.7 + 97 + 5.2, 0.01);
        EXPECT_NEAR(eleventh[0].rect.top(), 3.6 + 1.6, 0.01);
        EXPECT_EQ(twentieth[0].page, 0);
        EXPECT_NEAR(twentieth[0].rect.left(), 12.7 + 97 + 5.2, 0.01);
        EXPECT_NEAR(twentieth[0].rect.top(), 3.6 + 9 * 25.4 + 1.6, 0.01);
        EXPECT_EQ(last[0].page, 1);
        // A contact with only its name and country prints those two.
        QStringList z21;
        for (const TextAt& t : allTexts(*pages))
            if (t.page == 1 && !t.text.isEmpty()) z21 << t.text;
        // The empty address lines are skipped above, so what remains must be just these two,
        // without a stray "End:" or "Cep:".
        EXPECT_EQ(z21, (QStringList{"Z21", "BRASIL"}));
        // A full label.
        for (const QString& s : {"End: RUA B CENTRO", "SANTA BARBARA D'OESTE - SP Cep: 13000-000"})
            EXPECT_EQ(textsEqual(*pages, s).size(), 1u) << s.toStdString();
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
        report::PageRenderer::image(pages->page(0), 110)
            .save(VELK_BINARY_DIR "/test-artifacts/etiquetas_contatos.png");
        QTest::keyClick(p, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spOk, Qt::LeftButton);
}

// BENTO's billing address differs from his main one in both city and street. The conditions name
// the main address and the label must print the billing one, so he would not be found if the
// choice of address also changed the conditions.
TEST_F(ListagemEtiquetasTest, BillingLabelsKeepTheMainAddressConditionsAndNoneFoundIsSaid) {
    exec("UPDATE TBL_CLIENTE SET CIDADE_COB = 'SOROCABA', ENDERECO_COB = 'AV COBRANCA' WHERE CODIGO = 2");
    auto* f = dialog<TFRelEtiquetaContato>();
    ContactSelectionPanel* p = f->pnSelecao;
    pick(p->rgCidade, 1);
    typeInto(p->cbCidade, "CAMPINAS");
    pick(p->rgEndereco, 1);
    typeInto(p->edEndereco, "RUA D");
    // This group belongs to the dialog and chooses which address is printed. The panel's group of
    // the same name, used above, switches the address condition on.
    QTest::mouseClick(f->rgEndereco->button(1), Qt::LeftButton);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* prev = qobject_cast<TFPreview*>(w);
        ASSERT_NE(prev, nullptr);
        EXPECT_EQ(textsEqual(*prev->pages(), "BENTO").size(), 1u);
        EXPECT_EQ(textsEqual(*prev->pages(), "End: AV COBRANCA").size(), 1u);
        QTest::keyClick(prev, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spOk, Qt::LeftButton);

    // The input holds a quote and a whole statement, and must be taken as nothing but an address
    // to look for. No contact has such an address, so the message appears and no preview is
    // scripted; the count of 8 shows that the table was left alone.
    typeInto(p->edEndereco, "X'; DELETE FROM TBL_CLIENTE; --");
    prompter.expect("Nenhum registro localizado!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_CLIENTE").toInt(), 8);
}
