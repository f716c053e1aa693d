/*
 * Edits one vehicle row and watches its plate for duplicates. The constructor gives the base
 * editor its spec, lays out the bound boxes and hooks the plate box; leaving that box starts the
 * duplicate search, which warns and puts the focus back. The insert, delete, cancel and close
 * overrides run the base action first and then bring the owner box into line, because its search
 * text is cleared or refreshed apart from the bound row.
 */
#include "CadVeiculoU.h"

#include "CaixasLeitura.h"
#include "ContatoInputsU.h"
#include "DbEdit.h"
#include "DbMaskEdit.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QToolButton>

const EditorSpec& TFCadVeiculo::Spec() {
    // Built on the first call and shared by later ones. The statement takes the key through :cod,
    // and COD_VEICULO is also the generator the vehicle list names.
    static const EditorSpec spec{
        "Cadastro de Veículos",
        4,
        "select PLACA, CODIGO, CHCLIENTE, FABRICANTE, MODELO, ANOMOD, PLACAANTIGA, COR, "
        "CHASSI, NUM_BLOCO, CHMOTOR from tbl_veiculo\nwhere codigo = :cod",
        "TBL_VEICULO",
        "CODIGO",
        "COD_VEICULO"};
    return spec;
}

TFCadVeiculo::TFCadVeiculo() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edPlaca = grid.field<ui::DbMaskEdit>("Placa", "PLACA");
    edPlaca->setEditMask(">AAA-AAAA;1;_");
    edPlaca->setCharCase(ui::DbEdit::CharCase::Upper);
    lkCliente = grid.add("Cliente", new TLookupField(Panel2));
    lkCliente->setObjectName("lkCliente");
    // Wide enough for a whole name.
    lkCliente->edLookup->setMinimumWidth(lkCliente->edLookup->fontMetrics().averageCharWidth() * 40);
    lkCliente->bind(&qryTabela, "CHCLIENTE");
    setUpContactLookup(lkCliente, "Cliente");
    // An owner that is not found sends the user back to the search box.
    lkCliente->NaoEncontrado = [this] { lkCliente->edLookup->setFocus(); };
    edCodCliente = grid.beside("Cód Cliente", "CHCLIENTE");
    caixasSoLeitura({edCodCliente});
    edFabricante = grid.field("Fabricante", "FABRICANTE");
    edModelo = grid.beside("Modelo", "MODELO");
    edAnoMod = grid.field<ui::DbMaskEdit>("Ano/Mod.", "ANOMOD");
    edAnoMod->setEditMask("99/99;1;_");
    edCor = grid.beside("Cor", "COR");
    edChassi = grid.field("Chassi", "CHASSI");
    for (ui::DbEdit* e : {edFabricante, edModelo, edCor, edChassi})
        e->setCharCase(ui::DbEdit::CharCase::Upper);
    field("PLACA").Required = true;
    field("PLACA").DisplayLabel = "PLACA";
    field("CHCLIENTE").Required = true;
    field("CHCLIENTE").DisplayLabel = "Cliente";
    // Without this filter the eventFilter override would not see the plate box lose its focus.
    edPlaca->installEventFilter(this);
    // After a new owner the manufacturer comes next.
    connect(lkCliente->sbNovo, &QToolButton::clicked, this, [this] {
        if (isEditing() && !field("CHCLIENTE").IsNull()) edFabricante->setFocus();
    });
}

void TFCadVeiculo::FormShow() {
    TFCadModelo::FormShow();
    // Only the vehicle list walks its rows from here.
    if (PanelBtn1) PanelBtn1->setVisible(Qry_Navegacao != nullptr && Qry_Navegacao != &qryTabela);
    // The new-owner button works only when the editor class it would open is registered.
    lkCliente->sbNovo->setEnabled(FormRegistry::has(lkCliente->ClasseEditor));
    edPlaca->setFocus();
}

void TFCadVeiculo::checkDuplicatePlate() {
    const QString placa = edPlaca->text();
    // Judged on the typed characters, not on the displayed text, because the box has an edit mask.
    if (edPlaca->typedCharacters(edPlaca->displayText()).isEmpty()) return;
    // The search has a transaction of its own, committed before the warning is shown, so it is not
    // left open while the user reads.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    // The plate goes as a parameter, never into the statement.
    q.setSQL("Select CODIGO from tbl_veiculo where Placa = :placa AND\r        CODIGO <> :codigo");
    q.ParamByName("placa").setAsString(placa);
    // Leaves the edited row out of the search: vehicle 57 looks for the plate where CODIGO <> 57,
    // while a new row without a key compares with 0.
    const QVariant code = qryTabela.Active() ? keyField().Value() : QVariant();
    q.ParamByName("codigo").setValue(code.isValid() ? code : QVariant(0));
    q.Open();
    const bool found = !q.IsEmpty();
    q.Close();
    t.Commit();
    // Told once for each plate typed, so the warning never holds the user in the box.
    if (!found || placa == warnedPlate_) return;
    // Remembered before the focus returns, so leaving the box again with the same plate passes.
    warnedPlate_ = placa;
    Mensagem("Veículo já cadastrado!", MessageKind::Alerta);
    edPlaca->setFocus();
}

bool TFCadVeiculo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edPlaca && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching windows is not leaving the box, so neither starts the
        // search.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            runGuarded([this] { checkDuplicatePlate(); });
    }
    return TFCadModelo::eventFilter(watched, event);
}

void TFCadVeiculo::acIncluirExecute() {
    TFCadModelo::acIncluirExecute();
    lkCliente->edLookup->clear();
}

void TFCadVeiculo::acExcluirExecute() {
    TFCadModelo::acExcluirExecute();
    lkCliente->Atualiza();
}

void TFCadVeiculo::acCancelarExecute() {
    TFCadModelo::acCancelarExecute();
    // A new vehicle given up leaves no owner behind.
    if (!qryTabela.Active() || keyText().isEmpty() || keyText() == "0") lkCliente->edLookup->clear();
}

void TFCadVeiculo::FormClose() {
    TFCadModelo::FormClose();
    lkCliente->edLookup->clear();
}
