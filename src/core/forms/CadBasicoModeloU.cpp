/*
 * Builds the common frame of the dialogs, with toolbar, scrolling body and bottom strip, and holds
 * the keyboard rules they share. A key press is first noted by eventFilter, which remembers the
 * input it was meant for. FormKeyPreview then tries the action shortcuts, next FormKeyDown and
 * last FormKeyPress, which may send the key again in upper case to that input. The actions are
 * created once here and the buttons only mirror them, so enabling or disabling an action is
 * enough. FormClose commits the window's transaction.
 */
#include "CadBasicoModeloU.h"

#include "BottomStrip.h"
#include "DbError.h"
#include "FittingScroll.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "PrincipalImages.h"
#include "ScreenNumberLabel.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDicaNumeroTela =
    "Informativo do núm. ref. a esta tela para ajudar a localizar a tela em permissões "
    "de grupo de usuários.";

// The shadow is set only for a panel with a frame, as it has no meaning without one.
QFrame* makePanel(QWidget* parent, const QString& name, QFrame::Shape shape = QFrame::NoFrame) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(shape);
    if (shape != QFrame::NoFrame) p->setFrameShadow(QFrame::Raised);
    return p;
}

} // namespace

// The transaction is bound to Modulo's connection, so Modulo must exist before a window of this
// class is created. The actions are made before the toolbar because addToolButton reads their
// state.
TFCadBasicoModelo::TFCadBasicoModelo(QWidget* parent) : TForm(parent), ibtTabela(&Modulo->Conect) {
    Direitos_Na_Transacao(ibtTabela);
    setWindowTitle("Cadastro ");
    // CustomizeWindowHint with the title alone leaves out the system close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setKeyPreview(true);

    acIncluir = makeAction("acIncluir", "Incluir", "Ctrl+N", "Incluir (Ctrl+N)");
    acEditar = makeAction("acEditar", "Editar", "Ctrl+E", "Editar (Ctrl+E)");
    acExcluir = makeAction("acExcluir", "Excluir", "Ctrl+D", "Excluir (Ctrl+D)");
    acSalvar = makeAction("acSalvar", "Salvar", "Ctrl+S", "Salvar (Ctrl+S)");
    acCancelar = makeAction("acCancelar", "Canc.", "Ctrl+Z", "Cancelar (Ctrl+Z)");
    acPrimeiro = makeAction("acPrimeiro", QString(), QString(), "Primeiro");
    acAnterior = makeAction("acAnterior", QString(), QString(), "Anterior");
    acProximo = makeAction("acProximo", QString(), QString(), "Próximo");
    acUltimo = makeAction("acUltimo", QString(), QString(), "Último");
    acFechar = makeAction("acFechar", "Fechar", "Ctrl+F", "Fechar Cadastro (Ctrl+F)");
    // These depend on a record, which this class does not have, so a derived window must enable
    // them. The navigation actions and acFechar start enabled.
    for (QAction* a : {acIncluir, acEditar, acExcluir, acSalvar, acCancelar})
        a->setEnabled(false);
    connect(acFechar, &QAction::triggered, this, [this] { runGuarded([this] { acFecharExecute(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window follows the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Panel3 = makePanel(this, "Panel3", QFrame::Panel);
    toolbar_ = new QHBoxLayout(Panel3);
    toolbar_->setContentsMargins(2, 2, 2, 2);
    toolbar_->setSpacing(2);
    PanelBtn2 = makePanel(Panel3, "PanelBtn2");
    // The layout installs itself on the panel and belongs to it. addToolButton relies on this, as
    // it adds buttons through panel->layout().
    new QHBoxLayout(PanelBtn2);
    PanelBtn2->layout()->setContentsMargins(0, 0, 0, 0);
    PanelBtn2->layout()->setSpacing(2);
    PanelBtn3 = makePanel(Panel3, "PanelBtn3");
    new QHBoxLayout(PanelBtn3);
    PanelBtn3->layout()->setContentsMargins(0, 0, 0, 0);
    spFechar = addToolButton(PanelBtn3, acFechar, "Fechar", "Fechar Cadastro (Ctrl+F)", "spFechar");
    toolbar_->addWidget(PanelBtn2);
    // The stretch keeps PanelBtn3 at the right edge, however many buttons PanelBtn2 receives.
    toolbar_->addStretch(1);
    toolbar_->addWidget(PanelBtn3);
    layout->addWidget(Panel3);

    Panel2 = makePanel(this, "Panel2", QFrame::Panel);
    // The window takes its body's size up to the screen's; a larger body scrolls.
    corpo_ = new ui::FittingScroll(Panel2, this);
    layout->addWidget(corpo_, 1);

    panel_tag_fundo = new ui::BottomStrip(this);
    panel_tag_fundo->setObjectName("panel_tag_fundo");
    panel_tag = panel_tag_fundo->screenNumberLabel();
    panel_tag->setObjectName("panel_tag");
    StatusBar1 = new QLabel(panel_tag_fundo);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setMinimumWidth(220);
    panel_tag_fundo->addWidget(StatusBar1);
    Panel_help = makePanel(panel_tag_fundo, "Panel_help");
    Panel_help->setToolTip(kDicaNumeroTela);
    auto* helpLayout = new QHBoxLayout(Panel_help);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    sp_help = new QToolButton(Panel_help);
    sp_help->setObjectName("sp_help");
    sp_help->setIcon(Icone_Ajuda());
    sp_help->setToolTip("Ajuda");
    sp_help->setFocusPolicy(Qt::NoFocus);
    sp_help->setAutoRaise(true);
    helpLayout->addWidget(sp_help);
    panel_tag_fundo->addWidget(Panel_help);
    layout->addWidget(panel_tag_fundo);
    // The limit is worked out when asked for, so buttons added later by a derived window count.
    // With a toolbar 30 high and a strip 24 high, the body may be 54 lower than the largest
    // dialog.
    corpo_->setLimit([this] {
        return ui::kMaxDialogClient -
               QSize(0, Panel3->sizeHint().height() + panel_tag_fundo->sizeHint().height());
    });
    connect(sp_help, &QToolButton::clicked, this, &TFCadBasicoModelo::sp_helpClick);
}

TFCadBasicoModelo::~TFCadBasicoModelo() {
    // Undoes the constructor's setKeyPreview(true) while keyTarget_ still exists; the base class
    // is destroyed after it.
    setKeyPreview(false);
}

QAction* TFCadBasicoModelo::makeAction(const QString& name, const QString& caption, const QString& shortcut,
                                       const QString& hint) {
    // Not added to any widget: the window dispatches the shortcuts itself, ahead of the focused input.
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    // An action without a shortcut is passed over by FormKeyPreview and works through its button
    // alone.
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

QList<QAction*> TFCadBasicoModelo::alCadastro() const {
    // FormKeyPreview looks for shortcuts in this list, so an action left out of it would not
    // answer to its keys.
    return {acIncluir,  acEditar,   acExcluir, acSalvar, acCancelar,
            acPrimeiro, acAnterior, acProximo, acUltimo, acFechar};
}

QToolButton* TFCadBasicoModelo::addToolButton(QFrame* panel, QAction* action, const QString& caption,
                                              const QString& hint, const QString& objectName) {
    auto* b = new QToolButton(panel);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // A click must not take the focus from the input being typed into.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    b->setEnabled(action->isEnabled());
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    // The signal comes for each change of the action, but only the enabled state is copied;
    // caption and hint stay as given. With b as the context, the connection ends when the button
    // is destroyed.
    connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    panel->layout()->addWidget(b);
    return b;
}

bool TFCadBasicoModelo::isRefusedCharacter(QChar c) {
    // The last one is the acute accent standing alone. Accented letters such as á are other
    // characters and pass.
    return c == QChar('"') || c == QChar('\'') || c == QChar('`') || c == QChar(0x00B4);
}

QString TFCadBasicoModelo::stripRefusedCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isRefusedCharacter(c)) out += c;
    return out;
}

void TFCadBasicoModelo::FormCreate() {
    checkScreenRights();
    // FormShow writes the number again, so a Tag set after creation is shown too.
    panel_tag_fundo->setScreenNumber(Tag);
}

void TFCadBasicoModelo::FormShow() {
    // Each showing starts as unchanged; a derived window sets this to 1 when the opener has to
    // read its rows again.
    Registro_Alterado = 0;
    Panel_help->setVisible(Ajuda_Visivel != "N" && Tag > 0);
    panel_tag_fundo->setScreenNumber(Tag);
}

void TFCadBasicoModelo::FormClose() {
    // The commit is guarded, so a failure in it does not stop a derived FormClose from finishing
    // its own steps.
    runGuarded([this] { Modulo->Controla_Transacao(ibtTabela, TransactionAction::Commit); });
}

void TFCadBasicoModelo::acFecharExecute() {
    CloseForm();
}

void TFCadBasicoModelo::sp_helpClick() {
    showScreenHelp();
}

bool TFCadBasicoModelo::event(QEvent* e) {
    // Runs at each activation of the window, not just the first, so an override of FormActivate
    // must bear being repeated.
    if (e->type() == QEvent::WindowActivate) runGuarded([this] { FormActivate(); });
    if (e->type() == QEvent::StatusTip) {
        StatusBar1->setText(static_cast<QStatusTipEvent*>(e)->tip());
        // Taking the event here keeps the hint from travelling on to a parent window.
        return true;
    }
    return TForm::event(e);
}

bool TFCadBasicoModelo::eventFilter(QObject* watched, QEvent* event) {
    if (watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Noted before the base filter is called, so that retypeUpperCase knows which input the
        // key was going to. The pointer is a QPointer and becomes null if that input is destroyed.
        if (event->type() == QEvent::KeyPress && w->window() == this) keyTarget_ = w;
        // The hint of the control under the mouse goes to the status bar.
        if (event->type() == QEvent::Enter && w != this && isAncestorOf(w) && !w->toolTip().isEmpty())
            StatusBar1->setText(w->toolTip());
    }
    return TForm::eventFilter(watched, event);
}

bool TFCadBasicoModelo::isTypedCharacter(const QKeyEvent* e) {
    if (e->text().isEmpty()) return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QChar c = e->text().at(0);
    // Enter, Tab, Esc and Backspace can carry a text too, but their codes lie below 32, and 127 is
    // the delete character.
    return c.unicode() >= 32 && c.unicode() != 127;
}

bool TFCadBasicoModelo::isEnter(const QKeyEvent* e) {
    // The keypad's Enter counts as well, since the keypad modifier is not among those refused.
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

bool TFCadBasicoModelo::retypeUpperCase(QKeyEvent* e) {
    QString text = e->text();
    bool changed = false;
    for (QChar& c : text)
        if (c >= QChar('a') && c <= QChar('z')) {
            // For c this gives 99 - 97 + 65 = 67, which is C. Letters outside a to z, such as ç,
            // are left as typed.
            c = QChar(c.unicode() - 'a' + 'A');
            changed = true;
        }
    // This also ends the repetition: the key sent again has no lower-case letter left, so if it
    // passes through these rules it is let through to the input.
    if (!changed) return false;
    QWidget* target = keyTarget_ ? keyTarget_.data() : QApplication::focusWidget();
    if (!target) return false;
    QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), text, e->isAutoRepeat(), ushort(e->count()));
    QCoreApplication::sendEvent(target, &again);
    return true;
}

bool TFCadBasicoModelo::FormKeyPreview(QKeyEvent* e) {
    // The keypad modifier is dropped so that a shortcut matches from either part of the keyboard.
    const QKeyCombination combo(e->modifiers() & ~Qt::KeypadModifier, Qt::Key(e->key()));
    for (QAction* a : alCadastro()) {
        if (a->shortcut().isEmpty() || a->shortcut()[0] != combo) continue;
        // With its action disabled the key goes on to the input. Ctrl+Z, for example, reaches a
        // text box while there is nothing to cancel.
        if (!a->isEnabled()) return false;
        a->trigger();
        return true;
    }
    // Starts as true so that a key whose handling fails inside runGuarded is swallowed, not typed
    // after the error.
    bool consumed = true;
    runGuarded([&] { consumed = FormKeyDown(e) || FormKeyPress(e); });
    if (consumed) return true;
    // These windows close only through Fechar.
    return e->key() == Qt::Key_Escape;
}

bool TFCadBasicoModelo::FormKeyPress(QKeyEvent* e) {
    if (isEnter(e)) {
        focusNextChild();
        return true;
    }
    if (isTypedCharacter(e)) return retypeUpperCase(e);
    return false;
}
