#pragma once

#include "CadModeloU.h"
#include "Clock.h"
#include "FakeMovementEditor.h"
#include "ModuloU.h"
#include "Money.h"

#include <QDate>
#include <QMetaObject>

// The movement editor of a sale.
using TFCadMovimentoVenda = FakeMovementEditor;

// A movement editor that closes as soon as it is shown, saving nothing.
class MovimentoFechado : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
public:
    bool Inclusao = false;
    QVariant Cod_Registro;

protected:
    void showEvent(QShowEvent* e) override {
        TForm::showEvent(e);
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
    }
};
