#pragma once

#include "Query.h"

#include <QObject>

class QLabel;
class QSplitter;
class TFCadMovimento;
namespace ui {
class DbGrid;
}

// The movement editor's "Vizualização de Parcelas" beside the pages: the group's live installments, the
// one on screen current, settled ones shaded; a double click or Enter shows the installment of the row.
class MovimentoVisualizacaoParcelas : public QObject {
    Q_OBJECT
public:
    explicit MovimentoVisualizacaoParcelas(TFCadMovimento& editor);

    // Builds the view as the right side of the editor's splitter.
    void monta(QSplitter* divisor);
    // The group's installments read again, on the installment on screen.
    void abreParcelas();
    // "CARREGANDO" over the grid for a second while another installment is shown.
    void mostraCarregando(const QString& parcela);

    db::Query qryMovParc;
    ui::DbGrid* grdParcelas = nullptr;
    QLabel* pnCarregando = nullptr;

private:
    TFCadMovimento& editor_;
};
