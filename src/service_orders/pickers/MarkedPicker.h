#pragma once

#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QList>

#include <utility>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;
class SortedMarkedRowsModel;
namespace ui {
class DbGrid;
struct GridColumn;
} // namespace ui

// "&OK" and "&Cancela" at the right of a new row of `body`, closing `dialog` accepted or rejected.
std::pair<QPushButton*, QPushButton*> addOkCancelRow(QDialog* dialog, QBoxLayout* body);

// The shell of the pick lists whose marks live in Lista_Selecionados: "Seleciona Todos" and
// "Desmarca Todos", the grid with its "Sel." column and the sorted title painted, "OK" and "Cancela"
// (also Esc), Space or a double click toggling the current row. The list is read on showing.
class MarkedPicker : public TForm {
    Q_OBJECT
public:
    ~MarkedPicker() override;

    QPushButton* spSelecionaTodos = nullptr;
    QPushButton* spDesmarcaTodos = nullptr;
    ui::DbGrid* Grade = nullptr;
    QPushButton* spOk = nullptr;
    QPushButton* spCancela = nullptr;

    db::Transaction ibtLista;
    db::Query qryLista;

    virtual void AtualizaSQL() = 0;
    // A key into the list when missing; out of it when listed.
    void MarcaItem(const QString& chave);
    void DesmarcaItem(const QString& chave);
    // Marks or unmarks the current row.
    void toggleCurrent();
    // Every shown row marked, or every shown row unmarked (keys tied before the list opened stay).
    void SelecionaTodos(bool marca);
    // The sorted title (-1 none) and its direction.
    int sortedColumn() const { return sortedColumn_; }
    bool sortedDescending() const { return descending_; }

protected:
    MarkedPicker();
    // The strip of the two marking buttons, after `leading` (stretched) or a stretch.
    void addMarkStrip(QBoxLayout* body, QWidget* leading = nullptr);
    // The grid; a click on a title goes to titleClicked.
    void addGrid(QBoxLayout* body, const QList<ui::GridColumn>& columns);
    void addOkCancel(QBoxLayout* body);
    virtual void titleClicked(int column) = 0;
    // A title clicked: descending when it was the sorted one ascending, else ascending; painted.
    void markSorted(int column);
    void clearSorted();
    void FormShow() override;
    bool FormKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SortedMarkedRowsModel* model_;
    int sortedColumn_ = -1;
    bool descending_ = false;
};
