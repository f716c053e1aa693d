#pragma once
// Column values of a dot-matrix print as the printer gets them, and the placing shorthands the
// document prints share.

#include "Money.h"

#include <QString>
#include <QVariant>

namespace db {
class Query;
}

namespace matricial {

// Typed control characters would reach the printer as codes: they print as spaces.
QString imprimivel(QString texto);

// The column as printed: dates dd/mm/yyyy, times hh:mm, numbers in their shortest form with a decimal
// comma; empty when the query found no row or the column is null.
QString texto(db::Query& q, const QString& campo);

// The column's amount; zero when the query found no row or the column is null.
db::Money valor(db::Query& q, const QString& campo);

// "###0.00": two decimals, decimal comma, no grouping.
QString quantia(db::Money v);

// Re-opens a scratch query with one parameter.
void abre(db::Query& q, const QString& sql, const QString& param, const QVariant& valor);

// The text at a column of the current line (`poe`) or ending the line (`poeLinha`); alignment "E",
// "D" or "C".
void poe(const QString& texto, int coluna, int largura, const QString& alinhamento = "E");
void poeLinha(const QString& texto, int coluna, int largura, const QString& alinhamento = "E");
// A figure in a fixed box of a pre-printed form, named as the user knows the box (Posiciona_Valor): one
// the box cannot hold whole stops the page.
void poeValor(const QString& nome, const QString& texto, int coluna, int largura,
              const QString& alinhamento = "E");
void poeValorLinha(const QString& nome, const QString& texto, int coluna, int largura,
                   const QString& alinhamento = "E");
// A document or phone number as a box `largura` wide holds it: as typed, else without its spaces, else
// without its punctuation too; as typed when none fits.
QString compacto(const QString& texto, int largura);

} // namespace matricial
