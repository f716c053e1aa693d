/*
 * Edits a title, a cheque or a duplicata, and decides which of its fields may still change.
 * AbreCheque picks the rows by key, movement or origin; each title shown passes through
 * tituloMostrado, which loads its related titles and history, names the issuer box and applies the
 * locks. Before a post, qryTabelaBeforePost fills defaults, refuses empty fields and, for an
 * edited title, asks the database again whether a borderô holds it. codigoAnterior_, mostrado_ and
 * emitenteAvisado_ remember what was last shown or warned about, so repeated signals do the work
 * once.
 */
#include "CadChequeU.h"

#include "CaixasLeitura.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "EditorRequest.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// The key is the second field, as the base editor reads it.
const QString kCamposCheque = "select NUMERO, CODIGO, BANCO, DTVENCIMENTO, DTPREVISTA, DTBAIXA, VALOR, TIPO, "
                              "CARTEIRA, SITUACAO, STATUS, "
                              "SEMFUNDO, DESCRICAO_STATUS, NUMERO_NF, OBSERVACAO, CHCLIENTE, CHEMITENTE, "
                              "ORIGEM, CHORIGEM, CHMOVIMENTO\n"
                              "from TBL_CHEQUE";
const QString kPorCodigoCheque = "Where (Codigo = :cod)";
// A comparison with a null parameter is never true in SQL, so a null origin or movement simply
// relates nothing; abreRelacionados depends on this. ORIGEM > 0 keeps titles without an origin
// from being related to one another.
const QString kRelacionadosCheque = "Select * from TBL_CHEQUE\n"
                                    "where (CHORIGEM = :cod_origem and\n"
                                    "ORIGEM = :num_origem and ORIGEM > 0) or\n"
                                    "(CHMOVIMENTO = :cod_mov)";
const QString kHistoricoCheque = "select * from TBL_CHEQUE_HIST\nwhere CHCHEQUE=:cod\norder by CODIGO";
const QString kContatoCheque = "Select NOME, NOME_FANTASIA, MENSAGEM, TIPO_MENSAGEM\n"
                               "From TBL_CLIENTE\n"
                               "where CODIGO = :cod";
// the borderô that holds the title: its newest row's
const QString kBorderoDoTitulo =
    "select first 1 CHBORDERO from TBL_BORDERO_ITENS where CHCHEQUE = :cod order by CODIGO desc";
// The stored title, held until the save ends.
const QString kTituloTravado = "select CODIGO from TBL_CHEQUE where CODIGO = :cod with lock";

// Zero does not count as empty here, so callers for which 0 means "no key" test for it as well.
bool chequeVazio(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

} // namespace

const EditorSpec& TFCadCheque::Spec() {
    static const EditorSpec spec{"Cadastro de Títulos Cheques / Duplicatas",
                                 kScreen,
                                 kCamposCheque + "\n" + kPorCodigoCheque,
                                 "TBL_CHEQUE",
                                 "CODIGO",
                                 "COD_CHEQUE"};
    return spec;
}

// The three helper queries run in the form's own transaction, so they see a title that was posted
// but not yet committed.
TFCadCheque::TFCadCheque()
    : TFCadModelo(false, nullptr), qryCheques(&Modulo->Conect, &ibtTabela),
      qryHistorico(&Modulo->Conect, &ibtTabela), qryContato(&Modulo->Conect, &ibtTabela) {
    setObjectName("FCadCheque");
    applySpec(Spec());

    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    edNumero = grid.beside("Número", "NUMERO");
    edBanco = grid.beside("Banco / Praça Pagamento", "BANCO");
    edDtVencimento = grid.field<ui::DbDateEdit>("Dt. Vencimento", "DTVENCIMENTO");
    edDtPrevista = grid.beside<ui::DbDateEdit>("Dt. Prevista Baixa", "DTPREVISTA");
    edDtBaixa = grid.beside<ui::DbDateEdit>("Dt. Baixa", "DTBAIXA");
    edValor = grid.beside("Valor", "VALOR");
    field("VALOR").DisplayFormat = "#0.00";
    field("VALOR").Alignment = Qt::AlignRight;
    edValor->installEventFilter(this);

    // Captions and stored codes are paired by position: choosing "Baixado (OK)" stores "OK". An
    // entry added to one list needs its partner at the same place in the other.
    auto radio = [this](const char* campo, const QString& titulo, const QStringList& itens,
                        const QStringList& valores, int colunas) {
        auto* rg = new ui::DbRadioGroup(titulo, itens, valores, colunas, Panel2);
        rg->setObjectName(campo);
        rg->bind(&qryTabela, campo);
        field(campo).DisplayLabel = titulo;
        return rg;
    };
    rgTipo = grid.add(QString(), radio("TIPO", "Tipo", {"Crédito", "Débito"}, {"C", "D"}, 2));
    rgCarteira =
        grid.add(QString(), radio("CARTEIRA", "Carteira", {"Cheque", "Duplicata"}, {"C", "D"}, 2), true);
    rgSituacao = grid.add(
        QString(), radio("SITUACAO", "Situação", {"Em Aberto (AB)", "Baixado (OK)"}, {"AB", "OK"}, 2), true);
    rgStatus = grid.add(QString(), radio("STATUS", "Status",
                                         {"Pré-Datado (PD)", "Depositado (DP)", "Prorrogado (PO)",
                                          "Repassado (RP)", "Recomprado (RE)", "Reapresentado 1º (R1)",
                                          "Reapresentado 2º (R2)", "Protestado (PR)"},
                                         {"PD", "DP", "PO", "RP", "RE", "R1", "R2", "PR"}, 4));
    rgSemFundo =
        grid.add(QString(),
                 radio("SEMFUNDO", "Devolução Título (Sem Fundo ...)", {"Não", "Sim"}, {"N", "S"}, 1), true);

    // Beneficiary and issuer are both rows of TBL_CLIENTE, so they share the description, key and
    // editor set here and differ only in column, caption and search.
    auto lookup = [this](const QString& nome, const char* campo, const QString& rotulo, const QString& sql,
                         const QString& colunas, const QString& localizar) {
        auto* l = new TLookupField(Panel2);
        l->setObjectName(nome);
        l->bind(&qryTabela, campo);
        l->Rotulo = rotulo;
        l->SqlPesquisa = sql;
        l->Colunas = colunas;
        l->CampoChave = "CODIGO";
        l->CampoLocalizar = localizar;
        l->TituloPesquisa = "Clientes Selecionados";
        l->TabelaDescricao = "TBL_CLIENTE";
        l->CampoDescricao = "NOME";
        l->ClasseEditor = "TFCadCliente";
        field(campo).DisplayLabel = rotulo;
        return l;
    };
    edCliente =
        grid.add("Beneficiário", lookup("edCliente", "CHCLIENTE", "Beneficiário",
                                        "Select C.CODIGO AS Codigo, C.NOME AS Cliente\rFROM TBL_CLIENTE C\r"
                                        "WHERE C.NOME LIKE %1\rORDER BY C.NOME",
                                        "Codigo;Cliente", "Cliente"));
    // After a new beneficiary the value is next.
    auto novoCliente = std::make_shared<bool>(false);
    // The flag is shared because both callbacks run after the constructor has returned. It is set
    // when the client editor is opened for a new client; the next change of key takes it and
    // clears it, so an ordinary change of beneficiary leaves the focus alone.
    edCliente->Prepara_Editor = [novoCliente](TForm* f) {
        f->setProperty("Tipo_Contato", QString("CLIENTE"));
        *novoCliente = f->property("Inclusao").toBool();
    };
    connect(edCliente, &TLookupField::chaveAlterada, this, [this, novoCliente] {
        if (std::exchange(*novoCliente, false)) edValor->setFocus();
    });
    edEmitente = grid.add("Emissor", lookup("edEmitente", "CHEMITENTE", "Emissor",
                                            "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                            "WHERE F.NOME LIKE %1\rORDER BY F.NOME",
                                            "Codigo;Nome", "Nome"));
    edEmitente->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("CLIENTE")); };
    lbEmitente = nullptr;
    // The label is found by its text, which has to equal the caption given to grid.add above, as
    // lbEmitente is used without a null test. The search also has to run before
    // atualizaRotuloEmitente, which may change the text to "Sacado".
    for (QLabel* l : Panel2->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == "Emissor") lbEmitente = l;
    lbEmitente->setObjectName("lbEmitente");
    // The warning is tied to the change of key, so it comes as soon as an issuer is chosen and not
    // at the post.
    connect(edEmitente, &TLookupField::chaveAlterada, this,
            [this] { runGuarded([this] { avisoEmitente(); }); });

    edNumeroNF = grid.field("Número NF", "NUMERO_NF");
    edObservacao = grid.beside("Observações", "OBSERVACAO");
    mmDescricaoStatus =
        grid.field<ui::DbMemo>("Descrição Status do Título (Histórico do Título)", "DESCRICAO_STATUS");
    mmDescricaoStatus->setMaximumHeight(44);

    pcTitulos = grid.add(QString(), new QTabWidget(Panel2));
    pcTitulos->setObjectName("pcTitulos");
    grdCheques = new ui::DbGrid;
    grdCheques->setObjectName("grdCheques");
    grdHistorico = new ui::DbGrid;
    grdHistorico->setObjectName("grdHistorico");
    pcTitulos->addTab(grdCheques, "Títulos Relacionados");
    pcTitulos->addTab(grdHistorico, "Histórico do Título");
    pcTitulos->setMinimumHeight(130);

    // The statement is set once; abreRelacionados later changes only the parameters and reopens.
    qryCheques.setSQL(kRelacionadosCheque);
    grdCheques->setQuery(&qryCheques);
    grdCheques->setColumns({{"NUMERO", "Núm.", 10},
                            {"BANCO", "Banco", 15},
                            {"DTPREVISTA", "Dt. Prev.", 10, {}, "dd/MM/yyyy"},
                            {"VALOR", "Valor", 12, Qt::AlignRight, "#0.00"},
                            {"DTBAIXA", "Dt. Baixa", 10, {}, "dd/MM/yyyy"},
                            {"SITUACAO", "Sit.", 4},
                            {"CHMOVIMENTO", "Mov.", 8}});
    connect(grdCheques, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { grdChequesDblClick(); }); });
    qryHistorico.setSQL(kHistoricoCheque);
    grdHistorico->setQuery(&qryHistorico);
    grdHistorico->setColumns({{"DT_CADASTRO", "Dt. Alteração", 10, {}, "dd/MM/yyyy"},
                              {"HORA_CADASTRO", "Hora Alteração", 8},
                              {"DESCRICAO", "Descrição Status", 40},
                              {"SITUACAO", "Situação", 6},
                              {"STATUS", "Status", 6},
                              {"SEMFUNDO", "Devolução Título (Sem Fundo ...)", 10}});
    qryContato.setSQL(kContatoCheque);

    // One opening may raise both signals. tituloMostrado ignores the second when the title is the
    // same.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { tituloMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { tituloMostrado(); }); });
    // The issuer's caption follows the wallet while the user is still editing, without waiting for
    // a post.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int i) {
        if (qryTabela.Fields(i).FieldName() == "CARTEIRA") atualizaRotuloEmitente();
    });
}

// An insert into an empty set has a row being typed while the set may still count as empty, hence
// the isEditing test. With no title at all the result is an invalid variant.
QVariant TFCadCheque::codigoMostrado() {
    if (!qryTabela.Active() || (qryTabela.IsEmpty() && !isEditing())) return {};
    return keyField().Value();
}

void TFCadCheque::openRecord() {
    if (!Inclusao) {
        AbreCheque();
        return;
    }
    // AbreCheque may have left a statement without :cod, so the one by key is put back before the
    // base form opens the record.
    qryTabela.Close();
    qryTabela.setSQL(kCamposCheque + "\n" + kPorCodigoCheque);
    TFCadModelo::openRecord();
}

void TFCadCheque::AbreCheque() {
    qryTabela.Close();
    // The first criterion given wins: the key, then the movement, then the origin. With
    // Cod_Registro 0 and Cod_Movimento 12, the titles of movement 12 are opened and the origin is
    // not looked at. An origin needs both its numbers; with no criterion, all titles are opened.
    const qlonglong codigo = Cod_Registro.toLongLong();
    if (codigo >= 1) {
        qryTabela.setSQL(kCamposCheque + "\n" + kPorCodigoCheque);
        qryTabela.ParamByName("cod").setValue(codigo);
    } else if (Cod_Movimento >= 1) {
        qryTabela.setSQL(kCamposCheque + "\nWhere (CHMOVIMENTO = :cod_mov)");
        qryTabela.ParamByName("cod_mov").setValue(Cod_Movimento);
    } else if (Origem >= 1 && Ch_Origem >= 1) {
        qryTabela.setSQL(kCamposCheque + "\nWhere (CHORIGEM = :cod_origem and\n       ORIGEM = :num_origem)");
        qryTabela.ParamByName("cod_origem").setValue(Ch_Origem);
        qryTabela.ParamByName("num_origem").setValue(Origem);
    } else {
        qryTabela.setSQL(kCamposCheque);
    }
    qryTabela.Open();
}

void TFCadCheque::FormShow() {
    // What an earlier showing remembered is dropped before the base form opens the data, so
    // signals raised during the opening already count as a new title.
    codigoAnterior_ = QVariant();
    emitenteAvisado_ = QVariant();
    mostrado_ = false;
    TFCadModelo::FormShow();
    runGuarded([this] {
        // tituloMostrado does nothing if a signal has already handled this title, so the locks are
        // applied once more on their own. The warning comes last because tituloMostrado resets
        // emitenteAvisado_.
        tituloMostrado();
        aplicaTravas();
        avisoEmitente();
    });
}

void TFCadCheque::FormClose() {
    TFCadModelo::FormClose();
    runGuarded([this] {
        qryCheques.Close();
        qryHistorico.Close();
        qryContato.Close();
    });
}

void TFCadCheque::acIncluirExecute() {
    TFCadModelo::acIncluirExecute();
    // An issuer filled in by qryTabelaAfterInsert is checked too, although the user never chose
    // it.
    avisoEmitente();
}

// Fills a new title from what the caller set on the form. CODIGO stays 0 until generateKey runs at
// the post, and avisoEmitente reads that 0 as "not stored yet". Tipo, Carteira, Cod_Contato and
// Cod_Movimento are kept, so they fill later new titles as well.
void TFCadCheque::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    auto set = [this](const char* campo, const QVariant& v) { qryTabela.FieldByName(campo).setValue(v); };
    set("CODIGO", 0);
    set("ORIGEM", Origem);
    set("CHORIGEM", Ch_Origem);
    set("SITUACAO", "AB");
    set("STATUS", "PD");
    set("SEMFUNDO", "N");
    if (!Tipo.isEmpty()) set("TIPO", Tipo);
    set("CARTEIRA", Carteira.isEmpty() ? QString("C") : Carteira);
    // The caller's contact is the beneficiary for a title entered from a borderô and the issuer
    // for one entered from elsewhere.
    if (Cod_Contato > 0) set(Origem == kOrigemBordero ? "CHCLIENTE" : "CHEMITENTE", Cod_Contato);
    if (Cod_Movimento > 0) set("CHMOVIMENTO", Cod_Movimento);
    if (Dt_Vencimento.isValid()) {
        set("DTPREVISTA", Dt_Vencimento);
        // With 10 May given, an ordinary title gets that day as both expected and due date; a
        // borderô title gets only the expected date, and its due date is left to be typed.
        if (Origem != kOrigemBordero) set("DTVENCIMENTO", Dt_Vencimento);
    }
    // A zero amount means none was given. VALOR then stays null and the post refuses it until one
    // is typed.
    if (Valor != db::Money()) qryTabela.FieldByName("VALOR").setAsMoney(Valor);
    // Used once: a second new title starts without them.
    Dt_Vencimento = QDate();
    Valor = db::Money();
    atualizaRotuloEmitente();
}

// The order counts: defaults are filled before the required fields are checked, the borderô check
// follows the checks that need no query, and generateKey runs last, once nothing here can refuse
// the title any more.
void TFCadCheque::qryTabelaBeforePost() {
    commitRetaining();
    db::Field& prevista = qryTabela.FieldByName("DTPREVISTA");
    if (prevista.IsNull()) prevista.setValue(qryTabela.FieldByName("DTVENCIMENTO").Value());
    // The flag is set at every post, so changing a duplicata to a cheque lifts the demand for an
    // invoice number again.
    field("NUMERO_NF").Required = qryTabela.FieldByName("CARTEIRA").AsString() == "D";
    checkRequiredFields();
    // Ends in db::Abort, so the first empty field stops the post and takes the focus; the tests
    // below it are not reached.
    auto recusa = [](const QString& mensagem, QWidget* foco) {
        Mensagem(mensagem, MessageKind::Erro);
        foco->setFocus();
        db::Abort();
    };
    if (qryTabela.FieldByName("NUMERO").AsString().trimmed().isEmpty())
        recusa("Campo \"Número\" vazio!", edNumero);
    if (qryTabela.FieldByName("BANCO").AsString().trimmed().isEmpty())
        recusa("Campo \"Banco\" vazio!", edBanco);
    const db::Field& valor = qryTabela.FieldByName("VALOR");
    // Null and 0.00 are refused alike. The null test comes first so that AsMoney is asked only of
    // a value that exists.
    if (valor.IsNull() || valor.AsMoney() == db::Money()) recusa("Campo \"Valor\" vazio!", edValor);
    // A title being inserted has no stored row that a borderô could already hold.
    if (qryTabela.State() == db::DataSetState::Edit) recusaMudancaNoBordero();
    generateKey();
}

// A title another workstation put on a borderô since it was read keeps its value and due date too: a
// change typed here is refused on the row as stored, read under a lock until the save ends.
void TFCadCheque::recusaMudancaNoBordero() {
    // Compares each field with its value as read. An edit that touches only the notes, for
    // instance, returns here without a lock or a query.
    auto mudou = [this](const char* campo) { return field(campo).Value() != field(campo).OldValue(); };
    if (!mudou("VALOR") && !mudou("DTVENCIMENTO")) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kTituloTravado);
    q.ParamByName("cod").setValue(keyField().Value());
    q.Open();
    // No row means the title is no longer stored, and the post is left to deal with that.
    if (q.IsEmpty()) return;
    // Closing the query does not release the lock, which belongs to the transaction. The borderô
    // is looked up afterwards, while the row is still held.
    q.Close();
    const int bordero = Bordero_Do_Titulo(ibtTabela, keyField().Value());
    if (bordero == 0) return;
    Mensagem(Msg_Titulo_No_Bordero(bordero), MessageKind::Alerta);
    // The title may have been free when it was shown, so the locks are worked out again and the
    // value and due date boxes become disabled.
    aplicaTravas();
    db::Abort();
}

// Runs in the transaction the caller passes, so its answer is what that transaction can see. A
// result of 0 means that no borderô holds the title or that there is no key.
int TFCadCheque::Bordero_Do_Titulo(db::Transaction& t, const QVariant& codigo) {
    if (chequeVazio(codigo)) return 0;
    db::Query q(t.database(), &t);
    q.setSQL(kBorderoDoTitulo);
    q.ParamByName("cod").setValue(codigo);
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
}

QString TFCadCheque::Msg_Titulo_No_Bordero(int bordero) {
    return QString("Este título está no borderô nº %1: o valor e o vencimento dele só mudam pela "
                   "prorrogação ou pela recompra do título no borderô!")
        .arg(bordero);
}

void TFCadCheque::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    abreRelacionados();
    abreHistorico();
    // A new title's key has just changed from 0 to its final number. Recording it keeps the next
    // signal from loading the same lists again.
    codigoAnterior_ = codigoMostrado();
}

void TFCadCheque::tituloMostrado() {
    const QVariant codigo = codigoMostrado();
    // mostrado_ is needed beside the key: with no title the key is an invalid variant, equal to
    // the cleared codigoAnterior_, and without the flag an empty form would never get its locks
    // and caption.
    if (mostrado_ && codigo == codigoAnterior_) return;
    mostrado_ = true;
    codigoAnterior_ = codigo;
    // A stored title's issuer was looked at when it was entered; a new title's is looked at once set.
    emitenteAvisado_ = qryTabela.Active() && qryTabela.State() != db::DataSetState::Insert
                           ? qryTabela.FieldByName("CHEMITENTE").Value()
                           : QVariant();
    abreRelacionados();
    abreHistorico();
    atualizaRotuloEmitente();
    aplicaTravas();
}

// Reloads the titles that share this one's origin or movement. Without a title the origin and
// movement parameters are null and the list comes out empty, unless a row is being typed.
void TFCadCheque::abreRelacionados() {
    qryCheques.Close();
    const bool titulo = qryTabela.Active() && (!qryTabela.IsEmpty() || isEditing());
    auto valor = [&](const char* campo) {
        return titulo ? qryTabela.FieldByName(campo).Value() : QVariant();
    };
    qryCheques.ParamByName("cod_origem").setValue(valor("CHORIGEM"));
    qryCheques.ParamByName("num_origem").setValue(valor("ORIGEM"));
    const bool novo = qryTabela.State() == db::DataSetState::Insert;
    // For a title being inserted, the movement is the one the caller gave the form.
    const QVariant movimento = novo ? QVariant(Cod_Movimento) : valor("CHMOVIMENTO");
    // A title of no movement (0) is not related to every other title of none.
    qryCheques.ParamByName("cod_mov").setValue(movimento.toLongLong() > 0 ? movimento : QVariant());
    qryCheques.Open();
    const QVariant codigo = codigoMostrado();
    // The title can be among its own relations, so the grid starts on it when it is there.
    if (!chequeVazio(codigo)) qryCheques.Locate("CODIGO", codigo);
}

void TFCadCheque::abreHistorico() {
    qryHistorico.Close();
    const QVariant codigo = codigoMostrado();
    // Without a title the history is asked for key 0, which AbreCheque also treats as no key.
    qryHistorico.ParamByName("cod").setValue(chequeVazio(codigo) ? QVariant(0) : codigo);
    qryHistorico.Open();
}

// Sets the visible label, the search's caption and the field's display name together, so that they
// call the person by the same word. Without a title the wallet is empty and the word is "Emissor".
void TFCadCheque::atualizaRotuloEmitente() {
    const QString carteira = qryTabela.Active() && (!qryTabela.IsEmpty() || isEditing())
                                 ? qryTabela.FieldByName("CARTEIRA").AsString()
                                 : QString();
    const QString rotulo = carteira == "D" ? "Sacado" : "Emissor";
    lbEmitente->setText(rotulo);
    edEmitente->Rotulo = rotulo;
    field("CHEMITENTE").DisplayLabel = rotulo;
}

// Works out the locks from nothing at each call, so moving from a locked title to a free one opens
// the boxes again. Two sources count: what the caller fixed on the form (Tipo, Carteira, Origem)
// and what the stored row says. After the starting values, each test can only close a box, never
// open one.
void TFCadCheque::aplicaTravas() {
    // Choosing an existing contact and registering a new one are locked apart: a stored borderô
    // title keeps its issuer, yet the button for a new one stays enabled.
    auto contato = [](TLookupField* l, bool edicao, bool inclui) {
        l->edLookup->setEnabled(edicao);
        l->sbPesquisa->setEnabled(edicao);
        l->sbLimpa->setEnabled(edicao);
        l->sbNovo->setEnabled(inclui);
    };
    bool tipo = Tipo.isEmpty();
    bool carteira = Carteira.isEmpty();
    bool situacao = true, baixa = true, cliente = true, clienteNovo = true;
    if (Origem == kOrigemBordero) {
        tipo = carteira = situacao = baixa = cliente = false;
        // Entering from a borderô, the beneficiary cannot be chosen; a new one can be registered
        // only when the caller brought no contact.
        if (Cod_Contato != 0) clienteNovo = false;
    }
    // A stored borderô title keeps what the borderô decided.
    const bool bordero = qryTabela.Active() && !qryTabela.IsEmpty() &&
                         qryTabela.State() != db::DataSetState::Insert &&
                         qryTabela.FieldByName("ORIGEM").AsInteger() == kOrigemBordero;
    if (bordero) tipo = carteira = situacao = baixa = cliente = false;
    // One entered before its borderô keeps what the borderô bought: its value and due date.
    const bool noBordero = bordero || (qryTabela.Active() && !qryTabela.IsEmpty() &&
                                       qryTabela.State() != db::DataSetState::Insert &&
                                       Bordero_Do_Titulo(ibtTabela, keyField().Value()) != 0);
    rgTipo->setEnabled(tipo);
    rgCarteira->setEnabled(carteira);
    rgSituacao->setEnabled(situacao);
    edDtBaixa->setEnabled(baixa);
    contato(edCliente, cliente, clienteNovo);
    contato(edEmitente, !bordero, true);
    for (QWidget* w : std::initializer_list<QWidget*>{edBanco, edDtPrevista})
        w->setEnabled(!bordero);
    // A title whose own ORIGEM is not the borderô but which has a row there loses only these two
    // boxes; bank, expected date and issuer stay open.
    for (QWidget* w : std::initializer_list<QWidget*>{edDtVencimento, edValor})
        w->setEnabled(!noBordero);
}

// A new title's issuer with a message: shown; a blocking one cancels the title.
void TFCadCheque::avisoEmitente() {
    // Stored titles are never checked, whatever messages their issuer has.
    if (!qryTabela.Active() || qryTabela.State() != db::DataSetState::Insert) return;
    const QVariant emitente = qryTabela.FieldByName("CHEMITENTE").Value();
    if (emitente == emitenteAvisado_) return;
    // Recorded before the message is shown, so a further signal for the same issuer does not warn
    // again.
    emitenteAvisado_ = emitente;
    if (chequeVazio(emitente) || emitente.toLongLong() == 0) return;
    const QVariant codigo = keyField().Value();
    // A key other than 0 means the title already has its number, and it is then too late to cancel
    // the entry.
    if (!chequeVazio(codigo) && codigo.toLongLong() != 0) return;
    qryContato.Close();
    qryContato.ParamByName("cod").setValue(emitente);
    qryContato.Open();
    const QString mensagem = qryContato.FieldByName("MENSAGEM").AsString().trimmed();
    const QString tipo = qryContato.FieldByName("TIPO_MENSAGEM").AsString().trimmed();
    qryContato.Close();
    if (mensagem.isEmpty()) return;
    // Only type "B" blocks and cancels the entry; a message of another type, or of none, is merely
    // shown.
    if (tipo == "B") {
        Mensagem("Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
                 "Descrição da Mensagem:\n\n\"" +
                     mensagem + "\"",
                 MessageKind::Alerta);
        acCancelarExecute();
        return;
    }
    Mensagem("Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"" + mensagem +
                 "\"",
             MessageKind::Alerta);
}

void TFCadCheque::grdChequesDblClick() {
    if (!qryCheques.Active() || qryCheques.IsEmpty()) return;
    // Read before the post, because qryTabelaAfterPost reopens the related titles and may move the
    // grid to another row.
    const QVariant movimento = qryCheques.FieldByName("CHMOVIMENTO").Value();
    // Pending changes are saved and committed before the movement's editor opens, and also when
    // the row turns out to have no movement. A refused post ends here and opens nothing.
    if (isEditing()) qryTabela.Post();
    commitRetaining();
    if (chequeVazio(movimento) || movimento.toLongLong() <= 0) return;
    EditorRequest request;
    request.key = movimento;
    request.showNavigation = false;
    // The movement is opened as it stands: the buttons to add and delete are found by object name
    // and hidden, and a name not found is skipped.
    request.prepare = [](TForm* f) {
        for (const char* nome : {"spIncluir", "spExcluir"})
            if (auto* b = f->findChild<QToolButton*>(nome)) b->hide();
    };
    request.open(QStringLiteral("TFCadMovimento"), this);
    // Taken before the query is closed, since codigoMostrado gives nothing for a closed one.
    const QVariant codigo = Chave_Salva.toLongLong() > 0 ? Chave_Salva : codigoMostrado();
    // The movement's editor may have changed the titles, so they are read again.
    qryTabela.Close();
    qryTabela.Open();
    if (!chequeVazio(codigo)) qryTabela.Locate("CODIGO", codigo);
    // The key is usually the same as before, and tituloMostrado would return at once without this
    // reset.
    mostrado_ = false;
    tituloMostrado();
}

// Returning true swallows the event before the value box sees it; whatever is not swallowed goes
// on to the base form.
bool TFCadCheque::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edValor) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // A printable key first has to put the record into editing and is dropped when that is
            // not allowed. Keys without printable text skip this test and reach the numeric filter
            // directly.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            if (Filtra_Tecla_Numerica(edValor, k)) return true;
            break;
        }
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // The selection waits for the event loop, because the box handles this event after the
            // filter and a click would place the cursor and undo a selection made now. Having
            // edValor as context drops the call if the box is destroyed first.
            QTimer::singleShot(0, edValor, [this] { edValor->selectAll(); });
            break;
        default:
            break;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
