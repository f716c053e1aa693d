/*
 * Builds the lower tabs of the service order editor, with its totals, payment data, movement and
 * NF-e controls, and keeps them enabled according to the order's state. The constructor creates
 * the widgets and stores them in the editor. setUpMovement and setUpNFe then attach the objects
 * that work the buttons, so they must come after it. shown applies what depends on the user's
 * group type, while applyRules applies what depends on the order itself.
 */
#include "ServiceOrderMoneyPages.h"

#include "CadOSU.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeraNFeOrigem.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "MovementHandOff.h"
#include "MovementHistory.h"
#include "ServiceOrderDeletion.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Not run here: setUpNFe hands the text over as linhasSql, so the parameter name :DOC is part of
// what GeraNFeOrigem expects.
const QString kLinhasNFe = "select CHPRODUTO from TBL_PECA where CHOS = :DOC order by CODIGO";

} // namespace

// Fills `p` with two tabs. The totals and the payment side share pnTotais, so hiding that one
// frame in shown empties the whole first tab.
ServiceOrderMoneyPages::ServiceOrderMoneyPages(TFCadOS& editor, QWidget* p) : QObject(&editor), os_(editor) {
    os_.PageControl2 = new QTabWidget(p);
    os_.PageControl2->setObjectName("PageControl2");
    p->layout()->addWidget(os_.PageControl2);
    auto* mov = new QWidget;
    os_.PageControl2->addTab(mov, "Movimentação / Totalização");
    // One margin around the totals, not one per nested panel: the page shows whole at the opening size.
    auto* l = new QVBoxLayout(mov);
    l->setContentsMargins(4, 4, 4, 4);
    os_.pnTotais = new QFrame(mov);
    os_.pnTotais->setObjectName("pnTotais");
    l->addWidget(os_.pnTotais);
    auto* pl = new QHBoxLayout(os_.pnTotais);
    pl->setContentsMargins(0, 0, 0, 0);
    // The stretch factors 3 here and 2 for the side panel give the totals about three fifths of
    // the width.
    pl->addWidget(buildTotals(os_.pnTotais), 3);

    auto* side = new QWidget(os_.pnTotais);
    pl->addWidget(side, 2);
    FieldGrid g(side, &os_.qryTabela);
    os_.cbcortesia = g.field<ui::DbCheckBox>("", "CORTESIA");
    os_.cbcortesia->setText("Cortesia");
    os_.cbPag = g.field<ui::DbCheckBox>("", "PAG");
    os_.cbPag->setText("Pagou?");
    // The check boxes carry their own text and get an empty grid caption, so the field's label is
    // set by hand.
    os_.field("PAG").DisplayLabel = "PAG";
    os_.edDataPag = g.beside<ui::DbDateEdit>("Dt. Pagamento", "DATAPAG");
    os_.cbCancelada = g.field<ui::DbCheckBox>("", "CANCELADA");
    os_.cbCancelada->setText("Cancelada");
    os_.cbCancelada->hide();
    os_.field("CANCELADA").DisplayLabel = "CANCELADA";
    os_.edCondPag = g.add("Cond. de Pag.", new TLookupField(side));
    os_.sbNF = g.add("", TFCadOS::laterButton("Gera N.F.", "sbNF"));
    os_.sbMovimento = g.add("", TFCadOS::laterButton("Gera Mov.", "sbMovimento"), true);
    os_.sbMovimento->setToolTip("Gerar ou Abrir Movimento Financeiro.");
    os_.pnNFe = g.add("", new QLabel("NFe não gerada", side));
    os_.pnNFe->setObjectName("pnNFe");
    os_.pnMovimento = g.add("", new QLabel("Movimentação Financeira não gerada", side), true);
    os_.pnMovimento->setObjectName("pnMovimento");
    // The order's total beside its payment: below the parts' sums it would fall under the editor's fold.
    auto* total = new QWidget(side);
    total->setObjectName("pnTotalOS");
    auto* totalGrid = new QGridLayout(total);
    totalGrid->setContentsMargins(0, 0, 0, 0);
    int linha = 0;
    // Adds up the two final results of the totals panel: services of 450 and products of 325 show
    // a "Total O.S" of 775.
    os_.Monta_Soma(
        totalGrid, linha,
        {{"Vl. Total Serv.", "VLTOTAL_SERV"}, {"Vl. Total Prod.", "VLTOTAL_PROD"}, {"Total O.S", "VLTOTAL"}},
        "+");
    g.add("", total);
    // Relies on Monta_Soma naming each edit after its column. Searching under `total` alone picks
    // the edit in this panel, and the styling below needs it to be found.
    os_.edVlTotal = total->findChild<ui::DbCurrencyEdit*>("VLTOTAL");
    os_.edVlTotal->setStyleSheet(
        "QLineEdit { background: blue; color: white; font-size: 14pt; font-weight: bold; }");

    os_.TabSheet2 = new QWidget;
    os_.PageControl2->addTab(os_.TabSheet2, "Parcelas da Movimentação");
    auto* tl = new QHBoxLayout(os_.TabSheet2);
    tl->addWidget(new QLabel("Parcelas da movimentação\ngeradas a partir\ndesta O.S.", os_.TabSheet2));
    os_.sbApagaParc = TFCadOS::laterButton("Excluir Parcelas", "sbApagaParc");
    os_.sbApagaParc->setToolTip("Excluir Parcelas Geradas na Movimentação");
    tl->addWidget(os_.sbApagaParc);
}

// Lays out the service and product sums, then the buttons that spread a header amount over the
// lines. It returns the panel for the constructor to place, and fills the editor's edit and button
// members on the way.
QWidget* ServiceOrderMoneyPages::buildTotals(QWidget* p) {
    auto* w = new QWidget(p);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    // One counter runs through the titles, the sums and the button row, so the order of the calls
    // below is the order on screen.
    int row = 0;
    // one sum per line: a − b = c, or a + b + ... = total
    auto sum = [&](const QList<std::pair<QString, QString>>& terms, const QString& sign) {
        os_.Monta_Soma(grid, row, terms, sign);
    };
    auto title = [&](const QString& caption) {
        grid->addWidget(new QLabel("<b>" + caption + "</b>", w), row++, 0);
    };
    title("Serviços");
    sum({{"Vl.Serv. S/Desc.", "VLSERVICO"},
         {"Vl. Desc.", "VL_DESC_SERV"},
         {"Vl. Total Serv.", "VLTOTAL_SERV"}},
        "-");
    title("Produtos");
    sum({{"Vl.Prod. S/Desc.", "VLPECA"},
         {"Vl. Desc.", "VL_DESC_PECA"},
         {"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"}},
        "-");
    // The discounted value is repeated as the first term so that the line can be read alone: 300 -
    // 20 = 280 above, then 280 + 30 + 5 + 10 = 325 here.
    sum({{"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"},
         {"Vl. Frete", "VL_FRETE"},
         {"Vl. Seguro", "VL_SEGURO"},
         {"Vl.Outras Desp.", "VL_OUTRASDESPESAS"},
         {"Vl. Total Prod.", "VLTOTAL_PROD"}},
        "+");
    // The header amounts are the lines' shares: typed here, spread over the lines.
    auto* rateio = new QHBoxLayout;
    auto spreadButton = [&](const char* caption, const char* name, const char* hint) {
        auto* b = new QPushButton(caption, w);
        b->setObjectName(name);
        b->setToolTip(hint);
        // Without a focus policy the button takes no focus on a click or by Tab, so the cursor
        // stays in the field where the user was.
        b->setFocusPolicy(Qt::NoFocus);
        rateio->addWidget(b);
        return b;
    };
    os_.sb_vldesc_serv = spreadButton("Desc. Serv.", "sb_vldesc_serv", "Insere Vl. Desc.");
    os_.sb_vldesc_prod = spreadButton("Desc. Prod.", "sb_vldesc_prod", "Insere Vl. Desc.");
    os_.sb_vlfrete = spreadButton("Frete", "sb_vlfrete", "Insere Vl. Frete");
    os_.sb_vlseguro = spreadButton("Seguro", "sb_vlseguro", "Insere Vl. Seguro");
    os_.sb_vloutras = spreadButton("Outras", "sb_vloutras", "Insere Vl. Outras Despesas");
    rateio->addStretch();
    // A column span of -1 stretches the button row to the right edge of the grid, however many
    // columns the sums used.
    grid->addLayout(rateio, row++, 0, 1, -1);
    // Works only after the sums have created the edits. Each of the five names looked up occurs in
    // one sum only; VLCOM_DESC_PROD, shown twice, could not be found this way without ambiguity.
    auto find = [w](const QString& name) { return w->findChild<ui::DbCurrencyEdit*>(name); };
    os_.edVlDescServ = find("VL_DESC_SERV");
    os_.edVlDescPeca = find("VL_DESC_PECA");
    os_.edVlFrete = find("VL_FRETE");
    os_.edVlSeguro = find("VL_SEGURO");
    os_.edVlOutras = find("VL_OUTRASDESPESAS");
    const QString semServicos = "Deve possuir itens de Relação de serviços da O.S!!!";
    const QString semPecas = "Deve possuir itens de Relação de peças da O.S!!!";
    // Ties each button and edit to the column it spreads and the table that receives the shares.
    // The service discount goes to TBL_SERVICO and the other four amounts to TBL_PECA; the last
    // text tells the user that the order needs such lines first.
    const struct {
        QPushButton* botao;
        QWidget* campo;
        TFCadOS::Rateio r;
    } rateios[] = {
        {os_.sb_vldesc_serv,
         os_.edVlDescServ,
         {"vldesc_serv", "VL_DESC_SERV", "Vl. Desc. Serv.", "TBL_SERVICO", "CHOS", semServicos}},
        {os_.sb_vldesc_prod,
         os_.edVlDescPeca,
         {"vldesc_prod", "VL_DESC_PECA", "Vl. Desc. Prod.", "TBL_PECA", "CHOS", semPecas}},
        {os_.sb_vlfrete, os_.edVlFrete, {"vlfrete", "VL_FRETE", "Vl. Frete", "TBL_PECA", "CHOS", semPecas}},
        {os_.sb_vlseguro,
         os_.edVlSeguro,
         {"vlseguro", "VL_SEGURO", "Vl. Seguro", "TBL_PECA", "CHOS", semPecas}},
        {os_.sb_vloutras,
         os_.edVlOutras,
         {"vloutras", "VL_OUTRASDESPESAS", "Vl. Outras Desp.", "TBL_PECA", "CHOS", semPecas}},
    };
    for (const auto& x : rateios)
        os_.Liga_Rateio(x.botao, x.campo, "TFCadDescos", x.r);
    return w;
}

// Describes the order to the shared movement hand-off and gives it the widgets it works with.
// edDtFaturamento is not created by this class, so the editor must have built it before this call.
void ServiceOrderMoneyPages::setUpMovement() {
    MovementHandOffConfig mov;
    mov.tela = 6;
    mov.origem = 1;
    mov.tipoDC = "C";
    mov.prefixoDoc = "OS-";
    mov.tabela = "TBL_OS";
    mov.recusaNFe = ServiceOrderDeletion::kComNFe;
    mov.documento = "da O.S.";
    // Evaluated when the hand-off asks for it, not now, so notes billed after the editor opened
    // still appear in the text.
    mov.historico = [this](int codigo) { return movement_history::Historico_OS(os_.Transacao(), codigo); };
    os_.Movimento = new MovementHandOff(&os_, mov, os_.sbMovimento, os_.sbApagaParc, os_.pnMovimento,
                                        os_.TabSheet2, {os_.edCondPag, os_.edDtFaturamento});
}

// Needs sbNF and pnNFe from the constructor. The two messages cover an order without a movement
// and an order without part lines, the latter judged by linhasSql.
void ServiceOrderMoneyPages::setUpNFe() {
    NFeRequestConfig nfe;
    nfe.tela = 6;
    nfe.semMovimento = "Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da O.S.!!!";
    nfe.linhasSql = kLinhasNFe;
    nfe.semLinhas = "Nenhum produto da venda inserido  - Deve ter ao menos um produto inserido na venda!!!";
    nfe.origem = "O";
    os_.NFe = new GeraNFeOrigem(&os_, nfe, os_.sbNF, os_.pnNFe);
}

// Group type "F" sees neither the totals nor the installments, and "U" sees the totals but not the
// installments. The tab is hidden rather than removed, so its widgets stay valid for the movement
// object.
void ServiceOrderMoneyPages::shown() {
    os_.pnTotais->setVisible(Tipo_Grupo != "F");
    os_.PageControl2->setTabVisible(os_.PageControl2->indexOf(os_.TabSheet2),
                                    Tipo_Grupo != "F" && Tipo_Grupo != "U");
    // The paid state belongs to the movement editor.
    os_.cbPag->setEnabled(false);
    os_.edDataPag->setEnabled(false);
    os_.cbCancelada->setEnabled(Tipo_Grupo != "U");
    os_.sbNF->setEnabled(FormRegistry::has(GeraNFeOrigem::kEditor));
}

// Has to be run again whenever the link, the courtesy mark or the total changes. An ordinary order
// of 150.00 without a movement has the button and the three fields enabled; once linked, the
// fields lock while the button stays, since it also opens the existing movement.
void ServiceOrderMoneyPages::applyRules() {
    const bool linked = TFCadOS::Chave_Valida(os_.Valor("CHCOD_MOVIMENTO")).isValid();
    const bool cortesia = os_.Valor("CORTESIA").toString() == "S";
    // The query's state is tested first, so the total is read only from a present row. A total of
    // zero keeps the movement button disabled.
    const bool hasTotal = os_.qryTabela.Active() && !os_.qryTabela.IsEmpty() &&
                          os_.qryTabela.FieldByName("VLTOTAL").AsMoney() > db::Money();
    os_.sbMovimento->setEnabled(hasTotal && !cortesia && FormRegistry::has("TFCadMovimento"));
    os_.cbcortesia->setEnabled(!linked);
    os_.edCondPag->setEnabled(!linked);
    os_.edDtFaturamento->setEnabled(!linked);
}

// Keeps the payment date in step with the paid mark. Outside editing it does nothing, so a click
// cannot alter a record that is merely shown.
void ServiceOrderMoneyPages::cbPagClick() {
    if (!os_.isEditing()) return;
    db::Field& data = os_.qryTabela.FieldByName("DATAPAG");
    if (os_.Valor("PAG").toString() == "S") {
        // A date already entered is kept; today's is only filled into an empty field.
        if (data.IsNull()) data.setValue(os::Clock::today());
    } else if (!data.IsNull()) {
        // An unpaid order keeps no payment date, and testing for null first avoids writing to a
        // field that is already empty.
        data.setValue(QVariant());
    }
}
