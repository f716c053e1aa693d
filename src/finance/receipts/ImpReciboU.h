#pragma once

#include <map>

#include "ImpModeloU.h"
#include "ImpReciboTextos.h"

#include <QRectF>

#include <vector>

namespace report {
class Label;
class ShapeItem;
} // namespace report

// The receipt prints: one A4 page with the receipt and, under "Destaque aqui", its stub. The six layouts
// are one family (ImpReciboTextos.h): the member decides the model's arrangement, who pays, who signs and
// whether the amount is written in words. The texts are computed first, then laid out.
class TFImpRecibo : public TFImpModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Recibo MEMBER Cod_Recibo)
public:
    explicit TFImpRecibo(const MembroRecibo& membro, QWidget* parent = nullptr);

    // The layout of model `modelo` for TIPO `tipo` ("R" or "D"); nullptr for any other TIPO.
    static TFImpRecibo* Cria(int modelo, const QString& tipo, TForm* abridora);

    int Cod_Recibo = 0;
    const MembroRecibo& Membro;
    db::Query qryRecibo;
    DadosRecibo Dados;
    TextosRecibo Textos;

    report::Band* bdRecibo;  // the receipt
    report::Band* bdCanhoto; // the stub

    // The names and addresses printed through contact blocks, by the block's name.
    const std::map<QString, QString>& pessoas() const { return pessoas_; }

protected:
    void FormClose() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
    void PageFooterBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    struct Item {
        report::ReportItem* item;
        QRectF projeto;
        bool caixa;  // a ruled box that follows the printable width
        bool estica; // a text that grows with its lines, pushing what stands below it down
    };

    report::Label& texto(report::Band& band, const QRectF& r, const QString& texto, int pontos = 9,
                         bool negrito = false, const QString& nome = {});
    report::Label& estica(report::Band& band, const QRectF& r, int pontos, bool negrito, const QString& nome);
    report::ShapeItem& caixa(report::Band& band, const QRectF& r);
    report::ShapeItem& linha(report::Band& band, const QRectF& r);
    void legenda(report::Band& band, qreal left, qreal top, const QString& texto);
    void valor(report::Band& band, const QRectF& r, const QString& nome, int pontos = 9, bool negrito = false,
               Qt::Alignment alinhamento = Qt::AlignLeft);
    // A name or an address: a contact block within the box.
    void pessoa(report::Band& band, const QRectF& r, const QString& nome, int pontos = 9,
                bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft);
    void rodapeAssinatura(report::Band& band, qreal top, const QString& nome);
    void modelo1();
    void modelo2();
    void modelo3();
    void canhotoCarta();
    void leRecibo();
    void mostra(report::Band& band);
    void escreve(const QString& nome, const QString& texto);
    report::Label* rotulo(const QString& nome) const;

    std::vector<Item> itens_;
    std::vector<report::Label*> valores_;
    report::Label* tracejado_ = nullptr; // the stub's dashed cut line, as long as its box
    std::map<QString, QString> pessoas_; // the texts of the contact blocks, by name
};

// Model 1, boxed form: revenue and expense.
class TFImpReciboTipo2 : public TFImpRecibo {
    Q_OBJECT
public:
    explicit TFImpReciboTipo2(QWidget* parent = nullptr);
};
class TFImpReciboTipo_D2 : public TFImpRecibo {
    Q_OBJECT
public:
    explicit TFImpReciboTipo_D2(QWidget* parent = nullptr);
};
// Model 2, letter form.
class TFImpRecibotipo_c1 : public TFImpRecibo {
    Q_OBJECT
public:
    explicit TFImpRecibotipo_c1(QWidget* parent = nullptr);
};
class TFImpRecibotipo_d1 : public TFImpRecibo {
    Q_OBJECT
public:
    explicit TFImpRecibotipo_d1(QWidget* parent = nullptr);
};
// Model 3, declaration form.
class TFImpRecibotipo_c3 : public TFImpRecibo {
    Q_OBJECT
public:
    explicit TFImpRecibotipo_c3(QWidget* parent = nullptr);
};
class TFImpRecibotipo_d3 : public TFImpRecibo {
    Q_OBJECT
public:
    explicit TFImpRecibotipo_d3(QWidget* parent = nullptr);
};
