#pragma once

#include "TFormU.h"
#include "Transaction.h"

#include <QPointer>

#include <functional>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
namespace ui {
class BottomStrip;
class FittingScroll;
class ScreenNumberLabel;
} // namespace ui

// The basic dialog: a window with a screen number, the rights check and a close button, without a record
// of its own. It is also the frame of the record editors: top toolbar (Panel3 with PanelBtn2 and
// PanelBtn3), body (Panel2) and bottom strip (panel_tag_fundo with StatusBar1, Panel_help and panel_tag).
// Only acFechar (Ctrl+F) does anything here; typed letters a to z are upper-cased and Enter moves to the
// next input.
class TFCadBasicoModelo : public TForm {
    Q_OBJECT
public:
    explicit TFCadBasicoModelo(QWidget* parent = nullptr);
    ~TFCadBasicoModelo() override;

    db::Transaction ibtTabela;

    // Action list alCadastro: captions, shortcuts and hints of the record editors.
    QAction* acIncluir;
    QAction* acEditar;
    QAction* acExcluir;
    QAction* acSalvar;
    QAction* acCancelar;
    QAction* acPrimeiro;
    QAction* acAnterior;
    QAction* acProximo;
    QAction* acUltimo;
    QAction* acFechar;
    QList<QAction*> alCadastro() const;

    QFrame* Panel3;    // toolbar
    QFrame* PanelBtn2; // record buttons (empty here)
    QFrame* PanelBtn3; // spFechar
    QToolButton* spFechar;
    QFrame* Panel2; // body: the derived window's inputs
    ui::BottomStrip* panel_tag_fundo;
    QLabel* StatusBar1; // hint of the control under the mouse
    QFrame* Panel_help;
    QToolButton* sp_help;
    ui::ScreenNumberLabel* panel_tag;

    virtual void acFecharExecute();
    void sp_helpClick();

    // Text without the characters that may not reach the database: " ' ` ´.
    static QString stripRefusedCharacters(const QString& text);
    static bool isRefusedCharacter(QChar c);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool FormKeyPreview(QKeyEvent* e) override;
    // The derived window's own keys, before the typed-character rules; true consumes the key.
    virtual bool FormKeyDown(QKeyEvent*) { return false; }
    // Typed characters: letters a to z upper-cased, Enter moves to the next input.
    virtual bool FormKeyPress(QKeyEvent* e);
    virtual void FormActivate() {}

    // Shared steps of the key rules.
    static bool isTypedCharacter(const QKeyEvent* e);
    static bool isEnter(const QKeyEvent* e);
    // Sends the key again to the input it was meant for, with the letters a to z upper-cased; false when
    // there was nothing to upper-case.
    bool retypeUpperCase(QKeyEvent* e);
    QWidget* keyTarget() const { return keyTarget_; }

    // Adds a toolbar button bound to an action; the button keeps its own caption and hint.
    QToolButton* addToolButton(QFrame* panel, QAction* action, const QString& caption, const QString& hint,
                               const QString& objectName);

    QHBoxLayout* toolbarLayout() const { return toolbar_; }

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const QString& name, const QString& caption, const QString& shortcut,
                        const QString& hint);

    QHBoxLayout* toolbar_;
    ui::FittingScroll* corpo_; // holds Panel2
    QPointer<QWidget> keyTarget_;
};
