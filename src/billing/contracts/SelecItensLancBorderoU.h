#pragma once

#include "MarkedPicker.h"

#include <QStringList>

class QLabel;

// The pick list of a contract's open running-account items (in no borderô and without a movement). The
// opener fills Lista_Selecionados with the codes already tied, sets Cod_Contrato and shows it modally;
// the marks add and remove codes in the list, which the opener reads after "OK". Writes nothing.
class TFSelecItensLanc_bordero : public MarkedPicker {
    Q_OBJECT
    Q_PROPERTY(int Cod_Contrato MEMBER Cod_Contrato)
public:
    TFSelecItensLanc_bordero();
    ~TFSelecItensLanc_bordero() override;

    int Cod_Contrato = 0;

    QLabel* lbNota;

    void AtualizaSQL() override;
    // A click on a title: the direction and the painted title; the query is re-read in that order
    // unless the column is the kind of item.
    void GradeTitleClick(int column);

    // The statement's lines with their last "ORDER BY" line replaced by one on `coluna`.
    static QStringList NovoOrderBy(QStringList linhas, const QString& coluna, bool descendente);

protected:
    void titleClicked(int column) override { GradeTitleClick(column); }

private:
    void reopen();

    QStringList linhas_;  // the statement, a line each
    QStringList origens_; // the column each grid column sorts by (empty: none)
};
