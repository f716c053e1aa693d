#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Query;
}

// The contacts a listing or label run selects: the chosen values, the conditions and the order, built
// line by line with the values as parameters.
struct ContactSelection {
    std::optional<QString> cidade, estado, endereco, bairro, categoria;
    // Born between two day-and-month points (over the year end when the first is later).
    struct Nascimento {
        int diaInicial, mesInicial, diaFinal, mesFinal;
    };
    std::optional<Nascimento> nascimento;
    QString ordem; // "CÓDIGO", "NOME", "ENDEREÇO", "CIDADE", "ESTADO", "CEP" or empty
    bool descendente = false;

    // The condition lines and the order line that follow a head ending in "WHERE C.CODIGO > 0".
    QStringList lines() const;
    QString orderLine() const;
    // The head, the lines and the order.
    QString sql(const QString& head) const;
    void setParams(db::Query& q) const;
};

// The four lines of an address label: name; "End: " street and district; city, " - " state, " Cep: "
// postal code and " Cx.: " box, empty parts left out; country.
struct LabelAddress {
    QString nome, endereco, bairro, cidade, estado, cep, cxPostal, pais;
    QStringList lines() const;
};
