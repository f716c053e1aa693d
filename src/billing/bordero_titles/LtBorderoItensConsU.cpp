/*
 * Lists the items of all borderôs with their cheque, issuer, contract and receivable, and opens
 * the borderô editor on the chosen one. Spec describes the query, columns and editor once, and the
 * constructor passes it to the base list, then adds number formats and a row colouring rule. Rows
 * cannot be added or deleted here: the buttons are hidden when the form is shown and their
 * handlers do nothing. Editing goes through the parent borderô, with the title's own key handed to
 * the editor and used again to refresh the list.
 */
#include "LtBorderoItensConsU.h"

#include "CadModeloU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "Field.h"
#include "GeralU.h"
#include "Query.h"

#include <QToolButton>
#include <stdexcept>

namespace {

// What the receivable collected above the face value, added to the PIS/COFINS base; 0 without a
// receivable. Exact decimal arithmetic in the statement, so a page needs no pass over its rows.
const char* const kFlDifPisCofins =
    "IIF(M.VALOR_TOTAL IS NULL, CAST(0 AS NUMERIC(18,2)), M.VALOR_TOTAL - COALESCE(BI.VL_ORIGINAL, 0))";

} // namespace

// The constructor passes this to the base class before the form's own members exist, so it relies
// on no instance state. The static is built on first use and lives until the program ends, which
// keeps the returned reference valid.
const ListSpec& TFLtBorderoItensCons::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Consulta Títulos (Itens Borderô)";
        s.screen = 282;
        // The last two columns are computed by the database. With VALOR_TOTAL 1050.00, VL_ORIGINAL
        // 1000.00 and VL_BASE_PIS_COFINS 30.00, the difference is 50.00 and the real base 80.00.
        // Without a receivable the difference is 0 and the real base stays 30.00. The shared
        // expression is one closed IIF call, so the sum that follows applies to its whole result.
        s.query.select =
            "BI.CODIGO, BI.CARTEIRA, BI.CHBORDERO, BI.CHCHEQUE, BI.CHCOD_MOVIMENTO, BI.DT_BASE, "
            "BI.DT_PREVBAIXA, BI.DT_VENCIMENTO, BI.OBS, BI.QTD_DIAS, BI.QTD_DIAS_FLT, BI.QTD_DIAS_TOTAL, "
            "BI.TIPO_JUROS, BI.TX_ADVALOREM, BI.TX_COMPRA_MES, BI.TX_COMPRA_TOTAL, BI.TX_IOF, "
            "BI.VL_ACRESCIMO, "
            "BI.VL_ADVALOREM, BI.VL_COMPRA, BI.VL_DESC, BI.VL_DESPESAS, BI.VL_DIFERENCA, BI.VL_IOF, "
            "BI.VL_LIQUIDO, BI.VL_ORI_COMPRA, BI.VL_ORIGINAL, BI.COBRANCA_CLIENTE_REALIZADA, "
            "BI.COBRANCA_CLIENTE_TIPO, BI.DT_ENV_CORREIOS, BI.DT_REC_CORREIOS, BI.DT_RET_CORREIOS, "
            "BI.RASTREIOCORREIOS, BI.VL_BASE_PIS_COFINS, BI.DT_VENC_ORI, CH.BANCO AS BANCO_CHEQUE, "
            "CH.NUMERO AS NUM_CHEQUE, CH.SITUACAO AS SITUACAO_CHEQUE, CH.STATUS, CH.DTBAIXA, CH.SEMFUNDO, "
            "E.NOME AS NOME_EMITENTE, CF.CODIGO AS CODIGO_CONTRATO, C.NOME AS NOME_CONTRATANTE, "
            "C.CGC AS CNPJ_CONTRATANTE, M.VALOR_TOTAL, " +
            QString(kFlDifPisCofins) + " AS CALC_DIF_PISCOFINS, " + kFlDifPisCofins +
            " + COALESCE(BI.VL_BASE_PIS_COFINS, 0) AS CALC_REALPIS_COFINS";
        s.query.from = "TBL_BORDERO_ITENS BI";
        // The inner joins drop an item that lacks its cheque, issuer, borderô, contract or
        // contracting client. Only the receivable is optional, so items without one stay listed
        // with a null VALOR_TOTAL.
        s.query.joins = {"INNER JOIN TBL_CHEQUE CH ON (CH.CODIGO = BI.CHCHEQUE)",
                         "INNER JOIN TBL_CLIENTE E ON (E.CODIGO = CH.CHEMITENTE)",
                         "INNER JOIN TBL_BORDERO B ON (B.CODIGO = BI.CHBORDERO)",
                         "INNER JOIN TBL_CONTRATO_FAC CF ON (CF.CODIGO = B.CHCONTRATO_FAC)",
                         "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = CF.CHCONTRATANTE)",
                         "LEFT JOIN TBL_MOVIMENTO M ON (M.COD_MOVIMENTO = BI.CHCOD_MOVIMENTO)"};
        s.query.orderBy = "BI.CODIGO DESC";
        s.table = "TBL_BORDERO_ITENS";
        // Columns taken from a joined table carry their qualified SQL name as the last value,
        // because an alias such as NUM_CHEQUE is not a real column: the data is in CH.NUMERO.
        // Columns of BI go without it. The two computed columns are given no search kind.
        s.columns = {{"CHBORDERO", "Cód.Borderô", SearchKind::WholeNumber},
                     {"CODIGO", "Cód. Item Título", SearchKind::WholeNumber},
                     {"CARTEIRA", "Carteira", SearchKind::Text},
                     {"TIPO_JUROS", "Tipo Cálculo", SearchKind::Text},
                     {"DT_BASE", "Dt. Base", SearchKind::Date},
                     {"DT_VENC_ORI", "Dt. Original Venc.", SearchKind::Date},
                     {"DT_VENCIMENTO", "Dt.Venc.", SearchKind::Date},
                     {"SITUACAO_CHEQUE", "Situação", SearchKind::Text, 0, "CH.SITUACAO"},
                     {"DTBAIXA", "Dt. Baixa", SearchKind::Date, 0, "CH.DTBAIXA"},
                     {"SEMFUNDO", "Devolução?", SearchKind::Text, 0, "CH.SEMFUNDO"},
                     {"STATUS", "Status", SearchKind::Text, 0, "CH.STATUS"},
                     {"DT_PREVBAIXA", "Dt. Prev. Baixa", SearchKind::Date},
                     {"COBRANCA_CLIENTE_TIPO", "Tipo Cobrança Título (Duplicata)", SearchKind::Text},
                     {"COBRANCA_CLIENTE_REALIZADA", "Título Enviado (Boleto da Duplicata)", SearchKind::Text},
                     {"QTD_DIAS_TOTAL", "Qtd.Dias Total", SearchKind::WholeNumber},
                     {"VL_ORIGINAL", "Vl.Original", SearchKind::WholeNumber},
                     {"VL_COMPRA", "Vl. Tx. Compra", SearchKind::WholeNumber},
                     {"VL_ADVALOREM", "Vl. Advalorem", SearchKind::WholeNumber},
                     {"VL_IOF", "Vl. IOF", SearchKind::WholeNumber},
                     {"VL_LIQUIDO", "Vl.Líquido", SearchKind::WholeNumber},
                     {"VL_BASE_PIS_COFINS", "Base Calc. Pis Cofins", SearchKind::WholeNumber},
                     {"BANCO_CHEQUE", "Banco", SearchKind::Text, 0, "CH.BANCO"},
                     {"NUM_CHEQUE", "Num. Título", SearchKind::Text, 0, "CH.NUMERO"},
                     {"NOME_EMITENTE", "Sacado / Emitente", SearchKind::Text, 0, "E.NOME"},
                     {"CODIGO_CONTRATO", "Cód. Contrato", SearchKind::WholeNumber, 0, "CF.CODIGO"},
                     {"NOME_CONTRATANTE", "Nome Contratante", SearchKind::Text, 0, "C.NOME"},
                     {"CNPJ_CONTRATANTE", "CNPJ Contratante", SearchKind::Text, 0, "C.CGC"},
                     {"DT_ENV_CORREIOS", "Dt. Postagem AR", SearchKind::Date},
                     {"DT_REC_CORREIOS", "Dt. Recebimento AR", SearchKind::Date},
                     {"DT_RET_CORREIOS", "Dt. Retorno AR", SearchKind::Date},
                     {"RASTREIOCORREIOS", "Cod. Rastreio AR", SearchKind::Text},
                     {"VALOR_TOTAL", "Valor Total Baixa MOV", SearchKind::WholeNumber, 0, "M.VALOR_TOTAL"},
                     {"CALC_DIF_PISCOFINS", "Vl. Dif PIS Cofins"},
                     {"CALC_REALPIS_COFINS", "Vl. Real Base Calc. PIS Cofins"}};
        // The editor works on the whole borderô, not on one item, which is why spEditarClick sends
        // CHBORDERO as the key and the item's code separately.
        s.editorClass = "TFCadBordero";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

// Chooses a row's background and text colour from its state. Selected rows show white text on blue
// for "OK" and on red for "AB". Other rows take their background from the state and their text
// from whether the slip is still to be sent, so a settled title not yet sent has red text on the
// light grey. The comparisons are exact, including case and spaces.
std::optional<list_widgets::ListGridModel::RowColours>
TFLtBorderoItensCons::Cores_Linha(const QString& situacao, const QString& cobrancaTipo,
                                  const QString& cobrancaRealizada, bool selecionada) {
    const bool baixado = situacao == "OK";
    if (selecionada) {
        // any other state keeps the grid's own highlight
        if (!baixado && situacao != "AB") return std::nullopt;
        return list_widgets::ListGridModel::RowColours{baixado ? QColor(Qt::blue) : QColor(Qt::red),
                                                       Qt::white};
    }
    // Only an explicit "N" counts as unsent. An empty type is not "SC", so it still turns red with
    // "N", while an empty sent flag stays black.
    const bool aEnviar = cobrancaTipo != "SC" && cobrancaRealizada == "N";
    return list_widgets::ListGridModel::RowColours{baixado ? Cor3DClara() : QColor(Qt::white),
                                                   aEnviar ? QColor(Qt::red) : QColor(Qt::black)};
}

TFLtBorderoItensCons::TFLtBorderoItensCons() : TFLtModelo(Spec()) {
    setObjectName("FLtBorderoItensCons");
    // Each name must match a column or alias of the select list in Spec; renaming one there means
    // changing it here too.
    for (const char* campo :
         {"VL_ORIGINAL", "VL_COMPRA", "VL_ADVALOREM", "VL_IOF", "VL_LIQUIDO", "VL_BASE_PIS_COFINS",
          "VALOR_TOTAL", "CALC_DIF_PISCOFINS", "CALC_REALPIS_COFINS"})
        field(campo).DisplayFormat = "#0.00";

    // The cast is unchecked, so Grid1 must already hold a ListGridModel when this constructor body
    // runs.
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The rule captures the model that stores it, not the form, so the pointer is good for as long
    // as the rule exists. The current row is asked for on each call, which lets the highlight
    // follow the selection.
    model->rowColours = [model](int row) {
        return Cores_Linha(model->value(row, "SITUACAO_CHEQUE").toString(),
                           model->value(row, "COBRANCA_CLIENTE_TIPO").toString(),
                           model->value(row, "COBRANCA_CLIENTE_REALIZADA").toString(),
                           row == model->currentRow());
    };
    Selecao_Colorida();
}

void TFLtBorderoItensCons::FormShow() {
    // Set before the base FormShow so that the base already finds the key name when it runs.
    keyFieldName = "CODIGO";
    TFLtModelo::FormShow();
    // Done after the base call so that nothing it does to the buttons can bring these two back.
    // Disabling them as well as hiding them also stops their shortcuts.
    for (QToolButton* b : {spIncluir, spExcluir}) {
        b->hide();
        b->setEnabled(false);
    }
}

// Left empty so that a call arriving by a route other than the hidden button still adds nothing;
// the delete handler below works the same way.
void TFLtBorderoItensCons::spIncluirClick() {}

void TFLtBorderoItensCons::spExcluirClick() {}

void TFLtBorderoItensCons::spEditarClick() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem alterados!"), MessageKind::Informacao);
        // The rest of the method reads the current row, so it must not be reached when there is
        // none.
        db::Abort();
    }
    // Taken before the editor opens and held by value, because it is needed again after the editor
    // closes, whatever has happened to the query's position by then.
    const QVariant titulo = qryPrincipal.FieldByName("CODIGO").Value();
    EditorRequest request;
    request.key = qryPrincipal.FieldByName("CHBORDERO").Value();
    request.showNavigation = false;
    request.prepare = [titulo](TForm* editor) {
        // Qt's setProperty accepts an undeclared name and just creates a dynamic property, so an
        // editor without Cod_Item would ignore the title without any sign. This check turns that
        // into an error.
        if (editor->metaObject()->indexOfProperty("Cod_Item") < 0)
            throw std::logic_error("A janela do borderô não tem o campo Cod_Item.");
        editor->setProperty("Cod_Item", titulo);
        // A button the editor does not have is skipped.
        for (const char* nome : {"spIncluir", "spExcluir"})
            if (auto* w = editor->findChild<QWidget*>(nome)) w->hide();
    };
    const EditorResult result = request.open(createEditor());
    // If the editor never appeared there is nothing to refresh. Otherwise the list is refreshed
    // with the title's key, without asking whether anything was saved.
    if (!result.shown) return;
    Atualiza_QPrincipal(titulo);
}
