/*
 * Edits one electronic invoice of TBL_NFE on a screen built in the constructor, with its volumes
 * in a query of their own. When asked, FormShow first creates the note from a source document;
 * afterwards openRecord, a reset of the rows or a move to another record leads to notaMostrada,
 * which refreshes title, names, partial totals, state and volumes. Saving goes through
 * qryTabelaBeforePost, which checks the stored state and assigns the key, and qryTabelaAfterPost,
 * which resets the state and links the source document. STATUS_NFE_CURTO governs what may be
 * changed, e-mailed or deleted.
 */
#include "CadNfe_saidaU.h"

#include "AllOrNothing.h"
#include "BuscaMunicipio.h"
#include "CadNFVolumesU.h"
#include "CadProdServNFeU.h"
#include "CaixasLeitura.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbLookupCombo.h"
#include "DbMaskEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "EventHook.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradeDigitavel.h"
#include "ListaNaturezas.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Money.h"
#include "NfeBanco.h"
#include "NfeCriacao.h"
#include "NfeEnvio.h"
#include "NfeGradeBotoes.h"
#include "NfeRegras.h"
#include "Query.h"
#include "RowButtons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// ORIGEM first and CODIGO second (the record key); then the table's columns in their order, which is the
// order the required transport fields are checked in.
const QString kSelectNfe =
    "select ORIGEM, CODIGO, CHNATOP_B04, TIPO_PAG_B05, NNF_B08, DEMI_B09, DSAIENT_B10, HSAIENT_B10A, "
    "TPNF_B11,\n"
    "  CODMUNICIPIO_FG_B12, TIPO_EMISSAONFE_B22, FINALIDADE_NFE_B25, CHORIGEM, TIPO_SAIDA, NFE_DESTINO,\n"
    "  TIPO_PROD_CONJUGADA_SERV, CHCLIENTE, CHCONDPAG, CHUSUARIO, HISTORICO, STATUS_NFE_CURTO, STATUS_NFE,\n"
    "  IMPRESSA, CANCELADA, MOT_CANCELADA, DATA_IMPRESSAO, VALIDADA, RETTRANSP_X11, INFADFISCO_Z02,\n"
    "  INFCLP_Z03, VRETPIS_W24, VRETCOFINS_W25, VRETCSLL_W26, VBCIRRF_W27, VIRRF_W28, VBCRETPREV_W29,\n"
    "  VRETPREV_W30, MODFRETE_X02, CHTRANSPORTADORA, VSERV_TRANSP_X12, VBCRET_TRANSP_X13,\n"
    "  VPICMSRET_TRANSP_X14, VICMSRET_TRANSP_X15, CHCFOP_TRANSP_X16, CODMUNICIPIO_TRANSP_X17,\n"
    "  PLACAVEIC_TRANSP_X19, UFVEIC_TRANSP_X20, RNTC_VEIC_TRANSP_X21, PLACAREBOQUE_TRANSP_X23,\n"
    "  UFREBOQUE_TRANSP_X24, RNTC_REBOQUE_TRANSP_X25, VAGAO_REBOQUE_X25A, BALSA_REBOQUE_X25B, IDNOTA,\n"
    "  NFE_XML, IDRECIBO, RECIBO_XML, NUM_PROTOCOLO, PROTOCOLO_XML, NFE_XML_ASSINADO, NUM_CANCELAMENTO,\n"
    "  NFE_XML_CANCELAMENTO, VBC_ICMS_W03, VICMS_W04, VBCST_ICMS_W05, VST_ICMS_W06, VPROD_W07, VFRETE_W08,\n"
    "  VSEG_W09, VDESC_W10, VII_W11, VIPI_W12, VPIS_PROD_W13, VCOFINS_PROD_W14, VOUTRO_W15, VNF_W16,\n"
    "  VSERV_W18, VBC_ISS_W19, VISS_W20, VPIS_SERV_W21, VCONFINS_SERV_W22\n"
    "from TBL_NFE\n"
    "WHERE CODIGO =:cod";
const QString kNfeVolumes = "select CODIGO, CH_COD_NF2, ESPECIE_X28, QTDVOL_X27, MARCA_X29, NUMVOLUME_X30,\n"
                            "  PESO_LIQ_KG_X31, PESO_BRUTRO_KG_X32\n"
                            "from TBL_NF_GRUPOVOLUME_X26\n"
                            "where CH_COD_NF2 = :cod_nf\n"
                            "order by CODIGO";
// Offers only contacts marked as carriers. The result columns are the ones named in the lookup's
// Colunas, and %1 is the place of the text searched for.
const QString kPesquisaTransportadoraNfe =
    "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
    "WHERE F.TP_TRANSPORTADORA='S' AND F.NOME LIKE %1\rORDER BY F.NOME";
const QString kNfeAguardandoValidacao = "NFE AGUARDANDO VALIDACAO";
// The XML and the access key are emptied together with the state, because they describe the note
// as it was before the change.
const QString kNfeResetaEstado =
    "update TBL_NFE set STATUS_NFE_CURTO = 'N', STATUS_NFE = :TEXTO, NFE_XML = null,\n"
    "  IDNOTA = null where CODIGO = :COD";

// The empty first choice lets the user take a state back out of the record.
const QStringList kNfeUFs = {"",   "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                             "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ",
                             "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Money columns: label and column.
struct NfeValor {
    const char* campo;
    const char* rotulo;
};
// The order here is the order on the tab, five to a row. Thirteen entries take grid rows 0 to 5,
// labels and boxes in turn, and the partial totals start at row 6; a sixteenth entry would run
// into them.
const NfeValor kNfeTotais[] = {{"VBC_ICMS_W03", "BC do ICMS"},
                               {"VICMS_W04", "Vl. Total do ICMS"},
                               {"VBCST_ICMS_W05", "BC do ICMS ST"},
                               {"VST_ICMS_W06", "Vl. Total do ICMS ST"},
                               {"VPROD_W07", "Vl. Total produtos S/Desc."},
                               {"VFRETE_W08", "Vl. Total do Frete"},
                               {"VSEG_W09", "Vl. Total do Seguro"},
                               {"VDESC_W10", "Vl. Total do Desconto"},
                               {"VII_W11", "Vl. Total do II"},
                               {"VIPI_W12", "Vl. Total do IPI"},
                               {"VPIS_PROD_W13", "Vl. do PIS"},
                               {"VCOFINS_PROD_W14", "Vl. do COFINS"},
                               {"VOUTRO_W15", "Vl. Outras Desp. acessórias"}};
const NfeValor kNfeTotaisIss[] = {{"VSERV_W18", "Vl. Total dos Serviços"},
                                  {"VBC_ISS_W19", "BC do ISS"},
                                  {"VISS_W20", "Vl. Total do ISS"},
                                  {"VPIS_SERV_W21", "Vl. do PIS (Serviços)"},
                                  {"VCONFINS_SERV_W22", "Vl. do COFINS (Serviços)"}};
// Shown four to a row; seven entries take grid rows 0 to 3, and the stretch is on row 4.
const NfeValor kNfeRetencoes[] = {{"VRETPIS_W24", "Vl. Retido de PIS"},
                                  {"VRETCOFINS_W25", "Vl. Retido de COFINS"},
                                  {"VRETCSLL_W26", "Vl. Retido de CSLL"},
                                  {"VBCIRRF_W27", "BC do IRRF"},
                                  {"VIRRF_W28", "Vl. Retido do IRRF"},
                                  {"VBCRETPREV_W29", "BC da Retenção da Previdência Social"},
                                  {"VRETPREV_W30", "Vl. da Retenção da Previdência Social"}};
// Amounts an empty value of which is stored as 0.
const char* const kNfeZeraVazios[] = {"VSERV_TRANSP_X12", "VBCRET_TRANSP_X13", "VPICMSRET_TRANSP_X14",
                                      "VRETPIS_W24",      "VRETCOFINS_W25",    "VRETCSLL_W26",
                                      "VBCIRRF_W27",      "VIRRF_W28",         "VBCRETPREV_W29",
                                      "VRETPREV_W30"};

// The statement must have a :CHAVE parameter and return the description in its first column. An
// empty key returns an empty text without a query, and so does a key that has no row, after one.
QString nfeDescricao(db::Transaction& t, const QString& sql, const QVariant& chave) {
    if (!chave.isValid() || chave.isNull() || chave.toString().trimmed().isEmpty()) return {};
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    q.ParamByName("CHAVE").setValue(chave);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

// A box bound to no field: its text is set by mostraNomes or mostraParciais. Without a focus
// policy, Tab passes over it.
QLineEdit* nfeNome(QWidget* parent, const QString& nome) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Null counts as zero, so sums and rules can use columns that were never filled.
db::Money nfeMoney(db::Field& f) {
    return f.IsNull() ? db::Money() : f.AsMoney();
}

} // namespace

const QString TFCadNfe_saida::kSaida = QString::fromUtf8("Nota Fiscal Eletrônica de Saída");
const QString TFCadNfe_saida::kEntrada = QString::fromUtf8("Nota Fiscal Eletrônica de Entrada");

// Starts with the outgoing caption; notaMostrada sets the window title again once TPNF_B11 is
// known.
const EditorSpec& TFCadNfe_saida::Spec() {
    static const EditorSpec spec{kSaida, kScreen, kSelectNfe, "TBL_NFE", "CODIGO", QString()};
    return spec;
}

// Builds the screen from top to bottom, then prepares the volumes and connects the signals last,
// when the widgets they use exist. The three list and volume queries run on ibtTabela, the
// transaction that the statements around saving use too. applySpec has to come before the first
// field() call, since it brings in the note's query.
TFCadNfe_saida::TFCadNfe_saida()
    : qryVolumes(&Modulo->Conect, &ibtTabela), qryNaturezas(&Modulo->Conect, &ibtTabela),
      qryNatTransporte(&Modulo->Conect, &ibtTabela) {
    setObjectName("FCadNfe_saida");
    applySpec(Spec());
    spIncluir->hide();
    // Hiding the button does not stop the action's key, so the shortcut is removed as well. Notes
    // come from source documents.
    acIncluir->setShortcut(QKeySequence());

    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"CHNATOP_B04", "CFOP - Natureza Operação"},
                   {"CHTRANSPORTADORA", "Transportadora"},
                   {"VSERV_TRANSP_X12", "Vl. Serv.(Transp)"},
                   {"VBCRET_TRANSP_X13", "BC Retenção ICMS (Transp)"},
                   {"VPICMSRET_TRANSP_X14", "Alíquota Retenção (Transp)"},
                   {"VICMSRET_TRANSP_X15", "Vl. ICMS Retido (Transp)"},
                   {"CHCFOP_TRANSP_X16", "CFOP (Transp)"},
                   {"CODMUNICIPIO_TRANSP_X17", "Municipio ICMS"},
                   {"PLACAVEIC_TRANSP_X19", "Placa do Veíc."},
                   {"UFVEIC_TRANSP_X20", "UF (Transp)"},
                   {"RNTC_VEIC_TRANSP_X21", "ANTT do Veíc."},
                   {"PLACAREBOQUE_TRANSP_X23", "Placa (Reboque)"},
                   {"UFREBOQUE_TRANSP_X24", "UF (Reboque)"},
                   {"RNTC_REBOQUE_TRANSP_X25", "ANTT do Reboque"},
                   {"VAGAO_REBOQUE_X25A", "Identificação do vagão"},
                   {"BALSA_REBOQUE_X25B", "Identificação da balsa"},
                   {"HISTORICO", "Histórico"}};
    // These labels are read back below as captions of the transport amounts, so this loop has to
    // run before the transport tab is built.
    for (const auto& r : rotulos)
        field(r.campo).DisplayLabel = QString::fromUtf8(r.rotulo);
    // Only numeric columns with a scale of 2 are treated as amounts here; other numbers keep the
    // format they have.
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        if (qryTabela.Fields(i).isNumeric() && qryTabela.Fields(i).Scale() == 2) {
            qryTabela.Fields(i).DisplayFormat = "#0.00";
            qryTabela.Fields(i).Alignment = Qt::AlignRight;
        }

    // Callers may pass an editor of a derived class, which is then only placed, named and bound;
    // without one a plain DbEdit is made. The object name is the column name.
    auto edit = [this](QWidget* parent, const char* campo, ui::DbEdit* e = nullptr) {
        if (!e) e = new ui::DbEdit(parent);
        e->setParent(parent);
        e->setObjectName(campo);
        e->bind(&qryTabela, campo);
        return e;
    };
    // Returns the editor it was given, so that it can be wrapped around edit() or valor() within
    // one addWidget call.
    auto leitura = [](ui::DbEdit* e) {
        caixasSoLeitura({e});
        return e;
    };
    // The cast holds because edit() returns the very object passed to it.
    auto valor = [&edit](QWidget* parent, const char* campo) {
        auto* e = static_cast<ui::DbCurrencyEdit*>(edit(parent, campo, new ui::DbCurrencyEdit(parent)));
        e->setDisplayFormat("#0.00");
        return e;
    };
    auto memo = [this](QWidget* parent, const char* campo, bool somenteLeitura) {
        auto* m = new ui::DbMemo(parent);
        m->setObjectName(campo);
        m->bind(&qryTabela, campo);
        if (somenteLeitura) {
            m->link().setReadOnly(true);
            m->setReadOnly(true);
        }
        return m;
    };
    auto rotulo = [](QGridLayout* g, QWidget* parent, const QString& texto, int linha, int coluna) {
        g->addWidget(new QLabel(texto, parent), linha, coluna);
    };

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);

    // Identification, parties and state
    auto* cabecalho = new QGroupBox(Panel2);
    cabecalho->setObjectName("pnCabecalho");
    corpo->addWidget(cabecalho);
    {
        auto* g = new QGridLayout(cabecalho);
        g->setContentsMargins(4, 4, 4, 4);
        g->setVerticalSpacing(2);
        const struct {
            const char* campo;
            const char* texto;
            bool data;
        } ident[] = {{"CODIGO", "Código", false},
                     {"NNF_B08", "Nº NF-e", false},
                     {"DEMI_B09", "Dt. Emissão", true},
                     {"DSAIENT_B10", "Dt. Saída/Entrada", true},
                     {"HSAIENT_B10A", "Hr. Saída/Entrada", false}};
        for (int i = 0; i < 5; ++i) {
            rotulo(g, cabecalho, QString::fromUtf8(ident[i].texto), 0, i);
            ui::DbEdit* e = ident[i].data ? new ui::DbDateEdit(cabecalho) : new ui::DbEdit(cabecalho);
            g->addWidget(leitura(edit(cabecalho, ident[i].campo, e)), 1, i);
        }
        auto* tipo = new ui::DbRadioGroup(" Tipo ", {"0- Entrada", "1- Saída"}, {"0", "1"}, 2, cabecalho);
        tipo->setObjectName("TPNF_B11");
        tipo->bind(&qryTabela, "TPNF_B11");
        tipo->link().setReadOnly(true);
        tipo->setEnabled(false);
        g->addWidget(tipo, 0, 5, 2, 2);
        auto* cancelada =
            new ui::DbRadioGroup(" Cancelada ", {"Sim", QString::fromUtf8("Não")}, {"S", "N"}, 2, cabecalho);
        cancelada->setObjectName("CANCELADA");
        cancelada->bind(&qryTabela, "CANCELADA");
        cancelada->link().setReadOnly(true);
        cancelada->setEnabled(false);
        g->addWidget(cancelada, 0, 7, 2, 1);

        rotulo(g, cabecalho, QString::fromUtf8("CFOP - Natureza Operação"), 2, 0);
        cbNatureza = new ui::DbLookupCombo(cabecalho);
        cbNatureza->setObjectName("CHNATOP_B04");
        cbNatureza->bind(&qryTabela, "CHNATOP_B04");
        // Stores the CODIGO of the chosen row and shows its NUM_DESC. qryNaturezas is opened only
        // in FormShow, so the list is empty until then.
        cbNatureza->setListSource(&qryNaturezas, "CODIGO", "NUM_DESC");
        g->addWidget(cbNatureza, 3, 0, 1, 4);
        rotulo(g, cabecalho, QString::fromUtf8("Município Fato Gerador"), 2, 4);
        g->addWidget(leitura(edit(cabecalho, "CODMUNICIPIO_FG_B12")), 3, 4);
        edNomeMunicipioFG = nfeNome(cabecalho, "edNomeMunicipioFG");
        g->addWidget(edNomeMunicipioFG, 3, 5, 1, 3);

        rotulo(g, cabecalho, "Cliente / Fornecedor", 4, 0);
        g->addWidget(leitura(edit(cabecalho, "CHCLIENTE")), 5, 0);
        edNomeCliente = nfeNome(cabecalho, "edNomeCliente");
        g->addWidget(edNomeCliente, 5, 1, 1, 3);
        rotulo(g, cabecalho, QString::fromUtf8("Usuário"), 4, 4);
        g->addWidget(leitura(edit(cabecalho, "CHUSUARIO")), 5, 4);
        edNomeUsuario = nfeNome(cabecalho, "edNomeUsuario");
        g->addWidget(edNomeUsuario, 5, 5, 1, 3);

        rotulo(g, cabecalho, QString::fromUtf8("Histórico"), 6, 0);
        edHistorico = edit(cabecalho, "HISTORICO");
        g->addWidget(edHistorico, 7, 0, 1, 4);
        rotulo(g, cabecalho, "Chave de Acesso:", 6, 4);
        g->addWidget(leitura(edit(cabecalho, "IDNOTA")), 7, 4, 1, 4);

        pnStatus = new QLabel(QString::fromUtf8("NF-e Não Gerada"), cabecalho);
        pnStatus->setObjectName("pnStatus");
        pnStatus->setAlignment(Qt::AlignCenter);
        pnStatus->setAutoFillBackground(true);
        g->addWidget(pnStatus, 8, 0, 1, 3);
        // Stays hidden until aplicaEstado finds a state that allows unlinking.
        sbDesvincular = new QPushButton("Desvincular", cabecalho);
        sbDesvincular->setObjectName("sbDesvincular");
        sbDesvincular->hide();
        g->addWidget(sbDesvincular, 8, 3);
        rotulo(g, cabecalho, "Motivo Cancel.", 8, 4);
        g->addWidget(leitura(edit(cabecalho, "MOT_CANCELADA")), 8, 5, 1, 3);
    }

    pcNfe = new QTabWidget(Panel2);
    pcNfe->setObjectName("pcNfe");
    corpo->addWidget(pcNfe, 1);

    // Totals
    tsTotais = new QWidget;
    tsTotais->setObjectName("tsTotais");
    pcNfe->addTab(tsTotais, "Valores Totais");
    {
        auto* g = new QGridLayout(tsTotais);
        g->setVerticalSpacing(2);
        int i = 0;
        // Index i goes to column i % 5, with the label in row (i / 5) * 2 and the box below it.
        // VDESC_W10, index 7, therefore has its label in row 2 and its box in row 3, both in
        // column 2.
        for (const NfeValor& v : kNfeTotais) {
            rotulo(g, tsTotais, QString::fromUtf8(v.rotulo), (i / 5) * 2, i % 5);
            g->addWidget(leitura(valor(tsTotais, v.campo)), (i / 5) * 2 + 1, i % 5);
            ++i;
        }
        // Holds the addresses of the member pointers, so the loop can create each box and store it
        // in its member. mostraParciais fills the boxes in this same order.
        const struct {
            QLineEdit** e;
            const char* nome;
            const char* texto;
        } parciais[] = {{&edParcialDesc, "CVL_TOTAL_PRODCOM_DESC", "Vl. Parcial C/Desc."},
                        {&edParcialFrete, "CVL_TOTAL_PRODCOM_FRETE", "Vl. Parcial C/Frete"},
                        {&edParcialSeguro, "CVL_TOTAL_PRODCOM_SEGURO", "Vl. Parcial C/Seguro"},
                        {&edParcialOutras, "CVL_TOTAL_PRODCOM_OUTRASDESP", "Vl. Parcial C/Outras Desp."}};
        for (int p = 0; p < 4; ++p) {
            rotulo(g, tsTotais, QString::fromUtf8(parciais[p].texto), 6, p);
            *parciais[p].e = nfeNome(tsTotais, parciais[p].nome);
            (*parciais[p].e)->setAlignment(Qt::AlignRight);
            g->addWidget(*parciais[p].e, 7, p);
        }
        g->setRowStretch(8, 1);
    }

    // Transport
    tsTransporte = new QWidget;
    tsTransporte->setObjectName("tsTransporte");
    pcNfe->addTab(tsTransporte, "Transporte");
    {
        auto* l = new QVBoxLayout(tsTransporte);
        l->setContentsMargins(2, 2, 2, 2);
        pcTransporte = new QTabWidget(tsTransporte);
        pcTransporte->setObjectName("pcTransporte");
        l->addWidget(pcTransporte);

        tsDadosTransporte = new QWidget;
        tsDadosTransporte->setObjectName("tsDadosTransporte");
        pcTransporte->addTab(tsDadosTransporte, "Dados Transporte");
        auto* g = new QGridLayout(tsDadosTransporte);
        g->setVerticalSpacing(2);
        auto* frete = new ui::DbRadioGroup(" Modalidade do frete ",
                                           {"0- Por conta do emitente",
                                            QString::fromUtf8("1- Por conta do destinatário"),
                                            "2- Por conta de terceiros", "9- Sem frete"},
                                           {"0", "1", "2", "9"}, 4, tsDadosTransporte);
        frete->setObjectName("MODFRETE_X02");
        frete->bind(&qryTabela, "MODFRETE_X02");
        g->addWidget(frete, 0, 0, 1, 6);

        rotulo(g, tsDadosTransporte, "Transportadora", 1, 0);
        edTransportadora = new TLookupField(tsDadosTransporte);
        edTransportadora->setObjectName("edTransportadora");
        edTransportadora->bind(&qryTabela, "CHTRANSPORTADORA");
        edTransportadora->SqlPesquisa = kPesquisaTransportadoraNfe;
        edTransportadora->Colunas = "Codigo;Nome";
        edTransportadora->CampoChave = "CODIGO";
        edTransportadora->CampoLocalizar = "NOME";
        edTransportadora->TituloPesquisa = "Clientes Selecionados";
        edTransportadora->Rotulo = "Transportadora";
        edTransportadora->TabelaDescricao = "TBL_CLIENTE";
        edTransportadora->CampoDescricao = "NOME";
        edTransportadora->ClasseEditor = "TFCadCliente";
        edTransportadora->Prepara_Editor = [](TForm*) { Tipo_Contato = "TRANSPORTADORA"; };
        g->addWidget(edTransportadora, 2, 0, 1, 3);

        rotulo(g, tsDadosTransporte, "Municipio ICMS", 1, 3);
        edMunicipioTransporte = new TLookupField(tsDadosTransporte);
        BuscaMunicipio busca;
        busca.nome = "edMunicipioTransporte";
        busca.campo = "CODMUNICIPIO_TRANSP_X17";
        busca.rotulo = "Municipio ICMS";
        busca.configura(edMunicipioTransporte, &qryTabela);
        g->addWidget(edMunicipioTransporte, 2, 3, 1, 3);

        rotulo(g, tsDadosTransporte, "CFOP (Transp)", 3, 0);
        cbCfopTransporte = new ui::DbLookupCombo(tsDadosTransporte);
        cbCfopTransporte->setObjectName("CHCFOP_TRANSP_X16");
        cbCfopTransporte->bind(&qryTabela, "CHCFOP_TRANSP_X16");
        cbCfopTransporte->setListSource(&qryNatTransporte, "CODIGO", "NUM_DESC");
        g->addWidget(cbCfopTransporte, 4, 0, 1, 3);

        const struct {
            ui::DbCurrencyEdit** e;
            const char* campo;
        } valores[] = {{&edVlServTransp, "VSERV_TRANSP_X12"},
                       {&edBcRetTransp, "VBCRET_TRANSP_X13"},
                       {&edAliqRetTransp, "VPICMSRET_TRANSP_X14"},
                       {&edIcmsRetTransp, "VICMSRET_TRANSP_X15"}};
        for (int i = 0; i < 4; ++i) {
            // The caption is the label given to the field at the start of the constructor, so the
            // screen and the field share one wording.
            rotulo(g, tsDadosTransporte, field(valores[i].campo).DisplayLabel, 5, i);
            *valores[i].e = valor(tsDadosTransporte, valores[i].campo);
            g->addWidget(*valores[i].e, 6, i);
        }
        // Not typed: qryTabelaBeforePost calculates it from the base and the rate, and would
        // overwrite any entry.
        leitura(edIcmsRetTransp);

        auto placa = [&](const char* campo) {
            auto* m = new ui::DbMaskEdit(tsDadosTransporte);
            // Letters and digits as the vehicle registry takes them: old plates and the Mercosul ones.
            m->setEditMask(">AAA-AAAA;0;_");
            edit(tsDadosTransporte, campo, m);
            return m;
        };
        auto uf = [&](const char* campo) {
            auto* c = new ui::DbComboBox(tsDadosTransporte);
            c->setObjectName(campo);
            c->setChoices(kNfeUFs);
            c->bind(&qryTabela, campo);
            return c;
        };
        rotulo(g, tsDadosTransporte, QString::fromUtf8("Placa do Veíc."), 7, 0);
        edPlacaVeiculo = placa("PLACAVEIC_TRANSP_X19");
        g->addWidget(edPlacaVeiculo, 8, 0);
        rotulo(g, tsDadosTransporte, "UF (Transp)", 7, 1);
        cbUfVeiculo = uf("UFVEIC_TRANSP_X20");
        g->addWidget(cbUfVeiculo, 8, 1);
        rotulo(g, tsDadosTransporte, QString::fromUtf8("ANTT do Veíc."), 7, 2);
        g->addWidget(edit(tsDadosTransporte, "RNTC_VEIC_TRANSP_X21"), 8, 2);
        rotulo(g, tsDadosTransporte, "Placa (Reboque)", 9, 0);
        edPlacaReboque = placa("PLACAREBOQUE_TRANSP_X23");
        g->addWidget(edPlacaReboque, 10, 0);
        rotulo(g, tsDadosTransporte, "UF (Reboque)", 9, 1);
        cbUfReboque = uf("UFREBOQUE_TRANSP_X24");
        g->addWidget(cbUfReboque, 10, 1);
        rotulo(g, tsDadosTransporte, "ANTT do Reboque", 9, 2);
        g->addWidget(edit(tsDadosTransporte, "RNTC_REBOQUE_TRANSP_X25"), 10, 2);
        rotulo(g, tsDadosTransporte, QString::fromUtf8("Identificação do vagão"), 9, 3);
        g->addWidget(edit(tsDadosTransporte, "VAGAO_REBOQUE_X25A"), 10, 3);
        rotulo(g, tsDadosTransporte, QString::fromUtf8("Identificação da balsa"), 9, 4);
        g->addWidget(edit(tsDadosTransporte, "BALSA_REBOQUE_X25B"), 10, 4);
        g->setRowStretch(11, 1);

        // Volumes and seals
        tsVolumes = new QWidget;
        tsVolumes->setObjectName("tsVolumes");
        pcTransporte->addTab(tsVolumes, "Volume / Lacres");
        auto* v = new QVBoxLayout(tsVolumes);
        GridVolumes = new GradeDigitavel(tsVolumes);
        GridVolumes->setObjectName("GridVolumes");
        BotoesVolumes = new RowButtons("sp_vol_", qryVolumes, GridVolumes, tsVolumes);
        // A volume needs the key of its note, so the row buttons work only once the note has one.
        BotoesVolumes->active = [this] { return codigoNota() != 0; };
        v->addWidget(BotoesVolumes);
        v->addWidget(GridVolumes, 1);
    }

    // Retentions
    tsRetencoes = new QWidget;
    tsRetencoes->setObjectName("tsRetencoes");
    pcNfe->addTab(tsRetencoes, QString::fromUtf8("Gr. de Retenções de Tributos"));
    {
        auto* g = new QGridLayout(tsRetencoes);
        g->setVerticalSpacing(2);
        int i = 0;
        // Also labels the fields, because the list at the start of the constructor does not
        // include the retentions. The editors are collected in edRetencoes in the order of
        // kNfeRetencoes.
        for (const NfeValor& r : kNfeRetencoes) {
            field(r.campo).DisplayLabel = QString::fromUtf8(r.rotulo);
            rotulo(g, tsRetencoes, QString::fromUtf8(r.rotulo), (i / 4) * 2, i % 4);
            auto* e = valor(tsRetencoes, r.campo);
            edRetencoes << e;
            g->addWidget(e, (i / 4) * 2 + 1, i % 4);
            ++i;
        }
        g->setRowStretch(4, 1);
    }

    // Payment and additional information
    tsInfAdicionais = new QWidget;
    tsInfAdicionais->setObjectName("tsInfAdicionais");
    pcNfe->addTab(tsInfAdicionais, "Faturas / Cond.Pag. / Inf. Adicionais");
    {
        auto* g = new QGridLayout(tsInfAdicionais);
        g->setVerticalSpacing(2);
        rotulo(g, tsInfAdicionais, "Cond. de Pagamento", 0, 0);
        g->addWidget(leitura(edit(tsInfAdicionais, "CHCONDPAG")), 1, 0);
        edNomeCondPag = nfeNome(tsInfAdicionais, "edNomeCondPag");
        g->addWidget(edNomeCondPag, 1, 1, 1, 2);
        auto* pagamento = new ui::DbRadioGroup(
            " Pagamento ", {QString::fromUtf8("Pagamento à Vista"), QString::fromUtf8("Pagamento à Prazo")},
            {"0", "1"}, 2, tsInfAdicionais);
        pagamento->setObjectName("TIPO_PAG_B05");
        pagamento->bind(&qryTabela, "TIPO_PAG_B05");
        pagamento->link().setReadOnly(true);
        pagamento->setEnabled(false);
        g->addWidget(pagamento, 0, 3, 2, 1);
        rotulo(g, tsInfAdicionais,
               QString::fromUtf8("Informações Complementares de interesse do Contribuinte"), 2, 0);
        g->addWidget(memo(tsInfAdicionais, "INFCLP_Z03", false), 3, 0, 1, 4);
    }

    // What the NF-e program returned
    tsRetornos = new QWidget;
    tsRetornos->setObjectName("tsRetornos");
    pcNfe->addTab(tsRetornos, "NFe - XML - Retornos");
    {
        auto* g = new QGridLayout(tsRetornos);
        g->setVerticalSpacing(2);
        const struct {
            const char* campo;
            const char* texto;
        } numeros[] = {{"IDRECIBO", "Nº Recibo"},
                       {"NUM_PROTOCOLO", "Nº Protocolo"},
                       {"NUM_CANCELAMENTO", "Nº Cancelamento"}};
        for (int i = 0; i < 3; ++i) {
            rotulo(g, tsRetornos, QString::fromUtf8(numeros[i].texto), 0, i);
            g->addWidget(leitura(edit(tsRetornos, numeros[i].campo)), 1, i);
        }
        auto* xmls = new QTabWidget(tsRetornos);
        xmls->setObjectName("pcXml");
        const struct {
            const char* campo;
            const char* texto;
        } documentos[] = {{"NFE_XML", "XML"},
                          {"NFE_XML_ASSINADO", "XML Assinado"},
                          {"RECIBO_XML", "Recibo"},
                          {"PROTOCOLO_XML", "Protocolo"},
                          {"NFE_XML_CANCELAMENTO", "Cancelamento"}};
        for (const auto& d : documentos)
            xmls->addTab(memo(xmls, d.campo, true), d.texto);
        g->addWidget(xmls, 2, 0, 1, 3);
        g->setRowStretch(2, 1);
    }

    // Service totals, hidden
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    pcNfe->addTab(TabSheet2, "Gr. de Vl. Totais ref. ao ISSQN");
    {
        auto* g = new QGridLayout(TabSheet2);
        int i = 0;
        for (const NfeValor& v : kNfeTotaisIss) {
            rotulo(g, TabSheet2, QString::fromUtf8(v.rotulo), 0, i);
            g->addWidget(leitura(valor(TabSheet2, v.campo)), 1, i);
            ++i;
        }
        g->setRowStretch(2, 1);
    }
    // The page is built and its editors stay bound, but the user cannot reach it. The tab is found
    // by its widget, so adding pages before it does no harm.
    pcNfe->setTabVisible(pcNfe->indexOf(TabSheet2), false);

    // Foot: the hand-off buttons and the note's total
    {
        auto* pe = new QHBoxLayout;
        corpo->addLayout(pe);
        sbGerarNFe = new QPushButton("Gerar NFe", Panel2);
        sbGerarNFe->setObjectName("sbGerarNFe");
        sbEmail = new QPushButton("Envia E-mail", Panel2);
        sbEmail->setObjectName("sbEmail");
        sbItens = new QPushButton("Listar Itens Produtos", Panel2);
        sbItens->setObjectName("sbItens");
        // The three buttons start disabled. "Gerar NFe" is enabled a few lines below, the items
        // button by notaMostrada when a note has a key, and the e-mail button by aplicaEstado
        // according to the state.
        for (QPushButton* b : {sbGerarNFe, sbEmail, sbItens}) {
            b->setEnabled(false);
            pe->addWidget(b);
        }
        Envio = new NfeEnvio(this);
        sbGerarNFe->setEnabled(true);
        // As with the other handlers here, the work runs inside runGuarded, because an exception
        // must not leave a Qt slot.
        connect(sbGerarNFe, &QPushButton::clicked, this,
                [this] { runGuarded([this] { Envio->gerarNFe(); }); });
        connect(sbEmail, &QPushButton::clicked, this,
                [this] { runGuarded([this] { Envio->enviaEmail(); }); });
        pe->addStretch(1);
        pe->addWidget(new QLabel("Vl. Total da NF-e:", Panel2));
        edTotalNfe = valor(Panel2, "VNF_W16");
        leitura(edTotalNfe);
        pe->addWidget(edTotalNfe);
    }

    // The volumes of the note
    qryVolumes.setSQL(kNfeVolumes);
    upVolumes.setTable("TBL_NF_GRUPOVOLUME_X26", {"CODIGO"});
    qryVolumes.setUpdateObject(&upVolumes);
    // Prepared without being opened, so that the field settings below find their columns before
    // any note is shown.
    qryVolumes.Prepare();
    const struct {
        const char* campo;
        const char* rotulo;
        const char* formato;
    } colunas[] = {{"QTDVOL_X27", "Qtd. Vol.", "#0"},
                   {"ESPECIE_X28", "Especie", ""},
                   {"MARCA_X29", "Marca", ""},
                   {"NUMVOLUME_X30", "Numeração", ""},
                   {"PESO_LIQ_KG_X31", "Peso Liq. (kg)", "#0.00"},
                   {"PESO_BRUTRO_KG_X32", "Peso Brut. (kg)", "#0.00"}};
    QList<ui::GridColumn> grade;
    QStringList editaveis;
    // Only these six columns are shown and can be typed in; the volume's key and the note's key
    // stay out of the grid.
    for (const auto& c : colunas) {
        db::Field& f = qryVolumes.FieldByName(c.campo);
        f.DisplayLabel = QString::fromUtf8(c.rotulo);
        f.DisplayFormat = c.formato;
        grade << ui::GridColumn{c.campo, QString(), 0, {}, QString()};
        editaveis << c.campo;
    }
    // The key and the note are given when the volume is saved.
    qryVolumes.FieldByName("CODIGO").Required = false;
    qryVolumes.FieldByName("CH_COD_NF2").Required = false;
    // These flags are read by volumeAntesGravar, which refuses a line that lacks the kind or the
    // quantity.
    qryVolumes.FieldByName("ESPECIE_X28").Required = true;
    qryVolumes.FieldByName("QTDVOL_X27").Required = true;
    GridVolumes->setQuery(&qryVolumes);
    GridVolumes->setColumns(grade);
    GridVolumes->setEditableColumns(editaveis);
    GridVolumes->setMinimumHeight(120);
    // Each posted or deleted line is committed at once and does not wait for the header, so
    // cancelling an edit of the note does not bring the old volumes back.
    qryVolumes.BeforePost = [this](db::Query&) { volumeAntesGravar(); };
    qryVolumes.AfterPost = [this](db::Query&) { commitRetaining(); };
    qryVolumes.AfterDelete = [this](db::Query&) { commitRetaining(); };
    connect(&qryVolumes, &db::Query::stateChanged, this, [this] { botoesVolumes(); });
    connect(GridVolumes, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { GridVolumesDblClick(); }); });
    botoesVolumes();

    // Keys: Backspace empties the lists, the plates, the carrier and the municipality.
    limpaComBackspace(cbNatureza, [this] { field("CHNATOP_B04").setValue(QVariant()); });
    limpaComBackspace(cbCfopTransporte, [this] { field("CHCFOP_TRANSP_X16").setValue(QVariant()); });
    limpaComBackspace(edPlacaVeiculo, [this] { field("PLACAVEIC_TRANSP_X19").setValue(QVariant()); });
    limpaComBackspace(edPlacaReboque, [this] { field("PLACAREBOQUE_TRANSP_X23").setValue(QVariant()); });
    limpaComBackspace(edTransportadora->edLookup, [this] { edTransportadora->Limpar(); });
    limpaComBackspace(edMunicipioTransporte->edLookup, [this] { edMunicipioTransporte->Limpar(); });

    connect(sbItens, &QPushButton::clicked, this, [this] { runGuarded([this] { sbItensClick(); }); });
    connect(sbDesvincular, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbDesvincularClick(); }); });
    // rowsReset answers a reopened query and currentChanged a move to another record. Both can
    // fire for one opening, so notaMostrada has to bear being run again.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { notaMostrada(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { notaMostrada(); }); });
    // Only names beginning with V can concern the partial totals. The test lets more through than
    // the five columns used, such as VALIDADA, which costs no more than one needless refresh.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        if (qryTabela.Fields(index).FieldName().startsWith("V")) runGuarded([this] { mostraParciais(); });
    });
}

// Takes Backspace before the widget sees it, so one key empties the whole value and not just a
// character. The key is swallowed even when there is no record to change. The hook keeps its own
// copy of `limpa`, so callers may pass a temporary.
void TFCadNfe_saida::limpaComBackspace(QWidget* w, std::function<void()> limpa) {
    w->installEventFilter(new EventHook(this, [this, limpa](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Backspace)
            return false;
        runGuarded([this, &limpa] {
            if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
            // The record is put into editing before the field is changed; clearing a field is an
            // edit like any other and still has to be saved.
            startEditing();
            limpa();
        });
        return true;
    }));
}

// Returns 0 when no note is shown and while a new one has no key. The isEditing test lets a new
// record on an otherwise empty result be read, so the key is visible as soon as
// qryTabelaBeforePost has assigned it, before the row is written.
int TFCadNfe_saida::codigoNota() {
    if (!qryTabela.Active() || (qryTabela.IsEmpty() && !isEditing())) return 0;
    return keyField().AsInteger();
}

// ---- opening ----

void TFCadNfe_saida::FormShow() {
    // The lists of operations are opened before the base method, so the combos can show
    // descriptions for the note. They have a guard of their own: if they fail, the form still goes
    // on opening.
    runGuarded([this] {
        ListaNaturezas::AbreAtivas(qryNaturezas);
        ListaNaturezas::AbreTransporte(qryNatTransporte);
    });
    // Has to run before the base method: it sets Cod_Registro and clears Inclusao, so the created
    // note is opened as an existing record and no blank one is started.
    if (Inclusao && Importa_Origem) criaDaOrigem();
    TFCadModelo::FormShow();
}

void TFCadNfe_saida::sbItensClick() {
    if (isEditing()) {
        acSalvarExecute();
        // If the record is still being edited after the save action, it is posted directly. That
        // either completes the save or ends the click through the Abort in qryTabelaBeforePost, so
        // the items never open over an unsaved header.
        if (isEditing()) qryTabela.Post();
    }
    const int codigo = codigoNota();
    if (codigo == 0) return;
    // Committed first, so that the header can also be seen from another transaction while the
    // items are worked on.
    commitRetaining();
    auto* f = createForm<TFCadProdServNFe>();
    f->Cod_NFe = codigo;
    f->Tipo_NF = field("TPNF_B11").AsInteger();
    f->Destino_NFe = field("NFE_DESTINO").AsString().trimmed();
    Abre_Form(f, 2);
    // The items may have changed the note's totals.
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setAsInteger(codigo);
    qryTabela.Open();
}

void TFCadNfe_saida::criaDaOrigem() {
    // Header, the document's link, items and credit sentences are written together or not at all.
    NfeCriacao::Criacao criacao;
    const bool criada = runGuarded([&] {
        // Makes at most three attempts, each through a new allOrNothing call. Only an update
        // conflict is tried again; any other error, or a conflict on the third attempt, goes on to
        // runGuarded and leaves `criada` false.
        for (int tentativa = 1;; ++tentativa) {
            try {
                allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
                    criacao = NfeCriacao::cria(t, Origem, Ch_Origem, Reaproveita_Numero == "S", Cod_Usuario);
                });
                return;
            } catch (const db::DbError& e) {
                // Another workstation was writing the document's note: read it again once that is done.
                if (!e.isUpdateConflict() || tentativa == 3) throw;
            }
        }
    });
    // Cleared after success and failure alike, because FormShow goes on to the base method either
    // way and must not start an insertion there.
    Inclusao = false;
    Importa_Origem = false;
    Cod_Registro = criada ? criacao.codigo : 0;
    if (criada) {
        // The note is already in the database although nothing was saved on this screen, so it is
        // reported as a saved change right away.
        Chave_Salva = criacao.codigo;
        Registro_Alterado = 1;
        if (criacao.existente)
            Mensagem(NfeCriacao::mensagemExistente(Origem, criacao.codigo), MessageKind::Alerta);
        else if (!criacao.aviso.isEmpty())
            Mensagem(criacao.aviso, MessageKind::Alerta);
        return;
    }
    // Queued because FormShow is still running and will call the base method after this one; the
    // form closes when control is back in the event loop.
    QMetaObject::invokeMethod(
        this, [this] { CloseForm(); }, Qt::QueuedConnection);
}

void TFCadNfe_saida::openRecord() {
    TFCadModelo::openRecord();
    notaMostrada();
}

void TFCadNfe_saida::notaMostrada() {
    // 0 gives the title of an incoming note and any other number that of an outgoing one. Without
    // a note, or with the type null, the title stays as it is.
    if (qryTabela.Active() && !qryTabela.IsEmpty() && !field("TPNF_B11").IsNull())
        setWindowTitle(field("TPNF_B11").AsInteger() == 0 ? kEntrada : kSaida);
    mostraNomes();
    mostraParciais();
    aplicaEstado();
    // The volumes are reread only when no line is being typed, since Le_Volumes closes the query
    // and the unsaved line would be lost.
    if (qryVolumes.State() == db::DataSetState::Browse || !qryVolumes.Active()) Le_Volumes();
    sbItens->setEnabled(codigoNota() != 0);
}

void TFCadNfe_saida::mostraNomes() {
    // A new record being edited counts as a note here, so the names of its customer and user
    // appear before the first save. Otherwise chave() gives an invalid value, and nfeDescricao
    // empties the box without asking the database.
    const bool temNota = qryTabela.Active() && (!qryTabela.IsEmpty() || isEditing());
    auto chave = [&](const char* campo) { return temNota ? field(campo).Value() : QVariant(); };
    edNomeCliente->setText(
        nfeDescricao(ibtTabela, "select NOME from TBL_CLIENTE where CODIGO = :CHAVE", chave("CHCLIENTE")));
    edNomeCondPag->setText(nfeDescricao(ibtTabela, "select DESCRICAO from TBL_CONDPAG where CODIGO = :CHAVE",
                                        chave("CHCONDPAG")));
    edNomeUsuario->setText(
        nfeDescricao(ibtTabela, "select nome from tbl_usuario where codigo = :CHAVE", chave("CHUSUARIO")));
    edNomeMunicipioFG->setText(nfeDescricao(ibtTabela,
                                            "select first 1 MUNICIPIO_NOME || ' - ' || SIGLA_UF from "
                                            "TBL_NF_MUNICIPIO_IBGE where MUNICIPIO = :CHAVE",
                                            chave("CODMUNICIPIO_FG_B12")));
}

// Each box adds one amount to the one before it. Products 1000.00, discount 50.00, freight 30.00,
// insurance 10.00 and other expenses 5.00 show 950.00, 980.00, 990.00 and 995.00.
void TFCadNfe_saida::mostraParciais() {
    QLineEdit* edits[] = {edParcialDesc, edParcialFrete, edParcialSeguro, edParcialOutras};
    if (!qryTabela.Active() || (qryTabela.IsEmpty() && !isEditing())) {
        for (QLineEdit* e : edits)
            e->clear();
        return;
    }
    db::Money parcial = nfeMoney(field("VPROD_W07")) - nfeMoney(field("VDESC_W10"));
    // The first place is null because the first box shows products less discount with nothing
    // added. The order must match `edits`.
    const char* somas[] = {nullptr, "VFRETE_W08", "VSEG_W09", "VOUTRO_W15"};
    for (int i = 0; i < 4; ++i) {
        if (somas[i]) parcial += nfeMoney(field(somas[i]));
        edits[i]->setText(parcial.toString(2));
    }
}

// ---- state ----

void TFCadNfe_saida::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    aplicaEstado();
    // A change of state can change codigoNota, for instance when a new note is cancelled, so the
    // volumes are read again, except while one of their lines is being typed.
    if (qryVolumes.State() == db::DataSetState::Browse || !qryVolumes.Active()) Le_Volumes();
}

// NfeRegras::estado turns the short state into panel text, colour, button caption and permissions,
// and this method only applies them. It runs after each save and each state change, so the buttons
// never depend on an earlier note.
void TFCadNfe_saida::aplicaEstado() {
    const bool temNota = qryTabela.Active() && !qryTabela.IsEmpty();
    // Without a note, an empty state is passed, which still gives a complete set of texts and
    // permissions.
    const NfeRegras::Estado e =
        NfeRegras::estado(temNota || isEditing() ? field("STATUS_NFE_CURTO").AsString() : QString());
    pnStatus->setText(e.painel);
    // On the neutral button colour the text takes the palette's matching colour; on any other
    // background it is white.
    pnStatus->setStyleSheet("QLabel { background: " + e.cor + "; color: " +
                            (e.cor == "palette(button)" ? "palette(button-text)" : "white") + "; }");
    sbGerarNFe->setText(e.botao);
    // Sending by e-mail is open only in state "E"; the state is trimmed first, so padding in the
    // column does not matter.
    sbEmail->setEnabled(temNota && field("STATUS_NFE_CURTO").AsString().trimmed() == "E");
    sbDesvincular->setVisible(e.desvincula);
    // Deleting needs all four at once: no edit under way, a note shown, the user's permission and
    // a state that allows it.
    acExcluir->setEnabled(qryTabela.State() == db::DataSetState::Browse && temNota && Perm_Exclui &&
                          e.exclui);
}

// F5 stands for the items button and F12 for "Gerar NFe". The key counts as handled even when its
// button is disabled, so the base form does not use it for something else. click() takes the same
// path as the mouse.
bool TFCadNfe_saida::FormKeyDown(QKeyEvent* e) {
    QPushButton* b = e->key() == Qt::Key_F5 ? sbItens : e->key() == Qt::Key_F12 ? sbGerarNFe : nullptr;
    if (!b) return TFCadModelo::FormKeyDown(e);
    if (b->isEnabled()) b->click();
    return true;
}

// ---- saving ----

void TFCadNfe_saida::qryTabelaBeforePost() {
    commitRetaining();
    // Cleared before the checks, so that a post refused below leaves no request for
    // qryTabelaAfterPost behind.
    resetaEstado_ = false;
    const int codigo = codigoNota();
    // The values on the screen serve only for a note without a key; for a saved one the stored
    // values replace them below.
    QString estado = field("STATUS_NFE_CURTO").AsString().trimmed();
    QString texto = field("STATUS_NFE").AsString();
    if (codigo != 0) {
        // The NF-e program may have moved the note on while it was open here.
        const auto gravado = NfeBanco::estadoGravado(ibtTabela, codigo);
        // The note was deleted elsewhere while it was open here: the user is told and the post is
        // stopped.
        if (!gravado) {
            commitRetaining();
            Mensagem(NfeBanco::kNaoExiste, MessageKind::Alerta);
            db::Abort();
        }
        estado = gravado->curto;
        texto = gravado->texto;
    }
    // A new note with no state passes. Every other one, including a new note that already carries
    // a state, must be in a state that NfeRegras lets change.
    if (!(codigo == 0 && estado.isEmpty()) && !NfeRegras::alteravel(estado)) {
        commitRetaining();
        Mensagem(QString::fromUtf8("NFe não pode ser alterada, ") + texto + " !!!", MessageKind::Alerta);
        db::Abort();
    }
    // Written after the post by its own statement: the screen may still show what the NF-e program has
    // changed since, and the post's update leaves alone what another workstation changed.
    resetaEstado_ = estado == "G";
    // Only nulls are filled; an amount already entered is left alone.
    for (const char* campo : kNfeZeraVazios)
        if (field(campo).IsNull()) field(campo).setAsMoney(db::Money());

    // The flags are worked out again for each save. Without clearing them first, a field required
    // by an earlier attempt would stay required after the user had emptied the entries that called
    // for it.
    for (const QString& c : NfeRegras::camposTransporte())
        field(c).Required = false;
    // Spaces alone count as not filled.
    auto preenchido = [this](const char* campo) { return !field(campo).AsString().trimmed().isEmpty(); };
    // Gathers which transport entries are filled and their amounts; from the combination
    // obrigatorios() names the fields that must then be filled too.
    NfeRegras::Transporte t;
    t.cfop = preenchido("CHCFOP_TRANSP_X16");
    t.municipio = preenchido("CODMUNICIPIO_TRANSP_X17");
    t.placaVeiculo = preenchido("PLACAVEIC_TRANSP_X19");
    t.ufVeiculo = preenchido("UFVEIC_TRANSP_X20");
    t.placaReboque = preenchido("PLACAREBOQUE_TRANSP_X23");
    t.ufReboque = preenchido("UFREBOQUE_TRANSP_X24");
    t.valorServico = nfeMoney(field("VSERV_TRANSP_X12"));
    t.baseRetencao = nfeMoney(field("VBCRET_TRANSP_X13"));
    t.aliquotaRetencao = nfeMoney(field("VPICMSRET_TRANSP_X14"));
    for (const QString& c : NfeRegras::obrigatorios(t))
        field(c).Required = true;
    // Runs before a key is requested, so a new note refused for a missing field has not yet asked
    // for a code or a number.
    checkRequiredFields();

    if (codigo == 0) {
        // The source document is taken from the form only where the record does not name one
        // itself; chaveNova below then works with the values in the record.
        if (field("ORIGEM").AsString().trimmed().isEmpty() && !Origem.isEmpty())
            field("ORIGEM").setValue(Origem);
        if (field("CHORIGEM").AsInteger() == 0 && Ch_Origem != 0) field("CHORIGEM").setValue(Ch_Origem);
        const NfeBanco::ChaveNova nova = NfeBanco::chaveNova(
            ibtTabela, field("ORIGEM").AsString(), field("CHORIGEM").AsInteger(), Reaproveita_Numero == "S");
        keyField().setValue(nova.codigo);
        // chaveNova may come back without a number, in which case NNF_B08 keeps what it has.
        if (nova.numero.isValid() && !nova.numero.isNull()) field("NNF_B08").setValue(nova.numero);
    }
    // Calculated on each save, after the checks, so the stored tax always agrees with the base and
    // rate stored beside it.
    field("VICMSRET_TRANSP_X15")
        .setAsMoney(NfeRegras::icmsRetido(nfeMoney(field("VBCRET_TRANSP_X13")),
                                          nfeMoney(field("VPICMSRET_TRANSP_X14"))));
}

void TFCadNfe_saida::qryTabelaAfterPost() {
    const int codigo = codigoNota();
    // Reads and clears the flag in one step, so the reset is done once for the post that asked for
    // it, even if a later statement here throws.
    const bool reseta = std::exchange(resetaEstado_, false);
    if (reseta) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL(kNfeResetaEstado);
        q.ParamByName("TEXTO").setAsString(kNfeAguardandoValidacao);
        q.ParamByName("COD").setAsInteger(codigo);
        q.ExecSQL();
    }
    // Ties the source document to the note. It comes before the base handler and uses ibtTabela,
    // like the state reset above.
    NfeBanco::gravaVinculo(ibtTabela, field("ORIGEM").AsString(), field("CHORIGEM").AsInteger(), codigo);
    TFCadModelo::qryTabelaAfterPost();
    if (reseta) {
        // The note shows its new state, its XML and access key emptied.
        qryTabela.Close();
        qryTabela.ParamByName(keyParameter).setAsInteger(codigo);
        qryTabela.Open();
    }
    aplicaEstado();
}

// ---- deleting and unlinking ----

void TFCadNfe_saida::acExcluirExecute() {
    // Users of group "F" are turned away before anything else is looked at, whatever the state of
    // the note.
    if (Tipo_Grupo == "F") {
        Mensagem(QString::fromUtf8("Usuário sem acesso a essa opção!"), MessageKind::Alerta);
        db::Abort();
    }
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        Mensagem(QString::fromUtf8("Não há registros a serem excluídos!"), MessageKind::Alerta);
        db::Abort();
    }
    // The action's enabled state is tested again because this method can be reached without the
    // button; the user is asked only after that.
    if (!acExcluir->isEnabled() || !confirmaExclusao()) return;
    const int codigo = codigoNota();
    // What the volume grid posted is kept; the deletion itself is one transaction of its own.
    commitRetaining();
    // The callback gets the transaction of the deletion itself, so the history entry and the
    // deletion stand or fall together. No entry is written when the form has no history name.
    NfeBanco::exclui(codigo, [this, codigo](db::Transaction& t) {
        if (!Nome_Tela_Historico.isEmpty()) Grava_Historico_Cadastro(t, "D", codigo);
    });
    Registro_Alterado = 1;
    // No key is left for the caller to go back to. Both queries are closed before the form, so
    // nothing on the screen still refers to the deleted note.
    Chave_Salva = 0;
    qryVolumes.Close();
    qryTabela.Close();
    CloseForm();
}

void TFCadNfe_saida::sbDesvincularClick() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    // Ends earlier work first, so that the commit below covers only the unlinking.
    commitRetaining();
    const QString texto = NfeBanco::desvincula(ibtTabela, field("ORIGEM").AsString(),
                                               field("CHORIGEM").AsInteger(), codigoNota());
    // Committed before the message is shown, so the transaction does not stay open while the user
    // reads it.
    commitRetaining();
    Registro_Alterado = 1;
    Mensagem(texto, MessageKind::Alerta);
}

// ---- volumes ----

void TFCadNfe_saida::Le_Volumes() {
    // Closing drops a line that has not been posted, so callers first make sure that none is being
    // typed, or post it. Without a note the parameter is 0, and the query is opened all the same.
    qryVolumes.Close();
    qryVolumes.ParamByName("cod_nf").setAsInteger(codigoNota());
    qryVolumes.Open();
    botoesVolumes();
}

void TFCadNfe_saida::botoesVolumes() {
    NfeHabilitaBotoes(*BotoesVolumes, qryVolumes);
}

// Runs before each post of a volume. The required flags set in the constructor decide what is
// checked, and the first empty field stops the post with its column title in the message.
void TFCadNfe_saida::volumeAntesGravar() {
    for (int i = 0; i < qryVolumes.FieldCount(); ++i) {
        db::Field& f = qryVolumes.Fields(i);
        if (!f.Required || !f.AsString().trimmed().isEmpty()) continue;
        Mensagem("O campo \"" + f.DisplayLabel + QString::fromUtf8("\" é de preenchimento obrigatório!"),
                 MessageKind::Alerta);
        // The focus returns to the grid before the Abort, so the user can go on with the same
        // line.
        GridVolumes->setFocus();
        db::Abort();
    }
    db::Field& codigo = qryVolumes.FieldByName("CODIGO");
    // Only a new line gets a key and the link to the note; a changed line keeps both. The key is
    // drawn after the required check, so a refused line uses none up.
    if (codigo.IsNull() || codigo.AsInteger() == 0) {
        codigo.setValue(Modulo->Gera_codigo("GEN_COD_NF_GRUPOVOLUME"));
        qryVolumes.FieldByName("CH_COD_NF2").setValue(codigoNota());
    }
    db::Field& qtd = qryVolumes.FieldByName("QTDVOL_X27");
    // Applied last, when the check above has made sure that a quantity was entered.
    qtd.setAsMoney(NfeRegras::quantidadeVolumes(qtd.AsMoney()));
}

void TFCadNfe_saida::GridVolumesDblClick() {
    if (codigoNota() == 0) return;
    // A line still being typed is posted first. If volumeAntesGravar refuses it, its Abort ends
    // the double click here and the volume form does not open.
    if (qryVolumes.State() != db::DataSetState::Browse) qryVolumes.Post();
    commitRetaining();
    // With no lines in the grid, 0 is passed as the volume, together with the note's key.
    const int volume = qryVolumes.IsEmpty() ? 0 : qryVolumes.FieldByName("CODIGO").AsInteger();
    auto* f = createForm<TFCadNFVolumes>(codigoNota(), volume);
    Abre_Form(f, 2);
    // Read again because the rows may have been changed in the other form.
    Le_Volumes();
}
