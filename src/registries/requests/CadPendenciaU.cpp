/*
 * Editors for the rows of TBL_PENDENCIA, from the author's side and from the recipient's. Saving a
 * new request to every user takes two steps: qryTabelaBeforePost addresses the row on screen to
 * the first user, and qryTabelaAfterPost inserts a copy for each of the others before the base
 * class goes on. creating_ carries from the first step to the second that the row is new. The
 * copies run on ibtTabela, the request's own transaction, so one rollback removes them all. Where
 * a flag set by another user forbids a change, storedValue reads it from the table instead of
 * trusting the row on screen.
 */
#include "CadPendenciaU.h"

#include "Clock.h"
#include "DateTimeInput.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RequestRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

const char* const kLidaEditar =
    "Não é possível editar pois a solicitação já foi lida pelo usuário de destino!";
const char* const kLidaExcluir =
    "Não é possível excluir pois a solicitação já foi lida pelo usuário de destino!";
const char* const kAlarmeMaior = "A data e hora do alarme não pode ser maior que a da Pendência!";

// Ends in a comma on purpose: requestSpec adds the one column read of the author, and DE_PENDENCIA
// follows with its own leading separator.
const char* const CAMPOS_PENDENCIA =
    "Select A.TIPO, A.COD_PENDENCIA, A.DESCRICAO, A.DT_INICIO, A.DT_ALARME, A.USUARIOS_TODOS, "
    "A.CH_COD_USUARIO_ENVIO, A.LOCAL, A.DT_FIM, A.ALARME, A.CH_COD_USUARIO, A.DT_CADASTRO, A.RECEBIDO, "
    "A.REALIZADO, A.REALIZADO_CONFIRMACAO, A.RESPOSTA_DESC, ";
// The outer join keeps a request readable when its author has no row in TBL_USUARIO; the author's
// column is then NULL.
const char* const DE_PENDENCIA = "\rFROM TBL_PENDENCIA A\r"
                                 "LEFT OUTER JOIN TBL_USUARIO U ON (U.CODIGO = A.CH_COD_USUARIO)\r"
                                 "WHERE A.COD_PENDENCIA = :cod";

// Both reads of the users (the recipient of the row on screen, then the copies) in one order.
const char* const SQL_USUARIOS = "select CODIGO from TBL_USUARIO order by CODIGO";

// RESPOSTA_DESC is a fixed NULL, so a copy starts without an answer. Every other column is a
// parameter that insertCopies must fill.
const char* const SQL_COPIA =
    "insert into TBL_PENDENCIA (COD_PENDENCIA, DESCRICAO, ALARME, LOCAL, CH_COD_USUARIO, REALIZADO, "
    "REALIZADO_CONFIRMACAO, DT_CADASTRO, TIPO, DT_INICIO, DT_FIM, DT_ALARME, RECEBIDO, USUARIOS_TODOS, "
    "CH_COD_USUARIO_ENVIO, RESPOSTA_DESC)\r"
    "values (:COD_PENDENCIA, :DESCRICAO, :ALARME, :LOCAL, :CH_COD_USUARIO, :REALIZADO, "
    ":REALIZADO_CONFIRMACAO, :DT_CADASTRO, :TIPO, :DT_INICIO, :DT_FIM, :DT_ALARME, :RECEBIDO, "
    ":USUARIOS_TODOS, :CH_COD_USUARIO_ENVIO, NULL)";

// Columns that each copy takes unchanged from the row on screen. A name here must be both a field
// of the editor's select and a parameter of SQL_COPIA. COD_PENDENCIA, DT_FIM and
// CH_COD_USUARIO_ENVIO are left out because insertCopies sets them separately.
const char* const kCopiados[] = {
    "DESCRICAO",   "ALARME", "LOCAL",     "CH_COD_USUARIO", "REALIZADO", "REALIZADO_CONFIRMACAO",
    "DT_CADASTRO", "TIPO",   "DT_INICIO", "DT_ALARME",      "RECEBIDO",  "USUARIOS_TODOS"};

// The day 30/12/1899 counts as no date whatever its hour, like an invalid or null value.
bool isZeroDate(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toDateTime().date() == QDate(1899, 12, 30);
}

// A bound radio group of two choices, "S" and "N".
ui::DbRadioGroup* radios(QWidget* parent, const QString& title, const QStringList& items, db::Query* query,
                         const QString& column) {
    auto* r = new ui::DbRadioGroup(title, items, {"S", "N"}, 2, parent);
    r->setObjectName(column);
    r->bind(query, column);
    return r;
}

// A request editor's declaration; `userColumn` is what it reads of the author.
EditorSpec requestSpec(const QString& caption, int screen, const QString& userColumn) {
    return {caption,         screen,          QString(CAMPOS_PENDENCIA) + userColumn + DE_PENDENCIA,
            "TBL_PENDENCIA", "COD_PENDENCIA", "GEN_COD_PENDENCIA"};
}

ui::DbMemo* memo(FieldGrid& grid, const QString& label, const QString& column) {
    auto* m = grid.field<ui::DbMemo>(label, column);
    m->setMaxLength(499);
    m->setFixedHeight(60);
    return m;
}

} // namespace

// ---- shared ----

TFCadPendenciaBase::TFCadPendenciaBase(const EditorSpec& spec) {
    applySpec(spec);
}

void TFCadPendenciaBase::addRequestInputs(FieldGrid& grid) {
    // Editable, so a kind outside the seven choices can be typed as well.
    cbTipo = grid.field<ui::DbComboBox>("Tipo de Solicitação", "TIPO");
    cbTipo->setEditable(true);
    cbTipo->setChoices(
        {"Compromisso", "Lembrete", "Ligação", "Memorando", "Recebimento", "Reunião", "Pagamento"});
    edInicio = grid.field<DateTimeInput>("Data e hora Inicial", "DT_INICIO");
    edFim = grid.beside<DateTimeInput>("Data e hora Final", "DT_FIM");
    edAlarme = grid.field<DateTimeInput>("Data e Hora do Aviso", "DT_ALARME");
    ckAlarme = grid.beside<ui::DbCheckBox>("Aviso", "ALARME");
    // This virtual call reaches TFCadPendencia's clock because addRequestInputs runs in the
    // constructors of the derived classes. Called from the constructor of TFCadPendenciaBase, it
    // would run the empty version.
    besideNotice(grid);
    mmLocal = memo(grid, "Local", "LOCAL");
    mmDescricao = memo(grid, "Descrição da Solicitação", "DESCRICAO");
    // DT_FIM is not in the list: a request may have no end, and insertCopies allows for that.
    for (const char* name : {"TIPO", "DESCRICAO", "DT_INICIO", "DT_ALARME", "USUARIOS_TODOS"})
        field(name).Required = true;
}

// DT_ALARME is required but may be left blank on screen. Both callers run this before the base
// class's qryTabelaBeforePost, so the field is already filled when that code runs.
void TFCadPendenciaBase::applyNoticeRules() {
    db::Field& inicio = field("DT_INICIO");
    db::Field& alarme = field("DT_ALARME");
    if (!inicio.IsNull()) {
        const QDateTime aviso =
            RequestRules::noticeMoment(inicio.Value().toDateTime(), alarme.Value().toDateTime());
        // Written only when it differs, so a notice that already holds the right moment causes no
        // field change.
        if (alarme.IsNull() || alarme.Value().toDateTime() != aviso) alarme.setValue(aviso);
    }
    // Reads the field again, so the comparison uses the notice just written and not the one typed.
    if (RequestRules::noticeAfterStart(inicio.Value().toDateTime(), alarme.Value().toDateTime())) {
        Mensagem(kAlarmeMaior, MessageKind::Informacao);
        db::Abort();
    }
}

// Gives an empty text for a request not saved yet (key empty or 0) and for a row no longer in the
// table. Callers compare with "S", so both cases pass their checks.
QString TFCadPendenciaBase::storedValue(const QString& column) {
    const QString key = keyText();
    if (key.isEmpty() || key == "0") return {};
    // Because of this commit the method is more than a read: do not call it halfway through a save
    // that may still have to be rolled back, such as between the post and its copies.
    commitRetaining();
    db::Query q(&Modulo->Conect, &ibtTabela);
    // SQL cannot take a column name as a parameter, so it is joined into the text; callers pass
    // literals. The key goes as a parameter.
    q.setSQL("select " + column + " from TBL_PENDENCIA where COD_PENDENCIA = :cod");
    q.ParamByName("cod").setValue(keyField().Value());
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

// ---- the author's editor ----

const EditorSpec& TFCadPendencia::Spec() {
    static const EditorSpec spec = requestSpec("Gera Solicitação", 114, "U.LOGIN");
    return spec;
}

TFCadPendencia::TFCadPendencia() : TFCadPendencia(Spec()) {}

// Takes the spec so that TFCadPendencia_Realizado can reuse the whole form under its own caption
// and screen number.
TFCadPendencia::TFCadPendencia(const EditorSpec& spec) : TFCadPendenciaBase(spec) {
    build();
}

void TFCadPendencia::build() {
    FieldGrid grid(Panel2, &qryTabela);
    addRequestInputs(grid);

    grid.section("Destinatário");
    rgUsuarios =
        grid.add("", radios(Panel2, "Usuários", {"Todos", "Selecionar"}, &qryTabela, "USUARIOS_TODOS"));
    lkUsuario = grid.add("Usuário Solicitado", new TLookupField(Panel2));
    lkUsuario->setObjectName("lkUsuario");
    lkUsuario->bind(&qryTabela, "CH_COD_USUARIO_ENVIO");
    // Responsavel is the alias shown and searched in the lookup, while CODIGO is the value stored
    // in the bound field.
    lkUsuario->SqlPesquisa = "Select U.Nome AS Responsavel, U.CODIGO\rFROM TBL_USUARIO U\r"
                             "WHERE U.NOME LIKE %1\rORDER BY U.NOME";
    lkUsuario->Colunas = "Responsavel";
    lkUsuario->CampoChave = "CODIGO";
    lkUsuario->CampoLocalizar = "RESPONSAVEL";
    lkUsuario->TituloPesquisa = "Responsáveis Selecionados";
    lkUsuario->Rotulo = "Usuário Solicitado";
    lkUsuario->TabelaDescricao = "TBL_USUARIO";
    lkUsuario->CampoDescricao = "NOME";
    lkUsuario->ClasseEditor = "TFCadUsuario";
    lkUsuario->PerguntaInclusao = false;
    lkUsuario->sbLimpa->hide();
    rgRecebido =
        grid.add("", radios(Panel2, "Confirmação de Recebimento", {"Sim", "Não"}, &qryTabela, "RECEBIDO"));
    // The author sees whether the request was received but cannot set it; a new request starts
    // with N.
    rgRecebido->link().setReadOnly(true);

    field("USUARIOS_TODOS").DisplayLabel = "Usuários";
    field("CH_COD_USUARIO_ENVIO").DisplayLabel = "Usuário Solicitado";

    // USUARIOS_TODOS can change by typing, by a new row set, by a move to another row or by a
    // change of state. Each one must refresh lkUsuario, or it would stay enabled or disabled for
    // the previous value.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int) { recipientInputs(); });
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { recipientInputs(); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { recipientInputs(); });
    connect(&qryTabela, &db::Query::stateChanged, this, [this] { recipientInputs(); });
}

// The timer is only prepared here, with one tick a second. FormShow starts it and FormClose stops
// it.
void TFCadPendencia::besideNotice(FieldGrid& grid) {
    lbRelogio = grid.add("", new QLabel(Panel2), true);
    lbRelogio->setObjectName("lbRelogio");
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this,
            [this] { lbRelogio->setText(os::Clock::now().toString("dd/MM/yyyy hh:mm:ss")); });
}

// The recipient can be chosen only while USUARIOS_TODOS is N. Active() is tested first so that no
// field is read from a closed query.
void TFCadPendencia::recipientInputs() {
    const bool selecionar = qryTabela.Active() && qryTabela.FieldByName("USUARIOS_TODOS").AsString() == "N";
    lkUsuario->setEnabled(selecionar);
}

void TFCadPendencia::FormShow() {
    TFCadPendenciaBase::FormShow();
    // The button for a new user works only if the class named in ClasseEditor is registered.
    lkUsuario->sbNovo->setEnabled(FormRegistry::has(lkUsuario->ClasseEditor));
    recipientInputs();
    clock_->start();
    // The first tick comes a full second after the start, so the label is filled at once.
    lbRelogio->setText(os::Clock::now().toString("dd/MM/yyyy hh:mm:ss"));
    cbTipo->setFocus();
}

void TFCadPendencia::FormClose() {
    clock_->stop();
    TFCadPendenciaBase::FormClose();
}

void TFCadPendencia::qryTabelaAfterInsert() {
    TFCadPendenciaBase::qryTabelaAfterInsert();
    // One reading of the clock serves both dates: a request begun at 14:30:05 has that same moment
    // in DT_CADASTRO and DT_INICIO. DT_ALARME gets no default here; applyNoticeRules fills it at
    // save.
    const QDateTime agora = os::Clock::now();
    field("ALARME").setValue("S");
    field("USUARIOS_TODOS").setValue("S");
    field("TIPO").setValue("Memorando");
    field("CH_COD_USUARIO").setValue(Cod_Usuario);
    field("DT_CADASTRO").setValue(agora);
    field("REALIZADO").setValue("N");
    field("REALIZADO_CONFIRMACAO").setValue("N");
    field("RECEBIDO").setValue("N");
    field("DT_INICIO").setValue(agora);
}

void TFCadPendencia::qryTabelaBeforeEdit() {
    // Read again: the recipient's check may have delivered it since it was opened.
    if (storedValue("RECEBIDO") == "S") {
        Mensagem(kLidaEditar, MessageKind::Informacao);
        db::Abort();
    }
    TFCadPendenciaBase::qryTabelaBeforeEdit();
}

void TFCadPendencia::acExcluirExecute() {
    // Refused before the question.
    if (qryTabela.Active() && !qryTabela.IsEmpty() && storedValue("RECEBIDO") == "S") {
        Mensagem(kLidaExcluir, MessageKind::Informacao);
        db::Abort();
    }
    TFCadPendenciaBase::acExcluirExecute();
}

// Repeats the check of acExcluirExecute, because the request may be received while the question
// waits for its answer.
void TFCadPendencia::qryTabelaBeforeDelete() {
    if (storedValue("RECEBIDO") == "S") {
        Mensagem(kLidaExcluir, MessageKind::Informacao);
        db::Abort();
    }
    TFCadPendenciaBase::qryTabelaBeforeDelete();
}

void TFCadPendencia::qryTabelaBeforePost() {
    applyNoticeRules();
    const db::Field& chave = keyField();
    // Taken before the base class call, while a null or zero key still tells a new request from a
    // stored one; a key assigned there would hide the difference.
    creating_ = chave.IsNull() || chave.AsInteger() == 0;
    TFCadPendenciaBase::qryTabelaBeforePost();
    const db::Field& envio = field("CH_COD_USUARIO_ENVIO");
    const bool todos = field("USUARIOS_TODOS").AsString() == "S";
    // A request to one user names that user.
    if (!todos && (envio.IsNull() || envio.AsInteger() == 0)) {
        Mensagem("O campo \"Usuário Solicitado\" é de preenchimento obrigatório!", MessageKind::Alerta);
        lkUsuario->edLookup->setFocus();
        db::Abort();
    }
    // With users 1, 4 and 9, the row on screen goes to user 1 and insertCopies serves 4 and 9. A
    // stored request keeps its recipient when edited. Without users the recipient becomes NULL.
    if (creating_ && todos) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL(SQL_USUARIOS);
        q.Open();
        field("CH_COD_USUARIO_ENVIO").setValue(q.IsEmpty() ? QVariant() : q.Fields(0).Value());
    }
}

void TFCadPendencia::qryTabelaAfterPost() {
    if (creating_ && field("USUARIOS_TODOS").AsString() == "S") {
        // Cleared before the copies are made, so that neither a failure nor a later save of this
        // row finds it still set.
        creating_ = false;
        QList<QPair<QString, QVariant>> values;
        // The values are taken now because restoreUnsaved closes the query that holds them.
        for (int i = 0; i < qryTabela.FieldCount(); ++i)
            values.append({qryTabela.Fields(i).FieldName(), qryTabela.Fields(i).Value()});
        try {
            insertCopies();
        } catch (...) {
            restoreUnsaved(values);
            // Passing the error on keeps the base class's qryTabelaAfterPost from running, and the
            // caller still learns of the failure.
            throw;
        }
    }
    creating_ = false;
    // The request and its copies are committed here, together.
    TFCadPendenciaBase::qryTabelaAfterPost();
}

void TFCadPendencia::insertCopies() {
    db::Query usuarios(&Modulo->Conect, &ibtTabela);
    usuarios.setSQL(SQL_USUARIOS);
    usuarios.Open();
    db::Query copia(&Modulo->Conect, &ibtTabela);
    copia.setSQL(SQL_COPIA);
    bool primeiro = true;
    for (usuarios.First(); !usuarios.Eof(); usuarios.Next()) {
        // The first user already has the row on screen. This holds only because
        // qryTabelaBeforePost reads the users with the same SQL_USUARIOS.
        if (primeiro) {
            primeiro = false;
            continue;
        }
        // Each copy is a request of its own with its own key, so its receipt and answer are kept
        // apart from the others.
        copia.ParamByName("COD_PENDENCIA").setAsInteger(Modulo->Gera_codigo("GEN_COD_PENDENCIA"));
        for (const char* name : kCopiados)
            copia.ParamByName(name).setValue(field(name).Value());
        const QVariant fim = field("DT_FIM").Value();
        // A zero date is stored as NULL, so the copy has no end instead of one in 1899.
        copia.ParamByName("DT_FIM").setValue(isZeroDate(fim) ? QVariant() : fim);
        copia.ParamByName("CH_COD_USUARIO_ENVIO").setValue(usuarios.Fields(0).Value());
        copia.ExecSQL();
    }
}

void TFCadPendencia::restoreUnsaved(const QList<QPair<QString, QVariant>>& values) {
    // Undoes the posted request together with the copies inserted so far; it must come before the
    // query is opened again.
    Modulo->Controla_Transacao(ibtTabela, TransactionAction::RollbackRetaining);
    forgetInsertion();
    qryTabela.Close();
    // Key 0 stands for a request not saved yet, so the query reopens without the failed row.
    qryTabela.ParamByName(keyParameter).setValue(0);
    qryTabela.Open();
    qryTabela.Append();
    // Runs after Append so that the typed values replace the defaults of a new row. The key is
    // skipped because the next save must find it null or zero to set creating_ again. The
    // recipient is skipped because that save chooses it again, or asks for it when the request is
    // for one user.
    for (const auto& [name, value] : values)
        if (name != keyField().FieldName() && name != "CH_COD_USUARIO_ENVIO" && !field(name).ReadOnly)
            field(name).setValue(value);
}

// ---- the author's view of a request carried out ----

const EditorSpec& TFCadPendencia_Realizado::Spec() {
    static const EditorSpec spec = requestSpec("Solicitação Realizada", 120, "U.LOGIN");
    return spec;
}

// The parent constructor has already built the author's form; this one adds the answer and locks
// the inputs. rgRecebido is missing from the list below because build() made it read-only.
TFCadPendencia_Realizado::TFCadPendencia_Realizado() : TFCadPendencia(Spec()) {
    FieldGrid grid(Panel2, &qryTabela);
    mmResposta = memo(grid, "Resposta da Solicitação", "RESPOSTA_DESC");
    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar})
        b->hide();
    rgUsuarios->setEnabled(false);
    lkUsuario->setEnabled(false);
    for (ui::BoundWidget* w : std::initializer_list<ui::BoundWidget*>{
             cbTipo, edInicio, edFim, edAlarme, ckAlarme, mmLocal, mmDescricao, mmResposta, rgUsuarios})
        w->link().setReadOnly(true);
}

// Refuses at the dataset, so an insertion is stopped even when it does not come from the hidden
// button.
void TFCadPendencia_Realizado::qryTabelaBeforeInsert() {
    db::Abort();
}

// Replaces the author's check of RECEBIDO instead of adding to it: no state of the request allows
// an edit here.
void TFCadPendencia_Realizado::qryTabelaBeforeEdit() {
    db::Abort();
}

void TFCadPendencia_Realizado::qryTabelaBeforeDelete() {
    db::Abort();
}

// ---- the recipient's editors ----

const EditorSpec& TFCadPendencia_Recebe::Spec() {
    static const EditorSpec spec = requestSpec("Solicitação Recebida em Aberto", 116, "U.NOME");
    return spec;
}

TFCadPendencia_Recebe::TFCadPendencia_Recebe() : TFCadPendencia_Recebe(Spec()) {}

TFCadPendencia_Recebe::TFCadPendencia_Recebe(const EditorSpec& spec) : TFCadPendenciaBase(spec) {
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "COD_PENDENCIA");
    edCadastro = grid.beside<DateTimeInput>("Data de Cadastro", "DT_CADASTRO");
    // NOME exists in this query only because the recipient's specs ask for U.NOME; the author's
    // specs read U.LOGIN instead.
    edEnvio = grid.field("Usuário (Envio)", "NOME");
    addRequestInputs(grid);
    // Locks what addRequestInputs created. The answer and rgRealizado are added afterwards and
    // stay open.
    for (ui::BoundWidget* w :
         std::initializer_list<ui::BoundWidget*>{edCodigo, edCadastro, edEnvio, cbTipo, edInicio, edFim,
                                                 edAlarme, ckAlarme, mmLocal, mmDescricao})
        w->link().setReadOnly(true);
    grid.section("Resposta");
    mmResposta = memo(grid, "Resposta da Solicitação", "RESPOSTA_DESC");
    rgRealizado =
        grid.add("", radios(Panel2, "Solicitação Realizada", {"Sim", "Não"}, &qryTabela, "REALIZADO"));
    spIncluir->hide();
    spExcluir->hide();
}

void TFCadPendencia_Recebe::FormShow() {
    TFCadPendenciaBase::FormShow();
    mmResposta->setFocus();
}

void TFCadPendencia_Recebe::qryTabelaBeforeInsert() {
    db::Abort();
}

void TFCadPendencia_Recebe::qryTabelaBeforeDelete() {
    db::Abort();
}

void TFCadPendencia_Recebe::qryTabelaBeforePost() {
    // The recipient cannot type a notice, but a stored request with an empty one still takes its
    // start here.
    applyNoticeRules();
    TFCadPendenciaBase::qryTabelaBeforePost();
}

const EditorSpec& TFCadPendencia_RecebeFim::Spec() {
    static const EditorSpec spec = requestSpec("Solicitação Recebida Finalizada", 118, "U.NOME");
    return spec;
}

// Same form as the open request; only the spec and the check before an edit differ.
TFCadPendencia_RecebeFim::TFCadPendencia_RecebeFim() : TFCadPendencia_Recebe(Spec()) {}

void TFCadPendencia_RecebeFim::qryTabelaBeforeEdit() {
    // Read again: the author's check may have confirmed it since it was opened.
    if (storedValue("REALIZADO_CONFIRMACAO") == "S") {
        Mensagem(QString("Não é possível editar pois o usuário de envio já recebeu a confirmação\r") +
                     QString(20, ' ') + "de que a solicitação foi realizada!",
                 MessageKind::Informacao);
        db::Abort();
    }
    TFCadPendencia_Recebe::qryTabelaBeforeEdit();
}
