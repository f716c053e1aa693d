/*
 * Computes the span of birthday months and feeds it to a statement as two month ranges.
 */
#include "BirthdayWindow.h"

#include "Query.h"

BirthdayWindow BirthdayWindow::from(const QDate& today, int days) {
    const QDate last = today.addDays(qMax(0, days));
    const int months = (last.year() - today.year()) * 12 + last.month() - today.month();
    BirthdayWindow w;
    w.mesInicio = today.month();
    // From March with 365 days ahead, the last month would be March again and the window that
    // month alone; (3 + 10) % 12 + 1 = 2 ends it in February instead.
    w.mesFinal = months >= 11 ? (w.mesInicio + 10) % 12 + 1 : last.month();
    return w;
}

void BirthdayWindow::setParams(db::Query& q) const {
    // Over the year end the window is two ranges: to December and from January.
    q.ParamByName("MesInicio").setAsInteger(mesInicio);
    q.ParamByName("MesFinal").setAsInteger(wraps() ? 12 : mesFinal);
    q.ParamByName("MesInicio2").setAsInteger(wraps() ? 1 : mesInicio);
    q.ParamByName("MesFinal2").setAsInteger(mesFinal);
    if (q.SQL().contains(":MesOrdem")) q.ParamByName("MesOrdem").setAsInteger(mesInicio);
}
