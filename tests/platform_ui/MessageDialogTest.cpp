/*
 * Checks how a message box lays out its text and which number it answers. One helper builds a
 * three-button question; another runs the box modally and acts on it from a timer, because exec()
 * holds the caller until the box closes. The answer is the index of the button taken, or -1 when
 * the box is closed from the title bar. The layout tests show the box without exec() and measure
 * it against the screen.
 */
#include "Prompter.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each \r is a line break, so "\r \r" leaves a line holding one blank.
const QString kFormato =
    "Formato de Data Inválida.\r \rAltere o formato de data do seu computador, é necessário "
    "que esteja \rcom o seguinte formato: dd/MM/aaaa ex.: (24/01/2007).\r \rDeseja "
    "continuar?";

// Buttons are numbered from 0: Enter takes 1, "Não", and Esc takes 2, "Cancelar".
ui::Prompt question(const QString& text) {
    ui::Prompt p;
    p.title = "Confirmação";
    p.text = text;
    p.icon = ui::PromptIcon::Question;
    p.buttons = QStringList{"Sim", "Não", "Cancelar"};
    p.defaultButton = 1;
    p.escapeButton = 2;
    return p;
}

// Runs the box as the program does and answers it with `act` once it shows.
int answerOf(const ui::Prompt& p, const std::function<void(ui::MessageDialog*)>& act) {
    int answer = -2;
    // Queued before exec() and fired inside the box's own event loop, when it is the active modal
    // widget. The act has to close the box, or exec() does not return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<ui::MessageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
    ui::MessageDialog box(p);
    box.exec();
    answer = box.answer();
    return answer;
}

} // namespace

TEST(MessageDialogTest, KeepsItsOwnLineBreaksAndWidensBeforeWrapping) {
    ui::MessageDialog box(question(kFormato));
    box.show();
    QLabel* text = box.textLabel();
    EXPECT_EQ(
        text->text().split('\n'),
        QStringList({"Formato de Data Inválida.", " ",
                     "Altere o formato de data do seu computador, é necessário que esteja ",
                     "com o seguinte formato: dd/MM/aaaa ex.: (24/01/2007).", " ", "Deseja continuar?"}));
    EXPECT_FALSE(text->wordWrap()) << "each line fits the screen, so none is re-wrapped";
    const int widest = text->fontMetrics().horizontalAdvance(
        "Altere o formato de data do seu computador, é necessário que esteja ");
    EXPECT_GE(text->width(), widest);
    // "\r\n" counts as one break, and a lone "\r" or "\n" as one each.
    EXPECT_EQ(ui::MessageDialog::plainLines("a\r\nb\nc\rd"), "a\nb\nc\nd");

    // Only a line wider than the screen wraps, and the box stays on the screen.
    ui::MessageDialog wide(question(QString("palavra ").repeated(400) + "\rfim"));
    // 400 repeats of eight characters make a 3200-character line, too wide for the screen.
    wide.show();
    EXPECT_TRUE(wide.textLabel()->wordWrap());
    EXPECT_LE(wide.width(), QGuiApplication::primaryScreen()->availableGeometry().width());
}

TEST(MessageDialogTest, AnswersByButtonEnterEscAndTitleBar) {
    const ui::Prompt p = question("Deseja excluir o registro?");
    EXPECT_EQ(answerOf(p, [](ui::MessageDialog* b) { QTest::mouseClick(b->buttons()[0], Qt::LeftButton); }),
              0);
    EXPECT_EQ(answerOf(p, [](ui::MessageDialog* b) { QTest::keyClick(b, Qt::Key_Return); }), 1)
        << "Enter takes the default button";
    EXPECT_EQ(answerOf(p, [](ui::MessageDialog* b) { QTest::keyClick(b, Qt::Key_Escape); }), 2);
    EXPECT_EQ(answerOf(p, [](ui::MessageDialog* b) { b->close(); }), -1);

    ui::Prompt notice = p;
    notice.buttons = QStringList{"OK"};
    notice.defaultButton = 0;
    notice.escapeButton = 0;
    // With a single button, Esc answers 0, the same as pressing OK.
    EXPECT_EQ(answerOf(notice, [](ui::MessageDialog* b) { QTest::keyClick(b, Qt::Key_Escape); }), 0);
}

// A text taller than the screen allows (a list of many lines) scrolls inside a box that fits the screen,
// with every line in it and the buttons in sight; a short one is shown whole, without scrolling.
TEST(MessageDialogTest, ATallTextScrollsInsideABoxThatFitsWithItsButtonsInSight) {
    QStringList linhas;
    for (int i = 1; i <= 80; ++i)
        linhas << QString("Linha %1 da lista").arg(i);
    linhas << "Conselho ao fim da lista.";
    ui::MessageDialog box(question(linhas.join('\n')));
    box.show();
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box.height(), std::min(tela.height(), 700));
    auto* area = box.findChild<QScrollArea*>("textArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(box.textLabel()->text().split('\n'), linhas);
    // A maximum above 0 means the text is longer than the visible part.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    for (QPushButton* b : box.buttons()) {
        // A button's own geometry is relative to its parent, so its corner is mapped to the box
        // before comparing.
        const QRect naCaixa(b->mapTo(&box, QPoint(0, 0)), b->size());
        EXPECT_TRUE(box.rect().contains(naCaixa)) << b->text().toStdString();
        EXPECT_TRUE(b->isVisible());
    }
    ui::MessageDialog curta(question(kFormato));
    curta.show();
    EXPECT_EQ(curta.findChild<QScrollArea*>("textArea"), nullptr);
}
