/*
 * Checks the birthday list from its date arithmetic up to the printed page. A plain test covers
 * how a day count becomes a range of months. The fixture then stores contacts with good and bad
 * birthdays, and its tests open the real list under a fixed date, change the number of days, edit
 * and try to delete a contact, and print. Since the list depends on today's date and a global day
 * count, both must be set before the window opens or is refreshed.
 */
#include "BirthdayWindow.h"
#include "CadModeloU.h"
#include "DbGrid.h"
#include "FixedClock.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtAniversariosU.h"
#include "ModalScript.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "RegistriesFixture.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Stands in for the contact editor: saves a new name for the contact it was opened on.
class TFCadClienteFalso : public TFCadModelo {
public:
    // The SQL needs the :cod parameter, through which the editor base finds the record it was
    // opened on.
    TFCadClienteFalso() {
        qryTabela.setSQL("select C.NOME, C.CODIGO from TBL_CLIENTE C\nwhere C.CODIGO = :cod");
        upTabela.setTable("TBL_CLIENTE", {"CODIGO"});
    }
};

} // namespace

// The range is counted in whole months: the month of today and the month of today plus the days.
// From 20 June, 15 days reach 5 July, giving 6 to 7; from 20 December they reach 4 January, giving
// 12 to 1.
TEST(BirthdayWindowTest, WholeMonthsFromTodayRunningOverTheYearEnd) {
    struct Case {
        QDate today;
        int days;
        int inicio, fim;
    };
    // Long spans stop short of coming round to the starting month again. From 10 June 2024, 400
    // days end in July 2025, but the range closes at May, so it covers twelve months once. From 15
    // May, 330 days end on 10 April and need no such limit.
    for (const Case& c :
         {Case{{2024, 6, 20}, 15, 6, 7}, Case{{2024, 12, 20}, 15, 12, 1}, Case{{2024, 3, 31}, 0, 3, 3},
          Case{{2025, 1, 1}, 365, 1, 12}, Case{{2024, 1, 1}, 365, 1, 12}, Case{{2024, 6, 10}, 400, 6, 5},
          Case{{2024, 5, 15}, 330, 5, 4}, Case{{2024, 5, 15}, 300, 5, 3}}) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.days));
        const BirthdayWindow w = BirthdayWindow::from(c.today, c.days);
        EXPECT_EQ(w.mesInicio, c.inicio);
        EXPECT_EQ(w.mesFinal, c.fim);
    }
}

class AniversariosTest : public RegistriesTest {
protected:
    // Twelve of the contacts have a valid birthday, one in each month, so a listed code tells
    // which month was covered. Codes 5, 6 and 7 are in June with day 0, 32 and NULL, and must stay
    // out even when June is listed. Years are NULL, 0 or real, to try each way the date is shown.
    void SetUp() override {
        RegistriesTest::SetUp();
        workshop::writeCompany();
        setRights(94, "X", "X", "X", "X");
        setRights(1, "X", "X", "X", "X");
        FormRegistry::add<TFLtAniversarios>();
        // code, day, month, year
        for (const auto& [codigo, dia, mes, ano] :
             QList<std::tuple<int, QString, QString, QString>>{{1, "1", "6", "NULL"},
                                                               {2, "30", "7", "1980"},
                                                               {3, "2", "1", "0"},
                                                               {4, "25", "12", "1975"},
                                                               {5, "0", "6", "NULL"},
                                                               {6, "32", "6", "NULL"},
                                                               {7, "NULL", "6", "NULL"},
                                                               {8, "15", "8", "NULL"},
                                                               {9, "5", "2", "NULL"},
                                                               {10, "9", "3", "NULL"},
                                                               {11, "9", "4", "NULL"},
                                                               {12, "9", "5", "NULL"},
                                                               {13, "9", "9", "NULL"},
                                                               {14, "9", "10", "NULL"},
                                                               {15, "9", "11", "NULL"}})
            exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                         "DIA_NASC, MES_NASC, "
                         "ANO_NASC, FONE1, ENDERECO, CEP, BAIRRO) VALUES (%1, 'CLIENTE %1', 'X', 1, 'F', %2, "
                         "%3, %4, "
                         "'(11) 5555-00%1', 'RUA %1', '01000-0%1', 'BAIRRO %1')")
                     .arg(codigo)
                     .arg(dia, mes, ano));
        // a real-length name among them
        exec(
            "UPDATE TBL_CLIENTE SET NOME = 'CLIENTE 2 MARIA APARECIDA DOS SANTOS OLIVEIRA' WHERE CODIGO = 2");
        showMainWindow();
    }
    // The day count is global and would leak into the next test, so it goes back to 15. Windows
    // waiting for deferred deletion are destroyed before the base class takes its own setup down.
    void TearDown() override {
        Dias_Antecedencia = 15;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegistriesTest::TearDown();
    }
    // The clock object lives as long as this call. A test that refreshes the list later has to fix
    // the date again, as the loop over the cases does.
    TFLtAniversarios* open(const QDate& today, int dias = 15) {
        os::FixedClock clock(QDateTime(today, QTime(9, 0)));
        Dias_Antecedencia = dias;
        auto* f = static_cast<TFLtAniversarios*>(Abre_Form("TFLtAniversarios", 1, nullptr));
        EXPECT_NE(f, nullptr);
        QApplication::processEvents();
        return f;
    }
    // Walking the rows moves the dataset's cursor to the end, so a test that needs a current row
    // must locate it afterwards.
    static QStringList listed(TFLtModelo* f, const QString& field = "CODIGO") {
        QStringList out;
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName(field).AsString();
        return out;
    }
};

TEST_F(AniversariosTest, ListsWholeMonthsAheadFromTheClockAndTheSpinBox) {
    TFLtAniversarios* f = open({2024, 6, 20});
    EXPECT_EQ(f->windowTitle(), QString("Próximos Aniversariantes"));
    EXPECT_EQ(f->seDias->value(), 15);
    // June and July, 1 June included; day 0, 32 or empty never listed.
    EXPECT_EQ(listed(f), (QStringList{"1", "2"}));
    // A NULL year is left out of the date, a real one is shown in full.
    EXPECT_EQ(listed(f, "CDATANASC"), (QStringList{"01/06", "30/07/1980"}));

    struct Case {
        QDate today;
        int dias;
        QStringList codes;
    };
    // Rows follow the range, not the calendar: from December, code 4 comes before code 3 of
    // January. With 0 days just June remains. From 1 January, 365 days list all twelve valid
    // contacts from January to December.
    for (const Case& c :
         {Case{{2024, 12, 20}, 15, {"4", "3"}}, // December, then the 2 January birthday
          Case{{2024, 6, 20}, 0, {"1"}},
          Case{{2025, 1, 1}, 365, {"3", "9", "10", "11", "12", "1", "2", "8", "13", "14", "15", "4"}}}) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        os::FixedClock clock(QDateTime(c.today, QTime(9, 0)));
        f->seDias->setFocus();
        // Selecting the old number first makes the typed digits replace it instead of joining it.
        f->seDias->selectAll();
        QTest::keyClicks(f->seDias, QString::number(c.dias));
        QTest::mouseClick(f->btOk, Qt::LeftButton);
        EXPECT_EQ(listed(f), c.codes);
    }
    // The last case starts in January, so the first row is contact 3, whose year 0 is left out
    // just like NULL.
    EXPECT_EQ(listed(f, "CDATANASC").first(), QString("02/01"));
}

TEST_F(AniversariosTest, EditOpensTheContactEditorAndDeleteIsAlwaysRefused) {
    FormRegistry::add("TFCadCliente", 1, [] { return static_cast<TForm*>(new TFCadClienteFalso); });
    TFLtAniversarios* f = open({2024, 6, 20});
    EXPECT_FALSE(f->spIncluir->isVisible());
    // Return and Delete act on the current row, so the cursor is put on contact 2 first.
    f->qryPrincipal.Locate("CODIGO", 2);
    QVariant codigo;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        codigo = w->property("Cod_Registro");
        // The script does by hand what a saving editor would leave behind: the changed row, the
        // global change mark and the saved key. The list must pick up the new name from these even
        // though the dialog ends with reject.
        exec("UPDATE TBL_CLIENTE SET NOME = 'CLIENTE NOVO' WHERE CODIGO = 2");
        Registro_Alterado = 1;
        w->setProperty("Chave_Salva", 2);
        w->reject();
    });
    f->Grid1->setFocus();
    QTest::keyClick(f->Grid1, Qt::Key_Return);
    EXPECT_EQ(codigo.toInt(), 2);
    EXPECT_EQ(f->qryPrincipal.FieldByName("NOME").AsString(), QString("CLIENTE NOVO"));

    // Even after "Sim" a second message follows and the row survives, as the count below confirms.
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    prompter.expect("exclus");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(scalar("select count(*) from TBL_CLIENTE where CODIGO = 2").toInt(), 1);
}

TEST_F(AniversariosTest, PrintHoldsTheListedRows) {
    TFLtAniversarios* f = open({2024, 6, 20});
    TempDir dir;
    std::vector<TextAt> texts;
    QString pdf;
    // The chooser is replaced so that no file dialog blocks the run. The name is given without an
    // extension, and the file read below ends in .pdf.
    const auto previous = TFPreview::setSaveFileChooser([&](QWidget*, const QStringList&) {
        return TFPreview::SaveChoice{dir.file("aniversarios"), 1};
    });
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFPreview*>(w);
        ASSERT_NE(p, nullptr);
        // The texts are copied while the preview is open, because its pages are reached through
        // the window.
        texts = allTexts(*p->pages());
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        QTest::keyClick(p, Qt::Key_Escape);
    });
    QTest::mouseClick(f->btImprimir, Qt::LeftButton);
    // The chooser is shared by all previews, so the earlier one is put back for later tests.
    TFPreview::setSaveFileChooser(previous);
    QStringList shown;
    for (const TextAt& t : texts)
        shown << t.text;
    // Each string must match a whole text item on the page, so the long name fails if it is cut or
    // split over lines.
    for (const QString& s : {"Relação de Aniversariantes", "Nome do Aniversariante", "Dt. Aniv.", "Fone 1",
                             "CLIENTE 1", "CLIENTE 2 MARIA APARECIDA DOS SANTOS OLIVEIRA", "01/06",
                             "30/07/1980", "RUA 2", "01000-02", "BAIRRO 2"})
        EXPECT_TRUE(shown.contains(s)) << s.toStdString();
    // Contact 4 has a December birthday and lies outside June and July.
    EXPECT_FALSE(shown.contains("CLIENTE 4"));
    // The saved file is read by an outside program, which proves that the text in it can be
    // extracted and not just seen. The last argument sends the result to standard output.
    const QString text = runProgram("pdftotext", {"-layout", dir.file("aniversarios.pdf"), "-"});
    EXPECT_TRUE(text.contains("Relação de Aniversariantes")) << text.toStdString();
    EXPECT_TRUE(text.contains("30/07/1980")) << text.toStdString();
}
