#pragma once

#include <QString>
#include <QWidget>

class TFCadBordero;

// The borderô editor's page "Itens Débitos / Créditos": the consumed items of the contract's running
// account tied to the borderô, picked in "TFSelecItensLanc_bordero" (reached through the form registry)
// and untied one by one. Its buttons and grid are the editor's members of their names.
class BorderoDebitosCreditos : public QWidget {
public:
    static inline const QString kClasseSeletor = "TFSelecItensLanc_bordero";

    // Builds the page as the next tab of the editor's PageControl1.
    explicit BorderoDebitosCreditos(TFCadBordero& editor);

    void sbincluir_lancClick();
    void sbexcluir_lancClick();

private:
    void reabreItens();

    TFCadBordero& editor_;
};
