#pragma once

#include "RelModeloU.h"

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

    void spOkClick() override;      // "Salvar"
    void spCancelaClick() override; // "Fechar"

protected:
    void FormShow() override;

private:
    TFCadMovimento& movimento_;
};
