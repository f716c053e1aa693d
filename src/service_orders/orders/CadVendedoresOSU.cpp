/*
 * Sets up the window where the commission rows of one service order's sellers are typed, on
 * datasets lent by the order's editor. The constructor ties the grid and its row buttons to the
 * seller dataset and the footer to the order header, both held by reference, so the editor's
 * objects must outlive this window. FormShow then fills the list of sellers for the name column,
 * and FormCloseQuery settles a row still being edited before the window may go.
 */
#include "CadVendedoresOSU.h"

#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "FieldLink.h"
#include "GeralU.h"
#include "InlineRowsGrid.h"
#include "Prompter.h"
#include "RowButtons.h"
#include "ServiceOrderSellers.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A row counts as pending while the dataset is inserting or editing; FormCloseQuery asks its save
// question on that basis.
bool editingCadVendedoresOSU(const db::Query& q) {
    return q.State() == db::DataSetState::Insert || q.State() == db::DataSetState::Edit;
}
} // namespace

TFCadVendedoresOS::TFCadVendedoresOS(ServiceOrderSellers& sellers, db::Query& header)
    : sellers_(sellers), header_(header) {
    // the base's own record is the company row, opened and never changed
    setWindowTitle("Comissão Vendedores (O.S.)");
    Tag = 0;
    // This query serves the base class alone; the grid and the footer read the datasets passed in
    // by the editor.
    qryTabela.setSQL("select NOME, CODIGO from TBL_DADOS");
    upTabela.setTable("TBL_DADOS", {"CODIGO"});
    PanelBtn2->hide();
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    GRIDFUNCIONARIOS = new InlineRowsGrid(Panel2);
    GRIDFUNCIONARIOS->setObjectName("GRIDFUNCIONARIOS");
    GRIDFUNCIONARIOS->setQuery(&sellers.qryvendedoresitens);
    GRIDFUNCIONARIOS->setColumns({{"NOME", "Vendedor", 30},
                                  {"PERC_COMISSAO_PROD", "% Comissão Prod.", 10},
                                  {"VLTOTAL_PROD", "Vl. Total Prod.", 12},
                                  {"VL_COMISSAO_PROD", "Vl. Comissão Prod.", 12},
                                  {"PERC_COMISSAO_SERV", "% Comissão Serv.", 10},
                                  {"VLTOTAL_SERV", "Vl. Total Serv.", 12},
                                  {"VL_COMISSAO_SERV", "Vl. Comissão Serv.", 12},
                                  {"VL_COMISSAO", "Vl. Comissão Total", 12}});
    GRIDFUNCIONARIOS->setAmountColumns({"PERC_COMISSAO_PROD", "PERC_COMISSAO_SERV"});
    auto* strip = new QHBoxLayout;
    body->addLayout(strip);
    strip->addWidget(new QLabel("<b>Vendedores</b>", Panel2));
    Botoes = new RowButtons("sps_", sellers.qryvendedoresitens, GRIDFUNCIONARIOS, Panel2);
    // The key is read when the buttons call this, not when the window is built, so an order that
    // gets its key later is taken into account. Key 0 means there is no order yet.
    Botoes->active = [this] { return sellers_.orderKey() != 0; };
    strip->addWidget(Botoes, 1);
    body->addWidget(GRIDFUNCIONARIOS, 1);

    auto* footer = new QGridLayout;
    body->addLayout(footer);
    int col = 0;
    // Builds one footer sum and moves one column on. Captions go to row 0, boxes and signs to row
    // 1: the boxes land in columns 0, 2 and 4, with "+" in 1 and "=" in 3. The sums belong to the
    // order header, so both the data link and the widget are made read-only.
    auto sum = [&](const QString& caption, const char* field) {
        auto* e = new ui::DbCurrencyEdit(Panel2);
        e->setObjectName(field);
        e->bind(&header_, field);
        e->link().setReadOnly(true);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        footer->addWidget(new QLabel(caption, Panel2), 0, col);
        footer->addWidget(e, 1, col++);
        return e;
    };
    auto sign = [&](const QString& s) { footer->addWidget(new QLabel(s, Panel2), 1, col++); };
    edComissaoProd = sum("Vl Total Comissão Prod:", "VL_COMISSAO_PROD_VEND");
    sign("+");
    edComissaoServ = sum("Vl Total Comissão Serv:", "VL_COMISSAO_SERV_VEND");
    sign("=");
    edComissaoTotal = sum("Vl Total Comissão:", "VL_COMISSAO_TOTAL_VEND");
    resize(900, 360);
}

void TFCadVendedoresOS::FormShow() {
    TFCadSubModelo::FormShow();
    QList<InlineRowsGrid::Choice> choices;
    db::Query& vendedores = sellers_.qryvendedor;
    // Column 0 of the seller query is the key written to CHVENDEDOR and column 1 the name shown.
    // The loop leaves the query at its end; a closed query gives an empty list.
    if (vendedores.Active())
        for (vendedores.First(); !vendedores.Eof(); vendedores.Next())
            choices << InlineRowsGrid::Choice{vendedores.Fields(0).Value(), vendedores.Fields(1).AsString()};
    GRIDFUNCIONARIOS->setLookup("NOME", "CHVENDEDOR", choices);
    GRIDFUNCIONARIOS->setFocus();
}

bool TFCadVendedoresOS::FormCloseQuery() {
    db::Query& q = sellers_.qryvendedoresitens;
    // With nothing pending the base class decides about closing.
    if (!editingCadVendedoresOSU(q)) return TFCadSubModelo::FormCloseQuery();
    // Set to true only after Post or Cancel has returned, so an exception from either leaves it
    // false.
    bool close = false;
    runGuarded([&] {
        ui::Prompt p;
        p.title = "Salvar Registro";
        p.text = "Deseja Salvar as alterações?";
        p.icon = ui::PromptIcon::Question;
        p.buttons = {"Sim", "Não", "Cancelar"};
        p.defaultButton = 0;
        // Escape picks button 2, "Cancelar", which falls to the default branch: the row stays
        // pending and the window open.
        p.escapeButton = 2;
        switch (ui::Prompter::current().ask(p).button) {
        case 0:
            q.Post(); // a refused post keeps the window open
            close = true;
            break;
        case 1:
            q.Cancel();
            close = true;
            break;
        default:
            break;
        }
    });
    return close;
}
