#pragma once

#include "RelModeloU.h"

#include <functional>

class TFCadMovimento;
class TLookupField;
namespace ui {
class DbCurrencyEdit;
}

// One item of the movement on screen: its chart-of-accounts entry, limited to groups of the movement's
// type, and its value. It edits the movement editor's pending item in place; "Salvar" on a new item
// goes on to the next one, "Fechar" drops what is pending.
class TFCadAuxItensMov : public TFRelModelo {
    Q_OBJECT
public:
    explicit TFCadAuxItensMov(TFCadMovimento& movimento);

    TLookupField* edConta;
    ui::DbCurrencyEdit* edValor;
    // Set for a document's hand-off: "Salvar" only checks the pending item through it (true: accepted) and
    // closes; the item is written with the rest of the hand-off.
    std::function<bool()> Confere;

    void spOkClick() override;      // "Salvar"
    void spCancelaClick() override; // "Fechar"

protected:
    void FormShow() override;

private:
    TFCadMovimento& movimento_;
};
