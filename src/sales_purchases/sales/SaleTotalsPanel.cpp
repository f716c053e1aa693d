/*
 * Lays out the sale's totals tab and the instalments tab beside it, storing the widgets in the
 * editor's members. The constructor builds the tabs and calls buildTotals for the left side, where
 * two sums are shown as rows of amounts bound to the sale query. Below them, four buttons are tied
 * to the discount, freight, insurance and other-expenses amounts through Liga_Rateio. The amounts
 * are shown from the query's fields; no total is worked out here.
 */
#include "SaleTotalsPanel.h"

#include "CadVendaU.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "FieldGrid.h"
#include "LookupFieldU.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& caption, const QString& name, const QString& hint = {}) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

QPushButton* laterButton(const QString& caption, const QString& name, const QString& hint = {}) {
    // Its action comes with another part of the program; until then it stays disabled.
    QPushButton* b = button(caption, name, hint);
    b->setEnabled(false);
    return b;
}

} // namespace

// The page passed in must already have a layout, because the tab widget is added to it without a
// check.
SaleTotalsPanel::SaleTotalsPanel(TFCadVenda& venda, QWidget* p) : QObject(&venda), venda_(venda) {
    venda_.PageControl1 = new QTabWidget(p);
    venda_.PageControl1->setObjectName("PageControl1");
    p->layout()->addWidget(venda_.PageControl1);
    auto* mov = new QWidget;
    venda_.PageControl1->addTab(mov, "Movimentação / Totalização");
    auto* l = new QHBoxLayout(mov);
    venda_.gbTotais = new QGroupBox("Totalização da Venda", mov);
    venda_.gbTotais->setObjectName("gbTotais");
    l->addWidget(venda_.gbTotais, 3);
    auto* tl = new QVBoxLayout(venda_.gbTotais);
    tl->addWidget(buildTotals(venda_.gbTotais));

    auto* side = new QWidget(mov);
    l->addWidget(side, 2);
    // The grid is tied to the sale query, so the check boxes added through it by field name show
    // and change the current sale.
    FieldGrid g(side, &venda_.qryTabela);
    venda_.edCondPag = g.add("Cond. de Pag.", new TLookupField(side));
    venda_.cbPag = g.field<ui::DbCheckBox>("", "PAG");
    venda_.cbPag->setText("Pagou?");
    // The caption column is left empty for a check box, which carries its own text, so the field's
    // label is set separately.
    venda_.field("PAG").DisplayLabel = "PAG";
    venda_.cbcortesia = g.beside<ui::DbCheckBox>("", "CORTESIA");
    venda_.cbcortesia->setText("Cortesia");
    venda_.field("CORTESIA").DisplayLabel = "CORTESIA";
    venda_.cbCancelada = g.beside<ui::DbCheckBox>("", "CANCELADA");
    venda_.cbCancelada->setText("Cancelada");
    // Hidden but still created and bound, so code using cbCancelada finds a valid widget.
    venda_.cbCancelada->hide();
    venda_.field("CANCELADA").DisplayLabel = "CANCELADA";
    venda_.spconsvenda = g.add("", button("Consolidar", "spconsvenda"));
    venda_.sbNF = g.add("", button("Gera N.F.", "sbNF", "Gerar ou Abrir uma Nota Fiscal."));
    venda_.sbMovimento =
        g.add("", laterButton("Gera Mov.", "sbMovimento", "Gerar ou Abrir Movimento Financeiro."), true);
    venda_.pnNFe = g.add("", new QLabel("NFe não gerada", side));
    venda_.pnNFe->setObjectName("pnNFe");
    venda_.pnMovimento = g.add("", new QLabel("Movimentação Financeira não gerada", side), true);
    venda_.pnMovimento->setObjectName("pnMovimento");

    venda_.TabSheet2 = new QWidget;
    venda_.PageControl1->addTab(venda_.TabSheet2, "Parcelas da Movimentação");
    auto* il = new QHBoxLayout(venda_.TabSheet2);
    il->addWidget(new QLabel("Parcelas da movimentação\ngeradas a partir\ndesta venda", venda_.TabSheet2));
    venda_.sbApagaParc =
        laterButton("Excluir Parcelas", "sbApagaParc", "Excluir Parcelas Geradas na Movimentação");
    il->addWidget(venda_.sbApagaParc);
}

// Both sums and the button row go into one grid and share the row counter, so the order of the
// calls is the order on screen.
QWidget* SaleTotalsPanel::buildTotals(QWidget* p) {
    auto* w = new QWidget(p);
    auto* grid = new QGridLayout(w);
    int row = 0;
    // Reads as a subtraction: 100.00 without discount, less 10.00 of discount, gives 90.00.
    venda_.Monta_Soma(
        grid, row,
        {{"Vl. S/ Desc.", "VLSEM_DESC"}, {"Vl. Desc.", "VL_DESC"}, {"Vl. C/ Desc.", "VLCOM_DESC_PROD"}}, "-");
    // Starts from the first sum's result and reads as an addition: 90.00 plus 5.00 freight, 2.00
    // insurance and 3.00 other expenses gives a sale total of 100.00.
    venda_.Monta_Soma(grid, row,
                      {{"Vl. C/ Desc.", "VLCOM_DESC_PROD"},
                       {"Vl. Frete", "VL_FRETE"},
                       {"Vl. Seguro", "VL_SEGURO"},
                       {"Vl. Outras Desp.", "VL_OUTRASDESPESAS"},
                       {"Total Venda", "VLTOTAL"}},
                      "+");
    // Finds the edits by object name, which here is the field name, so it has to run after both
    // Monta_Soma calls; findChild returns null for a name that is not there. VLCOM_DESC_PROD is
    // part of both sums, so this lookup could not tell its two edits apart.
    auto find = [w](const QString& name) { return w->findChild<ui::DbCurrencyEdit*>(name); };
    venda_.edVlDesc = find("VL_DESC");
    venda_.edVlFrete = find("VL_FRETE");
    venda_.edVlSeguro = find("VL_SEGURO");
    venda_.edVlOutras = find("VL_OUTRASDESPESAS");
    venda_.edVlTotal = find("VLTOTAL");

    // The header amounts are the lines' shares: typed here, spread over the lines.
    auto* buttons = new QHBoxLayout;
    venda_.sb_vldesc = button("Desc.", "sb_vldesc", "Insere Vl. Desc.");
    venda_.sb_vlfrete = button("Frete", "sb_vlfrete", "Insere Vl. Frete");
    venda_.sb_vlseguro = button("Seguro", "sb_vlseguro", "Insere Vl. Seguro");
    venda_.sb_vloutras = button("Outras", "sb_vloutras", "Insere Vl. Outras Despesas");
    const QString semLinhas = "Deve possuir itens de Relação de produtos de venda!!!";
    // Ties a button to the edit it serves and to the column that is spread over TBL_ITENS_VENDA by
    // CHVENDA. The edits must already have been found above, as their pointers are copied into the
    // table here.
    const struct {
        QPushButton* botao;
        ui::DbCurrencyEdit* campo;
        TFCadVenda::Rateio r;
    } rateios[] = {
        {venda_.sb_vldesc,
         venda_.edVlDesc,
         {"vldesc", "VL_DESC", "Vl. Desc.", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
        {venda_.sb_vlfrete,
         venda_.edVlFrete,
         {"vlfrete", "VL_FRETE", "Vl. Frete", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
        {venda_.sb_vlseguro,
         venda_.edVlSeguro,
         {"vlseguro", "VL_SEGURO", "Vl. Seguro", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
        {venda_.sb_vloutras,
         venda_.edVlOutras,
         {"vloutras", "VL_OUTRASDESPESAS", "Vl. Outras Desp.", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
    };
    for (const auto& r : rateios) {
        venda_.Liga_Rateio(r.botao, r.campo, "TFCadDescVenda", r.r);
        buttons->addWidget(r.botao);
    }
    buttons->addStretch();
    // A column span of -1 stretches the buttons to the grid's right edge, however many columns the
    // sums used.
    grid->addLayout(buttons, row++, 0, 1, -1);

    grid->addWidget(new QLabel("Total Venda", w), row, 0);
    venda_.edTotalVenda = new ui::DbCurrencyEdit(w);
    venda_.edTotalVenda->setObjectName("edTotalVenda");
    // A second view of VLTOTAL, larger and read-only. Its object name differs from the field name,
    // so it is not confused with the edit inside the sum, which find("VLTOTAL") returned.
    venda_.edTotalVenda->bind(&venda_.qryTabela, "VLTOTAL");
    TFCadVenda::Somente_Leitura(venda_.edTotalVenda);
    venda_.edTotalVenda->setStyleSheet(
        "QLineEdit { background: blue; color: white; font-size: 14pt; font-weight: bold; }");
    grid->addWidget(venda_.edTotalVenda, row, 1, 1, 3);
    return w;
}
