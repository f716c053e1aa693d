#pragma once

#include "Query.h"
#include "TFormU.h"

#include <QList>

class QPushButton;
class QTabWidget;
class TFCadProdServNFe;
namespace ui {
class DbEdit;
class DbLookupCombo;
class DbMemo;
class DbRadioGroup;
} // namespace ui

// One item of an NF-e in three pages, on the item window's current row: only whether the line counts in
// the note's total, its CFOP and its additional information are editable; the ICMS panels shown follow
// the line's CST.
class TFCadItenProdServNFe : public TForm {
    Q_OBJECT
public:
    explicit TFCadItenProdServNFe(TFCadProdServNFe* itens);
    static constexpr int kScreen = 247;

    QTabWidget* pcItem;
    ui::DbRadioGroup* rgIndTot;
    ui::DbLookupCombo* cbCfop;
    ui::DbMemo* mmInfAdicional;
    ui::DbEdit* dbcsticms;
    // The nine ICMS panels, from the top: base mode, reduction, rate, ST base mode, ST reduction, ST rate,
    // own-operation share, Simples Nacional credit rate, ST margin.
    QList<QWidget*> paineisIcms;
    QPushButton* spEditar;
    QPushButton* spSalvar;
    QPushButton* spCancelar;
    QPushButton* spFechar;
    db::Query qryNaturezas;

    // Shows the ICMS panels of the line's CST: "00" base mode and rate, "20" with the reduction too.
    void dbcsticmsChange();
    void spFecharClick();

private:
    db::Query& linha();
    bool editando();

    TFCadProdServNFe* itens_;
};
