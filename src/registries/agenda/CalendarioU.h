#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace db {
class Transaction;
}

// The day double-clicked in the calendar, and the day the day window shows (read by the editors it opens).
inline QDate Dia_Calendario;
inline QDate Data_Calendario;

// The open items of one day, in the order of the calendar's marker lines.
struct MarcasDia {
    bool pagar = false;       // open payables due that day
    bool receber = false;     // open receivables due that day
    bool revisao = false;     // revisions to return that day, not yet returned
    bool compromisso = false; // pending appointments (of every user) starting that day
};

// The markers of every day of the month of `data`, keyed by day number: four month-range queries grouped
// by day, with the day window's conditions.
QHash<int, MarcasDia> Marcas_Mes(db::Transaction& transaction, const QDate& data);

// The text of a day cell: the day number and one line per marker.
QString Texto_Dia(int dia, const MarcasDia& marcas);
// The day number of a cell text (its first two characters, or the first when the second is a line
// break); 0 for an empty cell.
int Dia_Celula(const QString& texto);

// The month grid: row 0 the week days (Sunday first), rows 1-6 the days; `linhas` the rows in use.
struct GradeMes {
    static const QStringList& Cabecalho();
    QString celula[7][7]; // [row][column]
    int linhas = 1;
};
GradeMes Monta_Grade(const QDate& data, const QHash<int, MarcasDia>& marcas);
