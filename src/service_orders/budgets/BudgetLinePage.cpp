/*
 * Runs one tab of budget lines: it builds the grid and buttons, and adds, edits, deletes and picks
 * lines for the table named in the config. The query works on the editor's own transaction, so
 * header and lines commit together. An action first has orcamentoGravado check rights and save the
 * budget, then changes the query; the query's events apply the line rules, reopen the list, commit
 * and reread the header. The editor's Bloqueia_Insercao_Itens flag blocks inserts except while an
 * action lifts it.
 */
#include "BudgetLinePage.h"

#include "CadOrcamentoU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "ModuloU.h"
#include "SelecaoItensU.h"
#include "TFormU.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Grid keys of a line list: Insert, Delete and Ctrl+L.
class GridKeys : public QObject {
public:
    // The grid is the parent and deletes this filter, so nobody has to keep the pointer.
    GridKeys(BudgetLinePage* page, QObject* grid) : QObject(grid), page_(page) {
        grid->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        // Masking the keypad flag lets Insert and Delete on the numeric pad count as unmodified
        // keys; Shift+Delete still matches nothing.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        std::function<void()> action;
        if (mods == Qt::NoModifier && k->key() == Qt::Key_Insert) action = [this] { page_->Incluir(); };
        if (mods == Qt::NoModifier && k->key() == Qt::Key_Delete) action = [this] { page_->Excluir(); };
        if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) action = [this] { page_->Listagem(); };
        // Other keys go on to the grid, while a handled one is consumed below.
        if (!action) return false;
        TForm::runGuarded(action);
        return true;
    }

private:
    BudgetLinePage* page_;
};

} // namespace

BudgetLinePage::BudgetLinePage(TFCadOrcamento* editor, BudgetLinePageConfig config, QWidget* tab)
    : QObject(editor), qryLinhas(&Modulo->Conect, &editor->Transacao()), editor_(editor),
      config_(std::move(config)) {
    qryLinhas.setSQL(config_.select);
    upLinhas.setTable(config_.tabela, {"CODIGO"});
    qryLinhas.setUpdateObject(&upLinhas);
    for (const char* name : {"VLSEM_DESC", "VLCOM_DESC", "VLTOTAL"})
        qryLinhas.FieldByName(name).ReadOnly = true;
    // Numeric columns of another scale keep their default format; with scale 2, a 5 shows two
    // decimals.
    for (int i = 0; i < qryLinhas.FieldCount(); ++i) {
        db::Field& f = qryLinhas.Fields(i);
        if (f.isNumeric() && f.Scale() == 2) f.DisplayFormat = "#0.00";
    }
    qryLinhas.BeforeInsert = [this](db::Query&) {
        // nothing is inserted outside include, listing and kit
        if (editor_->Bloqueia_Insercao_Itens) db::Abort();
    };
    // Work already pending is committed before the row is checked and written, so undoing a failed
    // post does not take it along. With adiaCommit_ set, everything stays in the open transaction.
    qryLinhas.BeforePost = [this](db::Query& q) {
        if (!adiaCommit_) editor_->Transacao().CommitRetaining();
        if (regras) regras(q);
    };
    qryLinhas.AfterPost = [this](db::Query& q) { linhaGravada(q.FieldByName("CODIGO").Value()); };
    // The deleted row has no key to return to, so the list reopens without locating one.
    qryLinhas.AfterDelete = [this](db::Query&) { linhaGravada(QVariant()); };

    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    header = new ui::GradientHeader(config_.titulo, tab);
    l->addWidget(header);
    auto* buttons = new QHBoxLayout(header);
    buttons->setContentsMargins(260, 0, 4, 0);
    buttons->addStretch();
    const struct {
        QToolButton** button;
        QString name, text, hint;
    } buttonList[] = {{&sbIncluir, "sbIncluir", "Incluir", "Incluir (Ctrl+N)"},
                      {&sbEditar, "sbEditar", "Editar", "Editar (Ctrl+E)"},
                      {&sbExcluir, "sbExclui", "Excluir", "Excluir (Ctrl+D)"}};
    for (const auto& b : buttonList) {
        *b.button = new QToolButton(header);
        (*b.button)->setObjectName(b.name + config_.prefixo);
        (*b.button)->setText(b.text);
        (*b.button)->setToolTip(b.hint);
        (*b.button)->setAutoRaise(true);
        buttons->addWidget(*b.button);
    }
    grid = new ui::DbGrid(tab);
    grid->setObjectName("DBGrid" + config_.prefixo);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setQuery(&qryLinhas);
    grid->setColumns(config_.colunas);
    l->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    sbListagem = new QPushButton(config_.listagem, tab);
    sbListagem->setObjectName("sbListagem" + config_.prefixo);
    sbListagem->setToolTip(config_.dicaListagem);
    bottom->addWidget(sbListagem);
    bottom->addStretch();
    l->addLayout(bottom);

    auto on = [this](auto* sender, auto signal, void (BudgetLinePage::*handler)()) {
        // Handlers can leave by exception through db::Abort, which must not pass through Qt's
        // event dispatch, so they run inside runGuarded as the grid keys do.
        connect(sender, signal, this, [this, handler] { TForm::runGuarded([&] { (this->*handler)(); }); });
    };
    on(sbIncluir, &QToolButton::clicked, &BudgetLinePage::Incluir);
    on(sbEditar, &QToolButton::clicked, &BudgetLinePage::Editar);
    on(sbExcluir, &QToolButton::clicked, &BudgetLinePage::Excluir);
    on(sbListagem, &QPushButton::clicked, &BudgetLinePage::Listagem);
    on(grid, &ui::DbGrid::enterPressed, &BudgetLinePage::Editar);
    on(grid, &ui::DbGrid::rowDoubleClicked, &BudgetLinePage::Editar);
    // This just informs group "U"; the grid has no edit triggers, so cells are not edited in place
    // for anyone.
    connect(grid, &ui::DbGrid::cellClicked, this, [](int, const QString& fieldName) {
        if (fieldName == "PRECO" && Tipo_Grupo == "U")
            Mensagem("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!", MessageKind::Informacao);
    });
    new GridKeys(this, grid);
}

db::Transaction& BudgetLinePage::partTransaction() {
    return editor_->Transacao();
}

QString BudgetLinePage::partPriceType() const {
    return editor_->Tipo_Preco;
}

bool BudgetLinePage::editando() const {
    return qryLinhas.State() == db::DataSetState::Edit || qryLinhas.State() == db::DataSetState::Insert;
}

// Rereads the lines and returns to the given row if its key is valid. A budget without a valid key
// is queried as 0, so an unsaved budget does not show the previous one's lines.
void BudgetLinePage::Abre(const QVariant& linha) {
    qryLinhas.Close();
    const QVariant orcamento = TFCadDocumento::Chave_Valida(editor_->Valor("CODIGO"));
    qryLinhas.ParamByName("cod").setValue(orcamento.isValid() ? orcamento.toLongLong() : 0);
    qryLinhas.Open();
    if (TFCadDocumento::Chave_Valida(linha).isValid()) qryLinhas.Locate("CODIGO", linha);
}

// Follows each posted or deleted line. With adiaCommit_ set it stops after reopening the list: no
// commit, no header reread, and Registro_Alterado stays as it was.
void BudgetLinePage::linhaGravada(const QVariant& linha) {
    Abre(linha);
    if (adiaCommit_) return;
    editor_->Transacao().CommitRetaining();
    // the database has computed the budget's totals
    if (editor_->Documento().State() == db::DataSetState::Browse) editor_->Rele_Documento();
    Registro_Alterado = 1;
}

// Lines need a budget key, so the header is saved before any line action. It stays saved even if
// the user then cancels the line window.
bool BudgetLinePage::orcamentoGravado() {
    const UserAction acao(editor_, {editor_->Direito_Registro()});
    if (!acao || !editor_->Alteracao_Permitida() || !editor_->Salva_Documento()) return false;
    const QVariant chave = TFCadDocumento::Chave_Valida(editor_->Valor("CODIGO"));
    if (!chave.isValid()) return false;
    editor_->Cod_Registro = chave;
    return true;
}

// Returns true when nothing is pending. An abort during the post becomes false, while other
// database errors pass on to the caller.
bool BudgetLinePage::Grava() {
    if (!editando()) return true;
    try {
        qryLinhas.Post();
    } catch (const db::EAbort&) {
        return false;
    }
    return true;
}

// Expects the row already in insert or edit state. If janela gives no window, that pending row is
// cancelled too.
void BudgetLinePage::abreJanela() {
    TForm* f = janela();
    if (f) Abre_Form(f, 2);
    // a row the window left pending is dropped, as its "Fechar" does
    if (editando()) qryLinhas.Cancel();
    grid->setFocus();
    Abre(vazia() ? QVariant() : qryLinhas.FieldByName("CODIGO").Value());
}

void BudgetLinePage::Incluir() {
    if (!janela || !orcamentoGravado()) return;
    // BeforeInsert would abort the Append without this. The guard lasts through abreJanela and
    // restores the old value on an exception as well.
    const QScopedValueRollback<bool> guard(editor_->Bloqueia_Insercao_Itens, false);
    qryLinhas.Append();
    abreJanela();
}

void BudgetLinePage::Editar() {
    if (!janela || !orcamentoGravado() || vazia()) return;
    qryLinhas.Edit();
    abreJanela();
}

void BudgetLinePage::Excluir() {
    if (!orcamentoGravado() || vazia()) return;
    // AfterDelete then reopens the list and commits; no question is asked here.
    qryLinhas.Delete();
}

void BudgetLinePage::Listagem() {
    // Ctrl+L calls this without the button, so the button's disabled state has to be checked here.
    if (!sbListagem->isEnabled() || !orcamentoGravado()) return;
    // Rereads the lines so that the items reported as held match the database.
    Abre(vazia() ? QVariant() : qryLinhas.FieldByName("CODIGO").Value());
    SelecaoItens selecao;
    selecao.picker = config_.picker;
    selecao.abridora = editor_;
    selecao.prepare = preparaPicker;
    const int item = qryLinhas.FieldByName(config_.campoItem).Index();
    for (int row = 0; row < qryLinhas.RecordCount(); ++row)
        selecao.held << qryLinhas.valueAt(row, item).toString();
    // Each picked item is posted as its own row through the usual events. Unless adiaCommit_ is
    // set, a failure on the third of five items leaves the first two committed.
    selecao.append = [this](qint64 key) {
        qryLinhas.Append();
        qryLinhas.FieldByName(config_.campoItem).setValue(key);
        if (preencheListado) preencheListado(qryLinhas, key);
        try {
            qryLinhas.Post();
        } catch (...) {
            // Drops the half-filled row so that the query is not left in insert state, then lets
            // the error go on.
            if (editando()) qryLinhas.Cancel();
            throw;
        }
    };
    const QScopedValueRollback<bool> guard(editor_->Bloqueia_Insercao_Itens, false);
    grid->setUpdatesEnabled(false);
    // Each append reopens the list, so painting is held back; the destructor turns it on again
    // even when the picking ends in an exception.
    struct Resume {
        QWidget* w;
        ~Resume() { w->setUpdatesEnabled(true); }
    } resume{grid};
    Seleciona_Itens(selecao);
}
