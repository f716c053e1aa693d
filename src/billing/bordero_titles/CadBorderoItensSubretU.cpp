/*
 * Collects the charges and the new dates of a repurchase or an extension in a modal window. The
 * caller fills the public inputs, FormShow copies them into the edits, "Calcula" works out the
 * forecast settlement date, the days and the charges, and "OK" checks them and copies them into
 * the result members. Those members are emptied on opening and on "Fechar", so they hold values
 * only after an accepted "OK". calculada_ ties the two buttons together: "OK" accepts only the due
 * date the last calculation used.
 */
#include "CadBorderoItensSubretU.h"

#include "AmountText.h"
#include "BorderoEncargos.h"
#include "DbDateEdit.h"
#include "GeralU.h"
#include "RotinasU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Used both by the input guard and by valor(), so what can be typed and what can be read follow
// the same format.
const db::AmountFormat kFormatoValores{4, 13, false};

const char* const kRcFormatoData = "dd/MM/yyyy";

// A typed "d/M/yyyy" date; invalid when empty, incomplete or impossible.
QDate rcData(const QString& texto) {
    const std::optional<QVariant> v = ui::DbDateEdit::dateFromText(texto.trimmed());
    // A failed conversion and a null value both become the invalid QDate, so callers need to test
    // only isValid().
    if (!v || v->isNull()) return {};
    return v->toDate();
}

} // namespace

TFCadBorderoItens_subret::TFCadBorderoItens_subret() : TFCadSubModelo(nullptr) {
    // The company row, as the base wants a record; never changed here.
    applySpec({QString::fromUtf8("Dados Prorrogação Título"), 0, "select NOME, CODIGO from TBL_DADOS",
               "TBL_DADOS"});
    PanelBtn2->hide();
    PanelBtn2->setEnabled(false);
    auto* g = new QGridLayout(Panel2);
    auto edit = [this](const char* nome) {
        auto* e = new QLineEdit(Panel2);
        e->setObjectName(nome);
        return e;
    };
    ed_valor_ori = edit("ed_valor_ori");
    ed_txencargos = edit("ed_txencargos");
    ed_dtorivenc = edit("ed_dtorivenc");
    ed_dtvenc = edit("ed_dtvenc");
    ed_dtprev = edit("ed_dtprev");
    ed_qtddias = edit("ed_qtddias");
    ed_multa = edit("ed_multa");
    ed_valor = edit("ed_valor");
    ed_observacao = edit("ed_observacao");
    ed_observacao->setMaxLength(300);
    // Ten characters are the length of "dd/MM/yyyy".
    for (QLineEdit* e : {ed_dtorivenc, ed_dtvenc, ed_dtprev})
        e->setMaxLength(10);
    // These two are results of "Calcula" and cannot be typed, so they always belong to the date
    // kept in calculada_.
    for (QLineEdit* e : {ed_dtprev, ed_qtddias}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    ed_tipojuros = new QComboBox(Panel2);
    ed_tipojuros->setObjectName("ed_tipojuros");
    ed_tipojuros->addItems({"D", "T"});
    ed_tipojuros->setToolTip("D (Juros Compostos) / T (Juros Simples)");
    // eventFilter recognises the amount edits by this list, so it has to be filled before events
    // arrive.
    valores_ = {ed_valor_ori, ed_txencargos, ed_multa, ed_valor};
    for (QLineEdit* e : valores_) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        // the rates are shown with up to four decimals
        ui::guardAmountInput(e, kFormatoValores);
    }
    sp_calcula = new QPushButton("Calcula", Panel2);
    sp_calcula->setObjectName("sp_calcula");
    sp_descok = new QPushButton("OK", Panel2);
    sp_descok->setObjectName("sp_descok");

    const std::pair<const char*, QWidget*> campos[] = {
        {"Vl. Original", ed_valor_ori},         {"Tx (%) Encargos", ed_txencargos},
        {"Dt. Prev. Baixa Ori.", ed_dtorivenc}, {"Nova Dt. de Vencimento", ed_dtvenc},
        {"Nova Dt. de Prev. Baixa", ed_dtprev}, {"Qtd. Dias Prorrogação", ed_qtddias},
        {"Tipo Cálculo", ed_tipojuros},         {"Multa (%)", ed_multa},
        {"Vl. Encargos Prorrogação", ed_valor}};
    int i = 0;
    // Three fields to a line, each with its label above. The fifth, i = 4, has its label at row 2,
    // column 1 and its input at row 3; nine fields fill rows 0 to 5.
    for (const auto& [texto, w] : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(texto), Panel2), (i / 3) * 2, i % 3);
        g->addWidget(w, (i / 3) * 2 + 1, i % 3);
        ++i;
    }
    g->addWidget(sp_calcula, 5, 3);
    g->addWidget(new QLabel(QString::fromUtf8("Observação"), Panel2), 6, 0);
    g->addWidget(ed_observacao, 7, 0, 1, 3);
    g->addWidget(sp_descok, 7, 3);
    connect(sp_calcula, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_calculaClick(); }); });
    connect(sp_descok, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_descokClick(); }); });
}

// Runs on each showing: results and typed fields are emptied and the caller's values copied in, so
// the public inputs must be set before the window is shown.
void TFCadBorderoItens_subret::FormShow() {
    TFCadSubModelo::FormShow();
    limpaResultados();
    ed_valor_ori->setText(Vl_Original.toString());
    ed_txencargos->setText(Tx_Encargos.toString());
    ed_dtorivenc->setText(Dt_PrevBaixa_Ori);
    // The list offers the interest kinds only: a discount kind is charged as its interest kind, so late
    // charges never come out negative.
    const int tipo = ed_tipojuros->findText(Tipo_Encargos(Tipo_Juros));
    // findText gives -1 for a kind not in the list, and the first entry, "D", is then chosen.
    ed_tipojuros->setCurrentIndex(tipo < 0 ? 0 : tipo);
    ed_multa->setText("0,00");
    for (QLineEdit* e : {ed_dtvenc, ed_dtprev, ed_qtddias, ed_valor, ed_observacao})
        e->clear();
    // With no calculation remembered, "OK" cannot pass before "Calcula" has run in this showing.
    calculada_ = QDate();
    ed_dtvenc->setFocus();
}

void TFCadBorderoItens_subret::limpaResultados() {
    Vl_Encargos = db::Money();
    Nova_Dt_Vencimento.clear();
    Nova_Dt_PrevBaixa.clear();
    Obs_Historico.clear();
}

// An empty optional means the message was shown and the focus moved, so callers just return.
std::optional<db::Money> TFCadBorderoItens_subret::valor(QLineEdit* edit) {
    const std::optional<db::Money> v = db::readTypedAmount(edit->text(), kFormatoValores).orZero();
    if (!v) {
        Mensagem(kMsgValorInvalido, MessageKind::Alerta);
        edit->setFocus();
        edit->selectAll();
    }
    return v;
}

// All checks come before the first change: a refused date or amount leaves the earlier results and
// calculada_ as they were. The refusals about dates are tested before the amounts are read.
void TFCadBorderoItens_subret::sp_calculaClick() {
    const QDate vencimento = rcData(ed_dtvenc->text());
    const Prorrogacao p = Calcula_Prorrogacao(vencimento, rcData(ed_dtorivenc->text()), Qtd_Dias_Flt,
                                              [](const QDate& d) { return Eh_Feriado(d); });
    if (p.recusa == Prorrogacao::Recusa::Vencimento) {
        Mensagem(kMsgVencimento, MessageKind::Alerta);
        ed_dtvenc->setFocus();
        return;
    }
    if (p.recusa == Prorrogacao::Recusa::PrevBaixa) {
        Mensagem(kMsgPrevBaixa, MessageKind::Alerta);
        ed_dtvenc->setFocus();
        return;
    }
    const auto v = valor(ed_valor_ori);
    if (!v) return;
    const auto taxa = valor(ed_txencargos);
    if (!taxa) return;
    const auto multa = valor(ed_multa);
    if (!multa) return;
    // Writes the date back in full form, so a typed 5/3 becomes 05/03 with its year.
    ed_dtvenc->setText(vencimento.toString(kRcFormatoData));
    calculada_ = vencimento;
    ed_qtddias->setText(QString::number(p.dias));
    ed_dtprev->setText(p.novaPrevBaixa.toString(kRcFormatoData));
    // Without a result for the chosen kind the charges are 0. The amount stays editable in
    // ed_valor, and "OK" takes what stands there, not this figure.
    const db::Money encargos =
        Calcula_Encargos(ed_tipojuros->currentText(), *v, *taxa, *multa, p.dias).value_or(db::Money());
    ed_valor->setText(encargos.rounded(2).toString(2));
}

// The emptiness checks give each missing field its own message; an empty charge or forecast date
// usually means "Calcula" was not clicked yet. The comparison with calculada_ is between dates, so
// retyping the same day in another form is accepted.
void TFCadBorderoItens_subret::sp_descokClick() {
    if (ed_valor->text().trimmed().isEmpty()) {
        Mensagem(kMsgEncargosVazio, MessageKind::Alerta);
        return;
    }
    if (ed_dtvenc->text().trimmed().isEmpty()) {
        Mensagem(kMsgVencimentoVazio, MessageKind::Alerta);
        return;
    }
    if (ed_dtprev->text().trimmed().isEmpty()) {
        Mensagem(kMsgPrevBaixaVazio, MessageKind::Alerta);
        return;
    }
    const auto encargos = valor(ed_valor);
    if (!encargos) return;
    // The due date may have been retyped after "Calcula": it must still be a date.
    const QDate vencimento = rcData(ed_dtvenc->text());
    if (!vencimento.isValid()) {
        Mensagem(kMsgVencimento, MessageKind::Alerta);
        ed_dtvenc->setFocus();
        return;
    }
    // the forecast settlement and the charges shown follow the date "Calcula" was given
    if (vencimento != calculada_) {
        Mensagem(kMsgRecalcular, MessageKind::Alerta);
        ed_dtvenc->setFocus();
        return;
    }
    // Assigned only after every check passed. CloseForm is called directly, because
    // acFecharExecute would empty these members again.
    Vl_Encargos = *encargos;
    Nova_Dt_Vencimento = vencimento.toString(kRcFormatoData);
    Nova_Dt_PrevBaixa = ed_dtprev->text().trimmed();
    Obs_Historico = ed_observacao->text();
    CloseForm();
}

void TFCadBorderoItens_subret::acFecharExecute() {
    TFCadSubModelo::acFecharExecute();
    limpaResultados();
}

bool TFCadBorderoItens_subret::eventFilter(QObject* watched, QEvent* event) {
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && valores_.contains(e)) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // Return in an amount edit acts as "OK"; returning true keeps the key from being
            // handled a second time by the edit or the window.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                runGuarded([this] { sp_descokClick(); });
                return true;
            }
            if (Filtra_Tecla_Numerica(e, k)) return true;
            break;
        }
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // Delayed to the next turn of the event loop, because the edit handles this same event
            // after the filter and would place its cursor over the selection. With e as context
            // the call is dropped if the edit is destroyed first.
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
            break;
        default:
            break;
        }
    }
    return TFCadSubModelo::eventFilter(watched, event);
}
