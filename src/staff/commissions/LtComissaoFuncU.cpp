/*
 * Defines and sets up the list of employee commission payments. Spec describes the query, the
 * columns, the deletion and the editor to open, and the base list works from it. The public
 * constructor passes that description to the protected one, which adds the filters, row colours
 * and the picture for paid or open; a derived list reuses this look by passing its own
 * description.
 */
#include "LtComissaoFuncU.h"

#include "CadComissaoFuncU.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// "Pago?" as a picture: one for "S", another for "N".
bool cmPagoPainter(QPainter* p, const QRect& r, const QString& text) {
    // Trimming lets a padded value such as "S " match; any other text leaves the cell without a
    // picture.
    const QString v = text.trimmed();
    if (v != "S" && v != "N") return true;
    const QIcon icon = QApplication::style()->standardIcon(v == "S" ? QStyle::SP_DialogApplyButton
                                                                    : QStyle::SP_DialogCancelButton);
    // The icon is at most 14 and leaves 2 of the row's height free: a row 20 high gives 14, one 12
    // high gives 10. In a cell 40 wide, the 14 icon starts 13 from the left.
    const int side = qMin(14, r.height() - 2);
    icon.paint(p, QRect(r.left() + (r.width() - side) / 2, r.top() + 1, side, side));
    return true;
}

} // namespace

const ListSpec& TFLtComissaoFunc::Spec() {
    // Built once, on the first call, so the professional's term in the captions is the one in
    // force at that moment.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Pagamentos comissões " + Termo_Profissionais;
        s.screen = 268;
        s.query.select =
            "C.CODIGO, C.CHCONDPAG, C.CHFUNCIONARIO, C.CHMOVIMENTO, C.CHUSUARIO, C.DT_CADASTRO, "
            "C.OBS, C.PAG, C.VL_COMISSAO, C.DATAPAG, CP.DESCRICAO AS CONDPAG, F.NOME_FANTASIA AS "
            "FUNCIONARIO, U.LOGIN AS USUARIO";
        s.query.from = "TBL_COMISSAOFUNC C";
        // Inner joins: a payment whose condition, employee or user is not found does not appear in
        // the list.
        s.query.joins = {"inner join TBL_CONDPAG CP on (CP.CODIGO = C.CHCONDPAG)",
                         "inner join TBL_CLIENTE F on (F.CODIGO = C.CHFUNCIONARIO)",
                         "inner join TBL_USUARIO U on (U.CODIGO = C.CHUSUARIO)"};
        s.query.orderBy = "C.CODIGO Desc";
        s.table = "TBL_COMISSAOFUNC";
        s.generator = "GEN_COD_COMISSAOFUNC";
        // FUNCIONARIO and CONDPAG are select aliases, which a where clause cannot use, so these
        // entries also name the real column.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DT_CADASTRO", "Dt. Cadastro", SearchKind::Date, 12},
                     {"FUNCIONARIO", Termo_Profissional, SearchKind::Text, 35, "F.NOME_FANTASIA"},
                     {"VL_COMISSAO", "Vl. Total Comissão", SearchKind::WholeNumber, 12},
                     {"PAG", "Pago?", SearchKind::Text, 6},
                     {"DATAPAG", "Dt. Pag.", SearchKind::Date, 12},
                     {"CHMOVIMENTO", "Cód. Mov. Financ.", SearchKind::WholeNumber, 10},
                     {"CONDPAG", "Cond. Pag.", SearchKind::Text, 20, "CP.DESCRICAO"},
                     {"OBS", "Obs.", SearchKind::Text, 30}};
        s.namedColumnsOnly = true;
        s.deleteSql = "delete from TBL_COMISSAOFUNC\nwhere\nCODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadComissaoFunc";
        return s;
    }();
    return spec;
}

TFLtComissaoFunc::TFLtComissaoFunc() : TFLtComissaoFunc(Spec()) {}

TFLtComissaoFunc::TFLtComissaoFunc(const ListSpec& spec) : TFLtModelo(spec) {
    field("VL_COMISSAO").DisplayFormat = "#0.00";
    // Each choice carries its condition on PAG, and the empty one stands for no restriction. The
    // legend colours must match those given to Cores_Linhas below.
    Monta_Selecao({{"Pagos", "C.PAG = 'S'"}, {"Em Aberto", "C.PAG = 'N'"}, {"Todas", QString()}},
                  {{"Pago", Cor3DClara()}, {"Em Aberto", Qt::white}});
    Cores_Linhas("PAG", {{"S", Cor3DClara()}, {"N", QColor(Qt::white)}});
    Grid1->setCellPainter("PAG", cmPagoPainter);
    Grid1->setStyleSheet("QTableView { selection-background-color: blue; selection-color: white; }");
}

// Judges the current row by the value the list has already fetched, with the same limit of 1 that
// CommissionTies uses. An empty list goes straight to the base.
void TFLtComissaoFunc::spExcluirClick() {
    if (qryPrincipal.Active() && !qryPrincipal.IsEmpty() &&
        qryPrincipal.FieldByName("CHMOVIMENTO").AsInteger() >= 1) {
        Mensagem(TFCadComissaoFunc::kComMovimentoExcluir, MessageKind::Alerta);
        return;
    }
    TFLtModelo::spExcluirClick();
}
