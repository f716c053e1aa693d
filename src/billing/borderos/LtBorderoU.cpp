/*
 * Describes the borderô list to the generic list form and colours its rows. Spec() holds the
 * query, the visible columns and the editor to open, and the constructor hands it to TFLtModelo,
 * which builds the grid. The constructor then sets the amount formats and gives the grid's model a
 * callback that passes each row's three status columns, and whether it is the current row, to
 * Cores_Linha.
 */
#include "LtBorderoU.h"

#include "DbGrid.h"
#include "Field.h"
#include "ListWidgets.h"

const ListSpec& TFLtBordero::Spec() {
    // The lambda runs once, on the first call, and the result lives until the program ends, so
    // callers may keep the reference.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Bordero";
        s.screen = 274;
        s.query.select =
            "B.CODIGO, B.CHCONTRATO_FAC, B.CARTEIRA, B.DT_BASE, B.DT_CADASTRO, B.OBS, B.VL_ACRESCIMO, "
            "B.VL_ADVALOREM, B.VL_CREDITOS_GERAL, B.VL_DEBITOS_GERAL, B.VL_COMPRA, B.VL_DESC, B.VL_DESPESAS, "
            "B.VL_DIFERENCA, B.VL_IOF, B.VL_LIQUIDO, B.VL_LIQUIDO_LIBERADO, B.VL_ORI_COMPRA, B.VL_ORIGINAL, "
            "B.IOF_ENVIADO, B.NFSE_ENVIADA, B.NUM_NFSE, B.VALIDADO, B.VL_BASE_PIS_COFINS, C.NOME, "
            "C.NOME_FANTASIA, C.CGC";
        s.query.from = "TBL_BORDERO B";
        s.query.joins = {"INNER JOIN TBL_CONTRATO_FAC CF ON (CF.CODIGO = B.CHCONTRATO_FAC)",
                         "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = CF.CHCONTRATANTE)"};
        s.query.orderBy = "B.CODIGO DESC";
        s.table = "TBL_BORDERO";
        s.generator = "GEN_COD_BORDERO";
        // NOME and CGC come from the joined client, not from TBL_BORDERO, and so carry their
        // qualified column as well. The remaining columns belong to the list's own table.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber},
                     {"VALIDADO", "Validado?", SearchKind::Text},
                     {"DT_CADASTRO", "Dt. Cadastro", SearchKind::Date},
                     {"DT_BASE", "Dt. Base", SearchKind::Date},
                     {"CHCONTRATO_FAC", "Num. Contrato", SearchKind::WholeNumber},
                     {"CARTEIRA", "Carteira", SearchKind::Text},
                     {"NOME", "Contratante", SearchKind::Text, 0, "C.NOME"},
                     {"CGC", "CNPJ Contratante", SearchKind::Text, 0, "C.CGC"},
                     {"VL_ORIGINAL", "Vl. Original", SearchKind::WholeNumber},
                     {"VL_ORI_COMPRA", "Vl. Compra", SearchKind::WholeNumber},
                     {"VL_COMPRA", "Vl. Tx. Compra", SearchKind::WholeNumber},
                     {"VL_ADVALOREM", "Vl. Advalorem", SearchKind::WholeNumber},
                     {"VL_IOF", "Vl. IOF", SearchKind::WholeNumber},
                     {"VL_LIQUIDO_LIBERADO", "Vl. Líquido Liberado", SearchKind::WholeNumber},
                     {"VL_BASE_PIS_COFINS", "Base Calc. Imp.", SearchKind::WholeNumber},
                     {"IOF_ENVIADO", "IOF Enviado", SearchKind::Text},
                     {"NFSE_ENVIADA", "NFSe Enviada", SearchKind::Text},
                     {"NUM_NFSE", "Num. NFSe", SearchKind::WholeNumber},
                     {"OBS", "Observação", SearchKind::Text}};
        s.deleteSql = "delete from TBL_BORDERO\nwhere\nCODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadBordero";
        // The select brings more columns than are named above, VL_DESC and VL_DIFERENCA among
        // them; this keeps the grid to the named ones.
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

std::optional<list_widgets::ListGridModel::RowColours> TFLtBordero::Cores_Linha(const QString& validado,
                                                                                const QString& iofEnviado,
                                                                                const QString& nfseEnviada,
                                                                                bool selecionada) {
    // Anything but "S" counts as open, an empty value included, while pending below needs an
    // explicit "N". Selection is tested first and hides the pending state. For example "S", "N",
    // "S" unselected gives the light 3-D background with red text; selected, the same row is white
    // on blue.
    const bool validada = validado == "S";
    if (selecionada)
        return list_widgets::ListGridModel::RowColours{validada ? QColor(Qt::blue) : QColor(Qt::red),
                                                       Qt::white};
    const bool pendente = iofEnviado == "N" || nfseEnviada == "N";
    return list_widgets::ListGridModel::RowColours{validada ? Cor3DClara() : QColor(Qt::white),
                                                   pendente ? QColor(Qt::red) : QColor(Qt::black)};
}

TFLtBordero::TFLtBordero() : TFLtModelo(Spec()) {
    setObjectName("FLtBordero");
    for (const char* campo : {"VL_ORIGINAL", "VL_ORI_COMPRA", "VL_COMPRA", "VL_ADVALOREM", "VL_IOF",
                              "VL_LIQUIDO_LIBERADO", "VL_BASE_PIS_COFINS"})
        field(campo).DisplayFormat = "#0.00";

    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The callback is stored in the model it captures, so the pointer cannot outlive its target.
    // The selected row is taken from the model's current row at the time of painting.
    model->rowColours = [model](int row) {
        return Cores_Linha(model->value(row, "VALIDADO").toString(),
                           model->value(row, "IOF_ENVIADO").toString(),
                           model->value(row, "NFSE_ENVIADA").toString(), row == model->currentRow());
    };
    Selecao_Colorida();
}
