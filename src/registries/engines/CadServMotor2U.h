#pragma once

#include "RelModeloU.h"

class QLineEdit;
class TFCadMotor;
class TLookupField;
namespace ui {
class DbEdit;
}

// The line dialog of an engine's price table: edits the engine editor's current line, which the editor
// put in insert or edit; "OK" on a new line goes straight on to the next one.
class TFCadServMotor2 : public TFRelModelo {
    Q_OBJECT
public:
    TFCadServMotor2();

    TFCadMotor* Motor = nullptr;

    QLineEdit* edMotor;
    QLineEdit* edCilindro;
    QLineEdit* edDiametro;
    TLookupField* lkServico;
    ui::DbEdit* edPreco;
    ui::DbEdit* edQtd;

    void spOkClick() override;
    void spCancelaClick() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
