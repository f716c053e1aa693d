/*
 * Editor of one TBL_COMPRA record, which is either a return of goods or an entry, with its product
 * lines, totals, installments, reminders and fiscal note. The constructor builds the controls
 * first and then hands the finished buttons, labels and tabs to three helpers: Movimento,
 * Lembretes and NFe. Each document shown is passed on to them by documentoMostrado. The totals are
 * only displayed here; the amounts to be spread over the lines go through a separate dialog.
 */
#include "CadCompra_nfeU.h"

#include "CadItensCompra_nfeU.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "PurchaseDeletion.h"
#include "PurchaseLineRules.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// TIPO and CODIGO first (CODIGO is the record key); the required fields in the order they are checked.
const QString kSelect =
    "select C.TIPO, C.CODIGO, C.CHFORNECEDOR, C.CHCONDPAG, C.CH_COD_VENDEDOR, C.TIPO_COMPRA_NFENTRADA, "
    "C.NUM_NF, C.DATA, C.DATA_RECEBIMENTO, C.DT_FATURAMENTO, C.CHUSUARIO, C.CANCELADA, "
    "C.TIPO_DESC, C.PAG, C.DATAPAG, C.CHCOD_MOVIMENTO, C.OBS_DEVOLUCAO, C.INFCLP_Z03, C.MODFRETE_X02, "
    "C.CHTRANSPORTADORA, C.CHNF_2, C.NFEDEL_CODIGO, C.NFEDEL_NNF_B08, C.MODELO, C.SERIE, C.SUBSERIE, "
    "C.CHNATUREZA_OP, C.CHAVE_ACESSO, C.VL_PIS, C.VL_COFINS, C.INC_PIS_COFINS_TOTAL, C.NPROT, C.DHRECBTO, "
    "C.VRETPIS, C.VRETCOFINS, C.VRETCSLL, C.VBCIRRF, C.VIRRF, C.VBCRETPREV, C.VRETPREV, C.IDNFE, "
    "C.XML_NFE_ENTRADA, C.CRT_C21, C.VLSEM_DESC, C.VL_DESC_FINAL, C.PERC_DESC_FINAL, C.VLCOM_DESC_PROD, "
    "C.VALOR_FRETE, C.VALOR_SEGURO, C.VALOR_OUTRAS_DESP, C.VLTOTAL_PROD, C.BASE_ICMS, C.VALOR_ICMS, "
    "C.BASE_ICMS_ST, C.VALOR_ICMS_ST, C.VALOR_IPI, C.TOTAL_NF, U.NOME AS LOGIN\n"
    "from TBL_COMPRA C\n"
    "LEFT OUTER JOIN TBL_USUARIO U ON (U.CODIGO=C.CHUSUARIO)\n"
    "Where C.Codigo = :cod";
// Any contact may be the other party.
const QString kPesquisaContato = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\rWHERE \r"
                                 "F.NOME LIKE %1\rORDER BY F.NOME";
// Shared by the four spread buttons as their message for a document without lines, since there is
// then nothing to spread an amount over.
const QString kSemLinhas = "Deve possuir itens de Relação de produtos da Entrada!!!";
// Class name under which Registra_Fiscal registers the spread dialog; the two must stay equal.
const QString kRateio = "TFCadDescCompra_nfe";

// Kept by the database from the lines: read, never written.
const char* const kTotais[] = {"VLSEM_DESC",  "VL_DESC_FINAL", "PERC_DESC_FINAL",   "VLCOM_DESC_PROD",
                               "VALOR_FRETE", "VALOR_SEGURO",  "VALOR_OUTRAS_DESP", "VLTOTAL_PROD",
                               "BASE_ICMS",   "VALOR_ICMS",    "BASE_ICMS_ST",      "VALOR_ICMS_ST",
                               "VALOR_IPI",   "TOTAL_NF"};

// A picture button of the lines' strip.
QToolButton* stripButton(QWidget* parent, const QString& name, const QString& text, const QString& hint,
                         QStyle::StandardPixmap picture) {
    // The parent owns the button. It is only created here, with no click handler.
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setAutoRaise(true);
    // A click does not take the focus from the grid or from the field being edited, and Tab skips
    // the button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* pushButton(QWidget* parent, const QString& name, const QString& text, const QString& hint = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    // As with the strip buttons, a click leaves the focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Given both to the base class and to the movement helper, so the two use the same document
// prefix.
const QString TFCadCompra_nfe::kPrefixo = "DEV-";

// Built once, on the first call, and shared by every window of this class. The movement and NF-e
// settings take their screen number from it, so it is written in one place.
const EditorSpec& TFCadCompra_nfe::Spec() {
    static const EditorSpec spec{
        "Cadastro - Devolução mercadorias / Entrada", 258, kSelect, "TBL_COMPRA", "CODIGO", "COD_COMPRA"};
    return spec;
}

// The order matters. The lookup needs edFornecedor from the header, and the hand-offs need the
// buttons, labels and tabs made by the two tab builders. Building them earlier would pass on
// pointers not yet set.
TFCadCompra_nfe::TFCadCompra_nfe() : TFCadCompraBase("D", "N", kPrefixo) {
    applySpec(Spec());
    buildHeader(corpo());
    buildUpperTabs(Panel2);
    buildLowerTabs(Panel2);
    pesquisas({edFornecedor, "edFornecedor", "CHFORNECEDOR", kPesquisaContato, "Codigo;Nome", "NOME",
               "Clientes / Fornecedores Selecionados", "Cliente / Fornecedor", "TBL_CLIENTE", "NOME",
               "TFCadCliente", "CLIENTE"},
              "Transportadora");
    setUpLines();
    setUpHandOffs();

    Prepara_Campos({{"CHFORNECEDOR", "Cliente / Fornecedor", true},
                    {"CHCONDPAG", "Cond. de Pag.", true},
                    {"CH_COD_VENDEDOR", "Responsável  (Compras)", true},
                    {"CHTRANSPORTADORA", "Transportadora", false}});
    // Set on the dataset fields and not just on the controls, so the rule also covers the totals
    // shown in more than one place.
    for (const char* name : kTotais)
        field(name).ReadOnly = true;
    // Stays last: a document shown from here on reaches documentoMostrado, which uses all three
    // helpers without checking that they exist.
    followShownKey();
}

TFCadCompra_nfe::~TFCadCompra_nfe() = default;

// ---- layout ----

void TFCadCompra_nfe::buildHeader(QWidget* p) {
    FieldGrid g(p, &qryTabela);
    // Captions and stored values pair up by position: "Devolução" writes D and "Entrada" writes V.
    // Reordering one list without the other would swap the meaning of the records.
    rgTipo = g.add("", new ui::DbRadioGroup(" Tipo de Entrada ", {"Devolução", "Entrada"}, {"D", "V"}, 2));
    rgTipo->setObjectName("TIPO");
    rgTipo->bind(&qryTabela, "TIPO");
    Somente_Leitura(g.beside("Código", "CODIGO"));
    Somente_Leitura(g.beside<ui::DbDateEdit>("Data Cadastro", "DATA"));
    edDtFaturamento = g.beside<ui::DbDateEdit>("Dt. Faturamento", "DT_FATURAMENTO");
    Somente_Leitura(g.beside("Usuário", "LOGIN"));
    // Only placed here; the constructor's pesquisas call ties it to CHFORNECEDOR and gives it its
    // search.
    edFornecedor = g.add("Cliente / Fornecedor", new TLookupField(p));
    edVendedor = g.add("Responsável  (Compras)", new TLookupField(p), true);
    g.field("Informações (Devolução)", "OBS_DEVOLUCAO");
}

void TFCadCompra_nfe::buildUpperTabs(QWidget* p) {
    // The base class gets a function rather than a finished widget, and calls it to fill the
    // products tab. PageControl1 is used right after, so this call must come first.
    abasSuperiores(
        p, [this] { return buildProducts(); }, "Transportadora");

    // Left empty here; setUpHandOffs gives the tab to DocumentReminders, which fills it.
    TabAgenda = new QWidget;
    PageControl1->addTab(TabAgenda, "Agendamento (Lembretes)");
}

// Creates the strip and the grid and keeps them in members, but connects nothing: neither the
// clicks nor the columns are set here. The columns come later, from setUpLines.
QWidget* TFCadCompra_nfe::buildProducts() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* strip = new ui::GradientHeader("Relação de Produtos da Entrada", w);
    l->addWidget(strip);
    auto* buttons = new QHBoxLayout(strip);
    // The buttons lie on the title strip itself; the left margin keeps them clear of its caption.
    buttons->setContentsMargins(260, 0, 4, 0);
    buttons->addStretch();
    SpeedButton1 = stripButton(strip, "SpeedButton1", "|<", "Primeiro", QStyle::SP_MediaSkipBackward);
    SpeedButton2 = stripButton(strip, "SpeedButton2", "<", "Anterior", QStyle::SP_MediaSeekBackward);
    SpeedButton3 = stripButton(strip, "SpeedButton3", ">", "Próximo", QStyle::SP_MediaSeekForward);
    SpeedButton4 = stripButton(strip, "SpeedButton4", ">|", "Último", QStyle::SP_MediaSkipForward);
    sbIncluir =
        stripButton(strip, "sbIncluir", "Incluir", "Incluir (Ctrl+N)", QStyle::SP_FileDialogNewFolder);
    sbEditar = stripButton(strip, "sbEditar", "Editar", "Editar (Ctrl+E)", QStyle::SP_FileDialogDetailedView);
    sbExcluir = stripButton(strip, "sbExcluir", "Excluir", "Excluir (Ctrl+D)", QStyle::SP_TrashIcon);
    // This order is the order on screen.
    for (QWidget* b : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                                      sbIncluir, sbEditar, sbExcluir})
        buttons->addWidget(b);
    DBGrid1 = new ui::DbGrid(w);
    DBGrid1->setObjectName("DBGrid1");
    l->addWidget(DBGrid1);
    return w;
}

void TFCadCompra_nfe::buildLowerTabs(QWidget* p) {
    // Both parts are again passed as functions: buildSide fills the field grid it is given, while
    // buildTotals returns the box it made.
    abasInferiores(
        p, 2, [this](FieldGrid& g) { buildSide(g); }, [this](QWidget* mov) { return buildTotals(mov); }, 3);
}

void TFCadCompra_nfe::buildSide(FieldGrid& g) {
    QWidget* side = g.body();
    cbPag = g.field<ui::DbCheckBox>("", "PAG");
    cbPag->setText("Pagou?");
    auto* botoes = new QWidget(side);
    auto* bl = new QHBoxLayout(botoes);
    bl->setContentsMargins(0, 0, 0, 0);
    // Neither button does anything yet; setUpHandOffs passes sbNF to the NF-e helper and
    // sbMovimento to the movement helper.
    sbNF = pushButton(botoes, "sbNF", "Gerar N.F.");
    sbMovimento = pushButton(botoes, "sbMovimento", "Gera Mov.", "Gerar ou Abrir Movimento Financeiro.");
    bl->addWidget(sbNF);
    bl->addWidget(sbMovimento);
    edTotalNF = new ui::DbCurrencyEdit(botoes);
    edTotalNF->setObjectName("edTotalNF");
    // The same column is shown again in the totals box. Both controls are bound to qryTabela, so
    // they follow the record together.
    edTotalNF->bind(&qryTabela, "TOTAL_NF");
    Somente_Leitura(edTotalNF);
    QFont grande = edTotalNF->font();
    grande.setBold(true);
    // Scales the current size instead of fixing one: 10 points become 14.
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    edTotalNF->setFont(grande);
    bl->addWidget(edTotalNF);
    g.add("", botoes);
    // The starting text is that of a document with no movement. The label goes to MovementHandOff,
    // as pnNFe goes to GeraNFeOrigem.
    pnMovimento = new QLabel("Movimentação Financeira não Gerada", side);
    pnMovimento->setObjectName("pnMovimento");
    pnMovimento->setAlignment(Qt::AlignCenter);
    g.add("", pnMovimento);
    pnNFe = new QLabel("NFe não gerada", side);
    pnNFe->setObjectName("pnNFe");
    pnNFe->setAlignment(Qt::AlignCenter);
    g.add("", pnNFe);
}

QWidget* TFCadCompra_nfe::buildTotals(QWidget* p) {
    auto* box = new QGroupBox("Totalização da Entrada / Devolução", p);
    auto* grid = new QGridLayout(box);
    int row = 0;
    Monta_Soma(
        grid, row,
        {{"Vl. S/ Desc.", "VLSEM_DESC"}, {"Vl. Desc.", "VL_DESC_FINAL"}, {"Vl. C/ Desc.", "VLCOM_DESC_PROD"}},
        "-");
    // Monta_Soma moves row past what it drew, so the expenses start below it: labels on this row,
    // amounts on the next and the spread buttons on the third.
    const int segunda = row;
    const QList<std::pair<QString, QString>> despesas = {{"Vl. Frete", "VALOR_FRETE"},
                                                         {"Vl. Seguro", "VALOR_SEGURO"},
                                                         {"Vl. Outras Desp.", "VALOR_OUTRAS_DESP"}};
    int col = 0;
    for (const auto& [rotulo, coluna] : despesas) {
        grid->addWidget(new QLabel(rotulo, box), segunda, col);
        auto* e = new ui::DbCurrencyEdit(box);
        // The column name doubles as the object name, and the spread buttons below find their
        // amount by it.
        e->setObjectName(coluna);
        e->bind(&qryTabela, coluna);
        Somente_Leitura(e);
        grid->addWidget(e, segunda + 1, col);
        // Steps by two, so the expenses take columns 0, 2 and 4 and the total lands on 6. The
        // button row then spans col + 1 = 7 columns, the full width.
        col += 2;
    }
    grid->addWidget(new QLabel("Total Venda", box), segunda, col);
    auto* total = new ui::DbCurrencyEdit(box);
    total->setObjectName("TOTAL_NF");
    total->bind(&qryTabela, "TOTAL_NF");
    Somente_Leitura(total);
    grid->addWidget(total, segunda + 1, col);

    // Each amount is spread over the lines by its dialog, also on a key typed in the amount.
    auto* rateio = new QHBoxLayout;
    const struct {
        const char* name;
        const char* hint;
        Rateio r;
    } botoes[] = {
        {"sb_vldesc",
         "Insere Vl. Desc.",
         {"vldesc", "VL_DESC_FINAL", "Vl. Desc.", "TBL_ITENS_COMPRA", "CHCOMPRA", kSemLinhas}},
        {"sb_vlfrete",
         "Insere Vl. Frete",
         {"vlfrete", "VALOR_FRETE", "Vl. Frete", "TBL_ITENS_COMPRA", "CHCOMPRA", kSemLinhas}},
        {"sb_vlseguro",
         "Insere Vl. Seguro",
         {"vlseguro", "VALOR_SEGURO", "Vl. Seguro", "TBL_ITENS_COMPRA", "CHCOMPRA", kSemLinhas}},
        {"sb_vloutras",
         "Insere Vl. Outras Despesas",
         {"vloutras", "VALOR_OUTRAS_DESP", "Vl. Outras Desp.", "TBL_ITENS_COMPRA", "CHCOMPRA", kSemLinhas}},
    };
    for (const auto& b : botoes) {
        QPushButton* bt = pushButton(box, b.name, b.r.rotulo, b.hint);
        rateio->addWidget(bt);
        Rateios << bt;
        // The amount control is looked up by object name within the box, so it has to exist before
        // this loop. For the discount that is the VL_DESC_FINAL control of the first row. A
        // renamed control would be found as null without a compile error.
        Liga_Rateio(bt, box->findChild<QWidget*>(b.r.coluna), kRateio, b.r);
    }
    rateio->addStretch();
    grid->addLayout(rateio, segunda + 2, 0, 1, col + 1);
    return box;
}

void TFCadCompra_nfe::setUpLines() {
    // The base class must be named: this method has the same name and hides the one that takes the
    // columns.
    TFCadCompraBase::setUpLines({{"CODIGO", "Cód.Prod."},
                                 {"PRODUTO", "Produto"},
                                 {"SIGLA", "Un."},
                                 {"QTD", "Qtd."},
                                 {"VL_UNIT", "Vl. Unit."},
                                 {"VL_DESC", "Vl. Desc."},
                                 {"VL_FRETE", "Vl. Frete"},
                                 {"VL_SEGURO", "Vl. Seguro"},
                                 {"VL_OUTRASDESPESAS", "Vl. Outras"},
                                 {"VLTOTAL", "Vl. Total"}});
}

void TFCadCompra_nfe::setUpHandOffs() {
    // The installments tab: the grid, and beside it the note and "Excluir Parcelas".
    auto* parcelas = new QHBoxLayout(TabParcelas);
    auto* grade = new QWidget(TabParcelas);
    // The layout belongs to the widget it is created on. It stays empty here and receives the
    // installments grid from the movement helper.
    new QVBoxLayout(grade);
    auto* lado = new QWidget(TabParcelas);
    auto* col = new QVBoxLayout(lado);
    col->addWidget(new QLabel("Parcelas da movimentação\ngeradas a partir\ndesta compra", lado));
    sbApagaParc =
        pushButton(lado, "sbApagaParc", "Excluir Parcelas", "Excluir Parcelas Geradas na Movimentação");
    col->addWidget(sbApagaParc);
    col->addStretch();
    // The stretch gives the spare width to the grid; the side column keeps its natural size.
    parcelas->addWidget(grade, 1);
    parcelas->addWidget(lado);

    // Describes this document to the shared movement code: where it is stored, and which columns
    // hold its amount and its contact. The amount is TOTAL_NF, the total the database keeps.
    MovementHandOffConfig mov;
    mov.tela = Spec().screen;
    mov.origem = kOrigem;
    mov.tipoDC = "D";
    mov.prefixoDoc = kPrefixo;
    mov.tabela = "TBL_COMPRA";
    mov.colValor = "TOTAL_NF";
    mov.colContato = "CHFORNECEDOR";
    mov.documento = "da entrada / devolução";
    mov.baixaPaga = false;
    mov.escondeNavegacao = false;
    // Called with the document's code when the text is needed: 57 gives "Devolução mercadoria /
    // Entrada Nº. 57".
    mov.historico = [](int codigo) {
        return QString::fromUtf8("Devolução mercadoria / Entrada Nº. ") + QString::number(codigo);
    };
    // The billing date stays open with a movement; the condition is the movement's.
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, pnMovimento, grade,
                                    QList<QWidget*>{edCondPag});
    // The grid belongs to the helper, so its columns can only be set once the helper exists.
    Movimento->grdParcelas->setColumns({{"COD_MOVIMENTO", "Cód. Movimento"},
                                        {"NUM_DOC", "Num. Doc."},
                                        {"PARCELA", "Parcela"},
                                        {"BAIXA", "Baixado"},
                                        {"DT_BAIXA", "Dt. Baixa"},
                                        {"DT_VENCIMENTO", "Dt. Vencimento"},
                                        {"VALOR_TOTAL", "Vl. Total"}});

    DocumentRemindersConfig agenda;
    // The same origin value as the movement's, so reminders and installments refer to the same
    // kind of document.
    agenda.origem = kOrigem;
    agenda.colCliente = "CHFORNECEDOR";
    Lembretes = new DocumentReminders(this, agenda, TabAgenda);
    Lembretes->header->setCaption("Agendamento (Lembretes)");

    NFeRequestConfig nfe;
    nfe.tela = Spec().screen;
    nfe.semMovimento = "Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da Venda!!!";
    // :DOC stands for the document's code. When the query finds no product, semLinhas is the
    // message that applies.
    nfe.linhasSql = "select CHPRODUTO from TBL_ITENS_COMPRA where CHCOMPRA = :DOC order by CODIGO";
    nfe.semLinhas = "Nenhum produto da venda inserido  - Deve ter ao menos um produto inserido na venda!!!";
    nfe.origem = "C";
    nfe.colCliente = "CHFORNECEDOR";
    NFe = new GeraNFeOrigem(this, nfe, sbNF, pnNFe);

    // The windows of the movement and the fiscal note come with their registration.
    auto atualiza = [this] {
        // Each button depends on the window it opens being registered; until then it stays
        // disabled instead of failing on a click.
        sbMovimento->setEnabled(FormRegistry::has("TFCadMovimento"));
        sbNF->setEnabled(FormRegistry::has(GeraNFeOrigem::kEditor));
    };
    // Sets the state for the windows already registered; the watch below repeats it when the
    // registry changes, so an open editor catches up.
    atualiza();
    FormRegistry::watch(this, atualiza);
}

// ---- showing ----

void TFCadCompra_nfe::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
}

void TFCadCompra_nfe::documentoMostrado() {
    // Each helper keeps its own view of the document, and one left out here would go on showing
    // the previous record. A new helper needs a line here too.
    Movimento->Documento_Mostrado();
    Lembretes->Documento_Mostrado();
    NFe->Documento_Mostrado();
}

// ---- lines ----

void TFCadCompra_nfe::abreDialogoLinha() {
    // The line dialog is named by its type, unlike the spread dialog, which is passed as a class
    // name in kRateio.
    Abre_Form(createForm<TFCadItensCompra_nfe>(this, this), 2);
}

void TFCadCompra_nfe::Rele_Documento() {
    // the header read again re-reads the lines: the chosen line stays chosen
    const QVariant linha = currentLine();
    // The chosen line's code has to be taken before this call, because the reload moves the cursor
    // of the lines.
    TFCadDocumento::Rele_Documento();
    // Does nothing when no line was chosen before or when the reload left the lines closed.
    if (linha.isValid() && qryItensCompra.Active()) qryItensCompra.Locate("CODIGO", linha);
}

// ---- deletion ----

void TFCadCompra_nfe::acExcluirExecute() {
    const int codigo = codigoDocumento();
    // Both steps below share this object, so the deletion that was confirmed is the one carried
    // out. They capture it by reference and must run before this method returns.
    PurchaseDeletion deletion(codigo);
    // every question and refusal before anything is written
    Exclui_Documento(
        [&] { return deletion.confirm(this) && Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos); },
        [&] { deletion.execute(); });
}
