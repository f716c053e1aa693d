/*
 * Pure calculations for the main window's desktop and captions: results depend only on the
 * arguments, and no widget is touched.
 */
#include "PrincipalLayout.h"

QList<QPoint> Posicoes_Icones(int largura, int quantidade) {
    // Columns in ten-thousandths, rounded as the quotient kept to four decimal places.
    const qint64 colunas = (qint64(std::max(largura, 0)) * 10000 * 2 + 160) / (160 * 2);
    QList<QPoint> posicoes;
    int x = 8, y = 24, conta = 0;
    for (int i = 0; i < quantidade; ++i) {
        posicoes << QPoint(x, y);
        x += 160;
        ++conta;
        // Tested after placing, so each row gets at least one icon even at width 0. Width 1000
        // gives colunas 62500: four icons (40000) do not pass 42500, the fifth (50000) does, and
        // the sixth starts a new row.
        if (qint64(conta) * 10000 > colunas - 20000) {
            y += 73;
            x = 8;
            conta = 0;
        }
    }
    return posicoes;
}

QString LabelVertifical(const QString& texto) {
    QString vertical;
    for (QChar c : texto) {
        vertical += c;
        vertical += '\r';
    }
    return vertical;
}

QRect Area_Foto(const QSize& desktop, const QSize& foto, bool ampliado) {
    // An empty size on either side gives a null rectangle, so nothing is scaled from a zero
    // dimension.
    if (desktop.isEmpty() || foto.isEmpty()) return {};
    QSize tamanho = foto;
    if (ampliado || foto.width() > desktop.width() || foto.height() > desktop.height())
        tamanho = foto.scaled(desktop, Qt::KeepAspectRatio);
    return QRect(QPoint((desktop.width() - tamanho.width()) / 2, (desktop.height() - tamanho.height()) / 2),
                 tamanho);
}
