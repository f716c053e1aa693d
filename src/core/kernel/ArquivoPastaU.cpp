#include "ArquivoPastaU.h"

#include <QFileInfo>

QString Caminho_Na_Pasta(const QString& pasta, const QString& arquivo) {
    if (pasta.isEmpty()) return {};
    // A final backslash (a folder written the Windows way) names the same folder as "/".
    QString caminho = pasta;
    if (caminho.endsWith(QLatin1Char('\\'))) caminho.chop(1);
    if (!caminho.endsWith(QLatin1Char('/'))) caminho += QLatin1Char('/');
    return caminho + arquivo;
}

QString Arquivo_Na_Pasta(const QString& pasta, const QString& arquivo) {
    const QString caminho = Caminho_Na_Pasta(pasta, arquivo);
    return !caminho.isEmpty() && QFileInfo(caminho).isFile() ? caminho : QString();
}
