#pragma once

#include "ImpModeloU.h"

#include "MemoryDataSource.h"
#include "QueryDataSource.h"

// What the one-copy and the two-copy sale prints share: the sale and its lines, the title and slogan of
// the title band, and the blocks a copy is made of (customer, lines with their totals, confirmation).
// The opener sets the sale, its kind, the first salesperson's name and the authorisation flag.
class SaleDocumentPrint : public TFImpModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Venda MEMBER Cod_Venda)
    Q_PROPERTY(int Modo_Venda MEMBER Modo_Venda)
    Q_PROPERTY(QString Nome_Vendedor MEMBER Nome_Vendedor)
    Q_PROPERTY(bool Imprime_Autorizacao MEMBER Imprime_Autorizacao)
public:
    explicit SaleDocumentPrint(QWidget* parent = nullptr);

    int Cod_Venda = 0;
    // 1 quote, 2 sale; 0 takes the row's TIPO.
    int Modo_Venda = 0;
    QString Nome_Vendedor;
    bool Imprime_Autorizacao = false;

    db::Query qryVenda;
    db::Query qryItensVenda;
    report::QueryDataSource dsItensVenda{&qryItensVenda};

    report::Label* lbSlogan = nullptr;
    report::Label* lbNum = nullptr;

    // ---- Plain rules -------------------------------------------------------------------------
    // "Orçamento de Venda" (1), "Venda Consolidada" (2), otherwise empty.
    static QString titulo(int tipo);
    // The configured slogan with each "#13" as a line break.
    static QString slogan(const QString& configurado);
    // The product's name followed by its measures: " C x L x A (UN)", each only when set.
    static QString CProduto(const QString& nome, const QVariant& comprimento, const QVariant& largura,
                            const QVariant& altura, const QString& sigla);

protected:
    // The customer block at `top` of `band`; its height.
    qreal addCustomerBlock(report::Band& band, qreal top, bool regua);
    // The product lines with their heading and, under them, the totals, condition and observations.
    report::SubDetail& addLines();
    // The three confirmation lines at `top`, in a box when asked.
    void addConfirmation(report::Band& band, qreal top, bool caixa);
    // A band printed once under the sale (a one-row sub-detail).
    report::Band& addBlock(qreal height);
    report::QueryDataField& field(report::Band& band, const QRectF& r, const QString& campo, int pontos,
                                  const QString& formato = {});
    report::Label& label(report::Band& band, const QRectF& r, const QString& texto, int pontos,
                         bool negrito = false, bool italico = false);

    // The title chosen for this sale, once the sale was read.
    QString tituloVenda();

    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
    void FormClose() override;

    qreal sloganTop_ = 0;
    int sloganPontos_ = 10;

private:
    // A column of the sale's row; empty before it was read.
    QString texto(const char* campo);
    bool pessoaFisica();

    report::MemoryDataSource umaLinha_{{"N"}};
    QList<report::Label*> produtos_;
};
