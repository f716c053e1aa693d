#pragma once

#include "CadBasicoModeloU.h"
#include "EditorRequest.h"
#include "ListaEstadoU.h"
#include "Query.h"
#include "UpdateSql.h"
#include "WindowSpec.h"

#include <QPointer>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(TListaEstado*)

namespace db {
class DbError;
class Field;
} // namespace db
namespace ui {
class BoundWidget;
class FieldLink;
// The bound inputs derived editors declare.
class DbEdit;
class DbMemo;
class DbDateEdit;
class DbCurrencyEdit;
class DbIntegerEdit;
class DbCheckBox;
class DbComboBox;
class DbLookupCombo;
class DbImage;
} // namespace ui

// The record editor: one record of one table in bound inputs, with Novo, Editar, Salvar, Excluir and
// Canc., navigation over the opener's list, the rights, the required-field check, the commit after each
// post, the change history and the closing question.
//
// A derived editor declares in its constructor its caption, screen number (Tag), the SQL of qryTabela
// (record key as the second field, its parameter :cod), upTabela, the key generator and its inputs
// (FieldGrid on Panel2); it overrides only the handlers where it differs and calls the base handler from
// them. The base FormShow opens the record (a new one with Inclusao, else :cod = Cod_Registro) and takes
// the caption as the history's screen name (recordsHistory); a derived FormShow calls it, then prefills. The
// base's query events are bound to the virtual qryTabela... handlers: override those, never assign the
// Query's event members the base uses (BeforeInsert, BeforeEdit, BeforePost, AfterPost, AfterInsert,
// AfterEdit, BeforeDelete, AfterDelete).
//
// Opener: an EditorRequest (EditorRequest.h) writes Inclusao or Cod_Registro, Qry_Navegacao with the key
// column of its rows, Estado_Lista and prefill fields, shows the editor modally and reads Chave_Salva.
// The opener's fields are Qt properties, so an opener that has only the form registry sets them too.
class TFCadModelo : public TFCadBasicoModelo {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(db::Query* Qry_Navegacao MEMBER Qry_Navegacao)
    Q_PROPERTY(TListaEstado* Estado_Lista MEMBER Estado_Lista)
    Q_PROPERTY(QString navigationKeyField MEMBER navigationKeyField)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)
    Q_PROPERTY(QString Ultima_Operacao MEMBER Ultima_Operacao)
public:
    explicit TFCadModelo(QWidget* parent = nullptr);
    ~TFCadModelo() override;

    // Written by the opener.
    bool Inclusao = false;                // open as a new record
    QVariant Cod_Registro;                // key of the record to open
    db::Query* Qry_Navegacao = nullptr;   // the rows the navigation buttons walk
    TListaEstado* Estado_Lista = nullptr; // the opening list's flags; none for other openers
    // Read by the opener: the key of the record on screen when the editor saved or closed, 0 for none.
    QVariant Chave_Salva = 0;
    // "I" or "E": the last insert or edit of this opening; empty when shown.
    QString Ultima_Operacao;
    // Screen name of the change history, set when shown; consumed by the first history row. Each editor
    // keeps its own, so an editor opened from another never writes or clears the other's.
    QString Nome_Tela_Historico;

    db::Query qryTabela;
    db::UpdateSql upTabela;
    db::Query* dsNavegacao = nullptr;

    QFrame* PanelBtn1 = nullptr; // navigation buttons
    QToolButton* spPrim = nullptr;
    QToolButton* spAnt = nullptr;
    QToolButton* spProx = nullptr;
    QToolButton* spUlt = nullptr;
    QToolButton* spIncluir;
    QToolButton* spEditar;
    QToolButton* spSalvar;
    QToolButton* spExcluir;
    QToolButton* spCancelar;

    virtual void acIncluirExecute();
    virtual void acEditarExecute();
    virtual void acExcluirExecute();
    virtual void acSalvarExecute();
    virtual void acCancelarExecute();
    virtual void acPrimeiroExecute();
    virtual void acAnteriorExecute();
    virtual void acProximoExecute();
    virtual void acUltimoExecute();
    void acFecharExecute() override;
    // Empties every plain (not bound) one-line input, such as the description beside a lookup key; bound
    // inputs (lookup fields included) show their field again.
    void LimpaEdit();
    void SpeedButton1Click();

    // The right a change of the record shown asks: insert while it is new or saved as new by this opening,
    // else modify (on this window's screen).
    Direito Direito_Registro();
    // The gate of a button or dialog of this editor that changes the record shown besides its own inputs
    // (lines, spreads, kits, sellers), once its action asked the right (UserAction, Direito_Registro): a
    // record, a row this user may work on and a state that takes changes (Recusa_Estado). False after
    // telling why; false without a record.
    bool Alteracao_Permitida();
    // The gate of a deletion of the record shown, once its action asked the right: a row this user may work
    // on. False after telling why.
    bool Exclusao_Permitida();
    // What the save and the deletion of the record write (their actions ask it at once): the record's own
    // right by default; an editor whose save or deletion also writes another screen's rows adds them.
    virtual QList<Direito> Direitos_Gravacao();
    virtual QList<Direito> Direitos_Exclusao();
    // The record's own rows (qryTabela) and what a statement's code declared as the screen's rights say; any
    // other row written on the editor's transactions (lines, installments, volumes) changes the record
    // shown: Direito_Registro.
    Direito Direito_Da_Escrita(const db::Write& write) override;

    // The record key: the second field of qryTabela.
    db::Field& keyField();
    // The key as text; empty without an open query or a record.
    QString keyText();

protected:
    // Child editors: no navigation panel.
    TFCadModelo(bool navigation, QWidget* parent);

    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool FormKeyPress(QKeyEvent* e) override;
    virtual void FormContextPopup();
    virtual void dsTabelaStateChange();

    virtual void qryTabelaBeforeInsert();
    virtual void qryTabelaBeforeEdit();
    virtual void qryTabelaBeforePost();
    virtual void qryTabelaAfterPost();
    virtual void qryTabelaAfterInsert();
    virtual void qryTabelaAfterEdit();
    virtual void qryTabelaBeforeDelete();
    virtual void qryTabelaAfterDelete();

    // Opens the record of this showing: a new one with Inclusao, otherwise the row keyed Cod_Registro;
    // navigation over Qry_Navegacao.
    virtual void openRecord();
    // Re-reads the record from the navigation row's key.
    virtual void openNavigationRow();
    // Empty when this user may work on the record keyed `key` in this editor, else why not. An editor that
    // keeps a group to some rows says so here: the editor never opens such a row, the navigation never
    // reaches it, and a save, a deletion or any other write refuses it, whatever path brought it on screen.
    virtual QString Recusa_Registro(const QVariant& key);
    // The record as stored now, after its edit is dropped: what a save refused because another
    // workstation changed the row offers to show.
    virtual void reloadRecord();
    // Empty when the record shown takes changes in its state, else why not (a document with an NF-e).
    virtual QString Recusa_Estado() { return {}; }

    // Settings of the derived editor.
    QString keyGenerator;         // generator of new keys (taken just before posting a new record)
    QString keyParameter = "cod"; // parameter of qryTabela that takes the key
    QString navigationKeyField;   // column of the navigation rows holding the key (default: the key's name)
    bool recordsHistory = true;   // the caption becomes the history's screen name when shown

    // A field of qryTabela, preparing the query when needed (labels and required marks).
    db::Field& field(const QString& name);
    // The bound input of a field of qryTabela, if the window has one.
    ui::BoundWidget* inputOf(const QString& fieldName) const;

    // Walks the fields: the first required, empty, non-key field stops the post with its label.
    void checkRequiredFields();
    // A bound input of the record left with a text that makes no value (a half-typed amount) stops the
    // save with its message, instead of the field's last value being saved.
    void refuseUnwrittenTexts();
    void generateKey();
    // Ends the edit as a re-read does: a changed record is posted, an unchanged edit is abandoned.
    void rereadRecord();
    void commitRetaining();
    // A save undone by a rollback: the closing records no insertion for it.
    void forgetInsertion() { insertedKey_.clear(); }
    // Writes a change-history row ("I", "E", "D") for the key, then consumes the screen name.
    void Grava_Historico_Cadastro(const QString& tipo, const QVariant& key);
    // The same row written on the caller's transaction, committed with its change.
    void Grava_Historico_Cadastro(db::Transaction& t, const QString& tipo, const QVariant& key);
    void writeHistory(const QString& tipo) { Grava_Historico_Cadastro(tipo, keyText()); }
    // The deletion's final question, "Confirma a exclusão?" titled " Confirmação"; true for "Sim".
    bool confirmaExclusao();
    // A deletion the database refused: a beep and its message (a referenced row has the program's own).
    void reportDeleteRefusal(const db::DbError& e);
    // Begins editing the shown record (a new one when there is none); a refusal aborts.
    void startEditing();
    // Typing into a bound input of a shown record starts editing it; false when that was refused.
    bool beginEditOnTyping(QKeyEvent* e);
    bool isEditing() const;
    void focusFirstField();
    // Caption, screen, record select, written table, key and generator from the editor's declaration.
    void applySpec(const EditorSpec& spec);
    // The link of a bound input (nullptr for any other widget).
    static ui::FieldLink* linkOf(QWidget* w);

    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(bool navigation);
    void moveNavigation(void (db::Query::*move)());
    // The column of the navigation rows that holds this editor's key.
    QString navigationColumn();
    // True when this user may work on the row keyed `key` (none counts as allowed); otherwise tells why.
    bool registroPermitido(const QVariant& key);

    // A save of a record this user may not work on is refused (Recusa_Registro).
    void refuseForbiddenRecord();
    // The key of qryTabela must be the first key of upTabela; checked once, when first opened.
    void checkDeclaredKey();
    // Posts the record, noting a save refused because the row was deleted meanwhile; one refused because it
    // was changed meanwhile offers to reload it.
    void postRecord();
    // The closing question after such a refusal: drop the changes ("Sim") or stay; true to close.
    bool discardForGoneRecord();

    std::optional<QVariant> pendingDeleteKey_;
    QVariant insertedKey_; // the key of the last record this opening inserted
    bool postingInsert_ = false;
    bool keyChecked_ = false;
    bool saved_ = false; // a record was posted or deleted since the editor was shown
    // The edit's save was refused because another workstation deleted the row; cleared when the edit ends.
    bool recordGone_ = false;
    // The input whose typing was refused to start an edit, until another is typed into or it loses the focus.
    QPointer<QWidget> typingRefused_;
};
