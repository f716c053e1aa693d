/*
 * Builds a tabbed settings window and moves its values between the fields and three stores: ini
 * entries, item rows of TBL_CONFIG, and one agenda row per user in TBL_CONFIG_AGENDA. The
 * constructor creates the pages first and then pairs each TBL_CONFIG item with one function that
 * shows it and one that reads it back, so loading and saving are loops over items_. FormShow must
 * open the lookup query before the items are shown, since the lookups display fields of that
 * query. Loading also remembers what was read, and saving compares against those copies or against
 * the program's global settings to decide what to write. Saving checks the agenda period before
 * any write, skips the ini and item stores when the agenda is the only visible tab, and writes the
 * agenda only after it was touched.
 */
#include "ConfiguracaoSistemaU.h"

#include "ConfiguracaoU.h"
#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "SettingsText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The join with TBL_USUARIO means a row comes back only if the user still exists. readAgenda uses
// just the first row.
const char* const SQL_AGENDA = "select A.CH_COD_USUARIO,\n"
                               "A.COD_CONFIG_AGENDA,\n"
                               "A.PERIODO,\n"
                               "A.ATIVAR\n"
                               "from TBL_CONFIG_AGENDA A, TBL_USUARIO U\n"
                               "WHERE U.CODIGO = A.CH_COD_USUARIO AND\n"
                               "A.CH_COD_USUARIO = :COD";
// COD_CONFIG_AGENDA is not supplied here, so writeAgenda has to select it after the insert to
// learn the key of the new row.
const char* const SQL_AGENDA_INSERE =
    "insert into TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) values (:USUARIO, :PERIODO, :ATIVAR)";
const char* const SQL_AGENDA_ALTERA =
    "update TBL_CONFIG_AGENDA set CH_COD_USUARIO = :USUARIO, PERIODO = :PERIODO, "
    "ATIVAR = :ATIVAR where COD_CONFIG_AGENDA = :COD";
const char* const SQL_ITENS = "select ITEM_CONFIG, VALOR_CONFIG from TBL_CONFIG";
// RDB$DATABASE is Firebird's one-row system table, so this yields a single record of nulls that
// serves as an edit buffer for the lookups. Each column name must equal the item name given to
// lookup(), because the binding and the loading both find the field by that name.
const char* const SQL_CHAVES = "select cast(null as integer) as CONTA_PD_OS_INDIV, "
                               "cast(null as integer) as CONTA_PD_OS_AGRUP, "
                               "cast(null as integer) as CONTA_PD_COMPRA, "
                               "cast(null as integer) as CONTA_PD_VENDA, "
                               "cast(null as integer) as CONTA_PD_DEVOLUCAO, "
                               "cast(null as integer) as CONTA_PD_COMISSAO_FUNC, "
                               "cast(null as integer) as CONTA_PD_COMISSAO_VENDEDOR, "
                               "cast(null as integer) as BANCO_PD, "
                               "cast(null as integer) as TIPO_FAT_PD from RDB$DATABASE";
const char* const SQL_PESQUISA_CONTA = "Select C.COD_CONTA, C.DESCRICAO AS Descricao, G.DESCRICAO AS Grupo\r"
                                       "FROM TBL_CONTAS C\r"
                                       "JOIN TBL_GRUPO_RD G ON (G.COD_GRUPO_RD = C.CH_COD_GRUPO_RD)\r"
                                       "WHERE G.TIPO = '%2' AND C.DESCRICAO LIKE %1\r"
                                       "ORDER BY C.DESCRICAO";
const char* const SQL_PESQUISA_BANCO =
    "Select COD_CONTAS_FIN, DESCRICAO AS Banco, NUM_AGENCIA AS Num_Agencia, "
    "NUM_CONTA AS Num_Conta\r"
    "FROM TBL_CONTAS_FIN\r"
    "WHERE DESCRICAO LIKE %1\r"
    "ORDER BY DESCRICAO";
const char* const SQL_PESQUISA_TIPO_FATURA = "Select COD_TIPO_FATURA, DESCRICAO AS Tipo_Fatura\r"
                                             "FROM TBL_TIPO_FATURA\r"
                                             "WHERE DESCRICAO LIKE %1\r"
                                             "ORDER BY DESCRICAO";

// The upper limit is one minute short of a day: 24 * 60 - 1 = 1439. The same limits are coded in
// checkTypedPeriod and periodAccepted, so all three must change together.
const QString kMsgPeriodo = "O período deve estar entre 1 e 1439 minutos!";
// Default of Le_Ini that no stored key can hold: tells a missing key apart.
const QString kFaltando = QStringLiteral("\u0001");
// The order matters: yesNoIndex and the flag functions take position 0 as "S" and position 1 as
// "N". The agenda choice does not use this list and has the opposite order.
const QStringList kSimNao{"Sim", "Não"};

// Restricts typing only: "12,5" and "12.50" can be entered with decimals, "12,345" and a minus
// sign cannot. An empty text is accepted, and setText bypasses the validator, so a loaded value
// may have another form. Nine digits without decimals still fit an int.
QLineEdit* numberEdit(bool decimals) {
    auto* e = new QLineEdit;
    const QString pattern = decimals ? "[0-9]{0,12}([.,][0-9]{0,2})?" : "[0-9]{0,9}";
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

QLineEdit* upperCaseEdit() {
    auto* e = new QLineEdit;
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        // setText moves the cursor to the end, so the position is saved and put back; otherwise
        // typing in the middle of a word would jump. textEdited is not emitted by setText, so this
        // does not call itself, and text loaded by readIni keeps its stored case.
        const int pos = e->cursorPosition();
        e->setText(text.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

// A group holding one input with a caption after it ("%", "dias").
QGroupBox* boxed(const QString& title, QWidget* input, const QString& after = {}) {
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    row->addWidget(input);
    if (!after.isEmpty()) row->addWidget(new QLabel(after));
    row->addStretch();
    return box;
}

QComboBox* choices(const QStringList& items, bool editable = false) {
    auto* c = new QComboBox;
    c->addItems(items);
    c->setEditable(editable);
    // Filling an empty combo selects its first entry, so the selection is cleared after addItems.
    // Until a value is loaded, nothing counts as chosen.
    c->setCurrentIndex(-1);
    return c;
}

// "S" shows the first choice ("Sim"), "N" the second; anything else neither, or "Não" when told.
int yesNoIndex(const QString& value, bool otherIsNo) {
    // The comparison is exact, so "s" is not "S". An empty value gives -1 with otherIsNo false and
    // 1 with it true.
    if (value == "S") return 0;
    if (value == "N" || otherIsNo) return 1;
    return -1;
}
} // namespace

// ---- TFConfiguracao --------------------------------------------------------------------------------

TFConfiguracao::TFConfiguracao() : ibtConfig(&Modulo->Conect), qryContas(&Modulo->Conect, &ibtConfig) {
    setWindowTitle("Configurações do Sistema");
    Tag = 76;

    auto* main = new QHBoxLayout(this);
    pcConfig = new QTabWidget(this);
    pcConfig->setObjectName("pcConfig");
    pcConfig->setDocumentMode(true);
    main->addWidget(pcConfig, 1);
    auto* buttons = new QVBoxLayout;
    main->addLayout(buttons);
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setObjectName(name);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(80);
        buttons->addWidget(b);
        return b;
    };
    spSalvar = button("Salvar", "spSalvar");
    spCancelar = button("Cancelar", "spCancelar");
    spFechar = button("Fechar", "spFechar");
    spFechar->setToolTip("Fechar Cadastro (Ctrl+F)");
    spPadroes = button("Padrões", "spPadroes");
    buttons->addStretch();
    connect(spSalvar, &QToolButton::clicked, this, [this] { spSalvarClick(); });
    connect(spFechar, &QToolButton::clicked, this, [this] { spFecharClick(); });

    // Key preview filters every event of the program: it also brings the period field's focus events.
    setKeyPreview(true);
    // The order of the build calls is the order of the tabs. declareItems must come last: its
    // functions copy the widget pointers, and it takes the lookup item names from objects made in
    // buildFinanceiro.
    buildGeral();
    buildSugeridos();
    buildObrigatorios();
    buildOutras();
    buildFinanceiro();
    buildAgenda();
    declareItems();
}

TFConfiguracao::~TFConfiguracao() = default;

void TFConfiguracao::buildGeral() {
    tsGeral = new QWidget;
    auto* form = new QFormLayout(tsGeral);
    edBD = new QLineEdit;
    // The path can be read but not typed over, so the text stays as readIni set it.
    edBD->setEnabled(false);
    form->addRow("Banco de Dados:", edBD);
    edServ = new QLineEdit;
    form->addRow("Servidor (IP):", edServ);
    edServ->hide();
    // The form layout created this label itself, so hiding the field alone would leave the caption
    // on the page. It can be found only after addRow.
    form->labelForField(edServ)->hide();
    edBackup = upperCaseEdit();
    form->addRow("Endereço para Salvar Backup:", edBackup);
    edLoginInicial = upperCaseEdit();
    form->addRow("Login Inicial:", edLoginInicial);
    form->addRow(new QLabel("Login inicial que deseja.\nQuando abrir o sistema será mostrado o login acima "
                            "informado."));

    // Kept and written, never shown.
    auto* ocultos = new QWidget;
    auto* hidden = new QFormLayout(ocultos);
    cbLogin = choices({"Sim", "Não", ""}, true);
    hidden->addRow("Login:", cbLogin);
    rgAlternarCampo = new RadioChoice(" Alternar de Campo com: ", {"Enter", "Tab"});
    hidden->addRow(rgAlternarCampo);
    cbConf_Fechamento = new QCheckBox("Confirmar Fechamento do Sistema.");
    hidden->addRow(cbConf_Fechamento);
    cbPapel = choices({"Carta (216 x 279 mm)", "A4 (210 x 297 mm)", "Ofício (216 x 356 mm)"});
    hidden->addRow("Papel padrão:", cbPapel);
    // The position is what gets stored for this one, 0 for "Sim" and 1 for "Não", so the entries
    // cannot be reordered without changing the meaning of saved settings.
    cbNegrito = choices(kSimNao);
    hidden->addRow("Orçamento Negrito?", cbNegrito);
    edNumLinhas = numberEdit(false);
    hidden->addRow("Num. Linhas por Pág.", edNumLinhas);
    // The entry text itself is the stored value and is matched exactly on loading. Renaming an
    // entry would leave values saved under the old text without a match.
    cpimptermica = choices({"76 mm", "80 mm", "82,5 mm"});
    hidden->addRow("Impressora Térmica não fiscal", cpimptermica);
    cbimpmatricial = choices({"76 mm", "89 mm"});
    hidden->addRow("Impressora Matricial não fiscal", cbimpmatricial);
    form->addRow(ocultos);
    ocultos->hide();
    pcConfig->addTab(tsGeral, "Geral");
}

void TFConfiguracao::buildSugeridos() {
    tsSugeridos = new QWidget;
    auto* col = new QVBoxLayout(tsSugeridos);
    edPorcServMec = numberEdit(true);
    // Hiding the group does not take the field out of use: PORC_SERV_MEC is still declared as an
    // item, so it is loaded and saved like the visible ones.
    gbPorcServMec = boxed("Porc. Serv. " + Termo_Profissional + ".", edPorcServMec, "%");
    gbPorcServMec->hide();
    col->addWidget(gbPorcServMec);
    rgAgrupaComissao = new RadioChoice(" Agrupar comissão no " + Termo_Profissional + " Princ.?", kSimNao);
    col->addWidget(rgAgrupaComissao);
    edPorcISS = numberEdit(true);
    col->addWidget(boxed(" Porc. ISS ", edPorcISS, "%"));
    ceValidadeOrc = numberEdit(false);
    col->addWidget(boxed(" Validade p/ Orçamentos ", ceValidadeOrc, "dias"));
    mmScriptOrcamento = new QPlainTextEdit;
    connect(mmScriptOrcamento, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmScriptOrcamento->toPlainText();
        // Limits the script to 100 characters, for loaded text as well as typed. setPlainText
        // fires textChanged again, but the second pass sees exactly 100 characters and stops: a
        // paste of 130 is cut once.
        if (t.size() > 100) mmScriptOrcamento->setPlainText(t.left(100));
    });
    gbScriptOrcamento = boxed(" Script padrão para Orçamento: ", mmScriptOrcamento);
    gbScriptOrcamento->hide();
    col->addWidget(gbScriptOrcamento);
    rgImprimeObs = new RadioChoice("Habilitar Impressão do campo Obs da tela de Contatos?", kSimNao);
    rgImprimeObs->hide();
    col->addWidget(rgImprimeObs);
    col->addStretch();
    pcConfig->addTab(tsSugeridos, "Sugeridos");
}

void TFConfiguracao::buildObrigatorios() {
    tsObrigatorios = new QWidget;
    auto* col = new QVBoxLayout(tsObrigatorios);
    pcObrigatorios = new QTabWidget;
    col->addWidget(pcObrigatorios);
    // Adding a field to the page layout also gives it a parent, so the page owns it from then on.
    auto page = [&](const QString& caption, const QList<RadioChoice*>& fields) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        for (RadioChoice* f : fields)
            l->addWidget(f);
        l->addStretch();
        pcObrigatorios->addTab(w, caption);
    };
    auto obrig = [](const QString& campo, const QString& genero) {
        return new RadioChoice(" \"" + campo + "\" - " + genero + "? ", kSimNao);
    };
    rgObrigCli_Fone1 = obrig("Fone 1", "Obrigatório");
    rgObrigCli_DtNasc = obrig("Dt. Nasc", "Obrigatória");
    rgObrigCli_Fone2 = obrig("Fone 2", "Obrigatório");
    rgObrigCli_Fone3 = obrig("Fone 3", "Obrigatório");
    rgObrigCli_Cep = obrig("CEP", "Obrigatório");
    rgObrigCli_Endereco = obrig("Endereço", "Obrigatório");
    rgObrigOS_Mecanico = obrig("Funcionário", "Obrigatório");
    rgObrigOS_Km = obrig("KM", "Obrigatório");
    // An explicit hide() survives being added to a layout, so the field can be hidden before its
    // page is built. OBRIG_OS_KM is still loaded and saved.
    rgObrigOS_Km->hide();
    page("Cadastro de Clientes", {rgObrigCli_Fone1, rgObrigCli_DtNasc, rgObrigCli_Fone2, rgObrigCli_Fone3,
                                  rgObrigCli_Cep, rgObrigCli_Endereco});
    page("Cadastro de O.S.", {rgObrigOS_Mecanico, rgObrigOS_Km});
    pcConfig->addTab(tsObrigatorios, "Campos Obrigatórios");
}

void TFConfiguracao::buildOutras() {
    tsOutras = new QWidget;
    auto* form = new QFormLayout(tsOutras);
    rgOSduasVias = new RadioChoice(" Imprimir O.S. em duas vias? ", kSimNao);
    form->addRow(rgOSduasVias);
    edObsOS = new QLineEdit;
    form->addRow("Observação para O.S.", edObsOS);
    edObsOrc = new QLineEdit;
    form->addRow("Observação para Orçamento de O.S.", edObsOrc);

    auto* gbLembAniv = new QGroupBox(" Ulizar Lembrete de Aniversariantes? ");
    auto* lemb = new QHBoxLayout(gbLembAniv);
    rbLembAnivSim = new QRadioButton("Sim");
    rbLembAnivNao = new QRadioButton("Não");
    lemb->addWidget(rbLembAnivSim);
    lemb->addWidget(rbLembAnivNao);
    pnDias = new QWidget;
    auto* dias = new QHBoxLayout(pnDias);
    dias->setContentsMargins(0, 0, 0, 0);
    lbDiasAntecedencia = new QLabel("Com");
    ceDiasAntecedencia = numberEdit(false);
    ceDiasAntecedencia->setMaximumWidth(60);
    dias->addWidget(lbDiasAntecedencia);
    dias->addWidget(ceDiasAntecedencia);
    dias->addWidget(new QLabel("dias de Antecedência"));
    lemb->addWidget(pnDias);
    lemb->addStretch();
    // toggled also fires when code changes the button, and when "Não" unchecks this one, since the
    // two buttons share a parent and exclude each other. The days panel follows both cases.
    connect(rbLembAnivSim, &QRadioButton::toggled, pnDias, &QWidget::setEnabled);
    // clicked comes from the user, not from setChecked, so loading the settings does not pull the
    // focus here. It is emitted after toggled, so the panel is already enabled when the days field
    // receives focus.
    connect(rbLembAnivSim, &QRadioButton::clicked, this, [this] {
        if (pcConfig->currentWidget() == tsOutras) ceDiasAntecedencia->setFocus();
    });
    form->addRow(gbLembAniv);

    edTextoRodape = new QLineEdit;
    form->addRow("Texto do Rodapé dos Relatórios", edTextoRodape);
    edSlogan = new QLineEdit;
    form->addRow("Slogan para Orçamentos de Vendas", edSlogan);
    edComentario = new QLineEdit;
    form->addRow("Comentáios para Orçamentos de Vendas", edComentario);
    // Both fields remain in items_ and keep their stored values through a save; only their form
    // rows disappear.
    for (QLineEdit* e : {edSlogan, edComentario}) {
        e->hide();
        form->labelForField(e)->hide();
    }

    gbQtdMaxImp = new QGroupBox(" Qtd. Máxima de Impressão ");
    auto* qtd = new QFormLayout(gbQtdMaxImp);
    ceMaxImpOrc = numberEdit(false);
    qtd->addRow("Orçamento", ceMaxImpOrc);
    ceMaxImpOS = numberEdit(false);
    qtd->addRow("O.S.", ceMaxImpOS);
    gbDescMax = new QGroupBox(" Desconto Máximo para Orçamentos/O.S. (%) ");
    auto* desc = new QFormLayout(gbDescMax);
    ceDescMaxServ = numberEdit(true);
    desc->addRow("Serviços", ceDescMaxServ);
    ceDescMaxProd = numberEdit(true);
    desc->addRow("Produtos", ceDescMaxProd);
    ceDescMaxFinal = numberEdit(true);
    desc->addRow("Desc. Final", ceDescMaxFinal);
    for (QGroupBox* g : {gbQtdMaxImp, gbDescMax}) {
        form->addRow(g);
        g->hide();
    }
    pcConfig->addTab(tsOutras, "Outras Configurações");
}

// Makes a key field bound to the column of qryContas that has the same name as the item. The
// search and the description table both get search.key, so the key column must have one name in
// both.
TLookupField* TFConfiguracao::lookup(const QString& item, const LookupSearch& search) {
    auto* lk = new TLookupField;
    // declareItems reads this name back and uses it as the TBL_CONFIG item name and as the field
    // name in qryContas.
    lk->setObjectName(item);
    lk->bind(&qryContas, item);
    lk->LimpaSoTexto = true;
    lk->PerguntaInclusao = false;
    lk->sbNovo->hide();
    lk->SqlPesquisa = search.sql;
    lk->Colunas = search.columns;
    lk->CampoChave = search.key;
    lk->CampoLocalizar = search.locate;
    lk->TituloPesquisa = search.caption;
    lk->TabelaDescricao = search.table;
    lk->CampoDescricao = "DESCRICAO";
    lk->CampoChaveDescricao = search.key;
    return lk;
}

// Puts the group type straight into the SQL text: "C" gives WHERE G.TIPO = 'C'. It uses replace
// rather than arg, because arg would fill %1 first, and that marker has to remain in the search
// text. The callers pass the literals "C" and "D".
TLookupField* TFConfiguracao::accountLookup(const QString& item, const QString& tipo) {
    return lookup(item, {QString(SQL_PESQUISA_CONTA).replace("%2", tipo), "Descricao;Grupo", "COD_CONTA",
                         "Descricao", "Contas Selecionadas", "TBL_CONTAS"});
}

void TFConfiguracao::buildFinanceiro() {
    tsFinanceiro = new QWidget;
    auto* col = new QVBoxLayout(tsFinanceiro);
    auto* gbContas = new QGroupBox(" Contas Sugeridas: ");
    auto* contas = new QFormLayout(gbContas);
    lkContaOSIndiv = accountLookup("CONTA_PD_OS_INDIV", "C");
    contas->addRow("Conta para O.S. Individual", lkContaOSIndiv);
    lkContaOSAgrup = accountLookup("CONTA_PD_OS_AGRUP", "C");
    contas->addRow("Conta para O.S. Agrupada", lkContaOSAgrup);
    lkContaCompra = accountLookup("CONTA_PD_COMPRA", "D");
    contas->addRow("Conta para Compra", lkContaCompra);
    lkContaVenda = accountLookup("CONTA_PD_VENDA", "C");
    contas->addRow("Conta para Venda", lkContaVenda);
    lkContaDevolucao = accountLookup("CONTA_PD_DEVOLUCAO", "D");
    contas->addRow("Conta para Devolução mercadoria / Entrada", lkContaDevolucao);
    lkContaComissaoFunc = accountLookup("CONTA_PD_COMISSAO_FUNC", "D");
    contas->addRow("Conta para Comissão " + Termo_Profissional, lkContaComissaoFunc);
    lkContaComissaoVendedor = accountLookup("CONTA_PD_COMISSAO_VENDEDOR", "D");
    contas->addRow("Conta para Comissao Vendedor", lkContaComissaoVendedor);
    col->addWidget(gbContas);

    lkBanco = lookup("BANCO_PD", {SQL_PESQUISA_BANCO, "Banco;Num_Agencia;Num_conta", "COD_CONTAS_FIN",
                                  "Banco", "Bancos Selecionados", "TBL_CONTAS_FIN"});
    col->addWidget(boxed(" Banco Padrão: ", lkBanco));
    lkTipoFatura = lookup("TIPO_FAT_PD", {SQL_PESQUISA_TIPO_FATURA, "Tipo_Fatura", "COD_TIPO_FATURA",
                                          "Tipo_Fatura", "Lista Tipo de Faturas", "TBL_TIPO_FATURA"});
    col->addWidget(boxed(" Tipo de Fatura Padrão: ", lkTipoFatura));
    // Relies on boxed() adding its input first, so item 0 of each layout is the lookup. gbContas
    // is left out because its form layout starts with a caption. The search finds the groups
    // because adding them to the page layout made them children of tsFinanceiro.
    for (QGroupBox* g : tsFinanceiro->findChildren<QGroupBox*>())
        if (g != gbContas) g->layout()->itemAt(0)->widget()->setMinimumWidth(300);
    col->addStretch();
    pcConfig->addTab(tsFinanceiro, "Financeiro/Administrativo");
}

void TFConfiguracao::buildAgenda() {
    tsAgenda = new QWidget;
    auto* col = new QVBoxLayout(tsAgenda);
    col->addWidget(new QLabel("Obs: O Período deve ser maior que 1 minuto e menor que 1439 minutos."));
    // Position 1 is "Sim" here, the reverse of kSimNao. readAgenda, periodAccepted and writeAgenda
    // depend on this order.
    rgAtivar = new RadioChoice("Utilizar Lembretes de Agenda", {"Não", "Sim"});
    col->addWidget(rgAtivar);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Período entre os avisos "));
    edPeriodo = new QLineEdit;
    edPeriodo->setObjectName("edPeriodo");
    // Six digits cannot overflow an int but can exceed the range, as 9999 does, so the limits are
    // checked separately.
    edPeriodo->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), edPeriodo));
    edPeriodo->setMaximumWidth(80);
    row->addWidget(edPeriodo);
    row->addWidget(new QLabel("Minutos"));
    row->addStretch();
    col->addLayout(row);
    col->addStretch();
    // Clicking a choice marks the agenda as edited. For the period field, eventFilter does the
    // same when it receives focus.
    connect(rgAtivar, &RadioChoice::clicked, this, [this] { beginAgendaEdit(); });
    // The check runs at each keystroke: typing 1440 passes at 1, 14 and 144 and is reported at the
    // fourth digit.
    connect(edPeriodo, &QLineEdit::textEdited, this, [this] { checkTypedPeriod(); });
    pcConfig->addTab(tsAgenda, "Config. Agenda");
}

// Each helper returns a pair: a function that shows a stored text in a widget, and one that reads
// the text to store. An empty optional from the second means "do not write". The functions are
// kept in items_ and run long after this method ends, so they capture pointers and strings by
// value.
void TFConfiguracao::declareItems() {
    auto text = [](QLineEdit* e) {
        return std::pair{[e](const QString& v) { e->setText(v); },
                         [e]() -> std::optional<QString> { return e->text(); }};
    };
    auto number = [](QLineEdit* e) {
        // The text is shown as it was loaded; configNumberText is applied only when reading it
        // back.
        return std::pair{[e](const QString& v) { e->setText(v); },
                         [e]() -> std::optional<QString> { return configNumberText(e->text()); }};
    };
    // Sim/Não of a flag: "S" or "N", or no write while neither is chosen.
    auto flag = [](RadioChoice* c, bool otherIsNo) {
        return std::pair{[c, otherIsNo](const QString& v) { c->setIndex(yesNoIndex(v, otherIsNo)); },
                         [c, otherIsNo]() -> std::optional<QString> {
                             // With otherIsNo false, an unrecognised stored value selects nothing
                             // and is left alone on saving. With it true, the same value is shown
                             // as "Não" and read back as "N", so a save replaces it.
                             if (c->index() < 0 && !otherIsNo) return std::nullopt;
                             return c->index() == 0 ? QString("S") : QString("N");
                         }};
    };
    auto combo = [](QComboBox* c) {
        // An unknown text gives index -1 and clears the selection. Having no selection then reads
        // back as an empty text, which counts as a value to store, unlike the flags' empty
        // optional.
        return std::pair{
            [c](const QString& v) { c->setCurrentIndex(c->findText(v, Qt::MatchExactly)); },
            [c]() -> std::optional<QString> { return c->currentIndex() < 0 ? QString() : c->currentText(); }};
    };
    auto key = [this](TLookupField* lk) {
        const QString item = lk->objectName();
        // Loading goes through the query field, not the widget, so qryContas must already be open
        // and in edit mode. "12" sets 12, while an empty or non-numeric text sets null. "0" is a
        // valid number and sets 0.
        return std::pair{[this, item](const QString& v) {
                             bool ok = false;
                             const int k = v.trimmed().toInt(&ok);
                             qryContas.FieldByName(item).setValue(ok ? QVariant(k) : QVariant());
                         },
                         [lk]() -> std::optional<QString> {
                             // A missing key is stored as "0", the same text the lookup items have
                             // as their default.
                             const QVariant k = lk->Chave();
                             return k.isValid() && !k.isNull() ? k.toString() : QString("0");
                         }};
    };
    // The order of the add calls is the order in which items are shown and written.
    auto add = [this](const QString& name, const QString& def, const auto& io) {
        items_.push_back({name, def, io.first, io.second});
    };
    auto memo = std::pair{[this](const QString& v) { mmScriptOrcamento->setPlainText(v); },
                          [this]() -> std::optional<QString> { return mmScriptOrcamento->toPlainText(); }};

    // The second argument is the default handed to Le_Config on loading. A default that is shown
    // but not stored is written by the next save, since storedItems_ has no entry to match it.
    add("QTD_LINHAS", "60", number(edNumLinhas));
    add("PORC_SERV_MEC", "50", number(edPorcServMec));
    add("AGRUPA_SERV_MEC", "S", flag(rgAgrupaComissao, false));
    add("IMPRIME_OBS", "S", flag(rgImprimeObs, false));
    add("IMP_TERMICA", "", combo(cpimptermica));
    add("IMP_MATRICIAL", "", combo(cbimpmatricial));
    add("OBS_OS", "", text(edObsOS));
    add("OBS_ORC", "", text(edObsOrc));
    add("TEXTO_RODAPE", "", text(edTextoRodape));
    add("SLOGAN_ORC", "", text(edSlogan));
    add("COMENTARIO_ORC", "", text(edComentario));
    add("DESC_MAX_SERV", "0", number(ceDescMaxServ));
    add("DESC_MAX_PROD", "0", number(ceDescMaxProd));
    add("DESC_MAX_FINAL", "0", number(ceDescMaxFinal));
    add("OS_DUAS_VIAS", "N", flag(rgOSduasVias, true));
    add("QTD_MAX_IMP_ORC", "5", number(ceMaxImpOrc));
    add("QTD_MAX_IMP_OS", "5", number(ceMaxImpOS));
    add("PORC_ISS", "0", number(edPorcISS));
    add("VALIDADE_ORC", "15", number(ceValidadeOrc));
    add("SCRIPT_ORC", "", memo);
    add("OBRIG_CLI_NASC", "N", flag(rgObrigCli_DtNasc, true));
    add("OBRIG_CLI_FONE1", "N", flag(rgObrigCli_Fone1, true));
    add("OBRIG_CLI_FONE2", "N", flag(rgObrigCli_Fone2, true));
    add("OBRIG_CLI_FONE3", "N", flag(rgObrigCli_Fone3, true));
    add("OBRIG_CLI_CEP", "N", flag(rgObrigCli_Cep, true));
    add("OBRIG_CLI_END", "N", flag(rgObrigCli_Endereco, true));
    add("OBRIG_OS_MEC", "N", flag(rgObrigOS_Mecanico, true));
    add("OBRIG_OS_KM", "N", flag(rgObrigOS_Km, true));
    // The object name doubles as the item name, so a new lookup needs an entry in this list and a
    // matching column in SQL_CHAVES.
    for (TLookupField* lk : {lkContaOSIndiv, lkContaOSAgrup, lkContaCompra, lkContaVenda, lkContaDevolucao,
                             lkContaComissaoFunc, lkContaComissaoVendedor, lkBanco, lkTipoFatura})
        add(lk->objectName(), "0", key(lk));
}

// ---- Opening ---------------------------------------------------------------------------------------

void TFConfiguracao::FormShow() {
    // Reopening gives a fresh record of nulls at each showing, so no key from an earlier one
    // remains. Edit must come before readItems, which writes into these fields.
    qryContas.Close();
    qryContas.setSQL(SQL_CHAVES);
    qryContas.Open();
    qryContas.Edit();
    readIni();
    readItems();

    // Leaves the agenda as the only page for these groups or when agendaOnly is set. The tabs are
    // hidden, not removed, and onlyAgendaShown tests that visibility.
    if (Tipo_Grupo == "F" || Tipo_Grupo == "U" || agendaOnly)
        for (QWidget* tab : {tsFinanceiro, tsOutras, tsObrigatorios, tsSugeridos, tsGeral})
            pcConfig->setTabVisible(pcConfig->indexOf(tab), false);
    gbQtdMaxImp->setEnabled(Tipo_Grupo == "A");
    gbDescMax->setEnabled(Tipo_Grupo == "A");
    readAgenda();
    // Has to follow the hiding above, because the choice of page depends on which tabs are still
    // visible.
    pcConfig->setCurrentWidget(onlyAgendaShown() ? tsAgenda : tsGeral);
}

void TFConfiguracao::readIni() {
    edBD->setText(Caminho_Banco);
    edServ->setText(Servidor_Banco);
    edBackup->setText(Le_Ini("DATABASE", "BACKUP", ""));
    // A missing initial login stays missing: the login window would offer any text shown here.
    const QString login = Le_Ini("DIVERSOS", "LOGIN_INICIAL", kFaltando);
    loginInicialStored_ = login != kFaltando;
    edLoginInicial->setText(loginInicialStored_ ? login : QString());
    // Sets the edit text rather than an index, so an option outside the list is shown and kept as
    // it is.
    cbLogin->setEditText(Opcao_Login);
    rgAlternarCampo->setIndex(Alternar_Campo);
    cbConf_Fechamento->setChecked(Le_Ini("DIVERSOS", "CONF_FECHAMENTO", "N") == "S");
    cbPapel->setCurrentIndex(cbPapel->findText(Papel_Padrao, Qt::MatchExactly));
    bool ok = false;
    // The setting is a position held as text. "1" selects "Não"; "7" or a word selects nothing,
    // and writeIni then leaves the entry untouched.
    const int negrito = Orcamento_Negrito.toInt(&ok);
    cbNegrito->setCurrentIndex(ok && negrito >= 0 && negrito < cbNegrito->count() ? negrito : -1);
    const bool lembrete = Le_Ini("DIVERSOS", "LEMB_ANIV", "N") == "S";
    lembAnivLido_ = lembrete ? "S" : "N";
    rbLembAnivSim->setChecked(lembrete);
    rbLembAnivNao->setChecked(!lembrete);
    // Needed besides the toggled connection: setChecked(false) on a button that is already
    // unchecked emits nothing, so on a first load without the reminder the panel would stay
    // enabled.
    pnDias->setEnabled(lembrete);
    const QString dias = Le_Ini("DIVERSOS", "DIAS_ANTEC", "15");
    // Kept in the form configNumberText gives, because writeIni compares it with the field's text
    // after the same conversion.
    diasAntecLido_ = configNumberText(dias);
    ceDiasAntecedencia->setText(dias);
}

void TFConfiguracao::readItems() {
    storedItems_.clear();
    db::Query q(&Modulo->Conect, &ibtConfig);
    q.setSQL(SQL_ITENS);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString value = q.FieldByName("VALOR_CONFIG").AsString();
        // Blank values are left out, so a blank row and a missing row are treated alike when
        // writeItems looks for the stored value.
        if (!value.trimmed().isEmpty()) storedItems_.insert(q.FieldByName("ITEM_CONFIG").AsString(), value);
    }
    q.Close();
    // Runs over the declared items, not the rows found, so an item without a row is still shown,
    // with Le_Config given its default.
    for (const Item& item : items_)
        item.show(Modulo->Le_Config(item.name, item.defaultValue));
}

void TFConfiguracao::readAgenda() {
    db::Query q(&Modulo->Conect, &ibtConfig);
    q.setSQL(SQL_AGENDA);
    q.ParamByName("COD").setAsInteger(Cod_Usuario);
    q.Open();
    // Cleared first, so a user without a row does not keep the key or state of an earlier load. An
    // empty key makes writeAgenda insert instead of update.
    agendaKey_.reset();
    ativarRead_.clear();
    if (!q.IsEmpty()) {
        agendaKey_ = q.FieldByName("COD_CONFIG_AGENDA").AsInteger();
        ativarRead_ = q.FieldByName("ATIVAR").AsString();
        const db::Field& periodo = q.FieldByName("PERIODO");
        edPeriodo->setText(periodo.IsNull() ? QString() : configNumberText(periodo.AsString(), ','));
    } else {
        edPeriodo->clear();
    }
    // A state other than "S" or "N" selects neither choice. Its text stays in ativarRead_, so
    // writeAgenda can put it back unchanged.
    rgAtivar->setIndex(ativarRead_ == "S" ? 1 : ativarRead_ == "N" ? 0 : -1);
    // Loading is not an edit: unless the user touches the agenda afterwards, save does not write
    // its row.
    agendaEditing_ = false;
}

// FormShow uses this to choose the first page, and save uses it to skip settings the user could
// not see.
bool TFConfiguracao::onlyAgendaShown() const {
    for (int i = 0; i < pcConfig->count(); ++i)
        if (pcConfig->widget(i) != tsAgenda && pcConfig->isTabVisible(i)) return false;
    return true;
}

// ---- Agenda ----------------------------------------------------------------------------------------

bool TFConfiguracao::eventFilter(QObject* watched, QEvent* event) {
    // Entering the field counts as an edit even if nothing is typed, so a later save writes the
    // agenda row. The event is then passed on to TForm, not consumed.
    if (watched == edPeriodo) {
        if (event->type() == QEvent::FocusIn) {
            beginAgendaEdit();
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to another window or to a popup menu is not leaving the field. Without
            // this test, switching windows with 0 in the field would raise the message.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) checkTypedPeriod();
        }
    }
    return TForm::eventFilter(watched, event);
}

bool TFConfiguracao::FormKeyPreview(QKeyEvent* e) {
    // The keypad flag is ignored, but other modifiers must match exactly: Ctrl+F closes the
    // window, Ctrl+Shift+F does not.
    if (e->key() != Qt::Key_F || (e->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    spFecharClick();
    return true;
}

// Nothing here resets the flag; readAgenda and a successful writeAgenda do.
void TFConfiguracao::beginAgendaEdit() {
    agendaEditing_ = true;
}

// Warns and returns the focus, but does not stop a save; periodAccepted does that. A blank text
// passes here because whether it is allowed depends on the reminder choice.
void TFConfiguracao::checkTypedPeriod() {
    const QString text = edPeriodo->text().trimmed();
    if (text.isEmpty()) return;
    bool ok = false;
    const int minutes = text.toInt(&ok);
    if (ok && minutes >= 1 && minutes <= 1439) return;
    Mensagem(kMsgPeriodo, MessageKind::Informacao);
    edPeriodo->setFocus();
}

// Decides whether save may go on, whether or not the agenda was edited. Accepts 1 to 1439, so 0
// and 1440 are refused.
bool TFConfiguracao::periodAccepted() const {
    const QString text = edPeriodo->text().trimmed();
    // Blank is refused only when "Sim" is chosen, since a reminder needs an interval. With "Não"
    // or no choice it is accepted and stored as null.
    if (text.isEmpty()) return rgAtivar->index() != 1;
    bool ok = false;
    const int minutes = text.toInt(&ok);
    return ok && minutes >= 1 && minutes <= 1439;
}

// ---- Saving ----------------------------------------------------------------------------------------

void TFConfiguracao::spSalvarClick() {
    // writeAgenda passes its exceptions on, which ends save before the success message, so the
    // whole save runs inside runGuarded.
    runGuarded([this] { save(); });
}

void TFConfiguracao::spFecharClick() {
    CloseForm();
}

void TFConfiguracao::save() {
    // Every check before the first write.
    if (!periodAccepted()) {
        Mensagem(kMsgPeriodo, MessageKind::Informacao);
        edPeriodo->setFocus();
        return;
    }
    if (!onlyAgendaShown()) {
        writeIni();
        writeItems();
    }
    // Comes after the other stores: if the agenda write fails, ini entries already written stay
    // written, because its rollback covers only the ibtConfig transaction.
    if (agendaEditing_) writeAgenda();
    Mensagem("Alterações feitas com sucesso!", MessageKind::Informacao);
}

// Most entries are written only when they differ from the value in use. The backup path is the
// exception and is rewritten at each call.
void TFConfiguracao::writeIni() {
    if (edBD->text() != Caminho_Banco) Grava_Ini("DATABASE", "PATH", edBD->text());
    Grava_Ini("DATABASE", "BACKUP", withoutTrailingBackslash(edBackup->text()));
    if (edServ->text() != Servidor_Banco) Grava_Ini("DATABASE", "SERVIDOR", edServ->text());
    // An entry that already exists may be cleared, but one that was missing is created only once
    // something is typed. The flag is then set, so a later save can clear it.
    if (loginInicialStored_ || !edLoginInicial->text().isEmpty()) {
        Grava_Ini("DIVERSOS", "LOGIN_INICIAL", edLoginInicial->text());
        loginInicialStored_ = true;
    }
    const int alternar = rgAlternarCampo->index();
    // With neither option chosen the index is -1 and nothing is written. The global is updated
    // too, so the next save compares with the new value.
    if (alternar >= 0 && alternar != Alternar_Campo) {
        Grava_Ini("DIVERSOS", "ALTERNAR_CAMPO", QString::number(alternar));
        Alternar_Campo = alternar;
    }
    if (cbLogin->currentText() != Opcao_Login) Grava_Ini("DIVERSOS", "LOGIN", cbLogin->currentText());
    const QString fechamento = cbConf_Fechamento->isChecked() ? "S" : "N";
    if (fechamento != Confirma_Fechamento) {
        Grava_Ini("DIVERSOS", "CONF_FECHAMENTO", fechamento);
        Confirma_Fechamento = fechamento;
    }
    const QString papel = cbPapel->currentIndex() < 0 ? QString() : cbPapel->currentText();
    if (papel != Papel_Padrao) Grava_Ini("IMPRESSAO", "PAPEL", papel);
    const int negrito = cbNegrito->currentIndex();
    if (negrito >= 0 && QString::number(negrito) != Orcamento_Negrito)
        Grava_Ini("IMPRESSAO", "ORC_NEGRITO", QString::number(negrito));
    // Compared with what this window read, so a value set back in the same run is written too; the
    // program's copies follow what was written.
    const QString lembrete = rbLembAnivSim->isChecked() ? "S" : rbLembAnivNao->isChecked() ? "N" : QString();
    if (!lembrete.isEmpty() && lembrete != lembAnivLido_) {
        Grava_Ini("DIVERSOS", "LEMB_ANIV", lembrete);
        lembAnivLido_ = lembrete;
        Lembrete_Aniversario = lembrete;
    }
    // The start-up reads the days as a whole number: an empty text is not written.
    const QString dias = configNumberText(ceDiasAntecedencia->text());
    // With 15 read, typing 20 writes "20" and makes it the new reference, so going back to 15 in
    // the same window is written as well.
    if (!dias.isEmpty() && dias != diasAntecLido_) {
        Grava_Ini("DIVERSOS", "DIAS_ANTEC", dias);
        diasAntecLido_ = dias;
        bool inteiro = false;
        const int n = dias.toInt(&inteiro);
        // A text that does not convert to a whole number gives 15, the same default readIni uses
        // for this entry.
        Dias_Antecedencia = inteiro ? n : 15;
    }
}

void TFConfiguracao::writeItems() {
    // Only what differs from the stored value, so a change made elsewhere meanwhile stays.
    for (const Item& item : items_) {
        const std::optional<QString> value = item.value();
        // An empty optional comes from a flag with no choice made; its stored value is left as it
        // is.
        if (!value) continue;
        const auto stored = storedItems_.constFind(item.name);
        // An item without a stored entry goes on to Grava_Config even when its value is the
        // default or blank.
        if (stored != storedItems_.constEnd() && *stored == *value) continue;
        Modulo->Grava_Config(item.name, *value);
        // Keeps storedItems_ as readItems would build it, with no blank entries. After 50 is saved
        // as 60, a return to 50 therefore differs again and is written.
        if (value->trimmed().isEmpty())
            storedItems_.remove(item.name);
        else
            storedItems_.insert(item.name, *value);
    }
}

// Inserts or updates the user's row, depending on whether readAgenda found a key. The remembered
// state and the edit flag change only after the commit, so a failed save can be repeated.
void TFConfiguracao::writeAgenda() {
    const QString text = edPeriodo->text().trimmed();
    // A blank text converts to 0, which is not stored: the column gets null instead. Any other
    // text was already limited to 1 to 1439 by save.
    const int minutes = text.toInt();
    const int ativar = rgAtivar->index();
    db::Query q(&Modulo->Conect, &ibtConfig);
    try {
        q.setSQL(agendaKey_ ? SQL_AGENDA_ALTERA : SQL_AGENDA_INSERE);
        q.ParamByName("USUARIO").setAsInteger(Cod_Usuario);
        if (text.isEmpty())
            q.ParamByName("PERIODO").setValue(QVariant());
        else
            q.ParamByName("PERIODO").setAsInteger(minutes);
        // With neither choice selected, the text that was read is written back, or null if there
        // was none, so an unknown state is not turned into "N".
        if (ativar < 0)
            q.ParamByName("ATIVAR").setValue(ativarRead_.isEmpty() ? QVariant() : QVariant(ativarRead_));
        else
            q.ParamByName("ATIVAR").setAsString(ativar == 1 ? "S" : "N");
        // Only the update statement has a :COD parameter.
        if (agendaKey_) q.ParamByName("COD").setAsInteger(*agendaKey_);
        q.ExecSQL();
        // An update that matches no row is not an SQL error, so a row deleted meanwhile shows up
        // only in this count. Throwing inside the try block sends it through the same rollback as
        // a database error.
        if (q.RowsAffected() == 0)
            throw db::DbError("A configuração da agenda deste usuário foi excluída por outra estação. "
                              "Feche a janela e abra-a novamente.");
        // The retaining form keeps the transaction context alive. qryContas works in the same
        // transaction and must stay open for the lookups after a save.
        ibtConfig.CommitRetaining();
    } catch (...) {
        if (ibtConfig.InTransaction()) ibtConfig.RollbackRetaining();
        throw;
    }
    // Fetches the key of the row just inserted, so another save in this window updates it instead
    // of inserting a second one.
    if (!agendaKey_) {
        q.setSQL("select COD_CONFIG_AGENDA from TBL_CONFIG_AGENDA where CH_COD_USUARIO = :COD");
        q.ParamByName("COD").setAsInteger(Cod_Usuario);
        q.Open();
        if (!q.IsEmpty()) agendaKey_ = q.Fields(0).AsInteger();
        q.Close();
    }
    if (ativar >= 0) ativarRead_ = ativar == 1 ? "S" : "N";
    agendaEditing_ = false;
    // Passes the new period on once it is committed; a blank field arrives as 0.
    Modulo->setAgendaPeriod(minutes);
}
