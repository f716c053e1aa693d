#pragma once

#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QStringList>

class QLabel;
class QPushButton;
namespace ui {
class DbGrid;
}

// The pick list of a contract's open running-account items (in no borderô and without a movement). The
// opener fills Lista_Selecionados with the codes already tied, sets Cod_Contrato and shows it modally;
// the marks add and remove codes in the list, which the opener reads after "OK". Writes nothing.
class TFSelecItensLanc_bordero : public TForm {
    Q_OBJECT
    Q_PROPERTY(int Cod_Contrato MEMBER Cod_Contrato)
public:
    TFSelecItensLanc_bordero();
    ~TFSelecItensLanc_bordero() override;

    int Cod_Contrato = 0;

    QLabel* lbNota;
    QPushButton* spSelecionaTodos;
    QPushButton* spDesmarcaTodos;
    ui::DbGrid* Grade;
    QPushButton* spOk;
    QPushButton* spCancela;

    db::Transaction ibtLista;
    db::Query qryLista;

    void AtualizaSQL();
    void toggleCurrent();
    void SelecionaTodos(bool marca);
    // A click on a title: the direction and the painted title; the query is re-read in that order
    // unless the column is the kind of item.
    void GradeTitleClick(int column);
    // The sorted title (-1 none) and its direction.
    int sortedColumn() const { return sortedColumn_; }
    bool sortedDescending() const { return descending_; }

    // The statement's lines with their last "ORDER BY" line replaced by one on `coluna`.
    static QStringList NovoOrderBy(QStringList linhas, const QString& coluna, bool descendente);

protected:
    void FormShow() override;
    bool FormKeyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reopen();

    QStringList linhas_;  // the statement, a line each
    QStringList origens_; // the column each grid column sorts by (empty: none)
    int sortedColumn_ = -1;
    bool descending_ = false;
};
