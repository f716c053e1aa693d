#pragma once

#include <QWidget>

class QLineEdit;
class QTabWidget;
namespace db {
class Query;
}

// The NF-e editor's page "Faturas / Cond.Pag. / Inf. Adicionais": the payment condition and kind, kept
// from the origin document, and the complementary information for the taxpayer.
class NfeInfAdicionais : public QWidget {
    Q_OBJECT
public:
    NfeInfAdicionais(QTabWidget* abas, db::Query& nota);

    QLineEdit* edNomeCondPag;
};
