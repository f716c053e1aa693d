#pragma once

#include "Money.h"

#include <QObject>
#include <QString>

class QGridLayout;
class QLineEdit;
class TFCadMovimento;
class TLookupField;
namespace ui {
class DbEdit;
class DbRadioGroup;
} // namespace ui

// The movement editor's header: code, document, dates, installment and total, the movement's type, the
// registration, the contact, the invoice type, the payment condition and the history.
class MovimentoCabecalho : public QObject {
    Q_OBJECT
public:
    explicit MovimentoCabecalho(TFCadMovimento& editor);

    // Builds the inputs into the body's grid.
    void monta(QGridLayout* cabecalho);
    // The installment's total, in red for an expense or an investment.
    void mostraTotal(db::Money total, const QString& tipo);

    ui::DbEdit* edCodigo = nullptr;
    ui::DbEdit* edNumDoc = nullptr;
    ui::DbRadioGroup* rgTipo = nullptr;
    QLineEdit* edTotal = nullptr;
    TLookupField* edContato = nullptr;
    TLookupField* edTipoFatura = nullptr;
    TLookupField* edCondPag = nullptr;

private:
    TFCadMovimento& editor_;
};
