/*
 * Turns query columns into printable text or exact amounts and hands texts to the placing routines
 * with the end-of-line flag filled in. texto() and valor() check for a row and for null before
 * reading, so a print can go on with blank fields when a record is missing.
 */
#include "ImpMatricialCampos.h"

#include "ImpMatricialU.h"
#include "Query.h"

namespace matricial {

QString imprimivel(QString texto) {
    for (QChar& c : texto)
        if (c.unicode() < 32 || c.unicode() == 127) c = ' ';
    return texto;
}

QString texto(db::Query& q, const QString& campo) {
    if (q.IsEmpty()) return {};
    db::Field& f = q.FieldByName(campo);
    if (f.IsNull()) return {};
    // Only the default branch goes through imprimivel(), as typed text ends up there. That also
    // turns line breaks into spaces, so a caller that needs the lines has to read the field
    // itself.
    switch (f.DataType()) {
    case db::FieldType::Date:
        return f.AsDate().toString("dd/MM/yyyy");
    case db::FieldType::Time:
        return f.AsTime().toString("hh:mm");
    case db::FieldType::Numeric:
        return db::isMoneyScale(f.Scale()) ? f.AsMoney().toString() : f.AsString();
    case db::FieldType::Float:
    case db::FieldType::Double:
        return db::Money::fromDouble(f.AsFloat()).toString();
    default:
        return imprimivel(f.AsString());
    }
}

db::Money valor(db::Query& q, const QString& campo) {
    if (q.IsEmpty()) return {};
    db::Field& f = q.FieldByName(campo);
    if (f.IsNull()) return {};
    if (f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Double)
        return db::Money::fromDouble(f.AsFloat());
    return f.AsMoney();
}

QString quantia(db::Money v) {
    return v.rounded(2).toString(2);
}

void abre(db::Query& q, const QString& sql, const QString& param, const QVariant& valor) {
    // Closing drops the row held so far: values still needed must be copied before the query is
    // used again.
    q.Close();
    q.setSQL(sql);
    q.ParamByName(param).setValue(valor);
    q.Open();
}

void poe(const QString& texto, int coluna, int largura, const QString& alinhamento) {
    Posiciona_Texto(texto, coluna, largura, alinhamento, false);
}

void poeLinha(const QString& texto, int coluna, int largura, const QString& alinhamento) {
    Posiciona_Texto(texto, coluna, largura, alinhamento, true);
}

void poeValor(const QString& nome, const QString& texto, int coluna, int largura,
              const QString& alinhamento) {
    Posiciona_Valor(nome, texto, coluna, largura, alinhamento, false);
}

void poeValorLinha(const QString& nome, const QString& texto, int coluna, int largura,
                   const QString& alinhamento) {
    Posiciona_Valor(nome, texto, coluna, largura, alinhamento, true);
}

QString compacto(const QString& texto, int largura) {
    if (texto.size() <= largura) return texto;
    // "(11) 1234-5678" has 14 characters: a width of 13 gets "(11)1234-5678", a width of 10 gets
    // "1112345678", and a width of 9 gets the typed text back, longer than the box.
    QString junto = texto;
    junto.remove(' ');
    if (junto.size() <= largura) return junto;
    for (const QChar c : {u'.', u'-', u'/', u'(', u')'})
        junto.remove(c);
    return junto.size() <= largura ? junto : texto;
}

} // namespace matricial
