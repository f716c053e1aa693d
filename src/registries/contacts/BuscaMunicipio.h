#pragma once

#include <QString>
#include <functional>

class TLookupField;
namespace db {
class Query;
}

// The municipality search of the fiscal addresses: a lookup over TBL_NF_MUNICIPIO_IBGE storing the IBGE
// code in a field of the owner's record and showing the municipality's name. An empty edit searches every
// municipality, F3 clears and searches, leaving a filled edit searches; there is no quick include.
struct BuscaMunicipio {
    QString nome;            // object name of the lookup
    QString campo;           // the owner's field that takes the code
    QString rotulo;          // the field's label, in the not-found message
    bool semExterior = true; // "9999999" (abroad) is not offered
    // The part of the not-found message between the label and the label again.
    QString aviso = QStringLiteral(" não encontrado(a)! clique no botão (filtro) ao lado do campo ");
    // After the not-found message: clears what the window shows beside the code (the state letters).
    std::function<void()> limpa;

    void configura(TLookupField* lookup, db::Query* owner) const;
    // The search statement, %1 where the LIKE pattern goes.
    QString sql() const;
};
