/*
 * Drives the reminders tab of the service order editor with simulated clicks and checks the list
 * on screen as well as the rows left in TBL_AGENDA. Tests seed what they need by SQL, open the
 * editor, bring the tab forward and press its buttons. When a button opens the modal agenda
 * window, the click does not return until that window closes, so the checks made inside it are
 * queued in a ModalScript beforehand. A row changed by SQL while the editor is open needs
 * Documento_Mostrado before the list shows it.
 */
#include "DocumentReminders.h"
#include "CadAgendaU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "ModalScript.h"
#include "OSFixture.h"

#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>

class DocumentRemindersTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        FormRegistry::add<TFCadAgenda>();
        // The last three flags are insert, modify and delete. Granting them here keeps a refusal
        // out of the tests that are not about rights; TheAgendasRefusalNamesItsScreen takes them
        // away again one by one.
        setRights(TFCadAgenda::Spec().screen, "X", "X", "X", "X");
    }
    // Origin and document together tie a reminder to its owner: origin 2 is a service order, 5 a
    // budget. The arg calls fill the markers by number, not by place in the text, and %1 occurs
    // twice, so code 10 also gives the subject "LEMBRETE 10".
    void reminder(int code, int origin, int document, const QString& start) {
        exec(
            QString("INSERT INTO TBL_AGENDA (COD_AGENDA, TIPO, ASSUNTO, DT_INICIO, ORIGEM, CHORIGEM, ALARME, "
                    "REALIZADO) VALUES (%1, 'Memorando', 'LEMBRETE %1', '%4', %2, %3, 'S', 'N')")
                .arg(code)
                .arg(origin)
                .arg(document)
                .arg(start));
    }
    // The page is made current first, so that the buttons are on screen when they are clicked.
    static DocumentReminders* tab(TFCadOS* f) {
        f->PageControl1->setCurrentWidget(f->TabAgenda);
        return f->Lembretes;
    }
    static void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The code under the list's cursor, which is the row that Editar opens and Excluir deletes.
    static int current(DocumentReminders* r) { return r->qryagenda.FieldByName("COD_AGENDA").AsInteger(); }
    // The leftmost column the painter changed in an empty cell, -1 for none.
    static int drawnFrom(const ui::DbGrid::CellPainter& painter, const QString& value) {
        QImage cell(60, 20, QImage::Format_ARGB32);
        cell.fill(Qt::white);
        QPainter p(&cell);
        // The painter has to answer true even for a value it has no picture for; the cell then
        // stays blank instead of showing the stored letter.
        EXPECT_TRUE(painter(&p, cell.rect(), value)) << "the letter is never drawn";
        p.end();
        // Columns form the outer loop so that the first hit is the leftmost. With rows outside, a
        // pixel higher up but further right would win.
        for (int x = 0; x < cell.width(); ++x)
            for (int y = 0; y < cell.height(); ++y)
                if (cell.pixel(x, y) != QColor(Qt::white).rgb()) return x;
        return -1;
    }
};

TEST_F(DocumentRemindersTest, IncluirSavesANewOrderFirstAndAddsAReminderFilledFromIt) {
    TFCadOS* f = open(true);
    typeAndLeave(f->edPlaca, "ABC", f->edKM);
    typeAndLeave(f->edCondPag, "30 DIAS", f->edKM);
    DocumentReminders* r = tab(f);
    // Stays 0 if the agenda window never opens, which the ASSERT_GT after the click turns into a
    // failure.
    int shown = 0;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* a = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(a, nullptr);
        shown = a->keyField().AsInteger();
        EXPECT_FALSE(a->spIncluir->isVisible());
        EXPECT_FALSE(a->spExcluir->isVisible());
        EXPECT_FALSE(a->PanelBtn1->isVisible());
        // the row stands before the window opens
        EXPECT_EQ(scalar(QString("select count(*) from TBL_AGENDA where COD_AGENDA = %1").arg(shown)).toInt(),
                  1);
        QTest::keyClick(a, Qt::Key_Escape);
    });
    click(r->spinclui_agenda);
    // Browse state means the new order was posted by the click on Incluir; no save button was
    // pressed.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows("select CODIGO, CHCLIENTE, CHVEICULO from TBL_OS"), QStringList{"1|1|1"});
    ASSERT_GT(shown, 0);
    // closed unchanged: as inserted
    EXPECT_EQ(
        rows("select COD_AGENDA, ORIGEM, CHORIGEM, CH_COD_CLIENTE, CH_COD_USUARIO, CHVEICULO, TIPO, "
             "ASSUNTO, CAST(DESCRICAO AS VARCHAR(200)), CAST(DT_CADASTRO AS VARCHAR(24)), "
             "CAST(DT_INICIO AS VARCHAR(24)), DT_FIM, ALARME, CAST(DT_ALARME AS VARCHAR(24)), "
             "ALARME_TEMPOANTES, TEMPO_AVISO, REALIZADO, CAST(DETALHES_REALIZADO AS VARCHAR(10)), LOCAL, "
             "COD_MOVIMENTO from TBL_AGENDA"),
        QStringList{QString::number(shown) +
                    "|2|1|1|1|1|Memorando||Origem do lembrete (Ordem de Serviço (O.S)) de número 1.|"
                    "2024-05-20 09:30:00.0000|2024-05-20 09:30:00.0000||S|2024-05-20 09:30:00.0000|"
                    "Na hora do evento||N|||"});
    // The list has to be reloaded after the insert and stand on the new row.
    ASSERT_EQ(r->qryagenda.RecordCount(), 1);
    EXPECT_EQ(current(r), shown);
}

TEST_F(DocumentRemindersTest, EditarWalksThisOrdersRemindersAndDoesNothingOnAnEmptyList) {
    order(1);
    order(2);
    reminder(10, 2, 1, "2024-05-01 08:00");
    reminder(11, 2, 1, "2024-05-02 08:00");
    reminder(12, 2, 2, "2024-05-03 08:00"); // another order
    reminder(13, 5, 1, "2024-05-04 08:00"); // a budget with the same number
    TFCadOS* f = open(false, 1);
    DocumentReminders* r = tab(f);
    // Rows 12 and 13 each match only half of the key, one the origin and the other the number, so
    // a count of 2 proves that the list filters on both.
    ASSERT_EQ(r->qryagenda.RecordCount(), 2);
    // Leaves the cursor on 11, the later of the two, so the window cannot pass by simply opening
    // the first row.
    click(r->SpeedButton9);
    EXPECT_EQ(current(r), 11);

    ModalScript script;
    script.then([&](QDialog* w) {
        auto* a = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->keyField().AsInteger(), 11);
        EXPECT_FALSE(a->spIncluir->isVisible());
        EXPECT_FALSE(a->spExcluir->isVisible());
        QTest::mouseClick(a->spAnt, Qt::LeftButton);
        EXPECT_EQ(a->keyField().AsInteger(), 10);
        QTest::mouseClick(a->spAnt, Qt::LeftButton); // no reminder of another document before it
        EXPECT_EQ(a->keyField().AsInteger(), 10);
        QTest::keyClick(a, Qt::Key_Escape);
    });
    click(r->spedita_agenda);
    EXPECT_EQ(current(r), 10); // where the window was left
    delete f;

    // nothing to open: no window on a key 0
    f = open(false, 2);
    r = tab(f);
    // The row goes behind the editor's back and the list would still hold it; Documento_Mostrado
    // reloads it as empty.
    exec("DELETE FROM TBL_AGENDA WHERE COD_AGENDA = 12");
    r->Documento_Mostrado();
    // No step is scripted because the button, the click and the double click below must all leave
    // the window closed.
    ModalScript none;
    click(r->spedita_agenda);
    QTest::mouseClick(r->DBGrid_agenda->viewport(), Qt::LeftButton);
    QTest::mouseDClick(r->DBGrid_agenda->viewport(), Qt::LeftButton);
}

TEST_F(DocumentRemindersTest, ExcluirDeletesTheCurrentReminderAtOnceWithoutAQuestion) {
    order(1);
    reminder(10, 2, 1, "2024-05-01 08:00");
    reminder(11, 2, 1, "2024-05-02 08:00");
    TFCadOS* f = open(false, 1);
    DocumentReminders* r = tab(f);
    // The cursor starts on 10, the earlier reminder, so 11 is the one that remains. No question is
    // registered with the prompter, since none should be asked.
    click(r->spexclui_agenda);
    EXPECT_EQ(rows("select COD_AGENDA from TBL_AGENDA"), QStringList{"11"}); // committed already
    ASSERT_EQ(r->qryagenda.RecordCount(), 1);

    // while the order is being edited: it is saved first
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "777");
    click(r->spexclui_agenda);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows("select KM from TBL_OS"), QStringList{"777"});
    EXPECT_TRUE(r->qryagenda.IsEmpty());
    click(r->spexclui_agenda); // nothing left to delete
    f->close();
    EXPECT_EQ(scalar("select count(*) from TBL_AGENDA").toInt(), 0);
}

TEST_F(DocumentRemindersTest, AlarmAndDoneCellsShowAPictureForSAndNOnly) {
    order(1);
    TFCadOS* f = open(false, 1);
    ui::DbGrid* grid = tab(f)->DBGrid_agenda;
    const struct {
        const char* column;
        const char* value;
        int offset; // -1: nothing drawn
    } cases[] = {{"ALARME", "S", 12},    {"ALARME", "N", 12},    {"ALARME", "X", -1},
                 {"ALARME", "", -1},     {"REALIZADO", "S", 17}, {"REALIZADO", "N", 17},
                 {"REALIZADO", "s", -1}, {"REALIZADO", "", -1}};
    // The match is exact: "X", an empty value and a lower-case "s" leave the cell blank.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value);
        const auto painter = grid->cellPainter(c.column);
        ASSERT_TRUE(bool(painter));
        const int from = drawnFrom(painter, c.value);
        if (c.offset < 0) {
            EXPECT_EQ(from, -1);
        } else {
            // The first painted column may lie up to five pixels right of the offset, which allows
            // for blank columns at the picture's edge: 12 to 17 for ALARME, 17 to 22 for
            // REALIZADO.
            EXPECT_GE(from, c.offset);
            EXPECT_LT(from, c.offset + 6);
        }
    }
}

// Incluir and Excluir write the agenda's rows: refused by its rights, the clerk is told the agenda's screen.
TEST_F(DocumentRemindersTest, TheAgendasRefusalNamesItsScreen) {
    order(1);
    reminder(10, 2, 1, "2024-05-01 08:00");
    const int tela = TFCadAgenda::Spec().screen;
    const struct {
        const char* caso;
        const char* direitos; // insert, modify, delete
        // A pointer to member, because every round opens a new editor and the button has to be
        // looked up on that round's frame.
        QToolButton* DocumentReminders::*botao;
        const char* direito;
    } casos[] = {
        {"Incluir", ".XX", &DocumentReminders::spinclui_agenda, "Inclusão"},
        {"Excluir", "XX.", &DocumentReminders::spexclui_agenda, "Exclusão"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Turns one position of the mask into a flag: ".XX" gives an empty insert right and "X"
        // for modify and delete, so just the right under test is missing.
        auto marca = [&c](int i) { return c.direitos[i] == 'X' ? QString("X") : QString(); };
        setRights(tela, "X", marca(0), marca(1), marca(2));
        // The refusal quotes the screen name stored in this row, so a known text is put there
        // before the editor opens.
        exec(QString("UPDATE TBL_PERMISSAO SET NOME_TELA = 'Arquivo - (Agendamento de Compromissos)' "
                     "WHERE NUM_TELA = %1")
                 .arg(tela));
        TFCadOS* f = open(false, 1);
        DocumentReminders* r = tab(f);
        ModalScript none;
        prompter.expect(
            QString("Usuário sem acesso de \"%1\" na tela \"Arquivo - (Agendamento de Compromissos)\"!")
                .arg(c.direito));
        click(r->*c.botao);
        EXPECT_EQ(prompter.pending(), 0);
        delete f;
        // Serves both cases: an Incluir that got through would add a second code, an Excluir that
        // got through would leave no row.
        EXPECT_EQ(rows("select COD_AGENDA from TBL_AGENDA"), QStringList{"10"});
    }
}
