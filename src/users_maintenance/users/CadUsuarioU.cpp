/*
 * Edits one user of TBL_USUARIO, with the password, group and linked contact. Each record read
 * goes through registroLido, which remembers the stored login and name and fits the contact panel
 * to the group's type. On saving, acSalvarExecute first turns a typed password into the digest in
 * SENHA, then qryTabelaBeforePost refuses reserved or duplicate names, and qryTabelaAfterPost
 * remembers the new values. A user whose Tipo_Grupo is not "A" is kept to his own row and cannot
 * change its group.
 */
#include "CadUsuarioU.h"

#include "Clock.h"
#include "DbEdit.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kCliente = QStringLiteral("TFCadCliente");
const QString kPesquisaContato = QStringLiteral("Select F.CODIGO AS Codigo, F.Nome AS Nome\n"
                                                "FROM TBL_CLIENTE F\n"
                                                "WHERE F.NOME LIKE %1\n"
                                                "ORDER BY F.NOME");
const QString kPesquisaProfissional = QStringLiteral("Select F.CODIGO AS Codigo, F.Nome AS Nome\n"
                                                     "FROM TBL_CLIENTE F\n"
                                                     "WHERE CH_COD_CATEG = 3 AND\n"
                                                     "F.NOME LIKE %1\n"
                                                     "ORDER BY F.NOME");

// A user other than the one being saved already holds the login or the name (values as parameters).
bool usuarioExiste(const QString& condicao, const QString& login, const QString& nome, int codigo) {
    // The check has its own transaction, so its commit does not end the one the form is working
    // in.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("Select Codigo From TBL_USUARIO\nWhere " + condicao);
    // Each caller's condition names only some of the parameters, so just those present are filled.
    if (q.HasParam("login")) q.ParamByName("login").setAsString(login);
    if (q.HasParam("nome")) q.ParamByName("nome").setAsString(nome);
    if (q.HasParam("cod")) q.ParamByName("cod").setAsInteger(codigo);
    q.Open();
    const bool existe = !q.IsEmpty();
    q.Close();
    t.Commit();
    return existe;
}

} // namespace

const EditorSpec& TFCadUsuario::Spec() {
    static const EditorSpec spec{
        "Cadastro de Usuários",
        83,
        "Select LOGIN, CODIGO, NOME, SENHA, CHGRUPO, ATIVO, DATAHORA, CH_COD_VENDEDOR from TBL_USUARIO\n"
        "Where CODIGO = :cod",
        "TBL_USUARIO",
        "CODIGO",
        "COD_USUARIO"};
    return spec;
}

TFCadUsuario::TFCadUsuario() {
    applySpec(Spec());
    recordsHistory = false;

    FieldGrid grid(Panel2, &qryTabela);
    edLogin = grid.field("Login", "LOGIN");
    edLogin->setCharCase(ui::DbEdit::CharCase::Upper);
    edCodigo = grid.beside("Código", "CODIGO");
    edCodigo->link().setReadOnly(true);
    edNome = grid.field("Nome", "NOME");
    edNome->setCharCase(ui::DbEdit::CharCase::Upper);
    // This box has no field behind it: text here is a new password, and leaving it empty keeps the
    // stored digest.
    ED_SENHA = grid.add("Senha", new QLineEdit);
    ED_SENHA->setObjectName("ED_SENHA");
    ED_SENHA->setEchoMode(QLineEdit::Password);
    db_senha = new ui::DbEdit(Panel2);
    db_senha->setObjectName("db_senha");
    db_senha->bind(&qryTabela, "SENHA");
    db_senha->hide();

    lkGrupo = grid.field<TLookupField>("Grupo", "CHGRUPO");
    lkGrupo->edLookup->setObjectName("edGrupo");
    lkGrupo->sbPesquisa->setObjectName("spLocGrupo");
    lkGrupo->sbNovo->setObjectName("spGrupo");
    lkGrupo->sbLimpa->setObjectName("spGrupoapaga");
    lkGrupo->SqlPesquisa = "Select G.CODIGO AS Codigo, G.DESCRICAO AS Grupo\n"
                           "FROM TBL_GRUPO G\n"
                           "WHERE G.DESCRICAO LIKE %1\n"
                           "ORDER BY G.DESCRICAO";
    lkGrupo->Colunas = "Codigo;Grupo";
    lkGrupo->CampoChave = "CODIGO";
    lkGrupo->CampoLocalizar = "GRUPO";
    lkGrupo->TituloPesquisa = "Grupos Selecionados";
    lkGrupo->Rotulo = "Grupo";
    lkGrupo->TabelaDescricao = "TBL_GRUPO";
    lkGrupo->CampoDescricao = "DESCRICAO";
    lkGrupo->ClasseEditor = "TFCadGrupo";
    // Lets eventFilter() hold back the lookup's keys from users who may not choose a group.
    lkGrupo->edLookup->installEventFilter(this);
    connect(lkGrupo, &TLookupField::chaveAlterada, this, [this] { runGuarded([this] { grupoAlterado(); }); });

    rgAtivo = grid.add(QString(), new ui::DbRadioGroup(" Ativo ? ", {"Sim", "Não"}, {"S", "N"}, 2));
    rgAtivo->setObjectName("ATIVO");
    rgAtivo->bind(&qryTabela, "ATIVO");
    edDataHora = grid.field("Data/Hora", "DATAHORA");
    edDataHora->link().setReadOnly(true);

    Panel1 = grid.add(QString(), new QFrame);
    Panel1->setObjectName("Panel1");
    FieldGrid contato(Panel1, &qryTabela);
    lkVendedor = contato.field<TLookupField>("Contato", "CH_COD_VENDEDOR");
    lkVendedor->edLookup->setObjectName("EdVendedor");
    lkVendedor->sbPesquisa->setObjectName("SpLocVend");
    lkVendedor->sbNovo->setObjectName("Spvend");
    lkVendedor->sbLimpa->setObjectName("Spvendapaga");
    lkVendedor->Colunas = "Codigo;Nome";
    lkVendedor->CampoChave = "CODIGO";
    lkVendedor->CampoLocalizar = "NOME";
    lkVendedor->Rotulo = "Contato";
    lkVendedor->TabelaDescricao = "TBL_CLIENTE";
    lkVendedor->CampoDescricao = "NOME";
    lkVendedor->ClasseEditor = kCliente;
    lkVendedor->Prepara_Editor = [](TForm* f) {
        Tipo_Contato = "VENDEDOR";
        f->setProperty("Bloqueia_Produtos", false);
    };
    Panel1->hide();

    // The contact is left out here because mostraContato() switches its requirement with the
    // group's type.
    for (const char* nome : {"LOGIN", "NOME", "CHGRUPO"})
        field(nome).Required = true;
}

// ---- showing and reading ----

void TFCadUsuario::FormShow() {
    TFCadModelo::FormShow();
    // Only an administrator chooses a user's group.
    const bool administrador = Tipo_Grupo == "A";
    QLineEdit* edGrupo = lkGrupo->edLookup;
    edGrupo->setReadOnly(!administrador);
    // With ClickFocus the Tab key skips the locked box, but a click can still put the cursor in
    // it.
    edGrupo->setFocusPolicy(administrador ? Qt::StrongFocus : Qt::ClickFocus);
    QPalette cor = edGrupo->palette();
    cor.setColor(QPalette::Base, administrador ? palette().color(QPalette::Base) : QColor(Qt::lightGray));
    edGrupo->setPalette(cor);
    for (QToolButton* b : {lkGrupo->sbPesquisa, lkGrupo->sbNovo, lkGrupo->sbLimpa})
        b->setEnabled(administrador);
    // Nor does anyone else walk to other users' rows.
    if (!administrador) PanelBtn1->hide();
    // The contact editor belongs to another subsystem: off until it is registered.
    lkVendedor->sbNovo->setEnabled(FormRegistry::has(kCliente));
}

void TFCadUsuario::openRecord() {
    TFCadModelo::openRecord();
    // Must follow the base call: the group and the loaded values are taken from the row it has
    // just read.
    registroLido();
}

// An empty result means no objection. For user 7 without administrator rights, key 7 or a null key
// gives an empty string, and key 8 gives the message.
QString TFCadUsuario::Recusa_Registro(const QVariant& key) {
    if (Tipo_Grupo == "A" || key.isNull() || key.toLongLong() == Cod_Usuario) return {};
    return Msg_Outro_Usuario;
}

void TFCadUsuario::openNavigationRow() {
    TFCadModelo::openNavigationRow();
    registroLido();
}

void TFCadUsuario::registroLido() {
    guardaCarregados();
    const QString tipo = tipoGrupo();
    mostraContato(pedeContato(tipo));
    configuraPesquisaContato(tipo);
}

bool TFCadUsuario::pedeContato(const QString& tipo) {
    // Only these types have a contact search; any other group could never be given one.
    return tipo == "A" || tipo == "U" || tipo == "F";
}

void TFCadUsuario::guardaCarregados() {
    // Cleared first, so that a closed query, an empty one or a record with key 0 leaves no values
    // of the previous user behind.
    Login_Carregado.clear();
    Nome_Carregado.clear();
    if (!qryTabela.Active() || qryTabela.IsEmpty() || keyField().AsInteger() == 0) return;
    Login_Carregado = field("LOGIN").AsString();
    Nome_Carregado = field("NOME").AsString();
}

QString TFCadUsuario::tipoGrupo() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return {};
    const db::Field& grupo = field("CHGRUPO");
    if (grupo.IsNull() || grupo.AsInteger() == 0) return {};
    // Trimmed so that padding in TIPO cannot spoil the comparisons with "A", "U" and "F".
    return Busca_Descricao("TBL_GRUPO", "TIPO", "CODIGO", grupo.Value()).trimmed();
}

// Visibility and requirement change together: a required contact on a hidden panel would block the
// save with no way to fill it in.
void TFCadUsuario::mostraContato(bool exigido) {
    Panel1->setVisible(exigido);
    field("CH_COD_VENDEDOR").Required = exigido;
}

void TFCadUsuario::configuraPesquisaContato(const QString& tipo) {
    lkVendedor->PerguntaInclusao = tipo == "U";
    lkVendedor->TituloPesquisa = "Contatos Selecionados";
    if (tipo == "U" || tipo == "A") {
        lkVendedor->SqlPesquisa = kPesquisaContato;
    } else if (tipo == "F") {
        lkVendedor->SqlPesquisa = kPesquisaProfissional;
        lkVendedor->TituloPesquisa = Termo_Profissional + " Selecionados";
    } else {
        // Cleared explicitly, or the search of the previously shown type would remain.
        lkVendedor->SqlPesquisa.clear(); // any other type searches nothing
    }
}

// Does the work of registroLido() for an unsaved change of group, but without guardaCarregados():
// remembering here would pass off a login typed but not yet saved as the stored one, and its
// duplicate check would be skipped. A contact already in the field is not removed, even if the new
// type hides the panel.
void TFCadUsuario::grupoAlterado() {
    const QString tipo = tipoGrupo();
    mostraContato(pedeContato(tipo));
    const db::Field& contato = field("CH_COD_VENDEDOR");
    if (contato.IsNull() || contato.AsInteger() == 0) lkVendedor->edLookup->clear();
    configuraPesquisaContato(tipo);
}

// ---- keys ----

bool TFCadUsuario::FormKeyPress(QKeyEvent* e) {
    // Typing a password puts the record in edit, as typing into a field does.
    QWidget* alvo = keyTarget();
    const bool apaga = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
    // ED_SENHA is not bound to the query, so the switch to edit mode is made by hand. A refused
    // character skips it and goes on to the base class, leaving the record out of edit. If editing
    // cannot start, the key stops here.
    if (alvo == ED_SENHA && (isTypedCharacter(e) || apaga) && qryTabela.Active() && !isEditing()) {
        bool refusedChar = false;
        for (QChar c : e->text())
            refusedChar = refusedChar || isRefusedCharacter(c);
        if (!refusedChar && !runGuarded([this] { startEditing(); })) return true;
    }
    return TFCadModelo::FormKeyPress(e);
}

bool TFCadUsuario::eventFilter(QObject* watched, QEvent* event) {
    // The group's keys do nothing for a user who may not choose a group.
    if (lkGrupo && watched == lkGrupo->edLookup && event->type() == QEvent::KeyPress && Tipo_Grupo != "A") {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true ends the event, so the lookup does not see the key; the read-only state
        // set in FormShow() would stop typing only.
        if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_Insert) return true;
    }
    return TFCadModelo::eventFilter(watched, event);
}

// ---- saving ----

void TFCadUsuario::acSalvarExecute() {
    // The digest must be in SENHA before the base class saves. The box is then emptied, so a
    // second save does not process the same password again.
    if (!ED_SENHA->text().isEmpty()) {
        startEditing();
        field("SENHA").setAsString(Senha_Digest(ED_SENHA->text()));
        ED_SENHA->clear();
    }
    TFCadModelo::acSalvarExecute();
}

void TFCadUsuario::acExcluirExecute() {
    // Abort leaves the method, so the base deletion is not reached.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) db::Abort();
    TFCadModelo::acExcluirExecute();
}

void TFCadUsuario::qryTabelaBeforePost() {
    commitRetaining();
    const QString login = field("LOGIN").AsString();
    const QString nome = field("NOME").AsString();
    // The typed values are trimmed and upper-cased but Login_Suporte is compared as it stands, so
    // it has to be in upper case to match.
    if (login.trimmed().toUpper() == Login_Suporte || nome.trimmed().toUpper() == Login_Suporte) {
        Mensagem("Login ou Nome (" + Login_Suporte + ") não podem ser criados! Insira outro Nome e Login",
                 MessageKind::Informacao);
        db::Abort();
    }
    // What is required varies with the group: mostraContato() adds the contact for types A, U and
    // F.
    checkRequiredFields();
    // Does not come back to its caller, since it ends in Abort; that is why the checks below need
    // no return, and the user sees one refusal at a time.
    auto recusa = [this](const QString& texto, QWidget* foco) {
        Mensagem(texto, MessageKind::Erro);
        foco->setFocus();
        db::Abort();
    };
    // A null or zero key marks a new user.
    const int codigo = keyField().IsNull() ? 0 : int(keyField().AsInteger());
    if (codigo != 0) {
        // The condition does not exclude the user's own row, so the query runs only if the login
        // changed. Changing ANA to BIA, the stored row still says ANA, and a hit on BIA must be
        // another user. The name check below works the same way.
        if (login != Login_Carregado && usuarioExiste("LOGIN = :login", login, nome, codigo))
            recusa("Login já cadastrado!", edNome);
        if (nome != Nome_Carregado && usuarioExiste("NOME = :nome", login, nome, codigo))
            recusa("Login já cadastrado!", edNome);
    } else {
        // SENHA already holds the digest if a password was typed, because acSalvarExecute() runs
        // first.
        if (field("SENHA").AsString().isEmpty()) recusa("Senha em branco!", ED_SENHA);
        if (usuarioExiste("(NOME = :nome or LOGIN = :login) AND\n        CODIGO <> :cod", login, nome,
                          codigo))
            recusa("Login / Usuário já cadastrado!", edNome);
        if (field("ATIVO").AsString().trimmed().isEmpty()) field("ATIVO").setAsString("S");
        // Set in this branch only, so DATAHORA keeps the time the user was created through later
        // edits.
        field("DATAHORA").setAsDateTime(os::Clock::now());
    }
    TFCadModelo::qryTabelaBeforePost();
}

void TFCadUsuario::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // Without this, a user renamed from ANA to BIA and saved again in the same window would still
    // be compared with ANA, and the query would find his own row and refuse him.
    guardaCarregados();
}
