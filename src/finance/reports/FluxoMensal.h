#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace db {
class Query;
}
namespace report {
class MemoryDataSource;
}

// A year of movements as a matrix: the rows of the receivables, payables and investments with their
// twelve months, each row's total, each section's monthly and yearly totals and the result of
// receivables minus payables minus investments.
struct FluxoMensal {
    struct Linha {
        int codigo = 0;
        QString conta; // empty in the group forms
        QString grupo;
        std::array<db::Money, 12> meses{};
        // The sum of the months, to cents.
        db::Money total() const;
    };
    using Totais = std::array<db::Money, 13>; // twelve months and the year

    std::array<QList<Linha>, 3> secoes; // "Receitas", "Despesas", "Investimentos"

    // A row of an open matrix query: CODCONTA or CODGRUPO, CONTA (account forms), GRUPO, JANEIRO ...
    // DEZEMBRO.
    static Linha linha(db::Query& q, bool porConta);
    Totais totalSecao(int secao) const;
    Totais resultado() const;
    bool vazio() const;

    // The print's rows in order, one kind each in TIPO_LINHA: "S" a section's title, "L" a row, "T" a
    // section's total (its title in CONTA), "R" the result. Every section is there, rows or not.
    static QStringList campos();
    void preenche(report::MemoryDataSource& ds) const;

    static const std::array<QString, 3> kSecoes;
    static const std::array<QString, 12> kMeses; // JANEIRO ... DEZEMBRO
};
