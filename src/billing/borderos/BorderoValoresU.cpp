/*
 * Lays out the money panel from a table: each entry becomes a sign, a caption and a read-only box
 * bound to the editor's document. Nothing is calculated here; the signs only show how the amounts
 * relate. A new amount needs an entry in the table and its column in the document's query.
 */
#include "BorderoValoresU.h"

#include "CadBorderoU.h"
#include "DbCurrencyEdit.h"

#include <QGridLayout>
#include <QLabel>

namespace {

struct BvLinha {
    int coluna;
    const char* sinal;
    const char* rotulo;
    const char* campo;
};

// Within a group the entries appear from top to bottom in the order written here.
const BvLinha kBvLinhas[] = {
    {0, "( + )", "Vl. Original", "VL_ORIGINAL"},
    {0, "( - )", "Vl. Tx. Compra", "VL_COMPRA"},
    {0, "( = )", "Vl. Compra", "VL_ORI_COMPRA"},
    {0, "( - )", "Vl. Advalorem", "VL_ADVALOREM"},
    {0, "( - )", "Vl. IOF", "VL_IOF"},
    {0, "( - )", "Vl. Despesas", "VL_DESPESAS"},
    {0, "( - )", "Vl. Desconto", "VL_DESC"},
    {0, "( + )", "Vl. Acréscimo", "VL_ACRESCIMO"},
    {0, "( = )", "Vl. Líquido", "VL_LIQUIDO"},
    {1, "( = )", "Vl. Líquido", "VL_LIQUIDO"},
    {1, "( - )", "Vl. Débitos Diversos", "VL_DEBITOS_GERAL"},
    {1, "( + )", "Vl. Créditos Diversos", "VL_CREDITOS_GERAL"},
    {1, "( = )", "Vl. Líquido Operação", "VL_LIQUIDO_OPERACAO"},
    {1, "( - )", "Vl. Recompra", "VL_RECOMPRA"},
    {1, "( - )", "Vl. Débito Amort.", "VL_DEBITOS_GERAL_JATRIBUTADO"},
    {1, "( + )", "Vl. Crédito Amort.", "VL_CREDITOS_GERAL_JATRIBUTADO"},
    {1, "( = )", "Vl. Líquido Liberado", "VL_LIQUIDO_LIBERADO"},
    {2, "( = )", "Base Calc. Imp.", "VL_BASE_PIS_COFINS"},
    {2, "( + )", "Vl. Original", "VL_ORIGINAL"},
    {2, "( - )", "Vl.Compra (Total)", "VL_DIFERENCA_LIBERADO"},
    {2, "( = )", "Vl.Líquido Liberado", "VL_LIQUIDO_LIBERADO"},
};

} // namespace

BorderoValores::BorderoValores(TFCadBordero& editor, QWidget* parent) : QWidget(parent) {
    setObjectName("pnValores");
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(0);
    int linhas[3] = {0, 0, 0};
    for (const BvLinha& l : kBvLinhas) {
        // Each group takes three grid columns: group 1 starts at 3, so its sign, caption and box
        // stand in 3, 4 and 5. Rows are counted per group.
        const int c = l.coluna * 3;
        const int r = linhas[l.coluna]++;
        grade->addWidget(new QLabel(l.sinal, this), r, c);
        grade->addWidget(new QLabel(QString::fromUtf8(l.rotulo), this), r, c + 1);
        auto* e = new ui::DbCurrencyEdit(this);
        // The group number keeps repeated amounts apart: VL_LIQUIDO becomes pn1_VL_LIQUIDO and
        // pn2_VL_LIQUIDO.
        e->setObjectName(QString("pn%1_%2").arg(l.coluna + 1).arg(l.campo));
        e->setDisplayFormat("#0.00");
        e->bind(&editor.Documento(), l.campo);
        TFCadBordero::Somente_Leitura(e);
        grade->addWidget(e, r, c + 2);
    }
}
