#pragma once

#include "BoletoImgTextos.h"
#include "ImpModeloU.h"

#include <QImage>
#include <QSizeF>

#include <memory>

class ImagemBarrasItem;
class TGeradorBoleto;
namespace report {
class ContactBlock;
class ImageItem;
class Label;
} // namespace report

// The laser print of one slip on A4: the payer's receipt above, the compensation form with the typeable
// line and the barcode below. The slip is generated again each time its band is drawn.
class TfrmBoletoImg : public TFImpModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Boleto MEMBER Cod_Boleto)
public:
    explicit TfrmBoletoImg(QWidget* parent = nullptr);
    ~TfrmBoletoImg() override;

    int Cod_Boleto = 0;

    db::Query qryBoleto;
    report::Band* DetailBand1 = nullptr;
    report::ImageItem* imgLogoRecibo = nullptr; // the bank's logo on the receipt
    report::ImageItem* imgLogoFicha = nullptr;  // and on the compensation form
    ImagemBarrasItem* imgCodigoBarras = nullptr;

    // Kept between the generation and the drawing of the band.
    QString NumeroBancario, LinhaDigitavel, CodigoBarras, NUM_BANCO, CodigoBancoComDigito;
    TextosBoletoImg Textos;

    // The bank's logo file in the PATH_IMAGEM folder: folder + bank number + ".jpg"; empty when the
    // folder is empty. Whether it exists is not checked.
    static QString Arquivo_Logo_Banco(const QString& pasta, const QString& numBanco);
    // The picture printed for a bank without a logo file.
    static QImage logoPadrao();
    // The slip's row as the print reads it.
    static DadosBoleto dadosDaLinha(db::Query& q);
    // The instruction boxes of the receipt and of the compensation form, in millimetres.
    static const QSizeF kCaixaInstrucoesRecibo, kCaixaInstrucoesFicha;
    // The largest point size, from 8 down to 5 by halves, at which the instruction lines fill no more
    // than a box; 0 when they do not fit even at 5.
    static qreal Pontos_Instrucoes(const QString& instrucoes, const QSizeF& caixaMm);
    // Whether the instruction lines fit both boxes.
    static bool Instrucoes_Cabem(const QString& instrucoes);
    static const QString kInstrucoesNaoCabem;

protected:
    void QrPreview() override;
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
    void PageFooterBand1BeforePrint(report::Band& band, bool& printBand) override;
    void FormClose() override;

private:
    void monta();
    void DetailBand1BeforePrint();
    report::Label& texto(qreal x, qreal y, qreal w, qreal h, const QString& caption, int pontos = 8,
                         bool negrito = false);
    void valor(qreal x, qreal y, qreal w, qreal h, const QString& nome, int pontos = 9, bool negrito = false,
               Qt::Alignment alinhamento = Qt::AlignLeft);
    void caixa(qreal x, qreal y, qreal w, qreal h, const QString& legenda);
    // A block of a party's (the payee's, the payer's) lines in `caixa`, kept within it.
    report::ContactBlock& parte(const QRectF& caixa, int pontos);
    void linha(qreal x, qreal y, qreal w);
    void escreve(const QString& nome, const QString& texto);

    std::unique_ptr<TGeradorBoleto> gerador_;
    report::Label* lbInstrucoesRecibo_ = nullptr;
    report::Label* lbInstrucoesFicha_ = nullptr;
};
