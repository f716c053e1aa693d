/*
 * Shows the rows of one contact by feeding its key to the list's query. Two routes lead to
 * setCodigo: FormShow passes the contact fixed by the opener, and searchContact passes the one
 * picked by name. setCodigo then binds the key through the virtual bindContact and reopens the
 * query. Cod_Cliente has to be set before the form is shown, since FormShow locks the name box and
 * the search button according to it.
 */
#include "ContactHistoryList.h"

#include "GeralU.h"
#include "GlobaisU.h"
#include "PesquisaU.h"
#include "UpperCaseInput.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

ContactHistoryList::ContactHistoryList(const ListSpec& spec, const QString& buttonName,
                                       const QString& buttonText, const QString& buttonHint)
    : TFLtModelo(spec), condicao_(spec.query.where) {
    // A Qt widget holds one layout at a time, so an existing row is extended and a new one is made
    // only when there is none.
    auto* row = qobject_cast<QHBoxLayout*>(Panel_Utilitarios->layout());
    if (!row) row = new QHBoxLayout(Panel_Utilitarios);
    row->addWidget(new QLabel("Cliente: ", Panel_Utilitarios));
    edCliente = new QLineEdit(Panel_Utilitarios);
    edCliente->setObjectName("edCliente");
    edCliente->setMinimumWidth(320);
    upperCaseWhileTyping(edCliente);
    edCliente->installEventFilter(this);
    row->addWidget(edCliente);
    sbCliente = new QToolButton(Panel_Utilitarios);
    sbCliente->setObjectName(buttonName);
    sbCliente->setText(buttonText);
    sbCliente->setToolTip(buttonHint);
    connect(sbCliente, &QToolButton::clicked, this, [this] { runGuarded([this] { searchContact(); }); });
    row->addWidget(sbCliente);
    row->addStretch(1);
    Panel_Utilitarios->show();
    spIncluir->hide();
    spEditar->hide();
    spExcluir->hide();
}

void ContactHistoryList::FormShow() {
    // The list's own condition stays under every user filter.
    Filtro_Fixo = condicao_;
    TFLtModelo::FormShow();
    if (Cod_Cliente != 0) {
        Desabilita_Edit(edCliente);
        edCliente->setFocusPolicy(Qt::NoFocus);
        sbCliente->setEnabled(false);
    }
    // Key 0 goes through here too, so a list without a fixed contact starts closed and waits for a
    // search.
    runGuarded([this] { setCodigo(Cod_Cliente); });
    if (Cod_Cliente == 0) edCliente->setFocus();
}

void ContactHistoryList::FormActivate() {
    TFLtModelo::FormActivate();
    if (Cod_Cliente == 0) edCliente->setFocus();
}

void ContactHistoryList::bindContact(int codigo) {
    qryPrincipal.ParamByName("Cod_Cli").setAsInteger(codigo);
}

void ContactHistoryList::setCodigo(int codigo) {
    codigo_ = codigo;
    // Rows are read only for a contact.
    if (codigo == 0) {
        qryPrincipal.Close();
        return;
    }
    edCliente->setText(Busca_Descricao("TBL_CLIENTE", "NOME", "CODIGO", codigo));
    bindContact(codigo);
    reopen();
}

void ContactHistoryList::searchContact() {
    if (searching_) return;
    // The search can take the focus from edCliente, and that FocusOut would start a second search
    // through eventFilter. The flag blocks this, and the Reset destructor lowers it on every way
    // out, exceptions included.
    searching_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{searching_};
    if (edCliente->text().trimmed().isEmpty()) edCliente->setText("*");
    // A single match is announced.
    Pesquisa_Campo_Vazio = false;
    const QVariant chosen =
        Pesquisa_Registro("Select C.CODIGO AS Codigo, C.NOME AS Cliente\rFROM TBL_CLIENTE C\r"
                          "WHERE C.NOME LIKE " +
                              Monta_Like(edCliente->text()) + "\rORDER BY C.NOME",
                          "Codigo;Cliente", "CODIGO", "CLIENTE", "Clientes Selecionados");
    // Marks the text as dealt with; otherwise leaving the box after a search without a choice
    // would search for it again.
    edCliente->setModified(false);
    // Without a choice the rows of the contact shown before stay in place, as setCodigo is not
    // called.
    if (chosen.toInt() == 0) {
        edCliente->setFocus();
        return;
    }
    setCodigo(chosen.toInt());
}

// isModified tells typing from text set by code, because setText clears it; a name filled in by
// setCodigo therefore does not start a search when the box loses focus.
bool ContactHistoryList::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the name holding text searches it.
    if (watched == edCliente && event->type() == QEvent::FocusOut && !searching_ && Cod_Cliente == 0 &&
        edCliente->isModified() && !edCliente->text().trimmed().isEmpty() && isVisible())
        runGuarded([this] { searchContact(); });
    return TFLtModelo::eventFilter(watched, event);
}
