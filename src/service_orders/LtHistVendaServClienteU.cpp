/*
 * Lists the services sold to one client. Cod_Cliente decides the mode: a nonzero value fixes the
 * client and locks the name field, while zero lets the user search by name. Both modes end in
 * setCodigo, which sets the query parameters and reopens the list. A search starts from the button
 * or on leaving a changed name, and searching_ keeps one search from starting another.
 */
#include "LtHistVendaServClienteU.h"

#include "GeralU.h"
#include "GlobaisU.h"
#include "PesquisaU.h"
#include "UpperCaseInput.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Serves both as the query's own condition and as the fixed filter set in FormShow. In SQL a null
// compared this way is not true, so rows with a null origin drop out as well.
const char* const kOrigem = "Origem <> ''";

// The whole history: from the zero date to 30/12/2050.
const QDate kDataInicial(1899, 12, 30);
const QDate kDataFinal(2050, 12, 30);

} // namespace

const ListSpec& TFLtHistVendaServCliente::Spec() {
    // The lambda runs once, on the first call; later calls return the same object.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico de Vendas (Serviços) por Cliente";
        s.screen = 173;
        s.query.select = "*";
        s.query.from = "HIST_VENDA_SERVICO(:Cod_Cli, :dt_inicial, :dt_final)";
        s.query.where = kOrigem;
        s.query.orderBy = "Data_Venda Desc, NUM_VENDA_OS, SERVICO";
        s.key = "NUM_VENDA_OS";
        s.filterBar = false;
        s.columns = {{"ORIGEM", "Origem", SearchKind::Text, 6, "ORIGEM"},
                     {"NUM_VENDA_OS", "Número", SearchKind::Text, 10, "NUM_VENDA_OS"},
                     {"DATA_VENDA", "Data", SearchKind::Date, 10, "DATA_VENDA"},
                     {"CLIENTE", "Cliente", SearchKind::Text, 35, "CLIENTE"},
                     {"SERVICO", "Serviço", SearchKind::Text, 35, "SERVICO"},
                     {"QTD", "Qtd.", SearchKind::WholeNumber, 8, "QTD"},
                     {"PR_UNIT", "Pr. Unit.", SearchKind::WholeNumber, 10, "PR_UNIT"},
                     {"RVLSEM_DESC", "Vl. S/Desc.", SearchKind::None, 10},
                     {"RVL_DESC", "Vl. Desc.", SearchKind::None, 10},
                     {"RVLCOM_DESC", "Vl. C/Desc.", SearchKind::None, 10},
                     {"RVLTOTAL", "Vl. Total", SearchKind::None, 10}};
        return s;
    }();
    return spec;
}

TFLtHistVendaServCliente::TFLtHistVendaServCliente() : TFLtModelo(Spec()) {
    // Adds to the panel's horizontal layout when it has one; the cast gives null when there is
    // none, and a new one is made.
    auto* row = qobject_cast<QHBoxLayout*>(Panel_Utilitarios->layout());
    if (!row) row = new QHBoxLayout(Panel_Utilitarios);
    row->addWidget(new QLabel("Cliente: ", Panel_Utilitarios));
    edCliente = new QLineEdit(Panel_Utilitarios);
    edCliente->setObjectName("edCliente");
    edCliente->setMinimumWidth(320);
    upperCaseWhileTyping(edCliente);
    edCliente->installEventFilter(this);
    row->addWidget(edCliente);
    spLocCliente = new QToolButton(Panel_Utilitarios);
    spLocCliente->setObjectName("spLocCliente");
    spLocCliente->setText("Filtrar");
    connect(spLocCliente, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spLocClienteClick(); }); });
    row->addWidget(spLocCliente);
    row->addStretch(1);
    Panel_Utilitarios->show();
    // A history is only read here, so the buttons that insert, edit and delete are hidden.
    spIncluir->hide();
    spEditar->hide();
    spExcluir->hide();
    for (const char* f : {"PR_UNIT", "RVLSEM_DESC", "RVL_DESC", "RVLCOM_DESC", "RVLTOTAL"})
        field(f).DisplayFormat = "#0.00";
}

void TFLtHistVendaServCliente::FormShow() {
    // Rows without an origin stay hidden under every user filter.
    Filtro_Fixo = kOrigem;
    TFLtModelo::FormShow();
    // With the client fixed the name field cannot take the focus, so neither typing nor leaving it
    // can start a search.
    if (Cod_Cliente != 0) {
        Desabilita_Edit(edCliente);
        edCliente->setFocusPolicy(Qt::NoFocus);
        spLocCliente->setEnabled(false);
    }
    runGuarded([this] { setCodigo(Cod_Cliente); });
    if (Cod_Cliente == 0) edCliente->setFocus();
}

void TFLtHistVendaServCliente::FormActivate() {
    TFLtModelo::FormActivate();
    if (Cod_Cliente == 0) edCliente->setFocus();
}

void TFLtHistVendaServCliente::setCodigo(int codigo) {
    codigo_ = codigo;
    // The history is read only for a contact.
    if (codigo == 0) {
        // Code 0 means that no client is known: the list is closed instead of being run without
        // one.
        qryPrincipal.Close();
        return;
    }
    // setText also clears the field's modified flag, so leaving the field afterwards does not
    // search for the name just filled in.
    edCliente->setText(Busca_Descricao("TBL_CLIENTE", "NOME", "CODIGO", codigo));
    qryPrincipal.ParamByName("Cod_Cli").setAsInteger(codigo);
    qryPrincipal.ParamByName("dt_inicial").setAsDate(kDataInicial);
    qryPrincipal.ParamByName("dt_final").setAsDate(kDataFinal);
    reopen();
}

void TFLtHistVendaServCliente::spLocClienteClick() {
    // The selection window takes the focus from the name field, which would otherwise call this
    // method again from eventFilter.
    if (searching_) return;
    searching_ = true;
    // Holds a reference to searching_ and clears it on every return, and also when the search
    // throws.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{searching_};
    // The button works on a blank field too: the pattern is then built from "*".
    if (edCliente->text().trimmed().isEmpty()) edCliente->setText("*");
    const QVariant chosen =
        Pesquisa_Registro("Select C.CODIGO AS Codigo, C.NOME AS Cliente\rFROM TBL_CLIENTE C\r"
                          "WHERE C.NOME LIKE " +
                              Monta_Like(edCliente->text()) + "\rORDER BY C.NOME",
                          "Codigo;Cliente", "CODIGO", "CLIENTE", "Clientes Selecionados");
    // Marks the text as already searched, even if nothing was chosen, so that leaving the field
    // again without typing does not repeat the search.
    edCliente->setModified(false);
    // An empty result converts to 0 and counts as giving up: the list keeps its present rows and
    // the user is back in the name field.
    if (chosen.toInt() == 0) {
        edCliente->setFocus();
        return;
    }
    setCodigo(chosen.toInt());
}

// isModified limits the automatic search to names the user has typed, and isVisible keeps the loss
// of focus on closing from starting one. The event is passed on to the base class in every case,
// so the field still handles its own focus change.
bool TFLtHistVendaServCliente::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the name holding text searches it.
    if (watched == edCliente && event->type() == QEvent::FocusOut && !searching_ && Cod_Cliente == 0 &&
        edCliente->isModified() && !edCliente->text().trimmed().isEmpty() && isVisible())
        runGuarded([this] { spLocClienteClick(); });
    return TFLtModelo::eventFilter(watched, event);
}
