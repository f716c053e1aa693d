#pragma once

#include <QWidget>

class QTabWidget;
namespace db {
class Query;
}

// The NF-e editor's page "NFe - XML - Retornos": what the NF-e program returned, the receipt, protocol
// and cancellation numbers and its XML documents, read-only.
class NfeRetornos : public QWidget {
    Q_OBJECT
public:
    NfeRetornos(QTabWidget* abas, db::Query& nota);
};
