/*
 * Edits one scheduled revision of TBL_AGREVISAO and shows details of its vehicle, client and user
 * beside it. The record holds only the keys CHVEICULO and CHUSUARIO; showVehicle and showUser look
 * up the rest and write it into plain inputs bound to no column. They run when a key changes, when
 * rows are reloaded or the current row moves, on show and after an insert, so the texts keep up
 * with the record. A plate that is not found goes to plateNotFound, which offers to add the
 * vehicle.
 */
#include "CadAgRevisao2U.h"

#include "Clock.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

const char* const SQL_USUARIO = "Select Nome\rFrom Tbl_Usuario\rWhere Codigo = :cod";
// The join needs a client: a vehicle whose CHCLIENTE matches none gives no row here, and the plate
// search below does not list it either.
const char* const SQL_VEICULO = "select V.PLACA, V.FABRICANTE, V.MODELO, V.ANOMOD, C.NOME, V.CHCLIENTE, "
                                "C.FONE1, C.FONE2, C.FONE3\r"
                                "from TBL_VEICULO V, TBL_CLIENTE C\r"
                                "where V.CODIGO = :cod and\r"
                                "V.ChCliente = C.CODIGO";
const char* const SQL_PESQUISA_PLACA = "Select V.CODIGO, V.PLACA AS Placa, V.MODELO AS Modelo,\r"
                                       "C.NOME AS Cliente\r"
                                       "FROM TBL_VEICULO V, TBL_CLIENTE C\r"
                                       "WHERE V.CHCLIENTE = C.CODIGO AND\r"
                                       "      V.PLACA LIKE %1\r"
                                       "ORDER BY V.PLACA";

// Makes an input that the user can neither type in nor reach with Tab. It has no link to the
// query, so the code that fills it must also clear it.
QLineEdit* shownOnly(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

const EditorSpec& TFCadAgRevisao2::Spec() {
    // The fields in the order of the required-field messages; the key second.
    static const EditorSpec spec{"Cadastro de Revisões Agendadas",
                                 22,
                                 "Select DATA_RETORNAR, CODIGO, DATA_ABERTURA, DESCRICAO, CHVEICULO, "
                                 "DATA_RETORNO, CHUSUARIO\rFROM TBL_AGREVISAO\rWhere Codigo = :cod",
                                 "TBL_AGREVISAO",
                                 "CODIGO",
                                 "GEN_COD_AGREVISAO"};
    return spec;
}

TFCadAgRevisao2::TFCadAgRevisao2() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    // Created and bound by hand because its object name differs from the column it edits,
    // CHVEICULO.
    lkVeiculo = grid.add("Placa", new TLookupField(Panel2));
    lkVeiculo->setObjectName("lkVeiculo");
    lkVeiculo->bind(&qryTabela, "CHVEICULO");
    lkVeiculo->SqlPesquisa = SQL_PESQUISA_PLACA;
    // The code is left out of the visible columns, although the search still fetches it for
    // CampoChave.
    lkVeiculo->Colunas = "Placa;Modelo;Cliente";
    lkVeiculo->CampoChave = "CODIGO";
    lkVeiculo->CampoLocalizar = "PLACA";
    lkVeiculo->TituloPesquisa = "Veículos Selecionados";
    lkVeiculo->Rotulo = "Placa";
    lkVeiculo->TabelaDescricao = "TBL_VEICULO";
    lkVeiculo->CampoDescricao = "PLACA";
    lkVeiculo->ClasseEditor = "TFCadVeiculo";
    lkVeiculo->NaoEncontrado = [this] { plateNotFound(); };
    edTelefones = grid.add("Telefones", shownOnly(Panel2, "edTelefones"), true);
    edFabricante = grid.add("Fabricante", shownOnly(Panel2, "edFabricante"));
    edModelo = grid.add("Modelo", shownOnly(Panel2, "edModelo"), true);
    edCliente = grid.add("Cliente", shownOnly(Panel2, "edCliente"));
    edAbertura = grid.field<ui::DbDateEdit>("Dt. Abertura", "DATA_ABERTURA");
    edRetornar = grid.beside<ui::DbDateEdit>("Dt. Retornar", "DATA_RETORNAR");
    edRetorno = grid.beside<ui::DbDateEdit>("Dt. Retorno", "DATA_RETORNO");
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edUsuario = grid.add("Usuário", shownOnly(Panel2, "edUsuario"));
    for (const char* name : {"DATA_RETORNAR", "DATA_ABERTURA", "DESCRICAO", "CHVEICULO"})
        field(name).Required = true;
    // Gives the vehicle key the same label as its input.
    field("CHVEICULO").DisplayLabel = "Placa";

    // The signal passes a field index, which is turned into a name. Only the two keys trigger a
    // lookup, so a change to the description runs no query.
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int index) {
        const QString name = qryTabela.Fields(index).FieldName();
        if (name == "CHVEICULO") runGuarded([this] { showVehicle(); });
        if (name == "CHUSUARIO") runGuarded([this] { showUser(); });
    });
    // A reload or a move to another row can change both keys at once, so both sets of texts are
    // refreshed.
    for (auto signal : {&db::Query::rowsReset, &db::Query::currentChanged})
        connect(&qryTabela, signal, this, [this] {
            runGuarded([this] {
                showVehicle();
                showUser();
            });
        });
}

void TFCadAgRevisao2::FormShow() {
    TFCadModelo::FormShow();
    // The plain inputs were emptied with the new record.
    runGuarded([this] {
        showVehicle();
        showUser();
    });
    lkVeiculo->sbNovo->setEnabled(FormRegistry::has(lkVeiculo->ClasseEditor));
    // With the flag at 1 the return date is taken from Data_Calendario, and the record is put into
    // edit before the date is set. Any other value of the flag is brought back to 0.
    if (Revisao_Calendario == 1) {
        runGuarded([this] {
            startEditing();
            field("DATA_RETORNAR").setValue(Data_Calendario);
        });
    } else {
        Revisao_Calendario = 0;
    }
}

void TFCadAgRevisao2::acIncluirExecute() {
    TFCadModelo::acIncluirExecute();
    // Needed after the base insert: the texts of the record shown before must give way to those of
    // the new one, which has a user but as yet no vehicle.
    showVehicle();
    showUser();
}

void TFCadAgRevisao2::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // A new revision starts with today as opening date and the current user as its owner; showUser
    // turns that code into a name.
    field("DATA_ABERTURA").setValue(os::Clock::today());
    field("CHUSUARIO").setValue(Cod_Usuario);
}

void TFCadAgRevisao2::showUser() {
    // Cleared first, so that each early return below leaves the box blank and not with the name
    // from another record.
    edUsuario->clear();
    if (!qryTabela.Active()) return;
    const db::Field& chave = qryTabela.FieldByName("CHUSUARIO");
    // Null and 0 both mean that no user is set.
    if (chave.IsNull() || chave.AsInteger() == 0) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(SQL_USUARIO);
    q.ParamByName("cod").setAsInteger(chave.AsInteger());
    q.Open();
    if (!q.IsEmpty()) edUsuario->setText(q.FieldByName("NOME").AsString());
}

// Empties the four vehicle texts, then fills them again from the vehicle key. They are cleared
// before any test so that none survives from the previous record.
void TFCadAgRevisao2::showVehicle() {
    for (QLineEdit* e : {edFabricante, edModelo, edCliente, edTelefones})
        e->clear();
    if (!qryTabela.Active()) return;
    const db::Field& chave = qryTabela.FieldByName("CHVEICULO");
    if (chave.IsNull() || chave.AsInteger() == 0) {
        // Without a vehicle the plate goes too, since the lookup's text is written by this method
        // and would otherwise keep the old plate.
        lkVeiculo->edLookup->clear();
        return;
    }
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(SQL_VEICULO);
    q.ParamByName("cod").setAsInteger(chave.AsInteger());
    q.Open();
    // A key that finds no row leaves the four texts blank and does not touch the plate.
    if (q.IsEmpty()) return;
    lkVeiculo->edLookup->setText(q.FieldByName("PLACA").AsString());
    edFabricante->setText(q.FieldByName("FABRICANTE").AsString());
    edModelo->setText(q.FieldByName("MODELO").AsString());
    edCliente->setText(q.FieldByName("NOME").AsString());
    // The three phones keep their positions: with the second one empty, "A" and "C" are shown as
    // "A /  / C".
    edTelefones->setText(QStringList{q.FieldByName("FONE1").AsString(), q.FieldByName("FONE2").AsString(),
                                     q.FieldByName("FONE3").AsString()}
                             .join(" / "));
}

// Asks whether to add the unknown plate; the messages use the lookup's own label, so they follow a
// change of Rotulo.
void TFCadAgRevisao2::plateNotFound() {
    const QString L = lkVeiculo->Rotulo;
    if (Confirma(L + " não encontrado(a)! Para incluir um(a) novo(a) " + L + " clique em sim !!!\r" +
                 "Caso deseje selecionar um(a) " + L +
                 " já cadastrado(a) clique em não e clique no botão (filtro) ao lado do campo " + L +
                 " !!!") == Answer::Sim) {
        // On yes the lookup's own editor takes over, and the typed plate is not cleared here.
        lkVeiculo->IncluiEdita();
        return;
    }
    // On any other answer the field is emptied and gets the focus back, ready for another plate or
    // the filter button.
    lkVeiculo->Limpar();
    lkVeiculo->edLookup->setFocus();
}
