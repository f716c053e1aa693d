#pragma once

#include <QDate>
#include <QString>

namespace db {
class Query;
}

// The months whose birthdays are listed from `today` for `days` ahead: from today's month to the month of
// the last day, whole months, running over the year end (20 December + 15 days: December and January);
// a window of a year or more covers every month.
struct BirthdayWindow {
    int mesInicio = 1;
    int mesFinal = 12;

    static BirthdayWindow from(const QDate& today, int days);
    bool wraps() const { return mesInicio > mesFinal; }
    // Sets the birthday statement's month parameters.
    void setParams(db::Query& q) const;
};

// The contacts born in the window's months (day 1 to 31), from the window's first month on.
inline const char* const SQL_ANIVERSARIANTES_CONDICAO =
    "(C.MES_NASC BETWEEN :MesInicio AND :MesFinal OR C.MES_NASC BETWEEN :MesInicio2 AND :MesFinal2) AND "
    "C.DIA_NASC BETWEEN 01 AND 31";
inline const char* const SQL_ANIVERSARIANTES_ORDEM =
    "CASE WHEN C.MES_NASC >= :MesOrdem THEN 0 ELSE 1 END, C.MES_NASC, C.DIA_NASC";
