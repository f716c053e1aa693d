#pragma once

#include "Money.h"
#include "OrderReportQuery.h"
#include "RelModeloU.h"

#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioChoice;

// The selection controls the service-order report dialogs share: "Todos"/"Selecionar" choices with their
// drop-downs, the period "Período de Realização", the sort keys with their two direction buttons, and
// the checks of the choices. A derived dialog adds its controls, fills its drop-downs and runs its print.
class OrderReportDialog : public TFRelModelo {
    Q_OBJECT
public:
    explicit OrderReportDialog(const QStringList& ordens);

    RadioChoice* rgPeriodo;
    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;
    RadioChoice* rgOrdem;
    QPushButton* btnAsc;
    QPushButton* btnDesc;
    QLabel* Lbl_Ordem;
    QString Ordem_Direcao; // "" ascending, "Desc"

    // A date edit with the "99/99/9999" mask; its typed date (invalid when incomplete or impossible);
    // whether it still reads its empty mask.
    static QLineEdit* dateInput(QWidget* parent, const QString& name);
    static QDate typedDate(const QLineEdit* e);
    static bool emptyDate(const QLineEdit* e);
    // Both typed dates; false after "Data inválida!" with the focus on the first one refused.
    static bool typedDates(QLineEdit* inicial, QLineEdit* final, QDate& inicio, QDate& fim);

protected:
    QGridLayout* grid;
    int nextRow = 0;
    db::Query qryLista;

    // A "Todos"/"Selecionar" choice with its drop-down, placed on the next row.
    RadioChoice* addChoice(const QString& title, QComboBox*& combo, const QString& name);
    // The period row and the order rows; derived dialogs place them after their own rows.
    void addPeriod();
    void addOrder(QWidget* escolha = nullptr); // `escolha` in place of rgOrdem
    // Fills a drop-down from `sql` (first column shown, second, when there is one, kept as the item's
    // data); `escolhido` keeps the first item current, otherwise nothing is chosen.
    void fill(QComboBox* combo, const QString& sql, bool escolhido);
    // An amount choice ("Todos" then the comparisons) beside its amount input and "R$", on the next row;
    // choosing a comparison enables the input and selects its text, which takes digits only.
    RadioChoice* addAmountChoice(const QString& title, const QStringList& choices, QLineEdit*& amount);
    // The amount typed there; empty after "Valor inválido!" with the focus on it.
    static std::optional<db::Money> typedAmount(QLineEdit* amount);
    // Enables each input whose choice is "Selecionar"/"Realizados de".
    virtual void updateInputs();

    // The checks: false (after the message, with the focus on the input) when the choice is refused.
    bool periodo(std::optional<OrderReportQuery::Period>& out);
    bool escolhido(RadioChoice* rg, QComboBox* combo, const QString& mensagem, std::optional<QString>& out);
    OrderReportQuery::Order ordem() const;

    // Closes the query, runs the statement on it, previews `print` and closes the query again.
    void preview(const OrderReportQuery& q, const std::function<TForm*()>& print);

    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> amounts_;
};
