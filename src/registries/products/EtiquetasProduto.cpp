/*
 * Repeats a label once per unit and cuts the flat list into rows: 7 labels by 3 columns give 3, 3,
 * 1.
 */
#include "EtiquetasProduto.h"

void EtiquetasProduto::adiciona(const Etiqueta& etiqueta, qint64 quantidade) {
    for (qint64 i = 0; i < quantidade; ++i)
        etiquetas_.append(etiqueta);
}

QList<QList<Etiqueta>> EtiquetasProduto::linhas(int colunas) const {
    QList<QList<Etiqueta>> result;
    for (int i = 0; i < etiquetas_.size(); i += colunas)
        result.append(etiquetas_.mid(i, colunas));
    return result;
}
