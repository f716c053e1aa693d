/*
 * Lays out the remaining options: order copies and notes, the birthday reminder, report texts, and
 * print and discount limits. The inputs belong to the editor's members, and those not offered to
 * the user are created and then hidden, so the editor can use them like the others. The only
 * behaviour added here links the reminder's "Sim" button to its box of days.
 */
#include "ConfiguracaoSistemaOutras.h"

#include "ConfiguracaoSistemaCampos.h"
#include "ConfiguracaoSistemaU.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace configuracao_sistema;

ConfiguracaoSistemaOutras::ConfiguracaoSistemaOutras(TFConfiguracao* e) {
    auto* form = new QFormLayout(this);
    e->rgOSduasVias = new RadioChoice(" Imprimir O.S. em duas vias? ", simNao());
    form->addRow(e->rgOSduasVias);
    e->edObsOS = new QLineEdit;
    form->addRow("Observação para O.S.", e->edObsOS);
    e->edObsOrc = new QLineEdit;
    form->addRow("Observação para Orçamento de O.S.", e->edObsOrc);

    auto* gbLembAniv = new QGroupBox(" Ulizar Lembrete de Aniversariantes? ");
    auto* lemb = new QHBoxLayout(gbLembAniv);
    // Both buttons end up with the group box as parent, which is what makes them exclude each
    // other.
    e->rbLembAnivSim = new QRadioButton("Sim");
    e->rbLembAnivNao = new QRadioButton("Não");
    lemb->addWidget(e->rbLembAnivSim);
    lemb->addWidget(e->rbLembAnivNao);
    e->pnDias = new QWidget;
    auto* dias = new QHBoxLayout(e->pnDias);
    dias->setContentsMargins(0, 0, 0, 0);
    e->lbDiasAntecedencia = new QLabel("Com");
    e->ceDiasAntecedencia = numberEdit(false, "Dias de Antecedência");
    e->ceDiasAntecedencia->setMaximumWidth(60);
    dias->addWidget(e->lbDiasAntecedencia);
    dias->addWidget(e->ceDiasAntecedencia);
    dias->addWidget(new QLabel("dias de Antecedência"));
    lemb->addWidget(e->pnDias);
    lemb->addStretch();
    // toggled fires only when the state changes. Until "Sim" is first switched, the panel keeps
    // the enabled state it was created with, even if "Não" is checked.
    connect(e->rbLembAnivSim, &QRadioButton::toggled, e->pnDias, &QWidget::setEnabled);
    // clicked, unlike toggled, isn't emitted by setChecked, so loading the settings doesn't move
    // the focus.
    connect(e->rbLembAnivSim, &QRadioButton::clicked, e, [e, this] {
        // Focus goes to the days only while this page is the one on display in pcConfig.
        if (e->pcConfig->currentWidget() == this) e->ceDiasAntecedencia->setFocus();
    });
    form->addRow(gbLembAniv);

    e->edTextoRodape = new QLineEdit;
    form->addRow("Texto do Rodapé dos Relatórios", e->edTextoRodape);
    e->edSlogan = new QLineEdit;
    form->addRow("Slogan para Orçamentos de Vendas", e->edSlogan);
    e->edComentario = new QLineEdit;
    form->addRow("Comentáios para Orçamentos de Vendas", e->edComentario);
    // Hidden after their rows exist, because labelForField finds a caption only for an input
    // already in the form; each caption is hidden separately.
    for (QLineEdit* edit : {e->edSlogan, e->edComentario}) {
        edit->hide();
        form->labelForField(edit)->hide();
    }

    e->gbQtdMaxImp = new QGroupBox(" Qtd. Máxima de Impressão ");
    auto* qtd = new QFormLayout(e->gbQtdMaxImp);
    e->ceMaxImpOrc = numberEdit(false, "Qtd. Máxima de Impressão - Orçamento");
    qtd->addRow("Orçamento", e->ceMaxImpOrc);
    e->ceMaxImpOS = numberEdit(false, "Qtd. Máxima de Impressão - O.S.");
    qtd->addRow("O.S.", e->ceMaxImpOS);
    e->gbDescMax = new QGroupBox(" Desconto Máximo para Orçamentos/O.S. (%) ");
    auto* desc = new QFormLayout(e->gbDescMax);
    // The discounts take up to two decimal places, such as "12,5", while the print counts above
    // take whole numbers only.
    e->ceDescMaxServ = numberEdit(true, "Desconto Máximo - Serviços");
    desc->addRow("Serviços", e->ceDescMaxServ);
    e->ceDescMaxProd = numberEdit(true, "Desconto Máximo - Produtos");
    desc->addRow("Produtos", e->ceDescMaxProd);
    e->ceDescMaxFinal = numberEdit(true, "Desconto Máximo - Desc. Final");
    desc->addRow("Desc. Final", e->ceDescMaxFinal);
    // Hiding the group is enough to hide its inputs and captions.
    for (QGroupBox* g : {e->gbQtdMaxImp, e->gbDescMax}) {
        form->addRow(g);
        g->hide();
    }
}
