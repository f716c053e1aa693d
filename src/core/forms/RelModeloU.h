#pragma once

#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
namespace ui {
class BottomStrip;
class FittingScroll;
class ScreenNumberLabel;
} // namespace ui

// 1 while a barcode input of a line editor has the focus: Enter then belongs to that input, not to "OK".
inline int Campo_Barras_Ativo = 0;

// The report dialog: the base of the windows with a screen number but no record of their own (report
// parameters, line editors, routine windows). The derived dialog puts its inputs on Panel1 and overrides
// spOkClick; Enter presses "OK" and Esc "Cancela". qryPrincipal, on its own snapshot transaction, is
// what the derived dialog fills and its print forms read; its query events AfterPost and AfterDelete are
// bound to the virtual handlers below (override those, never assign the events).
class TFRelModelo : public TForm {
    Q_OBJECT
public:
    explicit TFRelModelo(QWidget* parent = nullptr);
    ~TFRelModelo() override;

    db::Transaction ibtPrincipal;
    db::Query qryPrincipal;

    QFrame* Panel1; // the derived dialog's inputs
    QFrame* Panel2; // buttons on the right
    QPushButton* spOk;
    QPushButton* spCancela;
    QFrame* Panel_help;
    QToolButton* sp_help;
    ui::BottomStrip* panel_tag_fundo;
    QLabel* StatusBar1;
    ui::ScreenNumberLabel* panel_tag;

    // "OK": nothing in the base.
    virtual void spOkClick() {}
    // "Cancela": closes the window.
    virtual void spCancelaClick();
    void sp_helpClick();

protected:
    // After each post and deletion of qryPrincipal: commit keeping the transaction open, as the record
    // editor does, so a line editor's work is never lost when the window closes. Derived dialogs that
    // add their own call these first.
    virtual void qryPrincipalAfterPost();
    virtual void qryPrincipalAfterDelete();

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool FormKeyPreview(QKeyEvent* e) override;
    // Enter presses "OK" (not while a barcode input has the focus), Esc presses "Cancela"; derived dialogs
    // add their keys and call this one. True consumes the key.
    virtual bool FormKeyDown(QKeyEvent* e);

private:
    ui::FittingScroll* corpo_; // holds Panel1
};
