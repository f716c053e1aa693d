#pragma once

#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

class QComboBox;
class QPushButton;
class QToolButton;
namespace ui {
class DbGrid;
}

// The pick list of a record search: the rows found, a "Localizar:" box over one of their fields, OK and
// Cancela. The chosen key goes to Resultado_Pesquisa.
class TFFiltro : public TForm {
    Q_OBJECT
public:
    TFFiltro();

    db::Transaction ibtFiltro;
    db::Query qryFiltro;
    QComboBox* lcLocalizar;
    QToolButton* sbLocalizar;
    ui::DbGrid* DBGrid1;
    QPushButton* spOk;
    QPushButton* spCancela;

    // Columns in display order; every column but the last is narrowed to 0.7 of its default width.
    void setColumns(const QStringList& fieldNames);
    void setLookupField(const QString& fieldName);
    // The key field whose value an OK gives.
    QString keyField;

    void spOkClick();
    void spCancelaClick();
    // "Localizar:": the first row whose lookup field begins with the text (any case) becomes current, so
    // Enter confirms the row located.
    void locate(const QString& text);

protected:
    void FormShow() override;
    bool FormKeyPreview(QKeyEvent* e) override;

private:
    void fillLookup();
    QString lookupField_;
};
