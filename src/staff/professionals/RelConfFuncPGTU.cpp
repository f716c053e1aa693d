/*
 * Edits the one settings row that holds three reference values for pay. FormShow loads them into
 * gravados_, mostra copies them to the boxes, and grava checks the boxes, stores them and
 * refreshes gravados_. The order is minimum salary, meal, transport in the select, in gravados_
 * and in the parameters, so caixas() has to keep it too. emEdicao_ decides whether closing asks
 * about saving.
 */
#include "RelConfFuncPGTU.h"

#include "AllOrNothing.h"
#include "AmountText.h"
#include "DbError.h"
#include "Field.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "UserAction.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString texto(db::Money v) {
    // "#0.00" with the decimal comma.
    return v.toString(2).replace('.', ',');
}

// An empty result is what makes grava refuse the save and return to that box.
std::optional<db::Money> valor(const QLineEdit* e) {
    return db::readTypedAmount(e->text()).orZero();
}

} // namespace

TFRelConfFuncPGT::TFRelConfFuncPGT() {
    setWindowTitle("Configuração de Pgt. Profissional");
    Tag = kScreen;
    spCancela->setText("Fechar");
    auto* body = new QVBoxLayout(Panel1);
    auto* form = new QFormLayout;
    body->addLayout(form);
    auto caixa = [&](const QString& label, const QString& name) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(e->fontMetrics().averageCharWidth() * 16);
        ui::guardAmountInput(e, db::AmountFormat{}, label);
        // typing puts the row back into edit
        connect(e, &QLineEdit::textEdited, this, [this] { emEdicao_ = true; });
        form->addRow(label, e);
        return e;
    };
    edSalMin = caixa("Vl. Salário Mínimo (Base)", "VL_SAL_MIN");
    edUnitRefeicao = caixa("Vl. Unitário Vale Refeição", "VL_UNIT_REFEICAO");
    edUnitTransporte = caixa("Vl. Unitário Vale Transporte", "VL_UNIT_TRANSPORTE");
    body->addWidget(new QLabel("Os Valores acima são de referência\npara o cálculo automático\n"
                               "da remuneração do profissional.",
                               Panel1));
    body->addStretch();
    spCancelar = new QPushButton("Cancelar", Panel2);
    spCancelar->setObjectName("spCancelar");
    spCancelar->setToolTip("Fechar Cadastro (Ctrl+F)");
    // Keeps Enter from pressing this button, and the next line keeps a click on it from taking the
    // focus out of the box being typed in.
    spCancelar->setAutoDefault(false);
    spCancelar->setFocusPolicy(Qt::NoFocus);
    // Under "OK" and "Fechar".
    if (auto* buttons = qobject_cast<QVBoxLayout*>(Panel2->layout())) buttons->insertWidget(2, spCancelar);
    connect(spCancelar, &QPushButton::clicked, this, [this] { runGuarded([this] { spCancelarClick(); }); });
}

void TFRelConfFuncPGT::FormShow() {
    TFRelModelo::FormShow();
    // Row 1 read plainly by its key; without it the three values are 0.
    gravados_ = {};
    db::Query q(&Modulo->Conect, &ibtPrincipal);
    q.setSQL("select VL_SAL_MIN, VL_UNIT_REFEICAO, VL_UNIT_TRANSPORTE from TBL_CONF_FUNCPGT\n"
             "where COD_CONF_FUNCPGT = 1");
    q.Open();
    if (!q.IsEmpty())
        for (int i = 0; i < 3; ++i)
            gravados_[i] = q.Fields(i).AsMoney();
    q.Close();
    // Ends the reading transaction once the values are copied, so it does not stay open while the
    // user types.
    ibtPrincipal.Commit();
    mostra();
    // The row opens in edit, stored or not.
    emEdicao_ = true;
}

// setText does not emit textEdited, so refreshing the boxes never sets emEdicao_ by itself.
void TFRelConfFuncPGT::mostra() {
    for (int i = 0; i < 3; ++i)
        caixas()[i]->setText(texto(gravados_[i]));
}

bool TFRelConfFuncPGT::grava() {
    const UserAction acao(this, {{0, db::WriteKind::Modify}});
    if (!acao) return false;
    // All three boxes are read before anything is written; one invalid value leaves both the row
    // and gravados_ untouched.
    std::array<db::Money, 3> novos{};
    for (int i = 0; i < 3; ++i) {
        const std::optional<db::Money> v = valor(caixas()[i]);
        if (!v) {
            Mensagem("Valor inválido!", MessageKind::Alerta);
            caixas()[i]->setFocus();
            return false;
        }
        // Rounded to cents before storing, so gravados_ and the boxes show the figures sent to the
        // table: 8,456 becomes 8,46.
        novos[i] = v->rounded(2);
    }
    // If the write throws, the lines after this block do not run: gravados_ keeps the earlier
    // values and emEdicao_ stays as it was.
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        // The key is fixed at 1, the same one FormShow reads, so saving inserts the row the first
        // time and updates it afterwards.
        q.setSQL("update or insert into TBL_CONF_FUNCPGT (COD_CONF_FUNCPGT, VL_SAL_MIN, VL_UNIT_REFEICAO, "
                 "VL_UNIT_TRANSPORTE)\nvalues (1, :SAL, :REF, :TRANSP)\nmatching (COD_CONF_FUNCPGT)");
        // the settings' one row, made by the first save: a change of the settings
        q.declareWrite(db::WriteKind::Modify);
        q.ParamByName("SAL").setAsMoney(novos[0]);
        q.ParamByName("REF").setAsMoney(novos[1]);
        q.ParamByName("TRANSP").setAsMoney(novos[2]);
        q.ExecSQL();
    });
    gravados_ = novos;
    mostra();
    emEdicao_ = false;
    return true;
}

// Saving leaves the window open; closing belongs to spCancelaClick.
void TFRelConfFuncPGT::spOkClick() {
    grava();
}

void TFRelConfFuncPGT::spCancelaClick() {
    // The flag is set from opening, so closing asks even when nothing was typed, until a save or
    // "Cancelar" resets it.
    if (emEdicao_) {
        // the save the question offers is asked before it
        const UserAction acao(this, {{0, db::WriteKind::Modify}});
        // Only a "Sim" whose save fails keeps the window open. Another answer closes it and drops
        // the typed values, and a refused action closes it without asking.
        if (acao && Confirma("Deseja Salvar a Configuração?") == Answer::Sim && !grava()) return;
    }
    CloseForm();
}

// Goes back to the values last loaded or saved, without reading the database again, and leaves the
// window open.
void TFRelConfFuncPGT::spCancelarClick() {
    mostra();
    emEdicao_ = false;
}
