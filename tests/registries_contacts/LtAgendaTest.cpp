/*
 * Checks the list of appointments, the alarm check that opens it by itself, and the printed
 * appointment. The fixture's helpers insert rows around a given time, open the list in the main
 * window and read back the keys its query holds, and the tests compare those keys with the ones
 * they inserted. Editor, settings and preview run modally, so the steps inside them are queued in
 * a ModalScript before the click or key that opens them. The alarm check depends on the time of
 * day and therefore runs under a fixed clock.
 */
#include "AgendaFixture.h"
#include "ConfiguracaoSistemaU.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "ImpAgendaU.h"
#include "LtAgendaU.h"
#include "ModalScript.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "RegistraCadastrosU.h"
#include "ReportExport.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Question the alarm check asks before it opens the list; the test answers it with "Sim".
const QString kAgenda = "Você possui compromissos pendentes! Deseja visualiza-los?";

} // namespace

class LtAgendaTest : public AgendaTest {
protected:
    void SetUp() override {
        AgendaTest::SetUp();
        workshop::writeCompany();
        FormRegistry::add<TFLtAgenda>();
        FormRegistry::add<TFImpAgenda>(0);
        // A second user, so that seed() can make an appointment that isn't the current user's. The
        // alarm check works for user 1.
        exec("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'JOAO', 'JOAO', 1, "
             "'S')");
        // the contact's real-length name
        exec("UPDATE TBL_CLIENTE SET NOME = 'MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA' WHERE CODIGO = 1");
    }
    void TearDown() override {
        // A static member, so a set-up left there by one test would still be in place for the
        // next.
        TModulo::agendaListSetup = nullptr;
        AgendaTest::TearDown();
    }

    // Opens the list the way the program does. The main window has to exist first, and Abre_Form
    // must hand back the very form it was given. Pending events are then processed, so that the
    // tests meet a list that has finished opening.
    TFLtAgenda* openList() {
        showMainWindow();
        auto* l = createForm<TFLtAgenda>(nullptr);
        EXPECT_EQ(Abre_Form(l, 1), l);
        QCoreApplication::processEvents();
        return l;
    }
    // Walks the whole query and goes back to the first row. Tests that open the editor afterwards
    // rely on that: it is the first key of the returned list that gets edited. Taking the base
    // type lets it serve any list derived from it.
    static QList<int> codes(TFLtModelo* l) {
        QList<int> out;
        for (l->qryPrincipal.First(); !l->qryPrincipal.Eof(); l->qryPrincipal.Next())
            out << l->qryPrincipal.FieldByName("COD_AGENDA").AsInteger();
        l->qryPrincipal.First();
        return out;
    }
    // Five rows: done with alarm, pending, pending without alarm, another user's, one due later.
    QList<int> seed(const QDateTime& agora) {
        // The appointment lies an hour back, so only its being done keeps it from counting as due.
        const int feito = appointment(agora.addSecs(-3600));
        exec(QString("update TBL_AGENDA set REALIZADO = 'S' where COD_AGENDA = %1").arg(feito));
        const int pendente = appointment(agora.addSecs(-60));
        // Same time as the pending row and the other user's, so that each of these is told apart
        // by one column alone.
        const int semAlarme = appointment(agora.addSecs(-60));
        exec(QString("update TBL_AGENDA set ALARME = 'N' where COD_AGENDA = %1").arg(semAlarme));
        const int outro = appointment(agora.addSecs(-60));
        exec(QString("update TBL_AGENDA set CH_COD_USUARIO = 2 where COD_AGENDA = %1").arg(outro));
        // 31 minutes ahead, one minute beyond the 30 that the alarm test configures.
        const int depois = appointment(agora.addSecs(31 * 60));
        // The tests pick rows by their position in this list: k[0] is done, k[1] pending, k[2]
        // without alarm, k[3] the other user's, k[4] the later one.
        return {feito, pendente, semAlarme, outro, depois};
    }
};

TEST_F(LtAgendaTest, SelectionLegendAndRowPictures) {
    const QDateTime agora(QDate(2012, 5, 10), QTime(8, 0));
    const QList<int> k = seed(agora);
    exec(QString("update TBL_AGENDA set CH_COD_CLIENTE = 1 where COD_AGENDA = %1").arg(k[1]));
    TFLtAgenda* l = openList();
    EXPECT_EQ(l->windowTitle(), QString("Listagem de Compromissos"));
    EXPECT_TRUE(l->Filtro_Fixo.isEmpty());
    EXPECT_EQ(codes(l), (QList<int>{k[4], k[3], k[2], k[1], k[0]})); // every user's, newest first
    ASSERT_EQ(l->rbSeleciona.size(), 3);
    EXPECT_EQ(l->rbSeleciona[1]->text(), QString("Realizado"));

    // Button 1 leaves the done row, button 2 the four that aren't done, and button 0 brings back
    // all five.
    QTest::mouseClick(l->rbSeleciona[1], Qt::LeftButton);
    EXPECT_EQ(codes(l), QList<int>{k[0]});
    QTest::mouseClick(l->rbSeleciona[2], Qt::LeftButton);
    EXPECT_EQ(codes(l).size(), 4);
    QTest::mouseClick(l->rbSeleciona[0], Qt::LeftButton);
    EXPECT_EQ(codes(l).size(), 5);

    // The legend's samples act as the radios.
    QTest::mouseClick(l->sbLegenda, Qt::LeftButton);
    ASSERT_EQ(l->lbAmostras.size(), 2);
    EXPECT_EQ(l->lbAmostras[0]->text(), QString("Realizado"));
    EXPECT_EQ(l->lbAmostras[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The samples are one place behind the radios, because the choice of all rows has no sample:
    // sample 0 checks radio 1, and sample 1 selects the four pending rows.
    QTest::mouseClick(l->lbAmostras[0], Qt::LeftButton);
    EXPECT_TRUE(l->rbSeleciona[1]->isChecked());
    EXPECT_EQ(codes(l), QList<int>{k[0]});
    QTest::mouseClick(l->lbAmostras[1], Qt::LeftButton);
    EXPECT_EQ(codes(l).size(), 4);

    // Shown columns in order; the done row is light 3-D; the contact's name shows.
    QAbstractItemModel* m = l->Grid1->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!l->Grid1->isColumnHidden(c)) titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos.mid(0, 5), (QStringList{"Código", "Começa", "Realizado", "Alarme", "Nome"}));
    // The last click on the legend left the pending rows only; the done row has to be back before
    // its colour can be checked.
    l->Seleciona(0);
    for (int r = 0; r < m->rowCount(); ++r) {
        const bool feito = m->data(m->index(r, 0)).toInt() == k[0];
        // Comparing with feito checks both directions at once: the done row must have the colour,
        // and no other row may have it.
        EXPECT_EQ(m->data(m->index(r, 1), Qt::BackgroundRole).value<QColor>() == TFLtModelo::Cor3DClara(),
                  feito)
            << r;
    }

    // The picture cells: a green tick for "S", a red cross for "N", drawn over the cleared cell.
    auto drawn = [&](const QString& campo, const QString& valor) {
        // Draws one cell onto a white image and counts the pixels that are clearly green or
        // clearly red. Counting colours keeps the check independent of the picture's exact shape.
        QImage img(60, 18, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        EXPECT_TRUE(l->Grid1->cellPainter(campo)(&p, img.rect(), valor));
        // Painting is ended before the pixels are read.
        p.end();
        int verdes = 0, vermelhos = 0;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y) {
                const QColor c = img.pixelColor(x, y);
                // White has a high green value as well, but its red of 255 fails the second
                // condition, so the background counts for neither colour.
                verdes += c.green() > 100 && c.red() < 80;
                vermelhos += c.red() > 150 && c.green() < 80;
            }
        return std::pair{verdes, vermelhos};
    };
    for (const char* campo : {"REALIZADO", "ALARME"}) {
        EXPECT_GT(drawn(campo, "S").first, 0) << campo;
        EXPECT_EQ(drawn(campo, "S").second, 0) << campo;
        EXPECT_GT(drawn(campo, "N").second, 0) << campo;
        EXPECT_EQ(drawn(campo, "").first + drawn(campo, "").second, 0) << campo;
    }
}

TEST_F(LtAgendaTest, TheAlarmCheckAnnouncesDueRowsAndListsOnlyThemWithoutBars) {
    const QDateTime agora(QDate(2012, 5, 10), QTime(8, 0));
    // User 1 wants to be told 30 minutes ahead.
    exec("INSERT INTO TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) VALUES (1, 30, 'S')");
    // The rows are laid around 09:00: done at 08:00, three at 08:59 and the last at 09:31.
    const QList<int> k = seed(agora.addSecs(3600)); // nothing due yet
    Registra_Cadastros();
    FormRegistry::add<TFCadAgenda>();
    showMainWindow();
    {
        // At 07:59 the look-ahead reaches 08:29. The row at 08:00 lies within it but is done, so
        // no question may be asked. The block ends this clock before the next one is set.
        os::FixedClock clock(agora.addSecs(-60));
        Modulo->AGENDATimer();
        EXPECT_TRUE(prompter.shown.isEmpty());
    }
    // The pending row of the user becomes due 30 minutes ahead of its alarm.
    os::FixedClock clock(agora.addSecs(31 * 60));
    // It is now 08:31, so the limit is 09:01. Of the three rows at 08:59 one has no alarm and one
    // belongs to user 2, and the row at 09:31 is still too late, which leaves k[1].
    prompter.expect(kAgenda, "Sim");
    Modulo->AGENDATimer();
    EXPECT_EQ(prompter.pending(), 0);
    TFLtAgenda* l = nullptr;
    // The alarm check creates the list itself, so the test has to look for it among the live
    // forms.
    for (TForm* f : FormRegistry::liveForms())
        if (auto* a = qobject_cast<TFLtAgenda*>(f)) l = a;
    ASSERT_NE(l, nullptr);
    QCoreApplication::processEvents();
    // The date is written month first, so '05-10-2012' is the tenth of May. The time is the
    // clock's 08:31 plus the 30 minutes of the setting.
    EXPECT_EQ(l->Filtro_Fixo, QString("A.CH_COD_USUARIO=1 AND A.DT_ALARME <='05-10-2012 09:01:00' AND "
                                      "A.ALARME='S' AND A.REALIZADO='N'"));
    EXPECT_EQ(codes(l), QList<int>{k[1]});
    // A list opened by the alarm offers none of the usual bars; the fixed filter alone decides
    // what it shows.
    EXPECT_FALSE(l->Panel_Utilitarios->isVisible());
    EXPECT_FALSE(l->panel_nav_registros->isVisible());
    EXPECT_FALSE(l->Panel_Ferramentas->isVisible());
    EXPECT_EQ(l->cbCampo->currentText(), QString("Todos"));

    // Marking it done in the editor leaves the list empty after the refresh.
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        // Clicks near the left edge at half height, where the button's indicator is. The middle of
        // a wide radio button can lie outside the part that reacts to a click.
        QTest::mouseClick(f->rgRealizado->item(0), Qt::LeftButton, {},
                          QPoint(6, f->rgRealizado->item(0)->height() / 2));
        save(f);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // Return opens the editor for the current row, the only one here. The key click comes back
    // after Escape has closed the editor, so the checks below see the saved state.
    QTest::keyClick(l->Grid1, Qt::Key_Return);
    EXPECT_EQ(agenda(k[1], "REALIZADO"), QString("S"));
    // Once done, the row no longer meets REALIZADO='N' in the fixed filter.
    EXPECT_TRUE(codes(l).isEmpty());
}

TEST_F(LtAgendaTest, ConfAgendaShowsOnlyTheAgendaSettings) {
    // The rights below are given for the same number the form is registered under.
    FormRegistry::add<TFConfiguracao>(76);
    setRights(76, "X", "X", "X", "X");
    TFLtAgenda* l = openList();
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* c = qobject_cast<TFConfiguracao*>(w);
        ASSERT_NE(c, nullptr);
        // The flag is what tells this opening from that of the full settings form.
        EXPECT_TRUE(c->agendaOnly);
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QTest::mouseClick(l->spConfAgenda, Qt::LeftButton);
}

TEST_F(LtAgendaTest, ThePrintShowsTheContactAndEndOnlyWhenThereAreSome) {
    TempDir dir;
    // This appointment has everything filled in, contact included, so that every block of the
    // print has something to show.
    const int comTudo = appointment(QDateTime(QDate(2012, 5, 10), QTime(8, 15)),
                                    "CH_COD_CLIENTE, DT_CADASTRO", "1, '2012-05-01 10:00:00'");
    exec(QString(
             "update TBL_AGENDA set DT_FIM = '2012-05-10 09:45:00', LOCAL = 'OFICINA', ALARME_TEMPOANTES = "
             "'15 minutos antes', DESCRICAO = 'Trocar o óleo', DETALHES_REALIZADO = 'Feito às 9h' where "
             "COD_AGENDA = %1")
             .arg(comTudo));
    const int sozinho = appointment(QDateTime(QDate(2012, 5, 11), QTime(14, 0)));
    // Day zero of Delphi's date type, stored here in place of a real end. The print must treat it
    // as no end at all.
    exec(QString("update TBL_AGENDA set DT_FIM = '1899-12-30 00:00:00' where COD_AGENDA = %1").arg(sozinho));

    // Opens the appointment in its editor, prints it with Ctrl+P, exports the preview to a PDF and
    // returns the text read back from it. The name keeps the two files apart and also decides
    // which run leaves an image behind.
    auto print = [&](int key, const QString& name) {
        TFCadAgenda* f = open(false, key);
        QString text;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* preview = qobject_cast<TFPreview*>(w);
            ASSERT_NE(preview, nullptr);
            const auto pages = preview->pages();
            EXPECT_EQ(pages->pageCount(), 1);
            const QString pdf = dir.file(name + ".pdf");
            report::exportPdf(*pages, pdf);
            text = runProgram("pdftotext", {"-layout", pdf, "-"});
            if (name == "com-contato") {
                QDir().mkpath(QStringLiteral(VELK_BINARY_DIR "/test-artifacts"));
                report::PageRenderer::image(pages->page(0), 100)
                    .save(QStringLiteral(VELK_BINARY_DIR "/test-artifacts/agenda-impressao.png"));
            }
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
        // Delivers the deletions the print has put off while the editor it was started from still
        // exists; the editor is deleted right after.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete f;
        return text;
    };

    const QString com = print(comTudo, "com-contato");
    for (const char* s : {"Agendamento de Compromisso",
                          "Compromisso Realizado:",
                          "Começa:",
                          "10/05/2012 08:15",
                          "Termina:",
                          "10/05/2012 09:45",
                          "15 minutos antes",
                          "REVISAO",
                          "OFICINA",
                          "Compromisso",
                          "Detalhes Assunto",
                          "Trocar o óleo",
                          "Detalhes Compromisso Realizado",
                          "Feito às 9h",
                          "Cliente....:",
                          "MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA",
                          "6232221111 62999990000",
                          "RUA 7, 120",
                          "GOIANIA",
                          "74000000"})
        EXPECT_TRUE(com.contains(QString::fromUtf8(s))) << s << "\n" << com.toStdString();

    // Without an end the caption "Termina:" stays and its value is left out, so the zero date may
    // not appear. Without a contact the whole block goes, captions included.
    const QString so = print(sozinho, "sem-contato");
    EXPECT_TRUE(so.contains("Termina:"));
    EXPECT_TRUE(so.contains("11/05/2012 14:00"));
    EXPECT_FALSE(so.contains("30/12/1899"));
    EXPECT_FALSE(so.contains("Cliente....:")) << so.toStdString();
    EXPECT_FALSE(so.contains("Endereço:"));
}

TEST_F(LtAgendaTest, TheEditorWalksTheListsRows) {
    const int primeiro = appointment(QDateTime(QDate(2012, 5, 10), QTime(8, 15)));
    const int segundo = appointment(QDateTime(QDate(2012, 5, 11), QTime(0, 0)));
    TFLtAgenda* l = openList();
    // Besides checking the order, this leaves the list on its first row, segundo, which is the one
    // the edit button opens.
    ASSERT_EQ(codes(l), (QList<int>{segundo, primeiro}));
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* f = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(f->PanelBtn1->isVisible());
        EXPECT_EQ(f->keyField().AsInteger(), segundo);
        // A start at midnight counts as having no hour, so the field stays empty instead of
        // showing "00".
        EXPECT_TRUE(f->cbHoraInicio->currentText().isEmpty());
        // Moves to the next row of the list, not to the next date: the list runs newest first, so
        // the earlier appointment follows. Date, hour and the label with both must change along
        // with the key.
        QTest::mouseClick(f->spProx, Qt::LeftButton);
        EXPECT_EQ(f->keyField().AsInteger(), primeiro);
        EXPECT_EQ(f->edDataInicio->text(), QString("10/05/2012"));
        EXPECT_EQ(f->cbHoraInicio->currentText(), QString("08"));
        EXPECT_EQ(f->lbInicio->text(), QString("10/05/2012 08:15"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::mouseClick(l->spEditar, Qt::LeftButton);
}
