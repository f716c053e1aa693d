/*
 * Rewrites the prices of the engine service lines, by a typed percentage or by putting back
 * PRECO_ANT. spOkClick settles the group first, then asks for confirmation, checks the percentage
 * and updates line by line in one transaction, with EnginePrices doing the arithmetic. Cod_Grupo
 * and the text of edGrupo have to agree: typing resets the key to 0, and a search fills both or
 * clears both.
 */
#include "ReajPrecoU.h"

#include "AmountText.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "PesquisaU.h"
#include "ReajustePrecoU.h"
#include "RotinasU.h"
#include "UserAction.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A percentage may go down: a leading "-".
const db::AmountFormat kFormatoPercentual{2, 13, true};
// %1 receives the complete LIKE operand from Monta_Like, which is why no quotes stand around it
// here.
const char* const kSqlPesquisaGrupo =
    "Select G.CODIGO AS Codigo, G.DESCRICAO AS Grupo\rFROM TBL_GRUPO_SERV G\r"
    "WHERE G.DESCRICAO LIKE %1\rORDER BY G.DESCRICAO";
// Ends inside the Where so that kSqlDoGrupo can be appended as a further AND. The join supplies
// the group column for it, and being an inner join it also leaves out lines whose service does not
// exist.
const char* const kSqlLinhasReajPreco =
    "select SM.PRECO_ANT, SM.PRECO, SM.CODIGO\nfrom TBL_SERV_MOTOR SM\n"
    "INNER JOIN TBL_SERVICOP S ON (SM.CHSERVICOP = S.CODIGO)\nWhere SM.CODIGO <> 0";
const char* const kSqlDoGrupo = "\nAND S.CHGRUPO_SERV = :grupo";
const char* const kSqlGrava =
    "update TBL_SERV_MOTOR\nset\n  PRECO_ANT = :PRECO_ANT,\n  PRECO = :PRECO\nwhere\n"
    "  CODIGO = :OLD_CODIGO";
} // namespace

TFReajPreco::TFReajPreco() {
    setWindowTitle("Reajuste da Tabela de Preços");
    Tag = Screen;
    FieldGrid grid(Panel1);
    auto* grupo = grid.add(QString(), new QGroupBox(" Somente do Grupo: "));
    auto* gh = new QHBoxLayout(grupo);
    edGrupo = new QLineEdit;
    edGrupo->setObjectName("edGrupo");
    edGrupo->installEventFilter(this);
    sbGrupo = new QToolButton;
    sbGrupo->setText("...");
    // Neither button takes the focus on a click. Otherwise clicking "X" would first make edGrupo
    // lose it, and the FocusOut branch of eventFilter would open a search before the box is
    // cleared.
    sbGrupo->setFocusPolicy(Qt::NoFocus);
    sbLimpaGrupo = new QToolButton;
    sbLimpaGrupo->setText("X");
    sbLimpaGrupo->setFocusPolicy(Qt::NoFocus);
    gh->addWidget(edGrupo);
    gh->addWidget(sbGrupo);
    gh->addWidget(sbLimpaGrupo);
    edPercentual = grid.add("Reajuste (%)", new QLineEdit("0,00"));
    edPercentual->setObjectName("edPercentual");
    edPercentual->installEventFilter(this);
    ui::guardAmountInput(edPercentual, kFormatoPercentual, "Reajuste (%)");
    auto* desfazer = grid.add(QString(), new QGroupBox(" Desfazer último Reajuste? "));
    auto* dh = new QHBoxLayout(desfazer);
    rbDesfazerSim = new QRadioButton("Sim");
    rbDesfazerNao = new QRadioButton("Não");
    rbDesfazerNao->setChecked(true);
    dh->addWidget(rbDesfazerSim);
    dh->addWidget(rbDesfazerNao);
    pbReajuste = grid.add(QString(), new QProgressBar);
    pbReajuste->setValue(0);
    connect(sbGrupo, &QToolButton::clicked, this, [this] { runGuarded([this] { sbGrupoClick(); }); });
    connect(sbLimpaGrupo, &QToolButton::clicked, this, [this] { sbLimpaGrupoClick(); });
    // textEdited is sent for the user's typing but not for setText, so the name written by
    // sbGrupoClick does not wipe out the key stored just before it.
    connect(edGrupo, &QLineEdit::textEdited, this, [this] { Cod_Grupo = 0; });
}

void TFReajPreco::sbGrupoClick() {
    const QVariant key = Pesquisa_Registro(QString(kSqlPesquisaGrupo).arg(Monta_Like(edGrupo->text())),
                                           "Codigo;Grupo", "CODIGO", "GRUPO", "Grupos Selecionados");
    // Leaving the search without a choice empties the group altogether; spOkClick then finds the
    // key still 0 and stops, so a failed search never turns into an adjustment of all groups.
    if (!key.isValid() || key.toLongLong() == 0) {
        sbLimpaGrupoClick();
        return;
    }
    Cod_Grupo = key;
    edGrupo->setText(Busca_Descricao("TBL_GRUPO_SERV", "DESCRICAO", "CODIGO", key));
}

void TFReajPreco::sbLimpaGrupoClick() {
    Cod_Grupo = 0;
    edGrupo->clear();
}

void TFReajPreco::spOkClick() {
    // A group typed but not searched yet (OK or Enter while in its box) is searched first, so the prices
    // adjusted are those of the group the box shows; none chosen adjusts nothing.
    if (!edGrupo->text().trimmed().isEmpty() && Cod_Grupo.toLongLong() == 0) {
        sbGrupoClick();
        if (Cod_Grupo.toLongLong() == 0) return;
    }
    // every price the adjustment rewrites
    const UserAction acao(this, {{0, db::WriteKind::Modify}});
    if (!acao) return;
    if (Confirma("Tem certeza que deseja modificar a tabela de preços?") != Answer::Sim) return;
    const bool desfazer = rbDesfazerSim->isChecked();
    const QString typed = edPercentual->text().trimmed();
    const std::optional<db::Money> percentual = db::readTypedAmount(typed, kFormatoPercentual).orZero();
    // An undo does not use the percentage, so whatever is in the box is not checked. For an
    // adjustment these checks also ensure that percentual holds a value when the loop dereferences
    // it.
    if (!desfazer) {
        if (!percentual) {
            Mensagem("Percentual de reajuste inválido! Reajuste não efetuado.", MessageKind::Alerta);
            return;
        }
        if (*percentual == db::Money()) {
            Mensagem("Valor de Reajuste igual a zero! Reajuste não efetuado.", MessageKind::Alerta);
            return;
        }
        // A price can go down, never to zero or below.
        if (EnginePrices::percentageRefused(*percentual)) {
            Mensagem("Reajuste deve ser maior que -100%! Reajuste não efetuado.", MessageKind::Alerta);
            return;
        }
    }
    // The reading and the updates share this transaction, and Commit comes after the loop, so an
    // exception on one line leaves before anything is committed.
    db::Transaction t(&Modulo->Conect);
    db::Query linhas(&Modulo->Conect, &t);
    // With key 0 or an empty box the statement runs without the group condition and takes in every
    // group.
    const bool porGrupo = Cod_Grupo.toLongLong() != 0 && !edGrupo->text().trimmed().isEmpty();
    linhas.setSQL(QString(kSqlLinhasReajPreco) + (porGrupo ? kSqlDoGrupo : ""));
    if (porGrupo) linhas.ParamByName("grupo").setValue(Cod_Grupo);
    linhas.Open();
    db::Query grava(&Modulo->Conect, &t);
    grava.setSQL(kSqlGrava);
    // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
    // animation instead of an empty bar.
    pbReajuste->setRange(0, std::max(1, linhas.RecordCount()));
    pbReajuste->setValue(0);
    for (int step = 1; !linhas.Eof(); linhas.Next(), ++step) {
        const db::Money preco = linhas.FieldByName("PRECO").AsMoney();
        const db::Field& anterior = linhas.FieldByName("PRECO_ANT");
        // A null previous price is kept apart from 0: undo leaves the price of such a line alone,
        // whereas a 0 would be put back as its price.
        const std::optional<db::Money> precoAnt =
            anterior.IsNull() ? std::nullopt : std::optional<db::Money>(anterior.AsMoney());
        // Example: 3.33 adjusted by 2.5 gives 333 * 100 + 333 * 2.5 = 34132.5, rounded to 34100,
        // so PRECO becomes 3.41 and PRECO_ANT 3.33. Undoing returns PRECO to 3.33 and leaves
        // PRECO_ANT as it is, so a second undo changes nothing. A second adjustment overwrites
        // PRECO_ANT, so only the latest one can be undone.
        const EnginePrices::Prices novo =
            desfazer ? EnginePrices::undo(preco, precoAnt) : EnginePrices::adjust(preco, *percentual);
        grava.ParamByName("PRECO").setValue(QVariant::fromValue(novo.preco));
        grava.ParamByName("PRECO_ANT")
            .setValue(novo.precoAnt ? QVariant::fromValue(*novo.precoAnt) : QVariant());
        // The update finds its row by the line's own key, so PRECO and PRECO_ANT change on that
        // line alone.
        grava.ParamByName("OLD_CODIGO").setValue(linhas.FieldByName("CODIGO").Value());
        grava.ExecSQL();
        pbReajuste->setValue(step);
    }
    linhas.Close();
    t.Commit();
    pbReajuste->setValue(0);
}

bool TFReajPreco::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edPercentual && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // A minus sign is typed only at the start.
        const int start =
            edPercentual->hasSelectedText() ? edPercentual->selectionStart() : edPercentual->cursorPosition();
        // Returning false lets the "-" reach the edit before the numeric filter sees it. With "-5"
        // in the box and the cursor at 0 a second sign is not let through here, but with "-5"
        // selected it is, as it replaces the old sign.
        if (k->text() == "-" && start == 0 &&
            (edPercentual->selectedText().startsWith('-') || !edPercentual->text().startsWith('-')))
            return false;
        if (Filtra_Tecla_Numerica(edPercentual, k)) return true;
    }
    if (watched == edGrupo && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a context menu or switching to another window also takes the focus away, but the
        // user has not left the field, so no search starts.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (edGrupo->text().trimmed().isEmpty())
                Cod_Grupo = 0;
            else if (Cod_Grupo.toLongLong() == 0)
                runGuarded([this] { sbGrupoClick(); });
        }
    }
    return TFRelModelo::eventFilter(watched, event);
}
