/*
 * Edits one record at a time through qryTabela, whose second column must be the record's key.
 * FormShow opens the record or starts an insertion, and the query's events then drive the rest:
 * state changes enable the actions, the events before a post check the inputs and generate the
 * key, and those after it commit and write history. Typing or clicking in a bound input starts the
 * edit by itself. Saving, navigating and closing share rereadRecord and postRecord, which stop the
 * caller by throwing when a save fails. Registro_Alterado and Chave_Salva carry the outcome back
 * to the opener.
 */
#include "CadModeloU.h"

#include "BoundWidget.h"
#include "DatabaseRefusal.h"
#include "DbCheckBox.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "UserAction.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kRegistroExcluido = "Este registro foi excluído em outra estação e as alterações não podem "
                                  "ser salvas. Deseja descartá-las e fechar?";
const QString kRegistroAlterado =
    "Este registro foi alterado em outra estação depois de aberto aqui, e as alterações não foram salvas.\r"
    "Deseja recarregá-lo como está gravado agora? As alterações feitas aqui serão descartadas.";

// Whether the user answers "Sim" to discarding his changes: "Não", keeping them, is the default and Esc's.
bool confirmaDescarte(const QString& texto) {
    const ui::Prompt p{.title = "Salvar Registro",
                       .text = texto,
                       .icon = ui::PromptIcon::Question,
                       .buttons = {"Sim", "Não"},
                       .defaultButton = 1,
                       .escapeButton = 1};
    return ui::Prompter::current().ask(p).button == 0;
}

// The clipboard text without the refused characters, so a paste cannot bring them in.
void cleanClipboard() {
    QClipboard* cb = QGuiApplication::clipboard();
    const QString text = cb->text();
    const QString clean = TFCadBasicoModelo::stripRefusedCharacters(text);
    // Setting the text replaces whatever else the clipboard holds, so it is done only when
    // something was removed. D'Ana becomes DAna.
    if (clean != text) cb->setText(clean);
}

} // namespace

TFCadModelo::TFCadModelo(QWidget* parent) : TFCadModelo(true, parent) {}

TFCadModelo::TFCadModelo(bool navigation, QWidget* parent)
    : TFCadBasicoModelo(parent), qryTabela(&Modulo->Conect, &ibtTabela) {
    build(navigation);
}

TFCadModelo::~TFCadModelo() = default;

// Wires the query, the buttons and the actions together. Without navigation only the four buttons
// are missing; their actions are still bound.
void TFCadModelo::build(bool navigation) {
    qryTabela.setUpdateObject(&upTabela);

    if (navigation) {
        PanelBtn1 = new QFrame(Panel3);
        PanelBtn1->setObjectName("PanelBtn1");
        auto* l = new QHBoxLayout(PanelBtn1);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        spPrim = addToolButton(PanelBtn1, acPrimeiro, QString(), "Primeiro", "spPrim");
        spAnt = addToolButton(PanelBtn1, acAnterior, QString(), "Anterior", "spAnt");
        spProx = addToolButton(PanelBtn1, acProximo, QString(), "Próximo", "spProx");
        spUlt = addToolButton(PanelBtn1, acUltimo, QString(), "Último", "spUlt");
        spPrim->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
        spAnt->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
        spProx->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
        spUlt->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
        // Position 0 puts the navigation to the left of the record buttons the base class has
        // already laid out.
        toolbarLayout()->insertWidget(0, PanelBtn1);
    }
    spIncluir = addToolButton(PanelBtn2, acIncluir, "Novo", "Novo (Ctrl+N)", "spIncluir");
    spEditar = addToolButton(PanelBtn2, acEditar, "Editar", "Editar (Ctrl+E)", "spEditar");
    spSalvar = addToolButton(PanelBtn2, acSalvar, "Salvar", "Salvar (Ctrl+S)", "spSalvar");
    spExcluir = addToolButton(PanelBtn2, acExcluir, "Excluir", "Excluir (Ctrl+D)", "spExcluir");
    spCancelar = addToolButton(PanelBtn2, acCancelar, "Canc.", "Cancelar (Ctrl+Z)", "spCancelar");

    // Each handler runs inside runGuarded, so an abort or a database error ends that action alone.
    // acFechar is not bound here because the base constructor has already connected it to the
    // virtual acFecharExecute.
    auto bindAction = [this](QAction* a, void (TFCadModelo::*handler)()) {
        connect(a, &QAction::triggered, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    };
    bindAction(acIncluir, &TFCadModelo::acIncluirExecute);
    bindAction(acEditar, &TFCadModelo::acEditarExecute);
    bindAction(acExcluir, &TFCadModelo::acExcluirExecute);
    bindAction(acSalvar, &TFCadModelo::acSalvarExecute);
    bindAction(acCancelar, &TFCadModelo::acCancelarExecute);
    bindAction(acPrimeiro, &TFCadModelo::acPrimeiroExecute);
    bindAction(acAnterior, &TFCadModelo::acAnteriorExecute);
    bindAction(acProximo, &TFCadModelo::acProximoExecute);
    bindAction(acUltimo, &TFCadModelo::acUltimoExecute);

    qryTabela.BeforeInsert = [this](db::Query&) { qryTabelaBeforeInsert(); };
    qryTabela.BeforeEdit = [this](db::Query&) { qryTabelaBeforeEdit(); };
    qryTabela.BeforePost = [this](db::Query& q) {
        // The refusals come first, so a post that cannot go ahead neither commits nor generates a
        // key. The state is noted now because it is no longer Insert once the post is done.
        refuseForbiddenRecord();
        refuseUnwrittenTexts();
        postingInsert_ = q.State() == db::DataSetState::Insert;
        qryTabelaBeforePost();
    };
    qryTabela.AfterPost = [this](db::Query&) {
        // The insertion's history row carries this key, whatever record is on screen at closing.
        if (postingInsert_) insertedKey_ = keyField().Value();
        postingInsert_ = false;
        // Set before qryTabelaAfterPost, so the opener is told of the saved record even if the
        // history step fails.
        saved_ = true;
        qryTabelaAfterPost();
    };
    qryTabela.AfterInsert = [this](db::Query&) { qryTabelaAfterInsert(); };
    qryTabela.AfterEdit = [this](db::Query&) { qryTabelaAfterEdit(); };
    qryTabela.BeforeDelete = [this](db::Query&) { qryTabelaBeforeDelete(); };
    qryTabela.AfterDelete = [this](db::Query&) {
        saved_ = true;
        qryTabelaAfterDelete();
    };
    connect(&qryTabela, &db::Query::stateChanged, this, [this] {
        // The mark belongs to the edit in progress; leaving that edit, by a cancel for instance,
        // clears it.
        if (qryTabela.State() != db::DataSetState::Edit) recordGone_ = false;
        runGuarded([this] { dsTabelaStateChange(); });
    });
}

// ---- fields and inputs ----

db::Field& TFCadModelo::field(const QString& name) {
    // Preparing makes the fields known before the query is opened, so a derived window can reach
    // them early.
    if (!qryTabela.Prepared()) qryTabela.Prepare();
    return qryTabela.FieldByName(name);
}

db::Field& TFCadModelo::keyField() {
    // The key is found by position, not by name. Column 0 is where the focus goes, column 1 is the
    // key, and checkRequiredFields skips column 1 too, so the order of the select matters.
    if (!qryTabela.Prepared()) qryTabela.Prepare();
    if (qryTabela.FieldCount() < 2) throw db::DbError("A consulta do cadastro não tem o campo chave.");
    return qryTabela.Fields(1);
}

QString TFCadModelo::keyText() {
    // Unlike keyField, this gives an empty text when the query is closed or has no key column, so
    // it can be used while closing.
    if (!qryTabela.Active() || qryTabela.FieldCount() < 2) return {};
    return qryTabela.Fields(1).AsString();
}

bool TFCadModelo::isEditing() const {
    return qryTabela.State() == db::DataSetState::Edit || qryTabela.State() == db::DataSetState::Insert;
}

ui::FieldLink* TFCadModelo::linkOf(QWidget* w) {
    ui::BoundWidget* b = ui::BoundWidget::of(w);
    return b ? &b->link() : nullptr;
}

ui::BoundWidget* TFCadModelo::inputOf(const QString& fieldName) const {
    // Gives the first input found for the field, or null when the window has none; callers test
    // for that.
    for (QWidget* w : findChildren<QWidget*>()) {
        ui::BoundWidget* b = ui::BoundWidget::of(w);
        if (b && b->isBoundTo(&qryTabela, fieldName)) return b;
    }
    return nullptr;
}

void TFCadModelo::LimpaEdit() {
    // Bound inputs show the record and must not be emptied by hand. The walk up the parents also
    // catches a line edit that is an inner part of a bound input.
    auto insideBoundInput = [this](QWidget* w) {
        for (; w && w != this; w = w->parentWidget())
            if (ui::BoundWidget::of(w)) return true;
        return false;
    };
    for (QLineEdit* le : findChildren<QLineEdit*>()) {
        if (insideBoundInput(le)) continue;
        QWidget* p = le->parentWidget();
        // The text box inside a combo or a spin box belongs to that control and is left to it.
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) continue;
        le->clear();
    }
    // A lookup shows the description of a key the record already holds (a default set on insert).
    for (QWidget* w : findChildren<QWidget*>())
        if (ui::BoundWidget* b = ui::BoundWidget::of(w); b && b->link().query() == &qryTabela) b->showField();
}

void TFCadModelo::FormCreate() {
    TFCadBasicoModelo::FormCreate();
    if (Refused()) return;
    // A wrong key declaration refuses the whole window, since saving through it could address the
    // wrong column.
    if (!runGuarded([this] { checkDeclaredKey(); })) {
        setResult(QDialog::Rejected);
        setRefused();
    }
}

void TFCadModelo::checkDeclaredKey() {
    // Runs once, and not before both a key and a statement are given. Case does not matter: codigo
    // and CODIGO agree, while a second column NOME under a declared key CODIGO is refused.
    if (keyChecked_ || upTabela.keyFields().isEmpty() || qryTabela.SQL().trimmed().isEmpty()) return;
    keyChecked_ = true;
    const QString declared = upTabela.keyFields().first();
    const QString record = keyField().FieldName();
    if (declared.compare(record, Qt::CaseInsensitive) != 0)
        throw db::DbError(
            QString("A chave declarada do cadastro (%1) não é o segundo campo da sua consulta (%2).")
                .arg(declared, record));
}

void TFCadModelo::commitRetaining() {
    // Makes the work so far permanent but keeps the transaction going, so the record on screen
    // stays open.
    Modulo->Controla_Transacao(ibtTabela, TransactionAction::CommitRetaining);
}

// ---- showing and closing ----

void TFCadModelo::FormShow() {
    TFCadBasicoModelo::FormShow();
    if (!qryTabela.SQL().trimmed().isEmpty()) qryTabela.Open();
    if (qryTabela.State() == db::DataSetState::Insert) LimpaEdit();
    PanelBtn2->setEnabled(true);
    // What an earlier showing left behind is cleared before openRecord, because the insertion it
    // may start sets Ultima_Operacao to "I".
    Chave_Salva = 0;
    Ultima_Operacao.clear();
    insertedKey_.clear();
    saved_ = false;
    // An empty Nome_Tela_Historico is what turns history off in the methods below.
    if (recordsHistory) Nome_Tela_Historico = windowTitle();
    // Opened on a row this user may not work on (a lookup's edit button, a history): no record.
    if (!Inclusao && !registroPermitido(Cod_Registro)) Cod_Registro = QVariant();
    // This reads Cod_Registro, so it must follow the permission test that may have emptied it.
    openRecord();
}

void TFCadModelo::openRecord() {
    if (Qry_Navegacao) dsNavegacao = Qry_Navegacao;
    if (qryTabela.SQL().trimmed().isEmpty()) return;
    // The query is closed first so that the key set below takes effect when it opens again.
    qryTabela.Close();
    if (Inclusao) {
        qryTabela.Open();
        qryTabela.Append();
        LimpaEdit();
        return;
    }
    if (qryTabela.HasParam(keyParameter)) qryTabela.ParamByName(keyParameter).setValue(Cod_Registro);
    qryTabela.Open();
}

bool TFCadModelo::FormCloseQuery() {
    // Stays false if anything below throws, so a failed save keeps the window and the typed data.
    bool close = false;
    runGuarded([&] {
        if (!isEditing()) {
            close = true;
            return;
        }
        // Saving cannot succeed for a record deleted elsewhere, so the usual question is replaced
        // by the one about discarding.
        if (recordGone_) {
            close = discardForGoneRecord();
            return;
        }
        // the save the question offers is asked before it
        const UserAction acao(this, Direitos_Gravacao());
        if (!acao) return;
        ui::Prompt p;
        p.title = "Salvar Registro";
        p.text = "Deseja Salvar as alterações?";
        p.icon = ui::PromptIcon::Question;
        p.buttons = {"Sim", "Não", "Cancelar"};
        p.defaultButton = 0;
        p.escapeButton = 2;
        switch (ui::Prompter::current().ask(p).button) {
        case 0:
            postRecord(); // a refused post keeps the window open
            close = true;
            break;
        case 1:
            // "Não" drops the changes and closes, while "Cancelar" or Esc leaves both the window
            // and the edit as they are.
            qryTabela.Cancel();
            close = true;
            break;
        default:
            break;
        }
    });
    return close;
}

bool TFCadModelo::discardForGoneRecord() {
    // "Não" returns false, and the edit stays open with the user's data still on screen.
    if (!confirmaDescarte(kRegistroExcluido)) return false;
    qryTabela.Cancel();
    return true;
}

void TFCadModelo::postRecord() {
    try {
        qryTabela.Post();
        return;
    } catch (const db::DbError& e) {
        if (!e.isRecordChanged()) {
            // deleted on another workstation: saving again can only fail again
            if (e.isRecordGone()) recordGone_ = true;
            throw;
        }
    }
    // Changed on another workstation: nothing of this save is kept or held while the user decides.
    if (ibtTabela.InTransaction()) ibtTabela.RollbackRetaining();
    // as for a deleted record, the answer that discards the user's changes is not the default
    if (confirmaDescarte(kRegistroAlterado)) reloadRecord();
    // The save did not happen, even if the record was reloaded, so the caller must not continue as
    // though it had.
    db::Abort();
}

void TFCadModelo::reloadRecord() {
    // The edit is dropped before the row is read again; a query that is no longer open is left
    // alone.
    qryTabela.Cancel();
    commitRetaining();
    if (qryTabela.Active()) qryTabela.Refresh();
}

void TFCadModelo::FormClose() {
    // The insertion's history row comes after the closing question, so a record saved by it has its key.
    QString key;
    // The key is read while the query is still open. This part has its own guard so that a failed
    // history row does not prevent the closing below.
    runGuarded([&] {
        key = keyText();
        // An insertion begun and then cancelled leaves "I" in Ultima_Operacao. Without a key from
        // a successful post, no history row is written for it.
        const bool inserted = insertedKey_.isValid() && !insertedKey_.toString().isEmpty();
        if (Ultima_Operacao == "I" && inserted && !Nome_Tela_Historico.isEmpty())
            Grava_Historico_Cadastro("I", insertedKey_);
    });
    Chave_Salva = 0;
    runGuarded([&] {
        // The opener finds 0 here when no record was on screen. keyField is asked before Close,
        // while the record still has its value.
        if (!key.isEmpty()) Chave_Salva = keyField().Value();
        qryTabela.Close();
    });
    // The base commits the transaction, so this comes after the query is closed and the history is
    // written.
    TFCadBasicoModelo::FormClose();
    Nome_Tela_Historico.clear();
    // The opener re-reads its rows only when this showing saved or deleted a record.
    if (saved_) Registro_Alterado = 1;
}

// ---- state and rights ----

void TFCadModelo::dsTabelaStateChange() {
    // While editing, only Salvar and Cancelar are enabled of these five. While browsing it is
    // Incluir, Editar and, with Perm_Exclui, Excluir; with the query closed, just Incluir. The
    // toolbar buttons follow their actions.
    const db::DataSetState s = qryTabela.State();
    const bool editing = s == db::DataSetState::Edit || s == db::DataSetState::Insert;
    const bool browsing = s == db::DataSetState::Browse;
    acIncluir->setEnabled(!editing);
    acEditar->setEnabled(browsing);
    acExcluir->setEnabled(browsing && Perm_Exclui);
    acSalvar->setEnabled(editing);
    acCancelar->setEnabled(editing);
}

// The rights were asked by the write guard (EditorRights.cpp) before these run.
void TFCadModelo::qryTabelaBeforeInsert() {}

void TFCadModelo::qryTabelaBeforeEdit() {}

// ---- record actions ----

void TFCadModelo::startEditing() {
    if (isEditing()) return;
    if (!qryTabela.Active()) qryTabela.Open();
    // With no row to edit, the same gesture starts an insertion, so typing into an empty editor
    // creates a record.
    if (qryTabela.IsEmpty())
        qryTabela.Append();
    else
        qryTabela.Edit();
}

void TFCadModelo::acIncluirExecute() {
    if (!acIncluir->isEnabled()) return;
    if (!qryTabela.Active()) qryTabela.Open();
    qryTabela.Append();
    // Comes after Append, so that the lookups show the values the insertion has already set by
    // default.
    LimpaEdit();
    focusFirstField();
    Registro_Alterado = 1;
}

void TFCadModelo::acEditarExecute() {
    if (!acEditar->isEnabled()) return;
    startEditing();
    focusFirstField();
}

void TFCadModelo::focusFirstField() {
    // The first column of the select decides where typing starts. Nothing happens if no input is
    // bound to it.
    if (qryTabela.FieldCount() == 0) return;
    if (ui::BoundWidget* b = inputOf(qryTabela.Fields(0).FieldName())) b->focusInput();
}

void TFCadModelo::acExcluirExecute() {
    // The refusals come before the question, so the user is not asked to confirm a deletion that
    // would then be denied.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) db::Abort();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        db::Abort();
    }
    const UserAction acao(this, Direitos_Exclusao());
    if (!acao || !Exclusao_Permitida()) db::Abort();
    if (acExcluir->isEnabled() && confirmaExclusao()) {
        try {
            qryTabela.Delete();
        } catch (const db::DbError& e) {
            // qryTabelaBeforeDelete had already kept the key. It is dropped here because a refused
            // deletion must leave no history row.
            pendingDeleteKey_.reset();
            reportDeleteRefusal(e);
        }
        commitRetaining();
        Registro_Alterado = 1;
    }
    Chave_Salva = 0;
}

bool TFCadModelo::confirmaExclusao() {
    ui::Prompt p;
    p.title = " Confirmação";
    p.text = "Confirma a exclusão?";
    p.icon = ui::PromptIcon::Question;
    p.buttons = {"Sim", "Não"};
    // Enter confirms and Esc declines, unlike confirmaDescarte, where both keep the user's
    // changes.
    p.defaultButton = 0;
    p.escapeButton = 1;
    return ui::Prompter::current().ask(p).button == 0;
}

void TFCadModelo::reportDeleteRefusal(const db::DbError& e) {
    DatabaseRefusal::tellDeletion(e);
}

void TFCadModelo::rereadRecord() {
    // Finishes an edit in progress: real changes are posted, an untouched edit is simply
    // cancelled. A failed post throws, so the callers' next steps run only once the record is
    // settled.
    if (!isEditing()) return;
    if (qryTabela.Modified())
        postRecord();
    else
        qryTabela.Cancel();
}

void TFCadModelo::acSalvarExecute() {
    const UserAction acao(this, Direitos_Gravacao());
    // Without the right to save, nothing is committed and the edit stays open.
    if (!acao) db::Abort();
    commitRetaining();
    // before the re-read, which abandons an edit whose only change is a text that made no value
    if (isEditing()) refuseUnwrittenTexts();
    rereadRecord();
    commitRetaining();
    if (acSalvar->isEnabled()) {
        postRecord();
        Registro_Alterado = 1;
    }
    // The opener reads this to find the record just saved, with 0 standing for no record.
    Chave_Salva = keyText().isEmpty() ? QVariant(0) : keyField().Value();
}

void TFCadModelo::acCancelarExecute() {
    if (!acCancelar->isEnabled()) return;
    qryTabela.Cancel();
    // When a cancelled insertion leaves no row, the unbound inputs would still show what was typed
    // for it.
    if (qryTabela.IsEmpty()) LimpaEdit();
}

void TFCadModelo::acFecharExecute() {
    commitRetaining();
    // a record deleted on another workstation is not saved again: the closing offers to drop the changes
    if (!recordGone_) rereadRecord();
    commitRetaining();
    CloseForm();
}

void TFCadModelo::SpeedButton1Click() {
    // Goes straight to closing, so with an edit open FormCloseQuery asks whether to save it.
    CloseForm();
}

// ---- navigation ----

void TFCadModelo::moveNavigation(void (db::Query::*move)()) {
    // This ends in an abort, so the code after each call can count on an open list and a completed
    // move.
    auto erro25 = [] {
        Mensagem("Comunique o \"Erro 25\" ao Suporte da " + Empresa_Desenv + ".", MessageKind::Erro);
        db::Abort();
    };
    if (!dsNavegacao || !dsNavegacao->Active()) erro25();
    // An edit in progress is finished first, never dropped by the move.
    rereadRecord();
    db::Field* chave = dsNavegacao->FindField(navigationColumn());
    // The key is noted before the move so that a refused row can be left again. It stays invalid
    // when the list is empty or lacks the column.
    const QVariant antes = chave && !dsNavegacao->IsEmpty() ? chave->Value() : QVariant();
    try {
        (dsNavegacao->*move)();
    } catch (const db::DbError&) {
        erro25();
    }
    // A row this user may not work on is never reached: the rows stay where they were.
    if (chave && !dsNavegacao->IsEmpty() && !registroPermitido(chave->Value())) {
        // If Próximo goes from key 10 to a forbidden 11, the list is put back on 10 and the abort
        // leaves the editor showing 10.
        if (antes.isValid()) dsNavegacao->Locate(navigationColumn(), antes);
        db::Abort();
    }
    openNavigationRow();
}

QString TFCadModelo::navigationColumn() {
    // The opener names the column of its rows that holds this editor's key; there is no guessing.
    return navigationKeyField.isEmpty() ? keyField().FieldName() : navigationKeyField;
}

void TFCadModelo::openNavigationRow() {
    if (!dsNavegacao || !dsNavegacao->Active() || dsNavegacao->IsEmpty()) return;
    db::Field* f = dsNavegacao->FindField(navigationColumn());
    if (!f) {
        Mensagem("Comunique o \"Erro 25\" ao Suporte da " + Empresa_Desenv + ".", MessageKind::Erro);
        db::Abort();
    }
    const QVariant key = f->Value();
    // The list supplies only the key. The record is read again through the editor's own query,
    // which must be closed for the new parameter to count.
    qryTabela.Close();
    if (qryTabela.HasParam(keyParameter)) qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}

void TFCadModelo::acPrimeiroExecute() {
    // The four handlers differ only in the move they pass on, so finishing the edit and testing
    // the permission stay in one place.
    moveNavigation(&db::Query::First);
}
void TFCadModelo::acAnteriorExecute() {
    moveNavigation(&db::Query::Prior);
}
void TFCadModelo::acProximoExecute() {
    moveNavigation(&db::Query::Next);
}
void TFCadModelo::acUltimoExecute() {
    moveNavigation(&db::Query::Last);
}

// ---- posting and history ----

void TFCadModelo::checkRequiredFields() {
    // Stops at the first empty field, in the order of the select, and puts the focus on its input,
    // so the user meets one message at a time.
    for (int i = 0; i < qryTabela.FieldCount(); ++i) {
        if (i == 1) continue; // the key is generated just before the post
        db::Field& f = qryTabela.Fields(i);
        if (!f.Required || !f.AsString().isEmpty()) continue;
        const QString label = f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel;
        Mensagem("O campo \"" + label + "\" é de preenchimento obrigatório!", MessageKind::Alerta);
        if (ui::BoundWidget* b = inputOf(f.FieldName())) b->focusInput();
        db::Abort();
    }
}

void TFCadModelo::refuseUnwrittenTexts() {
    for (QWidget* w : findChildren<QWidget*>()) {
        ui::BoundWidget* b = ui::BoundWidget::of(w);
        // Inputs bound to other queries are not part of this record and do not hold up its post.
        if (!b || b->link().query() != &qryTabela) continue;
        const QString message = b->unwrittenTextMessage();
        if (message.isEmpty()) continue;
        Mensagem(message, MessageKind::Alerta);
        b->focusInput();
        // The typed text never reached the field, so going on would store the record without it
        // and the user would not notice.
        db::Abort();
    }
}

void TFCadModelo::generateKey() {
    if (keyGenerator.isEmpty()) return;
    db::Field& key = keyField();
    // Null and 0 both mean not yet numbered. An edited record already has its key and keeps it.
    if (key.IsNull() || key.AsInteger() == 0) key.setValue(Modulo->Gera_codigo(keyGenerator));
}

void TFCadModelo::qryTabelaBeforePost() {
    commitRetaining();
    // Required fields are checked before the key is generated, so an incomplete record does not
    // use up a number.
    checkRequiredFields();
    generateKey();
}

void TFCadModelo::qryTabelaAfterPost() {
    commitRetaining();
    // Only an edit is recorded here. An insertion waits for FormClose and a deletion for
    // qryTabelaAfterDelete.
    if (Ultima_Operacao == "E" && !Nome_Tela_Historico.isEmpty()) writeHistory("E");
    if (Estado_Lista) Estado_Lista->Lista_Registro_Salvo = "S";
}

void TFCadModelo::qryTabelaAfterInsert() {
    Ultima_Operacao = "I";
    if (Estado_Lista) {
        // The list is told as soon as the insertion begins, not when it is saved. Estado_Lista may
        // be null when no list takes part.
        Estado_Lista->Lista_Refiltrar = "S";
        Estado_Lista->Texto_Filtro_Geral.clear();
    }
}

void TFCadModelo::qryTabelaAfterEdit() {
    Ultima_Operacao = "E";
}

void TFCadModelo::qryTabelaBeforeDelete() {
    // The deletion's history row is written once the database has accepted it.
    pendingDeleteKey_.reset();
    // The key is taken now because the row is gone by the time qryTabelaAfterDelete runs. With
    // history off nothing is kept and that method returns at once.
    if (!Nome_Tela_Historico.isEmpty()) pendingDeleteKey_ = keyField().Value();
}

void TFCadModelo::qryTabelaAfterDelete() {
    if (!pendingDeleteKey_) return;
    const QVariant key = *pendingDeleteKey_;
    // Emptied before the history is written, so a failure there cannot leave the key for a later
    // deletion.
    pendingDeleteKey_.reset();
    Grava_Historico_Cadastro("D", key);
}

// ---- keys ----

bool TFCadModelo::beginEditOnTyping(QKeyEvent*) {
    // True lets the key go on to the input and false makes FormKeyPress swallow it. With an edit
    // already open, or the query closed, there is nothing to start.
    if (isEditing() || !qryTabela.Active()) return true;
    ui::FieldLink* link = nullptr;
    // The key may go to an inner part of an input, so the parents are searched until one with a
    // field link is found.
    for (QWidget* w = keyTarget(); w && w != this && !link; w = w->parentWidget())
        link = linkOf(w);
    // Inputs of other queries and read-only ones get the key without an edit being started for
    // them.
    if (!link || link->query() != &qryTabela || link->ownReadOnly()) return true;
    if (db::Field* f = link->field(); !f || f->ReadOnly) return true;
    // A refusal is told once: the next keys in the same input are refused quietly, until another input is
    // typed into or it loses the focus.
    QWidget* alvo = keyTarget();
    if (alvo && alvo == typingRefused_) return false;
    if (runGuarded([this] { startEditing(); })) return true;
    // Remembered so that the next key in this input is refused without asking again; eventFilter
    // forgets it when the focus leaves.
    typingRefused_ = alvo;
    return false;
}

bool TFCadModelo::FormKeyPress(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        // Runs before the input receives the paste, so it takes the cleaned text. The edit has to
        // be open by then as well.
        cleanClipboard();
        return !beginEditOnTyping(e);
    }
    if (isTypedCharacter(e)) {
        // Tested before the edit is started, so a refused character does not put the record into
        // editing.
        for (QChar c : e->text())
            if (isRefusedCharacter(c)) {
                Mensagem("Caracter não permitido!!!", MessageKind::Alerta);
                return true;
            }
        if (!beginEditOnTyping(e)) return true;
        return retypeUpperCase(e);
    }
    // These keys change the content without typing a character, so they need the edit opened as
    // well.
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->matches(QKeySequence::Cut))
        return !beginEditOnTyping(e);
    return false;
}

void TFCadModelo::FormContextPopup() {
    cleanClipboard();
}

void TFCadModelo::contextMenuEvent(QContextMenuEvent* e) {
    // A paste chosen with the mouse does not pass through FormKeyPress, so the clipboard is
    // cleaned when the menu is asked for.
    FormContextPopup();
    e->accept();
}

bool TFCadModelo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == typingRefused_) typingRefused_ = nullptr;
    // A click on a bound check box, combo or radio item of a shown record starts editing it, as typing does.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A radio button has no link of its own; the group around it holds the link to the field.
        const bool radio = qobject_cast<QRadioButton*>(w) && linkOf(w->parentWidget());
        if (w->window() == this && !isEditing() && qryTabela.Active() &&
            (qobject_cast<ui::DbCheckBox*>(w) || qobject_cast<QComboBox*>(w) || radio)) {
            ui::FieldLink* link = radio ? linkOf(w->parentWidget()) : linkOf(w);
            // Returning true swallows the click when the edit is refused, so the control does not
            // change while the record stays as it was. Clicks on read-only or unlinked controls go
            // on as usual.
            if (link && link->query() == &qryTabela && !link->ownReadOnly() && link->field() &&
                !link->field()->ReadOnly && !runGuarded([this] { startEditing(); }))
                return true;
        }
    }
    return TFCadBasicoModelo::eventFilter(watched, event);
}

void TFCadModelo::applySpec(const EditorSpec& spec) {
    setWindowTitle(spec.caption);
    Tag = spec.screen;
    qryTabela.setSQL(spec.select);
    // The key named here must be the second column of the select. When the spec is applied before
    // FormCreate, checkDeclaredKey verifies it there.
    upTabela.setTable(spec.table, {spec.key});
    // An empty generator switches generateKey off, and the key then has to come from elsewhere.
    keyGenerator = spec.generator;
}
