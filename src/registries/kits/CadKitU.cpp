/*
 * Edits a kit: a header row in TBL_KIT and two sets of lines, parts and services, which share
 * their code through LineKind. A change of header key reopens both line queries, and linesKey_
 * remembers the kit they belong to. Each posted line passes linesBeforePost, which completes and
 * checks it, and then linesAfterChange, which commits and rereads the header for its new amounts.
 * Lines need a saved kit, so addFromPicker saves the header before it appends any. The kit type
 * decides which line tabs are visible.
 */
#include "CadKitU.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradeLinhasU.h"
#include "KitLinhaU.h"
#include "ModuloU.h"
#include "RotinasU.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// PO.* holds the line's own columns, while REFERENCIA, NOME and SIGLA come from joined tables and
// are only displayed. The left join keeps parts whose product has no unit.
const char* const kSqlPecas = "Select PO.*, P.REFERENCIA, P.NOME, U.SIGLA\n"
                              "from TBL_KIT_PROD PO, TBL_PRODUTO P\n"
                              "left join tbl_unidade U on (P.chunidade = U.codigo)\n"
                              "where PO.CH_COD_KIT = :cod and\n"
                              "PO.CH_COD_PRODUTO = P.CODIGO\n"
                              "Order by PO.CODIGO";
const char* const kSqlServicos = "Select SO.*, S.NOME\n"
                                 "from TBL_KIT_SERV SO, TBL_SERVICOP S\n"
                                 "where SO.CH_COD_KIT = :cod and\n"
                                 "SO.CH_COD_SERV = S.CODIGO\n"
                                 "Order by SO.CODIGO";
// Counts the lines of one kit that hold one product; linesBeforePost refuses a new line when the
// result is above 0.
const char* const kSqlPecaRepetida = "select count(CODIGO)\nfrom TBL_KIT_PROD P\n"
                                     "where P.CH_COD_KIT=:valida_orc and P.CH_COD_PRODUTO=:valida_produto";
const char* const kSqlPecasDoKit = "select CH_COD_PRODUTO from TBL_KIT_PROD where CH_COD_KIT = :codor";
const char* const kSqlServicosDoKit = "select CH_COD_SERV from TBL_KIT_SERV where CH_COD_KIT = :codor";
const char* const kSqlPrecoProduto = "select PRECOVENDA from TBL_PRODUTO where CODIGO = :cod";
const char* const kSqlPrecoServico = "select PRECO from TBL_SERVICOP where CODIGO = :cod";

// The first column of a one-row select (null when no row), read on the caller's transaction.
QVariant firstValue(db::Transaction& t, const QString& sql, const QHash<QString, QVariant>& params,
                    db::Money* money = nullptr) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.ParamByName(it.key()).setValue(it.value());
    q.Open();
    // Without a row, money becomes a default Money and the returned QVariant is invalid, which
    // converts to 0 in the duplicate check.
    if (money) *money = q.IsEmpty() ? db::Money() : q.Fields(0).AsMoney();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}
} // namespace

// Holds what differs between parts and services, so one set of methods serves both. The fields are
// filled by position in pecas() and servicos(), so reordering them here means reordering the
// values there.
struct TFCadKit::LineKind {
    // linesOfKit must take :codor and priceOfItem :cod, and both are read by their first column.
    // picker is the name under which FormRegistry creates the selection form.
    QString table, itemField, generator, linesOfKit, priceOfItem, picker;
    // Turns on the duplicate check in linesBeforePost, and also the two extra properties that
    // addFromPicker gives the picker.
    bool uniqueItems;
};

namespace {
// Declared ahead because the constructor needs both kinds before their definitions further down.
const TFCadKit::LineKind* pecas();
const TFCadKit::LineKind* servicos();
} // namespace

const EditorSpec& TFCadKit::Spec() {
    static const EditorSpec spec{
        "Kits (Produtos e Serviços)",
        232,
        "Select DESCRICAO, CODIGO, TIPO, ATIVO, TIPO_VAREJO_ATAC, DESCONTO_FINAL, VLPECA, "
        "VL_DESC_PECA, VLCOM_DESC_PROD, VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS, "
        "VLTOTAL_PROD, VLSERVICO, VL_DESC_SERV, VLCOM_DESC_SERV, VLTOTAL_SERV, VLTOTAL "
        "from TBL_KIT\nWhere CODIGO = :cod",
        "TBL_KIT",
        "CODIGO",
        "GEN_COD_KIT"};
    return spec;
}

TFCadKit::TFCadKit() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edCodigo = grid.beside("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    // Captions and stored letters pair up by position: the second caption stores "P". Reordering
    // one list without the other would save the wrong type.
    rgTipo =
        grid.add(QString(), new ui::DbRadioGroup("Tipo",
                                                 {"Tipo A - Kit Produtos e Serviços (Disponível em Orçamento "
                                                  "/ O.Ss)",
                                                  "Tipo P - Kit Produtos (Disponível em Orçamentos, O.Ss e "
                                                  "Vendas)",
                                                  "Tipo S - Kit Serviços (Disponível em Orçamento / O.Ss)"},
                                                 {"A", "P", "S"}));
    rgTipo->setObjectName("TIPO");
    rgTipo->bind(&qryTabela, "TIPO");
    rgAtivo = grid.add(QString(), new ui::DbRadioGroup("Status ", {"Ativo", "Inativo"}, {"A", "I"}, 2));
    rgAtivo->setObjectName("ATIVO");
    rgAtivo->bind(&qryTabela, "ATIVO");
    rgTipoValor = grid.add(
        QString(), new ui::DbRadioGroup("Tipo valor (Peças)", {"Varejo", "Atacado"}, {"V", "A"}, 2), true);
    rgTipoValor->setObjectName("TIPO_VAREJO_ATAC");
    rgTipoValor->bind(&qryTabela, "TIPO_VAREJO_ATAC");
    field("DESCRICAO").Required = true;
    field("DESCRICAO").DisplayLabel = "Descrição";
    field("TIPO").Required = true;
    field("TIPO").DisplayLabel = "Tipo";

    // Lines: a tab per kind, each with its picker and delete buttons over an amounts grid.
    pcItens = grid.add(QString(), new QTabWidget);
    // Builds one tab and returns its widgets through the reference parameters, which are members
    // of this form. Both kinds therefore get the same layout, focus behaviour and key handling.
    auto linesTab = [this](QWidget*& tab, const QString& caption, EditableLinesGrid*& g, QToolButton*& lista,
                           const QString& listaCaption, QToolButton*& excluir) {
        tab = new QWidget;
        auto* v = new QVBoxLayout(tab);
        auto* bar = new QHBoxLayout;
        lista = new QToolButton;
        lista->setText(listaCaption);
        lista->setToolTip(listaCaption + " (Ctrl+L)");
        lista->setFocusPolicy(Qt::NoFocus);
        excluir = new QToolButton;
        excluir->setText("Excluir");
        // The button must not take the focus: a click would otherwise make the grid report
        // focusLeft, which disables this very button.
        excluir->setFocusPolicy(Qt::NoFocus);
        excluir->setEnabled(false);
        bar->addWidget(lista);
        bar->addWidget(excluir);
        bar->addStretch();
        v->addLayout(bar);
        g = new EditableLinesGrid;
        v->addWidget(g);
        pcItens->addTab(tab, caption);
        // Routes the grid's key presses to eventFilter, where the shortcuts for listing and
        // deleting are handled.
        g->installEventFilter(this);
        connect(g, &EditableLinesGrid::focusEntered, excluir, [excluir] { excluir->setEnabled(true); });
        connect(g, &EditableLinesGrid::focusLeft, excluir, [excluir] { excluir->setEnabled(false); });
    };
    linesTab(tsPecas, "Relação de Peças", gridPecas, spListaPecas, "Listagem de Peças", spExcluirPeca);
    linesTab(tsServicos, "Relação de Serviços", gridServicos, spListaServicos, "Listagem de Serv.",
             spExcluirServico);
    spListaPecas->setObjectName("spListaPecas");
    spListaServicos->setObjectName("spListaServicos");
    gridPecas->setObjectName("gridPecas");
    gridServicos->setObjectName("gridServicos");

    // Gives each query its SQL, update table and post handlers before a grid is attached to it.
    setUpLines(qryPecas, upPecas, *pecas());
    setUpLines(qryServicos, upServicos, *servicos());
    gridPecas->setQuery(&qryPecas);
    gridPecas->setColumns({{"REFERENCIA", "Ref."},
                           {"NOME", "Produto", 30},
                           {"SIGLA", "Un."},
                           {"QTD", "Qtd."},
                           {"VALOR_UNIT", "Vl.Unit."},
                           {"VL_DESC", "Vl.Desc."},
                           {"VL_FRETE", "Vl.Frete"},
                           {"VL_SEGURO", "Vl.Seguro"},
                           {"VL_OUTRASDESPESAS", "Vl.Outras Desp."},
                           {"VLTOTAL", "Vl.Total"}});
    // Only these columns accept typing. Reference, name and unit belong to other tables, and the
    // line total is left out as well.
    gridPecas->setEditableColumns(
        {"QTD", "VALOR_UNIT", "VL_DESC", "VL_FRETE", "VL_SEGURO", "VL_OUTRASDESPESAS"});
    gridServicos->setQuery(&qryServicos);
    gridServicos->setColumns({{"NOME", "Serviço", 30},
                              {"UN", "Un."},
                              {"QTD", "Qtd."},
                              {"VALOR_UNIT", "Vl.Unit."},
                              {"VL_DESC", "Vl.Desc."},
                              {"VLTOTAL", "Vl.Total"}});
    gridServicos->setEditableColumns({"QTD", "VALOR_UNIT", "VL_DESC"});

    // The kept amounts as two sums; discount, freight, insurance and other expenses can be typed.
    grid.section("Produtos");
    grid.field("Vl.Prod. S/Desc.", "VLPECA")->link().setReadOnly(true);
    grid.beside("Vl. Desc.", "VL_DESC_PECA");
    grid.beside("Vl.Prod C/Desc.", "VLCOM_DESC_PROD")->link().setReadOnly(true);
    grid.field("Vl. Frete", "VL_FRETE");
    grid.beside("Vl. Seguro", "VL_SEGURO");
    grid.beside("Vl.Outras Desp.", "VL_OUTRASDESPESAS");
    grid.beside("Vl Total Prod.", "VLTOTAL_PROD")->link().setReadOnly(true);
    grid.section("Serviços");
    grid.field("Vl.Serv. S/Desc.", "VLSERVICO")->link().setReadOnly(true);
    grid.beside("Vl. Desc.", "VL_DESC_SERV");
    grid.beside("Vl. Total Serv.", "VLTOTAL_SERV")->link().setReadOnly(true);
    grid.field("Total Kit", "VLTOTAL")->link().setReadOnly(true);

    connect(spListaPecas, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spListaPecasClick(); }); });
    connect(spListaServicos, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spListaServicosClick(); }); });
    connect(spExcluirPeca, &QToolButton::clicked, this,
            [this] { runGuarded([this] { excluirLinha(qryPecas); }); });
    connect(spExcluirServico, &QToolButton::clicked, this,
            [this] { runGuarded([this] { excluirLinha(qryServicos); }); });
    // When the grid asks for its row to be written, gravaLinha posts it, so typed amounts go
    // through the same checks as lines from the picker.
    connect(gridPecas, &EditableLinesGrid::writeBackRequested, this,
            [this] { runGuarded([this] { gravaLinha(qryPecas); }); });
    connect(gridServicos, &EditableLinesGrid::writeBackRequested, this,
            [this] { runGuarded([this] { gravaLinha(qryServicos); }); });
    connect(rgTipo, &ui::DbRadioGroup::changed, this, [this] { runGuarded([this] { typeChanged(); }); });
    // Both signals can arrive for one move of the header. The second call finds the same key with
    // the lines open and returns early.
    for (auto signal : {&db::Query::rowsReset, &db::Query::currentChanged})
        connect(&qryTabela, signal, this, [this] { runGuarded([this] { openLinesWhenKeyChanges(); }); });
    // Keeps the tabs in step when TIPO changes by code, for example through the defaults of a new
    // kit or a refused change.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] {
        if (qryTabela.Active()) showType();
    });
}

namespace {
// The object must live as long as the form: setUpLines recognises it by address, and the
// BeforePost handler keeps a reference to it.
const TFCadKit::LineKind* pecas() {
    static const TFCadKit::LineKind k{"TBL_KIT_PROD",
                                      "CH_COD_PRODUTO",
                                      "GEN_COD_KIT_PRODUTO",
                                      kSqlPecasDoKit,
                                      kSqlPrecoProduto,
                                      "TFSelecProduto",
                                      true};
    return &k;
}
// With uniqueItems false, linesBeforePost accepts a service that the kit already has.
// addFromPicker still skips codes that were present before the picker opened.
const TFCadKit::LineKind* servicos() {
    static const TFCadKit::LineKind k{
        "TBL_KIT_SERV",   "CH_COD_SERV", "GEN_COD_KIT_SERVICO", kSqlServicosDoKit, kSqlPrecoServico,
        "TFSelecServico", false};
    return &k;
}
} // namespace

// Prepares one line query on the header's transaction, ibtTabela. Updates go to the kind's own
// table by CODIGO, since the select joins other tables that must not be written.
void TFCadKit::setUpLines(db::Query& lines, db::UpdateSql& update, const LineKind& kind) {
    lines.setDatabase(&Modulo->Conect);
    lines.setTransaction(&ibtTabela);
    // Compares addresses, not contents, so a copied LineKind would always be given the services
    // query.
    lines.setSQL(&kind == pecas() ? kSqlPecas : kSqlServicos);
    update.setTable(kind.table, {"CODIGO"});
    lines.setUpdateObject(&update);
    lines.BeforePost = [this, &kind](db::Query& q) { linesBeforePost(q, kind); };
    // After a post the line's key is passed on so the cursor can return to it. After a delete
    // there is no such line, hence the invalid QVariant.
    lines.AfterPost = [this](db::Query& q) { linesAfterChange(q, q.FieldByName("CODIGO").Value()); };
    lines.AfterDelete = [this](db::Query& q) { linesAfterChange(q, QVariant()); };
}

// Returns 0 when the header is closed or has no row, and callers treat 0 as "no saved kit".
qint64 TFCadKit::kitKey() {
    return qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().AsLargeInt() : 0;
}

void TFCadKit::openLinesWhenKeyChanges() {
    // The header closed for a re-read is no change of kit.
    if (!qryTabela.Active()) return;
    const QVariant key = kitKey();
    // Rereading the header of kit 12 gives key 12 again, so the open lines stay untouched. Moving
    // to kit 13 closes both queries and opens them with :cod = 13.
    if (key == linesKey_ && qryPecas.Active()) return;
    // Besides serving this comparison, linesKey_ is the kit number written into new lines and the
    // key used to reread the header.
    linesKey_ = key;
    for (db::Query* q : {&qryPecas, &qryServicos}) {
        q->Close();
        q->ParamByName("cod").setValue(key);
        q->Open();
    }
    // Lines only for a saved kit.
    gridPecas->setEnabled(key.toLongLong() != 0);
    gridServicos->setEnabled(key.toLongLong() != 0);
    showType();
}

void TFCadKit::showType() {
    // Without a header row the type counts as "A", which shows both tabs. "S" hides the parts and
    // "P" hides the services.
    const QString tipo = qryTabela.Active() && !qryTabela.IsEmpty() ? field("TIPO").AsString() : QString("A");
    pcItens->setTabVisible(pcItens->indexOf(tsPecas), tipo != "S");
    pcItens->setTabVisible(pcItens->indexOf(tsServicos), tipo != "P");
}

// Refuses a type that would hide existing lines. With TIPO stored as "A" and one service in the
// kit, choosing "P" shows the warning and puts "A" back.
void TFCadKit::typeChanged() {
    const QString tipo = field("TIPO").AsString();
    const QString old = field("TIPO").OldValue().toString();
    // A new kit has no earlier type to return to, so anything other than "P" or "S" falls back to
    // "A".
    const QString stored = old == "P" || old == "S" ? old : QString("A");
    QString refusal;
    if (tipo == "P" && !qryServicos.IsEmpty())
        refusal = "Para selecionar este Kit de Produtos não pode ter itens nos Serviços!";
    else if (tipo == "S" && !qryPecas.IsEmpty())
        refusal = "Para selecionar este Kit de Serviços não pode ter itens nos Produtos (Peças)!";
    if (!refusal.isEmpty()) {
        Mensagem(refusal, MessageKind::Alerta);
        field("TIPO").setAsString(stored);
    }
    showType();
}

// A new kit starts as type A, active and with retail prices. These are set after the base has done
// its own work on the new row.
void TFCadKit::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    field("TIPO").setAsString("A");
    field("ATIVO").setAsString("A");
    field("TIPO_VAREJO_ATAC").setAsString("V");
}

// Refuses duplicates, completes a new line, then checks its amounts. db::Abort ends the post, so a
// refused line is not written.
void TFCadKit::linesBeforePost(db::Query& q, const LineKind& kind) {
    // The lookups use a transaction of their own. They can count earlier lines because
    // linesAfterChange commits after every post.
    db::Transaction t(&Modulo->Conect);
    const QVariant item = q.FieldByName(kind.itemField).Value();
    // Only inserts are checked: an edited line is already stored and would count itself, giving 1
    // and a false refusal.
    if (kind.uniqueItems && q.State() == db::DataSetState::Insert &&
        firstValue(t, kSqlPecaRepetida, {{"valida_orc", linesKey_}, {"valida_produto", item}}).toInt() > 0) {
        Mensagem("Produto já inserido neste KIT", MessageKind::Alerta);
        db::Abort();
    }
    db::Field& codigo = q.FieldByName("CODIGO");
    // An empty or zero CODIGO marks a line not yet completed. If the check below refuses it, the
    // key stays set, so posting the corrected line skips this block and keeps both key and price.
    if (codigo.IsNull() || codigo.AsLargeInt() == 0) {
        db::Money preco;
        // defaultUnitValue receives the value already in the line and the catalogue price, and its
        // result becomes the unit value.
        firstValue(t, kind.priceOfItem, {{"cod", item}}, &preco);
        q.FieldByName("VALOR_UNIT")
            .setAsMoney(KitLineRules::defaultUnitValue(q.FieldByName("VALOR_UNIT").AsMoney(), preco));
        q.FieldByName("CH_COD_KIT").setValue(linesKey_);
        codigo.setValue(Modulo->Gera_codigo(kind.generator));
    }
    // Runs after the price has been filled in, so it judges the amounts that would really be
    // stored.
    const QString refusal =
        KitLineRules::check(q.FieldByName("QTD").AsMoney(), q.FieldByName("VALOR_UNIT").AsMoney(),
                            q.FieldByName("VL_DESC").AsMoney());
    if (!refusal.isEmpty()) {
        Mensagem(refusal, MessageKind::Alerta);
        db::Abort();
    }
}

// Runs after each post and delete. The refresh brings in the joined name and reference, which an
// appended line lacks, and Locate then returns to the line because the cursor may have moved.
void TFCadKit::linesAfterChange(db::Query& q, const QVariant& key) {
    q.Refresh();
    if (key.isValid()) q.Locate("CODIGO", key);
    commitRetaining();
    // The database keeps the header's amounts: the header is read again on the kit's key.
    if (qryTabela.State() == db::DataSetState::Browse && linesKey_.toLongLong() != 0) {
        qryTabela.Close();
        qryTabela.ParamByName(keyParameter).setValue(linesKey_);
        qryTabela.Open();
    }
    Registro_Alterado = 1;
}

// Posts only a row being edited or inserted, so callers can use it at any time; on a closed, empty
// or unchanged query it does nothing.
void TFCadKit::gravaLinha(db::Query& lines) {
    if (!lines.Active() || lines.IsEmpty()) return;
    if (lines.State() == db::DataSetState::Browse) return;
    lines.Post();
}

void TFCadKit::excluirLinha(db::Query& lines) {
    if (!lines.Active() || lines.IsEmpty()) return;
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    if (Confirma("Confirma exclusão do registro?") != Answer::Sim) return;
    // Posts a pending row first, so the delete works on a stored line. If linesBeforePost aborts
    // that post, the delete is not reached.
    gravaLinha(lines);
    lines.Delete();
}

void TFCadKit::spListaPecasClick() {
    addFromPicker(qryPecas, *pecas());
}

void TFCadKit::spListaServicosClick() {
    addFromPicker(qryServicos, *servicos());
}

// Appends one line for each newly picked item. Rights are checked first, then pending work is
// stored, the picker runs, and each new code is posted by itself.
void TFCadKit::addFromPicker(db::Query& lines, const LineKind& kind) {
    const UserAction acao(this, {Direito_Registro()});
    if (!acao || !Alteracao_Permitida()) return;
    gravaLinha(lines);
    // Lines carry the kit's key, so an edited or new header is saved first. If there is still no
    // key afterwards, nothing is added.
    if (isEditing()) acSalvarExecute();
    const qint64 kit = kitKey();
    if (kit == 0) return;
    // Makes sure linesKey_ holds the key just saved, because linesBeforePost copies it into
    // CH_COD_KIT.
    openLinesWhenKeyChanges();
    // Lista_Selecionados works in both directions: it holds the kit's present items when the
    // picker opens and the user's choice when it closes.
    Lista_Selecionados.clear();
    {
        // The block ends this transaction before the picker opens, so it is not held while the
        // user decides.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(kind.linesOfKit);
        q.ParamByName("codor").setValue(kit);
        for (q.Open(); !q.Eof(); q.Next())
            Lista_Selecionados << q.Fields(0).AsString();
        t.Commit();
    }
    const QStringList had = Lista_Selecionados;
    const QString tipoPreco = field("TIPO_VAREJO_ATAC").AsString();
    TForm* picker = FormRegistry::create(kind.picker, this, [&](TForm* f) {
        if (kind.uniqueItems) {
            f->setProperty("Cod_Grupo_Produto", 1);
            f->setProperty("Tipo_Preco", tipoPreco);
        }
    });
    if (!picker) return;
    const bool ok = Abre_Form(picker, 2) && picker->result() == QDialog::Accepted;
    const QStringList chosen = Lista_Selecionados;
    // Cleared before the result is tested, so a cancelled picker leaves no codes behind either.
    Lista_Selecionados.clear();
    if (!ok) return;
    for (const QString& code : chosen) {
        // With items 5 and 8 in the kit and 5, 8 and 11 returned, only 11 is appended. A code
        // missing from the returned list is not deleted.
        if (had.contains(code)) continue;
        lines.Append();
        lines.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        lines.FieldByName(kind.itemField).setValue(code.toLongLong());
        // Each post sets price and key and commits through the query's handlers, so lines added
        // before a refused one remain in the kit.
        lines.Post();
    }
    lines.Refresh();
}

void TFCadKit::FormShow() {
    TFCadModelo::FormShow();
    // Forgets the kit of an earlier showing, so the next call reads the lines afresh even for the
    // same key.
    linesKey_ = QVariant();
    runGuarded([this] { openLinesWhenKeyChanges(); });
    // Without a registered picker form there is nothing to choose from, so the listing button
    // stays disabled.
    spListaPecas->setEnabled(FormRegistry::has(pecas()->picker));
    spListaServicos->setEnabled(FormRegistry::has(servicos()->picker));
    edDescricao->setFocus();
}

void TFCadKit::FormClose() {
    TFCadModelo::FormClose();
    qryPecas.Close();
    qryServicos.Close();
    Registro_Alterado = 1;
}

// Handles keys only for the two line grids and picks the query by the grid that received them;
// other events go to the base. Returning true keeps the key from the grid itself.
bool TFCadKit::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == gridPecas || watched == gridServicos) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool pecasGrid = watched == gridPecas;
        if (k->key() == Qt::Key_L && k->modifiers() == Qt::ControlModifier) {
            runGuarded([&] { pecasGrid ? spListaPecasClick() : spListaServicosClick(); });
            return true;
        }
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            runGuarded([&] { excluirLinha(pecasGrid ? qryPecas : qryServicos); });
            return true;
        }
        // Swallowed so that the grid cannot start an empty row; lines are added through the
        // picker, which supplies the item.
        if (k->key() == Qt::Key_Insert) return true;
    }
    return TFCadModelo::eventFilter(watched, event);
}
