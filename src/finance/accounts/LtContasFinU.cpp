/*
 * Lists the financial accounts, marks negative balances by colour and opens the balance report.
 * Unlike the other lists, it reads its rows again on every activation and returns to the row that
 * was current. Account 1 cannot be deleted: the list asks the editor's Conta_Protegida and shows
 * the editor's message, so both apply the same rule.
 */
#include "LtContasFinU.h"

#include "CadContaFinU.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ListWidgets.h"
#include "LtOSU.h"

#include "Money.h"

#include <QToolButton>

namespace {

const char* kRelatorioContasFin = "TFRelSaldoContasGerenciais";

} // namespace

const ListSpec& TFLtContasFin::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Bancos";
        s.screen = 38;
        s.query.select = "*";
        s.query.from = "TBL_CONTAS_FIN";
        s.query.orderBy = "cod_contas_fin";
        s.table = "TBL_CONTAS_FIN";
        s.key = "COD_CONTAS_FIN";
        s.generator = "COD_CONTAS_FIN";
        s.columns = {{"DESCRICAO", "Banco", SearchKind::Text, 30},
                     {"NUM_AGENCIA", "Agência", SearchKind::Text, 12},
                     {"NUM_CONTA", "Conta", SearchKind::Text, 12},
                     {"SALDO", "Saldo", SearchKind::None, 12},
                     {"OUTROS", "Obs.", SearchKind::Text, 30}};
        s.deleteSql = "delete from TBL_CONTAS_FIN\nwhere\n  COD_CONTAS_FIN = :OLD_COD_CONTAS_FIN";
        s.editorClass = "TFCadContaFin";
        // There is no filter bar, so the list shows every account.
        s.filterBar = false;
        return s;
    }();
    return spec;
}

TFLtContasFin::TFLtContasFin() : TFLtModelo(Spec()) {
    field("COD_CONTAS_FIN").Visible = false;
    field("SALDO").DisplayFormat = "#0.00";
    // The cast is unchecked: the callback below is valid only while Grid1 uses a ListGridModel.
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The current row is tested first, so it gets colours whatever its balance. With -5.00 it has
    // red and white, with 5.00 blue and white; on any other row -5.00 has the red pair swapped and
    // 5.00 returns nullopt, which sets no colours. A null balance converts to 0 and is not
    // negative.
    model->rowColours = [model](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        const QVariant saldo = model->value(row, "SALDO");
        const bool negativo = saldo.userType() == qMetaTypeId<db::Money>()
                                  ? saldo.value<db::Money>() < db::Money()
                                  : saldo.toDouble() < 0;
        if (row == model->currentRow())
            return list_widgets::ListGridModel::RowColours{negativo ? QColor(Qt::red) : QColor(Qt::blue),
                                                           Qt::white};
        if (negativo) return list_widgets::ListGridModel::RowColours{Qt::white, Qt::red};
        return std::nullopt;
    };
    Selecao_Colorida();
    spImprime->show();
    spImprime->setEnabled(FormRegistry::has(kRelatorioContasFin));
    // The report may be registered or removed after the list is built, so the button is updated on
    // each change.
    FormRegistry::watch(this, [this] { spImprime->setEnabled(FormRegistry::has(kRelatorioContasFin)); });
    connect(spImprime, &QToolButton::clicked, this,
            [this] { runGuarded([this] { Abre_Form(QString(kRelatorioContasFin), 2, this); }); });
}

// Balances change as movements are settled elsewhere: each activation reads them again.
void TFLtContasFin::FormActivate() {
    TFLtModelo::FormActivate();
    // A query that is not open yet has nothing to renew and no row to remember.
    if (!qryPrincipal.Active()) return;
    // The key has to be taken before reopen(), which replaces the rows. An empty list leaves it
    // invalid, and the search below is then skipped.
    const QVariant chave =
        qryPrincipal.IsEmpty() ? QVariant() : qryPrincipal.FieldByName("COD_CONTAS_FIN").Value();
    if (ibtPrincipal.InTransaction()) ibtPrincipal.CommitRetaining();
    reopen();
    // The result is not checked: an account deleted meanwhile is simply not found.
    if (chave.isValid()) qryPrincipal.Locate("COD_CONTAS_FIN", chave);
}

void TFLtContasFin::qryPrincipalBeforeDelete() {
    TFLtModelo::qryPrincipalBeforeDelete();
    // Tests the key and not the name, so renaming an account does not affect its protection.
    if (TFCadContaFin::Conta_Protegida(qryPrincipal.FieldByName("COD_CONTAS_FIN").Value())) {
        Mensagem(TFCadContaFin::Msg_Protegida, MessageKind::Informacao);
        db::Abort();
    }
}

// The list is read again only after a save, a new record or a deletion, not after an unchanged closing.
TFCadModelo* TFLtContasFin::createEditor() {
    return TFLtOS::Editor_OS(*this, TFLtModelo::createEditor());
}
