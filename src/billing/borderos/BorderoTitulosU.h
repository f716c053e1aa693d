#pragma once

#include <QString>
#include <QWidget>

class TFCadBordero;

// The borderô editor's page "Títulos": the titles bought, edited one by one in "TFCadBorderoItens" (reached
// through the form registry), their count, and the deletion of a title with no movement and no slip. Its
// buttons, grid and count are the editor's members of their names.
class BorderoTitulos : public QWidget {
public:
    static inline const QString kClasseTitulo = "TFCadBorderoItens";

    // Builds the page as the next tab of the editor's PageControl1.
    explicit BorderoTitulos(TFCadBordero& editor);

    void sbIncluirClick();
    void sbEditarClick();
    void sbExcluirClick();

private:
    // Opens the title editor on the title row prepared in the session, then re-reads and selects it.
    void abreTitulo(bool inclusao);

    TFCadBordero& editor_;
};
