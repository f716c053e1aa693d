/*
 * Turns monthly query rows into a three-section matrix and its print rows. Callers fill secoes
 * with the results of linha; totals are computed from those rows on each call, and preenche writes
 * everything in print order.
 */
#include "FluxoMensal.h"

#include "MemoryDataSource.h"
#include "Query.h"

#include <QVariant>

const std::array<QString, 3> FluxoMensal::kSecoes = {"Receitas", "Despesas", "Investimentos"};
const std::array<QString, 12> FluxoMensal::kMeses = {"JANEIRO",  "FEVEREIRO", "MARCO",    "ABRIL",
                                                     "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                                     "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};

db::Money FluxoMensal::Linha::total() const {
    db::Money soma;
    for (const db::Money& m : meses)
        soma += m;
    return soma.rounded(2);
}

// CONTA is read only in the account form, so a group query need not have that column.
FluxoMensal::Linha FluxoMensal::linha(db::Query& q, bool porConta) {
    Linha l;
    l.codigo = q.FieldByName(porConta ? "CODCONTA" : "CODGRUPO").AsInteger();
    if (porConta) l.conta = q.FieldByName("CONTA").AsString();
    l.grupo = q.FieldByName("GRUPO").AsString();
    for (int m = 0; m < 12; ++m)
        l.meses[m] = q.FieldByName(kMeses[m]).AsMoney();
    return l;
}

FluxoMensal::Totais FluxoMensal::totalSecao(int secao) const {
    Totais t{};
    for (const Linha& l : secoes[secao]) {
        for (int m = 0; m < 12; ++m)
            t[m] += l.meses[m];
        // The year adds the row totals already rounded to cents, so it agrees with the printed
        // rows; the months are added unrounded.
        t[12] += l.total();
    }
    return t;
}

FluxoMensal::Totais FluxoMensal::resultado() const {
    const Totais r = totalSecao(0), d = totalSecao(1), i = totalSecao(2);
    Totais t{};
    // Index 12, the year, is subtracted like a month.
    for (int m = 0; m < 13; ++m)
        t[m] = r[m] - d[m] - i[m];
    return t;
}

bool FluxoMensal::vazio() const {
    return secoes[0].isEmpty() && secoes[1].isEmpty() && secoes[2].isEmpty();
}

// The order must match the values appended by row in preenche: 4 descriptive columns, 12 months
// and the total, 17 in all.
QStringList FluxoMensal::campos() {
    QStringList c = {"TIPO_LINHA", "CODIGO", "CONTA", "GRUPO"};
    for (const QString& m : kMeses)
        c << m;
    c << "TOTAL";
    return c;
}

void FluxoMensal::preenche(report::MemoryDataSource& ds) const {
    ds.clear();
    auto row = [&ds](const QString& tipo, const QVariant& codigo, const QString& conta, const QString& grupo,
                     const Totais* valores) {
        QVariantList v;
        v.reserve(17);
        v << tipo << codigo << conta << grupo;
        // A title row has no values but still gets 13 empty cells, keeping the row width constant.
        for (int m = 0; m < 13; ++m)
            v << (valores ? QVariant::fromValue((*valores)[m]) : QVariant());
        ds.addRow(v);
    };
    // Titles and totals are written even for a section without rows.
    for (int s = 0; s < 3; ++s) {
        row("S", QVariant(), kSecoes[s], QString(), nullptr);
        for (const Linha& l : secoes[s]) {
            Totais v{};
            std::copy(l.meses.begin(), l.meses.end(), v.begin());
            v[12] = l.total();
            row("L", l.codigo, l.conta, l.grupo, &v);
        }
        const Totais t = totalSecao(s);
        row("T", QVariant(), "Total " + kSecoes[s], QString(), &t);
    }
    const Totais r = resultado();
    row("R", QVariant(), "Total Receita - Despesa - Investimento", QString(), &r);
}
