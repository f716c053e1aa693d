#pragma once

#include <QList>
#include <QString>

// The labels of a purchase's goods: one per whole unit of each line, in line order.
struct Etiqueta {
    QString produto, categoria, referencia;
    bool operator==(const Etiqueta&) const = default;
};

class EtiquetasProduto {
public:
    // Appends `quantidade` labels of the line (none for 0 or less).
    void adiciona(const Etiqueta& etiqueta, qint64 quantidade);
    const QList<Etiqueta>& etiquetas() const { return etiquetas_; }
    // The labels as the rows of a sheet, `colunas` to a row, the last row possibly shorter.
    QList<QList<Etiqueta>> linhas(int colunas) const;
    void limpa() { etiquetas_.clear(); }

private:
    QList<Etiqueta> etiquetas_;
};
