#include "LinhaRepetida.h"

#include "LayoutUnits.h"

#include <QFontMetricsF>

#include <algorithm>

QString linhaRepetida(const QString& padrao, const QFont& fonte, qreal larguraMm) {
    namespace units = report::units;
    const QFontMetricsF metrics(units::drawingFont(fonte), units::drawingDevice());
    const qreal passo = metrics.horizontalAdvance(padrao);
    if (passo <= 0) return QString();
    // One step short of the box: the last glyph's ink may pass its advance.
    const int vezes = std::max(0, int((larguraMm * units::kPerMm - passo) / passo));
    return padrao.repeated(vezes).trimmed();
}
