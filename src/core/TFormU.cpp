/*
 * Gives dialogs a managed life cycle, whether they run modally or inside an MDI sub-window. Create
 * runs FormCreate once, each non-spontaneous show runs FormShow, and a close asks FormCloseQuery
 * before FormClose. CloseForm, done and closeEvent share the closing_ flag, so the nested closes
 * they set off pass straight through and FormClose runs once per close.
 */
#include "TFormU.h"

#include "FormRegistry.h"
#include "ModalRunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

TForm::TForm(QWidget* parent) : QDialog(parent) { FormRegistry::formCreated(this); }

TForm::~TForm() { FormRegistry::formDestroyed(this); }

void TForm::Create() {
    if (created_) return;
    created_ = true;
    FormCreate();
}

QMdiSubWindow* TForm::mdiSubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

int TForm::ShowModal() {
    modal_ = true;
    const int r = ui::execModal(this);
    modal_ = false;
    // Released once control is back in the caller's event loop, so the caller still reads its fields.
    if (releasePending_) deleteLater();
    return r;
}

// During ShowModal the deletion is only noted, because execModal is still working on this object.
void TForm::release() {
    if (!freeOnClose_) return;
    if (modal_) releasePending_ = true;
    else deleteLater();
}

bool TForm::CloseForm() {
    if (closing_) return false;
    if (!FormCloseQuery()) return false;
    closing_ = true;
    FormClose();
    QMdiSubWindow* sub = mdiSubWindow();
    QDialog::done(QDialog::Rejected);
    if (sub) sub->close();
    release();
    closing_ = false;
    return true;
}

void TForm::done(int r) {
    if (closing_) {
        QDialog::done(r);
        return;
    }
    if (!FormCloseQuery()) return;
    closing_ = true;
    FormClose();
    QMdiSubWindow* sub = mdiSubWindow();
    QDialog::done(r);
    if (sub) sub->close();
    release();
    closing_ = false;
}

void TForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore after minimising, and must
    // not run FormShow again.
    if (!e->spontaneous()) FormShow();
}

void TForm::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    e->ignore();
    CloseForm();
}

void TForm::setKeyPreview(bool on) {
    if (on == keyPreview_) return;
    keyPreview_ = on;
    // The filter sits on the whole application, so eventFilter has to pick out this window's keys
    // itself.
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (keyPreview_ && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Only keys meant for this window's own controls (not a message box it opened).
        if (w->window() == this && (w == this || isAncestorOf(w))) {
            // An ignored key travels up to the parents: preview it once.
            auto* k = static_cast<QKeyEvent*>(event);
            // The address alone is not enough, since a later event may reuse it; time and key code
            // must match too.
            const bool seen = k == lastKey_ && k->timestamp() == lastKeyTime_ && k->key() == lastKeyCode_;
            lastKey_ = k;
            lastKeyTime_ = k->timestamp();
            lastKeyCode_ = k->key();
            if (!seen && FormKeyPreview(k)) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
