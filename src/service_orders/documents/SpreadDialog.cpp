/*
 * Shows a dialog with one amount field and spreads the amount over the lines of one document
 * through DocumentSpread. The OK button and the Enter key both lead to sp_descokClick, which
 * checks the right, parses the text, runs the spread and closes only when that succeeds.
 * Campo_Rateio and Cod_Documento are read at that point, so they must be set before the user
 * confirms.
 */
#include "SpreadDialog.h"

#include "AmountText.h"
#include "GeralU.h"
#include "RotinasU.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

SpreadDialog::SpreadDialog(const SpreadKind& kind) : TFCadSubModelo(nullptr), kind_(kind) {
    // the company row, as the base wants a record; never changed here
    applySpec({"Desconto venda", 0, "select NOME, CODIGO from TBL_DADOS", "TBL_DADOS"});
    PanelBtn2->hide();
    PanelBtn2->setEnabled(false);
    auto* row = new QHBoxLayout(Panel2);
    lb_desc = new QLabel("Vl. Desc.", Panel2);
    lb_desc->setObjectName("lb_desc");
    QFont bold = lb_desc->font();
    bold.setBold(true);
    lb_desc->setFont(bold);
    ed_valor = new QLineEdit(Panel2);
    ed_valor->setObjectName("ed_valor");
    ed_valor->setAlignment(Qt::AlignRight);
    ed_valor->installEventFilter(this);
    ui::guardAmountInput(ed_valor, db::AmountFormat{});
    sp_descok = new QPushButton("OK", Panel2);
    sp_descok->setObjectName("sp_descok");
    sp_descok->setToolTip("Insere Desconto");
    row->addWidget(lb_desc);
    row->addWidget(ed_valor, 1);
    row->addWidget(sp_descok);
    connect(sp_descok, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_descokClick(); }); });
}

void SpreadDialog::Rotulo(const QString& rotulo) {
    lb_desc->setText(rotulo + ":");
    sp_descok->setToolTip("Insere " + rotulo);
    setWindowTitle(rotulo);
}

void SpreadDialog::FormShow() {
    TFCadSubModelo::FormShow();
    ed_valor->setFocus();
    ed_valor->selectAll();
}

void SpreadDialog::sp_descokClick() {
    // the value goes over the document's lines: a change of the document
    const UserAction acao(this, {{0, db::WriteKind::Modify}});
    // A refusal returns before the text is parsed, so the dialog stays open with the amount as
    // typed.
    if (!acao) return;
    const db::TypedAmount lido = db::readTypedAmount(ed_valor->text());
    const std::optional<db::Money> valor = lido.isAmount() ? std::optional(lido.value) : std::nullopt;
    if (!valor) {
        Mensagem("Valor inválido!", MessageKind::Alerta);
        ed_valor->setFocus();
        ed_valor->selectAll();
        return;
    }
    // The label is passed as displayed: after Rotulo("Desconto") the run receives "Desconto:",
    // colon included. A false result keeps the dialog open for another try.
    DocumentSpread spread(kind_, Cod_Documento);
    if (!spread.run(Campo_Rateio, *valor, lb_desc->text())) return;
    CloseForm();
}

bool SpreadDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ed_valor) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                runGuarded([this] { sp_descokClick(); });
                // Returning true ends the event here, so neither the field nor the base filter
                // sees this Enter.
                return true;
            }
            if (Filtra_Tecla_Numerica(ed_valor, key)) return true;
            break;
        }
        // The filter runs before the field handles the same event, and that handling can move the
        // cursor or drop a selection. Selecting on the next turn of the event loop comes after it;
        // with ed_valor as the timer's context, the call is dropped if the field is destroyed
        // first.
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // typing replaces the whole amount
            QTimer::singleShot(0, ed_valor, [e = ed_valor] { e->selectAll(); });
            break;
        default:
            break;
        }
    }
    return TFCadSubModelo::eventFilter(watched, event);
}
