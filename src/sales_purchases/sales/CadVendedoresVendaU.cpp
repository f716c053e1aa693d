/*
 * Edits the salesperson rows of a sale directly in the sale editor's query, so the grid, the
 * buttons and the editor share one current row and one edit state. Clicks on the row buttons go
 * through act. What is typed is then stored by gravaLinha, which posts under guardaPaga, while
 * recusaPaga stops a paid row from entering edit. The check sits in the query's BeforeEdit event,
 * which the constructor borrows and the destructor hands back. The editor is held by a QPointer
 * because it can be destroyed before this form.
 */
#include "CadVendedoresVendaU.h"

#include "CadVendaU.h"
#include "DbError.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "GridRowPost.h"
#include "InlineRowsGrid.h"
#include "ModuloU.h"
#include "RaisedException.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The database's refusal of a change to a paid row (EX_COMISSAO_PAGA).
bool comissaoPagaRecusada(const db::DbError& e) {
    // The refusal is recognised by the exception's name inside the message text. If that name
    // changes in the database, guardaPaga no longer catches it and passes the error on.
    return e.message().contains("EX_COMISSAO_PAGA");
}

// NoFocus leaves the keyboard focus where it was, so a click on "Salvar" or "Cancelar" does not
// itself move the user out of the cell being typed.
QPushButton* rowButton(const QString& text, const QString& name, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TFCadVendedoresVenda::TFCadVendedoresVenda(TFCadVenda* venda) : TFCadSubModelo(nullptr), venda_(venda) {
    setWindowTitle("Comissão Vendedores (vendas consolidadas)");
    Tag = 0;
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    auto* box = new QGroupBox("Vendedores", Panel2);
    body->addWidget(box);
    auto* buttons = new QHBoxLayout(box);
    const struct {
        QPushButton* TFCadVendedoresVenda::*member;
        const char* text;
        const char* name;
        const char* hint;
    } defs[] = {{&TFCadVendedoresVenda::spPrimeiro, "|<", "spPrimeiro", "Primeiro"},
                {&TFCadVendedoresVenda::spAnterior, "<", "spAnterior", "Anterior"},
                {&TFCadVendedoresVenda::spProximo, ">", "spProximo", "Próximo"},
                {&TFCadVendedoresVenda::spUltimo, ">|", "spUltimo", "Último"},
                {&TFCadVendedoresVenda::spIncluirVend, "+", "spIncluirVend", "Incluir"},
                {&TFCadVendedoresVenda::spEditarVend, "Editar", "spEditarVend", "Editar"},
                {&TFCadVendedoresVenda::spExcluirVend, "-", "spExcluirVend", "Excluir"},
                {&TFCadVendedoresVenda::spSalvarVend, "Salvar", "spSalvarVend", "Salvar"},
                {&TFCadVendedoresVenda::spCancelarVend, "Cancelar", "spCancelarVend", "Cancelar"}};
    // Each button is stored through its pointer to member, so the order of defs is also the order
    // on screen.
    for (const auto& d : defs) {
        this->*d.member = rowButton(d.text, d.name, d.hint, box);
        buttons->addWidget(this->*d.member);
    }
    buttons->addStretch();

    GRIDFUNCIONARIOS = new InlineRowsGrid(Panel2);
    GRIDFUNCIONARIOS->setObjectName("GRIDFUNCIONARIOS");
    GRIDFUNCIONARIOS->setQuery(&rows());
    GRIDFUNCIONARIOS->setColumns({{"LGCHVENDEDOR", "Vendedor", 35},
                                  {"PERC_COMISSAO", "% Comissão", 10},
                                  {"VL_TOTAL", "Vl. Total Venda", 12},
                                  {"VL_COMISSAO", "Vl. Comissão", 12}});
    GRIDFUNCIONARIOS->setAmountColumns({"PERC_COMISSAO"});
    // A row left for another is stored as "Salvar" stores it.
    ui::setRowPost(GRIDFUNCIONARIOS, [this] { return gravaLinha(); });
    body->addWidget(GRIDFUNCIONARIOS, 1);

    auto* row = new QWidget(Panel2);
    body->addWidget(row);
    FieldGrid g(row);
    edVlComissao = g.add("Vl Total Comissão:", new QLineEdit(row));
    edVlComissao->setObjectName("edVlComissao");
    edVlComissao->setReadOnly(true);
    edVlComissao->setFocusPolicy(Qt::NoFocus);

    // A paid row is refused before it goes into edit, from a button or from a typed cell alike.
    beforeEditAnterior_ = rows().BeforeEdit;
    rows().BeforeEdit = [this](db::Query& q) {
        // The editor's own handler runs first, so this form adds a rule and does not replace one.
        // recusaPaga has already shown its message when Abort ends the attempt to edit.
        if (beforeEditAnterior_) beforeEditAnterior_(q);
        if (recusaPaga()) db::Abort();
    };

    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar, spFechar}) {
        b->hide();
        b->setEnabled(false);
    }
    spFecharVend = new QPushButton("Fechar", PanelBtn2);
    spFecharVend->setObjectName("spFecharVend");
    PanelBtn2->layout()->addWidget(spFecharVend);
    // Closing does not pass through act, so it also works for a sale without a key. A row still
    // being typed is cancelled, not stored.
    connect(spFecharVend, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (editing()) rows().Cancel();
        });
        CloseForm();
    });

    // Moving to another row stores the row being typed as "Salvar" does.
    const auto moveTo = [this](void (db::Query::*move)()) -> std::function<void()> {
        return [this, move] {
            if (gravaLinha()) (rows().*move)();
        };
    };
    const struct {
        QPushButton* b;
        std::function<void()> action;
    } actions[] = {
        {spPrimeiro, moveTo(&db::Query::First)},
        {spAnterior, moveTo(&db::Query::Prior)},
        {spProximo, moveTo(&db::Query::Next)},
        {spUltimo, moveTo(&db::Query::Last)},
        {spIncluirVend,
         [this] {
             // A row being typed must be saved or cancelled before another is appended.
             if (editing()) return;
             rows().Append();
             GRIDFUNCIONARIOS->setFocus();
         }},
        {spEditarVend,
         [this] {
             if (editing() || rows().IsEmpty()) return;
             rows().Edit();
             GRIDFUNCIONARIOS->setFocus();
         }},
        {spSalvarVend, [this] { gravaLinha(); }},
        {spCancelarVend,
         [this] {
             if (editing()) rows().Cancel();
         }},
        {spExcluirVend,
         [this] {
             // A deletion does not go into edit, so BeforeEdit does not cover it and the paid
             // check is made here. It comes last in the test because it queries the database and
             // may show a message. A payment can still arrive while the question is open, which is
             // why the deletion also runs under guardaPaga.
             if (editing() || rows().IsEmpty() || recusaPaga()) return;
             if (Confirma("Deseja realmente excluir?") == Answer::Sim)
                 guardaPaga([this] { rows().Delete(); });
         }},
    };
    // The action is copied into the connection, because the actions array is gone when the
    // constructor returns.
    for (const auto& a : actions)
        connect(a.b, &QPushButton::clicked, this, [this, action = a.action] { act(action); });
    // The total belongs to the sale's record, so it is shown again when that query reports its
    // rows reset.
    connect(&venda->qryTabela, &db::Query::rowsReset, this, [this] { showTotal(); });
    resize(640, 360);
}

// Without an editor there is no query left to give the handler back to. Otherwise both links must
// be cut here: the installed BeforeEdit holds this form's pointer and would be called on a
// destroyed object at the next edit, and a rowsReset arriving during destruction would reach
// showTotal.
TFCadVendedoresVenda::~TFCadVendedoresVenda() {
    if (!venda_) return;
    disconnect(&venda_->qryTabela, nullptr, this, nullptr);
    rows().BeforeEdit = beforeEditAnterior_;
}

// Needs a living editor; act and FormClose test venda_ before they come here.
db::Query& TFCadVendedoresVenda::rows() {
    return venda_->qryvendedoresitens;
}

bool TFCadVendedoresVenda::editing() {
    return rows().State() == db::DataSetState::Insert || rows().State() == db::DataSetState::Edit;
}

void TFCadVendedoresVenda::act(const std::function<void()>& action) {
    runGuarded([this, &action] {
        // The order matters: venda_ is tested before codigoVenda and rows use it.
        if (!venda_ || venda_->codigoVenda() == 0 || !rows().Active()) return;
        action();
    });
}

// True when either the row as read or the row as stored holds a payment. For example, a row read
// with a null CHCOMISSAOVEND whose stored value is now 57 is paid. A row not yet in the table
// gives an empty result and counts as unpaid. The message is shown here, so callers only have to
// stop.
bool TFCadVendedoresVenda::recusaPaga() {
    // as stored now: a payment made on another workstation since the rows were read counts too
    db::Query q(&Modulo->Conect, &venda_->Transacao());
    q.setSQL("select CHCOMISSAOVEND from TBL_VENDEDORES_VENDA where CODIGO = :cod");
    q.ParamByName("cod").setValue(rows().FieldByName("CODIGO").Value());
    q.Open();
    const bool paga = !rows().FieldByName("CHCOMISSAOVEND").IsNull() ||
                      (!q.IsEmpty() && !q.Fields(0).IsNull() && q.Fields(0).AsInteger() != 0);
    q.Close();
    if (paga) Mensagem(kComissaoPaga, MessageKind::Alerta);
    return paga;
}

// Turns two refusals by the database into a message and false; any other error is thrown on to the
// caller. The pending row is cancelled before the rows are reread, and the message comes last,
// when the grid already shows what is stored.
bool TFCadVendedoresVenda::guardaPaga(const std::function<void()>& grava) {
    try {
        grava();
        return true;
    } catch (const db::DbError& e) {
        // the sale made a return on another workstation meanwhile
        if (const QString devolucao = db::exceptionText(e, "EX_VENDEDOR_DEVOLUCAO"); !devolucao.isEmpty()) {
            if (editing()) rows().Cancel();
            venda_->reopenVendedores();
            Mensagem(devolucao, MessageKind::Alerta);
            return false;
        }
        if (!comissaoPagaRecusada(e)) throw;
        // the row was paid meanwhile: nothing of it changes
        if (editing()) rows().Cancel();
        // CODIGO is read after Cancel, so it is the key of the row that is current once the typing
        // has been dropped.
        venda_->reopenVendedores(rows().FieldByName("CODIGO").Value());
        Mensagem(kComissaoPaga, MessageKind::Alerta);
        return false;
    }
}

// True means that nothing is left pending: either no row was being typed, or the post went
// through.
bool TFCadVendedoresVenda::gravaLinha() {
    return !editing() || guardaPaga([this] { rows().Post(); });
}

void TFCadVendedoresVenda::showTotal() {
    db::Query& venda = venda_->qryTabela;
    // The amount comes from the sale's VL_COMISSAO_VEND and is not summed from the grid. With no
    // sale open the box is emptied.
    const bool shown = venda.Active() && !venda.IsEmpty();
    edVlComissao->setText(shown ? venda.FieldByName("VL_COMISSAO_VEND").AsMoney().toString(2) : QString());
}

void TFCadVendedoresVenda::FormShow() {
    TFCadSubModelo::FormShow();
    // The choices are rebuilt each time the form is shown, pairing each name with its CODIGO.
    // Reading them moves qryVendedores to its end; if that query is closed the list stays empty.
    QList<InlineRowsGrid::Choice> vendedores;
    db::Query& lista = venda_->qryVendedores;
    if (lista.Active())
        for (lista.First(); !lista.Eof(); lista.Next())
            vendedores << InlineRowsGrid::Choice{lista.FieldByName("CODIGO").Value(),
                                                 lista.FieldByName("NOME").AsString()};
    GRIDFUNCIONARIOS->setLookup("LGCHVENDEDOR", "CHVENDEDOR", vendedores);
    showTotal();
    GRIDFUNCIONARIOS->setFocus();
}

void TFCadVendedoresVenda::FormClose() {
    runGuarded([this] {
        // The rows belong to the editor and outlive this form, so a half-typed row is dropped here
        // and not left pending there.
        if (venda_ && editing()) rows().Cancel();
    });
    TFCadSubModelo::FormClose();
}
