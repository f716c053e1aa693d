/*
 * Turns a filter, a period, a criterion and a number of rows into a ranking query and two sum
 * queries, and hands them open to a print. RankingDialog does all of this from its spec; the five
 * classes at the end only choose the spec, the object name and the print class. "OK" checks the
 * period, lets Monta_SQL() build and bind, opens the queries, calls Imprime() and closes them. The
 * print works on the dialog's own queries, so it must be done with them when Imprime() returns.
 */
#include "RelABCU.h"

#include "ImpABCU.h"
#include "LookupLists.h"
#include "ModuloU.h"
#include "PeriodBox.h"
#include "RadioChoice.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The widest period, handed to the period box when Monta_SQL() asks it for the two dates.
const QDate kTodosInicio(1900, 1, 1);
const QDate kTodosFim(2058, 12, 30);
} // namespace

// `spec` is kept as a reference, which holds because the specs are statics that last for the whole
// run.
RankingDialog::RankingDialog(const RankingSpec& s)
    : spec(s), qryGrupo(&Modulo->Conect, &ibtPrincipal), qry_curvaabc_soma(&Modulo->Conect, &ibtPrincipal),
      qry_curvaabc_soma_t(&Modulo->Conect, &ibtPrincipal) {
    setWindowTitle(QString::fromUtf8(spec.caption));
    Tag = spec.screen;
    qryGrupo.setSQL(QString::fromUtf8(spec.filtroSql));

    auto* grid = new QGridLayout(Panel1);
    rgGrupo = LookupLists::choice(grid, 0, QString::fromUtf8(spec.filtro), "rgGrupo", cbgrupo, "cbgrupo");
    gbPeriodo = new PeriodBox(QString::fromUtf8(spec.periodo), Panel1);
    grid->addWidget(gbPeriodo, 1, 0, 1, 2);

    // The items keep the order of `criterios`, since Monta_SQL() uses the chosen index directly in
    // that list.
    QStringList itens;
    for (const auto& c : spec.criterios)
        itens << QString::fromUtf8(c.item);
    // One criterion under another: the longest ones side by side would not fit the screen.
    RadioGroup_tipo_ordena = new RadioChoice(QString::fromUtf8(spec.tituloCriterios), itens, Panel1);
    // The cast is unchecked and relies on RadioChoice having a box layout; another kind of layout
    // there would be undefined behaviour.
    static_cast<QBoxLayout*>(RadioGroup_tipo_ordena->layout())->setDirection(QBoxLayout::TopToBottom);
    RadioGroup_tipo_ordena->setObjectName("RadioGroup_tipo_ordena");
    grid->addWidget(RadioGroup_tipo_ordena, 2, 0);

    auto* quantidade = new QGroupBox("Quantidade de Itens", Panel1);
    auto* ql = new QVBoxLayout(quantidade);
    ql->addWidget(new QLabel("Quantidade de Registros", quantidade));
    ed_qtd_linhas = new QLineEdit(quantidade);
    ed_qtd_linhas->setObjectName("ed_qtd_linhas");
    // Pasted text keeps to digits as typed text does.
    ed_qtd_linhas->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ed_qtd_linhas));
    // The validator refuses a letter silently; the event filter comes before it and tells the user
    // why.
    ed_qtd_linhas->installEventFilter(this);
    ql->addWidget(ed_qtd_linhas);
    for (const char* nota : {"OBS: A quantidade deve ser maior que 0 (zero)",
                             "Quantidade de produtos a serem mostrados", "no relatório"})
        ql->addWidget(new QLabel(QString::fromUtf8(nota), quantidade));
    grid->addWidget(quantidade, 2, 1);
}

bool RankingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ed_qtd_linhas && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Digits and the editing keys (Backspace, Delete, arrows, Enter) go through.
        const bool texto = !t.isEmpty() && t.at(0).isPrint();
        // "7" passes, "-" is refused with the message. Ctrl+V yields a control character, which is
        // not printable, so pasting goes on to the validator.
        if (texto && !(t.size() == 1 && t.at(0) >= '0' && t.at(0) <= '9')) {
            Mensagem("Campo do tipo numérico!", MessageKind::Alerta);
            return true;
        }
    }
    return TFRelModelo::eventFilter(watched, event);
}

// Each showing starts again from 10 rows and the first criterion, and reloads the filter list so
// that it has the current groups or categories.
void RankingDialog::FormShow() {
    TFRelModelo::FormShow();
    ed_qtd_linhas->setText("10");
    RadioGroup_tipo_ordena->setIndex(0);
    runGuarded(
        [this] { LookupLists::fill(cbgrupo, qryGrupo, "DESCRICAO", QString::fromLatin1(spec.filtroChave)); });
}

void RankingDialog::FormClose() {
    qryGrupo.Close();
    qry_curvaabc_soma.Close();
    qry_curvaabc_soma_t.Close();
    TFRelModelo::FormClose();
}

bool RankingDialog::Monta_SQL() {
    // An empty field counts as 10, written back so the user sees the number used.
    if (ed_qtd_linhas->text().isEmpty()) ed_qtd_linhas->setText("10");
    bool ok = false;
    // With digits only, the conversion can fail just by overflow, as with 3000000000, which is
    // above the int limit of 2147483647.
    const int linhas = ed_qtd_linhas->text().toInt(&ok);
    if (!ok) {
        Mensagem("Quantidade de Registros muito grande! Informe um número menor.", MessageKind::Alerta);
        ed_qtd_linhas->setFocus();
        return false;
    }
    const QString nome = QString::fromLatin1(spec.nome);
    // The alias gives the cut name its old column name, so the print finds it under `nome` in both
    // cases.
    const QString coluna = spec.cortaNome ? "substring(" + nome + " from 1 for 35) as " + nome : nome;
    // No selection gives -1, which becomes the first criterion.
    const int criterio = qMax(0, RadioGroup_tipo_ordena->index());
    const QString chamada = "(:dtInicial, :dtFinal, :grupo)";
    const QString procedimento = QString::fromLatin1(spec.procedimento);
    // The sum procedures are named after the ranking's, the customers-by-products-and-services one cut.
    const QString soma = procedimento == "CURVA_ABC_CLIENTE_EST_SERVICO"
                             ? QString("CURVA_ABC_CLIENTE_EST_SERV_SOMA")
                             : procedimento + "_SOMA";

    // A group of 0 makes the procedures cover everything; it is used when no group or category was
    // chosen.
    Grupo_Escolhido = rgGrupo->index() == 1;
    const QVariant grupo = Grupo_Escolhido ? cbgrupo->currentData() : QVariant(0);
    const QDate inicio = gbPeriodo->inicio(kTodosInicio);
    const QDate fim = gbPeriodo->fim(kTodosFim);

    qryPrincipal.Close();
    // Names come from the constant spec and values are bound as parameters. For products by
    // quantity this gives "Select first :qtd_linhas", the name and figures,
    // "CURVA_ABC_ESSTOQUE(:dtInicial, :dtFinal, :grupo)" and "order by QTD Desc".
    qryPrincipal.setSQL("Select first :qtd_linhas\n" + coluna + ", " + spec.figuras.join(", ") + "\nFrom\n" +
                        procedimento + chamada + "\n" +
                        QString::fromLatin1(spec.criterios.at(criterio).ordem));
    qryPrincipal.ParamByName("qtd_linhas").setValue(linhas);
    // All three get the same period, so the listed rows and both sums are comparable. The SQL has
    // to be set before its parameters are bound, and the ranking's already is.
    for (db::Query* q : {&qryPrincipal, &qry_curvaabc_soma, &qry_curvaabc_soma_t}) {
        if (q != &qryPrincipal) {
            q->Close();
            q->setSQL("select * from " + soma + chamada);
        }
        q->ParamByName("dtInicial").setValue(inicio);
        q->ParamByName("dtFinal").setValue(fim);
        // The grand total ignores the filter, as the print compares the listed rows with
        // everything too.
        q->ParamByName("grupo").setValue(q == &qry_curvaabc_soma_t ? QVariant(0) : grupo);
    }
    return true;
}

RankingSource RankingDialog::source() {
    // Call this after Monta_SQL(), which sets Grupo_Escolhido. The pointers lead to members of
    // this dialog, so it has to outlive their use.
    return {&qryPrincipal, &qry_curvaabc_soma, &qry_curvaabc_soma_t, Grupo_Escolhido,
            Grupo_Escolhido ? cbgrupo->currentText() : QString()};
}

void RankingDialog::spOkClick() {
    if (!gbPeriodo->confere(MessageKind::Erro)) return;
    if (!Monta_SQL()) return;
    qryPrincipal.Open();
    qry_curvaabc_soma.Open();
    qry_curvaabc_soma_t.Open();
    Imprime();
    // An exception while opening or printing skips these closes; Monta_SQL() closes all three
    // again before the next run.
    qryPrincipal.Close();
    qry_curvaabc_soma.Close();
    qry_curvaabc_soma_t.Close();
}

TFRelABCProd_QTD::TFRelABCProd_QTD() : RankingDialog(RankingSpec::estoque()) {
    setObjectName("FRelABCProd_QTD");
}
// Imprime() runs between the opening and closing in spOkClick(), so source() hands over open
// queries here and in the four classes below.
void TFRelABCProd_QTD::Imprime() {
    Abre_Form(createForm<TFImpABCPROD_QTD>(this, source()), 3);
}

TFRelABC_cliente::TFRelABC_cliente() : RankingDialog(RankingSpec::cliente()) {
    setObjectName("FRelABC_cliente");
}
void TFRelABC_cliente::Imprime() {
    Abre_Form(createForm<TFImpABC_cliente>(this, source()), 3);
}

TFRelABC_cliente_est_serv::TFRelABC_cliente_est_serv() : RankingDialog(RankingSpec::clienteEstServ()) {
    setObjectName("FRelABC_cliente_est_serv");
}
void TFRelABC_cliente_est_serv::Imprime() {
    Abre_Form(createForm<TFImpABC_cliente_est_serv>(this, source()), 3);
}

TFRelABC_cliente_servico::TFRelABC_cliente_servico() : RankingDialog(RankingSpec::clienteServico()) {
    setObjectName("FRelABC_cliente_servico");
}
void TFRelABC_cliente_servico::Imprime() {
    Abre_Form(createForm<TFImpABC_cliente_servico>(this, source()), 3);
}

TFRelABC_servico::TFRelABC_servico() : RankingDialog(RankingSpec::servico()) {
    setObjectName("FRelABC_servico");
}
void TFRelABC_servico::Imprime() {
    Abre_Form(createForm<TFImpABC_servico>(this, source()), 3);
}
