#pragma once

#include "CadSubModeloU.h"
#include "NfeXmlReader.h"

class QPushButton;
class QTableWidget;
class TFCadCompra;

// "Importa XML NF-e": asks for a supplier's NF-e file, shows its header and items in two editable grids
// and imports the note, as the grids hold it, into the purchase editor that opened it (NfeXmlImport).
// The editor is the one set in `Compra`, else the window's parent, else the purchase editor active when
// the window is shown (the one shown when there is no active one).
// A cancelled file choice closes the window once it is shown; a file that cannot be read is refused with
// its reason and the choice offered again.
class TFCadXmlCompra : public TFCadSubModelo {
    Q_OBJECT
    Q_PROPERTY(QObject* Compra MEMBER Compra)
    Q_PROPERTY(int Cod_Produto_Vinculado MEMBER Cod_Produto_Vinculado)
public:
    TFCadXmlCompra();

    QObject* Compra = nullptr;
    // The answer of TFCadXmlProdutos for the item being imported: a product, or 0 for a new one.
    int Cod_Produto_Vinculado = 0;

    QTableWidget* DBgrid_dadosprinc = nullptr;
    QTableWidget* DBgrid_dadosprod = nullptr;
    QPushButton* spconvxml = nullptr;

    // The chosen file and whether its choice was cancelled.
    QString Arquivo;
    bool Cancelado = false;
    NfeXmlNote Nota;

    // The placeholder record is never changed.
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}
    void acSalvarExecute() override {}
    void acCancelarExecute() override {}

    void spconvxmlClick();
    // Opens an NCM the import created in the NCM editor, when the program has one.
    void completaNcm(int codigo);

protected:
    void FormShow() override;

private:
    TFCadCompra* compra();
    void fillGrids();
    void cellChanged(QTableWidget* grid, int row, int column);
    int escolheProduto();
};
