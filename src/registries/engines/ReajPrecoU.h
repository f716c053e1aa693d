#pragma once

#include "RelModeloU.h"

class QLineEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;

// Raises or lowers every engine's service prices by a percentage, optionally for one service group,
// or puts back the prices before the last adjustment; all rows in one commit.
class TFReajPreco : public TFRelModelo {
    Q_OBJECT
public:
    TFReajPreco();
    static constexpr int Screen = 69;

    QLineEdit* edGrupo;
    QToolButton* sbGrupo;
    QToolButton* sbLimpaGrupo;
    QLineEdit* edPercentual;
    QRadioButton* rbDesfazerSim;
    QRadioButton* rbDesfazerNao;
    QProgressBar* pbReajuste;
    QVariant Cod_Grupo = 0;

    void sbGrupoClick();
    void sbLimpaGrupoClick();
    void spOkClick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
