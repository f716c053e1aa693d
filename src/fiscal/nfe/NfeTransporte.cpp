/*
 * Builds the transport page, which holds an inner tab widget whose first tab carries the freight,
 * carrier, retained ICMS, vehicle and trailer inputs. The constructor does all the work: it binds
 * each input to the `nota` query and keeps pointers to those that other code may need. Carrier and
 * municipality are search fields, set up with what to look for and where. Captions of the ICMS
 * values are read from the query's fields, so those must be labelled before this page is built.
 */
#include "NfeTransporte.h"

#include "BuscaMunicipio.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbLookupCombo.h"
#include "DbMaskEdit.h"
#include "DbRadioGroup.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "NfeCampos.h"
#include "Query.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Limits the search to the clients flagged as carriers. The `%1` takes the pattern for LIKE and is
// still unfilled here.
const QString kPesquisaTransportadoraNfe =
    "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
    "WHERE F.TP_TRANSPORTADORA='S' AND F.NOME LIKE %1\rORDER BY F.NOME";

// The blank first entry lets the state be left empty; the 27 federative units follow.
const QStringList kNfeUFs = {"",   "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                             "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ",
                             "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

} // namespace

NfeTransporte::NfeTransporte(QTabWidget* abas, db::Query& nota, db::Query& naturezas) {
    setObjectName("tsTransporte");
    abas->addTab(this, "Transporte");
    const NfeCampos campos(nota);
    auto rotulo = &NfeCampos::rotulo;

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    pcTransporte = new QTabWidget(this);
    pcTransporte->setObjectName("pcTransporte");
    l->addWidget(pcTransporte);

    // Created without a parent, as addTab takes it over.
    tsDadosTransporte = new QWidget;
    tsDadosTransporte->setObjectName("tsDadosTransporte");
    pcTransporte->addTab(tsDadosTransporte, "Dados Transporte");
    QWidget* dados = tsDadosTransporte;
    auto* g = new QGridLayout(dados);
    g->setVerticalSpacing(2);
    // Captions and codes are matched by position, and the code is what is stored: the fourth
    // choice writes 9, not 3.
    auto* frete =
        new ui::DbRadioGroup(" Modalidade do frete ",
                             {"0- Por conta do emitente", QString::fromUtf8("1- Por conta do destinatário"),
                              "2- Por conta de terceiros", "9- Sem frete"},
                             {"0", "1", "2", "9"}, 4, dados);
    frete->setObjectName("MODFRETE_X02");
    frete->bind(&nota, "MODFRETE_X02");
    g->addWidget(frete, 0, 0, 1, 6);

    rotulo(g, dados, "Transportadora", 1, 0);
    edTransportadora = new TLookupField(dados);
    edTransportadora->setObjectName("edTransportadora");
    edTransportadora->bind(&nota, "CHTRANSPORTADORA");
    // The query must return the columns named in the properties below: CODIGO as the key and NOME
    // as the text searched. TabelaDescricao and CampoDescricao name the same client table and name
    // column.
    edTransportadora->SqlPesquisa = kPesquisaTransportadoraNfe;
    edTransportadora->Colunas = "Codigo;Nome";
    edTransportadora->CampoChave = "CODIGO";
    edTransportadora->CampoLocalizar = "NOME";
    edTransportadora->TituloPesquisa = "Clientes Selecionados";
    edTransportadora->Rotulo = "Transportadora";
    edTransportadora->TabelaDescricao = "TBL_CLIENTE";
    edTransportadora->CampoDescricao = "NOME";
    edTransportadora->ClasseEditor = "TFCadCliente";
    // The form passed in is ignored. The kind of contact travels through the global Tipo_Contato,
    // which keeps this value after the call until something else sets it.
    edTransportadora->Prepara_Editor = [](TForm*) { Tipo_Contato = "TRANSPORTADORA"; };
    g->addWidget(edTransportadora, 2, 0, 1, 3);

    rotulo(g, dados, "Municipio ICMS", 1, 3);
    edMunicipioTransporte = new TLookupField(dados);
    // The settings have to be filled in before configura() applies them to the field and ties it
    // to the note.
    BuscaMunicipio busca;
    busca.nome = "edMunicipioTransporte";
    busca.campo = "CODMUNICIPIO_TRANSP_X17";
    busca.rotulo = "Municipio ICMS";
    busca.configura(edMunicipioTransporte, &nota);
    g->addWidget(edMunicipioTransporte, 2, 3, 1, 3);

    rotulo(g, dados, "CFOP (Transp)", 3, 0);
    cbCfopTransporte = new ui::DbLookupCombo(dados);
    cbCfopTransporte->setObjectName("CHCFOP_TRANSP_X16");
    cbCfopTransporte->bind(&nota, "CHCFOP_TRANSP_X16");
    // The list comes from the caller's query; this page neither opens nor refreshes it.
    cbCfopTransporte->setListSource(&naturezas, "CODIGO", "NUM_DESC");
    g->addWidget(cbCfopTransporte, 4, 0, 1, 3);

    const struct {
        ui::DbCurrencyEdit** e;
        const char* campo;
    } valores[] = {{&edVlServTransp, "VSERV_TRANSP_X12"},
                   {&edBcRetTransp, "VBCRET_TRANSP_X13"},
                   {&edAliqRetTransp, "VPICMSRET_TRANSP_X14"},
                   {&edIcmsRetTransp, "VICMSRET_TRANSP_X15"}};
    for (int i = 0; i < 4; ++i) {
        // The caption is copied once, so a DisplayLabel changed later does not reach the page.
        rotulo(g, dados, nota.FieldByName(valores[i].campo).DisplayLabel, 5, i);
        *valores[i].e = campos.valor(dados, valores[i].campo);
        g->addWidget(*valores[i].e, 6, i);
    }
    // Must come after the loop, which creates the input. Of the four values only the retained ICMS
    // is locked; service value, base and rate stay open to typing.
    NfeCampos::leitura(edIcmsRetTransp);

    // Hands a ready-made masked input to campos.edit(), which names and binds it like any other.
    // The lambda returns its own pointer because campos.edit() gives back only a DbEdit.
    auto placa = [&](const char* campo) {
        auto* m = new ui::DbMaskEdit(dados);
        // Letters and digits as the vehicle registry takes them: old plates and the Mercosul ones.
        m->setEditMask(">AAA-AAAA;0;_");
        campos.edit(dados, campo, m);
        return m;
    };
    // A combo is no DbEdit, so it is named and bound here. The choices go in before the binding,
    // so the list is there when the column's value arrives.
    auto uf = [&](const char* campo) {
        auto* c = new ui::DbComboBox(dados);
        c->setObjectName(campo);
        c->setChoices(kNfeUFs);
        c->bind(&nota, campo);
        return c;
    };
    // The vehicle takes rows 7 and 8 and the trailer rows 9 and 10, with plate, state and ANTT in
    // the same columns.
    rotulo(g, dados, QString::fromUtf8("Placa do Veíc."), 7, 0);
    edPlacaVeiculo = placa("PLACAVEIC_TRANSP_X19");
    g->addWidget(edPlacaVeiculo, 8, 0);
    rotulo(g, dados, "UF (Transp)", 7, 1);
    cbUfVeiculo = uf("UFVEIC_TRANSP_X20");
    g->addWidget(cbUfVeiculo, 8, 1);
    rotulo(g, dados, QString::fromUtf8("ANTT do Veíc."), 7, 2);
    g->addWidget(campos.edit(dados, "RNTC_VEIC_TRANSP_X21"), 8, 2);
    rotulo(g, dados, "Placa (Reboque)", 9, 0);
    edPlacaReboque = placa("PLACAREBOQUE_TRANSP_X23");
    g->addWidget(edPlacaReboque, 10, 0);
    rotulo(g, dados, "UF (Reboque)", 9, 1);
    cbUfReboque = uf("UFREBOQUE_TRANSP_X24");
    g->addWidget(cbUfReboque, 10, 1);
    rotulo(g, dados, "ANTT do Reboque", 9, 2);
    g->addWidget(campos.edit(dados, "RNTC_REBOQUE_TRANSP_X25"), 10, 2);
    rotulo(g, dados, QString::fromUtf8("Identificação do vagão"), 9, 3);
    g->addWidget(campos.edit(dados, "VAGAO_REBOQUE_X25A"), 10, 3);
    rotulo(g, dados, QString::fromUtf8("Identificação da balsa"), 9, 4);
    g->addWidget(campos.edit(dados, "BALSA_REBOQUE_X25B"), 10, 4);
    g->setRowStretch(11, 1);
}
