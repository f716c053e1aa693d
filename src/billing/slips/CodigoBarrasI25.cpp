/*
 * Turns a digit string into an Interleaved 2 of 5 pattern, the pattern into black rectangles
 * measured in units, and those rectangles into display items in millimetres. CodificarI25 feeds
 * ImagemCodigoBarras, whose result ImagemBarrasItem keeps, so painting encodes nothing again. A
 * refused input travels the same path as the text "Erro", which paintContent prints in place of
 * bars.
 */
#include "CodigoBarrasI25.h"

#include "DisplayItem.h"
#include "ItemSink.h"

#include <QFont>

namespace {

const char* const kPadroesI25[10] = {"00110", "10001", "01001", "11000", "00101",
                                     "10100", "01100", "00011", "10010", "01010"};
const QString kErroI25 = QStringLiteral("Erro");

} // namespace

QString CodificarI25(const QString& digitos) {
    QString elementos;
    for (const QChar c : digitos) {
        if (c < u'0' || c > u'9') return kErroI25;
        elementos += QLatin1String(kPadroesI25[c.unicode() - u'0']);
    }
    // Digits are coded in pairs, so an odd count gets the pattern of a leading zero: "123" is
    // coded as "0123".
    if (digitos.size() % 2 != 0) elementos.prepend(QLatin1String(kPadroesI25[0]));
    QString resultado = QStringLiteral("0000");
    // Two digits share ten elements, the first in the bars, the second in the spaces: "12" joins
    // 10001 and 01001 into 1001000011.
    for (int par = 0; par + 10 <= elementos.size(); par += 10)
        for (int i = 0; i < 5; ++i) {
            resultado += elementos.at(par + i);     // bar of the first digit
            resultado += elementos.at(par + 5 + i); // space of the second
        }
    return resultado + QStringLiteral("100");
}

BarrasI25 ImagemCodigoBarras(const QString& digitos) {
    BarrasI25 b;
    b.padrao = CodificarI25(digitos);
    if (b.padrao == kErroI25) {
        b.texto = kErroI25;
        return b;
    }
    int x = 0;
    // Even positions are bars, odd ones spaces that just advance x. A digit takes 9 units, the
    // start 4 and the stop 5, so 44 digits are 405 units wide.
    for (int i = 0; i < b.padrao.size(); ++i) {
        const int largura = b.padrao.at(i) == u'1' ? 3 : 1;
        if (i % 2 == 0) b.barras << QRect(x, 0, largura, BarrasI25::kAltura);
        x += largura;
    }
    b.largura = x;
    return b;
}

ImagemBarrasItem::ImagemBarrasItem(const QRectF& geometryMm, const QString& digitos)
    : report::ReportItem(geometryMm) {
    setDigitos(digitos);
}

void ImagemBarrasItem::setDigitos(const QString& digitos) {
    barras_ = ImagemCodigoBarras(digitos);
}

void ImagemBarrasItem::paintContent(const QRectF& rect, report::ItemSink& sink) const {
    const double u = BarrasI25::kUnidadeMm;
    if (!barras_.texto.isEmpty()) {
        report::DisplayItem t;
        t.kind = report::DisplayItem::Kind::Text;
        t.rect = QRectF(rect.topLeft(), QSizeF(rect.width(), 5));
        t.text = barras_.texto;
        t.font = QFont(QStringLiteral("Arial"), 8);
        t.flags = int(Qt::AlignLeft | Qt::AlignTop);
        sink.add(std::move(t));
        return;
    }
    for (const QRect& r : barras_.barras) {
        report::DisplayItem bar;
        bar.kind = report::DisplayItem::Kind::Rectangle;
        bar.rect = QRectF(rect.left() + r.x() * u, rect.top() + r.y() * u, r.width() * u, r.height() * u);
        bar.color = QColor();
        bar.fill = Qt::black;
        sink.add(std::move(bar));
    }
}
