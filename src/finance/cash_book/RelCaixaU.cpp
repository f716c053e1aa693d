/*
 * Asks for a period and a kind of report, runs the period's query and passes it, still open, to
 * the printed cash book. FormShow proposes the dates, spOkClick reads them back from the two
 * boxes, and the same rows serve both kinds; only the flag given to TFImpCaixa differs.
 */
#include "RelCaixaU.h"

#include "Clock.h"
#include "GeralU.h"
#include "ImpCaixaU.h"
#include "OrderReportDialog.h"
#include "RadioChoice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Both ends of the period are included. The inner join starts from the lines, so a sheet without
// lines is absent even from the synthetic report. The order by day keeps each day's rows together
// for the report's groups, which break on DATA.
const QString kLinhasPeriodoCaixa =
    "select M.DESCRICAO, M.TIPO, M.VALOR, C.DATA, C.ENTRADADIA, C.SAIDADIA, C.SALDOANTERIOR\n"
    "from TBL_MOVCAIXA M\n"
    "Inner Join  TBL_CAIXA C on (C.DATA = M.ChData)\n"
    "Where (C.DATA >= :dtInicio AND C.DATA <= :dtFinal)\n"
    "Order By C.Data";

} // namespace

TFRelCaixa::TFRelCaixa() {
    setObjectName("FRelCaixa");
    setWindowTitle("Relatório de Caixa Diário");
    Tag = kScreen;

    auto* grid = new QGridLayout(Panel1);
    auto* periodo = new QGroupBox(" Período de Movimentações ", Panel1);
    auto* pl = new QHBoxLayout(periodo);
    edDataInicio = OrderReportDialog::dateInput(periodo, "edDataInicio");
    edDataFinal = OrderReportDialog::dateInput(periodo, "edDataFinal");
    pl->addWidget(edDataInicio);
    pl->addWidget(new QLabel("a", periodo));
    pl->addWidget(edDataFinal);
    pl->addStretch(1);
    grid->addWidget(periodo, 0, 0);

    rgTipo = new RadioChoice(" Tipo de Relatório ", {"Sintético", "Analítico"}, Panel1);
    rgTipo->setObjectName("rgTipo");
    rgTipo->setIndex(0);
    grid->addWidget(rgTipo, 1, 0);
}

void TFRelCaixa::FormShow() {
    TFRelModelo::FormShow();
    const QDate hoje = os::Clock::today();
    // Opened on 17 May 2024, the form proposes 01/05/2024 to 17/05/2024. The dates are set again
    // whenever the form is shown.
    edDataInicio->setText(QDate(hoje.year(), hoje.month(), 1).toString("dd/MM/yyyy"));
    edDataFinal->setText(hoje.toString("dd/MM/yyyy"));
}

void TFRelCaixa::spOkClick() {
    QDate inicio, fim;
    // Dates that are not accepted leave before the query is touched.
    if (!OrderReportDialog::typedDates(edDataInicio, edDataFinal, inicio, fim)) return;
    // The guard closes the query on each way out after this point, including an exception. It must
    // outlive Abre_Form, because the report reads its rows from this query.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha{qryPrincipal};
    qryPrincipal.Close();
    qryPrincipal.setSQL(kLinhasPeriodoCaixa);
    qryPrincipal.ParamByName("dtInicio").setValue(inicio);
    qryPrincipal.ParamByName("dtFinal").setValue(fim);
    qryPrincipal.Open();
    if (qryPrincipal.IsEmpty()) {
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
        return;
    }
    // Index 0 is "Sintético", the order given to rgTipo in the constructor.
    Abre_Form(createForm<TFImpCaixa>(this, &qryPrincipal, rgTipo->index() == 0), 3);
}

void TFRelCaixa::spCancelaClick() {
    TFRelModelo::spCancelaClick();
    qryPrincipal.Close();
}
