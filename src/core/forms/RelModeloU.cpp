/*
 * Builds a dialog with scrolling options, a button column and a bottom strip, and runs its
 * opening, keys and closing. Enter and Esc click the buttons, so mouse and keyboard reach the same
 * guarded virtual handlers. The transaction spans these steps: a showing first ends what an
 * earlier one left open, each post or deletion commits and keeps it open, and closing the window
 * closes only the query.
 */
#include "RelModeloU.h"

#include "BottomStrip.h"
#include "CadBasicoModeloU.h"
#include "FittingScroll.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "PrincipalImages.h"
#include "ScreenNumberLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFRelModelo::TFRelModelo(QWidget* parent)
    : TForm(parent), ibtPrincipal(&Modulo->Conect, db::Isolation::Snapshot),
      qryPrincipal(&Modulo->Conect, &ibtPrincipal) {
    // These flags ask for a title bar without a close button, which leaves "Cancela" and Esc as
    // the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setKeyPreview(true);
    // what the dialog writes on its transaction answers to its rights
    Direitos_Na_Transacao(ibtPrincipal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window follows the size its contents ask for, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The window takes its options' size up to the screen's; more options scroll.
    corpo_ = new ui::FittingScroll(Panel1, this);
    body->addWidget(corpo_, 1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* buttons = new QVBoxLayout(Panel2);
    buttons->setContentsMargins(4, 4, 4, 4);
    auto makeButton = [this](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, Panel2);
        b->setObjectName(name);
        // Enter is left to FormKeyDown, and without focus of its own a clicked button leaves it in
        // the input being filled.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    spOk = makeButton("OK", "spOk");
    spCancela = makeButton("Cancela", "spCancela");
    buttons->addWidget(spOk);
    buttons->addWidget(spCancela);
    buttons->addStretch(1);
    Panel_help = new QFrame(Panel2);
    Panel_help->setObjectName("Panel_help");
    auto* helpLayout = new QHBoxLayout(Panel_help);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    sp_help = new QToolButton(Panel_help);
    sp_help->setObjectName("sp_help");
    sp_help->setIcon(Icone_Ajuda());
    sp_help->setToolTip("Ajuda");
    sp_help->setFocusPolicy(Qt::NoFocus);
    sp_help->setAutoRaise(true);
    helpLayout->addWidget(sp_help);
    buttons->addWidget(Panel_help);
    body->addWidget(Panel2);
    layout->addLayout(body, 1);

    panel_tag_fundo = new ui::BottomStrip(this);
    panel_tag_fundo->setObjectName("panel_tag_fundo");
    panel_tag = panel_tag_fundo->screenNumberLabel();
    panel_tag->setObjectName("panel_tag");
    StatusBar1 = new QLabel(panel_tag_fundo);
    StatusBar1->setObjectName("StatusBar1");
    panel_tag_fundo->addWidget(StatusBar1);
    layout->addWidget(panel_tag_fundo);
    // The options get what the buttons and the strip leave over: from a limit of 1000 x 700, a
    // column 100 wide and a strip 30 high leave 900 x 670.
    corpo_->setLimit([this] {
        return ui::kMaxDialogClient - QSize(Panel2->sizeHint().width(), panel_tag_fundo->sizeHint().height());
    });

    connect(spOk, &QPushButton::clicked, this, [this] { TForm::runGuarded([this] { spOkClick(); }); });
    connect(spCancela, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spCancelaClick(); }); });
    connect(sp_help, &QToolButton::clicked, this, &TFRelModelo::sp_helpClick);
    qryPrincipal.AfterPost = [this](db::Query&) { qryPrincipalAfterPost(); };
    qryPrincipal.AfterDelete = [this](db::Query&) { qryPrincipalAfterDelete(); };
}

void TFRelModelo::qryPrincipalAfterPost() {
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
}

void TFRelModelo::qryPrincipalAfterDelete() {
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
}

TFRelModelo::~TFRelModelo() {
    // Key preview ends while this class's members still exist, before their destruction begins.
    setKeyPreview(false);
}

void TFRelModelo::FormCreate() {
    checkScreenRights();
    panel_tag_fundo->setScreenNumber(Tag);
}

void TFRelModelo::FormShow() {
    // A transaction left open by an earlier showing is rolled back.
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::RollbackClose);
    Panel_help->setVisible(Ajuda_Visivel != "N" && Tag > 0);
    // Set again at each showing, so a Tag assigned after creation is shown too.
    panel_tag_fundo->setScreenNumber(Tag);
}

void TFRelModelo::FormClose() {
    // The transaction is not ended here; the next FormShow does that.
    qryPrincipal.Close();
}

void TFRelModelo::spCancelaClick() {
    CloseForm();
}

void TFRelModelo::sp_helpClick() {
    showScreenHelp();
}

bool TFRelModelo::FormKeyPreview(QKeyEvent* e) {
    // If the handler fails before giving an answer, the key counts as consumed and does not go on
    // to the focused input.
    bool consumed = true;
    TForm::runGuarded([&] { consumed = FormKeyDown(e); });
    return consumed;
}

bool TFRelModelo::FormKeyDown(QKeyEvent* e) {
    // The keypad modifier is not tested, so Enter on the numeric keypad counts as plain.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (Campo_Barras_Ativo == 1) return false;
        // A disabled button ignores click(), yet the key is still consumed.
        spOk->click();
        return true;
    }
    if (plain && e->key() == Qt::Key_Escape) {
        spCancela->click();
        return true;
    }
    return false;
}
