#pragma once

#include <QString>
#include <QVariant>

// Runs a search and lets the user pick one row: no row gives 0 after "Nenhum registro localizado!!!",
// one row is taken at once (after a notice unless Pesquisa_Campo_Vazio), several are offered in the pick
// list. The column list names the query's fields separated by ";".
QVariant Pesquisa_Registro(const QString& sql, const QString& columns, const QString& keyField,
                           const QString& lookupField, const QString& caption);
