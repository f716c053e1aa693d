/*
 * Edits one item of a factoring contract's running account, either a debit or a credit, and turns
 * it into a financial movement on request. The constructor builds the fields, the title lookup and
 * the movement hand-off. Observers on the item's keys then keep the read-only title boxes and the
 * enabled state of the controls in step with the record. Saving goes through qryTabelaBeforePost,
 * which completes the contract and client keys, checks the borderô item and may stop the post.
 * Once an item belongs to a borderô or has a movement, its type, value and tax choice are locked
 * on screen and checked again at posting.
 */
#include "CadContratoItensLancU.h"

#include "Clock.h"
#include "ContratoItens.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbIntegerEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LinhaRepassada.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int kFiTela = 278;
// The origin follows the item's type: the hand-off starts with the debit code and its ajusta
// callback switches to the credit code when TIPO_RD is "C". The contract code is passed
// separately, as the secondary origin.
const int kFiOrigemDebito = 11;
const int kFiOrigemCredito = 12;
const int kFiOrigemContrato = 15;

// The contract's client is read along, for the item's movement; it is never written.
const char* const kFiSelect =
    "select CI.DT_CADASTRO, CI.CODIGO, CI.DT_VENCIMENTO, CI.DATAPAG, CI.OBS, CI.TIPO_RD, CI.VL_TOTAL,\n"
    "  CI.DESCRICAO, CI.CHCONTRATO_FAC, CI.CHCHEQUE, CI.CHBORDERO, CI.CHCOD_MOVIMENTO, CI.PAG, "
    "CI.TRIBUTADO,\n"
    "  CI.CHBORDEROITENS, C.CHCONTRATANTE\n"
    "from TBL_CONTRATO_FAC_ITENS CI\n"
    "left join TBL_CONTRATO_FAC C on (C.CODIGO = CI.CHCONTRATO_FAC)\n"
    "where CI.CODIGO = :cod";
// The %1 is a placeholder for the searched number, so this text is not runnable SQL as it stands.
// The inner join leaves out titles whose issuer has no row in TBL_CLIENTE.
const char* const kFiPesquisaCheque = "Select F.CODIGO AS CODIGO, F.NUMERO AS NUMERO, C.Nome AS Nome\r"
                                      "FROM TBL_CHEQUE F\r"
                                      "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=F.CHEMITENTE)\r"
                                      "WHERE F.NUMERO LIKE %1\r"
                                      "ORDER BY F.NUMERO";
// The two joins differ on purpose of result: a title without an issuer still comes back, with
// EMITENTE null, while one whose CHCLIENTE matches no client returns no row and leaves the title
// boxes blank.
const char* const kFiTitulo = "select F.NUMERO, F.BANCO, E.NOME as EMITENTE from TBL_CHEQUE F\n"
                              "inner join TBL_CLIENTE B on (B.CODIGO = F.CHCLIENTE)\n"
                              "left join TBL_CLIENTE E on (E.CODIGO = F.CHEMITENTE)\n"
                              "where F.CODIGO = :cod";

const char* const kFiItemBorderoInexistente =
    "O campo \"Cod. Item Bordero\" não corresponde a um item de borderô cadastrado!";

// Appends the button to the parent's layout, so the parent must already have one and the order of
// calls is the order on screen. With NoFocus a click does not take the focus from the field being
// edited, so that click alone does not trigger the field's exit handling.
QPushButton* fiBotao(QWidget* parent, const QString& text, const char* name,
                     const QString& hint = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    if (!hint.isEmpty()) b->setToolTip(hint);
    parent->layout()->addWidget(b);
    return b;
}

} // namespace

// The specification is built on the first call and lives until the program ends, so callers may
// keep the reference.
const EditorSpec& TFCadContratoItensLanc::Spec() {
    static const EditorSpec spec{"Itens Fatura em Aberto", kFiTela,  kFiSelect,
                                 "TBL_CONTRATO_FAC_ITENS", "CODIGO", "GEN_COD_CONTRATO_FAC_ITENS"};
    return spec;
}

TFCadContratoItensLanc::TFCadContratoItensLanc() {
    applySpec(Spec());
    recordsHistory = false;
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* corpo = new QWidget(Panel2);
    body->addWidget(corpo);
    FieldGrid grid(corpo, &qryTabela);

    edCheque = grid.add("Título (Cheque / Duplicata)", new TLookupField(corpo));
    Pesquisa p{edCheque,
               "edCheque",
               "CHCHEQUE",
               kFiPesquisaCheque,
               "Numero;Nome",
               "NUMERO",
               "Cheques Selecionados",
               "Cod.Título",
               "TBL_CHEQUE",
               "NUMERO",
               "TFCadCheque",
               QString(),
               nullptr,
               {}};
    // The lookup has to be prepared before the field observers are registered below, as
    // chequeMudou writes into this same control.
    Prepara_Pesquisa(p);
    edEmitente = grid.add("Emitente", Caixa_Somente_Leitura(corpo, "edEmitente"), true);
    edNumTitulo = grid.add("Num. Título", Caixa_Somente_Leitura(corpo, "edNumTitulo"), true);
    edBanco = grid.add("Banco", Caixa_Somente_Leitura(corpo, "edBanco"), true);

    edCodigo = grid.field("Código", "CODIGO");
    Somente_Leitura(edCodigo);
    edCodigo->setEnabled(false);
    rgTipo = grid.add(
        QString(), new ui::DbRadioGroup(" Tipo Fatura", {"Débito", "Crédito"}, {"D", "C"}, 2, corpo), true);
    rgTipo->setObjectName("TIPO_RD");
    rgTipo->bind(&qryTabela, "TIPO_RD");

    edDtCadastro = grid.field("Dt. Cadastro", "DT_CADASTRO");
    Somente_Leitura(edDtCadastro);
    edDtCadastro->setFocusPolicy(Qt::NoFocus);
    edDtVencimento = grid.beside<ui::DbDateEdit>("Dt. Vencimento", "DT_VENCIMENTO");
    edDtBaixa = grid.beside("Dt. Baixa", "DATAPAG");
    Somente_Leitura(edDtBaixa);
    edDtBaixa->setFocusPolicy(Qt::NoFocus);
    edVlTotal = grid.beside<ui::DbCurrencyEdit>("Vl. Total", "VL_TOTAL");
    // Works on a copy of the palette, so the yellow background applies to this field alone.
    QPalette pal = edVlTotal->palette();
    pal.setColor(QPalette::Base, QColor(Qt::yellow));
    edVlTotal->setPalette(pal);
    // Routes the field's keys and focus changes through eventFilter, which posts the item when the
    // user leaves the value.
    edVlTotal->installEventFilter(this);

    edDescricao = grid.field("Descrição", "DESCRICAO");
    rgTributado =
        grid.add(QString(), new ui::DbRadioGroup("Tributado / Recompra (Não Trib.)? ",
                                                 {"Sim", "Não", "Recompra"}, {"S", "N", "R"}, 3, corpo));
    rgTributado->setObjectName("TRIBUTADO");
    rgTributado->bind(&qryTabela, "TRIBUTADO");
    edItemBordero = grid.beside<ui::DbIntegerEdit>("Cod. Item Bordero", "CHBORDEROITENS");
    mmObs = grid.field<ui::DbMemo>("Informações Adicionais", "OBS");
    mmObs->setMaximumHeight(90);

    for (QToolButton* b : {spIncluir, spEditar, spExcluir, spFechar})
        b->hide();
    if (PanelBtn1) PanelBtn1->hide();
    sbMovimento = fiBotao(PanelBtn2, "Gera Mov.", "sbMovimento", "Gerar ou Abrir Movimento Financeiro.");
    sbApagaParc =
        fiBotao(PanelBtn2, "Excluir Mov.", "sbApagaParc", "Excluir Parcelas Geradas na Movimentação");
    sbSalvarFechar = fiBotao(PanelBtn2, "Salvar / Fechar", "sbSalvarFechar");
    sbCancelarFechar = fiBotao(PanelBtn2, "Cancelar", "sbCancelarFechar");
    // The clicks run inside runGuarded because Post can end in db::Abort from qryTabelaBeforePost,
    // and an exception must not escape into Qt's event loop.
    connect(sbSalvarFechar, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbSalvarFecharClick(); }); });
    connect(sbCancelarFechar, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbCancelarFecharClick(); }); });

    // These values describe a debit item; ajusta below replaces the ones that depend on the type.
    MovementHandOffConfig mov;
    mov.tela = kFiTela;
    mov.origem = kFiOrigemDebito;
    mov.tipoDC = "C";
    mov.prefixoDoc = "DDIV-";
    mov.tabela = "TBL_CONTRATO_FAC_ITENS";
    mov.baixaPaga = false;
    mov.colFaturamento = "DT_VENCIMENTO";
    mov.colValor = "VL_TOTAL";
    // This column is not in the item's own table: it comes from the contract joined in kFiSelect,
    // or from qryTabelaBeforePost when the row was inserted here.
    mov.colContato = "CHCONTRATANTE";
    mov.documento = "do item do contrato";
    // The item has no payment-terms column, so the column name is emptied and the fixed condition
    // 1 is given instead.
    mov.colCondPag.clear();
    mov.condPag = 1;
    mov.origemSec = kFiOrigemContrato;
    mov.colOrigemSec = "CHCONTRATO_FAC";
    mov.escondidos = {"spIncluir", "spExcluir"};
    mov.excluiDireto = true;
    mov.podeGerar = [this] { return podeGerar(); };
    // The movement's side is the reverse of the item's letter. An item with TIPO_RD "C" gives
    // origin 12, tipoDC "D" and prefix "CDIV-"; any other value, null included, gives origin 11,
    // tipoDC "C" and "DDIV-".
    mov.ajusta = [this](MovementHandOffConfig& c) {
        const bool credito = Valor("TIPO_RD").toString() == "C";
        c.origem = credito ? kFiOrigemCredito : kFiOrigemDebito;
        c.tipoDC = credito ? "D" : "C";
        c.prefixoDoc = credito ? "CDIV-" : "DDIV-";
    };
    // Item 57 of contract 12 gives "Entrada Contrato Nº. 12 | Item Fatura em aberto Nº. 57".
    mov.historico = [this](int codigo) {
        return "Entrada Contrato Nº. " + QString::number(Valor("CHCONTRATO_FAC").toInt()) +
               " | Item Fatura em aberto Nº. " + QString::number(codigo);
    };
    // Has to come after the two buttons it receives and before the observers below, because
    // estadoBotoes uses Movimento without a null check.
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, nullptr, nullptr, {});

    Prepara_Campos({{"DT_CADASTRO", "Dt. Cadastro", true},
                    {"DT_VENCIMENTO", "Dt. Vencimento", true},
                    {"TIPO_RD", "Tipo Débito / Crédito", true},
                    {"VL_TOTAL", "Vl. Total", true},
                    {"DESCRICAO", "Descrição", true},
                    {"TRIBUTADO", "Tributado / Recompra (Não Trib.)? ", true},
                    {"CHCHEQUE", "Cod.Título", false},
                    {"CHCONTRATANTE", "Contratante", false}});
    Observa_Chave("CHCHEQUE", [this](const QVariant& k) { chequeMudou(k); });
    // CODIGO, CHCOD_MOVIMENTO and CHBORDERO share one handler since each of them feeds a decision
    // in estadoBotoes: the first opens the movement button, the other two lock the money fields.
    Observa_Chave("CODIGO", [this](const QVariant&) { estadoBotoes(); });
    Observa_Chave("CHCOD_MOVIMENTO", [this](const QVariant&) { estadoBotoes(); });
    Observa_Chave("CHBORDERO", [this](const QVariant&) { estadoBotoes(); });
    Segue_Registro(
        [this] {
            Segue_Chaves();
            estadoBotoes();
        },
        [this] { Segue_Chaves(); });
    resize(860, 430);
}

// Cuts the dataset's signals to this form first, so that none sent during the rest of the teardown
// reaches a partly destroyed object.
TFCadContratoItensLanc::~TFCadContratoItensLanc() {
    disconnect(&qryTabela, nullptr, this, nullptr);
}

void TFCadContratoItensLanc::FormShow() {
    TFCadDocumento::FormShow();
    edCheque->sbNovo->setEnabled(FormRegistry::has(edCheque->ClasseEditor));
    Segue_Chaves();
    estadoBotoes();
}

// The hand-off is closed before the base class closes the form, while the record and its
// transaction are still in place.
void TFCadContratoItensLanc::FormClose() {
    Movimento->Fecha();
    TFCadDocumento::FormClose();
}

// Lets the hand-off update itself first, then applies this form's own limits on top. sbApagaParc
// is only ever switched off here, so its enabled state otherwise stays as the hand-off left it.
// For a saved item with CHBORDERO 40 and no movement, the type, value and tax choice are disabled,
// while the description and due date are left alone.
void TFCadContratoItensLanc::estadoBotoes() {
    Movimento->Documento_Mostrado();
    const bool codigo = Chave_Valida(Valor("CODIGO")).isValid();
    // the movement editor is reached through the registry: without it both buttons stay off
    const bool movimento = FormRegistry::has("TFCadMovimento");
    sbMovimento->setEnabled(codigo && movimento);
    if (!codigo || !movimento) sbApagaParc->setEnabled(false);
    // an item in a borderô or with its own movement keeps its money
    const bool preso =
        Chave_Valida(Valor("CHBORDERO")).isValid() || Chave_Valida(Valor("CHCOD_MOVIMENTO")).isValid();
    for (QWidget* w : std::initializer_list<QWidget*>{rgTipo, edVlTotal, rgTributado})
        w->setEnabled(!preso);
}

void TFCadContratoItensLanc::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    // Ctrl+S also closes a saved item; Ctrl+N, Ctrl+E and Ctrl+D are nothing
    acSalvar->setEnabled(true);
}

// A new item starts as an unpaid debit dated now. The contract is filled in only when Cod_Contrato
// is positive; qryTabelaBeforePost tries once more if it is still empty.
void TFCadContratoItensLanc::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    qryTabela.FieldByName("DT_CADASTRO").setValue(os::Clock::now());
    qryTabela.FieldByName("PAG").setValue("N");
    qryTabela.FieldByName("TIPO_RD").setValue("D");
    if (Cod_Contrato > 0) qryTabela.FieldByName("CHCONTRATO_FAC").setValue(Cod_Contrato);
}

// Runs on each post, including the one made when the user leaves the value field. The contract and
// client keys are filled before the base class's handler, so it sees the completed row, and the
// checks that can refuse the post come after it.
void TFCadContratoItensLanc::qryTabelaBeforePost() {
    db::Field& contrato = qryTabela.FieldByName("CHCONTRATO_FAC");
    if (contrato.AsInteger() == 0 && Cod_Contrato > 0) contrato.setValue(Cod_Contrato);
    // A row inserted here has no joined client yet, so it is read from the contract through the
    // form's own transaction. If the contract is not found, the field stays null and the post goes
    // on.
    if (qryTabela.FieldByName("CHCONTRATANTE").IsNull() && contrato.AsInteger() != 0) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL("select CHCONTRATANTE from TBL_CONTRATO_FAC where CODIGO = :cod");
        q.ParamByName("cod").setAsInteger(contrato.AsInteger());
        q.Open();
        if (!q.IsEmpty()) qryTabela.FieldByName("CHCONTRATANTE").setValue(q.Fields(0).Value());
    }
    TFCadDocumento::qryTabelaBeforePost();
    const int itemBordero = qryTabela.FieldByName("CHBORDEROITENS").AsInteger();
    // Null and 0 both read as 0 and mean no borderô item, so the lookup is skipped. Any other code
    // must exist in TBL_BORDERO_ITENS, or the post is aborted with the focus back on the field.
    if (itemBordero != 0) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL("select count(*) from TBL_BORDERO_ITENS where CODIGO = :cod");
        q.ParamByName("cod").setAsInteger(itemBordero);
        q.Open();
        if (q.Fields(0).AsInteger() == 0) {
            Mensagem(kFiItemBorderoInexistente, MessageKind::Alerta);
            edItemBordero->setFocus();
            db::Abort();
        }
    }
    confereGravado();
}

// Guards saved items only: an insert, or a row without a valid code, passes straight through. The
// disabled controls reflect the record as loaded, so this asks the database again, in case the
// item was tied to a borderô or movement since then.
void TFCadContratoItensLanc::confereGravado() {
    if (qryTabela.State() != db::DataSetState::Edit) return;
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    // the borderô's sums and the movement keep what they were made from
    if (!Altera_Repassada(qryTabela, ibtTabela, "TBL_CONTRATO_FAC_ITENS",
                          "CHBORDERO is not null or CHCOD_MOVIMENTO is not null",
                          {"TIPO_RD", "VL_TOTAL", "TRIBUTADO"}))
        return;
    // Committed before the message, so the transaction's work is not left pending while the user
    // reads it.
    commitRetaining();
    Mensagem(contrato_itens::kRecusaAlteracao, MessageKind::Alerta);
    db::Abort();
}

// The boxes are cleared first, so an empty key or a title that is not found does not leave the
// previous title's data on screen.
void TFCadContratoItensLanc::chequeMudou(const QVariant& key) {
    for (QLineEdit* e : {edEmitente, edNumTitulo, edBanco})
        e->clear();
    if (!key.isValid()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kFiTitulo);
    q.ParamByName("cod").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    edCheque->edLookup->setText(q.FieldByName("NUMERO").AsString());
    edNumTitulo->setText(q.FieldByName("NUMERO").AsString());
    edEmitente->setText(q.FieldByName("EMITENTE").AsString());
    edBanco->setText(q.FieldByName("BANCO").AsString());
}

// Asked by the hand-off before it generates a movement. An unsaved item is refused silently; a
// deleted one or one held by a borderô is refused with a message.
bool TFCadContratoItensLanc::podeGerar() {
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return false;
    // a borderô that took the item meanwhile on another workstation counts too
    commitRetaining();
    db::Query leitura(&Modulo->Conect, &ibtTabela);
    const std::optional<contrato_itens::Vinculos> v = contrato_itens::vinculos(leitura, codigo.toInt());
    if (!v) {
        // no movement may point at an item deleted on another workstation
        Mensagem("Registro alterado ou excluído por outro usuário!", MessageKind::Alerta);
        return false;
    }
    // The fresh reading wins, and the value on screen is used when that reading gives 0. With 0
    // read and 40 on screen the item is still refused; only 0 in both lets the movement go ahead.
    const int bordero = v->bordero ? v->bordero : Valor("CHBORDERO").toInt();
    if (bordero == 0) return true;
    Mensagem(contrato_itens::recusaBordero(bordero), MessageKind::Alerta);
    return false;
}

// Posts as soon as the value is left, which runs the checks of qryTabelaBeforePost at once, then
// reopens the row so that typing can continue. Nothing is committed here. If the post is aborted,
// Edit is not reached.
void TFCadContratoItensLanc::edVlTotalExit() {
    if (!isEditing()) return;
    qryTabela.Post();
    qryTabela.Edit();
}

void TFCadContratoItensLanc::acSalvarExecute() {
    // Must be read before Post, which can give a new item its code; read afterwards, a first save
    // would look like a change to an existing item and close the form.
    const bool tinhaCodigo = Chave_Valida(Valor("CODIGO")).isValid();
    Registro_Alterado = 1;
    if (isEditing()) {
        qryTabela.Post();
        commitRetaining();
    }
    Chave_Salva = keyText().isEmpty() ? QVariant(0) : keyField().Value();
    if (tinhaCodigo) {
        CloseForm();
        return;
    }
    // After a new item the form stays open on another blank one, with the focus on the title, so
    // several can be entered in a row.
    qryTabela.Append();
    LimpaEdit();
    edCheque->edLookup->setFocus();
}

// Unlike acSalvarExecute, this closes after a new item too. An aborted post skips CloseForm,
// leaving the form open for correction.
void TFCadContratoItensLanc::sbSalvarFecharClick() {
    if (isEditing()) {
        qryTabela.Post();
        commitRetaining();
    }
    CloseForm();
}

void TFCadContratoItensLanc::sbCancelarFecharClick() {
    if (isEditing()) qryTabela.Cancel();
    CloseForm();
}

bool TFCadContratoItensLanc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edVlTotal) {
        // Evaluated for each event of the field, before the branches, so that saidaValor_ sees the
        // whole sequence. The cast to QFocusEvent further down relies on it being true for focus
        // events alone.
        const bool saida = saidaValor_.primeira(event);
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Returning true swallows the key. A printable one is dropped if editing cannot begin,
            // and then again if the numeric filter takes it; Backspace and the arrows skip the
            // first test because they carry no printable text.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            if (Filtra_Tecla_Numerica(edVlTotal, k)) return true;
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            // The selection waits for the next turn of the event loop, since the field's own
            // handling of the focus or click comes after this filter and would undo it.
            QTimer::singleShot(0, edVlTotal, [e = edVlTotal] { e->selectAll(); });
        } else if (saida && isVisible()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Opening a popup or switching windows is not leaving the field, so neither posts the
            // item.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                runGuarded([this] { edVlTotalExit(); });
        }
    }
    return TFCadDocumento::eventFilter(watched, event);
}
