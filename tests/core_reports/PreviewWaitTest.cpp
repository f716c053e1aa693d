/*
 * Checks that opening a report form with Abre_Form in mode 3 holds the calling code until the
 * preview closes, while the preview itself stays non-modal. The tests queue their steps on a
 * ModalScript before the blocking call, because nothing after that call runs until a step has
 * closed the preview. The steps act on the window handed to them, and the lines after the call
 * check what the opener finds. Deferred deletions are flushed by hand, which fixes the moment at
 * which closed windows are freed.
 */
#include "ReportSupport.h"

#include "PreviewControl.h"
#include "TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A window that prints: its code goes on after the preview with what the preview left.
class Opener : public TForm {
public:
    bool printed = false;
    bool returned = false;
    void imprime() {
        Abre_Form(createForm<TFImpVendasTeste>(nullptr), 3);
        returned = true;
        printed = TFPreview::lastPrinted();
    }
};

class PreviewWaitTest : public ReportTest {
protected:
    // Types a key into a window as the window system delivers it: a window blocked by a modal one
    // never gets it.
    static void typeInto(QWidget* window, Qt::Key key) {
        // A widget has a window handle only once its native window exists, so the window must have
        // been shown. A failed ASSERT leaves just this helper; the caller goes on without the key.
        ASSERT_NE(window->windowHandle(), nullptr);
        QTest::keyClick(window->windowHandle(), key);
    }

    TempDir dir;
};

} // namespace

TEST_F(PreviewWaitTest, ModeThreeReturnsWhenThePreviewClosesWithItsResult) {
    auto* opener = createForm<Opener>(nullptr);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* preview = qobject_cast<TFPreview*>(w);
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(opener->returned) << "the opener waits for the preview";
        EXPECT_TRUE(preview->isVisible());
        EXPECT_FALSE(preview->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The fixture's chooser answers the save dialog with this value, so it has to be set
        // before the click.
        dialogs.save = {dir.file("vendas.pdf"), 1};
        QTest::mouseClick(preview->Btn_Salva, Qt::LeftButton);
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    opener->imprime();
    EXPECT_TRUE(opener->returned);
    EXPECT_TRUE(opener->printed);
    EXPECT_TRUE(QFile::exists(dir.file("vendas.pdf")));
    opener->CloseForm();
}

TEST_F(PreviewWaitTest, OtherWindowsStayUsableWhileThePreviewIsOpen) {
    QLineEdit other;
    other.setWindowTitle("Outra listagem");
    other.show();
    ModalScript modal;
    modal.then([&](QDialog* w) {
        typeInto(&other, Qt::Key_A);
        typeInto(&other, Qt::Key_B);
        EXPECT_EQ(other.text(), "ab");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    Abre_Form(createForm<TFImpVendasTeste>(nullptr), 3);
}

TEST_F(PreviewWaitTest, OpenedFromAModalDialogThePreviewTakesInput) {
    TForm dialog;
    ModalScript modal;
    int zoomBefore = 0, zoomAfter = 0;
    modal
        .then([&](QDialog*) {
            // This call waits inside the dialog's own modal loop. The second step serves the
            // preview, and only its Esc lets the call return, so that reject() can end ShowModal.
            Abre_Form(createForm<TFImpVendasTeste>(nullptr), 3);
            dialog.reject();
        })
        .then([&](QDialog* w) {
            auto* preview = qobject_cast<TFPreview*>(w);
            ASSERT_NE(preview, nullptr);
            zoomBefore = preview->QRPreview1->zoom();
            typeInto(preview, Qt::Key_Plus);
            zoomAfter = preview->QRPreview1->zoom();
            QTest::keyClick(preview, Qt::Key_Escape);
        });
    dialog.ShowModal();
    EXPECT_EQ(zoomAfter, zoomBefore + 10);
}

TEST_F(PreviewWaitTest, ClosingAllPreviewsEndsTheWaits) {
    QPointer<TFPreview> seen;
    bool returned = false;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        seen = qobject_cast<TFPreview*>(w);
        // What the main window does before it closes.
        Fecha_Previews();
        EXPECT_FALSE(w->isVisible());
    });
    Abre_Form(createForm<TFImpVendasTeste>(nullptr), 3);
    returned = true;
    EXPECT_TRUE(returned);
    // A QPointer turns null when the object is destroyed, not when it is closed, so the pending
    // deletion has to run first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
}

TEST_F(PreviewWaitTest, AnOpenerClosedMeanwhileLivesUntilItsCodeRan) {
    QPointer<Opener> opener = createForm<Opener>(nullptr);
    opener->show();
    ModalScript modal;
    modal.then([&](QDialog* w) {
        // The user closes the window that opened the preview, then the preview.
        opener->CloseForm();
        // imprime() is still on the stack below this step, so an opener already queued for
        // deletion would be destroyed here under its running code.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(opener.isNull()) << "freed under the code waiting for the preview";
        EXPECT_FALSE(opener->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    opener->imprime();
    ASSERT_FALSE(opener.isNull());
    EXPECT_TRUE(opener->returned);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opener.isNull()) << "freed once its code is done";
}
