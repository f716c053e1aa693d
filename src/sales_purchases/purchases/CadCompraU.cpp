/*
 * Builds the purchase editor over one TBL_COMPRA header and its product lines, and handles
 * deleting a purchase and importing an NF-e into it. The constructor lays out header, upper tabs
 * and lower tabs, then wires lookups, lines and hand-offs to the widgets these steps created, so
 * their order matters. Header widgets edit qryTabela, while lines go through qryItensCompra and
 * the shared base; the totals come back from the database. An import posts header and lines as one
 * unit: it commits once at the end, or undoImport rolls it back and restores what the user had on
 * screen.
 */
#include "CadCompraU.h"

#include "CadItensCompraU.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "PurchaseDeletion.h"
#include "PurchaseHandOffs.h"
#include "PurchaseLineRules.h"

#include <QAbstractButton>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// TIPO and CODIGO first (CODIGO is the record key); the required fields in the order they are checked.
const QString kSelect =
    "select C.TIPO, C.CODIGO, C.CHNATUREZA_OP, C.CHFORNECEDOR, C.CHCONDPAG, C.CH_COD_VENDEDOR, C.NUM_NF, "
    "C.MODELO, C.SERIE, C.SUBSERIE, C.DATA, C.DT_FATURAMENTO, C.DATA_RECEBIMENTO, C.TIPO_COMPRA_NFENTRADA, "
    "C.CANCELADA, C.TIPO_DESC, C.CHUSUARIO, C.CHTRANSPORTADORA, C.MODFRETE_X02, C.OBS_DEVOLUCAO, "
    "C.INFCLP_Z03, C.PAG, C.DATAPAG, C.CHCOD_MOVIMENTO, C.CHNF_2, C.NFEDEL_CODIGO, C.NFEDEL_NNF_B08, "
    "C.IDNFE, C.NPROT, C.DHRECBTO, C.CHAVE_ACESSO, C.XML_NFE_ENTRADA, C.CRT_C21, C.VRETPIS, C.VRETCOFINS, "
    "C.VRETCSLL, C.VBCIRRF, C.VIRRF, C.VBCRETPREV, C.VRETPREV, C.VALOR_IPI, C.BASE_ICMS_ST, "
    "C.VALOR_ICMS_ST, C.VL_PIS, C.VL_COFINS, C.INC_PIS_COFINS_TOTAL, C.VLSEM_DESC, C.VL_DESC_FINAL, "
    "C.PERC_DESC_FINAL, C.VLCOM_DESC_PROD, C.VALOR_FRETE, C.VALOR_SEGURO, C.VALOR_OUTRAS_DESP, "
    "C.VLTOTAL_PROD, C.BASE_ICMS, C.VALOR_ICMS, C.TOTAL_NF, U.NOME AS LOGIN,\n"
    // the lines' import tax, which the total holds
    "(select coalesce(sum(I.P04_VII), 0) from TBL_ITENS_COMPRA I where I.CHCOMPRA = C.CODIGO) as VL_II\n"
    "from TBL_COMPRA C\n"
    "left outer join TBL_USUARIO U on U.CODIGO = C.CHUSUARIO\n"
    "Where C.Codigo = :cod";
const QString kNaturezas = "select CODIGO, CFOP || ' - ' || DESCRICAO AS DESCRICAO from TBL_NATUREZA_OP\n"
                           "where ATIVO='A'\norder by CFOP";
// Suppliers are the TBL_CLIENTE rows with TP_FORNECEDOR='S'. The aliases Codigo and Nome match the
// "Codigo;Nome" column list given to pesquisas, so rename them together.
const QString kPesquisaFornecedor = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                    "WHERE F.TP_FORNECEDOR='S' AND\rF.NOME LIKE %1\rORDER BY F.NOME";

// Kept by the database from the lines: read, never written.
const char* const kTotais[] = {"VLSEM_DESC",  "VL_DESC_FINAL", "PERC_DESC_FINAL",   "VLCOM_DESC_PROD",
                               "VALOR_FRETE", "VALOR_SEGURO",  "VALOR_OUTRAS_DESP", "VLTOTAL_PROD",
                               "BASE_ICMS",   "VALOR_ICMS",    "TOTAL_NF",          "VL_II"};

// The button takes no focus, so a click leaves it in the lines grid, whose focus the line buttons
// follow.
QToolButton* lineButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const EditorSpec& TFCadCompra::Spec() {
    static const EditorSpec spec{
        "Cadastro - Compras (Entrada Estoque)", 262, kSelect, "TBL_COMPRA", "CODIGO", "COD_COMPRA"};
    return spec;
}

// The base receives TIPO "I", TIPO_COMPRA_NFENTRADA "C" and the number prefix "CP-", in that
// order. The three build steps must run before the rest: they fill the widget pointers that the
// lookups, the line setup and the hand-offs use.
TFCadCompra::TFCadCompra() : TFCadCompraBase("I", "C", "CP-") {
    applySpec(Spec());
    buildHeader(corpo());
    buildUpperTabs(Panel2);
    buildLowerTabs(Panel2);
    pesquisas({edFornecedor, "edFornecedor", "CHFORNECEDOR", kPesquisaFornecedor, "Codigo;Nome", "NOME",
               "Fornecedores Selecionados", "Fornecedor", "TBL_CLIENTE", "NOME", "TFCadCliente",
               "FORNECEDOR"},
              "CHTRANSPORTADORA");
    // Needs DBGrid1 and the line buttons, which exist only once buildUpperTabs has run.
    setUpLines();
    // Receives the containers by pointer, so both tab builders must have run; before that these
    // members do not point at built tabs.
    Acoes = new PurchaseHandOffs(this, {pnMovimento, TabParcelas, TabAgenda, TabXml, pnBotoesItens});

    // The four entries marked true stand in the same order as their columns in kSelect; keep the
    // two lists in step. The carrier is the one entry marked false.
    Prepara_Campos({{"CHNATUREZA_OP", "Natureza da Op.", true},
                    {"CHFORNECEDOR", "Fornecedor", true},
                    {"CHCONDPAG", "Cond. de Pag.", true},
                    {"CH_COD_VENDEDOR", "Responsável  (Compras)", true},
                    {"CHTRANSPORTADORA", "CHTRANSPORTADORA", false}});
    // The flag also matters when an import fails: undoImport skips read-only fields, so it does
    // not try to write these totals back.
    for (const char* name : kTotais)
        field(name).ReadOnly = true;

    // The list is read in the header's own transaction, ibtTabela. FormShow opens it, not this
    // constructor.
    qryNatureza.setDatabase(&Modulo->Conect);
    qryNatureza.setTransaction(&ibtTabela);
    qryNatureza.setSQL(kNaturezas);
    cbNatureza->setListSource(&qryNatureza, "CODIGO", "DESCRICAO");
    followShownKey();
}

TFCadCompra::~TFCadCompra() = default;

// ---- layout ----

void TFCadCompra::buildHeader(QWidget* p) {
    FieldGrid g(p, &qryTabela);
    // Its title as the row's label and its choices on one frameless line: a titled box would make this row
    // twice as tall and leave the products grid too little room.
    rgTipo =
        g.add("Tipo de Entrada", new ui::DbRadioGroup(QString(), {"Inventário", "Consumo", "Estoque Inicial"},
                                                      {"I", "C", "E"}, 3));
    rgTipo->setFlat(true);
    rgTipo->layout()->setContentsMargins(0, 0, 0, 0);
    rgTipo->setObjectName("TIPO");
    // Captions and stored values pair by position: choosing "Consumo" writes "C". A new header
    // starts on "Inventário", because the constructor passes "I" as its TIPO.
    rgTipo->bind(&qryTabela, "TIPO");
    edCodigo = g.beside("Código", "CODIGO");
    Somente_Leitura(edCodigo);
    edNumNF = g.beside("Num. N.F.", "NUM_NF");
    QFont bold = edNumNF->font();
    bold.setBold(true);
    edNumNF->setFont(bold);
    g.beside("Modelo", "MODELO");
    g.beside("Série", "SERIE");
    g.beside("Sub-Série", "SUBSERIE");
    Somente_Leitura(g.field<ui::DbDateEdit>("Data Cadastro", "DATA"));
    edDtEmissao = g.beside<ui::DbDateEdit>("Dt. Emissão", "DT_FATURAMENTO");
    g.beside<ui::DbDateEdit>("Dt. Recebimento", "DATA_RECEBIMENTO");
    // LOGIN comes from the left join on TBL_USUARIO, not from TBL_COMPRA, so there is nothing to
    // write back. A purchase with no matching user still loads, with this field null.
    Somente_Leitura(g.beside("Usuário", "LOGIN"));
    edFornecedor = g.add("Fornecedor", new TLookupField(p));
    edVendedor = g.add("Responsável  (Compras)", new TLookupField(p), true);
    // The combo is only bound to its column here; its list is attached in the constructor, after
    // qryNatureza has its SQL.
    cbNatureza = g.add("Natureza da Op.", new ui::DbLookupCombo(p));
    cbNatureza->setObjectName("CHNATUREZA_OP");
    cbNatureza->bind(&qryTabela, "CHNATUREZA_OP");
    g.field("Chave de Acesso (ID da NF-e)", "IDNFE");
    g.beside("Protocolo uso (NF-e)", "NPROT");
    g.beside("Dt. Uso (NF-e)", "DHRECBTO");
}

void TFCadCompra::buildUpperTabs(QWidget* p) {
    // This call creates PageControl1 and runs buildProducts for its first page, so the addTab
    // calls below must come after it.
    abasSuperiores(
        p, [this] { return buildProducts(); }, "");

    TabXml = new QWidget;
    PageControl1->addTab(TabXml, "XML NFe");
    auto* memo = FieldGrid(TabXml, &qryTabela).field<ui::DbMemo>("", "XML_NFE_ENTRADA");
    // Typing is blocked on the memo and its link rather than on the query's field, unlike the
    // kTotais columns.
    memo->link().setReadOnly(true);
    memo->setReadOnly(true);

    // The page gets no content here; the constructor hands it to PurchaseHandOffs.
    TabAgenda = new QWidget;
    PageControl1->addTab(TabAgenda, "Agendamento (Lembretes)");
}

// Runs as a callback from abasSuperiores. Besides returning the page, it fills DBGrid1, the line
// buttons and pnBotoesItens, which the constructor's later steps depend on.
QWidget* TFCadCompra::buildProducts() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel("<b>Relação de Produtos da Entrada</b>", w));
    DBGrid1 = new ui::DbGrid(w);
    DBGrid1->setObjectName("DBGrid1");
    l->addWidget(DBGrid1);
    auto* buttons = new QHBoxLayout;
    pnBotoesItens = buttons;
    l->addLayout(buttons);
    sbIncluir = new QPushButton("Incluir", w);
    sbEditar = new QPushButton("Editar", w);
    sbExcluir = new QPushButton("Excluir", w);
    const struct {
        QAbstractButton* b;
        const char* name;
    } named[] = {{sbIncluir, "sbIncluir"}, {sbEditar, "sbEditar"}, {sbExcluir, "sbExcluir"}};
    for (const auto& n : named) {
        n.b->setObjectName(n.name);
        n.b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(n.b);
    }
    buttons->addStretch();
    SpeedButton1 = lineButton("|<", "SpeedButton1", w);
    SpeedButton2 = lineButton("<", "SpeedButton2", w);
    SpeedButton3 = lineButton(">", "SpeedButton3", w);
    SpeedButton4 = lineButton(">|", "SpeedButton4", w);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        buttons->addWidget(b);
    return w;
}

void TFCadCompra::buildLowerTabs(QWidget* p) {
    // The side panel gets stretch 1 and the totals stretch 4. The returned side is kept as
    // pnMovimento for the hand-offs; the first callback adds the total and the paid flag to it,
    // below the payment condition.
    pnMovimento = abasInferiores(
        p, 1,
        [this](FieldGrid& g) {
            edTotalNF = g.field<ui::DbCurrencyEdit>("Total Compra", "TOTAL_NF");
            Somente_Leitura(edTotalNF);
            cbPag = g.field<ui::DbCheckBox>("", "PAG");
            cbPag->setText("Pagou?");
        },
        [this](QWidget* mov) { return buildTotals(mov); }, 4);
}

QWidget* TFCadCompra::buildTotals(QWidget* p) {
    auto* w = new QWidget(p);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    // Lays out one row of amounts: captions in grid row 0, editors in row 1, with a sign in its
    // own column before each term after the first. Seven terms with six signs fill columns 0 to
    // 12; nine terms with no signs fill columns 0 to 8. An editor is read-only unless its column
    // is listed in typed.
    auto group = [&](const QString& title, const QList<std::pair<QString, QString>>& terms,
                     const QStringList& signs, const QStringList& typed) {
        auto* box = new QGroupBox(title, w);
        col->addWidget(box);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 4);
        int c = 0;
        for (int i = 0; i < terms.size(); ++i) {
            if (i > 0 && i - 1 < signs.size()) grid->addWidget(new QLabel(signs[i - 1], box), 1, c++);
            grid->addWidget(new QLabel(terms[i].first, box), 0, c);
            auto* e = new ui::DbCurrencyEdit(box);
            // The column name doubles as the object name, and the apportioning buttons below find
            // their editor by it.
            e->setObjectName(terms[i].second);
            e->bind(&qryTabela, terms[i].second);
            if (!typed.contains(terms[i].second)) Somente_Leitura(e);
            grid->addWidget(e, 1, c++);
        }
        return box;
    };
    // The signs are labels that spell out the sum; nothing is calculated here. For example, 100 -
    // 10 = 90, then + 5 + 2 + 3 = 100 as the total without taxes.
    group("Total S/ Tributos",
          {{"Vl. S/ Desc.", "VLSEM_DESC"},
           {"Vl. Desc.", "VL_DESC_FINAL"},
           {"Vl. C/ Desc.", "VLCOM_DESC_PROD"},
           {"Vl. Frete", "VALOR_FRETE"},
           {"Vl. Seguro", "VALOR_SEGURO"},
           {"Vl. Outras Desp.", "VALOR_OUTRAS_DESP"},
           {"Vl. Total S/Tributos", "VLTOTAL_PROD"}},
          {"-", "=", "+", "+", "+", "="}, {});
    // These five are header columns the user fills in. None of them is in kTotais, so their fields
    // stay writable; a column moved into that list must leave this one.
    const QStringList typed{"VL_PIS", "VL_COFINS", "VALOR_IPI", "BASE_ICMS_ST", "VALOR_ICMS_ST"};
    group("Total C/ Tributos",
          {{"Base ICMS", "BASE_ICMS"},
           {"Valor ICMS", "VALOR_ICMS"},
           {"Vl. PIS", "VL_PIS"},
           {"Vl. COFINS", "VL_COFINS"},
           {"Valor IPI", "VALOR_IPI"},
           {"Base ICMS ST", "BASE_ICMS_ST"},
           {"Valor ICMS ST", "VALOR_ICMS_ST"},
           {"Vl. Imp. Importação", "VL_II"},
           {"Vl. Total C/Tributos", "TOTAL_NF"}},
          {}, typed);
    auto* inc = new ui::DbCheckBox(w);
    inc->setObjectName("INC_PIS_COFINS_TOTAL");
    inc->setText("Inc PIS/COFINS Total");
    inc->setToolTip("Inclui PIS, COFINS no total da NF");
    inc->bind(&qryTabela, "INC_PIS_COFINS_TOTAL");

    // The header amounts are the lines' shares: typed here, spread over the lines.
    auto* rateio = new QHBoxLayout;
    const QString semLinhas = "Deve possuir itens de Relação de produtos da Entrada!!!";
    const struct {
        const char* caption;
        const char* name;
        const char* hint;
        Rateio r;
    } botoes[] = {
        {"Desc.",
         "sb_vldesc",
         "Insere Vl. Desc.",
         {"vldesc", "VL_DESC_FINAL", "Vl. Desc.", "TBL_ITENS_COMPRA", "CHCOMPRA", semLinhas}},
        {"Frete",
         "sb_vlfrete",
         "Insere Vl. Frete",
         {"vlfrete", "VALOR_FRETE", "Vl. Frete", "TBL_ITENS_COMPRA", "CHCOMPRA", semLinhas}},
        {"Seguro",
         "sb_vlseguro",
         "Insere Vl. Seguro",
         {"vlseguro", "VALOR_SEGURO", "Vl. Seguro", "TBL_ITENS_COMPRA", "CHCOMPRA", semLinhas}},
        {"Outras",
         "sb_vloutras",
         "Insere Vl. Outras Despesas",
         {"vloutras", "VALOR_OUTRAS_DESP", "Vl. Outras Desp.", "TBL_ITENS_COMPRA", "CHCOMPRA", semLinhas}},
    };
    for (const auto& b : botoes) {
        auto* bt = new QPushButton(b.caption, w);
        bt->setObjectName(b.name);
        bt->setToolTip(b.hint);
        bt->setFocusPolicy(Qt::NoFocus);
        rateio->addWidget(bt);
        // findChild searches by the column name set in group(), so both groups must be built
        // first, otherwise it returns null. The target editors are read-only, which leaves these
        // buttons as the way to enter the amounts.
        Liga_Rateio(bt, w->findChild<QWidget*>(b.r.coluna), "TFCadDescCompra", b.r);
    }
    rateio->addStretch();
    // On the buttons' line, below the taxed total it changes: a line of its own would push the products
    // grid under the editor's fold.
    rateio->addWidget(inc);
    col->addLayout(rateio);
    return w;
}

void TFCadCompra::setUpLines() {
    // The base name must be qualified: this class's setUpLines without parameters hides the base
    // overload that takes the columns.
    TFCadCompraBase::setUpLines({{"REFERENCIA", "Ref."},
                                 {"PRODUTO", "Produto"},
                                 {"DESC_NCMSH", "NCMSH"},
                                 {"DESC_CST", "CST"},
                                 {"DESC_CFOP", "CFOP"},
                                 {"SIGLA", "Un."},
                                 {"QTD", "Qtd."},
                                 {"VL_UNIT", "Vl. Unit."},
                                 {"VLSEM_DESC", "Vl. S/Desc."},
                                 {"VL_DESC", "Vl. Desc."},
                                 {"VLCOM_DESC", "Vl. C/Desc."},
                                 {"VL_BASE_ICMS", "B. Icms"},
                                 {"VL_ICMS", "Vl. Icms"},
                                 {"PORC_ICMS", "%ICMS"},
                                 {"PORC_IPI", "%IPI"},
                                 {"O14_VIPI", "Vl. IPI"}});
    // Draws the whole cell itself, white bold text on red, to make the discounted value stand out.
    // The text is inset by 2 pixels on each side and right-aligned like an amount.
    DBGrid1->setCellPainter("VLCOM_DESC", [](QPainter* p, const QRect& r, const QString& text) {
        p->fillRect(r, Qt::red);
        QFont f = p->font();
        f.setBold(true);
        p->setFont(f);
        p->setPen(Qt::white);
        p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        return true;
    });
}

// ---- showing ----

void TFCadCompra::FormShow() {
    // Closing and reopening re-reads the list at each showing, so operations added or deactivated
    // meanwhile are reflected. It runs before the base shows the header, whose combo draws on this
    // list.
    qryNatureza.Close();
    qryNatureza.Open();
    TFCadCompraBase::FormShow();
}

void TFCadCompra::FormClose() {
    TFCadDocumento::FormClose();
    Acoes->Fecha();
}

void TFCadCompra::documentoMostrado() {
    Acoes->Documento_Mostrado();
}

void TFCadCompra::abreDialogoLinha() {
    Abre_Form(createForm<TFCadItensCompra>(this, this), 2);
}

// ---- deletion ----

void TFCadCompra::acExcluirExecute() {
    // A header being inserted or edited counts as no record, so codigo becomes 0 and the method
    // stops at the message below, before anything is deleted.
    const bool hasRecord = qryTabela.Active() && !qryTabela.IsEmpty() && !isEditing();
    const int codigo = hasRecord ? codigoCompra() : 0;
    PurchaseDeletion deletion(codigo);
    if (!deletion.confirm(this)) return;
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) return;
    if (codigo == 0) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        return;
    }
    // The last gate before the database is touched: the action must still be enabled and the user
    // must confirm.
    if (!acExcluir->isEnabled() || !confirmaExclusao()) return;
    try {
        // On a database refusal the user gets the reason and the method returns before the commit,
        // leaving the shown record open.
        deletion.execute();
    } catch (const db::DbError& e) {
        reportDeleteRefusal(e);
        return;
    }
    commitRetaining();
    // Reopening with the deleted key finds no row, which empties the editor. Clearing Chave_Salva
    // drops the saved key, since it could point at the purchase just removed.
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(codigo);
    qryTabela.Open();
    Chave_Salva = 0;
    Registro_Alterado = 1;
}

// ---- import of a supplier's XML note ----

bool TFCadCompra::Grava_Importacao(const NfeColumns& header, const QList<NfeColumns>& lines) {
    // State, key and field values are captured before anything changes, because undoImport
    // rebuilds the screen from them. A header not yet posted has code 0, which is kept as a null
    // key.
    const db::DataSetState state = qryTabela.State();
    const QVariant key = codigoCompra() != 0 ? QVariant(codigoCompra()) : QVariant();
    QVariantList shown;
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        shown << qryTabela.Fields(i).Value();
    // Text is cut to the column's size so that a long value from the note does not make the post
    // fail: with size 60, a 75-character name keeps its first 60. Only Char and VarChar fields are
    // cut; other types, such as long text, receive the value whole.
    auto assign = [](db::Query& q, const NfeColumn& c) {
        db::Field& f = q.FieldByName(c.name);
        const bool cut = c.value.typeId() == QMetaType::QString && f.Size() > 0 &&
                         (f.DataType() == db::FieldType::Char || f.DataType() == db::FieldType::VarChar);
        f.setValue(cut ? QVariant(c.value.toString().left(f.Size())) : c.value);
    };
    // Commits earlier work first, so that the rollback in undoImport goes back exactly to this
    // point and discards only the import.
    commitRetaining();
    // Holds back the commit of each single post. It is reset on both the success and the failure
    // path, otherwise later ordinary posts would keep waiting for an import to end.
    importando_ = true;
    try {
        if (!isEditing()) qryTabela.Edit();
        for (const NfeColumn& c : header)
            assign(qryTabela, c);
        // The header goes first because the lines refer to it through CHCOMPRA; reopenLines then
        // opens the lines on its key, ready for the appends.
        qryTabela.Post();
        reopenLines();
        for (const NfeColumns& line : lines) {
            qryItensCompra.Append();
            for (const NfeColumn& c : line)
                assign(qryItensCompra, c);
            // Each line is posted separately through the purchase line rules. If one is refused,
            // the exception undoes the header and the lines already posted too.
            qryItensCompra.Post();
        }
        importando_ = false;
        commitRetaining();
    } catch (...) {
        importando_ = false;
        // The undo runs for every exception, and the rethrow then sorts them: EAbort ends quietly
        // with false, anything else travels on to the caller.
        undoImport(state, key, shown);
        try {
            throw;
        } catch (const db::EAbort&) {
            return false;
        }
    }
    Registro_Alterado = 1;
    if (Estado_Lista) Estado_Lista->Lista_Registro_Salvo = "S";
    Chave_Salva = keyField().Value();
    Cod_Registro = keyField().Value();
    // The header was posted before its lines, and the database derives the totals from those
    // lines, so the document is read again to show them.
    Rele_Documento();
    reopenLines();
    return true;
}

// Puts the editor back as it was before the import: drops pending edits, rolls back, reopens the
// old key, re-enters the old state and restores the values the user had typed. Cancelling comes
// first so that no half-made record outlives the rollback.
void TFCadCompra::undoImport(db::DataSetState state, const QVariant& key, const QVariantList& shown) {
    if (qryItensCompra.Active() && qryItensCompra.State() != db::DataSetState::Browse)
        qryItensCompra.Cancel();
    if (isEditing()) qryTabela.Cancel();
    Modulo->Controla_Transacao(ibtTabela, TransactionAction::RollbackRetaining);
    forgetInsertion();
    qryTabela.Close();
    // A null key matches no row in the select, so a purchase that was never saved reopens empty,
    // ready for the Append below.
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
    // Browse needs no further step. Edit is resumed only if the row was found again.
    if (state == db::DataSetState::Insert)
        qryTabela.Append();
    else if (state == db::DataSetState::Edit && !qryTabela.IsEmpty())
        qryTabela.Edit();
    if (isEditing())
        for (int i = 0; i < qryTabela.FieldCount() && i < shown.size(); ++i) {
            db::Field& f = qryTabela.Fields(i);
            // Restores only what differs, so untouched fields are not written: if the row holds
            // NUM_NF 120 and the user had typed 123, just 123 is set. The origin test leaves out
            // LOGIN, which belongs to the user table. Matching by index works because the same
            // select is reopened.
            if (!f.ReadOnly && f.Origin() == "TBL_COMPRA" && f.Value() != shown[i]) f.setValue(shown[i]);
        }
    // The key may equal the one shown before the import, which would not count as a change, yet
    // the lines must be re-read to drop the rolled-back ones.
    showKeyAgain();
}
