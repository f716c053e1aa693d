/*
 * Lists the contacts with a birthday in a window of days ahead and prints that list. The spec
 * supplies a query whose condition takes its limits as parameters, and BirthdayWindow works them
 * out from today's date and a number of days. They are set when the form is shown and again on OK,
 * followed by a reopen. The print reads the same query, so it shows what the list holds.
 */
#include "LtAniversariosU.h"

#include "BirthdayWindow.h"
#include "Clock.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpAniversarioU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Day and month with two digits each (an empty part stays empty), and the year as stored when above 0.
const char* const SQL_DATA_NASC =
    "CAST(COALESCE(LPAD(CAST(C.DIA_NASC AS VARCHAR(6)), 2, '0'), '') || '/' || "
    "COALESCE(LPAD(CAST(C.MES_NASC AS VARCHAR(6)), 2, '0'), '') || "
    "CASE WHEN COALESCE(C.ANO_NASC, 0) < 1 THEN '' ELSE '/' || CAST(C.ANO_NASC AS VARCHAR(6)) END "
    "AS VARCHAR(10)) AS CDATANASC";

} // namespace

// The spec is built on the first call and shared afterwards; the constructor uses it for the base
// class and again for the grid columns.
const ListSpec& TFLtAniversarios::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Próximos Aniversariantes";
        s.screen = 94;
        // C.* carries the stored fields, and the added expression gives the date as text. Day 5,
        // month 3, year 1980 becomes "05/03/1980"; with a null or zero year it is "05/03".
        s.query.select = QString("C.*, ") + SQL_DATA_NASC;
        s.query.from = "TBL_CLIENTE C";
        s.query.where = SQL_ANIVERSARIANTES_CONDICAO;
        s.query.orderBy = SQL_ANIVERSARIANTES_ORDEM;
        // CDATANASC has no search and no column expression because it exists only as an alias in
        // the select list. The other columns name the table field to search.
        s.columns = {{"NOME", "Nome", SearchKind::Text, 35, "C.NOME"},
                     {"CDATANASC", "Dt. Nasc.", SearchKind::None, 10},
                     {"FONE1", "Fone 1", SearchKind::Text, 15, "C.FONE1"},
                     {"FONE2", "Fone 2", SearchKind::Text, 15, "C.FONE2"},
                     {"ENDERECO", "Endereço", SearchKind::Text, 35, "C.ENDERECO"},
                     {"BAIRRO", "Bairro", SearchKind::Text, 20, "C.BAIRRO"}};
        s.editorClass = "TFCadCliente";
        s.paged = false;
        return s;
    }();
    return spec;
}

TFLtAniversarios::TFLtAniversarios() : TFLtModelo(Spec()) {
    // The cast gives null when the panel has no layout yet; one is then created and installed on
    // it.
    auto* row = qobject_cast<QHBoxLayout*>(Panel_Utilitarios->layout());
    if (!row) row = new QHBoxLayout(Panel_Utilitarios);
    row->addWidget(new QLabel("Aniversariantes dos Próximos", Panel_Utilitarios));
    seDias = new QSpinBox(Panel_Utilitarios);
    seDias->setObjectName("seDias");
    // Qt clamps a value set from code to this range too, and 0 days is allowed.
    seDias->setRange(0, 365);
    row->addWidget(seDias);
    row->addWidget(new QLabel("Dias", Panel_Utilitarios));
    btOk = new QPushButton("OK", Panel_Utilitarios);
    btOk->setObjectName("btOk");
    btImprimir = new QPushButton("Imprimir", Panel_Utilitarios);
    btImprimir->setObjectName("btImprimir");
    for (QPushButton* b : {btOk, btImprimir}) {
        b->setToolTip("Buscar Próximos Aniversariantes");
        // Keeps Qt from making these the buttons that Enter presses in a dialog.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch(1);
    Panel_Utilitarios->show();
    connect(btOk, &QPushButton::clicked, this, [this] { runGuarded([this] { btOkClick(); }); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { btImprimirClick(); }); });
    spIncluir->hide();

    // The columns of the grid, the other contact columns carried.
    QList<ui::GridColumn> columns;
    for (const ListColumn& c : Spec().columns)
        columns.append({c.field, c.label, c.width});
    Grid1->setColumns(columns);
}

void TFLtAniversarios::FormShow() {
    // User filters keep the month window.
    Filtro_Fixo = SQL_ANIVERSARIANTES_CONDICAO;
    // The parameters are set before the base FormShow, so they are in place for whatever it does
    // with the query.
    BirthdayWindow::from(os::Clock::today(), Dias_Antecedencia).setParams(qryPrincipal);
    TFLtModelo::FormShow();
    spIncluir->setEnabled(false);
    // Shows the number of days the first window was worked out with.
    seDias->setValue(Dias_Antecedencia);
}

void TFLtAniversarios::btOkClick() {
    // Today is read afresh on each click, so a form left open past midnight moves on to the new
    // day. The new parameters show in the list only through the reopen that follows.
    BirthdayWindow::from(os::Clock::today(), seDias->value()).setParams(qryPrincipal);
    reopen();
}

void TFLtAniversarios::btImprimirClick() {
    // The report gets the form's own query, not a copy. A number changed in the spin box therefore
    // counts in the print only after OK.
    auto* imp = createForm<TFImpAniversario>(this, &qryPrincipal);
    Abre_Form(imp, 3);
}
