/*
 * Lists the service orders that have no exit date and lets them be edited or deleted, but not
 * created. Spec describes the query and columns, while the join and the open-order condition come
 * from the fixed filter set in FormShow. Editing and deletion go through the static helpers of
 * TFLtOS, so both lists treat an order alike.
 */
#include "LtOSPendenteU.h"

#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtOSU.h"

#include <QToolButton>

namespace {

// These columns remain in the select and can still be read by name; the constructor merely hides
// them in the grid. A name listed here has to exist in the query.
const QStringList kOcultas = {"VLPECA",
                              "VLSERVICO",
                              "OSANTIGO",
                              "PAG",
                              "CHCLIENTE",
                              "DT_TERMINO",
                              "DATA_PREV",
                              "DEFEITO_ENCONTRADO",
                              "SOLUCAO_DEFEITO",
                              "CORTESIA",
                              "OBS",
                              "OBS_LONGA",
                              "CANCELADA",
                              "DESCONTO",
                              "VL_DESC",
                              "VL_DESC_PECA",
                              "VL_DESC_SERV",
                              "DATAOUT",
                              "VL_FRETE",
                              "VL_SEGURO",
                              "VL_OUTRASDESPESAS",
                              "VLCOM_DESC_PROD",
                              "VLCOM_DESC_SERV"};
const QStringList kValoresLtOSPendente = {"VLTOTAL_PROD", "VLTOTAL_SERV", "VLTOTAL"};

} // namespace

const ListSpec& TFLtOSPendente::Spec() {
    // Built once, on the first call, and shared by reference afterwards.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "O.S. Pendentes";
        s.screen = 48;
        s.query.select = "O.CODIGO, O.DATAIN, V.PLACA, V.MODELO, C.NOME, O.VLTOTAL_PROD, O.VLTOTAL_SERV, "
                         "O.VLTOTAL, O.DATAOUT, O.VLPECA, O.VLSERVICO, O.OSANTIGO, O.PAG, O.CHCLIENTE, "
                         "O.DT_TERMINO, O.DATA_PREV, O.DEFEITO_ENCONTRADO, O.SOLUCAO_DEFEITO, O.CORTESIA, "
                         "O.OBS, O.OBS_LONGA, O.CANCELADA, O.DESCONTO, O.VL_DESC, O.VL_DESC_PECA, "
                         "O.VL_DESC_SERV, O.VL_FRETE, O.VL_SEGURO, O.VL_OUTRASDESPESAS, O.VLCOM_DESC_PROD, "
                         "O.VLCOM_DESC_SERV";
        // The three tables are listed without a join condition. FormShow supplies it through
        // Filtro_Fixo; without that, each order would be paired with each customer and vehicle.
        s.query.from = "TBL_OS O, TBL_CLIENTE C, TBL_VEICULO V";
        s.query.orderBy = "O.CODIGO DESC";
        s.table = "TBL_OS";
        s.generator = "COD_OS";
        s.columns = {{"CODIGO", "Cód. O.S.", SearchKind::WholeNumber, 8},
                     {"DATAIN", "Data Ent.", SearchKind::Date, 10},
                     {"PLACA", "Placa", SearchKind::Text, 9},
                     {"MODELO", "Modelo", SearchKind::Text, 20},
                     {"NOME", "Nome Cliente", SearchKind::Text, 35},
                     {"VLTOTAL_PROD", "Vl. Total Prod.", SearchKind::WholeNumber, 10},
                     {"VLTOTAL_SERV", "Vl. Total Serv.", SearchKind::WholeNumber, 10},
                     {"VLTOTAL", "Total O.S", SearchKind::WholeNumber, 10}};
        s.deleteSql = "delete from TBL_OS\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadOS";
        return s;
    }();
    return spec;
}

TFLtOSPendente::TFLtOSPendente() : TFLtModelo(Spec()) {
    for (const QString& name : kValoresLtOSPendente)
        field(name).DisplayFormat = "#0.00";
    for (const QString& name : kOcultas)
        field(name).Visible = false;
    spIncluir->hide();
}

void TFLtOSPendente::FormShow() {
    // Set before the base FormShow, so the filter is in place when the base does its work. The
    // equalities act as inner joins: an order whose customer or vehicle key matches no row does
    // not appear.
    Filtro_Fixo = "O.CHCLIENTE = C.CODIGO AND O.CHVEICULO = V.CODIGO AND O.DATAOUT IS NULL";
    TFLtModelo::FormShow();
    // Comes after the base FormShow so that the button ends up disabled whatever the base did to
    // it.
    spIncluir->setEnabled(false);
}

TFCadModelo* TFLtOSPendente::createEditor() {
    return TFLtOS::Editor_OS(*this, TFLtModelo::createEditor());
}

// No new orders here, not even from the notice over an empty list.
void TFLtOSPendente::spIncluirClick() {}

void TFLtOSPendente::spExcluirClick() {
    // The group is checked before anything else. Neither this test nor the next one returns by
    // itself, so the code below relies on db::Abort not coming back.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) db::Abort();
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        db::Abort();
    }
    // False means the order was not deleted, by choice or by refusal, and the list then keeps its
    // rows and position without being read again.
    if (!TFLtOS::Exclui_OS(this, qryPrincipal.FieldByName("CODIGO").AsInteger())) return;
    reopen();
}
