#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DbEdit;
class DbLookupCombo;
} // namespace ui

// The NF-e editor's head: the note's identification, its nature of operation, its parties, history and
// access key, and its state with "Desvincular".
class NfeCabecalho : public QGroupBox {
    Q_OBJECT
public:
    // `naturezas` lists the natures of operation offered.
    NfeCabecalho(QWidget* parent, db::Query& nota, db::Query& naturezas);

    ui::DbLookupCombo* cbNatureza;
    QLineEdit* edNomeMunicipioFG;
    QLineEdit* edNomeCliente;
    QLineEdit* edNomeUsuario;
    ui::DbEdit* edHistorico;
    QLabel* pnStatus;
    QPushButton* sbDesvincular;
};
