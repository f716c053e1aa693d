#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

#include <optional>

// The borderôs with their contract's client, newest first; a borderô without a contract is not listed.
// "Novo" and "Editar" open the borderô editor over the list's rows.
class TFLtBordero : public TFLtModelo {
    Q_OBJECT
public:
    TFLtBordero();
    static const ListSpec& Spec();

    // Red text while the IOF or the NFSe is not sent; a validated borderô on light 3-D, an open one on
    // white. The selected row is filled blue (validated) or red (open) with white text.
    static std::optional<list_widgets::ListGridModel::RowColours> Cores_Linha(const QString& validado,
                                                                              const QString& iofEnviado,
                                                                              const QString& nfseEnviada,
                                                                              bool selecionada);
};
