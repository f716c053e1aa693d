#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

#include <optional>

// Every title bought in a borderô, newest first, with its cheque, issuer, borderô, contract, client and
// the receivable's first installment. "Editar" opens the title's borderô on it; nothing is created or
// deleted here.
class TFLtBorderoItensCons : public TFLtModelo {
    Q_OBJECT
public:
    TFLtBorderoItensCons();
    static const ListSpec& Spec();

    // Red text while a debtor slip is still to send (not "SC" and not sent); a settled title on light 3-D,
    // an open one on white. The selected row is filled blue (settled) or red (open) with white text.
    static std::optional<list_widgets::ListGridModel::RowColours>
    Cores_Linha(const QString& situacao, const QString& cobrancaTipo, const QString& cobrancaRealizada,
                bool selecionada);

protected:
    void spIncluirClick() override;
    void spEditarClick() override;
    void spExcluirClick() override;
    void FormShow() override;
};
