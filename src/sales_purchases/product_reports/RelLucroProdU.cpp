/*
 * Builds the product profit report: the user picks a product group, a period and an order, and one
 * statement sums quantity, value and cost per product, apart for sales and for service orders. The
 * group list is filled when the dialog shows, and its query is closed when the dialog closes. The
 * two direction buttons only store a word in Ordem, which Monta_SQL reads with the other controls
 * once OK is pressed. spOkClick checks the period first, then builds, opens, previews and closes
 * qryPrincipal in that order.
 */
#include "RelLucroProdU.h"

#include "ImpLucroProdU.h"
#include "LookupLists.h"
#include "ModuloU.h"
#include "OrderBox.h"
#include "PeriodBox.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

namespace {

// The consolidated sale lines of a product in the period, priced and with a quantity; goods returned to a
// supplier (TIPO_SAIDA "D") are not sold.
const QString kLinhasVendidas =
    "from TBL_ITENS_VENDA I join TBL_VENDA V on V.CODIGO = I.CHVENDA where I.CHPRODUTO = P.CODIGO and V.TIPO "
    "= "
    "2 and coalesce(V.CANCELADA, 'N') <> 'S' and coalesce(V.TIPO_SAIDA, 'V') <> 'D' and I.QTD > 0 and "
    "I.VL_UNIT > 0 and V.DATA between :dt_inicial and :dt_final";

// Per product: consolidated sale lines and order part lines of the period, priced and with a quantity;
// each amount cut to cents before it is added. Cancelled documents never count.
const QString kSelectRelLucroProd =
    "Select P.NOME AS PRODUTO, P.REFERENCIA, P.CODIGO,\n"
    "(select coalesce(sum(cast(I.QTD as numeric(15,2))), 0) " +
    kLinhasVendidas +
    ") AS QTD_VENDA,\n"
    "(select coalesce(sum(cast(I.VLCOM_DESC as numeric(15,2))), 0) " +
    kLinhasVendidas +
    ") AS VL_UNIT_VENDA,\n"
    "(select coalesce(sum(cast(I.VLTOTALCUSTO as numeric(15,2))), 0) " +
    kLinhasVendidas +
    ") AS PR_CUSTO_VENDA,\n"
    "(select coalesce(sum(cast(L.QTD as numeric(15,2))), 0) from TBL_PECA L join TBL_OS O on O.CODIGO = "
    "L.CHOS where L.CHPRODUTO = P.CODIGO and coalesce(O.CANCELADA, 'N') <> 'S' and L.QTD > 0 and L.PRECO > 0 "
    "and O.DATAIN between :dt_inicial and :dt_final) AS QTD_OS,\n"
    "(select coalesce(sum(cast(L.VLCOM_DESC as numeric(15,2))), 0) from TBL_PECA L join TBL_OS O on O.CODIGO "
    "= L.CHOS where L.CHPRODUTO = P.CODIGO and coalesce(O.CANCELADA, 'N') <> 'S' and L.QTD > 0 and L.PRECO > "
    "0 and O.DATAIN between :dt_inicial and :dt_final) AS VL_UNIT_OS,\n"
    "(select coalesce(sum(cast(L.VLTOTALCUSTO as numeric(15,2))), 0) from TBL_PECA L join TBL_OS O on "
    "O.CODIGO = L.CHOS where L.CHPRODUTO = P.CODIGO and coalesce(O.CANCELADA, 'N') <> 'S' and L.QTD > 0 and "
    "L.PRECO > 0 and O.DATAIN between :dt_inicial and :dt_final) AS PR_CUSTO_OS\n"
    "From TBL_PRODUTO P\n"
    "Where (exists (select 1 from TBL_PECA L join TBL_OS O on O.CODIGO = L.CHOS where L.CHPRODUTO = P.CODIGO "
    "and O.DATAIN between :dt_inicial and :dt_final)\n"
    "or exists (select 1 from TBL_ITENS_VENDA I join TBL_VENDA V on V.CODIGO = I.CHVENDA where I.CHPRODUTO = "
    "P.CODIGO and V.DATA between :dt_inicial and :dt_final))";

// Parallel to kColunasOrdem: the combo's index picks the column at the same position, so both
// lists must grow and be reordered together. "NOME PRODUTO" is index 1 and sorts by P.NOME.
const QStringList kOrdens = {"REFERÊNCIA", "NOME PRODUTO"};
const QStringList kColunasOrdem = {"P.REFERENCIA", "P.NOME"};

} // namespace

// Only sets the text of qryGrupo; the query is opened through the fill in FormShow. It runs in the
// same transaction object as the report query.
TFRelLucroProd::TFRelLucroProd() : qryGrupo(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FRelLucroProd");
    setWindowTitle("Lucro com Produtos");
    Tag = kScreen;
    qryGrupo.setSQL("select * from tbl_grupo_prod\norder by DESCRICAO");

    auto* grid = new QGridLayout(Panel1);
    rgGrupo = LookupLists::choice(grid, 0, "Grupo (Produtos)", "rgGrupo", cbgrupo, "cbgrupo");
    gbPeriodo = new PeriodBox(" Período de Realização (O.S. e Vendas) ", Panel1);
    grid->addWidget(gbPeriodo, 1, 0, 1, 2);

    auto* ordem = new OrderBox(kOrdens, Panel1);
    Cb_Ordem = ordem->Cb_Ordem;
    Botao_Des = ordem->Botao_Des;
    Botao_Asc = ordem->Botao_Asc;
    grid->addWidget(ordem, 2, 0, 1, 2);
    // Until one of the buttons is clicked Ordem stays empty, and SQL then sorts ascending.
    connect(Botao_Des, &QPushButton::clicked, this, [this] { Ordem = "Desc"; });
    connect(Botao_Asc, &QPushButton::clicked, this, [this] { Ordem = "Asc"; });
}

void TFRelLucroProd::FormShow() {
    TFRelModelo::FormShow();
    // CODIGO becomes the data behind each entry, which Monta_SQL reads back with currentData as
    // the group key.
    runGuarded([this] { LookupLists::fill(cbgrupo, qryGrupo, "DESCRICAO", "CODIGO"); });
}

void TFRelLucroProd::FormClose() {
    qryGrupo.Close();
    TFRelModelo::FormClose();
}

void TFRelLucroProd::Monta_SQL() {
    QString sql = kSelectRelLucroProd;
    const bool grupo = rgGrupo->index() == 1;
    // The same flag guards the condition here and its parameter below; the parameter exists in the
    // statement only when this line was added.
    if (grupo) sql += "\nAND P.CHGRUPOPROD = :grupo";
    sql += "\nGroup by P.Nome, P.REFERENCIA, P.CODIGO";
    const int o = Cb_Ordem->currentIndex();
    // The index is -1 while no order is chosen, and the sort then falls back to the product code.
    // With "REFERÊNCIA" and "Desc" the clause ends as P.REFERENCIA Desc.
    sql += "\nORDER BY " + (o >= 0 ? kColunasOrdem.at(o) : QString("P.Codigo")) + " " + Ordem;
    qryPrincipal.Close();
    qryPrincipal.setSQL(sql);
    qryPrincipal.ParamByName("dt_inicial").setValue(gbPeriodo->inicio(QDate(1900, 1, 1)));
    qryPrincipal.ParamByName("dt_final").setValue(gbPeriodo->fim(QDate(2050, 12, 30)));
    if (grupo) qryPrincipal.ParamByName("grupo").setValue(cbgrupo->currentData());
}

void TFRelLucroProd::spOkClick() {
    if (!gbPeriodo->confere(MessageKind::Erro)) return;
    Monta_SQL();
    qryPrincipal.Open();
    // The preview reads the query passed to it, so qryPrincipal has to be open here and is closed
    // only after Abre_Form returns.
    Abre_Form(createForm<TFImpLucroProd>(this, &qryPrincipal), 3);
    qryPrincipal.Close();
}
