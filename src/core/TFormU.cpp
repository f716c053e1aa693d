#include "TFormU.h"

#include "FormRegistry.h"
#include "ModalRunner.h"

#include <QCloseEvent>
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
