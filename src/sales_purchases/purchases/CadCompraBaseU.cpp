/*
 * Carries what purchase document editors share: the header query qryTabela, the line query
 * qryItensCompra, and the tabs, lookups and buttons that work on both. A change of the shown
 * header key leads to dbeCodigoChange, which reopens the lines for that key. Line buttons and grid
 * keys first pass postHeader, so a line is touched only under a saved header that may be changed.
 * After a line is posted or deleted the work is committed, the header is read again if it is not
 * being edited, and the lines are reopened.
 */
#include "CadCompraBaseU.h"

#include "Clock.h"
#include "DbCheckBox.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "EventHook.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "LimpaLookupComBackspace.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "PurchaseLineRules.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The inner join shows only lines whose product exists, while the left joins let a line appear
// with its unit or tax data missing. The concatenated DESC_CST is null when either of its parts
// is. Ordering by the line's code keeps the order stable across reopenings.
const QString kItens = "select I.*, P.NOME AS PRODUTO, P.REFERENCIA, U.SIGLA, C.CFOP AS DESC_CFOP, "
                       "N.CL_FISC AS DESC_NCMSH, O.NUMERO||S.CST AS DESC_CST\n"
                       "from TBL_ITENS_COMPRA I\n"
                       "inner join TBL_PRODUTO P on P.CODIGO = I.CHPRODUTO\n"
                       "left join TBL_UNIDADE U on U.CODIGO = P.CHUNIDADE\n"
                       "left join TBL_NATUREZA_OP C on C.CODIGO = I.CH_CFOP\n"
                       "left join TBL_CLASSIF_FISCAL N on N.CODIGO = I.CHCLASSIF_FISCAL\n"
                       "left join TBL_SITUACAO_TRIB S on S.CODIGO = I.CHSITUACAO_TRIB\n"
                       "left join TBL_NF_ORIGEM_MERCADORIA O on O.CODIGO = I.CH_ORIGEM_MERCADORIA\n"
                       "Where I.CHCOMPRA = :cod\n"
                       "Order by I.CODIGO";
// %1 is the place for the typed name. The three flags are alternatives, so one "S" is enough, and
// their outer parentheses keep the name condition applied to all three.
const QString kPesquisaComprador =
    "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
    "WHERE ((F.TP_COMPRADOR='S') or (F.TP_GERENTE='S') or (F.TP_DIRETOR='S'))\rAND F.NOME LIKE %1\r"
    "ORDER BY F.NOME";
const QString kPesquisaTransportadora = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                        "WHERE F.TP_TRANSPORTADORA='S' AND F.NOME LIKE %1\rORDER BY F.NOME";

} // namespace

// Keeps the values that tell the editors apart: tipo_ and tipoEntrada_ are written into each new
// header, and prefixo_ starts a generated invoice number.
TFCadCompraBase::TFCadCompraBase(QString tipo, QString tipoEntrada, QString prefixo)
    : tipo_(std::move(tipo)), tipoEntrada_(std::move(tipoEntrada)), prefixo_(std::move(prefixo)) {
    // Neither names a history screen.
    recordsHistory = false;
}

TFCadCompraBase::~TFCadCompraBase() {
    // The signal handlers and the query events capture this object. They are detached first, so
    // that nothing the queries do while being destroyed calls back into it.
    disconnect(&qryTabela, nullptr, this, nullptr);
    qryItensCompra.BeforePost = nullptr;
    qryItensCompra.AfterPost = nullptr;
    qryItensCompra.AfterDelete = nullptr;
}

// Wires the line query to the grid and the buttons. The widgets it uses, from DBGrid1 to the
// SpeedButtons, must have been created before it is called.
void TFCadCompraBase::setUpLines(const QList<ui::GridColumn>& colunas) {
    qryItensCompra.setDatabase(&Modulo->Conect);
    qryItensCompra.setTransaction(&ibtTabela);
    qryItensCompra.setSQL(kItens);
    qryItensCompra.setUpdateObject(&upItensCompra);
    qryItensCompra.BeforePost = [this](db::Query& q) {
        PurchaseLineRules::beforePost(q, ibtTabela, codigoDocumento());
    };
    qryItensCompra.AfterPost = [this](db::Query&) {
        // During an import the posts do not commit or reopen the lines one by one; that would
        // close the query under the code that is filling it.
        if (!importando_) lineChanged();
    };
    qryItensCompra.AfterDelete = [this](db::Query&) {
        // Runs inside Delete. The commit comes before the header is read again, and a header still
        // being edited is not read again, which leaves its pending values alone.
        Registro_Alterado = 1;
        commitRetaining();
        if (!isEditing()) Rele_Documento();
    };
    // Prepared here so that the fields are known before the loop sets their formats and the grid
    // gets its columns. Numeric fields with two decimals are then shown with both.
    qryItensCompra.Prepare();
    for (int i = 0; i < qryItensCompra.FieldCount(); ++i)
        if (qryItensCompra.Fields(i).isNumeric() && qryItensCompra.Fields(i).Scale() == 2)
            qryItensCompra.Fields(i).DisplayFormat = "#0.00";

    DBGrid1->setQuery(&qryItensCompra);
    DBGrid1->setColumns(colunas);
    // The filter lets gridEvent see focus changes and key presses of the grid before the grid
    // handles them.
    DBGrid1->installEventFilter(
        new EventHook(this, [this](QObject*, QEvent* event) { return gridEvent(event); }));
    connect(DBGrid1, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { sbEditarClick(); }); });
    connect(sbIncluir, &QAbstractButton::clicked, this, [this] { runGuarded([this] { sbIncluirClick(); }); });
    connect(sbEditar, &QAbstractButton::clicked, this, [this] { runGuarded([this] { sbEditarClick(); }); });
    connect(sbExcluir, &QAbstractButton::clicked, this, [this] { runGuarded([this] { sbExcluirClick(); }); });
    const struct {
        QToolButton* b;
        void (db::Query::*move)();
    } moves[] = {{SpeedButton1, &db::Query::First},
                 {SpeedButton2, &db::Query::Prior},
                 {SpeedButton3, &db::Query::Next},
                 {SpeedButton4, &db::Query::Last}};
    // The move is copied into each handler, because the loop variable is gone by the time a button
    // is clicked. The line query is closed on a new header, hence the test before moving.
    for (const auto& m : moves)
        connect(m.b, &QToolButton::clicked, this, [this, move = m.move] {
            runGuarded([this, move] {
                if (qryItensCompra.Active()) (qryItensCompra.*move)();
            });
        });
}

// Both signals lead to the same handler, and one action may raise both; dbeCodigoChange ignores
// the repetition by comparing keys.
void TFCadCompraBase::followShownKey() {
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { dbeCodigoChange(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { dbeCodigoChange(); }); });
}

// Gives the line query for the name "ITENS" and null for any other.
QObject* TFCadCompraBase::Linhas(const QString& tipo) {
    return tipo == "ITENS" ? &qryItensCompra : nullptr;
}

bool TFCadCompraBase::gridEvent(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // the line buttons work while the grid has the focus; another window taking it is no leaving
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            for (QAbstractButton* b : {sbIncluir, sbEditar, sbExcluir})
                b->setEnabled(event->type() == QEvent::FocusIn);
        // Focus events are only watched; false leaves them to the grid as well.
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Insert && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Delete)
        return false;
    // Insert adds a line, Delete removes the current one, and Return or Enter edits it, through
    // the same methods as the buttons.
    runGuarded([this, key] {
        if (key == Qt::Key_Insert)
            sbIncluirClick();
        else if (key == Qt::Key_Delete)
            sbExcluirClick();
        else
            sbEditarClick();
    });
    // Reported as handled even if the action was refused, so the grid does not also react to the
    // key.
    return true;
}

// ---- showing ----

void TFCadCompraBase::FormShow() {
    TFCadDocumento::FormShow();
    // The button for a new record is enabled only where the lookup's editor class is registered.
    // All four lookups must exist by now.
    for (TLookupField* lk : {edFornecedor, edVendedor, edTransportador, edCondPag})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    // The paid state belongs to the movement editor.
    cbPag->setEnabled(false);
}

// Returns 0 for a closed or empty header query, which the callers treat as "no document".
int TFCadCompraBase::codigoDocumento() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return keyField().AsInteger();
}

void TFCadCompraBase::dbeCodigoChange() {
    // Runs on every call, even when the key is unchanged and the lines are left as they are.
    documentoMostrado();
    // No document is kept as an invalid value. keyShown_ is needed beside it, because an invalid
    // key can be the one already shown and must differ from nothing shown yet.
    const QVariant key = codigoDocumento() != 0 ? QVariant(codigoDocumento()) : QVariant();
    if (keyShown_ && key == shownKey_) return;
    keyShown_ = true;
    shownKey_ = key;
    reopenLines();
}

// Forgets the remembered key, so that the lines are reopened even though the document is the same.
void TFCadCompraBase::showKeyAgain() {
    keyShown_ = false;
    dbeCodigoChange();
}

// Returns the header area, still without a layout. The tab functions add to the layout of the
// widget they are given, so that one must have its layout set first.
QWidget* TFCadCompraBase::corpo() {
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    return header;
}

// Adds the upper tabs to p. The caller supplies the product page through a function, and the
// carrier lookup is created here, so this must run before pesquisas.
void TFCadCompraBase::abasSuperiores(QWidget* p, const std::function<QWidget*()>& produtos,
                                     const QString& rotuloTransportadora) {
    PageControl1 = new QTabWidget(p);
    PageControl1->setObjectName("PageControl1");
    p->layout()->addWidget(PageControl1);
    PageControl1->addTab(produtos(), "Produtos");

    auto* info = new QWidget;
    PageControl1->addTab(info, "Informações Complementares");
    FieldGrid(info, &qryTabela).field<ui::DbMemo>("", "INFCLP_Z03");

    auto* frete = new QWidget;
    PageControl1->addTab(frete, "Modalidade Frete / Transportadora");
    FieldGrid gf(frete, &qryTabela);
    auto* modalidade =
        gf.add("", new ui::DbRadioGroup("Modalidade do frete",
                                        {"0- Por conta do emitente", "1- Por conta do destinatário",
                                         "2- Por conta de terceiros", "9- Sem frete"},
                                        {"0", "1", "2", "9"}, 2));
    modalidade->setObjectName("MODFRETE_X02");
    modalidade->bind(&qryTabela, "MODFRETE_X02");
    edTransportador = gf.add(rotuloTransportadora, new TLookupField(frete));
}

// Adds the lower tabs: the payment terms come first in the side column, followed by the fields
// that lado adds to the same grid. The two weights share the row's width, so 1 and 3 would give
// the totals three quarters. TabParcelas is left empty for the caller, who also gets the side
// widget back.
QWidget* TFCadCompraBase::abasInferiores(QWidget* p, int pesoLado,
                                         const std::function<void(FieldGrid&)>& lado,
                                         const std::function<QWidget*(QWidget* mov)>& totais,
                                         int pesoTotais) {
    PageControl2 = new QTabWidget(p);
    PageControl2->setObjectName("PageControl2");
    p->layout()->addWidget(PageControl2);
    auto* mov = new QWidget;
    PageControl2->addTab(mov, "Movimentação / Totalização");
    auto* row = new QHBoxLayout(mov);
    auto* side = new QWidget(mov);
    row->addWidget(side, pesoLado);
    FieldGrid g(side, &qryTabela);
    edCondPag = g.add("Cond. de Pag.", new TLookupField(side));
    lado(g);
    row->addWidget(totais(mov), pesoTotais);
    TabParcelas = new QWidget;
    PageControl2->addTab(TabParcelas, "Parcelas da Movimentação");
    return side;
}

void TFCadCompraBase::pesquisas(const Pesquisa& parte, const QString& rotuloTransportadora) {
    // The pointers are copied into this list as it is built, so the lookups must already be
    // assigned; edTransportador and edCondPag come from the two tab functions. The caller supplies
    // only the search of the other party.
    const Pesquisa lista[] = {
        parte,
        {edVendedor, "EdVendedor", "CH_COD_VENDEDOR", kPesquisaComprador, "Codigo;Nome", "NOME",
         "Funcionarios Selecionados", "Responsável  (Compras)", "TBL_CLIENTE", "NOME", "TFCadCliente",
         "COMPRADOR"},
        {edTransportador, "edTransportador", "CHTRANSPORTADORA", kPesquisaTransportadora, "Codigo;Nome",
         "NOME", "Clientes Selecionados", rotuloTransportadora, "TBL_CLIENTE", "NOME", "TFCadCliente",
         "TRANSPORTADORA"},
        Pesquisa_CondPag(edCondPag, Sql_Pesquisa_CondPag),
    };
    for (const Pesquisa& p : lista)
        Prepara_Pesquisa(p);
    limpaLookupComBackspace(edTransportador);
}

// Reads the lines of the current document again and, if a line key is given, returns to that line.
// With no document the parameter is 0. The locate value has to be fetched before the call, since
// the first step closes the query.
void TFCadCompraBase::reopenLines(const QVariant& locate) {
    qryItensCompra.Close();
    qryItensCompra.ParamByName("cod").setAsInteger(codigoDocumento());
    qryItensCompra.Open();
    if (locate.isValid()) qryItensCompra.Locate("CODIGO", locate);
}

// Gives an invalid value when there is no line, which reopenLines takes as no line to look for.
QVariant TFCadCompraBase::currentLine() {
    return qryItensCompra.Active() && !qryItensCompra.IsEmpty() ? qryItensCompra.FieldByName("CODIGO").Value()
                                                                : QVariant();
}

// ---- header ----

void TFCadCompraBase::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    auto set = [this](const char* name, const QVariant& v) { qryTabela.FieldByName(name).setValue(v); };
    // Read once, so the three dates of a new document cannot differ around midnight.
    const QDate today = os::Clock::today();
    for (const char* name : {"DATA", "DT_FATURAMENTO", "DATA_RECEBIMENTO"})
        set(name, today);
    set("CHUSUARIO", Cod_Usuario);
    set("TIPO", tipo_);
    set("CANCELADA", "N");
    set("PAG", "N");
    set("TIPO_DESC", "V");
    set("TIPO_COMPRA_NFENTRADA", tipoEntrada_);
    // A new header has no lines yet; closing removes those of the document shown before.
    // sbIncluirClick opens the query again when the first line is added.
    qryItensCompra.Close();
}

void TFCadCompraBase::qryTabelaBeforePost() {
    // An emptied billing date is filled before the base step runs, so the base already sees it.
    db::Field& faturamento = qryTabela.FieldByName("DT_FATURAMENTO");
    if (faturamento.IsNull()) faturamento.setValue(os::Clock::today());
    TFCadDocumento::qryTabelaBeforePost();
    db::Field& numero = qryTabela.FieldByName("NUM_NF");
    // A number that is empty or only blanks is replaced by the prefix and the key: prefix "X" and
    // key 57 give "X57". A typed number is kept.
    if (numero.AsString().trimmed().isEmpty()) numero.setValue(prefixo_ + keyField().AsString());
}

void TFCadCompraBase::qryTabelaAfterPost() {
    // An import posts the header without the commit and the rereading below, and without the base
    // class step.
    if (importando_) return;
    TFCadDocumento::qryTabelaAfterPost();
    commitRetaining();
    // The database keeps the totals: show what it computed.
    Rele_Documento();
    // Taken after the document is read again, so it holds the key of the row now shown.
    Cod_Registro = keyField().Value();
}

// ---- lines ----

bool TFCadCompraBase::postHeader() {
    // The user's right and the document's state are both checked before a line may change. The
    // action object lives until the method returns and so also covers the saving below.
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return false;
    // A header not being edited is already stored, so only a pending one is saved. A false from
    // the saving stops the line action too.
    if (!isEditing()) return true;
    return Salva_Documento();
}

void TFCadCompraBase::sbIncluirClick() {
    // The key is tested after postHeader, because saving may be what gives the document its row.
    if (!postHeader() || codigoDocumento() == 0) return;
    Cod_Registro = codigoDocumento();
    if (!qryItensCompra.Active()) reopenLines();
    // The new row is only pending here; openLineDialog either finds it posted or cancels it.
    qryItensCompra.Append();
    openLineDialog();
}

void TFCadCompraBase::sbEditarClick() {
    // The line query is tested after postHeader, since saving the header can reread the document
    // and change what is open.
    if (!postHeader() || !qryItensCompra.Active() || qryItensCompra.IsEmpty()) return;
    qryItensCompra.Edit();
    openLineDialog();
}

void TFCadCompraBase::sbExcluirClick() {
    if (!postHeader() || !qryItensCompra.Active() || qryItensCompra.IsEmpty()) return;
    try {
        qryItensCompra.Delete();
    } catch (...) {
        // A failed delete may leave the grid out of step with the table, so the lines are read
        // again before the error goes on to the caller's guard.
        reopenLines();
        throw;
    }
    // AfterDelete has already committed by now, so this shows the stored lines.
    reopenLines();
}

void TFCadCompraBase::openLineDialog() {
    abreDialogoLinha();
    // a line the dialog left pending is dropped, never half-written
    if (qryItensCompra.Active() && qryItensCompra.State() != db::DataSetState::Browse)
        qryItensCompra.Cancel();
    // Read after the cancel, so it names a stored line and not the dropped one, and before
    // reopenLines closes the query.
    const QVariant current = currentLine();
    DBGrid1->setFocus();
    reopenLines(current);
}

// Runs after each line post outside an import: marks the record as changed, commits, refreshes the
// header totals and returns to the posted line.
void TFCadCompraBase::lineChanged() {
    Registro_Alterado = 1;
    commitRetaining();
    // The key is kept now, because the rereading that follows can move or close the line query.
    const QVariant posted = qryItensCompra.FieldByName("CODIGO").Value();
    if (!isEditing()) Rele_Documento();
    reopenLines(posted);
}

// Shows the lines again with their new values while staying on the current one; the argument is
// evaluated before the query is closed.
void TFCadCompraBase::Apos_Rateio() {
    reopenLines(currentLine());
}
