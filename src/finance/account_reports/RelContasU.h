#pragma once

#include "RelModeloU.h"

class QComboBox;
class QPushButton;
class RadioChoice;

// The chart-of-accounts listing's choices: every group or one, the kinds, and the direction of the
// order by group name; "OK" previews the list.
class TFRelContas : public TFRelModelo {
    Q_OBJECT
public:
    TFRelContas();
    static constexpr int kScreen = 59;

    RadioChoice* rgGrupos;
    QComboBox* cbGrupo;
    RadioChoice* rgTipos; // "Todos", "Receitas", "Despesas", "Investimento"
    RadioChoice* rgOrdem; // "GRUPO"
    QPushButton* btnAsc;
    QPushButton* btnDesc;
    QString Ordem_Direcao; // "" ascending, "Desc"

    db::Query qryGrupos;

    void spOkClick() override;
    // The statement of the chosen group, kinds and order into qryPrincipal, with its parameter.
    void Monta_SQL();

protected:
    void FormShow() override;
    void FormClose() override;
};
