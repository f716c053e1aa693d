/*
 * Lays out three blocks side by side, for services, products and the budget's total, and hands the
 * inputs and buttons it makes to the editor's members. The amount boxes are built first through
 * Monta_Soma; later steps find them among the panel's children by column name, to tie each
 * spreading button to its amount and to fill the editor's pointers. That order has to be kept. The
 * panel adds nothing up itself.
 */
#include "BudgetTotalsPanel.h"

#include "CadOrcamentoU.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "FieldGrid.h"
#include "LookupFieldU.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

BudgetTotalsPanel::BudgetTotalsPanel(TFCadOrcamento& orc, QWidget* parent) : QWidget(parent) {
    setObjectName("pnTotais");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    // Every amount comes from the database.
    auto* gbServicos = new QGroupBox("Serviços", this);
    row->addWidget(gbServicos, 2);
    auto* gs = new QGridLayout(gbServicos);
    int r = 0;
    // `r` is the row in the current grid, handed to Monta_Soma and set back to 0 for each new
    // grid. The sign says how the amounts read: 100.00 less a discount of 10.00 gives 90.00.
    orc.Monta_Soma(gs, r,
                   {{"Vl.Serv. S/Desc.", "VLSERVICO"},
                    {"Vl. Desc.", "VL_DESC_SERV"},
                    {"Vl. Total Serv.", "VLTOTAL_SERV"}},
                   "-");
    orc.sb_vldesc_serv = TFCadOrcamento::button("Desc.", "sb_vldesc_serv", "Insere Vl. Desc.");
    gs->addWidget(orc.sb_vldesc_serv, r, 2);

    auto* gbProdutos = new QGroupBox("Produtos", this);
    row->addWidget(gbProdutos, 5);
    auto* gp = new QGridLayout(gbProdutos);
    r = 0;
    orc.Monta_Soma(gp, r,
                   {{"Vl.Prod. S/Desc.", "VLPECA"},
                    {"Vl. Desc.", "VL_DESC_PECA"},
                    {"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"}},
                   "-");
    // Starts again from the discounted value that ended the previous sum, so the two read on:
    // 200.00 - 20.00 = 180.00, then 180.00 + 15.00 + 5.00 + 0.00 = 200.00.
    orc.Monta_Soma(gp, r,
                   {{"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"},
                    {"Vl. Frete", "VL_FRETE"},
                    {"Vl. Seguro", "VL_SEGURO"},
                    {"Vl.Outras Desp.", "VL_OUTRASDESPESAS"},
                    {"Vl Total Prod.", "VLTOTAL_PROD"}},
                   "+");
    auto* spread = new QHBoxLayout;
    orc.sb_vldesc_prod = TFCadOrcamento::button("Desc.", "sb_vldesc_prod", "Insere Vl. Desc.");
    orc.sb_vlfrete = TFCadOrcamento::button("Frete", "sb_vlfrete", "Insere Vl. Frete");
    orc.sb_vlseguro = TFCadOrcamento::button("Seguro", "sb_vlseguro", "Insere Vl. Seguro");
    orc.sb_vloutras = TFCadOrcamento::button("Outras", "sb_vloutras", "Insere Vl. Outras Despesas");
    for (QPushButton* b : {orc.sb_vldesc_prod, orc.sb_vlfrete, orc.sb_vlseguro, orc.sb_vloutras})
        spread->addWidget(b);
    spread->addStretch();
    gp->addLayout(spread, r, 0, 1, -1);

    // The header amounts are the lines' shares: typed here, spread over the lines.
    const QString semServicos = "Deve possuir itens de Relação de serviços do orçamento!!!";
    const QString semPecas = "Deve possuir itens de Relação de peças do orçamento!!!";
    // Each entry joins a button to the header column it sets, the line table that takes the
    // shares, that table's budget column and the message about missing lines. Services have just a
    // discount; freight, insurance and other expenses are spread over the parts.
    const struct {
        QPushButton* botao;
        TFCadOrcamento::Rateio r;
    } rateios[] = {
        {orc.sb_vldesc_serv,
         {"vldesc_serv", "VL_DESC_SERV", "Vl. Desc. Serv.", "TBL_SERVICO_OR", "CHORCAMENTO", semServicos}},
        {orc.sb_vldesc_prod,
         {"vldesc_prod", "VL_DESC_PECA", "Vl. Desc. Prod.", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
        {orc.sb_vlfrete, {"vlfrete", "VL_FRETE", "Vl. Frete", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
        {orc.sb_vlseguro, {"vlseguro", "VL_SEGURO", "Vl. Seguro", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
        {orc.sb_vloutras,
         {"vloutras", "VL_OUTRASDESPESAS", "Vl. Outras Desp.", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
    };
    // The box is looked up by the entry's column name, so a column renamed in a sum above must be
    // renamed in its entry too.
    for (const auto& x : rateios)
        orc.Liga_Rateio(x.botao, findChild<QWidget*>(x.r.coluna), "TFCadDescorcamento", x.r);

    auto* side = new QWidget(this);
    row->addWidget(side, 3);
    auto* gt = new QGridLayout(side);
    r = 0;
    orc.Monta_Soma(gt, r,
                   {{"Vl. Total Serv.", "VLTOTAL_SERV"},
                    {"Vl Total Prod.", "VLTOTAL_PROD"},
                    {"Total Orçamento", "VLTOTAL"}},
                   "+");
    FieldGrid g(new QWidget(side), &orc.qryTabela);
    gt->addWidget(g.body(), r++, 0, 1, -1);
    orc.edCondPag = g.add("Cond. de Pag.", new TLookupField(g.body()));
    orc.cbcortesia = g.beside<ui::DbCheckBox>("", "CORTESIA");
    orc.cbcortesia->setText("Cortesia");
    orc.field("CORTESIA").DisplayLabel = "CORTESIA";
    orc.sbconvos = TFCadOrcamento::pending("Conv. O.S.", "sbconvos", "Converter o orçamento em O.S.");
    gt->addWidget(orc.sbconvos, r++, 0, 1, -1);

    // The search goes through all descendants and matches the whole name, so "VLTOTAL" does not
    // hit VLTOTAL_SERV. The columns fetched here each stand in one sum; VLCOM_DESC_PROD,
    // VLTOTAL_SERV and VLTOTAL_PROD stand in two, so a search by name could not tell their boxes
    // apart.
    auto find = [this](const QString& name) { return findChild<ui::DbCurrencyEdit*>(name); };
    orc.edVlDescServ = find("VL_DESC_SERV");
    orc.edVlDescPeca = find("VL_DESC_PECA");
    orc.edVlFrete = find("VL_FRETE");
    orc.edVlSeguro = find("VL_SEGURO");
    orc.edVlOutras = find("VL_OUTRASDESPESAS");
    orc.edVlTotal = find("VLTOTAL");
    orc.edVlTotal->setStyleSheet(
        "QLineEdit { background: blue; color: white; font-size: 14pt; font-weight: bold; }");
}
