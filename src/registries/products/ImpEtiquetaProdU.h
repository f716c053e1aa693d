#pragma once

#include "EtiquetasProduto.h"
#include "ImpModeloU.h"
#include "MemoryDataSource.h"

// Product labels for the goods of one purchase, one per unit bought, on Letter sheets of 3 columns by 10
// rows: the company's name and telephone, the product's name, category and reference.
class TFImpEtiquetaProd : public TFImpModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Compra MEMBER Cod_Compra)
public:
    TFImpEtiquetaProd();

    int Cod_Compra = 0; // the purchase whose lines are printed

    db::Query qryItens;
    EtiquetasProduto Etiquetas; // the work table of the last printing
    report::Band* DetailBand1;

    static constexpr int Colunas = 3;

protected:
    // A sheet of labels: its paper, margins and the lines' tops and widths (millimetres); as many rows fit
    // as the label's height allows.
    struct Folha {
        QString caption;
        report::Paper paper;
        qreal largura, altura, margemSuperior, margemLateral;
        qreal topoProduto, topoCategoria, topoRodape;
        qreal larguraLinha, larguraMeia;
    };
    explicit TFImpEtiquetaProd(const Folha& folha);

    void QrPreview() override;
    void QrBeforePrint() override;
    void QrAfterPrint() override;

private:
    void preparaFolha();

    Folha folha_;
    report::MemoryDataSource dsEtiquetas;
};
