/*
 * Builds the page and adds it to `abas`, which becomes its parent. The payment condition and kind
 * are shown locked, while the memo under them stays open to typing. The condition's name box is
 * unbound and left in `edNomeCondPag` for other code to fill.
 */
#include "NfeInfAdicionais.h"

#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "NfeCampos.h"
#include "Query.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>

NfeInfAdicionais::NfeInfAdicionais(QTabWidget* abas, db::Query& nota) {
    setObjectName("tsInfAdicionais");
    abas->addTab(this, "Faturas / Cond.Pag. / Inf. Adicionais");
    const NfeCampos campos(nota);
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(2);
    NfeCampos::rotulo(g, this, "Cond. de Pagamento", 0, 0);
    g->addWidget(NfeCampos::leitura(campos.edit(this, "CHCONDPAG")), 1, 0);
    edNomeCondPag = NfeCampos::nome(this, "edNomeCondPag");
    g->addWidget(edNomeCondPag, 1, 1, 1, 2);
    auto* pagamento = new ui::DbRadioGroup(
        " Pagamento ", {QString::fromUtf8("Pagamento à Vista"), QString::fromUtf8("Pagamento à Prazo")},
        {"0", "1"}, 2, this);
    pagamento->setObjectName("TIPO_PAG_B05");
    pagamento->bind(&nota, "TIPO_PAG_B05");
    // The link is locked as well as the widget disabled, as leitura() does not take a radio group.
    pagamento->link().setReadOnly(true);
    pagamento->setEnabled(false);
    g->addWidget(pagamento, 0, 3, 2, 1);
    NfeCampos::rotulo(g, this, QString::fromUtf8("Informações Complementares de interesse do Contribuinte"),
                      2, 0);
    g->addWidget(campos.memo(this, "INFCLP_Z03", false), 3, 0, 1, 4);
}
