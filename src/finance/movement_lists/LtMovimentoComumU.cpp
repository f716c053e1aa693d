/*
 * Colours the rows of the installment lists, re-reads them on activation and supplies the steps of
 * a deletion. A derived list calls Parcela_A_Excluir for a code or 0, then Itens_Vivos, and
 * Exclui_Parcela last, because that method repeats neither test here. Reads go through the list's
 * transaction ibtPrincipal while the deletion has its own, so the list is committed and reopened
 * afterwards.
 */
#include "LtMovimentoComumU.h"

#include "AllOrNothing.h"
#include "Clock.h"
#include "DbGrid.h"
#include "Field.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "MovimentoOrigem.h"
#include "Query.h"
#include "Transaction.h"

#include <algorithm>

namespace {
const QColor kMovComumAmarelo(255, 255, 224);
} // namespace

QColor TFLtMovimentoComum::Cor_Tipo(const QString& tipoDC) {
    if (tipoDC == "D") return Qt::red;
    if (tipoDC == "C") return Qt::blue;
    if (tipoDC == "I") return QColor(128, 0, 0);
    return Qt::black;
}

std::optional<list_widgets::ListGridModel::RowColours>
TFLtMovimentoComum::Cores_Linha(const QString& tipoDC, const QString& baixa, const QString& custodia,
                                bool selecionada) {
    using Cores = list_widgets::ListGridModel::RowColours;
    const QColor tipo = Cor_Tipo(tipoDC);
    // The order of the tests is the priority: selected, settled, custody, open. A "D" row with
    // BAIXA and CUSTODIA both "S" gets red text on the light 3D colour, and white text on red once
    // it is the current row.
    if (selecionada) return Cores{tipo, Qt::white};
    if (baixa == "S") return Cores{Cor3DClara(), tipo};
    if (custodia == "S") return Cores{kMovComumAmarelo, tipo};
    return Cores{Qt::white, tipo};
}

TFLtMovimentoComum::TFLtMovimentoComum(const ListSpec& spec, const QList<OpcaoSelecao>& opcoes,
                                       const QList<AmostraLegenda>& amostras)
    : TFLtModelo(spec) {
    keyFieldName = QStringLiteral("COD_MOVIMENTO");
    field("VALOR_TOTAL").DisplayFormat = "#0.00";
    Monta_Selecao(opcoes, amostras);
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The callback reads these columns by name, so the select of a derived list must bring
    // TIPO_DC, BAIXA and CUSTODIA even when its grid does not show them.
    model->rowColours = [model](int row) {
        return Cores_Linha(model->value(row, "TIPO_DC").toString(), model->value(row, "BAIXA").toString(),
                           model->value(row, "CUSTODIA").toString(), row == model->currentRow());
    };
    Selecao_Colorida();
}

void TFLtMovimentoComum::FormActivate() {
    TFLtModelo::FormActivate();
    if (!qryPrincipal.Active() || !ibtPrincipal.InTransaction()) return;
    runGuarded([this] {
        // Read before the reopen, which loses the row; an empty list leaves the key invalid and
        // skips the Locate.
        const QVariant chave = qryPrincipal.IsEmpty() ? QVariant() : field("COD_MOVIMENTO").Value();
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
        reopen();
        if (chave.isValid() && qryPrincipal.Active()) qryPrincipal.Locate("COD_MOVIMENTO", chave);
    });
}

int TFLtMovimentoComum::Parcela_A_Excluir() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem excluídos!"), MessageKind::Alerta);
        return 0;
    }
    const QString recusa = movimento::Recusa_Exclusao(field("ORIGEM").AsInteger());
    if (!recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        return 0;
    }
    return field("COD_MOVIMENTO").AsInteger();
}

int TFLtMovimentoComum::Itens_Vivos(int codMovimento) {
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    db::Query q(&Modulo->Conect, &ibtPrincipal);
    q.setSQL("SELECT COUNT(COD_ITENS_MOV) AS QTD_COD_MOV FROM TBL_ITENS_MOV\n"
             "WHERE CH_COD_MOVIMENTO IN (:CODQTD, :PAR) and EXCLUSAO='N'");
    q.ParamByName("CODQTD").setAsInteger(codMovimento);
    // Both codes share one IN list, so live items on either side of a transfer count.
    q.ParamByName("PAR").setAsInteger(movimento::Par_Transferencia(ibtPrincipal, codMovimento));
    q.Open();
    return q.Fields(0).AsInteger();
}

void TFLtMovimentoComum::Exclui_Parcela(int codMovimento) {
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        movimento::Exclui_Parcela(t, codMovimento, Cod_Usuario, os::Clock::now());
    });
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
    reopen();
    Lista_Total_Registros = std::max(0, Lista_Total_Registros - 1);
}
