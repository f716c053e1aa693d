/*
 * Edits one row of TBL_NF_CONFIG, the settings for electronic notes, on five tabs of controls
 * bound to qryTabela by column name. The constructor applies the spec, builds the pages and wires
 * the query's signals; FormShow opens the lookup lists before the base class shows the row.
 * recordShown then fills the boxes that are derived rather than stored, and later row or field
 * changes refresh them. Before a post, the CNPJ is checked and the page of the first empty
 * required field is brought forward, and the base class has the last word. The lists share the
 * row's transaction, which FormClose commits once they are closed.
 */
#include "CadConfigNFU.h"

#include "BuscaMunicipio.h"
#include "CaixasLeitura.h"
#include "ContatoInputsU.h"
#include "DbEdit.h"
#include "DbIntegerEdit.h"
#include "DbLookupCombo.h"
#include "DbMaskEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FieldLink.h"
#include "GeralU.h"
#include "ListaNaturezas.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "NfeEnvio.h"
#include "RotinasU.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// "Telefone", digits stored: typing takes a mobile's nine digits after the area code; a stored landline
// shows in the narrower mask.
class FoneConfigEdit : public ui::DbMaskEdit {
public:
    explicit FoneConfigEdit(QWidget* parent = nullptr) : ui::DbMaskEdit(parent) {
        ajusta();
        // A refresh that arrives while the box has the focus is ignored, so the mask does not
        // change under the user's typing; leaving the box applies the choice again.
        connect(&link(), &ui::FieldLink::refreshNeeded, this, [this] {
            if (!hasFocus()) ajusta();
        });
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        // Switching windows or closing a popup also brings a focus event, but the user has not
        // entered the box anew, so the mask stays as it is. focusOutEvent makes the same
        // exception, which keeps the two in step.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            setEditMask(kCelular);
        ui::DbMaskEdit::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        // The base class handles the departure first; the mask is chosen again only after that,
        // from the value the link then holds.
        ui::DbMaskEdit::focusOutEvent(event);
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            ajusta();
    }

private:
    // Ten digit places here, two for the area code and eight for the number; kCelular has eleven.
    // The 0 between the semicolons keeps the brackets, space and hyphen out of the stored value.
    static inline const QString kFixo = "(999) 9999-9999;0;_";
    static inline const QString kCelular = "(999) 99999-9999;0;_";
    void ajusta() { setEditMask(link().value().toString().trimmed().size() == 11 ? kFixo : kCelular); }
};

// The table holds municipalities, so a state's code and name repeat from row to row; distinct
// reduces them to one line per state for the combo.
const char* const kConfigSelectUF = "select distinct UF, NOME_UF, SIGLA_UF\n"
                                    "from TBL_NF_MUNICIPIO_IBGE\n"
                                    "order by NOME_UF";
const char* const kConfigSelectPais = "select CODIGO_PAIS, PAIS from TBL_NF_PAIS_BACEN\norder by PAIS";
// Serves both as the name handed to the municipality search and as the label of the code box
// beside it, so the two read the same.
const char* const kConfigMunicipio = "Código do município";

// A default nature: its column, label and the kind of the list it is chosen from.
struct ConfigNaturezaPadrao {
    const char* campo;
    const char* rotulo;
    // The order is that of the listas arrays in buildSugeridos and FormShow: 0 to 2 outgoing, 3 to
    // 5 incoming. Changing it in one place means changing it in all of them.
    int lista; // index into the window's six kind lists
};

// The outgoing natures first, then the incoming; each in the same state, another state and abroad.
const QList<ConfigNaturezaPadrao>& naturezasEnvio() {
    static const QList<ConfigNaturezaPadrao> l = {
        {"CFOP_SAIDA_DENTROESTADO", "Saída Dentro do Estado", 0},
        {"CFOP_SAIDA_FORAESTADO", "Saída Fora do Estado", 1},
        {"CFOP_SAIDA_EXTERIOR", "Saída para o Exterior", 2},
        {"CFOP_ENTRADA_DENTROESTADO", "Entrada Dentro do Estado", 3},
        {"CFOP_ENTRADA_FORAESTADO", "Entrada Fora do Estado", 4},
        {"CFOP_ENTRADA_EXTERIOR", "Entrada do Exterior", 5}};
    return l;
}

// A return nature is chosen from the list of the normal nature of its direction and region.
const QList<ConfigNaturezaPadrao>& naturezasDevolucao() {
    // For example, the incoming return from another state has index 4, so its combo offers the
    // rows of qryEFE, the same query that serves CFOP_ENTRADA_FORAESTADO.
    static const QList<ConfigNaturezaPadrao> l = {
        {"CFOP_SAIDA_DE_DEVOLUCAO", "Saída Dentro do Estado (Devolução)", 0},
        {"CFOP_SAIDA_FE_DEVOLUCAO", "Saída Fora do Estado (Devolução)", 1},
        {"CFOP_SAIDA_EX_DEVOLUCAO", "Saída para o Exterior (Devolução)", 2},
        {"CFOP_ENTRADA_DE_DEVOLUCAO", "Entrada Dentro do Estado (Devolução)", 3},
        {"CFOP_ENTRADA_FE_DEVOLUCAO", "Entrada Fora do Estado (Devolução)", 4},
        {"CFOP_ENTRADA_EX_DEVOLUCAO", "Entrada do Exterior (Devolução)", 5}};
    return l;
}

// Used twice: the constructor marks these fields as required, and qryTabelaBeforePost walks them
// in this order to find the page to show. A column added here needs an editor whose object name is
// the column name, or the page will not turn to it. Columns not listed, such as FONE_C16, are not
// marked by this window.
const QStringList& configObrigatorios() {
    static const QStringList l = {"UF_COD_B02",
                                  "IDNFE_B06",
                                  "SERIENFE_B07",
                                  "CNPJ_C02",
                                  "RAZAO_SOCIAL_C03",
                                  "NOME_FANTASIA_C04",
                                  "LOGRADOURO_C06",
                                  "NUMERO_C07",
                                  "BAIRRO_C09",
                                  "CODMUNICIPIO_C10",
                                  "CEP_C13",
                                  "CODPAIS_C14",
                                  "CODREGIME_TRIB_C21",
                                  "TIPO_PROD_CONJUGADA_SERV",
                                  "NUMERO_NFE_PRODUTOS",
                                  "TIPOCERTIFICADO",
                                  "CFOP_SAIDA_DENTROESTADO",
                                  "CFOP_SAIDA_FORAESTADO",
                                  "CFOP_ENTRADA_DENTROESTADO",
                                  "CFOP_ENTRADA_FORAESTADO",
                                  "CFOP_SAIDA_DE_DEVOLUCAO",
                                  "CFOP_SAIDA_FE_DEVOLUCAO",
                                  "CFOP_SAIDA_EX_DEVOLUCAO",
                                  "CFOP_ENTRADA_DE_DEVOLUCAO",
                                  "CFOP_ENTRADA_FE_DEVOLUCAO",
                                  "CFOP_ENTRADA_EX_DEVOLUCAO"};
    return l;
}

// Hands back the pointer with its own type, so a control can be created, named and assigned in one
// expression.
template <class W> W* configNamed(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// itens and valores run in parallel: the caption at a position stands for the stored value at the
// same position, so in "Modalidade Frete" the fourth caption, "Sem frete", is stored as "9". The
// two lists must keep the same length and order. The group is named after its column, which lets
// qryTabelaBeforePost find it.
ui::DbRadioGroup* configRadio(FieldGrid& grid, db::Query* q, const QString& campo, const QString& titulo,
                              const QStringList& itens, const QStringList& valores, int colunas = 1) {
    auto* r = grid.add(QString(), new ui::DbRadioGroup(titulo, itens, valores, colunas));
    r->setObjectName(campo);
    r->bind(q, campo);
    return r;
}

// A long nature description must not widen the window past the screen.
void configNarrow(QComboBox* box) {
    // The size hint now comes from the 45 characters set below and not from the longest item in
    // the list.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(45);
}

} // namespace

// The pages bind their controls and call field() by column name, so a control for a new column
// also needs that column in this select.
const EditorSpec& TFCadConfigNF::Spec() {
    // The state code leads: the row's key stands second, where the base editor looks for it.
    static const EditorSpec spec{
        "Configuração NFe",
        243,
        "select UF_COD_B02, CODIGO, IDNFE_B06, SERIENFE_B07, FORMAT_IMP_B21, IDENT_AMBIENTE_B24, CNPJ_C02, "
        "RAZAO_SOCIAL_C03, NOME_FANTASIA_C04, LOGRADOURO_C06, NUMERO_C07, COMPLEMENTO_C08, BAIRRO_C09, "
        "CODMUNICIPIO_C10, CEP_C13, CODPAIS_C14, FONE_C16, IE_C17, IM_C19, CNAE_C20, CODREGIME_TRIB_C21, "
        "TIPO_PROD_CONJUGADA_SERV, NUMERO_NFE_PRODUTOS, PADRAO_MODFRETE_X02, PROXY, PROXYUSUARIO, "
        "PROXYSENHA, "
        "NOMECERTIFICADO, SERIALCERTIFICADO, TIPOCERTIFICADO, CFOP_SAIDA_DENTROESTADO, "
        "CFOP_SAIDA_FORAESTADO, "
        "CFOP_SAIDA_EXTERIOR, CFOP_ENTRADA_DENTROESTADO, CFOP_ENTRADA_FORAESTADO, CFOP_ENTRADA_EXTERIOR, "
        "CFOP_SAIDA_DE_DEVOLUCAO, CFOP_SAIDA_FE_DEVOLUCAO, CFOP_SAIDA_EX_DEVOLUCAO, "
        "CFOP_ENTRADA_DE_DEVOLUCAO, "
        "CFOP_ENTRADA_FE_DEVOLUCAO, CFOP_ENTRADA_EX_DEVOLUCAO, INF_COMP_SAIDA, INF_COMP_ENTRADA, "
        "INF_COMP_SAIDA_DEVOLUCAO, INF_COMP_ENTRADA_DEVOLUCAO\n"
        "from TBL_NF_CONFIG\n"
        "WHERE CODIGO = :cod",
        "TBL_NF_CONFIG",
        "CODIGO",
        ""};
    return spec;
}

// The eight lookup queries run on ibtTabela, the transaction that FormClose commits, so they have
// to be closed there together with the row.
TFCadConfigNF::TFCadConfigNF()
    : qryUF(&Modulo->Conect, &ibtTabela), qryPais(&Modulo->Conect, &ibtTabela),
      qrySDE(&Modulo->Conect, &ibtTabela), qrySFE(&Modulo->Conect, &ibtTabela),
      qrySEX(&Modulo->Conect, &ibtTabela), qryEDE(&Modulo->Conect, &ibtTabela),
      qryEFE(&Modulo->Conect, &ibtTabela), qryEEX(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    recordsHistory = false;
    qryUF.setSQL(kConfigSelectUF);
    qryPais.setSQL(kConfigSelectPais);

    auto* body = new QVBoxLayout(Panel2);
    PageControl1 = configNamed(new QTabWidget(Panel2), "PageControl1");
    body->addWidget(PageControl1);
    // The order of these calls is the order of the tabs. It also fills cbNaturezas: the six normal
    // natures take positions 0 to 5 and the six return natures 6 to 11.
    PageControl1->addTab(buildGerais(), "Gerais");
    PageControl1->addTab(buildProdutos(), "Conf. NFe Produtos");
    PageControl1->addTab(buildProxy(), "Proxy");
    PageControl1->addTab(buildSugeridos(false), "Campos Sugeridos (Envio)");
    PageControl1->addTab(buildSugeridos(true), "Campos Sugeridos (Devolução)");

    // Done after the pages are built; the flag belongs to the query's field, not to the control,
    // so it holds for a field whose control is hidden too.
    for (const QString& campo : configObrigatorios())
        field(campo).Required = true;

    // Both signals are followed because the shown row can change by a reread of the rows as well
    // as by a move among them. The derived boxes are not bound to the query, so nothing else would
    // refresh them.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { recordShown(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { recordShown(); }); });
    connect(&qryTabela, &db::Query::stateChanged, this, [this] { followNoteType(); });
    // The index is turned into a column name before the guarded part. Only two columns matter
    // here: the note type switches the IM and CNAE boxes, and the municipality code decides the
    // state shown beside it.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        const QString name = qryTabela.Fields(index).FieldName();
        runGuarded([this, name] {
            if (name == "TIPO_PROD_CONJUGADA_SERV") followNoteType();
            if (name == "CODMUNICIPIO_C10") showMunicipalityState();
        });
    });
}

QWidget* TFCadConfigNF::buildGerais() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* dados = new QGroupBox("Dados Gerais", page);
    l->addWidget(dados);
    FieldGrid grid(dados, &qryTabela);
    grid.field("Razão Social", "RAZAO_SOCIAL_C03");
    grid.field("Nome Fantasia", "NOME_FANTASIA_C04");
    // Added by hand because this box carries its own check, Valida_CNPJ, and its message;
    // qryTabelaBeforePost asks it for the same verdict before saving. Name, mask, binding and
    // display label therefore have to be set one by one below.
    edCNPJ = grid.add("CNPJ", new DbCheckedEdit(Valida_CNPJ, "CNPJ inválido!"));
    edCNPJ->setObjectName("CNPJ_C02");
    edCNPJ->setEditMask("99.999.999/9999-99;0;_");
    edCNPJ->bind(&qryTabela, "CNPJ_C02");
    field("CNPJ_C02").DisplayLabel = "CNPJ";
    grid.beside("IE (Inscrição Estadual)", "IE_C17");
    edFone = grid.field<FoneConfigEdit>("Telefone", "FONE_C16");
    // Filled by a company issuing conjugated notes; this window keeps these controls hidden.
    auto* conjugada = configNamed(new QWidget(dados), "pnConjugada");
    grid.add(QString(), conjugada);
    FieldGrid conj(conjugada, &qryTabela);
    edIM = conj.field("IM (Inscrição Municipal)", "IM_C19");
    edCNAE = conj.beside("CNAE Fiscal", "CNAE_C20");
    rgTipoNFe = configRadio(conj, &qryTabela, "TIPO_PROD_CONJUGADA_SERV", "Tipo NFe (Produto/Conjugada)",
                            {"Produto", "Conjugada (Produtos e Serviços)"}, {"P", "C"}, 2);
    field("TIPO_PROD_CONJUGADA_SERV").DisplayLabel = "Tipo NFe (Produto/Conjugada)";
    lbConjugada =
        configNamed(conj.add(QString(), new QLabel("Preencher IM e CNAE somente se a empresa emitir NFe "
                                                   "conjugada, com serviços sujeitos ao ISSQN e produtos "
                                                   "sujeitos ao ICMS.")),
                    "lbConjugada");
    lbConjugada->setWordWrap(true);
    // Hiding the container hides what is inside it, yet the controls stay bound, and
    // followNoteType goes on enabling and disabling them.
    conjugada->hide();

    auto* endereco = new QGroupBox("Endereço", page);
    l->addWidget(endereco);
    FieldGrid end(endereco, &qryTabela);
    edCEP = end.field<ui::DbMaskEdit>("CEP", "CEP_C13");
    // Eight digits, five and three; the hyphen is not stored.
    edCEP->setEditMask("99999-999;0;_");
    end.field("End. Logradouro", "LOGRADOURO_C06");
    end.field("Número", "NUMERO_C07");
    end.beside("Complemento", "COMPLEMENTO_C08");
    end.field("Bairro", "BAIRRO_C09");
    cbPais = end.field<ui::DbLookupCombo>("País", "CODPAIS_C14");
    // The combo stores CODIGO_PAIS in CODPAIS_C14 and shows PAIS.
    cbPais->setListSource(&qryPais, "CODIGO_PAIS", "PAIS");
    lkMunicipio = end.add("Município", new TLookupField(endereco));
    BuscaMunicipio busca{"lkMunicipio", "CODMUNICIPIO_C10", kConfigMunicipio};
    // edUFMunicipio is created further down. The lambda captures the window and reads the member
    // only when it runs, so it must not be called before this method has finished building the
    // page.
    busca.limpa = [this] { edUFMunicipio->clear(); };
    busca.configura(lkMunicipio, &qryTabela);
    // Connected apart from the search's own setup, as the window has two things of its own to do
    // after a choice: show the state and fill in the country.
    connect(lkMunicipio, &TLookupField::chaveAlterada, this,
            [this](const QVariant& key) { runGuarded([this, key] { municipalityChosen(key); }); });
    auto* codigo = end.beside(kConfigMunicipio, "CODMUNICIPIO_C10");
    caixasSoLeitura({codigo});
    edUFMunicipio = configNamed(end.add("UF", new QLineEdit(endereco), true), "edUFMunicipio");
    // Not a column of the row: showMunicipalityState writes the text, so the box takes neither
    // typing nor focus.
    edUFMunicipio->setReadOnly(true);
    edUFMunicipio->setFocusPolicy(Qt::NoFocus);
    edUFMunicipio->setMaximumWidth(40);
    l->addStretch(1);
    return page;
}

QWidget* TFCadConfigNF::buildProdutos() {
    auto* page = new QWidget;
    FieldGrid grid(page, &qryTabela);
    rgCRT =
        configRadio(grid, &qryTabela, "CODREGIME_TRIB_C21", "Código de Regime Tributário (CRT)",
                    {"1 - Simples Nacional", "2 - Simples Nacional  (excesso de sublimite de receita bruta)",
                     "3 - Regime Normal"},
                    {"1", "2", "3"});
    field("CODREGIME_TRIB_C21").DisplayLabel = "Código de Regime Tributário (CRT)";
    cbUF = grid.field<ui::DbLookupCombo>("Código da UF do emitente", "UF_COD_B02");
    // Binds the numeric state code and shows the state's name; the list is the distinct one from
    // qryUF.
    cbUF->setListSource(&qryUF, "UF", "NOME_UF");
    grid.field("Código do Modelo do Doc. Fiscal", "IDNFE_B06");
    grid.field<ui::DbIntegerEdit>("Série do Documento Fiscal", "SERIENFE_B07");
    edNumAtual = grid.field<ui::DbIntegerEdit>("Núm. Atual NFe", "NUMERO_NFE_PRODUTOS");
    // Calculated by recordShown from NUMERO_NFE_PRODUTOS and never saved, hence a plain QLineEdit
    // without a binding.
    edProxNum = configNamed(grid.add("Prox. Num. NFe", new QLineEdit(page), true), "edProxNum");
    edProxNum->setReadOnly(true);
    edProxNum->setFocusPolicy(Qt::NoFocus);
    configRadio(grid, &qryTabela, "FORMAT_IMP_B21", "Formato de Impressão do DANFE", {"Retrato", "Paisagem"},
                {"1", "2"}, 2);
    configRadio(grid, &qryTabela, "IDENT_AMBIENTE_B24", "Identificação do Ambiente",
                {"Produção", "Homologação"}, {"1", "2"}, 2);
    configRadio(grid, &qryTabela, "PADRAO_MODFRETE_X02", "Modalidade Frete",
                {"Por conta do emitente", "Por conta do destinatário / remetente", "Por conta de terceiros",
                 "Sem frete"},
                {"0", "1", "2", "9"}, 2);
    grid.field("Certificado", "NOMECERTIFICADO");
    grid.field("Serial Certificado", "SERIALCERTIFICADO");
    // The stored values are "ckA1" and "ckA3", not the captions, so a query on this column must
    // compare with those.
    configRadio(grid, &qryTabela, "TIPOCERTIFICADO", "Tipo Certificado", {"A1", "A3"}, {"ckA1", "ckA3"}, 2);
    field("TIPOCERTIFICADO").DisplayLabel = "Tipo Certificado";
    btSelecionaCertificado = configNamed(grid.add(QString(), new QPushButton("Seleciona Certificado", page)),
                                         "btSelecionaCertificado");
    // The choice is handed to the NF-e program.
    connect(btSelecionaCertificado, &QPushButton::clicked, this,
            [this] { runGuarded([this] { NfeEnvio::selecionaCertificado(this); }); });
    return page;
}

QWidget* TFCadConfigNF::buildProxy() {
    auto* page = new QWidget;
    FieldGrid grid(page, &qryTabela);
    grid.field("Proxy", "PROXY");
    grid.field("Usuário Proxy", "PROXYUSUARIO");
    grid.field("Senha Proxy", "PROXYSENHA");
    return page;
}

QWidget* TFCadConfigNF::buildSugeridos(bool devolucao) {
    auto* page = new QWidget;
    FieldGrid grid(page, &qryTabela);
    // Indexed by ConfigNaturezaPadrao::lista, so the order has to match the one in FormShow, where
    // each query gets its kind. Both tabs draw on these same six queries: a normal nature and its
    // return counterpart share one list.
    db::Query* listas[] = {&qrySDE, &qrySFE, &qrySEX, &qryEDE, &qryEFE, &qryEEX};
    for (const ConfigNaturezaPadrao& n : devolucao ? naturezasDevolucao() : naturezasEnvio()) {
        auto* box = grid.field<ui::DbLookupCombo>(n.rotulo, n.campo);
        configNarrow(box);
        // The nature's CODIGO is what the row stores; NUM_DESC is only what the user reads.
        box->setListSource(listas[n.lista], "CODIGO", "NUM_DESC");
        cbNaturezas.append(box);
    }
    // Both tabs have the same two memos, but each writes to its own pair of columns, so the texts
    // for returns are kept apart from those for normal notes.
    const QString saida = devolucao ? "INF_COMP_SAIDA_DEVOLUCAO" : "INF_COMP_SAIDA";
    const QString entrada = devolucao ? "INF_COMP_ENTRADA_DEVOLUCAO" : "INF_COMP_ENTRADA";
    grid.field<ui::DbMemo>(
            devolucao ? "Inf. Complementares (Saída Devolução)" : "Inf. Complementares (Saída)", saida)
        ->setMaximumHeight(90);
    grid.field<ui::DbMemo>(
            devolucao ? "Inf. Complementares (Entrada Devolução)" : "Inf. Complementares (Entrada)", entrada)
        ->setMaximumHeight(90);
    return page;
}

void TFCadConfigNF::FormShow() {
    runGuarded([this] {
        // The lists are opened before the base class shows the row, so that the combos already
        // have the rows in which to look up the stored codes.
        if (!qryUF.Active()) qryUF.Open();
        if (!qryPais.Active()) qryPais.Open();
        // Same positions as listas just below: tipos[3], EntradaDentroEstado, fills qryEDE, which
        // the combos with lista 3 use. Swapping two entries in one array alone would offer the
        // wrong natures without any error.
        const char* tipos[] = {ListaNaturezas::SaidaDentroEstado, ListaNaturezas::SaidaForaEstado,
                               ListaNaturezas::SaidaExterior,     ListaNaturezas::EntradaDentroEstado,
                               ListaNaturezas::EntradaForaEstado, ListaNaturezas::EntradaExterior};
        db::Query* listas[] = {&qrySDE, &qrySFE, &qrySEX, &qryEDE, &qryEFE, &qryEEX};
        for (int i = 0; i < 6; ++i)
            ListaNaturezas::AbreTipo(*listas[i], tipos[i]);
    });
    SingleRowEditor::FormShow();
    // Called directly as well, so the derived boxes are right on opening whether or not the base
    // class's work has raised the query's signals.
    recordShown();
}

// The base class closes first, while the lists are still open. The lists come next and the commit
// last, since it ends the transaction that all of them read on.
void TFCadConfigNF::FormClose() {
    SingleRowEditor::FormClose();
    runGuarded([this] {
        for (db::Query* q : {&qryUF, &qryPais, &qrySDE, &qrySFE, &qrySEX, &qryEDE, &qryEFE, &qryEEX})
            q->Close();
        Modulo->Controla_Transacao(ibtTabela, TransactionAction::Commit);
    });
}

// Gathers what depends on the whole row. With the query closed or empty, the next number is blank,
// the state is cleared and the IM and CNAE boxes are disabled.
void TFCadConfigNF::recordShown() {
    const bool linha = qryTabela.Active() && !qryTabela.IsEmpty();
    // A current number of 41 shows 42.
    edProxNum->setText(linha ? QString::number(field("NUMERO_NFE_PRODUTOS").AsInteger() + 1) : QString());
    showMunicipalityState();
    followNoteType();
}

void TFCadConfigNF::showMunicipalityState() {
    // Cleared before the checks, so that with no row or no municipality the state of the previous
    // one does not linger.
    edUFMunicipio->clear();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    const QVariant key = field("CODMUNICIPIO_C10").Value();
    if (key.toString().isEmpty()) return;
    // Looks up SIGLA_UF in the municipality table by the MUNICIPIO code; the row itself does not
    // hold this text.
    edUFMunicipio->setText(Busca_Descricao("TBL_NF_MUNICIPIO_IBGE", "SIGLA_UF", "MUNICIPIO", key));
}

void TFCadConfigNF::municipalityChosen(const QVariant& key) {
    showMunicipalityState();
    // The state is shown in any case, but the country is written only while the row is being
    // edited and a municipality was really chosen. Otherwise clearing the lookup, or a key change
    // outside editing, would try to alter the row.
    if (key.toString().isEmpty() || !isEditing()) return;
    field("CODPAIS_C14").setValue("1058");
}

// Reached from recordShown, from the query's state changes and from a change of the type field.
// Only "C" enables the two boxes; a closed or empty query counts as not conjugated.
void TFCadConfigNF::followNoteType() {
    const bool conjugada =
        qryTabela.Active() && !qryTabela.IsEmpty() && field("TIPO_PROD_CONJUGADA_SERV").AsString() == "C";
    edIM->setEnabled(conjugada);
    edCNAE->setEnabled(conjugada);
}

// A null widget leaves the current page alone, as the loop condition tests it first. The page is
// found by ancestry, so a control nested in a group box still leads to its tab.
void TFCadConfigNF::showPageOf(QWidget* w) {
    for (int i = 0; w && i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(w)) PageControl1->setCurrentIndex(i);
}

void TFCadConfigNF::qryTabelaBeforePost() {
    // What leaving the CNPJ box checks, for a save made from inside it.
    if (!edCNPJ->acceptsPostedValue()) {
        showPageOf(edCNPJ);
        edCNPJ->setFocus();
        // Stops the save here, with the focus already on the CNPJ box, so neither the search for
        // empty fields nor the base class's checks are reached.
        db::Abort();
    }
    // The required-field message names a field that may stand on another page.
    for (const QString& campo : configObrigatorios())
        if (field(campo).AsString().isEmpty()) {
            QWidget* w = findChild<QWidget*>(campo);
            // The municipality is chosen in the search control, and the code box only displays the
            // result, so the search control is the one to lead the user to.
            if (campo == "CODMUNICIPIO_C10") w = lkMunicipio;
            showPageOf(w);
            break;
        }
    // Must stay last: the page has to be turned before the base class can interrupt the save with
    // its message.
    SingleRowEditor::qryTabelaBeforePost();
}
