#include "RelProdporCliU.h"

#include "ImpProdporCliU.h"
#include "LookupLists.h"
#include "ModuloU.h"
#include "OrderBox.h"
#include "PeriodBox.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QStringList kOrdensRelProdporCli = {"DATA", "ORIGEM", "CLIENTE", "NOME DO PRODUTO"};
// Matched by position with the captions above. A direction is appended after the whole entry, so
// for "ORIGEM" with "Desc" it applies to DATA_VENDA alone: origins stay ascending, with the newest
// sales first inside each.
const QStringList kColunasOrdemRelProdporCli = {"DATA_VENDA", "ORIGEM, DATA_VENDA", "CLIENTE", "PRODUTO"};
} // namespace

TFRelProdporCli::TFRelProdporCli() : qryCliente(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FRelProdporCli");
    setWindowTitle("Listagem de Produtos por Clientes");
    Tag = kScreen;
    qryCliente.setSQL("select nome, codigo \nFROM TBL_CLIENTE\norder by nome");

    auto* grid = new QGridLayout(Panel1);
    auto* faixa = new QLabel("Opções para selecionamento de Vendas.", Panel1);
    faixa->setObjectName("lbFaixa");
    grid->addWidget(faixa, 0, 0, 1, 2);
    rgCliente = LookupLists::choice(grid, 1, "Cliente", "rgCliente", cbCliente, "cbCliente");
    gbPeriodo = new PeriodBox(" Período de Realização ", Panel1);
    grid->addWidget(gbPeriodo, 2, 0, 1, 2);

    auto* ordem = new OrderBox(kOrdensRelProdporCli, Panel1);
    Cb_Ordem = ordem->Cb_Ordem;
    Botao_Des = ordem->Botao_Des;
    Botao_Asc = ordem->Botao_Asc;
    grid->addWidget(ordem, 3, 0, 1, 2);
    connect(Botao_Des, &QPushButton::clicked, this, [this] { Ordem = "Desc"; });
    // Stores an empty text, which is not the same as no value: it counts as a chosen direction, so
    // the default order becomes oldest first instead of falling back to DESC.
    connect(Botao_Asc, &QPushButton::clicked, this, [this] { Ordem = QString(); });
}

void TFRelProdporCli::FormShow() {
    TFRelModelo::FormShow();
    // The inputs are disabled by hand along with each index, so that both agree whatever was left
    // from an earlier showing.
    rgCliente->setIndex(0);
    cbCliente->setEnabled(false);
    gbPeriodo->rgPeriodo->setIndex(0);
    gbPeriodo->dtInicio->setEnabled(false);
    gbPeriodo->dtFinal->setEnabled(false);
    runGuarded([this] { LookupLists::fill(cbCliente, qryCliente, "NOME", "CODIGO"); });
}

void TFRelProdporCli::FormClose() {
    qryCliente.Close();
    TFRelModelo::FormClose();
}

QString TFRelProdporCli::Ordem_SQL() const {
    const int o = Cb_Ordem->currentIndex();
    // Without a chosen column the newest sales come first, unless a button chose the direction.
    if (o < 0) return "ORDER BY DATA_VENDA " + Ordem.value_or("DESC");
    // With a chosen column and no button pressed nothing is appended, and SQL sorts ascending.
    return "ORDER BY " + kColunasOrdemRelProdporCli.at(o) + " " + Ordem.value_or(QString());
}

void TFRelProdporCli::spOkClick() {
    if (!gbPeriodo->confere(MessageKind::Erro)) return;
    qryPrincipal.Close();
    qryPrincipal.setSQL("select * from hist_venda(:pcodcliente, :pdt_inicial, :pdt_final)\n" + Ordem_SQL());
    // Code 0 is passed when no single customer is selected.
    qryPrincipal.ParamByName("pcodcliente")
        .setValue(rgCliente->index() == 1 ? cbCliente->currentData() : QVariant(0));
    qryPrincipal.ParamByName("pdt_inicial").setValue(gbPeriodo->inicio(QDate(1990, 1, 1)));
    qryPrincipal.ParamByName("pdt_final").setValue(gbPeriodo->fim(QDate(2050, 12, 31)));
    qryPrincipal.Open();
    const QString periodo = gbPeriodo->todos()
                                ? QString("Período: TODOS ")
                                : "Período: " + gbPeriodo->dtInicio->date().toString("dd/MM/yyyy") + " a " +
                                      gbPeriodo->dtFinal->date().toString("dd/MM/yyyy");
    Abre_Form(createForm<TFImpProdporCli>(this, &qryPrincipal, periodo), 3);
    qryPrincipal.Close();
}
