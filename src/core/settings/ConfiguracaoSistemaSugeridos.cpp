/*
 * Lays out the suggested defaults: commission, service tax rate, quote validity and the quote's
 * standard text. Percentages allow decimals, the validity in days doesn't. Hidden groups still
 * hold real inputs that the editor can fill and read.
 */
#include "ConfiguracaoSistemaSugeridos.h"

#include "ConfiguracaoSistemaCampos.h"
#include "ConfiguracaoSistemaU.h"
#include "GlobaisU.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace configuracao_sistema;

ConfiguracaoSistemaSugeridos::ConfiguracaoSistemaSugeridos(TFConfiguracao* e) {
    auto* col = new QVBoxLayout(this);
    // Termo_Profissional is read while the page is being built, so a later change to it doesn't
    // reach these captions.
    e->edPorcServMec = numberEdit(true, "Porc. Serv. " + Termo_Profissional + ".");
    e->gbPorcServMec = boxed("Porc. Serv. " + Termo_Profissional + ".", e->edPorcServMec, "%");
    e->gbPorcServMec->hide();
    col->addWidget(e->gbPorcServMec);
    e->rgAgrupaComissao =
        new RadioChoice(" Agrupar comissão no " + Termo_Profissional + " Princ.?", simNao());
    col->addWidget(e->rgAgrupaComissao);
    e->edPorcISS = numberEdit(true, "Porc. ISS");
    col->addWidget(boxed(" Porc. ISS ", e->edPorcISS, "%"));
    e->ceValidadeOrc = numberEdit(false, "Validade p/ Orçamentos");
    col->addWidget(boxed(" Validade p/ Orçamentos ", e->ceValidadeOrc, "dias"));
    e->mmScriptOrcamento = new QPlainTextEdit;
    // QPlainTextEdit has no length limit of its own, so the text is cut to 100 characters after
    // each change. With 105 characters, setPlainText leaves 100 and fires textChanged again; that
    // second pass finds nothing over the limit, and the chain ends.
    connect(e->mmScriptOrcamento, &QPlainTextEdit::textChanged, e, [e] {
        const QString t = e->mmScriptOrcamento->toPlainText();
        if (t.size() > 100) e->mmScriptOrcamento->setPlainText(t.left(100));
    });
    e->gbScriptOrcamento = boxed(" Script padrão para Orçamento: ", e->mmScriptOrcamento);
    // The group is hidden rather than the text box, so that no empty titled frame remains.
    e->gbScriptOrcamento->hide();
    col->addWidget(e->gbScriptOrcamento);
    e->rgImprimeObs = new RadioChoice("Habilitar Impressão do campo Obs da tela de Contatos?", simNao());
    e->rgImprimeObs->hide();
    col->addWidget(e->rgImprimeObs);
    col->addStretch();
}
