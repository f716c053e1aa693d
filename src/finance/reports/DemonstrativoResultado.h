#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The result lines of the income statement from the totals of its four blocks (1 revenues, 2 variable
// costs, 3 fixed costs, 4 investments), exact to the cent.
struct DemonstrativoResultado {
    std::array<db::Money, 4> totais{}; // T1 to T4; a missing block counts 0

    struct Linha {
        QString nome;
        db::Money valor;                     // rounded to cents
        std::optional<db::Money> percentual; // of the revenues, rounded to cents; none for the profit
    };
    // "5 - Margem de Contribuição", "6 - Lucro Operacional", "7 - Ponto de Equilíbrio Operacional" and
    // "8 - Resultado Líquido após Investimento".
    QList<Linha> linhas() const;

    // a × b ÷ c rounded once, half away from zero, to cents; 0 when c is 0.
    static db::Money proporcao(db::Money a, db::Money b, db::Money c);
    // parte ÷ todo × 100 rounded to cents; 0 when todo is 0.
    static db::Money percentual(db::Money parte, db::Money todo);
};
