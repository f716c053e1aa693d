/*
 * Supplies the shared parts of the financial report dialogs: rows of choices stacked in one grid,
 * and the run that opens the query and shows the preview. The rows take their place from nextRow,
 * so the order of the calls is the order on the panel.
 */
#include "RelatorioFinanceiroDialogo.h"

#include "GeralU.h"
#include "RadioChoice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

void RelatorioFinanceiroDialogo::addPeriodoSempre(const QString& rotulo) {
    rgPeriodo->setIndex(1);
    rgPeriodo->hide();
    auto* periodo = new QWidget(Panel1);
    auto* pl = new QHBoxLayout(periodo);
    pl->setContentsMargins(0, 0, 0, 0);
    edDataInicial->setParent(periodo);
    edDataFinal->setParent(periodo);
    pl->addWidget(new QLabel(rotulo, periodo));
    pl->addWidget(edDataInicial);
    pl->addWidget(new QLabel("a", periodo));
    pl->addWidget(edDataFinal);
    pl->addStretch(1);
    grid->addWidget(periodo, nextRow++, 0, 1, 2);
}

RadioChoice* RelatorioFinanceiroDialogo::addRadio(const QString& titulo, const QStringList& itens,
                                                  const QString& nome) {
    auto* rg = new RadioChoice(titulo, itens, Panel1);
    rg->setObjectName(nome);
    rg->setIndex(0);
    grid->addWidget(rg, nextRow++, 0, 1, 2);
    return rg;
}

// Takes a function instead of a finished form, so the printout is created only once the query is
// open and has rows.
void RelatorioFinanceiroDialogo::visualiza(const RelatorioFinanceiroSql& q,
                                           const std::function<TForm*()>& impressao) {
    // Closes the query on every way out: no rows, preview ended, or an exception.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha{qryPrincipal};
    qryPrincipal.Close();
    q.applyTo(qryPrincipal);
    qryPrincipal.Open();
    if (qryPrincipal.IsEmpty()) {
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
        return;
    }
    Abre_Form(impressao(), 3);
}
