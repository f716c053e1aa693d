/*
 * Works out the sums of the commission reports and lays out the rows that the print walks. secao
 * reads an open query into rows, lets somas add up each group, then appends the group's sums to
 * each of its rows and returns the section's totals. The field list from campos and the rows from
 * secao must agree in order and width, and kSomasMax sets the number of sum columns in both.
 */
#include "CommissionReportFigures.h"

#include "Query.h"

namespace {

// A fourth sum would still be counted in the returned totals but would get no column in the rows.
constexpr int kSomasMax = 3;

// The amount columns of the commission report statements.
const QStringList kMoedasComissao = {"PERC_COMISSAO",
                                     "VL_COMISSAO",
                                     "VL_SERVICO",
                                     "VL_TOTAL",
                                     "VLTOTAL_PROD",
                                     "PERC_COMISSAO_PROD",
                                     "VL_COMISSAO_PROD",
                                     "VLTOTAL_SERV",
                                     "PERC_COMISSAO_SERV",
                                     "VL_COMISSAO_SERV",
                                     "TOTAL_PRMEC",
                                     "TOTAL",
                                     "VLPECA"};

} // namespace

CommissionReportFigures::Somas CommissionReportFigures::somas(const std::vector<Linha>& linhas, int valores) {
    Somas s;
    s.total = QList<db::Money>(valores);
    s.porLinha.resize(linhas.size());
    size_t inicio = 0;
    // Rows named A, A, B with amounts 10, 5, 7 give 15 to both A rows, 7 to B and 22 as the total.
    // In the order A, B, A they would make three groups, so the query has to keep each name
    // together.
    while (inicio < linhas.size()) {
        size_t fim = inicio;
        QList<db::Money> grupo(valores);
        // The first row matches itself, so a group holds at least one row and the outer loop moves
        // on. A row with fewer amounts than `valores` adds only those it has.
        for (; fim < linhas.size() && linhas[fim].grupo == linhas[inicio].grupo; ++fim)
            for (int i = 0; i < valores && i < linhas[fim].valores.size(); ++i)
                grupo[i] += linhas[fim].valores[i];
        for (size_t k = inicio; k < fim; ++k)
            s.porLinha[k] = grupo;
        for (int i = 0; i < valores; ++i)
            s.total[i] += grupo[i];
        inicio = fim;
    }
    return s;
}

QStringList CommissionReportFigures::campos(const QStringList& campos) {
    QStringList todos = QStringList{"SECAO", "GRUPO"} + campos;
    for (int i = 1; i <= kSomasMax; ++i)
        todos << QString("SOMA%1").arg(i);
    return todos;
}

QList<db::Money> CommissionReportFigures::secao(std::vector<QVariantList>& destino, db::Query& query,
                                                int secao, const QString& grupo, const QStringList& campos,
                                                const QStringList& somas) {
    QStringList presentes;
    // The comparison is case sensitive, so `campos` must be written in upper case to be found.
    for (const QString& n : query.FieldNames())
        presentes << n.toUpper();
    std::vector<QVariantList> linhas;
    std::vector<Linha> valores;
    for (query.First(); !query.Eof(); query.Next()) {
        QVariantList row{secao, query.FieldByName(grupo).AsString()};
        for (const QString& c : campos) {
            if (!presentes.contains(c)) {
                row << QVariant();
                continue;
            }
            const db::Field& f = query.FieldByName(c);
            // A null amount is passed on as it is and not read as money.
            row << (kMoedasComissao.contains(c) && !f.IsNull() ? QVariant::fromValue(f.AsMoney())
                                                               : f.Value());
        }
        Linha l{row.at(1).toString(), {}};
        // Summed fields are not looked up in `presentes` first, so the query is expected to have
        // each one.
        for (const QString& s : somas)
            l.valores << query.FieldByName(s).AsMoney();
        linhas.push_back(row);
        valores.push_back(l);
    }
    const Somas s = CommissionReportFigures::somas(valores, int(somas.size()));
    for (size_t k = 0; k < linhas.size(); ++k) {
        // With two sums, SOMA3 gets an empty value, which keeps the row as wide as the field list.
        for (int i = 0; i < kSomasMax; ++i)
            linhas[k] << (i < s.porLinha[k].size() ? QVariant::fromValue(s.porLinha[k][i]) : QVariant());
        destino.push_back(linhas[k]);
    }
    return s.total;
}
