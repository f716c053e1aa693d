/*
 * Shows the history of one catalogue item, found by reference or by name, from a database
 * procedure. A button click or leaving a changed edit leads to search, which lets the user pick a
 * row and passes its code to setCodigo; that fills both edits, binds the parameters and reopens
 * the list. An item fixed by the opener skips the search and goes straight from FormShow to
 * setCodigo. The searching_ flag keeps one search from starting another.
 */
#include "ProcedureHistoryList.h"

#include "GeralU.h"
#include "PesquisaU.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

ProcedureHistoryList::ProcedureHistoryList(const ProcedureHistorySpec& spec)
    : TFLtModelo(spec.list), spec_(spec) {
    auto* row = qobject_cast<QHBoxLayout*>(Panel_Utilitarios->layout());
    if (!row) row = new QHBoxLayout(Panel_Utilitarios);
    // Both edits get this object as event filter, which is what lets eventFilter notice that the
    // user leaves them.
    auto edit = [this, row](const QString& caption, const QString& name, int width) {
        row->addWidget(new QLabel(caption, Panel_Utilitarios));
        auto* e = new QLineEdit(Panel_Utilitarios);
        e->setObjectName(name);
        e->setMinimumWidth(width);
        e->installEventFilter(this);
        row->addWidget(e);
        return e;
    };
    // The handler runs inside runGuarded, as the other user-triggered reads in this class do.
    auto button = [this, row](const QString& name, void (ProcedureHistoryList::*handler)()) {
        auto* b = new QToolButton(Panel_Utilitarios);
        b->setObjectName(name);
        b->setText("...");
        b->setToolTip("Filtrar");
        connect(b, &QToolButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
        row->addWidget(b);
        return b;
    };
    edRef = edit("Ref.:", "edRef", 120);
    sbRef = button("sbRef", &ProcedureHistoryList::sbRefClick);
    edNome = edit(spec_.nameLabel, "edNome", 320);
    sbNome = button("sbNome", &ProcedureHistoryList::sbNomeClick);
    row->addStretch(1);
    Panel_Utilitarios->show();
    spIncluir->hide();
    spEditar->hide();
    spExcluir->hide();
}

QDate ProcedureHistoryList::dataInicial() {
    return QDate(1899, 12, 30);
}

QDate ProcedureHistoryList::dataFinal() {
    return QDate(2050, 12, 30);
}

void ProcedureHistoryList::FormShow() {
    // The rows without an origin stay hidden under every user filter.
    Filtro_Fixo = spec_.list.query.where;
    TFLtModelo::FormShow();
    pn_somatorio->hide();
    sp_soma_valores->setEnabled(false);
    // A nonzero item locks both edits and both buttons, leaving the opener's item as the only one
    // shown. With 0, setCodigo closes the list and the focus goes to the reference edit.
    const int fixo = itemFixo();
    if (fixo != 0) {
        for (QLineEdit* e : {edRef, edNome}) {
            Desabilita_Edit(e);
            e->setFocusPolicy(Qt::NoFocus);
        }
        sbRef->setEnabled(false);
        sbNome->setEnabled(false);
    }
    runGuarded([this, fixo] { setCodigo(fixo); });
    if (fixo == 0) edRef->setFocus();
}

void ProcedureHistoryList::FormActivate() {
    TFLtModelo::FormActivate();
    if (itemFixo() == 0) edRef->setFocus();
}

// Code 0 only closes the query; the texts in the edits stay. For another code, the three
// parameters are set before reopen, since the query is read with the values they hold then.
void ProcedureHistoryList::setCodigo(int codigo) {
    codigo_ = codigo;
    if (codigo == 0) {
        qryPrincipal.Close();
        return;
    }
    edNome->setText(Busca_Descricao(spec_.table, "NOME", "CODIGO", codigo));
    edRef->setText(Busca_Descricao(spec_.table, "REFERENCIA", "CODIGO", codigo));
    qryPrincipal.ParamByName(spec_.codeParam).setAsInteger(codigo);
    qryPrincipal.ParamByName("dt_inicial").setAsDate(dataInicial());
    qryPrincipal.ParamByName("dt_final").setAsDate(dataFinal());
    reopen();
}

void ProcedureHistoryList::sbRefClick() {
    search(edRef, "P.REFERENCIA", "Ref");
}

void ProcedureHistoryList::sbNomeClick() {
    search(edNome, "P.NOME", "Nome");
}

// Joins the spec's search head with a filter and an order on one column. From sbRefClick the text
// ends in WHERE P.REFERENCIA LIKE, the pattern from Monta_Like, then ORDER BY P.REFERENCIA.
void ProcedureHistoryList::search(QLineEdit* edit, const QString& column, const QString& lookupField) {
    if (searching_) return;
    searching_ = true;
    // The destructor clears the flag on each return and also when an exception leaves the method;
    // otherwise later searches would be ignored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{searching_};
    if (edit->text().trimmed().isEmpty()) edit->setText("*");
    const QString sql = spec_.searchHead + "WHERE " + column + " LIKE " + Monta_Like(edit->text()) + "\r" +
                        "ORDER BY " + column;
    const QVariant chosen =
        Pesquisa_Registro(sql, spec_.pickColumns, "CODIGO", lookupField, spec_.pickCaption);
    // The text now counts as handled, so leaving the edit again does not repeat the search until
    // the user types.
    edit->setModified(false);
    // An empty result converts to 0 as well. The item shown before then stays in place.
    if (chosen.toInt() == 0) {
        edit->setFocus();
        return;
    }
    setCodigo(chosen.toInt());
}

bool ProcedureHistoryList::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a filled edit searches it.
    if (event->type() == QEvent::FocusOut && !searching_ && itemFixo() == 0 &&
        (watched == edRef || watched == edNome)) {
        auto* e = static_cast<QLineEdit*>(watched);
        // Text set by code leaves isModified false, so the values filled in by setCodigo start no
        // search. An emptied edit is skipped here, while its button searches it as "*".
        if (e->isModified() && !e->text().trimmed().isEmpty() && isVisible())
            runGuarded([this, e] { e == edRef ? sbRefClick() : sbNomeClick(); });
    }
    return TFLtModelo::eventFilter(watched, event);
}
