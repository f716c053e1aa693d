#pragma once

#include "TFormU.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}

// Locate: moves the list's current row to the first row whose column matches the value typed (text and
// number while typing, a date on "&OK").
class TFLocalizar : public TForm {
    Q_OBJECT
public:
    TFLocalizar();

    QComboBox* cbCampo;
    QComboBox* cbTabela; // hidden: field names
    QComboBox* cbTipo;   // hidden: kinds
    QLineEdit* edValor;
    QPushButton* spOk;
    QPushButton* spFecha;
    db::Query* qryLoc = nullptr; // the list query searched

    void cbCampoClick();
    void edValorChange();
    void spOkClick();
    void spFechaClick();

protected:
    void FormShow() override;
    bool FormKeyPreview(QKeyEvent* e) override;

private:
    int tipo() const;
    // Moves to the first row whose value, as text, passes `matches`; false when none does.
    bool moveTo(const std::function<bool(const QVariant&)>& matches);
};
