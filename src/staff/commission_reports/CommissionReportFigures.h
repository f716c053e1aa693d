#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace db {
class Query;
}

// The figures of the commission reports, computed from the rows before the print walks them (so a page
// drawn again or printed from the preview never adds twice): the sums of each person's group and of
// the whole report.
class CommissionReportFigures {
public:
    // One row: the name it is grouped under and the amounts summed.
    struct Linha {
        QString grupo;
        QList<db::Money> valores;
    };
    struct Somas {
        std::vector<QList<db::Money>> porLinha; // each row: the sums of its group
        QList<db::Money> total;                 // the sums of every row
    };
    // Groups are runs of consecutive rows with the same name, as the print opens them.
    static Somas somas(const std::vector<Linha>& linhas, int valores);

    // The fields of the rows a print walks: "SECAO", "GRUPO", `campos`, then "SOMA1".."SOMA3".
    static QStringList campos(const QStringList& campos);
    // Appends the rows of `query` (open) as section `secao` of a print whose fields are `campos(campos)`,
    // grouped by the field `grupo`, with the sums of `somas` over each group; returns the section's
    // totals. A field the query lacks is left empty; `moedas` are read as amounts.
    static QList<db::Money> secao(std::vector<QVariantList>& destino, db::Query& query, int secao,
                                  const QString& grupo, const QStringList& campos, const QStringList& somas);
};
