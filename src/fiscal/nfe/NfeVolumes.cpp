/*
 * Runs the grid in which the note's volumes are typed, over a query that the note's editor owns.
 * The constructor gives that query its SQL, update table, field rules and hooks, and Le_Volumes()
 * then loads the rows of the current note. From there a post passes through volumeAntesGravar(),
 * which checks and completes the row, and is followed by a commit; each change of state refreshes
 * the buttons. A double click posts what is pending, opens the volume's own editor and reads the
 * rows again.
 */
#include "NfeVolumes.h"

#include "CadNFVolumesU.h"
#include "CadNfe_saidaU.h"
#include "GeralU.h"
#include "GradeDigitavel.h"
#include "ModuloU.h"
#include "Money.h"
#include "NfeGradeBotoes.h"
#include "NfeRegras.h"
#include "Query.h"
#include "RowButtons.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// CH_COD_NF2 is selected though the grid does not show it, because a new row has it written before
// the post.
const QString kNfeVolumes = "select CODIGO, CH_COD_NF2, ESPECIE_X28, QTDVOL_X27, MARCA_X29, NUMVOLUME_X30,\n"
                            "  PESO_LIQ_KG_X31, PESO_BRUTRO_KG_X32\n"
                            "from TBL_NF_GRUPOVOLUME_X26\n"
                            "where CH_COD_NF2 = :cod_nf\n"
                            "order by CODIGO";

} // namespace

NfeVolumes::NfeVolumes(TFCadNfe_saida* editor, QTabWidget* abas) : editor_(editor) {
    setObjectName("tsVolumes");
    abas->addTab(this, "Volume / Lacres");
    db::Query& volumes = editor->qryVolumes;
    auto* v = new QVBoxLayout(this);
    GridVolumes = new GradeDigitavel(this);
    GridVolumes->setObjectName("GridVolumes");
    BotoesVolumes = new RowButtons("sp_vol_", volumes, GridVolumes, this);
    // Asked anew at each call, since the note may get its key after this page is built. A key of 0
    // means there is no saved note yet.
    BotoesVolumes->active = [editor] { return editor->codigoNota() != 0; };
    v->addWidget(BotoesVolumes);
    v->addWidget(GridVolumes, 1);

    volumes.setSQL(kNfeVolumes);
    editor->upVolumes.setTable("TBL_NF_GRUPOVOLUME_X26", {"CODIGO"});
    volumes.setUpdateObject(&editor->upVolumes);
    // The fields are configured below while the query is still closed, so it is prepared first to
    // make them known.
    volumes.Prepare();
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
    for (const auto& c : colunas) {
        db::Field& f = volumes.FieldByName(c.campo);
        f.DisplayLabel = QString::fromUtf8(c.rotulo);
        f.DisplayFormat = c.formato;
        grade << ui::GridColumn{c.campo, QString(), 0, {}, QString()};
        editaveis << c.campo;
    }
    // The key and the note are given when the volume is saved.
    volumes.FieldByName("CODIGO").Required = false;
    volumes.FieldByName("CH_COD_NF2").Required = false;
    // These flags are what volumeAntesGravar() reads to refuse a row without kind or quantity.
    volumes.FieldByName("ESPECIE_X28").Required = true;
    volumes.FieldByName("QTDVOL_X27").Required = true;
    GridVolumes->setQuery(&volumes);
    GridVolumes->setColumns(grade);
    GridVolumes->setEditableColumns(editaveis);
    GridVolumes->setMinimumHeight(120);
    volumes.BeforePost = [this](db::Query&) { volumeAntesGravar(); };
    volumes.AfterPost = [editor](db::Query&) { editor->commitRetaining(); };
    volumes.AfterDelete = [editor](db::Query&) { editor->commitRetaining(); };
    connect(&volumes, &db::Query::stateChanged, this, [this] { botoesVolumes(); });
    // Opening the editor may post a pending row, and that post can abort, so the handler runs
    // inside runGuarded.
    connect(GridVolumes, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { GridVolumesDblClick(); }); });
    // No state change has been signalled yet, so the buttons get their first state here.
    botoesVolumes();
}

// The query is closed first so that Open runs it again with the new key. Call it after the editor
// moves to another note, or the grid keeps the former note's volumes.
void NfeVolumes::Le_Volumes() {
    db::Query& volumes = editor_->qryVolumes;
    volumes.Close();
    volumes.ParamByName("cod_nf").setAsInteger(editor_->codigoNota());
    volumes.Open();
    botoesVolumes();
}

void NfeVolumes::botoesVolumes() {
    NfeHabilitaBotoes(*BotoesVolumes, editor_->qryVolumes);
}

// Runs before each post and stops it at the first required field that is empty, naming the field
// and returning the focus to the grid. It then gives a new row its keys and adjusts the quantity.
void NfeVolumes::volumeAntesGravar() {
    db::Query& volumes = editor_->qryVolumes;
    for (int i = 0; i < volumes.FieldCount(); ++i) {
        db::Field& f = volumes.Fields(i);
        // Blanks alone count as empty.
        if (!f.Required || !f.AsString().trimmed().isEmpty()) continue;
        Mensagem("O campo \"" + f.DisplayLabel + QString::fromUtf8("\" é de preenchimento obrigatório!"),
                 MessageKind::Alerta);
        GridVolumes->setFocus();
        // Abort has to leave the method, or the loop would go on and the row would be posted.
        db::Abort();
    }
    db::Field& codigo = volumes.FieldByName("CODIGO");
    // A null or zero key marks a new row. An edited row skips this block and keeps both its key
    // and its note.
    if (codigo.IsNull() || codigo.AsInteger() == 0) {
        codigo.setValue(Modulo->Gera_codigo("GEN_COD_NF_GRUPOVOLUME"));
        volumes.FieldByName("CH_COD_NF2").setValue(editor_->codigoNota());
    }
    db::Field& qtd = volumes.FieldByName("QTDVOL_X27");
    // The rule is applied after the check above, so it gets a quantity that was filled in.
    qtd.setAsMoney(NfeRegras::quantidadeVolumes(qtd.AsMoney()));
}

void NfeVolumes::GridVolumesDblClick() {
    db::Query& volumes = editor_->qryVolumes;
    if (editor_->codigoNota() == 0) return;
    // A row still being typed is posted first, which checks it and gives it the key read below. If
    // the post aborts, the volume editor does not open.
    if (volumes.State() != db::DataSetState::Browse) volumes.Post();
    editor_->commitRetaining();
    const int volume = volumes.IsEmpty() ? 0 : volumes.FieldByName("CODIGO").AsInteger();
    auto* f = createForm<TFCadNFVolumes>(editor_, editor_->codigoNota(), volume);
    Abre_Form(f, 2);
    // The volume may have been changed in its own form, so the grid reads it again.
    Le_Volumes();
}
