#pragma once

#include "ReportItem.h"

#include <QList>
#include <QRect>
#include <QString>

// Interleaved 2 of 5 patterns: "0" a narrow element, "1" a wide one, bars and spaces alternating from
// a bar; the start "0000" and the stop "100" around the digit pairs. "Erro" for a non-digit.
QString CodificarI25(const QString& digitos);

// The bars of a pattern in units (a narrow element is one unit wide, a wide one three), 50 units high.
struct BarrasI25 {
    static constexpr int kAltura = 50;
    // A unit is 1/96 inch at any printer resolution.
    static constexpr double kUnidadeMm = 25.4 / 96.0;

    QString padrao;
    int largura = 0;     // units
    QList<QRect> barras; // the black elements, in units
    QString texto;       // "Erro" when the digits could not be encoded

    double larguraMm() const { return largura * kUnidadeMm; }
    double alturaMm() const { return kAltura * kUnidadeMm; }
};

// The bar image of the digits; a refused input gives a zero-width image carrying "Erro".
BarrasI25 ImagemCodigoBarras(const QString& digitos);

// The bar image as a printed item at the top-left of `geometryMm`, drawn at its natural size as filled
// rectangles. The caller owns it.
class ImagemBarrasItem : public report::ReportItem {
public:
    ImagemBarrasItem(const QRectF& geometryMm, const QString& digitos = {});
    void setDigitos(const QString& digitos);
    const BarrasI25& barras() const { return barras_; }

protected:
    void paintContent(const QRectF& rect, report::ItemSink& sink) const override;

private:
    BarrasI25 barras_;
};
