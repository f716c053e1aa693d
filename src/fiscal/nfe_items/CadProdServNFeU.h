#pragma once

#include "CadModeloU.h"

class QPushButton;
class QWidget;
namespace ui {
class DbGrid;
}

// The items of one NF-e in a grid: "Editar" or a double click opens the line's detail, where only the CFOP,
// whether the line counts in the note's total and its additional information change. The three import
// actions (on a panel never shown) turn an origin document's lines into items. Every post of an item is
// refused once the note has left the states "N" and "G".
class TFCadProdServNFe : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_NFe MEMBER Cod_NFe)
    Q_PROPERTY(int Tipo_NF MEMBER Tipo_NF)
    Q_PROPERTY(QString Destino_NFe MEMBER Destino_NFe)
public:
    TFCadProdServNFe();
    static const EditorSpec& Spec();
    static constexpr int kScreen = 246;
    // The line's detail window, opened by "Editar".
    static const QString kDetalhe;

    int Cod_NFe = 0;
    int Tipo_NF = 1;
    QString Destino_NFe;
    // The line being opened with its detail (for the detail window).
    int Chave_Linha = 0;

    ui::DbGrid* GridItens;
    QWidget* pnImportacao;
    QPushButton* sbIncluirProdOS;
    QPushButton* sbIncluirProdVenda;
    QPushButton* sbIncluirProdCompra;
    // The document the imports read (the source queries' "chorigem").
    int Ch_Origem = 0;

    // Imports the order's part lines, the sale's lines, or the goods entry's lines into the note, all of
    // them or none.
    void sbIncluirProdOSClick();
    void sbIncluirProdVendaClick();
    void sbIncluirProdCompraClick();

    void acEditarExecute() override;
    void acExcluirExecute() override {}
    // Re-reads the items after a saved change and shows the line `chave`; nothing happened: nothing.
    void Atualiza_QPrincipal(int chave);

protected:
    void openRecord() override;
    void openNavigationRow() override {}
    void qryTabelaBeforePost() override;

private:
    void importa(const QString& origem);
};
