/*
 * Edits a title of TBL_DUPLICATAS, either a duplicata ("D") or a promissory note ("N"), together
 * with the installments of its group. A group is the set of rows sharing CH_ORIGEM, ORIGEM_GERAL
 * and DUPLICATA_NOTAPROM; qryTabela holds the title on screen and qryParcelas its group.
 * Generating, deleting and printing first save a pending edit, then work from the stored code, and
 * the first two reopen the title afterwards. mostraTitulo is the common refresh: it runs after
 * opening, moving and state changes and brings the group, captions and enabled controls into line
 * with the current row.
 */
#include "CadDuplicataU.h"

#include "CaptionGrid.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FormatoFinanceiro.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpDuplicataU.h"
#include "ImpNotapromissoriaU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "ParcelasTitulo.h"
#include "UserAction.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace cad_duplicata {

// The key is the query's second field.
const QString kSelectTitulo =
    "select PARCELA, CODIGO, DT_EMISSAO, VALOR, DESCONTO, DT_PAG_ATE, DESCRICAO, OBS, PRACA_PAGAMENTO,\n"
    "  BAIXA, DT_CADASTRO, DT_VENCIMENTO, CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, NUM_ORDEM,\n"
    "  DUPLICATA_NOTAPROM, PROTESTO, TIPO_RD, ORIGEM_GERAL, DT_BAIXA, CH_COD_AVALISTA1, CH_COD_AVALISTA2,\n"
    "  CHEMITENTE, TIPO_EMISSAO\n"
    "from TBL_DUPLICATAS\n"
    "Where CODIGO = :cod";
// The three conditions together define a group. The same origin can have both duplicatas and
// notes, so leaving out DUPLICATA_NOTAPROM would mix them.
const QString kGrupoTitulo = "select * from TBL_DUPLICATAS\n"
                             "Where CH_ORIGEM = :var_ch_origem  AND ORIGEM_GERAL=:var_origem_geral and "
                             "DUPLICATA_NOTAPROM=:tipo\n"
                             "ORDER BY PARCELA";
const QString kUltimaParcela = "select max(PARCELA) from TBL_DUPLICATAS\n"
                               "where CH_ORIGEM = :CH_ORIGEM and ORIGEM_GERAL = :ORIGEM_GERAL and "
                               "DUPLICATA_NOTAPROM = :TIPO";
const QString kCondicoes = "Select *\nfrom  TBL_CONDPAG\nORDER BY DESCRICAO";
const QString kCidade = "Select CIDADE from tbl_Dados";
// The %1 here receives the caller's WHERE clause. That clause carries a %1 of its own, which a
// single arg() call leaves in place for the search to fill with the typed text.
const QString kContatos = "Select M.CODIGO as Codigo, M.NOME AS Nome, M.NOME_FANTASIA AS Nome_Fantasia\r"
                          "FROM TBL_CLIENTE M\r%1\rORDER BY M.Nome";

// Zero counts as empty along with null and blanks, because a key of 0 means that no code has been
// given yet.
bool vazio(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty() || v.toString() == "0";
}

} // namespace cad_duplicata

const QString TFCadDuplicata::kMsgApagar = "Tem certeza que deseja apagar as parcelas geradas?";

const EditorSpec& TFCadDuplicata::Spec() {
    static const EditorSpec spec{"Cadastro de Duplicata", 227,      cad_duplicata::kSelectTitulo,
                                 "TBL_DUPLICATAS",        "CODIGO", "GEN_COD_DUPLICATA"};
    return spec;
}

// Differs from the duplicata's in title and screen number only. Both use one table and one
// generator, so the codes of notes and duplicatas come from the same sequence.
const EditorSpec& TFCadNotapromissoria::Spec() {
    static const EditorSpec spec{"Cadastro de Nota Promissória",
                                 229,
                                 cad_duplicata::kSelectTitulo,
                                 "TBL_DUPLICATAS",
                                 "CODIGO",
                                 "GEN_COD_DUPLICATA"};
    return spec;
}

TFCadDuplicata::TFCadDuplicata() : TFCadDuplicata(QStringLiteral("D")) {}

TFCadNotapromissoria::TFCadNotapromissoria() : TFCadDuplicata(QStringLiteral("N")) {}

// Both queries share ibtTabela with the form, so they read within the same transaction as the
// title. applySpec comes before build, which looks up the table's fields by name.
TFCadDuplicata::TFCadDuplicata(const QString& tipo)
    : qryParcelas(&Modulo->Conect, &ibtTabela), qryCondPag(&Modulo->Conect, &ibtTabela), tipo_(tipo) {
    applySpec(nota() ? TFCadNotapromissoria::Spec() : Spec());
    qryParcelas.setSQL(cad_duplicata::kGrupoTitulo);
    qryCondPag.setSQL(cad_duplicata::kCondicoes);
    build();
}

void TFCadDuplicata::build() {
    using namespace cad_duplicata;
    const bool n = nota();
    // Sets the label and can only switch Required on; passing false leaves the field's setting as
    // it was. TIPO is thus required here for a duplicata but not for a note, which has no control
    // for it.
    auto rotulo = [this](const char* nome, const QString& texto, bool obrigatorio = false) {
        db::Field& f = field(nome);
        f.DisplayLabel = texto;
        if (obrigatorio) f.Required = true;
    };
    rotulo("CODIGO", n ? "Nota Promissória Nº" : "Código");
    rotulo("VALOR", "Valor", true);
    rotulo("PRACA_PAGAMENTO", n ? "Pagável em" : "Praça Pagamento", true);
    rotulo("DT_VENCIMENTO", "Dt. Vencimento", true);
    rotulo("CH_COD_CLIENTE", n ? "Nome Emitente (Devedor)" : "Nome do Sacado", true);
    rotulo("TIPO", "Tipo Vend.Mercantil/Prest.Serv.", !n);
    rotulo("CHEMITENTE", "Nome Beneficiário");
    rotulo("NF_FATURA_NUM", n ? "Nota Promissória Nº" : "NF Fatura nº");
    rotulo("NUM_ORDEM", n ? "Nota Promissória Nº / Parc" : "Duplicata - nº de ordem");
    field("VALOR").DisplayFormat = "#0.00";
    field("DESCONTO").DisplayFormat = "#0.00";

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    lbOrigem = new QLabel(Panel2);
    lbOrigem->setObjectName("lbOrigem");
    lbOrigem->setStyleSheet("QLabel { color: red; font-weight: bold; }");
    corpo->addWidget(lbOrigem);
    auto* grade = new QGridLayout;
    corpo->addLayout(grade);
    CaptionGrid g(Panel2, grade, &qryTabela);
    // Makes a contact lookup bound to one key field; the callers differ in field, label and
    // filter. It captures locals of build by reference, so it must not be kept beyond this method.
    auto contato = [&](const char* nome, const char* campo, const QString& texto, const QString& condicao) {
        auto* l = new TLookupField(Panel2);
        l->setObjectName(nome);
        l->bind(&qryTabela, campo);
        l->Rotulo = texto;
        l->SqlPesquisa = kContatos.arg(condicao);
        l->Colunas = "Codigo;Nome;Nome_Fantasia";
        l->CampoChave = "CODIGO";
        l->CampoLocalizar = "Nome";
        l->TituloPesquisa = "Contatos Selecionadas";
        l->TabelaDescricao = "TBL_CLIENTE";
        l->CampoDescricao = "NOME";
        l->ClasseEditor = "TFCadCliente";
        l->Prepara_Editor = [](TForm* f) { f->setProperty("Tipo_Contato", QString("CLIENTE")); };
        return l;
    };

    g.add(0, 0, n ? "Nota Promissória Nº / Parc" : "Duplicata - nº de ordem", g.edit("NUM_ORDEM", true));
    g.add(0, 1, n ? "Nota Promissória Nº" : "NF Fatura nº", g.edit("NF_FATURA_NUM"));
    g.add(0, 2, "Código", g.edit("CODIGO", true));
    g.add(0, 3, "Valor", g.bound<ui::DbCurrencyEdit>("VALOR"));
    g.add(0, 4, "Dt. Vencimento", g.bound<ui::DbDateEdit>("DT_VENCIMENTO"));
    g.add(0, 5, "Dt. Cadastro", g.edit("DT_CADASTRO", true));
    edCliente = contato("edCliente", "CH_COD_CLIENTE", n ? "Nome Emitente (Devedor)" : "Nome do Sacado",
                        "WHERE M.Nome LIKE %1");
    g.add(1, 0, n ? "Nome Emitente (Devedor)" : "Nome do Sacado", edCliente, 3);
    g.add(1, 3, n ? "Pagável em:" : "Praça Pagamento", g.edit("PRACA_PAGAMENTO"), 3);
    // The third row depends on the kind: guarantors exist for a note only, discount and special
    // conditions for a duplicata only. The pointers of the other kind's controls are not assigned
    // here, so later code must check nota() before using them.
    if (n) {
        edAvalista1 = contato("edAvalista1", "CH_COD_AVALISTA1", "CH_COD_AVALISTA1", "WHERE M.Nome LIKE %1");
        edAvalista2 = contato("edAvalista2", "CH_COD_AVALISTA2", "CH_COD_AVALISTA2", "WHERE M.Nome LIKE %1");
        g.add(2, 0, "Avalista 1", edAvalista1, 3);
        g.add(2, 3, "Avalista 2", edAvalista2, 3);
    } else {
        g.add(2, 0, "Vl. Desconto (%)", g.bound<ui::DbCurrencyEdit>("DESCONTO"));
        g.add(2, 1, "Dt. Pag. Até", g.bound<ui::DbDateEdit>("DT_PAG_ATE"));
        g.add(2, 2, "Condições Especiais", g.edit("DESCRICAO"), 4);
    }
    g.add(3, 0, "Obs.", g.edit("OBS"), 6);

    auto* radios = new QHBoxLayout;
    corpo->addLayout(radios);
    if (!n) {
        // Captions and stored values pair up by position: "Venda Mercantil" stores M and
        // "Prestação Serviços" stores S. Reordering one list without the other would change what
        // is saved.
        rgTipo = new ui::DbRadioGroup("Tipo Duplicata", {"Venda Mercantil", "Prestação Serviços"}, {"M", "S"},
                                      1, Panel2);
        rgTipo->setObjectName("TIPO");
        rgTipo->bind(&qryTabela, "TIPO");
        radios->addWidget(rgTipo);
    }
    rgBaixa = new ui::DbRadioGroup("Baixa", {"Sim", "Não"}, {"S", "N"}, 2, Panel2);
    rgBaixa->setObjectName("BAIXA");
    rgBaixa->bind(&qryTabela, "BAIXA");
    radios->addWidget(rgBaixa);
    auto* dtBaixa = new ui::DbDateEdit(Panel2);
    dtBaixa->setObjectName("DT_BAIXA");
    dtBaixa->bind(&qryTabela, "DT_BAIXA");
    edDtBaixa = dtBaixa;
    auto* caixaBaixa = new QVBoxLayout;
    caixaBaixa->addWidget(new QLabel("Dt. Baixa", Panel2));
    caixaBaixa->addWidget(dtBaixa);
    radios->addLayout(caixaBaixa);
    rgProtesto = new ui::DbRadioGroup("Protestado", {"Sim", "Não"}, {"S", "N"}, 2, Panel2);
    rgProtesto->setObjectName("PROTESTO");
    rgProtesto->bind(&qryTabela, "PROTESTO");
    radios->addWidget(rgProtesto);
    rgTipoEmissao = new ui::DbRadioGroup("Tipo Beneficiário",
                                         {"Utilizar dados empresa (D)", "Utilizar dados Cliente (C)"},
                                         {"D", "C"}, 1, Panel2);
    rgTipoEmissao->setObjectName("TIPO_EMISSAO");
    rgTipoEmissao->bind(&qryTabela, "TIPO_EMISSAO");
    radios->addWidget(rgTipoEmissao);
    // For a duplicata the search offers only contacts with TIPOPESSOA 'J'; a note accepts every
    // contact that matches the name.
    edEmitente = contato("edEmitente", "CHEMITENTE", "Nome Beneficiário",
                         n ? "WHERE M.Nome LIKE %1" : "WHERE M.TIPOPESSOA='J' AND M.Nome LIKE %1");
    auto* caixaEmitente = new QVBoxLayout;
    caixaEmitente->addWidget(new QLabel("Nome Beneficiário", Panel2));
    caixaEmitente->addWidget(edEmitente);
    radios->addLayout(caixaEmitente, 1);

    // installments: generation on the left, the group on the right
    auto* baixo = new QHBoxLayout;
    corpo->addLayout(baixo, 1);
    gbGeracao = new QGroupBox("Geração de Parcelas", Panel2);
    gbGeracao->setObjectName("gbGeracao");
    auto* geracao = new QVBoxLayout(gbGeracao);
    auto* parcelamento = new QGroupBox("Parcelamento", gbGeracao);
    auto* linhaCond = new QHBoxLayout(parcelamento);
    linhaCond->addWidget(new QLabel("Cond. de Pag.", parcelamento));
    cbCondPag = new QComboBox(parcelamento);
    cbCondPag->setObjectName("cbCondPag");
    cbCondPag->setMinimumWidth(180);
    linhaCond->addWidget(cbCondPag, 1);
    sp_gera_parc_condpag = new QPushButton("Gerar", parcelamento);
    sp_gera_parc_condpag->setObjectName("sp_gera_parc_condpag");
    linhaCond->addWidget(sp_gera_parc_condpag);
    geracao->addWidget(parcelamento);
    auto* provisao = new QGroupBox("Provisão", gbGeracao);
    auto* gradeProv = new QGridLayout(provisao);
    rbAutomatico = new QRadioButton("Automático (30 dias)", provisao);
    rbAutomatico->setObjectName("rbAutomatico");
    rbAutomatico->setChecked(true);
    rbIntervalo = new QRadioButton("Intervalo de", provisao);
    rbIntervalo->setObjectName("rbIntervalo");
    edIntervalo = new QSpinBox(provisao);
    edIntervalo->setObjectName("edIntervalo");
    // The lower limits of 1 here and on edQtdParc keep a zero interval or an empty series from
    // reaching provisionar.
    edIntervalo->setRange(1, 3650);
    edIntervalo->setValue(30);
    edQtdParc = new QSpinBox(provisao);
    edQtdParc->setObjectName("edQtdParc");
    edQtdParc->setRange(1, 999);
    edQtdParc->setValue(1);
    edValorProvisao = new QLineEdit(provisao);
    edValorProvisao->setObjectName("edValorProvisao");
    // Display only: mostraTitulo fills it from the title's VALOR, and spVisualizar1Click does not
    // read it back.
    edValorProvisao->setReadOnly(true);
    edValorProvisao->setFocusPolicy(Qt::NoFocus);
    edValorProvisao->setAlignment(Qt::AlignRight);
    spVisualizar1 = new QPushButton("Gerar", provisao);
    spVisualizar1->setObjectName("spVisualizar1");
    gradeProv->addWidget(rbAutomatico, 0, 0, 1, 3);
    gradeProv->addWidget(rbIntervalo, 1, 0);
    gradeProv->addWidget(edIntervalo, 1, 1);
    gradeProv->addWidget(new QLabel("dias", provisao), 1, 2);
    gradeProv->addWidget(new QLabel("Qtd. Parc.", provisao), 2, 0);
    gradeProv->addWidget(edQtdParc, 2, 1);
    gradeProv->addWidget(new QLabel("Valor", provisao), 3, 0);
    gradeProv->addWidget(edValorProvisao, 3, 1, 1, 2);
    gradeProv->addWidget(spVisualizar1, 4, 1, 1, 2);
    geracao->addWidget(provisao);
    geracao->addStretch();
    baixo->addWidget(gbGeracao);

    pnParcelas = new QWidget(Panel2);
    pnParcelas->setObjectName("pnParcelas");
    auto* parcelas = new QVBoxLayout(pnParcelas);
    parcelas->setContentsMargins(0, 0, 0, 0);
    parcelas->addWidget(new QLabel("Visualização de Parcelas", pnParcelas));
    grdParcelas = new ui::DbGrid(pnParcelas);
    grdParcelas->setObjectName("grdParcelas");
    grdParcelas->setQuery(&qryParcelas);
    grdParcelas->setColumns({{"PARCELA", "Parc.", 5},
                             {"DT_VENCIMENTO", "Dt. Vencimento", 10},
                             {"VALOR", "Valor", 10, {}, "#0.00"},
                             {"BAIXA", "Baixa", 5}});
    grdParcelas->setCellPainter("PARCELA", [](QPainter* p, const QRect& r, const QString& texto) {
        QFont negrito = p->font();
        negrito.setBold(true);
        p->setFont(negrito);
        p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignRight, texto);
        return true;
    });
    parcelas->addWidget(grdParcelas, 1);
    auto* botoes = new QHBoxLayout;
    spApagarParc = new QPushButton("Apagar Parcelas", pnParcelas);
    spApagarParc->setObjectName("spApagarParc");
    spImpressaoParcelas = new QPushButton("Impressão Parcelas", pnParcelas);
    spImpressaoParcelas->setObjectName("spImpressaoParcelas");
    botoes->addWidget(spApagarParc);
    botoes->addWidget(spImpressaoParcelas);
    botoes->addStretch();
    parcelas->addLayout(botoes);
    baixo->addWidget(pnParcelas, 1);

    spImprimir = new QToolButton(PanelBtn2);
    spImprimir->setObjectName("spImprimir");
    spImprimir->setText("Imprimir");
    spImprimir->setToolTip("Imprimir Parcela");
    if (PanelBtn2->layout()) PanelBtn2->layout()->addWidget(spImprimir);
    pmImprimir = new QMenu(this);
    pmImprimir->setObjectName("pmImprimir");
    const QString titulo = nota() ? QString::fromUtf8("Nota Promissória") : QStringLiteral("Duplicata");
    // A note offers up to three copies and a duplicata two. vias is captured by value, so each
    // action keeps its own count after the loop has moved on.
    for (int vias = 1; vias <= (nota() ? 3 : 2); ++vias) {
        QAction* a =
            pmImprimir->addAction(titulo + (vias == 1 ? " (1 via)" : QString(" (%1 vias)").arg(vias)));
        a->setObjectName(QString("actImprime%1").arg(vias));
        connect(a, &QAction::triggered, this,
                [this, vias] { runGuarded([this, vias] { Imprime_Titulo(vias); }); });
    }

    // the notice over the upper part while another installment is opened
    pnCarregando = new QLabel(Panel2);
    pnCarregando->setObjectName("pnCarregando");
    pnCarregando->setAlignment(Qt::AlignCenter);
    pnCarregando->setStyleSheet("QLabel { background: palette(window); font-weight: bold; }");
    pnCarregando->hide();
    // Single shot: the notice goes away one second after the last start, and opening another
    // installment meanwhile begins the second anew.
    tmCarregando.setSingleShot(true);
    tmCarregando.setInterval(1000);
    connect(&tmCarregando, &QTimer::timeout, pnCarregando, &QWidget::hide);

    connect(sp_gera_parc_condpag, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sp_gera_parc_condpagClick(); }); });
    connect(spVisualizar1, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spVisualizar1Click(); }); });
    connect(spApagarParc, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spApagarParcClick(); }); });
    connect(spImprimir, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimirClick(); }); });
    connect(spImpressaoParcelas, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spImpressaoParcelasClick(); }); });
    // the grid's query is reopened with the title: after the click has been handled
    auto abreLinha = [this] {
        // The code is read at once, while the clicked row is still current, and only the opening
        // is delayed. With the form as context, Qt drops the delayed call if the form is destroyed
        // first.
        if (!qryParcelas.Active() || qryParcelas.IsEmpty()) return;
        const int cod = qryParcelas.FieldByName("CODIGO").AsInteger();
        QTimer::singleShot(0, this, [this, cod] { runGuarded([this, cod] { Abre_Parcela(cod); }); });
    };
    connect(grdParcelas, &ui::DbGrid::cellClicked, this, abreLinha);
    connect(grdParcelas, &ui::DbGrid::enterPressed, this, abreLinha);
    connect(rgBaixa, &ui::DbRadioGroup::changed, this, [this] { runGuarded([this] { baixaAlterada(); }); });
    connect(rgTipoEmissao, &ui::DbRadioGroup::changed, this, [this] { mostraEmitente(); });
    // Keeps the screen in step when rows are reloaded or the current one changes. The refresh
    // reopens qryParcelas and leaves the position of qryTabela alone, so it does not set these
    // signals off again.
    auto segue = [this] { runGuarded([this] { mostraTitulo(); }); };
    connect(&qryTabela, &db::Query::rowsReset, this, segue);
    connect(&qryTabela, &db::Query::currentChanged, this, segue);
    resize(1000, 640);
}

// Zero stands for no title, whether the query is closed, empty or the key not yet assigned.
// Callers stop on zero instead of working on a missing row.
int TFCadDuplicata::codigo() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return keyField().AsInteger();
}

// ---- opening ----

void TFCadDuplicata::FormShow() {
    // While the base opens the table, state changes and row signals arrive one after another. The
    // flag makes mostraTitulo ignore them, and one refresh at the end does the work.
    abrindo_ = true;
    TFCadModelo::FormShow();
    abrindo_ = false;
    // Must precede prefill, which looks for Cod_CondPag among the items loaded here.
    carregaCondicoes();
    if (Inclusao && isEditing() && (Origem_Geral == "M" || Origem_Geral == "V" || Origem_Geral == "O"))
        prefill();
    mostraTitulo();
}

// The description is shown and the code kept as item data, which both prefill and the generation
// read. Clearing first keeps a second showing from doubling the list.
void TFCadDuplicata::carregaCondicoes() {
    cbCondPag->clear();
    qryCondPag.Close();
    qryCondPag.Open();
    for (; !qryCondPag.Eof(); qryCondPag.Next())
        cbCondPag->addItem(qryCondPag.FieldByName("DESCRICAO").AsString(),
                           qryCondPag.FieldByName("CODIGO").AsInteger());
    qryCondPag.Close();
}

// Fills a new title from the values the calling screen set. Origin M stops after the fields and
// leaves saving to the user; V and O go on to save the title and generate its installments.
void TFCadDuplicata::prefill() {
    field("ORIGEM_GERAL").setValue(Origem_Geral);
    field("CH_ORIGEM").setValue(Ch_Origem);
    // An unset customer becomes NULL rather than 0, so the required check sees an empty field
    // instead of a code that matches no contact.
    field("CH_COD_CLIENTE").setValue(Cod_Cliente != 0 ? QVariant(Cod_Cliente) : QVariant());
    field("VALOR").setAsMoney(Valor);
    field("DT_VENCIMENTO").setValue(Dt_Vencimento.isValid() ? QVariant(Dt_Vencimento) : QVariant());
    field("NF_FATURA_NUM").setValue(QString::number(Ch_Origem));
    if (Origem_Geral == "M") return;
    db::Query dados(&Modulo->Conect, &ibtTabela);
    dados.setSQL(cad_duplicata::kCidade);
    dados.Open();
    // The place of payment is a required field, so "LOCAL" steps in when the company's city is
    // blank or there is no row.
    const QString cidade = dados.IsEmpty() ? QString() : dados.Fields(0).AsString().trimmed();
    field("PRACA_PAGAMENTO").setValue(cidade.isEmpty() ? QStringLiteral("LOCAL") : cidade);
    // a refused save waits on screen for the user; nothing is generated for it
    if (!runGuarded([this] { qryTabela.Post(); })) return;
    // Without a known payment condition the saved title stays as a single one, and the user can
    // still generate installments by hand.
    const int i = cbCondPag->findData(Cod_CondPag);
    if (i < 0 || Cod_CondPag <= 0) return;
    cbCondPag->setCurrentIndex(i);
    runGuarded([this] { sp_gera_parc_condpagClick(); });
}

// The defaults come after the base handler has run. DUPLICATA_NOTAPROM is what separates the two
// kinds in their shared table, and number 1 makes the title the first of its group.
void TFCadDuplicata::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    field("BAIXA").setValue(QString("N"));
    field("PROTESTO").setValue(QString("N"));
    if (!nota()) field("TIPO").setValue(QString("M"));
    field("DUPLICATA_NOTAPROM").setValue(tipo_);
    field("PARCELA").setValue(1);
    field("TIPO_EMISSAO").setValue(QString("D"));
}

// ---- the title on screen ----

void TFCadDuplicata::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    // Entering or leaving the insert state changes whether installments may be used, so the whole
    // display is refreshed.
    if (!abrindo_) runGuarded([this] { mostraTitulo(); });
}

// Works out the origin text, reloads the group for the current title and sets the controls.
// Because it closes and reopens qryParcelas, callers must not rely on that query's position
// afterwards.
void TFCadDuplicata::mostraTitulo() {
    if (abrindo_) return;
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    const QString origem = temRegistro ? field("ORIGEM_GERAL").AsString() : QString();
    const QString chave = temRegistro ? field("CH_ORIGEM").AsString() : QString();
    QString texto;
    if (origem == "M") texto = " Origem: Movimentação Financeira nº " + chave;
    if (origem == "V") texto = " Origem: Venda Consolidada nº " + chave;
    if (origem == "O") texto = " Origem: Ordem de Serviço nº " + chave;
    // A title created on this screen has its own kind letter as origin, D or N, since
    // qryTabelaBeforePost writes tipo_ there.
    if (origem == tipo_) texto = " Origem: Local";
    lbOrigem->setText(texto);

    const int cod = codigo();
    // The state is tested besides the key, because the key is assigned before the row is stored.
    // Until the row exists there is no group to show, so generation and the installment panel stay
    // disabled.
    const bool salvo = cod != 0 && qryTabela.State() != db::DataSetState::Insert;
    qryParcelas.Close();
    if (salvo) {
        qryParcelas.ParamByName("var_ch_origem").setAsInteger(field("CH_ORIGEM").AsInteger());
        qryParcelas.ParamByName("var_origem_geral").setAsString(origem);
        qryParcelas.ParamByName("tipo").setAsString(tipo_);
        qryParcelas.Open();
        // Puts the grid on the title being shown; without it the reopened query would stand on the
        // first installment.
        if (!qryParcelas.IsEmpty()) qryParcelas.Locate("CODIGO", cod);
    }
    gbGeracao->setEnabled(salvo);
    pnParcelas->setEnabled(salvo);
    edValorProvisao->setText(temRegistro ? Formato_Ponto00(field("VALOR").AsMoney()) : QString());
    mostraBaixa();
    mostraEmitente();
}

void TFCadDuplicata::mostraBaixa() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    // The settlement date can be typed only while the title is marked as settled.
    edDtBaixa->setEnabled(temRegistro && field("BAIXA").AsString() == "S");
}

void TFCadDuplicata::mostraEmitente() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    // A beneficiary is entered only for type C, "Utilizar dados Cliente", the same case in which
    // saving requires one.
    edEmitente->setEnabled(temRegistro && field("TIPO_EMISSAO").AsString() == "C");
}

// Keeps the date in line with the mark: S fills in today only when no date is there, so one
// already entered survives, and N clears it. Outside editing nothing is written, as the radio
// group can also change when another row is shown.
void TFCadDuplicata::baixaAlterada() {
    if (!isEditing()) return;
    if (field("BAIXA").AsString() == "S") {
        if (field("DT_BAIXA").IsNull()) field("DT_BAIXA").setValue(os::Clock::today());
    } else {
        field("DT_BAIXA").Clear();
    }
    mostraBaixa();
}

// ---- saving ----

void TFCadDuplicata::qryTabelaBeforePost() {
    using namespace cad_duplicata;
    // Set anew at each save and before the base handler, so the requirement follows the current
    // choice: type C needs a beneficiary and D does not.
    field("CHEMITENTE").Required = field("TIPO_EMISSAO").AsString() == "C";
    // Must be read before the base handler, after which the key is filled and a new title could no
    // longer be told from an old one.
    const bool novo = vazio(keyField().Value());
    TFCadModelo::qryTabelaBeforePost();
    // A new title without an outside origin becomes the origin of its own group. A duplicata that
    // gets code 120 is stored with ORIGEM_GERAL "D" and CH_ORIGEM 120, and its later installments
    // can share that pair.
    if (novo && Ch_Origem == 0) {
        field("ORIGEM_GERAL").setValue(tipo_);
        field("CH_ORIGEM").setValue(keyField().AsInteger());
    }
    // A blank invoice number takes the title's own code. This has to come before NUM_ORDEM, which
    // is built from it.
    if (field("NF_FATURA_NUM").AsString().trimmed().isEmpty())
        field("NF_FATURA_NUM").setValue(keyField().AsString());
    db::Query ultima(&Modulo->Conect, &ibtTabela);
    ultima.setSQL(kUltimaParcela);
    ultima.ParamByName("CH_ORIGEM").setAsInteger(field("CH_ORIGEM").AsInteger());
    ultima.ParamByName("ORIGEM_GERAL").setAsString(field("ORIGEM_GERAL").AsString());
    ultima.ParamByName("TIPO").setAsString(tipo_);
    ultima.Open();
    // An aggregate returns one row even for an empty group, so only NULL needs handling. That is
    // the case for the first title of a group, which is not stored yet and counts as 1 of 1.
    const int total = ultima.Fields(0).IsNull() ? 1 : ultima.Fields(0).AsInteger();
    // The order number is rebuilt at each save from invoice number, installment and highest
    // installment. Only this row is written, so the other titles of the group keep theirs.
    field("NUM_ORDEM")
        .setValue(ParcelasTitulo::Num_Ordem(field("NF_FATURA_NUM").AsString(), field("PARCELA").AsInteger(),
                                            total));
    // a re-read finds the row just saved
    qryTabela.ParamByName(keyParameter).setValue(keyField().Value());
}

void TFCadDuplicata::salvaSeEditando() {
    if (isEditing()) qryTabela.Post();
}

// Prints read the stored row by its code, so pending edits are saved first. Zero means there is
// nothing to print: no title is open, or the form is still editing after the save.
int TFCadDuplicata::salvaParaImprimir() {
    salvaSeEditando();
    if (isEditing()) return 0;
    return codigo();
}

// Returns false when the user chooses to stay on the current title; the caller must then leave the
// row alone. Cancelling an untouched edit first spares the user a question about nothing.
bool TFCadDuplicata::salvaAlteracoes() {
    // an edit without changes is left silently; changes get the closing question
    if (isEditing() && !qryTabela.Modified()) qryTabela.Cancel();
    return TFCadModelo::FormCloseQuery();
}

// The parameter takes effect only when the query is opened again, hence the close before and the
// open after. The explicit refresh brings the installment list up to date even if the same code is
// reopened.
void TFCadDuplicata::reabre(int cod) {
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setAsInteger(cod);
    qryTabela.Open();
    mostraTitulo();
}

// ---- installments ----

void TFCadDuplicata::Abre_Parcela(int cod) {
    // A click on the title already shown does nothing, unless it is being edited; then the closing
    // question comes first and the row is read again.
    if (cod == codigo() && !isEditing()) return;
    if (!salvaAlteracoes()) return;
    reabre(cod);
    // The installment may have been deleted since the grid was loaded, in which case there is no
    // number to announce.
    if (qryTabela.IsEmpty()) return;
    pnCarregando->setText("<div style='font-size:18pt'>CARREGANDO</div><div>Parcela: <span "
                          "style='color:red; font-size:28pt'>" +
                          field("PARCELA").AsString() + "</span></div>");
    // The label lies outside the layout, so its place is computed here: the full width and upper
    // half of the panel as it is now. raise() puts it above the controls it covers.
    pnCarregando->setGeometry(0, 0, Panel2->width(), Panel2->height() / 2);
    pnCarregando->show();
    pnCarregando->raise();
    tmCarregando.start();
}

// The outcome of an operation: a refusal is told, with the focus where it belongs.
static void avisaParcelas(const ResultadoParcelas& r, QWidget* condicao) {
    // Success stays silent, as the reopened list shows the result. Only a refusal concerning the
    // payment condition moves the focus; the others leave it where it was.
    if (r.feito) return;
    Mensagem(r.mensagem, r.tipo);
    if (r.foco == ResultadoParcelas::Foco::Condicao) condicao->setFocus();
}

void TFCadDuplicata::sp_gera_parc_condpagClick() {
    // the installments are new titles of this screen's
    const UserAction acao(this, {Direito_Registro(), {0, db::WriteKind::Insert}});
    // Rights and permission are checked before the save, so a refused user leaves the pending edit
    // as it is.
    if (!acao || !Alteracao_Permitida()) return;
    salvaSeEditando();
    Registro_Alterado = 1;
    // Read after saving, because a new title receives its code during the post.
    const int cod = codigo();
    if (cod == 0) return;
    // With no condition selected, 0 is passed on and the refusal comes back in the result, which
    // avisaParcelas shows.
    const int condicao = cbCondPag->currentIndex() < 0 ? 0 : cbCondPag->currentData().toInt();
    const ResultadoParcelas r = ParcelasTitulo(Modulo->Conect, tipo_).gerarPorCondicao(cod, condicao);
    avisaParcelas(r, cbCondPag);
    // ParcelasTitulo works on the tables through its own statements, so the rows on screen are out
    // of date. The title is read again even after a refusal, since the save before it may have
    // changed the row.
    reabre(cod);
}

// Same course as generating by payment condition: check, save, run, tell, reopen. The series is
// described by the provision box instead of the combo.
void TFCadDuplicata::spVisualizar1Click() {
    const UserAction acao(this, {Direito_Registro(), {0, db::WriteKind::Insert}});
    if (!acao || !Alteracao_Permitida()) return;
    salvaSeEditando();
    const int cod = codigo();
    if (cod == 0) return;
    Registro_Alterado = 1;
    Provisao p;
    // The interval is handed over in automatic mode too; the flag tells provisionar which of the
    // two applies. With "Intervalo de" checked, 15 days and 4 installments arrive as false, 15 and
    // 4.
    p.automatico = rbAutomatico->isChecked();
    p.intervaloDias = edIntervalo->value();
    p.quantidade = edQtdParc->value();
    const ResultadoParcelas r = ParcelasTitulo(Modulo->Conect, tipo_).provisionar(cod, p);
    avisaParcelas(r, cbCondPag);
    reabre(cod);
}

void TFCadDuplicata::spApagarParcClick() {
    // the installments go for good
    const UserAction acao(this, {Direito_Registro(), {0, db::WriteKind::Delete}});
    if (!acao || !Alteracao_Permitida()) return;
    // Asked before saving, so answering no leaves both the installments and a pending edit
    // untouched.
    if (Confirma(kMsgApagar) != Answer::Sim) return;
    salvaSeEditando();
    const int cod = codigo();
    if (cod == 0) return;
    Registro_Alterado = 1;
    // The title on screen may itself be among the deleted ones, so the call gives the code of the
    // title to show next; 0 means to stay with the current code.
    const int primeira = ParcelasTitulo(Modulo->Conect, tipo_).apagarParcelas(cod);
    reabre(primeira != 0 ? primeira : cod);
}

// ---- prints ----

void TFCadDuplicata::spImprimirClick() {
    // Saving comes before the menu, so a title that cannot be stored does not get as far as the
    // choice of copies.
    if (salvaParaImprimir() == 0) return;
    pmImprimir->popup(QCursor::pos());
}

void TFCadDuplicata::Imprime_Titulo(int vias) {
    // popup() returns at once and the action comes later, so the title is saved and its code read
    // again instead of relying on the value from spImprimirClick.
    const int cod = salvaParaImprimir();
    if (cod == 0) return;
    if (nota()) {
        auto* f = createForm<TFImpNotapromissoria>(this);
        f->Cod_Duplicata = cod;
        f->Vias = vias;
        Abre_Form(f, 3);
    } else {
        auto* f = createForm<TFImpDuplicata>(this);
        f->Cod_Duplicata = cod;
        // The duplicata's print knows only one or two copies, so the count becomes a flag: 1 gives
        // false and 2 gives true. The note's print takes the number itself, up to 3.
        f->Duas_Vias = vias == 2;
        Abre_Form(f, 3);
    }
}

void TFCadDuplicata::spImpressaoParcelasClick() {
    if (salvaParaImprimir() == 0) return;
    // The forms for the whole group take the origin pair instead of a code. It is read after the
    // save because a new title gets its origin only while being posted.
    const int chOrigem = field("CH_ORIGEM").AsInteger();
    const QString origem = field("ORIGEM_GERAL").AsString();
    if (nota()) {
        auto* f = createForm<TFImpNotapromissoria_todas>(this);
        f->Ch_Origem = chOrigem;
        f->Origem_Geral = origem;
        Abre_Form(f, 3);
    } else {
        auto* f = createForm<TFImpDuplicata_todas>(this);
        f->Ch_Origem = chOrigem;
        f->Origem_Geral = origem;
        Abre_Form(f, 3);
    }
}
