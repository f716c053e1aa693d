#pragma once

#include "Money.h"

#include <QList>
#include <QString>

// One document line as the spreading sees it.
struct RateioLinha {
    qint64 chave = 0;    // the line's key
    db::Money vlSemDesc; // VLSEM_DESC, the value before discount
};

// A line's new share of the spread amount.
struct RateioParte {
    qint64 chave = 0;
    db::Money valor;
};

enum class RateioStatus {
    Feito,           // `partes` holds one share per line
    PalavraIgnorada, // not one of the six words: nothing to spread
    AcimaDoTotal,    // a discount above the reference total: "<label> não pode ser maior que o Vl.Total!"
};

struct RateioResultado {
    RateioStatus status = RateioStatus::Feito;
    QList<RateioParte> partes; // in the order of the lines given
};

// Spreads `valor` (V, rounded to cents first) over `linhas` for `campoRateio` ("vldesc_serv",
// "vldesc_prod", "vldesc", "vlfrete", "vlseguro", "vloutras"), against the reference total `total` (T).
// - One line takes V. Otherwise lines 1..n-1 get RoundN(V / T x VLSEM_DESC, 2), computed exactly and
//   rounded once (with T <= 0: RoundN(V / n, 2)), the last one 0, and the remainder R goes to the last
//   line, counted backwards, that can take it whole; failing that it is split backwards over the lines,
//   and whatever is still left goes on the first line. The shares always add up to V.
// - A negative R is taken from lines whose share stays at least 0.
// - Discount words refuse V above T (or above the lines' own total), and a positive R never takes a
//   line's share above its VLSEM_DESC. Freight, insurance and other expenses have no upper bound.
// Pure computation: the caller checks and writes the lines.
RateioResultado Rateia_Valor(const QString& campoRateio, db::Money valor, db::Money total,
                             const QList<RateioLinha>& linhas);
