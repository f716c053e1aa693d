#pragma once

#include "BorderoImpressao.h"
#include "ImpModeloU.h"
#include "MemoryDataSource.h"

#include <QFont>
#include <QList>

namespace report {
class Band;
class Label;
class SubDetail;
} // namespace report

// Base of the three borderô prints: the data read from the borderô editor's datasets, one detail band
// for the borderô (the report's one row), the labels filled from the borderô's values, the shared
// sections (consumed items, place and date with the signatures) and the preview's "Gera Bordero PDF",
// which saves the print as Tipo_Relatorio_Bordero.
class TFImpBorderoBase : public TFImpModelo {
    Q_OBJECT
public:
    TFImpBorderoBase(const QString& titulo, const QString& tipo, bool paisagem, QWidget* parent = nullptr);

    // Takes the data to print; the prints never read the database themselves.
    void prepara(const BorderoImpressao& dados);

    report::MemoryDataSource dsBordero;
    report::MemoryDataSource dsTitulos;
    report::MemoryDataSource dsItens;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;

protected:
    void QrPreview() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
    // After the data was taken: texts composed from several values, the column set of the carteira.
    virtual void preparado() {}

    report::Label& texto(report::Band& band, qreal x, qreal y, qreal w, const QString& texto,
                         bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft);
    // A label showing a value of the borderô ("#0.00" for money, six decimals for the IOF rates, dates
    // short); `prefixo` goes before it.
    report::Label& valor(report::Band& band, qreal x, qreal y, qreal w, const QString& campo,
                         Qt::Alignment alinhamento = Qt::AlignLeft, const QString& prefixo = {});
    // The consumed items with their heading, column titles and the five totals.
    void secaoItens(const QString& titulo, bool tituloNegritoGrande);
    // Place and date, then the client's and the contracted company's signatures, from `y`.
    void assinaturas(report::Band& band, qreal y);

    static QString formata(const QVariant& v);

    const qreal largura;
    const QFont fonte;
    const QFont negrito;
    BorderoImpressao dados_;

private:
    struct Preenchido {
        report::Label* label;
        QString campo;
        QString prefixo;
    };
    QList<Preenchido> preenchidos_;
    QString titulo_;
    QString tipo_;
};
