#pragma once

#include <QWidget>

class QLineEdit;
class QTabWidget;
namespace db {
class Query;
}

// The NF-e editor's page "Valores Totais": the note's totals, read-only, and its partial sums, the
// products less the discount plus the freight, then the insurance, then the other expenses.
class NfeTotais : public QWidget {
    Q_OBJECT
public:
    NfeTotais(QTabWidget* abas, db::Query& nota);

    // The page of the services' totals (ISSQN), hidden.
    static QWidget* paginaIss(QTabWidget* abas, db::Query& nota);

    // The partial sums of the note on screen; empty with `temNota` false.
    void mostraParciais(bool temNota);

    QLineEdit* edParcialDesc;
    QLineEdit* edParcialFrete;
    QLineEdit* edParcialSeguro;
    QLineEdit* edParcialOutras;

private:
    db::Query& nota_;
};
