/*
 * Builds the page of retained taxes from one table of columns and captions. The table is walked
 * twice: first to caption the query's fields, then to create the inputs, so both show the same
 * text.
 */
#include "NfeRetencoes.h"

#include "DbCurrencyEdit.h"
#include "NfeCampos.h"
#include "Query.h"

#include <QGridLayout>
#include <QTabWidget>

namespace {

const NfeValor kNfeRetencoes[] = {{"VRETPIS_W24", "Vl. Retido de PIS"},
                                  {"VRETCOFINS_W25", "Vl. Retido de COFINS"},
                                  {"VRETCSLL_W26", "Vl. Retido de CSLL"},
                                  {"VBCIRRF_W27", "BC do IRRF"},
                                  {"VIRRF_W28", "Vl. Retido do IRRF"},
                                  {"VBCRETPREV_W29", "BC da Retenção da Previdência Social"},
                                  {"VRETPREV_W30", "Vl. da Retenção da Previdência Social"}};

} // namespace

NfeRetencoes::NfeRetencoes(QTabWidget* abas, db::Query& nota) {
    setObjectName("tsRetencoes");
    abas->addTab(this, QString::fromUtf8("Gr. de Retenções de Tributos"));
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(2);
    // Messages built from a field's DisplayLabel then name it as the page does. The query must
    // already know these columns.
    for (const NfeValor& r : kNfeRetencoes)
        nota.FieldByName(r.campo).DisplayLabel = QString::fromUtf8(r.rotulo);
    // Seven inputs, four to a row, take rows 0 to 3, which is why row 4 gets the stretch.
    edRetencoes = NfeCampos(nota).valores(g, this, kNfeRetencoes, 4, false);
    g->setRowStretch(4, 1);
}
