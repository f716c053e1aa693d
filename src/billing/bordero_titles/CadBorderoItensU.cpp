/*
 * Edits one title of a borderô: shows it in bound inputs, copies the figures of the chosen cheque
 * or invoice into it, computes its dates and rate, and saves it. The window's own record is only
 * the settings row; the title is the current row of the session's qryTitulos, reached through
 * titulo(). The constructor builds the inputs and lists their fields, and setSessao later binds
 * them and follows the row's signals, so no title is available before it. Saving goes through
 * gravaTitulo, usually after calcula, and puts the row back in edit so that the inputs stay
 * usable.
 */
#include "CadBorderoItensU.h"

#include "BorderoCalculo.h"
#include "BorderoSessao.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbIntegerEdit.h"
#include "DbMemo.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "Query.h"
#include "RotinasU.h"
#include "TFormU.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same number as in the ORIGEM test of the search built in FormShow; the two have to change
// together.
const int kBiOrigemBordero = 10;

// The title with its issuer; the statement of the title lookup is built from values the window holds.
const char* const kBiCheque =
    "select F.NUMERO, F.BANCO, F.DTVENCIMENTO, F.VALOR, F.STATUS, CE.NOME as NOME_EMITENTE\n"
    "from TBL_CHEQUE F\n"
    "left join TBL_CLIENTE CE on (CE.CODIGO = F.CHEMITENTE)\n"
    "where F.CODIGO = :cod";

// Meant for numeric codes: besides null and blank, 0 counts as empty, and so does text that is no
// number, since toLongLong gives 0 for it.
bool biVazio(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty() || v.toLongLong() == 0;
}

} // namespace

// Describes the settings row this window opens as its own record, not the title; it is built once
// and shared by all instances.
const EditorSpec& TFCadBorderoItens::Spec() {
    static const EditorSpec spec{QString::fromUtf8("Itens Bordero (Títulos)"),
                                 279,
                                 "select TX_CONSULTASERASA, CODIGO, TX_ADVALOREM, TX_COMPRA, TIPO_JUROS\n"
                                 "from TBL_CONFIG_FAC\n"
                                 "where CODIGO = :cod",
                                 "TBL_CONFIG_FAC",
                                 "CODIGO",
                                 ""};
    return spec;
}

// Hands the base a pointer to the session's query member, so the base can find the row once a
// session is set. The pages and buttons are built first and montaRecompra comes last, because it
// adds a tab and connects buttons made earlier.
TFCadBorderoItens::TFCadBorderoItens() : TFCadBorderoLinha(&BorderoSessao::qryTitulos) {
    applySpec(Spec());
    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    // This local name hides the titulo() method for the rest of the constructor.
    auto* titulo = new QWidget(Panel2);
    montaTitulo(titulo);
    corpo->addWidget(titulo);
    pcPaginas = new QTabWidget(Panel2);
    pcPaginas->setObjectName("pcPaginas");
    auto* valores = new QWidget;
    montaValores(valores);
    pcPaginas->addTab(valores, "Valores");
    auto* geral = new QWidget;
    montaGeral(geral);
    pcPaginas->addTab(geral, "Geral");
    corpo->addWidget(pcPaginas, 1);
    montaBotoes();
    configuraPesquisa();
    montaEnvio();
    montaRecompra();
}

TFCadBorderoItens::~TFCadBorderoItens() {
    // The session's query can outlive the window. Cut here and not left to QObject's destructor,
    // as by then the members the slots use are already destroyed.
    if (sessao_) disconnect(&sessao_->qryTitulos, nullptr, this, nullptr);
}

void TFCadBorderoItens::setSessao(QObject* sessao) {
    // The old session's signals are cut before the new one is taken, so setting the same session
    // twice does not run the slots twice.
    if (sessao_) disconnect(&sessao_->qryTitulos, nullptr, this, nullptr);
    sessao_ = qobject_cast<BorderoSessao*>(sessao);
    // An object of another type gives null in the cast above; the window then has no session and
    // binds nothing.
    if (!sessao_) return;
    db::Query& t = sessao_->qryTitulos;
    for (const auto& [w, campo] : ligacoes_)
        w->bind(&t, campo);
    // Only three fields matter here. Choosing a cheque shows its data, and copies its figures when
    // the title is new and in edit; a stored title is not overwritten. The copy sets other fields,
    // which signal again but match none of these names, so it does not start itself over.
    connect(&t, &db::Query::fieldChanged, this, [this](int indice) {
        if (!sessao_) return;
        const QString campo = titulo().Fields(indice).FieldName().toUpper();
        if (campo == "CHCHEQUE")
            runGuarded([this] { mostraCheque(tituloNovo(), tituloNovo() && editando()); });
        if (campo == "CODIGO" || campo == "CHCOD_MOVIMENTO") runGuarded([this] { mostraBotoes(); });
    });
    // Moving to another row or reading the rows again can change the title's status, code and
    // movement, so the buttons are worked out afresh.
    for (auto sinal : {&db::Query::currentChanged, &db::Query::rowsReset})
        connect(&t, sinal, this, [this] {
            if (sessao_) runGuarded([this] { mostraBotoes(); });
        });
}

db::Query& TFCadBorderoItens::titulo() {
    return linha();
}

// Goes by the code and not by the query's state: a posted title is put back in edit, yet is no
// longer new once it has a code.
bool TFCadBorderoItens::tituloNovo() {
    return biVazio(titulo().FieldByName("CODIGO").Value());
}

// ---- layout ----

template <class W> W* TFCadBorderoItens::liga(W* w, const QString& campo) {
    // The field name becomes the object name, and the pair is only stored: the binding waits for
    // setSessao, since no query is known while the layout is built.
    w->setObjectName(campo);
    ligacoes_ << std::pair<ui::BoundWidget*, QString>(w, campo);
    return w;
}

// Read-only is set on the data link as well as on the widget, and the input is left out of the tab
// order.
template <class W> W* TFCadBorderoItens::somenteLeitura(W* w) {
    w->link().setReadOnly(true);
    w->setReadOnly(true);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

// Puts the input under eventFilter, where leaving it posts the title. filtraTecla also adds it to
// the list handed on for key filtering.
ui::DbCurrencyEdit* TFCadBorderoItens::numerico(ui::DbCurrencyEdit* e, bool filtraTecla) {
    e->setSelectAllOnEntry(true);
    e->installEventFilter(this);
    numericos_ << e;
    if (filtraTecla) filtrados_ << e;
    return e;
}

void TFCadBorderoItens::montaTitulo(QWidget* p) {
    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    auto rotulo = [p](const QString& texto) { return new QLabel(texto, p); };
    auto leitura = [p](const QString& nome) {
        auto* e = new QLineEdit(p);
        e->setObjectName(nome);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    lbTitulo = rotulo(QString::fromUtf8("Título (Cheque)"));
    lbTitulo->setObjectName("lbTitulo");
    edContrato = liga(new TLookupField(p), "CHCHEQUE");
    // liga() has just named it CHCHEQUE after its field; this replaces the name but not the
    // binding.
    edContrato->setObjectName("edContrato");
    lbEmitente = rotulo("Emissor");
    lbEmitente->setObjectName("lbEmitente");
    edEmitente = leitura("edEmitente");
    edBanco = leitura("edBanco");
    g->addWidget(lbTitulo, 0, 0);
    g->addWidget(edContrato, 1, 0);
    g->addWidget(lbEmitente, 0, 1, 1, 3);
    g->addWidget(edEmitente, 1, 1, 1, 3);
    g->addWidget(rotulo("Banco"), 0, 4);
    g->addWidget(edBanco, 1, 4);

    edDtVencimento = somenteLeitura(liga(new ui::DbEdit(p), "DT_VENCIMENTO"));
    edDtVencOri = liga(new ui::DbDateEdit(p), "DT_VENC_ORI");
    edDtBase = liga(new ui::DbDateEdit(p), "DT_BASE");
    edDtPrevBaixa = somenteLeitura(liga(new ui::DbEdit(p), "DT_PREVBAIXA"));
    cbTipoJuros = liga(new ui::DbComboBox(p), "TIPO_JUROS");
    cbTipoJuros->setChoices({"C", "D", "S", "T"});
    // Shown but never chosen in this window; calcula reads the kind from the field.
    cbTipoJuros->setEnabled(false);
    const std::pair<const char*, QWidget*> datas[] = {{"Dt. Venc.", edDtVencimento},
                                                      {"Dt. Venc. Orig.", edDtVencOri},
                                                      {"Dt. Base", edDtBase},
                                                      {"Dt. Prev. Baixa", edDtPrevBaixa},
                                                      {"Tipo Cálculo", cbTipoJuros}};
    int c = 0;
    for (const auto& [texto, w] : datas) {
        g->addWidget(rotulo(QString::fromUtf8(texto)), 2, c);
        // The column moves on only after the input is placed, so that a label and its input share
        // it.
        g->addWidget(w, 3, c++);
    }

    edQtdDiasFlt = liga(new ui::DbIntegerEdit(p), "QTD_DIAS_FLT");
    edQtdDiasFlt->setSelectAllOnEntry(true);
    edQtdDiasFlt->installEventFilter(this);
    // The integer edits are added by hand, as numerico() takes only currency edits. They post on
    // leaving but are not in filtrados_.
    numericos_ << edQtdDiasFlt;
    edQtdDias = somenteLeitura(liga(new ui::DbEdit(p), "QTD_DIAS"));
    edQtdDiasTotal = somenteLeitura(liga(new ui::DbEdit(p), "QTD_DIAS_TOTAL"));
    edItemOriParc = liga(new ui::DbIntegerEdit(p), "CHCODIGOITEM_PARCELA");
    edItemOriParc->setSelectAllOnEntry(true);
    edItemOriParc->installEventFilter(this);
    numericos_ << edItemOriParc;
    const std::pair<const char*, QWidget*> dias[] = {{"Qtd. Dias FLT", edQtdDiasFlt},
                                                     {"Qtd. Dias", edQtdDias},
                                                     {"Qtd. Dias Total", edQtdDiasTotal},
                                                     {"Cod. Item Ori Parc.", edItemOriParc}};
    c = 0;
    for (const auto& [texto, w] : dias) {
        g->addWidget(rotulo(QString::fromUtf8(texto)), 4, c);
        g->addWidget(w, 5, c++);
    }
}

void TFCadBorderoItens::montaValores(QWidget* p) {
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 4, 4, 4);
    auto valor = [this, p](const char* campo, bool leitura, int decimais = 2) {
        auto* e = liga(new ui::DbCurrencyEdit(p), campo);
        e->setDecimals(decimais);
        if (leitura) return somenteLeitura(e);
        // Only inputs with two decimals get the key filter; the two IOF rates, with six, are
        // listed without it.
        return numerico(e, decimais == 2);
    };
    edVlOriginal = valor("VL_ORIGINAL", false);
    edTxTotal = valor("TX_COMPRA_TOTAL", true, 4);
    edVlCompra = valor("VL_COMPRA", true);
    edVlOriCompra = valor("VL_ORI_COMPRA", true);
    edTxMes = valor("TX_COMPRA_MES", false);
    edTxIof = valor("TX_IOF", false, 6);
    edTxIofAdic = valor("TX_IOF_ADIC", false, 6);
    edVlIof = valor("VL_IOF", true);
    edTxAdvalorem = valor("TX_ADVALOREM", false);
    edVlAdvalorem = valor("VL_ADVALOREM", true);
    edVlDespesas = valor("VL_DESPESAS", false);
    edVlDesc = valor("VL_DESC", false);
    edVlAcrescimo = valor("VL_ACRESCIMO", false);
    edVlLiquido = valor("VL_LIQUIDO", true);
    edVlDiferenca = valor("VL_DIFERENCA", true);
    edVlBasePisCofins = valor("VL_BASE_PIS_COFINS", true);
    for (ui::DbCurrencyEdit* e : {edTxIof, edTxIofAdic})
        e->setDisplayFormat("#0.000000");
    edTxTotal->setDisplayFormat("#0.0000");

    // Each row reads as the relation the database keeps: terms, signs and the result.
    struct Termo {
        const char* sinal;
        const char* rotulo;
        QWidget* w;
    };
    // Each term takes two columns, one for the sign and one for the label above its input. In the
    // second line "Vl. Original" uses columns 0 and 1 and "X Tx. Compra Total" columns 2 and 3.
    const QList<QList<Termo>> linhas = {
        {{"", "Tx. Mês (%)", edTxMes}},
        {{"", "Vl. Original", edVlOriginal},
         {"X", "Tx. Compra Total (%)", edTxTotal},
         {"=", "Vl. Tx. Compra", edVlCompra},
         {"=", "Vl. Compra", edVlOriCompra}},
        {{"", "Tx. IOF/dia (%)", edTxIof}, {"+", "Tx. IOF Adic.(%)", edTxIofAdic}, {"=", "Vl. IOF", edVlIof}},
        {{"", "Tx. Adva. (%)", edTxAdvalorem}, {"=", "Vl. Advalorem", edVlAdvalorem}},
        {{"", "Vl. Despesas", edVlDespesas},
         {"-", "Vl. Desconto", edVlDesc},
         {"+", "Vl. Acréscimo", edVlAcrescimo},
         {"=", "Vl. Líquido", edVlLiquido}},
        {{"", "Vl. Diferença", edVlDiferenca}, {"", "Calc. Base Pis Cofins", edVlBasePisCofins}},
    };
    int linha = 0;
    for (const QList<Termo>& l : linhas) {
        int coluna = 0;
        for (const Termo& t : l) {
            if (*t.sinal) g->addWidget(new QLabel(t.sinal, p), linha + 1, coluna);
            // Counted even without a sign, so the first terms of all lines start at the same
            // column.
            ++coluna;
            g->addWidget(new QLabel(QString::fromUtf8(t.rotulo), p), linha, coluna);
            g->addWidget(t.w, linha + 1, coluna++);
        }
        // A line takes two grid rows, labels and inputs; after the last one, linha is the empty
        // row that receives the stretch.
        linha += 2;
    }
    g->setRowStretch(linha, 1);
}

void TFCadBorderoItens::montaGeral(QWidget* p) {
    FieldGrid g(p);
    cbCobrancaTipo =
        g.add(QString::fromUtf8("Cobrança Cliente"), liga(new ui::DbComboBox(p), "COBRANCA_CLIENTE_TIPO"));
    // Texts and stored codes are paired by position: the second text, "Envio Email (EE)", stores
    // "EE". The two lists must keep the same order and length.
    cbCobrancaTipo->setChoices({QString::fromUtf8("Envio Correios (EC)"), "Envio Email (EE)",
                                "Envio Banco (EB)", QString::fromUtf8("Sem Cobrança (SC)")},
                               {"EC", "EE", "EB", "SC"});
    cbCobrancaRealizada =
        g.add("Boleto Enviado", liga(new ui::DbComboBox(p), "COBRANCA_CLIENTE_REALIZADA"), true);
    cbCobrancaRealizada->setChoices(
        {QString::fromUtf8("Não (N)"), "Sim (S)", QString::fromUtf8("Sem Cobrança (C)")}, {"N", "S", "C"});
    edDtEnvCorreios = g.add("Dt. Postagem AR", liga(new ui::DbDateEdit(p), "DT_ENV_CORREIOS"));
    edDtRecCorreios = g.add("Dt. Recebimento AR", liga(new ui::DbDateEdit(p), "DT_REC_CORREIOS"), true);
    edDtRetCorreios = g.add("Dt. Retorno AR", liga(new ui::DbDateEdit(p), "DT_RET_CORREIOS"), true);
    edRastreio = g.add("Cod. Rastreio AR", liga(new ui::DbEdit(p), "RASTREIOCORREIOS"));
    mmObs = g.add(QString::fromUtf8("Informações Adicionais"), liga(new ui::DbMemo(p), "OBS"));
}

void TFCadBorderoItens::montaBotoes() {
    escondeBotoesRegistro();
    sp_recompra = botao("sp_recompra", "Recomprar título?");
    sp_prorrogar = botao("sp_prorrogar", "Prorrogar?");
    sp_boleto = botao("sp_boleto", "Gera Boleto");
    sp_carta = botao("sp_carta", "Carta boleto Parcelas");
    sp_carta_2 = botao("sp_carta_2", "Carta boleto Individual");
    sp_ar = botao("sp_ar", "AR Correios");
    sp_envia_boleto = botao("sp_envia_boleto", "Env. Boleto Email");
    sp_aviso_venc = botao("sp_aviso_venc", "Aviso Venc. Email");
    // All start disabled, as there is no title yet; atualizaRecompra enables the first two once a
    // stored title is shown.
    for (QPushButton* b :
         {sp_recompra, sp_prorrogar, sp_boleto, sp_carta, sp_carta_2, sp_ar, sp_envia_boleto, sp_aviso_venc})
        b->setEnabled(false);
    ligaCartas();
    sp_atualizadadoscheque = botao("sp_atualizadadoscheque", "Atual. Título");
    // Kept hidden; aposIncluiEdita calls the same handler directly after an existing cheque was
    // edited.
    sp_atualizadadoscheque->hide();
    Sp_geracalculo = botao("Sp_geracalculo", "Gera Calc. Itens Bordero");
    spSalvarItem = botao("spSalvarItem", "Salvar / Fechar");
    spCancelarItem = botao("spCancelarItem", "Cancelar");
    connect(Sp_geracalculo, &QPushButton::clicked, this,
            [this] { runGuarded([this] { Sp_geracalculoClick(); }); });
    connect(spSalvarItem, &QPushButton::clicked, this, [this] { runGuarded([this] { spSalvarClick(); }); });
    connect(spCancelarItem, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spCancelarClick(); }); });
    connect(sp_atualizadadoscheque, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sp_atualizadadoschequeClick(); }); });
}

void TFCadBorderoItens::configuraPesquisa() {
    edContrato->Colunas = "Numero;Nome";
    edContrato->CampoChave = "CODIGO";
    edContrato->CampoLocalizar = "NUMERO";
    edContrato->TituloPesquisa = "Cheques Selecionados";
    edContrato->TabelaDescricao = "TBL_CHEQUE";
    edContrato->CampoDescricao = "NUMERO";
    edContrato->ClasseEditor = "TFCadCheque";
    edContrato->edLookup->setMaxLength(10);
    // Typed numbers are searched in upper case.
    edContrato->TextoPesquisa = [](const QString& texto) { return texto.trimmed().toUpper(); };
    // Returning false stops the search: without a session there is no title to fill, and after the
    // cheque editor was used from here the choice is settled.
    edContrato->Antes_Pesquisa = [this] { return !incluiEditaUsado_ && sessao_; };
    // Prepares the cheque editor opened from the lookup. A new cheque receives the carteira and,
    // when the contract is open and has a row, its client; an existing one receives only the
    // origin, so its own data are not replaced.
    edContrato->Prepara_Editor = [this](TForm* f) {
        const bool novo = f->property("Inclusao").toBool();
        f->setProperty("Origem", kBiOrigemBordero);
        if (novo) {
            f->setProperty("Tipo", QString("C"));
            f->setProperty("Carteira", titulo().FieldByName("CARTEIRA").AsString().trimmed());
            if (sessao_->qryContrato.Active() && !sessao_->qryContrato.IsEmpty())
                f->setProperty("Cod_Contato", sessao_->qryContrato.FieldByName("CODIGO_CLI").AsInteger());
        }
        if (auto* b = f->findChild<QWidget*>("spIncluir")) b->hide();
        // Tells chaveAlterada that the next change comes from the editor and not from a search.
        // The second flag records whether the cheque already existed, which aposIncluiEdita needs
        // to know.
        incluiEditaPendente_ = true;
        incluiEditaExistente_ = !novo;
    };
    connect(edContrato, &TLookupField::chaveAlterada, this, [this] {
        if (incluiEditaPendente_) runGuarded([this] { aposIncluiEdita(); });
    });
}

// ---- showing and closing ----

void TFCadBorderoItens::openRecord() {
    // The window's own row is the settings row, whatever the opener asked for.
    qryTabela.Close();
    // The settings query always takes code 1; the title comes through the session instead.
    qryTabela.ParamByName(keyParameter).setValue(1);
    qryTabela.Open();
}

// Prepares the window for the current title: labels, search statement, cheque data, buttons and
// focus. Without a title row it stops after the message, before anything reads the row.
void TFCadBorderoItens::FormShow() {
    TFCadBorderoLinha::FormShow();
    incluiEditaUsado_ = incluiEditaPendente_ = false;
    if (!linhaInformada(QString::fromUtf8("Título do borderô não informado!"))) return;
    // Any carteira other than "D" is treated as cheques, an empty one included.
    const bool cheques = sessao_->Bordero().FieldByName("CARTEIRA").AsString().trimmed() != "D";
    lbEmitente->setText(cheques ? "Emissor" : "Sacado");
    lbTitulo->setText(cheques ? QString::fromUtf8("Título (Cheque)")
                              : QString::fromUtf8("Título (Duplicata)"));
    edContrato->Rotulo = lbTitulo->text();
    // Carteira and client go into the statement as the window holds them, never as typed text.
    const QString carteira = cheques ? "C" : "D";
    // Without an open contract the client is 0, so the search does not offer other clients'
    // titles.
    const int cliente = sessao_->qryContrato.Active() && !sessao_->qryContrato.IsEmpty()
                            ? sessao_->qryContrato.FieldByName("CODIGO_CLI").AsInteger()
                            : 0;
    // COALESCE lets a title without an origin through: null becomes 0, which differs from 10,
    // while a plain comparison with null would leave it out. The statement also limits the list to
    // the borderô's carteira and client.
    edContrato->SqlPesquisa = "Select F.CODIGO AS CODIGO, F.NUMERO AS NUMERO, C.Nome AS Nome\r"
                              "FROM TBL_CHEQUE F\r"
                              "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=F.CHEMITENTE)\r"
                              "WHERE COALESCE(F.ORIGEM, 0)<>10 AND F.CARTEIRA='" +
                              carteira +
                              "' AND F.NUMERO LIKE %1\r AND F.CHCLIENTE=" + QString::number(cliente) +
                              "\rORDER BY F.NUMERO";
    edContrato->sbNovo->setEnabled(FormRegistry::has(edContrato->ClasseEditor));
    edContrato->Atualiza();
    // Both flags are false, so opening the window shows the cheque's data without changing the
    // title.
    mostraCheque(false, false);
    mostraBotoes();
    const bool novo = tituloNovo();
    // The cheque can be chosen only while the title is new; a stored title keeps the one it was
    // saved with.
    for (QWidget* w :
         {static_cast<QWidget*>(edContrato->edLookup), static_cast<QWidget*>(edContrato->sbPesquisa),
          static_cast<QWidget*>(edContrato->sbLimpa)})
        w->setEnabled(novo);
    if (novo)
        edContrato->edLookup->setFocus();
    else
        edVlOriginal->setFocus();
}

bool TFCadBorderoItens::FormCloseQuery() {
    // Changes typed in the title are not dropped unasked when the window is closed.
    bool fecha = true;
    runGuarded([&] {
        // Nothing is asked when the row is not in edit or has no changes. The row is normally in
        // edit, so Modified() is what tells.
        if (!editando() || !titulo().Modified()) return;
        ui::Prompt p;
        p.title = "Salvar Registro";
        p.text = QString::fromUtf8("Deseja Salvar as alterações?");
        p.icon = ui::PromptIcon::Question;
        p.buttons = {"Sim", QString::fromUtf8("Não"), "Cancelar"};
        p.defaultButton = 0;
        // Escape counts as "Cancelar", the button at index 2, and leaves the window open with the
        // changes kept.
        p.escapeButton = 2;
        switch (ui::Prompter::current().ask(p).button) {
        case 0: {
            // Set to false before the work, so an exception caught by runGuarded leaves the window
            // open with the typed values. A stop over the dates still goes on to the save, as in
            // spSalvarClick.
            fecha = false;
            const Calculo c = calcula();
            if (c == Calculo::ParouValor || c == Calculo::SemTitulo) return;
            fecha = gravaTitulo(true);
            break;
        }
        case 1:
            // "Não" drops the changes and lets the window close, since fecha is still true.
            titulo().Cancel();
            break;
        default:
            fecha = false;
            break;
        }
    });
    return fecha && TFCadBorderoLinha::FormCloseQuery();
}

void TFCadBorderoItens::FormClose() {
    descartaPendente();
    TFCadBorderoLinha::FormClose();
}

// ---- the title ----

void TFCadBorderoItens::mostraCheque(bool copiaVencimentoOriginal, bool copia) {
    // Cleared before any test, so a title without a cheque does not keep the issuer and bank of
    // the one before. With copia the cheque's due date and value go into the title too; the first
    // flag decides whether the original due date follows.
    edEmitente->clear();
    edBanco->clear();
    if (!sessao_ || !titulo().Active()) return;
    const QVariant cheque = titulo().FieldByName("CHCHEQUE").Value();
    if (biVazio(cheque)) return;
    // The read is enclosed by two commits on the window's own transaction; the query is closed
    // before the second.
    commitRetaining();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kBiCheque);
    q.ParamByName("cod").setValue(cheque);
    q.Open();
    if (!q.IsEmpty()) {
        edContrato->edLookup->setText(q.FieldByName("NUMERO").AsString());
        edEmitente->setText(q.FieldByName("NOME_EMITENTE").AsString());
        edBanco->setText(q.FieldByName("BANCO").AsString());
        if (copia) {
            // The row has to be in edit before its fields can be set.
            poeEmEdicao();
            titulo().FieldByName("DT_VENCIMENTO").setValue(q.FieldByName("DTVENCIMENTO").Value());
            if (copiaVencimentoOriginal)
                titulo().FieldByName("DT_VENC_ORI").setValue(q.FieldByName("DTVENCIMENTO").Value());
            titulo().FieldByName("VL_ORIGINAL").setAsMoney(q.FieldByName("VALOR").AsMoney());
            // the save checks the title against these figures
            sessao_->Titulo_Copiado(q.FieldByName("VALOR").AsMoney(), q.FieldByName("DTVENCIMENTO").AsDate());
        }
    }
    q.Close();
    commitRetaining();
}

void TFCadBorderoItens::sp_atualizadadoschequeClick() {
    // Takes the cheque's current due date and value but leaves the title's original due date
    // untouched.
    mostraCheque(false, true);
}

void TFCadBorderoItens::aposIncluiEdita() {
    // Cleared first, so later key changes are not taken for the editor's.
    incluiEditaPendente_ = false;
    incluiEditaUsado_ = true;
    // Editing an existing cheque may leave its code unchanged, so no field signal would copy the
    // new figures. A newly included one changes CHCHEQUE and is copied by the handler in
    // setSessao.
    if (incluiEditaExistente_ && editando()) sp_atualizadadoschequeClick();
    for (QWidget* w :
         {static_cast<QWidget*>(edContrato->edLookup), static_cast<QWidget*>(edContrato->sbPesquisa),
          static_cast<QWidget*>(edContrato->sbLimpa)})
        w->setEnabled(false);
    // The lookup was switched off just above, so the focus moves on to the first input still to be
    // filled.
    edQtdDiasFlt->setFocus();
}

void TFCadBorderoItens::mostraBotoes() {
    if (!sessao_ || !titulo().Active()) return;
    // An empty query and a title not yet saved are treated alike: no status, and the action
    // buttons hidden.
    const bool existente = !titulo().IsEmpty() && !tituloNovo();
    const QString status = existente ? titulo().FieldByName("STATUS").AsString().trimmed() : QString();
    sp_recompra->setText(status == "RE" ? QString::fromUtf8("Desfazer recompra título?")
                                        : QString::fromUtf8("Recomprar título?"));
    sp_prorrogar->setText(status == "PO" ? "Prorrogado" : "Prorrogar?");
    mostraBoleto();
    for (QPushButton* b : {sp_recompra, sp_prorrogar, sp_boleto, sp_carta, sp_carta_2})
        b->setVisible(existente);
    habilitaCartas();
    mostraEnvio();
    aplicaTravas();
    // Comes last on purpose: it reads the status from the database and sets both captions again,
    // so the stored status wins over the row's used above.
    atualizaRecompra();
}

void TFCadBorderoItens::mostraBoleto() {
    const bool existente = sessao_ && titulo().Active() && !titulo().IsEmpty() && !tituloNovo();
    // A title without a code is never looked up, as existente is tested first.
    const bool boleto = existente && sessao_->Tem_Boleto(titulo().FieldByName("CODIGO").Value(), true);
    sp_boleto->setText(boleto ? "Boleto Gerado" : "Gera Boleto");
}

void TFCadBorderoItens::aplicaTravas() {
    // Once the title has a movement, its expenses, discount and addition can no longer be changed
    // here.
    const bool movimento = !biVazio(titulo().FieldByName("CHCOD_MOVIMENTO").Value());
    for (ui::DbCurrencyEdit* e : {edVlDespesas, edVlDesc, edVlAcrescimo})
        e->setEnabled(!movimento);
}

// Returns true when the title is saved or there was nothing to save, and false only when the
// cheque is missing. Pass false for avisaSemTitulo where a message would disturb, as when the user
// merely leaves a number; then nothing is shown and the focus stays.
bool TFCadBorderoItens::gravaTitulo(bool avisaSemTitulo) {
    if (!editando()) return true;
    if (biVazio(titulo().FieldByName("CHCHEQUE").Value())) {
        if (avisaSemTitulo) {
            Mensagem("O campo \"" + lbTitulo->text() + "\" é de preenchimento obrigatório!",
                     MessageKind::Alerta);
            edContrato->focusInput();
        }
        return false;
    }
    try {
        titulo().Post();
    } catch (...) {
        // a refused save holds nothing: the title and the borderô it locked are free again
        sessao_->Commit();
        throw;
    }
    // Posting ends the edit, so the row is opened again for further typing.
    poeEmEdicao();
    return true;
}

void TFCadBorderoItens::Sp_geracalculoClick() {
    calcula();
}

// Computes dates and rate while STATUS_CALC is "A", then marks it "F" and saves. ParouData and
// ParouValor mean it stopped before writing anything, and SemTitulo that there is no open title or
// no cheque. With another status the computation is skipped, but a row in edit is still saved.
TFCadBorderoItens::Calculo TFCadBorderoItens::calcula() {
    if (!sessao_ || !titulo().Active()) return Calculo::SemTitulo;
    db::Query& t = titulo();
    if (t.FieldByName("STATUS_CALC").AsString().trimmed() == "A") {
        const QDate vencimento = t.FieldByName("DT_VENCIMENTO").AsDate();
        const QDate base = t.FieldByName("DT_BASE").AsDate();
        // The due date must be later than the base date; the same day is refused too, so the count
        // of days is at least 1.
        if (!vencimento.isValid() || !base.isValid() || vencimento <= base) {
            Mensagem(kMsgDtBase, MessageKind::Alerta);
            return Calculo::ParouData;
        }
        const db::Money valor = t.FieldByName("VL_ORIGINAL").AsMoney();
        if (valor <= db::Money()) {
            Mensagem(kMsgVlOriginal, MessageKind::Alerta);
            edVlOriginal->setFocus();
            return Calculo::ParouValor;
        }
        // Everything is computed before anything is written.
        const QDate prevBaixa = Calcula_Dt_PrevBaixa(vencimento, t.FieldByName("QTD_DIAS_FLT").AsInteger(),
                                                     [](const QDate& d) { return Eh_Feriado(d); });
        // With the base on day 1, the due date on day 31 and a forecast on day 33 of the count,
        // QTD_DIAS becomes 30 and QTD_DIAS_TOTAL 32. The rate uses the longer count.
        const int diasTotal = int(base.daysTo(prevBaixa));
        const auto taxa = Calcula_Tx_Compra_Total(t.FieldByName("TIPO_JUROS").AsString(), valor,
                                                  t.FieldByName("TX_COMPRA_MES").AsMoney(), diasTotal);
        poeEmEdicao();
        t.FieldByName("DT_PREVBAIXA").setAsDate(prevBaixa);
        t.FieldByName("QTD_DIAS").setValue(int(base.daysTo(vencimento)));
        t.FieldByName("QTD_DIAS_TOTAL").setValue(diasTotal);
        // When no rate could be computed, the field keeps its earlier value.
        if (taxa) t.FieldByName("TX_COMPRA_TOTAL").setAsFloat(taxa->taxa.toDouble());
    }
    if (!editando()) return Calculo::Feito;
    // Kept so the mark can be taken back if the save fails; otherwise the title would look
    // computed and the next calcula would skip the work.
    const QString antes = t.FieldByName("STATUS_CALC").AsString();
    t.FieldByName("STATUS_CALC").setValue(QString("F"));
    try {
        if (gravaTitulo(true)) return Calculo::Feito;
    } catch (...) {
        // A refused post leaves the computation pending, so it runs again with the title finally saved
        // (a title re-read by the save is pending already).
        if (editando() && t.FieldByName("STATUS_CALC").AsString() == "F")
            t.FieldByName("STATUS_CALC").setValue(antes);
        throw;
    }
    // Reached when gravaTitulo returned false for a missing cheque: the earlier status returns,
    // and the computation stays pending if it was.
    if (editando()) t.FieldByName("STATUS_CALC").setValue(antes);
    return Calculo::SemTitulo;
}

void TFCadBorderoItens::spSalvarClick() {
    if (!sessao_) return;
    // The date message still saves the title (its computation stays pending); a title without its cheque
    // or whose value cannot be bought is not saved.
    const Calculo c = calcula();
    if (c == Calculo::ParouValor || c == Calculo::SemTitulo) return;
    // After a stop over the dates this is the first save; after a finished computation the row is
    // in edit again and is posted once more before closing.
    if (!gravaTitulo(true)) return;
    CloseForm();
}

void TFCadBorderoItens::acSalvarExecute() {
    if (!sessao_) return;
    // Noted before the focus moves: leaving a number posts, and a new title would then look stored.
    const bool tinhaCodigo = !tituloNovo();
    // Moving the focus away from another number posts what was typed there before the save below.
    edVlOriginal->setFocus();
    Registro_Alterado = 1;
    if (!editando()) return;
    if (!gravaTitulo(true)) return;
    // When the base reports the save complete, the window stays on this title. Otherwise a new
    // title is started and the lookup, cheque data and buttons are refreshed for it.
    if (completaGravacao(tinhaCodigo)) return;
    sessao_->Novo_Titulo();
    edContrato->Atualiza();
    mostraCheque(false, false);
    mostraBotoes();
    edVlOriginal->setFocus();
}

void TFCadBorderoItens::acCancelarExecute() {
    if (!editando()) return;
    // Read before Cancel(), which ends the insert state and would make a new title look like a
    // stored one.
    const bool novo = titulo().State() == db::DataSetState::Insert;
    titulo().Cancel();
    // A new title starts again with the borderô's defaults; a stored one stays open for editing.
    if (novo)
        sessao_->Novo_Titulo();
    else
        poeEmEdicao();
    // Cancelling can restore another cheque, so the lookup text, issuer and bank are read again,
    // without copying figures into the title.
    edContrato->Atualiza();
    mostraCheque(false, false);
    mostraBotoes();
}

// Events of inputs outside numericos_, or arriving without a session, go straight to the base. The
// save started here gives no message about a missing cheque, because numbers may be filled in
// before the cheque is chosen.
bool TFCadBorderoItens::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a number posts the title.
    if (numericos_.contains(watched) && sessao_ &&
        teclaNumerica(watched, event, filtrados_.contains(watched), [this] { gravaTitulo(false); }))
        return true;
    return TFCadBorderoLinha::eventFilter(watched, event);
}
