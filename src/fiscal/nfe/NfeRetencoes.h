#pragma once

#include <QList>
#include <QWidget>

class QTabWidget;
namespace db {
class Query;
}
namespace ui {
class DbCurrencyEdit;
}

// The NF-e editor's page "Gr. de Retenções de Tributos": the PIS, COFINS, CSLL, IRRF and social security
// retained, typed by the user.
class NfeRetencoes : public QWidget {
    Q_OBJECT
public:
    NfeRetencoes(QTabWidget* abas, db::Query& nota);

    QList<ui::DbCurrencyEdit*> edRetencoes;
};
