/*
 * Edits one transport volume of an NF-e together with its seals. The volume's query and the seals'
 * query share one transaction, and volume() decides whether seals can be shown: it gives the key
 * of a saved volume, or 0. Each state change or cancel of the volume runs mostraLacres(), which
 * hides the panel or reads the seals again for that key. Before posting, the volume gets its note
 * and each new seal its key and volume.
 */
#include "CadNFVolumesU.h"

#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "GradeDigitavel.h"
#include "ModuloU.h"
#include "NfeGradeBotoes.h"
#include "NfeRegras.h"
#include "Query.h"
#include "RowButtons.h"

#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The kind before the quantity: the required fields are checked in this order.
const QString kNfeSelectVolume =
    "select ESPECIE_X28, CODIGO, QTDVOL_X27, MARCA_X29, NUMVOLUME_X30, PESO_LIQ_KG_X31,\n"
    "  PESO_BRUTRO_KG_X32, CH_COD_NF2\n"
    "from TBL_NF_GRUPOVOLUME_X26\n"
    "where CODIGO = :cod_volume";
const QString kNfeLacres = "select CODIGO, CH_COD_NF_GRUPOVOLUME_X26, NLACRE_X34\n"
                           "from TBL_NF_GRUPOLACRES_X33\n"
                           "where CH_COD_NF_GRUPOVOLUME_X26 =:cod_volume\n"
                           "order by CODIGO";

} // namespace

const EditorSpec& TFCadNFVolumes::Spec() {
    static const EditorSpec spec{"Volumes Transporte",     0,        kNfeSelectVolume,
                                 "TBL_NF_GRUPOVOLUME_X26", "CODIGO", "GEN_COD_NF_GRUPOVOLUME"};
    return spec;
}

TFCadNFVolumes::TFCadNFVolumes(int nota, int codVolume)
    : qryLacres(&Modulo->Conect, &ibtTabela), nota_(nota) {
    setObjectName("FCadNFVolumes");
    applySpec(Spec());
    keyParameter = "cod_volume";
    Cod_Registro = codVolume;

    FieldGrid grid(Panel2, &qryTabela);
    edEspecie = grid.field(QString::fromUtf8("Espécie dos Volumes"), "ESPECIE_X28");
    edQtd = grid.beside<ui::DbCurrencyEdit>("Qtd. Volume", "QTDVOL_X27");
    edQtd->setDisplayFormat("#0");
    grid.field("Marca Volume", "MARCA_X29");
    grid.beside(QString::fromUtf8("Numeração dos Volumes"), "NUMVOLUME_X30");
    edPesoLiq = grid.field<ui::DbCurrencyEdit>(QString::fromUtf8("Peso Líquido (kg)"), "PESO_LIQ_KG_X31");
    edPesoBruto = grid.beside<ui::DbCurrencyEdit>("Peso Bruto (kg)", "PESO_BRUTRO_KG_X32");
    edPesoLiq->setDisplayFormat("#0.00");
    edPesoBruto->setDisplayFormat("#0.00");
    field("CH_COD_NF2").Required = false; // the NF-e editor's note, given when saved
    field("ESPECIE_X28").Required = true;
    field("QTDVOL_X27").Required = true;

    pnLacres = grid.add(QString(),
                        new QGroupBox(QString::fromUtf8("Números dos Lacres (Lacres do Volume)"), Panel2));
    pnLacres->setObjectName("pnLacres");
    auto* l = new QVBoxLayout(pnLacres);
    GridLacres = new GradeDigitavel(pnLacres);
    GridLacres->setObjectName("GridLacres");
    BotoesLacres = new RowButtons("sp_lacre_", qryLacres, GridLacres, pnLacres);
    // Asked again whenever the buttons need it, since a volume being included has no seals until
    // it is saved.
    BotoesLacres->active = [this] { return volume() != 0; };
    l->addWidget(BotoesLacres);
    l->addWidget(GridLacres);
    GridLacres->setMinimumHeight(120);

    qryLacres.setSQL(kNfeLacres);
    upLacres.setTable("TBL_NF_GRUPOLACRES_X33", {"CODIGO"});
    qryLacres.setUpdateObject(&upLacres);
    // Prepared here because the label below is set on a field before the query is first opened.
    qryLacres.Prepare();
    qryLacres.FieldByName("NLACRE_X34").DisplayLabel =
        QString::fromUtf8("Números dos Lacres (Lacres do Volume)");
    GridLacres->setQuery(&qryLacres);
    GridLacres->setColumns({ui::GridColumn{"NLACRE_X34", QString(), 40, {}, QString()}});
    GridLacres->setEditableColumns({"NLACRE_X34"});
    qryLacres.BeforePost = [this](db::Query&) { lacreAntesGravar(); };
    // Each seal posted or deleted is followed by its own commit, not held back until the volume is
    // saved. Retaining keeps the transaction going for the volume and the seal list.
    qryLacres.AfterPost = [this](db::Query&) { commitRetaining(); };
    qryLacres.AfterDelete = [this](db::Query&) { commitRetaining(); };
    connect(&qryLacres, &db::Query::stateChanged, this, [this] { botoesLacres(); });
    pnLacres->hide();
    botoesLacres();
}

int TFCadNFVolumes::volume() {
    // A row still being inserted counts as no volume even if its key is already filled in, because
    // a seal would then point to a row not yet in the table.
    if (!qryTabela.Active() || qryTabela.IsEmpty() || qryTabela.State() == db::DataSetState::Insert) return 0;
    return keyField().AsInteger();
}

void TFCadNFVolumes::mostraLacres() {
    const int v = volume();
    pnLacres->setVisible(v != 0);
    if (v == 0) {
        qryLacres.Close();
        return;
    }
    // Closed first so that Open() runs the select again with the new key, instead of keeping the
    // previous volume's seals.
    qryLacres.Close();
    qryLacres.ParamByName("cod_volume").setAsInteger(v);
    qryLacres.Open();
    botoesLacres();
}

void TFCadNFVolumes::botoesLacres() {
    NfeHabilitaBotoes(*BotoesLacres, qryLacres);
}

void TFCadNFVolumes::dsTabelaStateChange() {
    TFCadSubModelo::dsTabelaStateChange();
    mostraLacres();
}

void TFCadNFVolumes::acCancelarExecute() {
    TFCadSubModelo::acCancelarExecute();
    // Run after the base has cancelled, so that volume() sees the row that is left, if there is
    // one.
    mostraLacres();
}

void TFCadNFVolumes::qryTabelaBeforePost() {
    TFCadSubModelo::qryTabelaBeforePost();
    // An included volume takes the note this editor was opened for. An existing one keeps its own:
    // a volume of note 15 stays with 15 even if nota_ is 20, and only a missing or zero note is
    // filled in.
    if (qryTabela.State() == db::DataSetState::Insert || field("CH_COD_NF2").AsInteger() == 0)
        field("CH_COD_NF2").setValue(nota_);
    db::Field& qtd = field("QTDVOL_X27");
    // The quantity is replaced by what the NF-e rule returns for it, so the stored value may
    // differ from the typed one.
    qtd.setAsMoney(NfeRegras::quantidadeVolumes(qtd.AsMoney()));
}

void TFCadNFVolumes::lacreAntesGravar() {
    db::Field& codigo = qryLacres.FieldByName("CODIGO");
    // Only a new seal, with a null or zero key, gets a generated key and the link to the volume;
    // an edited one keeps both. The volume must be saved by now, as volume() would otherwise give
    // 0 as the link.
    if (codigo.IsNull() || codigo.AsInteger() == 0) {
        codigo.setValue(Modulo->Gera_codigo("GEN_COD_NF_GRUPOLACRE"));
        qryLacres.FieldByName("CH_COD_NF_GRUPOVOLUME_X26").setValue(volume());
    }
}
