/*
 * Turns a set of optional choices into SQL text and matching parameters, and formats address
 * labels. A query takes its text from sql() and then its values from setParams(); both test the
 * same optionals, so a new condition must be added to both.
 */
#include "ContactSelection.h"

#include "Query.h"

namespace {

// Month and day as one sortable number: 25 December is 1225.
const char* const kDiaMes = "(C.MES_NASC * 100 + C.DIA_NASC)";

} // namespace

QStringList ContactSelection::lines() const {
    QStringList l;
    if (cidade) l << "and C.CIDADE = :CIDADE";
    if (estado) l << "and C.ESTADO = :ESTADO";
    if (endereco) l << "and C.ENDERECO like :ENDERECO";
    if (bairro) l << "and C.BAIRRO like :BAIRRO";
    if (categoria) l << "and CA.DESCRICAO = :CATEGORIA";
    if (nascimento) {
        const int inicio = nascimento->mesInicial * 100 + nascimento->diaInicial;
        const int fim = nascimento->mesFinal * 100 + nascimento->diaFinal;
        // From 20 December to 10 January gives 1220 and 110, so the period wraps and a birthday
        // matches on either side. The brackets keep the OR from escaping the other AND conditions.
        if (inicio <= fim)
            l << QString("AND %1 BETWEEN :NASC_INICIO AND :NASC_FIM").arg(kDiaMes);
        else
            l << QString("AND (%1 >= :NASC_INICIO OR %1 <= :NASC_FIM)").arg(kDiaMes);
    }
    return l;
}

QString ContactSelection::orderLine() const {
    // Only these fixed column names reach the SQL; an empty or unknown choice sorts by name.
    QString column = "NOME";
    if (ordem == "CÓDIGO")
        column = "CODIGO";
    else if (ordem == "ENDEREÇO")
        column = "ENDERECO";
    else if (ordem == "CIDADE" || ordem == "CEP" || ordem == "ESTADO")
        column = ordem;
    return "ORDER BY C." + column + " " + (descendente ? "Desc" : "");
}

QString ContactSelection::sql(const QString& head) const {
    QStringList all{head};
    all << lines() << orderLine();
    return all.join('\r');
}

void ContactSelection::setParams(db::Query& q) const {
    if (cidade) q.ParamByName("CIDADE").setAsString(*cidade);
    if (estado) q.ParamByName("ESTADO").setAsString(*estado);
    if (endereco) q.ParamByName("ENDERECO").setAsString("%" + *endereco + "%");
    if (bairro) q.ParamByName("BAIRRO").setAsString("%" + *bairro + "%");
    if (categoria) q.ParamByName("CATEGORIA").setAsString(*categoria);
    if (nascimento) {
        q.ParamByName("NASC_INICIO").setAsInteger(nascimento->mesInicial * 100 + nascimento->diaInicial);
        q.ParamByName("NASC_FIM").setAsInteger(nascimento->mesFinal * 100 + nascimento->diaFinal);
    }
}

QStringList LabelAddress::lines() const {
    QString rua;
    if (!endereco.trimmed().isEmpty()) rua = "End: " + endereco.trimmed();
    if (!bairro.trimmed().isEmpty()) rua += " " + bairro.trimmed();

    QString local = cidade.trimmed();
    // Uses the separator only when something precedes the value: without a city, SP and a postal
    // code give "SP Cep: ...".
    auto append = [&local](const QString& after, const QString& alone, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        local += (local.isEmpty() ? alone : after) + value.trimmed();
    };
    append(" - ", "", estado);
    append(" Cep: ", "Cep: ", cep);
    append(" Cx.: ", "Cx.: ", cxPostal);
    return {nome, rua, local, pais};
}
