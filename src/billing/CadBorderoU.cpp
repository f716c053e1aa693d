/*
 * Edits a borderô with its titles, account items, notes, reminders and payment forms, and starts
 * validation, printing and mail requests. The work runs through one BorderoSessao, built on this
 * form's transaction and qryTabela, whose queries feed both grids and the contract boxes. Watchers
 * set in the constructor react to a new record or key by reopening the lists and refilling the
 * boxes, and applyState then sets the buttons and locks the header. Adding or removing a title or
 * item first saves a pending edit, refuses a validated borderô, and ends with a commit and a fresh
 * read. Validating just sets a flag on the row in edit; a later save stores it.
 */
#include "CadBorderoU.h"

#include "BorderoEnvio.h"
#include "BorderoFormasPagU.h"
#include "BorderoImpressao.h"
#include "BorderoSessao.h"
#include "Clock.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "ImpBorderoContratanteItensU.h"
#include "ImpBorderoContratanteU.h"
#include "ImpBorderoInternoU.h"
#include "LookupFieldU.h"
#include "LtModeloU.h"
#include "ModuloU.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "RotinasU.h"
#include "SiblingPrograms.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QAction>
#include <QColor>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Titles: settled ones (cheque "OK") on the light 3-D colour, open ones ("AB") on white.
class FbTitulosModel : public ui::QueryTableModel {
public:
    using ui::QueryTableModel::QueryTableModel;
    // Replaces the background role for two SITUACAO values. Other roles and other situations, such
    // as an empty one, fall through to the base model.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.isValid() && role == Qt::BackgroundRole) {
            const QString situacao = value(index.row(), "SITUACAO").toString();
            if (situacao == "OK") return TFLtModelo::Cor3DClara();
            if (situacao == "AB") return QColor(Qt::white);
        }
        return ui::QueryTableModel::data(index, role);
    }
};

const int kFbOrigemAgenda = 9;
// These two names are looked up in FormRegistry at run time, so this form needs no include of the
// windows. Where a class is not registered, applyState disables the buttons that need it.
const char* const kFbClasseTitulo = "TFCadBorderoItens";
const char* const kFbClasseSeletor = "TFSelecItensLanc_bordero";

// The contract's client rides along for the reminders; it is not a column of the borderô.
const char* const kFbSelect =
    "select B.CHCONTRATO_FAC, B.CODIGO, B.CARTEIRA, B.DT_CADASTRO, B.DT_BASE, B.TX_COMPRA_MES, B.TIPO_JUROS, "
    "B.TX_ADVALOREM, B.QTD_DIAS_FLT, B.TX_IOF, B.VALIDADO, B.TX_IOF_ADIC, B.NFSE_ENVIADA, B.IOF_ENVIADO, "
    "B.NUM_NFSE, B.OBS, B.STATUS, B.VL_ORIGINAL, B.VL_COMPRA, B.VL_ORI_COMPRA, B.VL_ADVALOREM, B.VL_IOF, "
    "B.VL_DESPESAS, B.VL_DESC, B.VL_ACRESCIMO, B.VL_LIQUIDO, B.VL_DEBITOS_GERAL, B.VL_CREDITOS_GERAL, "
    "B.VL_LIQUIDO_OPERACAO, B.VL_RECOMPRA, B.VL_DEBITOS_GERAL_JATRIBUTADO, B.VL_CREDITOS_GERAL_JATRIBUTADO, "
    "B.VL_LIQUIDO_LIBERADO, B.VL_DIFERENCA, B.VL_DIFERENCA_LIBERADO, B.VL_BASE_PIS_COFINS,\n"
    "  (select F.CHCONTRATANTE from TBL_CONTRATO_FAC F where F.CODIGO = B.CHCONTRATO_FAC) as "
    "CHCLIENTE_CONTRATO\n"
    "from TBL_BORDERO B\n"
    "where B.CODIGO = :cod";

// One line of the money panel. The sign and caption are display text and compute nothing: the
// amount shown is the value of the named column.
struct FbLinhaPainel {
    int coluna;
    const char* sinal;
    const char* rotulo;
    const char* campo;
};

// Order matters: lines of one coluna are stacked as they come here. The value of coluna must be 0,
// 1 or 2, because it indexes the three row counters in the constructor. A column may appear in two
// blocks, as VL_LIQUIDO does in 0 and 1.
const FbLinhaPainel kFbPainel[] = {
    {0, "( + )", "Vl. Original", "VL_ORIGINAL"},
    {0, "( - )", "Vl. Tx. Compra", "VL_COMPRA"},
    {0, "( = )", "Vl. Compra", "VL_ORI_COMPRA"},
    {0, "( - )", "Vl. Advalorem", "VL_ADVALOREM"},
    {0, "( - )", "Vl. IOF", "VL_IOF"},
    {0, "( - )", "Vl. Despesas", "VL_DESPESAS"},
    {0, "( - )", "Vl. Desconto", "VL_DESC"},
    {0, "( + )", "Vl. Acréscimo", "VL_ACRESCIMO"},
    {0, "( = )", "Vl. Líquido", "VL_LIQUIDO"},
    {1, "( = )", "Vl. Líquido", "VL_LIQUIDO"},
    {1, "( - )", "Vl. Débitos Diversos", "VL_DEBITOS_GERAL"},
    {1, "( + )", "Vl. Créditos Diversos", "VL_CREDITOS_GERAL"},
    {1, "( = )", "Vl. Líquido Operação", "VL_LIQUIDO_OPERACAO"},
    {1, "( - )", "Vl. Recompra", "VL_RECOMPRA"},
    {1, "( - )", "Vl. Débito Amort.", "VL_DEBITOS_GERAL_JATRIBUTADO"},
    {1, "( + )", "Vl. Crédito Amort.", "VL_CREDITOS_GERAL_JATRIBUTADO"},
    {1, "( = )", "Vl. Líquido Liberado", "VL_LIQUIDO_LIBERADO"},
    {2, "( = )", "Base Calc. Imp.", "VL_BASE_PIS_COFINS"},
    {2, "( + )", "Vl. Original", "VL_ORIGINAL"},
    {2, "( - )", "Vl.Compra (Total)", "VL_DIFERENCA_LIBERADO"},
    {2, "( = )", "Vl.Líquido Liberado", "VL_LIQUIDO_LIBERADO"},
};

// Numbers keep the default right alignment; names and dates pass false.
QLineEdit* fbCaixa(QWidget* parent, const char* name, bool direita = true) {
    QLineEdit* e = TFCadDocumento::Caixa_Somente_Leitura(parent, name);
    if (direita) e->setAlignment(Qt::AlignRight);
    return e;
}

QToolButton* fbBotao(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QVariant fbChave(const QVariant& v) {
    return TFCadDocumento::Chave_Valida(v);
}

} // namespace

// Adds a page's title bar with first, previous, next and last buttons, and returns its layout so
// the caller can append its own buttons after them. Object names join prefix and suffix: "sbTit"
// and "Prim" give sbTitPrim. The query is kept as a bare pointer and has to outlive the bar.
QHBoxLayout* TFCadBordero::Faixa_Pagina(QVBoxLayout* page, const QString& caption, db::Query* q,
                                        const char* prefixo) {
    auto* header = new ui::GradientHeader(caption, page->parentWidget());
    page->addWidget(header);
    auto* l = new QHBoxLayout(header);
    l->setContentsMargins(260, 0, 4, 0);
    l->addStretch();
    const struct {
        const char* sufixo;
        const char* texto;
        void (db::Query::*move)();
    } moves[] = {{"Prim", "|<", &db::Query::First},
                 {"Ant", "<", &db::Query::Prior},
                 {"Prox", ">", &db::Query::Next},
                 {"Ult", ">|", &db::Query::Last}};
    for (const auto& m : moves) {
        const QByteArray nome = QByteArray(prefixo) + m.sufixo;
        QToolButton* b = fbBotao(header, nome.constData(), m.texto);
        // The move is copied into the lambda because the array is gone when the button is clicked.
        // Moving is limited to browse, so a row being inserted or edited is not left by a
        // navigation click.
        QObject::connect(b, &QToolButton::clicked, header, [q, move = m.move] {
            if (q->Active() && q->State() == db::DataSetState::Browse) (q->*move)();
        });
        l->addWidget(b);
    }
    return l;
}

const EditorSpec& TFCadBordero::Spec() {
    static const EditorSpec spec{"Bordero", 275, kFbSelect, "TBL_BORDERO", "CODIGO", "GEN_COD_BORDERO"};
    return spec;
}

TFCadBordero::TFCadBordero() {
    applySpec(Spec());
    // Built before the pages, which take the addresses of its queries for their grids and
    // navigation buttons.
    sessao_ = new BorderoSessao(Modulo->Conect, ibtTabela, qryTabela, this);
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->setSpacing(2);

    // header
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    FieldGrid top(header, &qryTabela);
    edCodigo = top.field("Código", "CODIGO");
    Somente_Leitura(edCodigo);
    edDtCadastro = top.beside("Dt. Cadastro", "DT_CADASTRO");
    Somente_Leitura(edDtCadastro);
    edDtBase = top.beside<ui::DbDateEdit>("Dt. Base", "DT_BASE");
    rgCarteira = new ui::DbRadioGroup("Carteira", {"Cheques", "Duplicatas"}, {"C", "D"}, 2, header);
    rgCarteira->setObjectName("CARTEIRA");
    rgCarteira->bind(&qryTabela, "CARTEIRA");
    top.add("", rgCarteira, true);
    // The event filter and the entry in taxas_ belong together: eventFilter handles the keys of a
    // rate box only if it finds the box in that list.
    auto taxa = [this](ui::DbCurrencyEdit* e) {
        e->installEventFilter(this);
        taxas_ << e;
        return e;
    };
    edTxCompra = taxa(top.field<ui::DbCurrencyEdit>("Tx. Compra (%)", "TX_COMPRA_MES"));
    edTxAdvalorem = taxa(top.beside<ui::DbCurrencyEdit>("Tx. Advalorem (%)", "TX_ADVALOREM"));
    edDiasFlt = top.beside<ui::DbIntegerEdit>("Qtd. Dias FLT", "QTD_DIAS_FLT");
    edTxIof = top.beside<ui::DbCurrencyEdit>("Tx. IOF/dia (%)", "TX_IOF");
    edTxIofAdic = top.beside<ui::DbCurrencyEdit>("Tx. IOF Adic.(%)", "TX_IOF_ADIC");
    // Six decimals, matching the display format set further down for the same two columns.
    for (ui::DbCurrencyEdit* e : {edTxIof, edTxIofAdic})
        e->setDecimals(6);
    cbTipoJuros = top.beside<ui::DbComboBox>("Tipo Cálculo", "TIPO_JUROS");
    cbTipoJuros->setChoices({"C", "D", "S", "T"});

    edContrato = new TLookupField(header);
    Pesquisa p{
        edContrato,
        "edContrato",
        "CHCONTRATO_FAC",
        "Select F.CODIGO AS Contrato, C.Nome AS Nome\rFROM TBL_CONTRATO_FAC F\rINNER JOIN TBL_CLIENTE C "
        "ON (C.CODIGO=F.CHCONTRATANTE)\rWHERE F.CODIGO LIKE %1\rORDER BY F.CODIGO",
        "Contrato;Nome",
        "Nome",
        "Contratos Selecionados",
        "CHCONTRATO_FAC",
        "TBL_CONTRATO_FAC",
        "CODIGO",
        "TFCadContratoFac",
        QString(),
        nullptr,
        {}};
    Prepara_Pesquisa(p);
    edContrato->CampoChave = "CONTRATO";
    edContrato->lbDica->setText("Filtro(F3)/Novo(F2)");
    top.add("Contrato", edContrato);
    // This box and the six read-only ones below are not bound to qryTabela. contratoMudou fills
    // the contractor, limit and validity, mostraTotais the open and overdue totals, so code has to
    // clear them when there is no contract.
    edContratante = top.add("Contratante", fbCaixa(header, "edContratante", false), true);
    edContratante->setMinimumWidth(260);
    edVlLimite = top.add("Vl. Limite Crédito (R$)", fbCaixa(header, "edVlLimite"), true);
    edDtValidade = top.add("Dt. Validade Contrato", fbCaixa(header, "edDtValidade", false), true);
    edVlAberto = top.add("Vl. Total Aberto", fbCaixa(header, "edVlAberto"));
    edQtdAberto = top.add("Qtd.Tit.", fbCaixa(header, "edQtdAberto"), true);
    edVlAtraso = top.add("Vl. Total Atraso", fbCaixa(header, "edVlAtraso"), true);
    edQtdAtraso = top.add("Qtd.Tit.", fbCaixa(header, "edQtdAtraso"), true);
    rgIofEnviado = new ui::DbRadioGroup("IOF Gerado (Enviado)?", {"Sim", "Não"}, {"S", "N"}, 2, header);
    rgIofEnviado->setObjectName("IOF_ENVIADO");
    rgIofEnviado->bind(&qryTabela, "IOF_ENVIADO");
    top.add("", rgIofEnviado);
    rgNfseEnviada = new ui::DbRadioGroup("NFSe Gerada?", {"Sim", "Não"}, {"S", "N"}, 2, header);
    rgNfseEnviada->setObjectName("NFSE_ENVIADA");
    rgNfseEnviada->bind(&qryTabela, "NFSE_ENVIADA");
    top.add("", rgNfseEnviada, true);
    edNumNfse = top.beside<ui::DbIntegerEdit>("Num. NFSe", "NUM_NFSE");

    // money panel: sign, caption and the column the database keeps
    auto* painel = new QWidget(Panel2);
    painel->setObjectName("pnValores");
    body->addWidget(painel);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(0);
    // Next free row of each of the three blocks, counted separately because the blocks differ in
    // length.
    int linhas[3] = {0, 0, 0};
    for (const FbLinhaPainel& l : kFbPainel) {
        // Each block takes three grid columns: sign, caption and amount. The first line of coluna
        // 1 lands in row 0 with its sign in column 3, caption in 4 and amount in 5.
        const int c = l.coluna * 3;
        const int r = linhas[l.coluna]++;
        grade->addWidget(new QLabel(l.sinal, painel), r, c);
        grade->addWidget(new QLabel(QString::fromUtf8(l.rotulo), painel), r, c + 1);
        auto* e = new ui::DbCurrencyEdit(painel);
        // The block number keeps names apart when a column is shown twice: VL_LIQUIDO becomes
        // pn1_VL_LIQUIDO and pn2_VL_LIQUIDO.
        e->setObjectName(QString("pn%1_%2").arg(l.coluna + 1).arg(l.campo));
        e->setDisplayFormat("#0.00");
        e->bind(&qryTabela, l.campo);
        Somente_Leitura(e);
        grade->addWidget(e, r, c + 2);
    }

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1, 1);

    // titles
    auto* titulos = new QWidget(PageControl1);
    PageControl1->addTab(titulos, "Títulos");
    auto* lt = new QVBoxLayout(titulos);
    lt->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* ft = Faixa_Pagina(lt, "Relação de Títulos", &sessao_->qryTitulos, "sbTit");
    sbIncluir = fbBotao(titulos, "sbIncluir", "Incluir", "Incluir (Ctrl+N)");
    sbEditar = fbBotao(titulos, "sbEditar", "Editar", "Editar (Ctrl+E)");
    sbExcluir = fbBotao(titulos, "sbExcluir", "Excluir", "Excluir (Ctrl+D)");
    for (QToolButton* b : {sbIncluir, sbEditar, sbExcluir})
        ft->addWidget(b);
    DBGrid_titulos = new ui::DbGrid(new FbTitulosModel, titulos);
    DBGrid_titulos->setObjectName("DBGrid_titulos");
    DBGrid_titulos->setStyleSheet("QTableView { selection-background-color: blue; selection-color: white; }");
    DBGrid_titulos->setQuery(&sessao_->qryTitulos);
    DBGrid_titulos->setColumns({{"CODIGO", "Código"},
                                {"CHCOD_MOVIMENTO", "Cód. Mov."},
                                {"SITUACAO", "Situação"},
                                {"DTBAIXA", "Dt. Baixa"},
                                {"STATUS", "Status"},
                                {"NOME_EMITENTE", "Sacado / Emitente", 30},
                                {"NUMERO", "Num. Título"},
                                {"DT_VENCIMENTO", "Dt. Venc."},
                                {"DT_PREVBAIXA", "Dt. Prev. Baixa"},
                                {"QTD_DIAS_TOTAL", "Qtd. Dias"},
                                {"VL_ORIGINAL", "Vl. Original", 0, {}, "#0.00"},
                                {"VL_LIQUIDO", "Vl. Liquido", 0, {}, "#0.00"},
                                {"SEMFUNDO", "Devolução"},
                                {"BANCO", "Banco"}});
    // Translates the situation for the shared yes/no drawing: "OK" is drawn as "S" and "AB" as
    // "N".
    DBGrid_titulos->setCellPainter("SITUACAO", [](QPainter* p, const QRect& r, const QString& v) {
        return DocumentReminders::Desenha_SimNao(p, r, v == "OK" ? "S" : v == "AB" ? "N" : QString(), 4);
    });
    lt->addWidget(DBGrid_titulos, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel("Qtd. Títulos Bordero:", titulos));
    lbQtdTitulos = new QLabel("0", titulos);
    lbQtdTitulos->setObjectName("lbQtdTitulos");
    rodape->addWidget(lbQtdTitulos);
    rodape->addStretch();
    lt->addLayout(rodape);

    // consumed items of the contract's running account
    auto* itens = new QWidget(PageControl1);
    PageControl1->addTab(itens, "Itens Débitos / Créditos");
    auto* li = new QVBoxLayout(itens);
    li->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* fi = Faixa_Pagina(li, "Débitos e Créditos Diversos", &sessao_->qryItens, "sbLanc");
    sbincluir_lanc = fbBotao(itens, "sbincluir_lanc", "Incluir", "Incluir (Ctrl+N)");
    sbeditar_lanc = fbBotao(itens, "sbeditar_lanc", "Editar", "Editar (Ctrl+E)");
    sbexcluir_lanc = fbBotao(itens, "sbexcluir_lanc", "Excluir", "Excluir (Ctrl+D)");
    for (QToolButton* b : {sbincluir_lanc, sbeditar_lanc, sbexcluir_lanc})
        fi->addWidget(b);
    DBGrid_lanc = new ui::DbGrid(itens);
    DBGrid_lanc->setObjectName("DBGrid_lanc");
    DBGrid_lanc->setQuery(&sessao_->qryItens);
    DBGrid_lanc->setColumns({{"CODIGO", "Código"},
                             {"TRIBUTADO", "Tributado"},
                             {"DT_CADASTRO", "Dt. Cadastro"},
                             {"DT_VENCIMENTO", "Dt. Venc."},
                             {"TIPO_RD", "Tipo"},
                             {"VL_TOTAL", "Vl. Total", 0, {}, "#0.00"},
                             {"DESCRICAO", "Descrição", 40},
                             {"CHCHEQUE", "Título"}});
    // The stored letters C and D are shown as words; a value outside these two is shown as it
    // stands.
    DBGrid_lanc->setCellPainter("TIPO_RD", [](QPainter* p, const QRect& r, const QString& v) {
        const QString texto = v == "C"   ? QString::fromUtf8("Crédito")
                              : v == "D" ? QString::fromUtf8("Débito")
                                         : v;
        p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, texto);
        return true;
    });
    li->addWidget(DBGrid_lanc, 1);

    auto* obs = new QWidget(PageControl1);
    PageControl1->addTab(obs, "Observações");
    auto* lo = new QVBoxLayout(obs);
    mmObs = new ui::DbMemo(obs);
    mmObs->setObjectName("OBS");
    mmObs->bind(&qryTabela, "OBS");
    lo->addWidget(mmObs);

    auto* agenda = new QWidget(PageControl1);
    PageControl1->addTab(agenda, "Agendamento (Lembretes)");
    DocumentRemindersConfig cfg;
    cfg.origem = kFbOrigemAgenda;
    // Has to match the alias of the subquery in kFbSelect, which is where the reminders find the
    // contract's client.
    cfg.colCliente = "CHCLIENTE_CONTRATO";
    Lembretes = new DocumentReminders(this, cfg, agenda);

    sbImprimir = new QPushButton("Imprimir");
    sbImprimir->setObjectName("sbImprimir");
    sbImprimir->setToolTip("Imprimir (Ctrl+P)");
    // This button and the next share one role: applyState shows the first while the borderô is not
    // validated and the second once it is.
    sb_validabordero = new QPushButton("Validar Borderô");
    sb_validabordero->setObjectName("sb_validabordero");
    sb_desvalidabordero = new QPushButton("Borderô Validado");
    sb_desvalidabordero->setObjectName("sb_desvalidabordero");
    for (QPushButton* b : {sbImprimir, sb_validabordero, sb_desvalidabordero})
        PanelBtn2->layout()->addWidget(b);
    sbenvia_borderos = new QPushButton("Envia Borderôs");
    sbenvia_borderos->setObjectName("sbenvia_borderos");
    sbenvia_nfse = new QPushButton("Envia NFse");
    sbenvia_nfse->setObjectName("sbenvia_nfse");
    for (QPushButton* b : {sbenvia_borderos, sbenvia_nfse})
        PanelBtn2->layout()->addWidget(b);
    pmImprimir = new QMenu(this);
    pmImprimir->setObjectName("pmImprimir");
    // The second text of each pair is the type that Imprime compares, so both places must change
    // together. A type it does not know would print the internal copy.
    const std::pair<const char*, const char*> vias[] = {{"Via Contratante (Termo Aditivo)", "TermoAditivo"},
                                                        {"Via Contratante (Borderô)", "Bordero"},
                                                        {"Via Contratada (Interno)", "Interno"}};
    for (const auto& [texto, tipo] : vias) {
        QAction* a = pmImprimir->addAction(QString::fromUtf8(texto));
        const QString t = QString::fromLatin1(tipo);
        connect(a, &QAction::triggered, this, [this, t] { runGuarded([this, t] { Imprime(t); }); });
        acImprime << a;
    }

    // Ties a button to a member function and sends each click through runGuarded, the same wrapper
    // the menu and the double click use.
    auto liga = [this](QAbstractButton* b, void (TFCadBordero::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    };
    liga(sbIncluir, &TFCadBordero::sbIncluirClick);
    liga(sbEditar, &TFCadBordero::sbEditarClick);
    liga(sbExcluir, &TFCadBordero::sbExcluirClick);
    liga(sbincluir_lanc, &TFCadBordero::sbincluir_lancClick);
    liga(sbexcluir_lanc, &TFCadBordero::sbexcluir_lancClick);
    liga(sb_validabordero, &TFCadBordero::sb_validaborderoClick);
    liga(sb_desvalidabordero, &TFCadBordero::sb_desvalidaborderoClick);
    liga(sbImprimir, &TFCadBordero::sbImprimirClick);
    liga(sbenvia_borderos, &TFCadBordero::sbenvia_borderosClick);
    liga(sbenvia_nfse, &TFCadBordero::sbenvia_nfseClick);
    // A double click on a title takes the same path as the Editar button.
    connect(DBGrid_titulos, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { sbEditarClick(); }); });
    // The filter gives eventFilter the focus changes that enable each page's buttons and the keys
    // that stand in for them.
    for (ui::DbGrid* g : {DBGrid_titulos, DBGrid_lanc})
        g->installEventFilter(this);

    Prepara_Campos({{"CHCONTRATO_FAC", "CHCONTRATO_FAC", true},
                    {"CARTEIRA", "Carteira", true},
                    {"DT_CADASTRO", "Dt. Cadastro", true},
                    {"DT_BASE", "Dt. Base", true},
                    {"TX_COMPRA_MES", "Tx. Compra (%)", true},
                    {"TIPO_JUROS", "Tipo Cálculo", true},
                    {"TX_ADVALOREM", "Tx. Advalorem (%)", true},
                    {"QTD_DIAS_FLT", "Qtd. Dias FLT", true},
                    {"TX_IOF", "Tx. IOF/dia (%)", true},
                    {"VALIDADO", "Borderô Validado?", true},
                    {"TX_IOF_ADIC", "Tx. IOF Adic.(%)", true},
                    {"NFSE_ENVIADA", "NFSe Gerada?", true}});
    for (const char* c : {"TX_IOF", "TX_IOF_ADIC"})
        field(c).DisplayFormat = "#0.000000";
    // The client comes from a subquery and is null while no contract is chosen, so it must not
    // count as a field the user has to fill.
    field("CHCLIENTE_CONTRATO").Required = false;

    Observa_Chave("CHCONTRATO_FAC", [this](const QVariant& k) { contratoMudou(k); });
    // A change of borderô reopens both lists for the new code and then refreshes the reminders and
    // totals, so no page keeps showing rows of the previous one.
    Observa_Chave("CODIGO", [this](const QVariant&) {
        sessao_->Abre_Titulos();
        sessao_->Abre_Itens();
        Lembretes->Documento_Mostrado();
        mostraTotais();
    });
    // Both callbacks follow the keys before applyState runs, because following CODIGO reopens the
    // titles and applyState reads their count.
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       Segue_Chaves();
                       applyState();
                   });
    // The number of titles decides whether the header is locked, so each reload of the list has to
    // pass through applyState.
    connect(&sessao_->qryTitulos, &db::Query::rowsReset, this, [this] { applyState(); });
    // A stored title is committed at once. The borderô is then read again so its amounts are
    // current, and the reopened list is put back on the title just saved, found by its code.
    connect(sessao_, &BorderoSessao::tituloGravado, this, [this](int codigo) {
        Registro_Alterado = 1;
        sessao_->Commit();
        releBordero();
        sessao_->Abre_Titulos();
        sessao_->Seleciona_Titulo(codigo);
    });
    // Whether a window class is registered takes part in enabling the buttons, so a change in the
    // registry has to refresh them.
    FormRegistry::watch(this, [this] { applyState(); });
    FormasPag = new BorderoFormasPag(this);
    // A second watcher on the same key, added here because it uses FormasPag, which is created on
    // the line before.
    Observa_Chave("CODIGO", [this](const QVariant&) { FormasPag->Documento_Mostrado(); });
}

// The queries can still signal while they are torn down. Cutting the connections first keeps their
// callbacks from reaching a form that is already partly destroyed.
TFCadBordero::~TFCadBordero() {
    disconnect(&qryTabela, nullptr, this, nullptr);
    disconnect(&sessao_->qryTitulos, nullptr, this, nullptr);
}

void TFCadBordero::FormShow() {
    TFCadDocumento::FormShow();
    edContrato->sbNovo->setEnabled(FormRegistry::has(edContrato->ClasseEditor));
    sessao_->Le_Config();
    recordShown();
    // Cod_Item asks for a given title to be selected on opening. It is set back to 0 after use so
    // the next showing does not jump to the same title.
    if (Cod_Item > 0) {
        sessao_->Abre_Titulos();
        sessao_->Seleciona_Titulo(Cod_Item);
        Cod_Item = 0;
    }
}

void TFCadBordero::FormClose() {
    TFCadDocumento::FormClose();
    Lembretes->qryagenda.Close();
}

// Fills what a new borderô can know before a contract is chosen: both dates as today and the three
// flags as "N". The rates follow from contratoMudou once the contract is set.
void TFCadBordero::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    const QDate hoje = os::Clock::today();
    qryTabela.FieldByName("DT_CADASTRO").setValue(hoje);
    qryTabela.FieldByName("DT_BASE").setValue(hoje);
    for (const char* c : {"VALIDADO", "NFSE_ENVIADA", "IOF_ENVIADO"})
        qryTabela.FieldByName(c).setValue(QString("N"));
}

void TFCadBordero::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    applyState();
}

// Brings the screen in line with the current row. With no row to show, the contract boxes are
// emptied by hand, as they are not bound to the table.
void TFCadBordero::recordShown() {
    Segue_Chaves();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        edContrato->edLookup->clear();
        for (QLineEdit* e : {edContratante, edVlLimite, edDtValidade})
            e->clear();
    }
    applyState();
}

// The header inputs that are locked as soon as the borderô has a title. The read-only boxes and
// the two "sent" groups are not part of it.
QList<QWidget*> TFCadBordero::cabecalho() const {
    return {edDtBase,    edTxCompra,  edTxAdvalorem, edDiasFlt, edTxIof,
            edTxIofAdic, cbTipoJuros, rgCarteira,    edContrato};
}

// Derives the state of the buttons, header and title count from the current data and focus flags.
// It writes no data, so it can be called after any change, and closed or empty queries count as no
// record and no titles.
void TFCadBordero::applyState() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    const bool validado = temRegistro && qryTabela.FieldByName("VALIDADO").AsString() == "S";
    sbImprimir->setEnabled(validado);
    sb_validabordero->setVisible(!validado);
    sb_desvalidabordero->setVisible(validado);
    // With one title in the list the nine header inputs are disabled; deleting the last title
    // opens them again.
    const bool semTitulos = !sessao_->qryTitulos.Active() || sessao_->qryTitulos.RecordCount() == 0;
    for (QWidget* w : cabecalho())
        w->setEnabled(semTitulos);
    lbQtdTitulos->setText(
        QString::number(sessao_->qryTitulos.Active() ? sessao_->qryTitulos.RecordCount() : 0));
    // a page's buttons work while its grid has the focus
    const bool titulo = FormRegistry::has(kFbClasseTitulo);
    // Adding and editing need the title editor to be registered, while deleting opens no window
    // and depends on focus alone. A tool button takes no focus on a mouse click by default, so the
    // grid keeps it and the button stays enabled while pressed.
    sbIncluir->setEnabled(titulo && focoTitulos_);
    sbEditar->setEnabled(titulo && focoTitulos_);
    sbExcluir->setEnabled(focoTitulos_);
    sbincluir_lanc->setEnabled(FormRegistry::has(kFbClasseSeletor) && focoItens_);
    sbexcluir_lanc->setEnabled(focoItens_);
}

// Runs when the contract key changes, both while browsing and while editing. It shows the
// contract's data in either case, but writes to the borderô just while it is being edited.
void TFCadBordero::contratoMudou(const QVariant& key) {
    const bool achou = sessao_->Le_Contrato(key);
    if (!achou) {
        // An unknown key leaves the typed text in the lookup for correction; without a key the
        // text is cleared as well.
        if (!key.isValid()) edContrato->edLookup->clear();
        for (QLineEdit* e : {edContratante, edVlLimite, edDtValidade})
            e->clear();
        return;
    }
    db::Query& c = sessao_->qryContrato;
    edContrato->edLookup->setText(c.FieldByName("CODIGO").AsString());
    edContratante->setText(c.FieldByName("NOME").AsString());
    edVlLimite->setText(c.FieldByName("VL_LIMITE_CREDITO").AsMoney().toString(2));
    edDtValidade->setText(c.FieldByName("DT_VALIDADE").AsDate().toString("dd/MM/yyyy"));
    if (!isEditing()) return;
    // The client column follows the contract for stored borderôs too, since the reminders read it
    // from the row.
    qryTabela.FieldByName("CHCLIENTE_CONTRATO").setValue(c.FieldByName("CODIGO_CLI").Value());
    // A valid CODIGO marks a stored borderô, which keeps the rates it was saved with even if its
    // contract is changed.
    if (fbChave(Valor("CODIGO")).isValid()) return;
    // only a new borderô takes the contract's and the settings' rates
    sessao_->Le_Config();
    const BorderoTaxas t = sessao_->Taxas_Novo();
    qryTabela.FieldByName("TX_COMPRA_MES").setAsMoney(t.txCompra);
    qryTabela.FieldByName("TIPO_JUROS").setValue(t.tipoJuros);
    qryTabela.FieldByName("QTD_DIAS_FLT").setValue(t.diasFlt);
    qryTabela.FieldByName("TX_ADVALOREM").setAsMoney(t.txAdvalorem);
    if (t.iof.escolha == BorderoIof::Escolha::PessoaFisica) {
        Mensagem(kMsgPessoaFisica, MessageKind::Alerta);
        // the refused client's contract does not stay on the borderô
        qryTabela.FieldByName("CHCONTRATO_FAC").Clear();
        qryTabela.FieldByName("CHCLIENTE_CONTRATO").Clear();
        return;
    }
    // With any other choice the two IOF fields keep what they already hold.
    if (t.iof.escolha == BorderoIof::Escolha::Taxas) {
        qryTabela.FieldByName("TX_IOF").setValue(t.iof.iof.toDouble());
        qryTabela.FieldByName("TX_IOF_ADIC").setValue(t.iof.iofAdic.toDouble());
    }
    applyState();
}

// Fills the open and overdue totals of the contract. The boxes are cleared first, so a borderô
// without a contract shows them empty and not with the numbers of the one before.
void TFCadBordero::mostraTotais() {
    for (QLineEdit* e : {edVlAberto, edQtdAberto, edVlAtraso, edQtdAtraso})
        e->clear();
    const QVariant contrato = fbChave(Valor("CHCONTRATO_FAC"));
    if (!contrato.isValid()) return;
    // The clock is read once so that both totals are measured from the same moment.
    const QDateTime agora = os::Clock::now();
    // The same total is asked for twice with different date limits. Adding 36500 days, just under
    // a hundred years, puts the first limit beyond practical due dates, while the second stops at
    // the present moment.
    const BorderoTotais aberto =
        sessao_->Totais_Contrato(contrato.toInt(), QDateTime(agora.date().addDays(36500), agora.time()));
    const BorderoTotais atraso = sessao_->Totais_Contrato(contrato.toInt(), agora);
    edVlAberto->setText(aberto.valor.toString(2));
    edQtdAberto->setText(QString::number(aberto.quantidade));
    edVlAtraso->setText(atraso.valor.toString(2));
    edQtdAtraso->setText(QString::number(atraso.quantidade));
}

// True means the caller may go on, either because nothing was pending or because the save worked.
// On false the caller has to stop, as the user's edit is still open.
bool TFCadBordero::salvaBordero() {
    if (!isEditing()) return true;
    return Salva_Documento();
}

// Commits first, so the read that follows can see what others have stored. During an edit the row
// is not read again, because that would throw away the user's typing.
void TFCadBordero::releBordero() {
    sessao_->Commit();
    if (isEditing()) return;
    Rele_Documento();
}

// Returns true when the operation must stop. It checks the row on screen and also the stored one,
// since another workstation may have validated the borderô meanwhile. On false it commits nothing
// and leaves the transaction open for the caller to end.
bool TFCadBordero::Recusa_Validado(const QString& mensagem) {
    if (!sessao_->Validado() && !sessao_->Validado_Gravado()) return false;
    sessao_->Commit();
    Mensagem(mensagem, MessageKind::Alerta);
    // the state another workstation stored shows
    releBordero();
    return true;
}

// ---- titles ----

void TFCadBordero::sbIncluirClick() {
    if (!FormRegistry::has(kFbClasseTitulo)) return;
    sessao_->Le_Contrato(Valor("CHCONTRATO_FAC"));
    // A title hangs on the borderô's code, so a new borderô has to be saved first. A code still at
    // 0 means there is no parent to attach it to.
    if (!salvaBordero() || sessao_->Codigo() == 0) return;
    if (Recusa_Validado(kMsgInsercaoValidado)) return;
    // the title's post checks again, holding the borderô until it commits
    sessao_->Commit();
    abreTitulo(true);
}

void TFCadBordero::sbEditarClick() {
    if (!FormRegistry::has(kFbClasseTitulo)) return;
    sessao_->Le_Contrato(Valor("CHCONTRATO_FAC"));
    if (!salvaBordero()) return;
    if (!sessao_->Titulo_Atual().isValid()) return;
    abreTitulo(false);
}

// Opens the title editor on the session's own title row. The row is put into insert or edit before
// the window exists, and the editor works on it through the session it receives as a property.
void TFCadBordero::abreTitulo(bool inclusao) {
    Cod_Registro = sessao_->Codigo();
    db::Query& t = sessao_->qryTitulos;
    if (inclusao)
        sessao_->Novo_Titulo();
    else
        t.Edit();
    sessao_->Abre_Cheque();
    TForm* f = FormRegistry::create(kFbClasseTitulo, [this, inclusao](TForm* e) {
        e->setProperty("Sessao", QVariant::fromValue<QObject*>(sessao_));
        e->setProperty("Inclusao", inclusao);
        e->setProperty("Cod_Registro", sessao_->Codigo());
    });
    // The pointer turns null if the window is destroyed while it is shown, and deleting null does
    // nothing, so the window is not deleted twice.
    QPointer<TForm> janela(f);
    if (janela && !janela->Refused()) janela->ShowModal();
    delete janela.data();
    // a row the title editor left unposted is dropped
    if (t.State() != db::DataSetState::Browse && t.Active()) t.Cancel();
    // The key is noted before the commit and reload, which lose the position in the list. If that
    // title cannot be found afterwards, the last row is selected.
    const QVariant lembrado = sessao_->Titulo_Atual();
    sessao_->Commit();
    releBordero();
    sessao_->Abre_Titulos();
    if (!sessao_->Seleciona_Titulo(lembrado)) t.Last();
    applyState();
}

// Checks in two rounds around the save: first the title as stored now, then the validated state
// just before deleting. The title is followed by its key throughout, because each reopening of the
// list moves the cursor.
void TFCadBordero::sbExcluirClick() {
    db::Query& t = sessao_->qryTitulos;
    if (!t.Active() || t.IsEmpty()) return;
    if (Confirma("Deseja excluir o registro?") != Answer::Sim) return;
    // A quick refusal from the row at hand; Recusa_Validado repeats the test against the stored
    // state further down.
    if (sessao_->Validado()) {
        Mensagem(kMsgExclusaoValidado, MessageKind::Alerta);
        return;
    }
    // as stored now: a movement or slip made on another workstation counts
    const QVariant titulo = sessao_->Titulo_Atual();
    sessao_->Commit();
    sessao_->Abre_Titulos();
    // Not finding it means the title has gone since the list was loaded, so there is nothing left
    // to delete.
    if (!sessao_->Seleciona_Titulo(titulo)) return;
    if (fbChave(t.FieldByName("CHCOD_MOVIMENTO").Value()).isValid()) {
        Mensagem(kMsgTituloMovimento, MessageKind::Alerta);
        return;
    }
    if (sessao_->Tem_Boleto(titulo)) {
        Mensagem(kMsgTituloBoleto, MessageKind::Alerta);
        return;
    }
    if (!salvaBordero()) return;
    if (Recusa_Validado(kMsgExclusaoValidado)) return;
    // Saving may have moved or reloaded the list, so the cursor is put back on the title. Without
    // this, Delete could hit another row.
    sessao_->Abre_Titulos();
    if (!sessao_->Seleciona_Titulo(titulo)) {
        // Recusa_Validado left the transaction open when it let the operation pass, so it is
        // closed here before giving up.
        sessao_->Commit();
        return;
    }
    t.Delete();
    Registro_Alterado = 1;
    sessao_->Commit();
    releBordero();
    sessao_->Abre_Titulos();
    if (!t.IsEmpty()) t.Last();
    applyState();
}

// ---- contract items ----

void TFCadBordero::reabreItens() {
    const QVariant atual = sessao_->qryItens.Active() && !sessao_->qryItens.IsEmpty()
                               ? sessao_->qryItens.FieldByName("CODIGO").Value()
                               : QVariant();
    sessao_->Abre_Itens();
    if (atual.isValid()) sessao_->qryItens.Locate("CODIGO", atual);
}

void TFCadBordero::sbincluir_lancClick() {
    if (!FormRegistry::has(kFbClasseSeletor)) return;
    // Outside an edit this brings in the stored validated flag for the test below. During an edit
    // it just commits, and the save on the next line stores the row.
    releBordero();
    if (!salvaBordero() || sessao_->Codigo() == 0) return;
    if (sessao_->Validado()) {
        Mensagem(kMsgInsercaoValidado, MessageKind::Alerta);
        return;
    }
    // The list is shared with the selection window in both directions: it goes in with the items
    // already tied and comes back with the chosen ones. It is copied and cleared before the result
    // is tested, so a cancelled choice leaves nothing behind either.
    Lista_Selecionados = sessao_->Itens_Vinculados();
    const int contrato = sessao_->Contrato();
    TForm* f = FormRegistry::create(kFbClasseSeletor,
                                    [contrato](TForm* e) { e->setProperty("Cod_Contrato", contrato); });
    QPointer<TForm> janela(f);
    const bool ok = janela && !janela->Refused() && janela->ShowModal() == QDialog::Accepted;
    delete janela.data();
    const QStringList escolhidos = Lista_Selecionados;
    Lista_Selecionados.clear();
    if (!ok) return;
    const int bordero = sessao_->Codigo();
    sessao_->Commit();
    // The selection window may have stayed open for a while, so the validated state is tested once
    // more before anything is tied.
    if (Recusa_Validado(kMsgInsercaoValidado)) return;
    QStringList recusados;
    // A refused item does not stop the others. With three chosen and the second refused, the first
    // and third are tied and the second is named in the message at the end. An error on the third
    // undoes the first as well, back to the commit made before the check.
    try {
        for (const QString& codigo : escolhidos)
            if (!sessao_->Vincula_Item(codigo.toInt(), bordero)) recusados << codigo;
        sessao_->Commit();
    } catch (...) {
        // none of the chosen items is tied when one fails
        ibtTabela.RollbackRetaining();
        throw;
    }
    Registro_Alterado = 1;
    reabreItens();
    releBordero();
    if (!recusados.isEmpty()) Mensagem(kMsgItensRecusados.arg(recusados.join(", ")), MessageKind::Alerta);
}

void TFCadBordero::sbexcluir_lancClick() {
    db::Query& i = sessao_->qryItens;
    if (!i.Active() || i.IsEmpty()) return;
    if (!salvaBordero()) return;
    if (Recusa_Validado(kMsgExclusaoValidado)) return;
    // Removing an item does not delete it: tying it to borderô 0 releases it from this one.
    sessao_->Vincula_Item(i.FieldByName("CODIGO").Value(), 0);
    sessao_->Commit();
    Registro_Alterado = 1;
    sessao_->Abre_Itens();
    if (!i.IsEmpty()) i.Last();
    releBordero();
}

// ---- validation ----

void TFCadBordero::sb_validaborderoClick() {
    marcaValidado(kMsgValidar, "S");
}

void TFCadBordero::sb_desvalidaborderoClick() {
    marcaValidado(kMsgReabrir, "N");
}

// Saves pending changes first, so that the flag is the one change in the edit opened afterwards.
// The new state shows at once through applyState, but it is stored when the user saves and can
// still be cancelled.
void TFCadBordero::marcaValidado(const QString& pergunta, const QString& validado) {
    if (!salvaBordero()) return;
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    if (Confirma(pergunta) != Answer::Sim) return;
    startEditing();
    qryTabela.FieldByName("VALIDADO").setValue(validado);
    applyState();
}

// ---- prints and mails ----

void TFCadBordero::sbImprimirClick() {
    if (!Botao_Permitido("sbImprimir")) return;
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    releBordero();
    sessao_->Commit();
    // A borderô just marked as validated may still be in edit, and this save stores the flag
    // before the test below reads it.
    if (!salvaBordero()) return;
    // only a validated borderô prints, as stored
    if (sessao_->Codigo() == 0 || !sessao_->Validado()) return;
    Cod_Bordero = sessao_->Codigo();
    Arquivo_PDF = bordero_envio::pasta(Cod_Bordero);
    // mkpath also succeeds when the folder is already there, so a second print of the same borderô
    // passes. On failure the shared path is cleared and no menu opens.
    if (!QDir().mkpath(Arquivo_PDF)) {
        const QString pasta = QDir::toNativeSeparators(Arquivo_PDF);
        Arquivo_PDF.clear();
        Mensagem("Não foi possível criar a pasta \"" + pasta + "\".", MessageKind::Alerta);
        return;
    }
    sessao_->Commit();
    // popup returns at once, so the commit above leaves no transaction waiting while the menu is
    // open. Arquivo_PDF stays set for the choice, and Imprime clears it.
    pmImprimir->popup(QCursor::pos());
}

void TFCadBordero::Imprime(const QString& tipo) {
    // Clears the shared output path on every way out of this method, including the refused window
    // and an exception.
    struct Limpa {
        ~Limpa() { Arquivo_PDF.clear(); }
    } limpa;
    // The contract and settings are read again because the print data is gathered from the
    // session.
    sessao_->Le_Contrato(Valor("CHCONTRATO_FAC"));
    sessao_->Le_Config();
    Cod_Bordero = sessao_->Codigo();
    Tipo_Relatorio_Bordero = tipo;
    TFImpBorderoBase* f = nullptr;
    if (tipo == "TermoAditivo")
        f = createForm<TFImpBorderoContratante>();
    else if (tipo == "Bordero")
        f = createForm<TFImpBorderoContratante_itens>();
    else
        f = createForm<TFImpBorderoInterno>();
    if (f->Refused()) return;
    f->prepara(BorderoImpressao::le(*sessao_));
    Previa_Impressa(f);
}

void TFCadBordero::sbenvia_borderosClick() {
    enviaEmail(bordero_envio::kMenuBorderos, false);
}

void TFCadBordero::sbenvia_nfseClick() {
    enviaEmail(bordero_envio::kMenuNfse, true);
}

// Mails files that already exist: the NFS-e file for one menu, the printed reports for the other.
// If something is missing, its message is shown and no request is written.
void TFCadBordero::enviaEmail(const QString& menu, bool nfse) {
    const int codigo = sessao_->Codigo();
    if (codigo == 0) return;
    sessao_->Le_Contrato(Valor("CHCONTRATO_FAC"));
    const QString falta =
        nfse ? (QFileInfo(bordero_envio::arquivoNfse(codigo)).isFile() ? QString()
                                                                       : bordero_envio::kMsgSemNfse)
             : bordero_envio::relatorioFaltando(codigo);
    if (!falta.isEmpty()) {
        Mensagem(falta, MessageKind::Alerta);
        return;
    }
    sessao_->Le_Config();
    bordero_envio::Dados d;
    d.codigo = codigo;
    d.carteira = qryTabela.FieldByName("CARTEIRA").AsString();
    d.numNfse = qryTabela.FieldByName("NUM_NFSE").AsString();
    db::Query& c = sessao_->qryContrato;
    // A contract that was not found leaves the name and address blank in the request instead of
    // reading fields from an empty query.
    if (c.Active() && !c.IsEmpty()) {
        d.nomeFantasia = c.FieldByName("NOME_FANTASIA").AsString();
        d.email = c.FieldByName("EMAIL").AsString();
    }
    db::Query& g = sessao_->qryConfig;
    if (g.Active() && !g.IsEmpty()) d.contato = g.FieldByName("CONTATO").AsString();
    // The request is stored before the mail program is started, so it is already there when that
    // program runs.
    sibling::gravaSolicitacao(&Modulo->Conect, &Modulo->Transaction, menu,
                              nfse ? bordero_envio::colunasNfse(d) : bordero_envio::colunasBorderos(d));
    sibling::avisaFalha(sibling::inicia(sibling::kEnviaEmail), sibling::kEnviaEmail);
    // These texts are shared with other reports, so they are emptied to keep this subject, address
    // or client from carrying over.
    Numero_Relatorio.clear();
    Assunto_Relatorio.clear();
    Email_Relatorio.clear();
    Cliente_Relatorio.clear();
}

// ---- keys ----

bool TFCadBordero::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        (watched == DBGrid_titulos || watched == DBGrid_lanc)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // another window or a menu taking the focus for a while leaves the buttons as they are
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            (watched == DBGrid_titulos ? focoTitulos_ : focoItens_) = event->type() == QEvent::FocusIn;
            applyState();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool taxa =
            std::any_of(taxas_.begin(), taxas_.end(), [watched](QObject* e) { return e == watched; });
        if (taxa) {
            // A printable key first has to bring the borderô into edit; if that is refused the key
            // is dropped and the rate stays as it was. Keys that pass still go through the numeric
            // filter.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            // The cast holds because the constructor puts nothing but currency edits into taxas_.
            if (Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched), k)) return true;
        }
        if (watched == DBGrid_titulos || watched == DBGrid_lanc) {
            const bool titulos = watched == DBGrid_titulos;
            QToolButton* b = nullptr;
            // Insert, Delete and, for titles, Enter press the matching button of the page. In the
            // items grid Enter has no button and goes on to the base class.
            if (k->key() == Qt::Key_Insert) b = titulos ? sbIncluir : sbincluir_lanc;
            if (k->key() == Qt::Key_Delete) b = titulos ? sbExcluir : sbexcluir_lanc;
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && titulos) b = sbEditar;
            if (b) {
                // A disabled button is not pressed, so the keys obey the same rules as the mouse.
                // The key is still consumed, which keeps the grid from acting on it.
                if (b->isEnabled()) b->click();
                return true;
            }
        }
    }
    return TFCadDocumento::eventFilter(watched, event);
}
