#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

#include <optional>

// The trade bills (DUPLICATA_NOTAPROM "D"), newest first: drawee joined, beneficiary looked up, the
// settled/open and protested selections, settled titles blue and open ones red, the trade-bill editor
// opened on Novo and Editar, and the deletion of one title only.
class TFLtDuplicata : public TFLtModelo {
    Q_OBJECT
public:
    TFLtDuplicata();
    static const ListSpec& Spec();

    // The colours of a row by BAIXA: "S" blue on light 3-D, "N" red; the selected row white on blue or
    // red. Any other value keeps the grid's drawing.
    static std::optional<list_widgets::ListGridModel::RowColours> Cores_Linha(const QString& baixa,
                                                                              bool selecionada);

protected:
    // `tipo`: "D" trade bills, "N" promissory notes.
    TFLtDuplicata(const ListSpec& spec, const QString& tipo);

    void FormShow() override;

private:
    QString tipo_;
};

// The promissory notes: the trade-bill list on kind "N".
class TFLtNotapromissoria : public TFLtDuplicata {
    Q_OBJECT
public:
    TFLtNotapromissoria();
    static const ListSpec& Spec();
};
