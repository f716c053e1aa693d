#pragma once

#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <functional>

class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class RadioChoice;

// Budgets against service orders per month or year of a period: a line chart above, a bar chart below.
class TFGrORC_OS : public TForm {
    Q_OBJECT
public:
    TFGrORC_OS();
    ~TFGrORC_OS() override;

    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;
    RadioChoice* rgTipo; // "Mensal", "Anual"
    QLabel* lbObs;
    QPushButton* spOk;
    QPushButton* spFechar;
    QPushButton* Btn_Salva;
    QPushButton* Btn_Imprimir;
    QChartView* Grafico;      // lines
    QChartView* GraficoBarra; // bars

    db::Transaction ibtGrafico;
    db::Query qryGrafico;

    void spOkClick();
    void Btn_SalvaClick();
    void Btn_ImprimirClick();

    // The file and print dialogs; tests replace them. The save chooser gives an empty name when the user
    // gives up; the print chooser false when the print dialog was cancelled.
    using SaveFileChooser = std::function<QString(QWidget* parent)>;
    using PrintChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
    static SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
    static PrintChooser setPrintChooser(PrintChooser chooser);

protected:
    void FormClose() override;

private:
    void redraw(const QString& titulo);
};
