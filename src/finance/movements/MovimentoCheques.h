#pragma once

#include "Query.h"

#include <QObject>

class QPushButton;
class QTabWidget;
class QWidget;
class TFCadMovimento;
namespace ui {
class DbGrid;
}

// The movement editor's page "Cheques da Mov.": the titles paying the installment, included and edited in
// the title editor with the installment's contact, type, due date and total, deleted at once.
class MovimentoCheques : public QObject {
    Q_OBJECT
public:
    explicit MovimentoCheques(TFCadMovimento& editor);

    // Builds the page on the editor's tab `pagina` and shows the tab.
    void monta(QTabWidget* pcPrincipal, QWidget* pagina);
    // The installment's titles read again.
    void abreCheques();

    db::Query qryCheques;
    ui::DbGrid* grdCheques = nullptr;
    QPushButton* spIncluiCheque = nullptr;
    QPushButton* spEditaCheque = nullptr;
    QPushButton* spExcluiCheque = nullptr;

    void spIncluiChequeClick();
    void spEditaChequeClick();
    void spExcluiChequeClick();

private:
    // The origin document's code a title is linked to (origins 1 to 4 and 7 to 13), else 0.
    int codigoDocumentoOrigem();
    void abreCheque(bool inclusao);

    TFCadMovimento& editor_;
};
