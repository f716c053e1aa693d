#pragma once

#include "CalendarioU.h"
#include "LtModeloU.h"

#include <QColor>

class QLabel;
class QTableWidget;
class QToolButton;

// One month as a grid of days, each marked with the kinds of open items due on it; a double click opens
// the day window.
class TFLtAgendaCalendario : public TFLtModelo {
    Q_OBJECT
public:
    TFLtAgendaCalendario();
    static const ListSpec& Spec();

    QLabel* lbMes;
    QToolButton* spAnoAnterior;
    QToolButton* spMesAnterior;
    QToolButton* spProximoMes;
    QToolButton* spProximoAno;
    QTableWidget* StringGrid1;
    QFrame* pnLateral;
    QLabel* LabelVertical;
    QLabel* Image1;
    QLabel* Image2;

    QDate Data_Mostrada; // the month shown
    QDate Data_Base;     // first day of the month shown; what navigation moves
    GradeMes Grade;

    // Builds the month of `data` from the database.
    void montacalendario(const QDate& data);
    void spAnoAnteriorClick();
    void spMesAnteriorClick();
    void spProximoMesClick();
    void spProximoAnoClick();
    void StringGrid1DblClick();
    void LabelVerticalClick();

    struct Aparencia {
        QColor fundo;
        QColor texto;
    };
    // How a cell is painted.
    Aparencia Aparencia_Celula(int linha, int coluna, bool selecionada) const;

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void navega(QDate (*move)(const QDate&));
    void ajustaTamanhos();
    bool focoHoje_ = false; // the current day has received the focus once
};
