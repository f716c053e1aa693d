#pragma once

#include "Query.h"
#include "TFormU.h"

#include <QList>
#include <QVariant>

class QPushButton;
namespace ui {
class DbCurrencyEdit;
}

// A salesperson's commission and maximum-discount percentages, edited on the contact editor's record in
// edit: the dialog keeps nothing of its own, the contact editor's save or cancel decides.
class TFCadConfigComissaoVend : public TForm {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(db::Query* Qry_Cliente MEMBER Qry_Cliente)
public:
    TFCadConfigComissaoVend();

    QVariant Cod_Cliente;
    db::Query* Qry_Cliente = nullptr;

    QList<ui::DbCurrencyEdit*> edits;
    QPushButton* spOk = nullptr;
    QPushButton* spFechar = nullptr;

protected:
    void FormShow() override;
    bool FormKeyPreview(QKeyEvent* e) override;
};
