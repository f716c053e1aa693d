#pragma once

#include "GeraParcelas.h"

#include <QObject>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TFCadMovimento;

// The movement editor's page "Gerar Parcelas": the provision of n installments 30 days or a number of days
// apart, the installments of the movement's payment condition, and "Excluir Parcelas" of the strip above.
// Each works on the group of installment 1, saved and committed first.
class MovimentoGerarParcelas : public QObject {
    Q_OBJECT
public:
    explicit MovimentoGerarParcelas(TFCadMovimento& editor);

    // Builds the page into the editor's tabs.
    void monta(QTabWidget* pcPrincipal);

    QWidget* tsGerar = nullptr;
    QRadioButton* rbAutomatico = nullptr; // "Automático (30 dias)"
    QRadioButton* rbIntervalo = nullptr;  // "Intervalo de" n "dias"
    QLineEdit* edIntervalo = nullptr;
    QLineEdit* edQtdParc = nullptr;
    QLineEdit* edValorProvisao = nullptr;
    QPushButton* spVisualizar1 = nullptr; // provision "Gerar"
    QPushButton* spVisualizar2 = nullptr; // condition "Gerar"

    // Installment 1, or a new movement, which its save makes installment 1.
    bool podeGerar();
    // "Gerar" of the condition, "Gerar" of the provision, "Excluir Parcelas".
    void spVisualizar2Click();
    void spVisualizar1Click();
    void spApagarParcClick();
    // The result shown: the group again, or the refusal with the focus on the condition.
    void mostraResultadoParcelas(const ResultadoParcelas& r);

private:
    TFCadMovimento& editor_;
};
