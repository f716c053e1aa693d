/*
 * Builds the example report dialog and, on OK, counts the names that match its filter, while a
 * global flag follows the focus of the barcode input.
 */
#include "RelExemploU.h"

#include "FieldGrid.h"
#include "GeralU.h"

#include <QApplication>
#include <QLineEdit>

TFRelExemplo::TFRelExemplo() {
    setWindowTitle("Relatório de Exemplos");
    Tag = 901;
    FieldGrid grid(Panel1);
    grid.section("Filtro");
    edNome = grid.add("Nome:", new QLineEdit);
    edBarras = grid.add("Cód. Barras:", new QLineEdit);
    // Passing this as context drops the connection when the dialog is destroyed, so the lambda
    // cannot run on a dead edBarras.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Campo_Barras_Ativo = now == edBarras ? 1 : 0; });
}

void TFRelExemplo::spOkClick() {
    qryPrincipal.Close();
    qryPrincipal.setSQL("select NOME from TBL_EXEMPLO\nwhere NOME like " + Monta_Like(edNome->text()));
    qryPrincipal.Open();
    Linhas = qryPrincipal.RecordCount();
}
