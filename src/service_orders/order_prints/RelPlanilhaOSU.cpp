/*
 * Builds the options panel of a print form: a printer type, of which only the first choice can be
 * taken, and a number of copies from 1 to 99.
 */
#include "RelPlanilhaOSU.h"

#include "RadioChoice.h"

#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>

TFRelPlanilhaOS::TFRelPlanilhaOS() {
    setObjectName("FRelPlanilhaOS");
    setWindowTitle("Imprimir O.S. para Anotações");
    Tag = kScreen;
    // Panel1 owns the layout and the copies box, so nothing is deleted here.
    auto* form = new QFormLayout(Panel1);
    rgImpressao = new RadioChoice("Tipo de Impressão", {"Matricial", "A Jato"}, Panel1);
    rgImpressao->setObjectName("rgImpressao");
    rgImpressao->setIndex(0);
    rgImpressao->button(1)->setEnabled(false);
    edCopias = new QSpinBox(Panel1);
    edCopias->setObjectName("edCopias");
    edCopias->setRange(1, 99);
    edCopias->setValue(1);
    form->addRow(rgImpressao);
    form->addRow("Qtd. de Cópias", edCopias);
}
