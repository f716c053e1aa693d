/*
 * Lists an installment's items and carries each insertion, change and deletion through one save
 * path. The buttons put the item query into insert or edit state; Grava_Item posts it, and the
 * hooks set in the constructor do the rest: itemAntesGravar checks and locks, itemDepoisGravar
 * writes the note, updates a transfer's other half and commits. The query runs on the editor's
 * transaction, so all of these stand or fall together. The flags travado_ and itemExcluido_ carry
 * the outcome from the hooks back to Grava_Item, which decides whether to roll back and reload.
 */
#include "MovimentoItens.h"

#include "CadAuxItensMovU.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ItemMovimentoTrava.h"
#include "ModuloU.h"
#include "MovimentoOrigem.h"
#include "UserAction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The left join keeps an item whose account is missing from the list of accounts. The deletion
// columns are selected because deleting an item sets them through this same query.
const QString kItensMov =
    "select M.VALOR, C.DESCRICAO, M.CH_COD_CONTA, M.COD_ITENS_MOV, M.CH_COD_MOVIMENTO,\n"
    "  M.EXCLUSAO, M.DT_EXCLUSAO, M.CH_COD_USUARIO_EXCLUSAO\n"
    "from TBL_ITENS_MOV M\n"
    "left join TBL_CONTAS C on C.COD_CONTA = M.CH_COD_CONTA\n"
    "where M.CH_COD_MOVIMENTO =:cod AND M.EXCLUSAO='N'";
const QString kContaRepetidaMov = "select count(COD_ITENS_MOV) from TBL_ITENS_MOV\n"
                                  "where CH_COD_MOVIMENTO=:valida_movimento and CH_COD_CONTA=:valida_conta";

} // namespace

MovimentoItens::MovimentoItens(TFCadMovimento& editor)
    : qryItensMov(&Modulo->Conect, &editor.ibtTabela), editor_(editor) {
    qryItensMov.setSQL(kItensMov);
    // The query joins two tables, so the update object names the one table and key that a post
    // writes to.
    upItensMov.setTable("TBL_ITENS_MOV", {"COD_ITENS_MOV"});
    qryItensMov.setUpdateObject(&upItensMov);
    qryItensMov.BeforePost = [this](db::Query&) { itemAntesGravar(); };
    qryItensMov.AfterPost = [this](db::Query&) { itemDepoisGravar(); };
    // Value and account are remembered as they were when the edit began: the first decides whether
    // a note is written, the second whether the account must be checked for repetition.
    qryItensMov.AfterEdit = [this](db::Query& q) {
        itemAlterando_ = true;
        itemValor_ = q.FieldByName("VALOR").AsMoney();
        itemConta_ = q.FieldByName("CH_COD_CONTA").Value();
    };
    qryItensMov.AfterCancel = [this](db::Query&) { itemAlterando_ = false; };
}

void MovimentoItens::monta(QTabWidget* pcPrincipal) {
    tsItens = new QWidget;
    tsItens->setObjectName("tsItens");
    auto* itens = new QVBoxLayout(tsItens);
    itens->addWidget(new QLabel("Itens da Movimentação", tsItens));
    auto* botoesItens = new QHBoxLayout;
    itens->addLayout(botoesItens);
    spIncluiItens = mov_tela::Botao(tsItens, "Incluir ", "spIncluiItens");
    spEditaItens = mov_tela::Botao(tsItens, "Editar", "spEditaItens");
    spExcluiItens = mov_tela::Botao(tsItens, "Excluir", "spExcluiItens");
    for (QPushButton* b : {spIncluiItens, spEditaItens, spExcluiItens})
        botoesItens->addWidget(b);
    botoesItens->addStretch();
    auto* grade = new QWidget(tsItens);
    auto* gradeLayout = new QGridLayout(grade);
    gradeLayout->setContentsMargins(0, 0, 0, 0);
    grdItens = new ui::DbGrid(grade);
    grdItens->setObjectName("grdItens");
    grdItens->setQuery(&qryItensMov);
    grdItens->setColumns(
        {{"COD_ITENS_MOV", "Código", 8}, {"DESCRICAO", "Conta", 30}, {"VALOR", "Valor", 12, {}, "#0.00"}});
    gradeLayout->addWidget(grdItens, 0, 0);
    // Placed in the same grid cell as the item list and created after it, so it lies over the list
    // when visible.
    pnInserirValor = mov_tela::Botao(grade, "Clique aqui para inserir um valor", "pnInserirValor");
    pnInserirValor->setFlat(true);
    pnInserirValor->setStyleSheet(
        "QPushButton { background: palette(window); color: navy; font-weight: bold; }");
    pnInserirValor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gradeLayout->addWidget(pnInserirValor, 0, 0);
    itens->addWidget(grade, 1);
    pcPrincipal->addTab(tsItens, "Itens da Mov.");
    connect(spIncluiItens, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spIncluiItensClick(); }); });
    connect(pnInserirValor, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spIncluiItensClick(); }); });
    connect(spEditaItens, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spEditaItensClick(); }); });
    connect(spExcluiItens, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spExcluiItensClick(); }); });
    connect(grdItens, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { spEditaItensClick(); }); });
    connect(grdItens, &ui::DbGrid::enterPressed, this,
            [this] { TForm::runGuarded([this] { spEditaItensClick(); }); });
    connect(grdItens, &ui::DbGrid::cellClicked, this, [this] {
        TForm::runGuarded([this] {
            // a click only picks the item: its edit starts when the group may change the movement
            if (qryItensMov.Active() && !qryItensMov.IsEmpty() && !mov_tela::Editando(qryItensMov) &&
                !mov_tela::Vazio(qryItensMov.FieldByName("COD_ITENS_MOV").Value()) && editor_.Perm_Modifica)
                qryItensMov.Edit();
        });
    });
    // The grid's events pass through the editor's eventFilter before the grid handles them.
    grdItens->installEventFilter(&editor_);
}

// The header is saved first because an item needs the code of a stored movement. If the code is
// still 0 after that, nothing is appended.
void MovimentoItens::spIncluiItensClick() {
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    editor_.salvaCabecalho();
    if (editor_.codigo() == 0) return;
    abreItens();
    qryItensMov.Append();
    editaItem();
}

void MovimentoItens::spEditaItensClick() {
    if (!qryItensMov.Active() || qryItensMov.IsEmpty()) return;
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    // A click on a cell may already have started the edit; that edit is kept, along with the old
    // value and account it remembered.
    if (!mov_tela::Editando(qryItensMov)) qryItensMov.Edit();
    editaItem();
}

void MovimentoItens::editaItem() {
    auto* dialogo = createForm<TFCadAuxItensMov>(&editor_, editor_);
    Abre_Form(dialogo, 2);
    // Whatever the dialog left pending was not saved, so it is dropped before the current row's
    // code is read for the reload.
    if (mov_tela::Editando(qryItensMov)) qryItensMov.Cancel();
    abreItens(qryItensMov.Active() && !qryItensMov.IsEmpty()
                  ? qryItensMov.FieldByName("COD_ITENS_MOV").Value()
                  : QVariant());
}

// The origin's refusal comes first, whatever the user's rights. A deletion is an edit that sets
// EXCLUSAO to S, so it goes through Grava_Item with the same checks, locks and commit as a change,
// and the row then drops out of the list.
void MovimentoItens::spExcluiItensClick() {
    const QString recusa = movimento::Recusa_Exclusao_Item(editor_.origemGravada());
    if (!recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        editor_.edNumDoc->setFocus();
        return;
    }
    if (!qryItensMov.Active() || qryItensMov.IsEmpty()) return;
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    editor_.salvaCabecalho();
    // a transfer's item goes with the whole transfer, as deleting the movement does: both accounts change
    if (movimento::Par_Transferencia(editor_.ibtTabela, editor_.codigo()) != 0) {
        // The editor's action is run from code here, so its enabled state is tested by hand.
        if (!editor_.acExcluir->isEnabled()) {
            Mensagem(Msg_Sem_Exclusao, MessageKind::Alerta);
            return;
        }
        editor_.acExcluirExecute();
        return;
    }
    if (Confirma(TFCadMovimento::Msg_Tem_Certeza) != Answer::Sim) return;
    if (!mov_tela::Editando(qryItensMov)) qryItensMov.Edit();
    qryItensMov.FieldByName("EXCLUSAO").setValue(QString("S"));
    qryItensMov.FieldByName("DT_EXCLUSAO").setValue(os::Clock::now());
    qryItensMov.FieldByName("CH_COD_USUARIO_EXCLUSAO").setValue(Cod_Usuario);
    if (!Grava_Item()) {
        if (mov_tela::Editando(qryItensMov)) qryItensMov.Cancel();
        return;
    }
    editor_.baixa_.abreSaldo();
}

// With nothing pending it reports success. Both flags are cleared before the post, because they
// must describe this attempt alone.
bool MovimentoItens::Grava_Item() {
    if (!mov_tela::Editando(qryItensMov)) return true;
    itemExcluido_ = false;
    travado_ = false;
    // An Abort or an error in a hook ends up here as false. A refusal by the simple rules comes
    // before travado_ is set, so nothing is rolled back and the item stays open for correction.
    if (!TForm::runGuarded([this] { qryItensMov.Post(); })) {
        // what the save held or wrote before it failed is let go
        if (travado_) editor_.ibtTabela.RollbackRetaining();
        travado_ = false;
        // deleted meanwhile, or undone after its write: the items as stored, nothing pending to save again
        if (itemExcluido_ || !mov_tela::Editando(qryItensMov)) abreItens();
        return false;
    }
    abreItens(qryItensMov.FieldByName("COD_ITENS_MOV").Value());
    return true;
}

bool MovimentoItens::itemValido(const QVariant& conta, std::optional<db::Money> valor) {
    if (!valor || *valor <= db::Money()) {
        Mensagem("O Valor deve ser maior que zero !!!", MessageKind::Informacao);
        return false;
    }
    if (mov_tela::Vazio(conta)) {
        Mensagem("É necessário uma conta!", MessageKind::Informacao);
        return false;
    }
    return true;
}

// The query serves only as the dialog's buffer: a row is appended, never posted, and cancelled at
// the end. Confere copies the accepted values into escolhido by reference, so this relies on
// Abre_Form returning after the dialog has closed.
std::optional<entrega_movimento::Item> MovimentoItens::itemDaEntrega(int conta, db::Money valor) {
    abreItens();
    qryItensMov.Append();
    qryItensMov.FieldByName("VALOR").setAsMoney(valor);
    if (conta != 0) qryItensMov.FieldByName("CH_COD_CONTA").setValue(conta);
    std::optional<entrega_movimento::Item> escolhido;
    auto* dialogo = createForm<TFCadAuxItensMov>(&editor_, editor_);
    dialogo->Confere = [this, &escolhido] {
        const db::Field& c = qryItensMov.FieldByName("CH_COD_CONTA");
        const db::Field& v = qryItensMov.FieldByName("VALOR");
        if (!itemValido(c.Value(), v.IsNull() ? std::nullopt : std::optional(v.AsMoney()))) return false;
        escolhido = entrega_movimento::Item{c.AsInteger(), v.AsMoney()};
        return true;
    };
    Abre_Form(dialogo, 2);
    if (mov_tela::Editando(qryItensMov)) qryItensMov.Cancel();
    return escolhido;
}

// Runs inside Post, where Abort is the way to stop the write. The cheap checks come first, then
// the locks, and a new code is drawn only once nothing refuses the item.
void MovimentoItens::itemAntesGravar() {
    db::Query& q = qryItensMov;
    const db::Field& valor = q.FieldByName("VALOR");
    const QVariant conta = q.FieldByName("CH_COD_CONTA").Value();
    if (!itemValido(conta, valor.IsNull() ? std::nullopt : std::optional(valor.AsMoney()))) db::Abort();
    // An edit that keeps its account skips the search, since it would find the item itself: going
    // from account 12 to 12 would count 1 and be refused.
    const bool novo = q.State() == db::DataSetState::Insert;
    if (!mov_tela::Vazio(conta) && (novo || conta.toInt() != itemConta_.toInt())) {
        db::Query repetida(&Modulo->Conect, &editor_.ibtTabela);
        repetida.setSQL(kContaRepetidaMov);
        repetida.ParamByName("valida_movimento").setAsInteger(editor_.codigo());
        repetida.ParamByName("valida_conta").setAsInteger(conta.toInt());
        repetida.Open();
        if (repetida.Fields(0).AsInteger() > 0) {
            Mensagem("Item de Movimentação já inserido neste Movimento", MessageKind::Alerta);
            db::Abort();
        }
    }
    // the installment, the item and a transfer's other half as stored now, held until the commit
    const QVariant codItem = q.FieldByName("COD_ITENS_MOV").Value();
    // Set before the call, so that an error in the middle of the locking also leads to the
    // rollback in Grava_Item.
    travado_ = true;
    // Code 0 stands for an item that has no stored row yet. The result is kept for
    // itemDepoisGravar, which needs it to update the other half.
    trava_ = movimento::Trava_Item(editor_.ibtTabela, editor_.codigo(),
                                   novo || mov_tela::Vazio(codItem) ? 0 : codItem.toInt());
    if (!trava_.recusa.isEmpty()) {
        itemExcluido_ = trava_.excluido;
        Mensagem(trava_.recusa, MessageKind::Alerta);
        db::Abort();
    }
    q.FieldByName("CH_COD_MOVIMENTO").setValue(editor_.codigo());
    db::Field& cod = q.FieldByName("COD_ITENS_MOV");
    if (mov_tela::Vazio(cod.Value())) cod.setValue(Modulo->Gera_codigo("GEN_COD_ITENS_MOV"));
}

// Order matters: the note and the other half are written before the commit, and the screens are
// read again after it.
void MovimentoItens::itemDepoisGravar() {
    db::Query& q = qryItensMov;
    // the change and its note are committed together
    if (itemAlterando_ && movimento::Alteracao_Anotada(itemValor_, q.FieldByName("VALOR").AsMoney()))
        movimento::Anota_Alteracao(editor_.ibtTabela, q.FieldByName("COD_ITENS_MOV").AsInteger(),
                                   editor_.field("BAIXA").AsString() == "S", Cod_Usuario);
    // Cleared once used, so that a later insertion is not taken for a change.
    itemAlterando_ = false;
    // a transfer's other half follows in the same transaction
    movimento::Espelha_Transferencia(editor_.ibtTabela, editor_.codigo(), std::exchange(trava_, {}),
                                     Cod_Usuario);
    editor_.commitRetaining();
    // From here there is nothing left to undo, so an error while refreshing the screens must not
    // cause a rollback.
    travado_ = false;
    editor_.baixa_.abreSaldo();
    editor_.abreParcelas();
    editor_.RefreshMov();
    Registro_Alterado = 1;
}

// The new code takes effect only on reopening, hence the close before the parameter is set. If the
// wanted row is gone, for instance just deleted, the list simply opens without it.
void MovimentoItens::abreItens(const QVariant& posicionar) {
    if (mov_tela::Editando(qryItensMov)) qryItensMov.Cancel();
    qryItensMov.Close();
    qryItensMov.ParamByName("cod").setAsInteger(editor_.codigo());
    qryItensMov.Open();
    if (posicionar.isValid() && !qryItensMov.IsEmpty()) qryItensMov.Locate("COD_ITENS_MOV", posicionar);
}
