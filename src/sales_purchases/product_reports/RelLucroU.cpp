/*
 * Previews the movement of one product or of all in a period, with the figures coming from the
 * stored procedure LUCRO_PRODUTO. FormShow sets the default period and fills the product list;
 * spOkClick checks the dates, passes the choices as parameters and hands the open query to
 * TFImpLucro. The dates also go to the print directly, apart from the query.
 */
#include "RelLucroU.h"

#include "Clock.h"
#include "ImpLucroU.h"
#include "LookupLists.h"
#include "ModuloU.h"
#include "PeriodBox.h"
#include "RadioChoice.h"
#include "ReportFigures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

TFRelLucro::TFRelLucro() : qryProduto(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FRelLucro");
    setWindowTitle("Demonstrativo de Movimentação de Produtos");
    Tag = kScreen;
    qryProduto.setSQL("select P.CODIGO, P.NOME  from TBL_PRODUTO P\norder by P.NOME ASC");

    auto* grid = new QGridLayout(Panel1);
    auto* faixa = new QLabel(" Período de Venda", Panel1);
    faixa->setObjectName("lbFaixa");
    grid->addWidget(faixa, 0, 0, 1, 4);
    dtInicio = PeriodBox::dateInput(Panel1, "dtInicio");
    dtFinal = PeriodBox::dateInput(Panel1, "dtFinal");
    grid->addWidget(new QLabel("De:", Panel1), 1, 0);
    grid->addWidget(dtInicio, 1, 1);
    grid->addWidget(new QLabel("a", Panel1), 1, 2);
    grid->addWidget(dtFinal, 1, 3);
    rgProduto = new RadioChoice("Produto", {"Todos", "Selecionar"}, Panel1);
    rgProduto->setObjectName("rgProduto");
    rgProduto->setIndex(0);
    cb_produto = new QComboBox(Panel1);
    cb_produto->setObjectName("cb_produto");
    cb_produto->setMinimumWidth(260);
    cb_produto->setEnabled(false);
    grid->addWidget(rgProduto, 2, 0, 1, 2);
    grid->addWidget(cb_produto, 2, 2, 1, 2);
    connect(rgProduto, &RadioChoice::clicked, this, [this](int i) {
        cb_produto->setEnabled(i == 1);
        if (i == 1) {
            if (cb_produto->currentIndex() < 0 && cb_produto->count() > 0) cb_produto->setCurrentIndex(0);
            cb_produto->setFocus();
        } else {
            cb_produto->setCurrentIndex(-1);
        }
    });
}

void TFRelLucro::FormShow() {
    TFRelModelo::FormShow();
    // The period is set anew at each showing, so dates typed in an earlier one are not kept.
    const auto periodo = ReportFigures::monthPeriod(os::Clock::today());
    dtInicio->setDate(periodo.first);
    dtFinal->setDate(periodo.second);
    runGuarded([this] {
        LookupLists::fill(cb_produto, qryProduto, "NOME", "CODIGO");
        if (rgProduto->index() == 0) cb_produto->setCurrentIndex(-1);
    });
}

void TFRelLucro::FormClose() {
    qryProduto.Close();
    TFRelModelo::FormClose();
}

void TFRelLucro::spOkClick() {
    if (!PeriodBox::confere(dtInicio, dtFinal, MessageKind::Alerta)) return;
    qryPrincipal.Close();
    qryPrincipal.setSQL("select * from LUCRO_PRODUTO(:cod, :dt_inicial,:dt_final)");
    const QVariant produto = rgProduto->index() == 1 ? cb_produto->currentData() : QVariant(0);
    qryPrincipal.ParamByName("cod").setValue(produto);
    qryPrincipal.ParamByName("dt_inicial").setValue(dtInicio->date());
    qryPrincipal.ParamByName("dt_final").setValue(dtFinal->date());
    qryPrincipal.Open();
    Abre_Form(createForm<TFImpLucro>(this, &qryPrincipal, dtInicio->date(), dtFinal->date()), 3);
    qryPrincipal.Close();
}
