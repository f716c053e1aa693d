/*
 * Drives the dialogs that ask for the filters of a commission report, run its queries and open its
 * print. One class serves five reports: the Relatorio given by each small subclass decides which
 * filters are created, which checks apply and which print form is made. On OK, spOkClick has
 * escolhas validate the inputs and gather them into Choices, from which CommissionReportQuery
 * builds the statements. Salesperson reports also open qryOS for their orders. Both queries have
 * to stay open while the form prints, and are closed when spOkClick ends.
 */
#include "RelSalFuncU.h"

#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpSalFuncU.h"
#include "ModuloU.h"
#include "RadioChoice.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

using Escolha = CommissionReportQuery::Escolha;

// A null group means the dialog has no such filter, and it counts as "all", as does the third
// button. Callers can therefore pass every group without knowing which report is running.
Escolha escolhaDe(const RadioChoice* rg) {
    if (!rg) return Escolha::Todas;
    switch (rg->index()) {
    case 0:
        return Escolha::Primeira;
    case 1:
        return Escolha::Segunda;
    default:
        return Escolha::Todas;
    }
}

// DISTINCT applies to the pair of name and code, so two people with the same name both stay in the
// list.
QString pessoasSql(bool vendedores) {
    return QString("select DISTINCT(C.NOME), C.CODIGO from TBL_CLIENTE C\nwhere C.") +
           (vendedores ? "TP_VENDEDOR" : "TP_FUNCIONARIO") + " = 'S'\norder by C.NOME";
}

// The hourglass while the statements open.
struct CrHourglass {
    CrHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Runs on exceptions too, so a statement that fails to open does not leave the wait cursor
    // behind.
    ~CrHourglass() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack; a copy would restore once more than was set.
    CrHourglass(const CrHourglass&) = delete;
    CrHourglass& operator=(const CrHourglass&) = delete;
};

} // namespace

// Filters are stacked top to bottom through nextRow, so the order of the blocks is the order on
// screen. Groups a report does not use are not created, and the other methods test for that.
CommissionReportDialog::CommissionReportDialog(Relatorio relatorio, const QString& titulo,
                                               const QString& pessoa)
    : OrderReportDialog(CommissionReportQuery::ordens(relatorio)), qryOS(&Modulo->Conect, &ibtPrincipal),
      relatorio_(relatorio) {
    setWindowTitle(titulo);
    using Q = CommissionReportQuery;
    const bool vend = Q::vendedor(relatorio);
    auto filtro = [this](const QString& title, const QStringList& itens, const QString& name) {
        auto* rg = new RadioChoice(title, itens, Panel1);
        rg->setObjectName(name);
        // Index 2 is "Todas", so a new filter starts out restricting nothing.
        rg->setIndex(2);
        grid->addWidget(rg, nextRow++, 0, 1, 2);
        return rg;
    };

    if (relatorio == Relatorio::FuncFechada) {
        rgPeriodo->setTitle(" Período de Fechamento da O.S ");
        // With the first choice hidden and the second preselected, datas always treats the period
        // of this report as applied.
        rgPeriodo->button(0)->hide();
        rgPeriodo->button(1)->setText("De");
        rgPeriodo->setIndex(1);
    } else {
        rgPeriodo->setTitle(vend ? " Período de Realização (O.S e Vendas)"
                                 : " Período de Realização dos Serviços ");
    }
    addPeriod();
    if (vend) {
        rgPagVenda = filtro("Vendas Consolidadas (Movimentação Financeira) ",
                            {"Vendas à Receber", "Vendas Pagas", "Todas"}, "rgPagVenda");
        rgPagOS = filtro("Ordens de Serviços (Movimentação Financeira) ",
                         {"O.Ss à Receber", "O.Ss Pagas", "Todas"}, "rgPagOS");
    } else if (relatorio != Relatorio::FuncFechada) {
        rgPagOS = filtro(" Ordens de Serviço (Movimentação Financeira) ",
                         {"O.Ss à Receber", "O.Ss Pagas", "Todas"}, "rgPagOS");
        rgFechamento = filtro(" Ordens de Serviço (Data de Fechamento da O.S.) ",
                              {"O.Ss em Aberto", "O.Ss Fechadas", "Todas"}, "rgFechamento");
        rgStatus =
            filtro("Status do Serviço", {"Serviço em Aberto", "Serviço Realizado", "Todas"}, "rgStatus");
    }
    rgPessoa = addChoice(pessoa, cbPessoa, "cbPessoa");
    if (Q::paga(relatorio)) {
        rgCodigo =
            new RadioChoice(vend ? "Cód. Pgt Comissão Vend." : "Cód. Pgt Comissão " + Termo_Profissional,
                            {"Todas", "Selecionar"}, Panel1);
        rgCodigo->setObjectName("rgCodigo");
        rgCodigo->setIndex(0);
        edCodigo = new QLineEdit(Panel1);
        edCodigo->setObjectName("edCodigo");
        edCodigo->setMaximumWidth(110);
        // At most nine digits, so the largest value, 999999999, fits an int and only an empty
        // field can fail the conversion in escolhas.
        edCodigo->setAlignment(Qt::AlignRight);
        // A whole number: nothing else can be typed.
        edCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), edCodigo));
        connect(rgCodigo, &RadioChoice::clicked, this, [this](int i) {
            updateInputs();
            if (i == 1) edCodigo->setFocus();
        });
        // nextRow advances only after the second widget, which keeps the choice and its field on
        // one row.
        grid->addWidget(rgCodigo, nextRow, 0);
        grid->addWidget(edCodigo, nextRow++, 1, Qt::AlignLeft);
    }
    if (relatorio == Relatorio::FuncFechada) {
        auto* nota =
            new QLabel("Cálculo de comissão dos funcionários com base nas \nO.S fechadas (Campo data de "
                       "saída preenchido) ",
                       Panel1);
        nota->setObjectName("lbNota");
        grid->addWidget(nota, nextRow++, 0, 1, 2);
    }

    auto* ordem = new QWidget(Panel1);
    auto* l = new QVBoxLayout(ordem);
    l->setContentsMargins(0, 0, 0, 0);
    lbOrdem = new QLabel("Ordenado por:", ordem);
    lbOrdem->setObjectName("lbOrdem");
    cbOrdem = new QComboBox(ordem);
    cbOrdem->setObjectName("cbOrdem");
    cbOrdem->addItems(CommissionReportQuery::ordens(relatorio));
    // No order is preselected; escolhas then passes on the index -1.
    cbOrdem->setCurrentIndex(-1);
    l->addWidget(lbOrdem);
    l->addWidget(cbOrdem);
    l->addStretch(1);
    addOrder(ordem);
}

void CommissionReportDialog::updateInputs() {
    OrderReportDialog::updateInputs();
    cbPessoa->setEnabled(rgPessoa->index() == 1);
    // edCodigo exists only in the paid reports.
    if (edCodigo) edCodigo->setEnabled(rgCodigo->index() == 1);
}

void CommissionReportDialog::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] { fill(cbPessoa, pessoasSql(CommissionReportQuery::vendedor(relatorio_)), false); });
}

void CommissionReportDialog::FormClose() {
    // The base class does not know qryOS, so it is closed here before the base closing runs.
    qryOS.Close();
    OrderReportDialog::FormClose();
}

// Returns false once a message has been shown and the input refused. True with an empty `out`
// means that no period applies.
bool CommissionReportDialog::datas(std::optional<OrderReportQuery::Period>& out) {
    out.reset();
    const bool aplicado = rgPeriodo->index() == 1;
    QDate inicio = typedDate(edDataInicial), fim = typedDate(edDataFinal);
    if (aplicado) {
        if (relatorio_ == Relatorio::FuncFechada) {
            // Always applied: an empty date selects nothing, a half-typed one is refused.
            for (auto [data, edit] : {std::pair{inicio, edDataInicial}, std::pair{fim, edDataFinal}})
                if (!data.isValid() && !emptyDate(edit)) {
                    Mensagem("Data inválida!", MessageKind::Alerta);
                    edit->setFocus();
                    return false;
                }
        } else if (!typedDates(edDataInicial, edDataFinal, inicio, fim)) {
            return false;
        }
    }
    // The dates are compared whatever the period choice.
    if (inicio.isValid() && fim.isValid() && fim < inicio) {
        Mensagem("Data inicial maior que data final!", MessageKind::Erro);
        edDataInicial->setFocus();
        return false;
    }
    if (aplicado) out = OrderReportQuery::Period{inicio, fim};
    return true;
}

// Checks dates, then person, then payment code, and stops at the first failure with a message;
// nullopt tells the caller to do nothing more. Person and code stay unset unless their "select"
// choice is active.
std::optional<CommissionReportQuery::Choices> CommissionReportDialog::escolhas() {
    CommissionReportQuery::Choices c;
    c.relatorio = relatorio_;
    if (!datas(c.periodo)) return std::nullopt;
    if (rgPessoa->index() == 1) {
        if (cbPessoa->currentIndex() < 0) {
            // The salesperson wording is the default for both salesperson reports; the employee
            // reports replace it.
            QString msg = "Informar o nome do Vendedor!";
            if (relatorio_ == Relatorio::FuncFechada) msg = "Informar o nome do Funcionário !";
            if (relatorio_ == Relatorio::Func || relatorio_ == Relatorio::FuncPaga)
                msg = "Informar o nome do " + Termo_Profissional + " !";
            Mensagem(msg, MessageKind::Alerta);
            cbPessoa->setFocus();
            return std::nullopt;
        }
        c.pessoa = cbPessoa->currentData();
    }
    if (rgCodigo && rgCodigo->index() == 1) {
        bool ok = false;
        // An empty field fails the conversion and is refused, while "0" is accepted as a code.
        const int codigo = edCodigo->text().trimmed().toInt(&ok);
        if (!ok) {
            Mensagem(relatorio_ == Relatorio::VendPaga
                         ? QString("Informe o código de Pgt. Comissão Vendedor!")
                         : "Informe o código de Pgt. Comissão " + Termo_Profissional + "!",
                     MessageKind::Alerta);
            edCodigo->setFocus();
            return std::nullopt;
        }
        c.codigoPgt = codigo;
    }
    c.pagamentoOS = escolhaDe(rgPagOS);
    c.fechamentoOS = escolhaDe(rgFechamento);
    c.statusServico = escolhaDe(rgStatus);
    c.pagamentoVenda = escolhaDe(rgPagVenda);
    c.ordem = {cbOrdem->currentIndex(), Ordem_Direcao == "Desc"};
    return c;
}

// The forms receive pointers to this dialog's queries, which must already be open: the print skips
// a closed one. Only the salesperson forms take qryOS as well.
TForm* CommissionReportDialog::print() {
    switch (relatorio_) {
    case Relatorio::Func:
        return createForm<TFImpSalFunc>(this, &qryPrincipal);
    case Relatorio::FuncPaga:
        return createForm<TFImpSalFuncpaga>(this, &qryPrincipal);
    case Relatorio::FuncFechada:
        return createForm<TFImpSalFuncfechada>(this, &qryPrincipal);
    case Relatorio::Vend:
        return createForm<TFImpSalVendedor>(this, &qryPrincipal, &qryOS);
    case Relatorio::VendPaga:
        return createForm<TFImpSalVendedorpaga>(this, &qryPrincipal, &qryOS);
    }
    return nullptr;
}

void CommissionReportDialog::spOkClick() {
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    // A refusal returns before either query is touched.
    const auto c = escolhas();
    if (!c) return;
    const bool vend = CommissionReportQuery::vendedor(relatorio_);
    // Declared ahead of the opening block, so the queries are closed on every way out: no rows, an
    // exception, or after Abre_Form returns.
    struct Closer {
        db::Query& a;
        db::Query& b;
        ~Closer() {
            a.Close();
            b.Close();
        }
    } closer{qryPrincipal, qryOS};
    {
        // The inner block ends the wait cursor before a message or the print form appears.
        CrHourglass ampulheta;
        qryPrincipal.Close();
        qryOS.Close();
        CommissionReportQuery::build(*c).applyTo(qryPrincipal);
        qryPrincipal.Open();
        if (vend) {
            CommissionReportQuery::build(*c, CommissionReportQuery::Parte::OS).applyTo(qryOS);
            qryOS.Open();
        }
    }
    // A salesperson report gives up only when both sections are empty; orders without sales, or
    // sales without orders, still print.
    if (qryPrincipal.Eof() && (!vend || qryOS.Eof())) {
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
        return;
    }
    Abre_Form(print(), 3);
}

// The Relatorio passed to the base selects filters, statements and print form, so the subclasses
// add only captions, an object name and the Tag.
TFRelSalFunc::TFRelSalFunc()
    : CommissionReportDialog(Relatorio::Func, "Comissões em aberto " + Termo_Profissionais + " (Serviços)",
                             Termo_Profissional + " (Nome)") {
    setObjectName("FRelSalFunc");
    Tag = kScreen;
}

TFRelSalFuncpaga::TFRelSalFuncpaga()
    : CommissionReportDialog(Relatorio::FuncPaga, "Comissões Pagas " + Termo_Profissionais + " (Serviços)",
                             Termo_Profissional + " (Nome)") {
    setObjectName("FRelSalFuncpaga");
    Tag = kScreen;
}

TFRelSalFuncfechada::TFRelSalFuncfechada()
    : CommissionReportDialog(Relatorio::FuncFechada, "Salário de Funcionários", " Funcionário (Nome) ") {
    setObjectName("FRelSalFuncfechada");
    Tag = kScreen;
}

TFRelSalVend::TFRelSalVend()
    : CommissionReportDialog(Relatorio::Vend, "Comissão em Aberto Vendedores", "Vendedor (Nome) ") {
    setObjectName("FRelSalVend");
    Tag = kScreen;
}

// In print(), VendPaga leads to TFImpSalVendedorpaga, fed by both the sale and the order query.
TFRelSalVendpaga::TFRelSalVendpaga()
    : CommissionReportDialog(Relatorio::VendPaga, "Comissão Pagas (Vendedores)", "Vendedor (Nome) ") {
    setObjectName("FRelSalVendpaga");
    Tag = kScreen;
}
