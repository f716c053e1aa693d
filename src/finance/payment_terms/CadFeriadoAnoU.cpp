/*
 * Edits one calendar year and, in a grid below it, that year's holiday dates, which come from a
 * second query. Whenever the year's query resets, moves or changes a field, the dates are read
 * again if the key shown has changed. Entering the grid posts a year that still has no key, so
 * that a date can be tied to it, and posting a date fills in its parent key and its own code.
 */
#include "CadFeriadoAnoU.h"

#include "CaixasLeitura.h"
#include "FieldGrid.h"
#include "GradeDigitavel.h"
#include "ModuloU.h"
#include "RowButtons.h"

#include <QLabel>

namespace {

const QString kDatas = "select * from TBL_FERIADO_DATA\nWhere CHFERIADOANO = :cod\nORDER BY DATA";

} // namespace

const EditorSpec& TFCadFeriadoAno::Spec() {
    static const EditorSpec spec{
        "Feriados (Ano)",  277,      "select ANO, CODIGO from TBL_FERIADO_ANO\nwhere CODIGO = :cod ",
        "TBL_FERIADO_ANO", "CODIGO", "GEN_COD_FERIADO_ANO"};
    return spec;
}

TFCadFeriadoAno::TFCadFeriadoAno() : qryItensCond(&Modulo->Conect, &ibtTabela) {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    edAno = grid.field("Ano", "ANO");

    grid.section("Listagem Datas Feriados");
    GridDatas = new GradeDigitavel(Panel2);
    GridDatas->setObjectName("GridDatas");
    Botoes = grid.add(QString(), new RowButtons("sp_datas_", qryItensCond, GridDatas, Panel2));
    // An empty or 0 key marks a year not yet posted, so its dates have no parent to point to.
    Botoes->active = [this] { return qryTabela.Active() && !keyText().isEmpty() && keyText() != "0"; };
    grid.add(QString(), GridDatas);
    GridDatas->setMinimumHeight(180);

    qryItensCond.setSQL(kDatas);
    upItensCond.setTable("TBL_FERIADO_DATA", {"CODIGO"});
    qryItensCond.setUpdateObject(&upItensCond);
    qryItensCond.Prepare();
    qryItensCond.FieldByName("CODIGO").Visible = false;
    qryItensCond.FieldByName("CHFERIADOANO").Visible = false;
    qryItensCond.FieldByName("DATA").DisplayLabel = "Data";
    qryItensCond.FieldByName("DATA").DisplayFormat = "dd/MM/yyyy";
    qryItensCond.FieldByName("DESCRICAO").DisplayLabel = "Descrição";
    GridDatas->setQuery(&qryItensCond);
    GridDatas->setEditableColumns({"DATA", "DESCRICAO"});
    qryItensCond.BeforePost = [this](db::Query&) { qryItensCondBeforePost(); };
    // A saved date is durable at once.
    qryItensCond.AfterPost = [this](db::Query&) { ibtTabela.CommitRetaining(); };
    qryItensCond.AfterDelete = [this](db::Query&) { ibtTabela.CommitRetaining(); };

    connect(GridDatas, &GradeDigitavel::entered, this, [this] { runGuarded([this] { gradeEntrada(); }); });
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { codigoMostrado(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { codigoMostrado(); }); });
}

// Reopens the dates for the key now shown. Field edits arrive here too, so an unchanged key with
// an open query returns early; otherwise typing in the year box would reread the grid. When the
// key goes from 0 to 12, the dates are read with cod = 12.
void TFCadFeriadoAno::codigoMostrado() {
    const QVariant codigo = qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().Value() : QVariant();
    if (codigo == codigoMostrado_ && qryItensCond.Active()) return;
    codigoMostrado_ = codigo;
    qryItensCond.Close();
    qryItensCond.ParamByName("cod").setValue(codigo.isValid() ? codigo : QVariant(0));
    qryItensCond.Open();
}

// An unsaved year gets its key before its first date.
void TFCadFeriadoAno::gradeEntrada() {
    if (qryTabela.Active() && isEditing() && (keyText().isEmpty() || keyText() == "0")) qryTabela.Post();
}

void TFCadFeriadoAno::qryItensCondBeforePost() {
    qryItensCond.FieldByName("CHFERIADOANO").setValue(keyField().Value());
    db::Field& codigo = qryItensCond.FieldByName("CODIGO");
    // An existing date keeps its code; a null or 0 one draws the next number from the generator.
    if (codigo.IsNull() || codigo.AsInteger() == 0)
        codigo.setValue(Modulo->Gera_codigo("GEN_COD_FERIADO_DATA"));
}

void TFCadFeriadoAno::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // 0 is the unsaved mark that gradeEntrada and the row buttons test for.
    keyField().setValue(0);
}
