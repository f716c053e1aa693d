/*
 * Limits what a view-only user's action can write to a fixed table of targets. writeAsViewer()
 * opens a transaction, puts the matching guard on it and runs the work; for a write handed to
 * checkWrite(), the guard takes the SQL text, reduces it to a table and its set columns, and looks
 * those up in viewerWriteTargets(). What cannot be read as one plain insert, update or delete is
 * refused by an exception.
 */
#include "ViewerWrites.h"

#include "AllOrNothing.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QRegularExpression>

#include <algorithm>

const QList<ViewerWriteTarget>& viewerWriteTargets() {
    static const QList<ViewerWriteTarget> targets{
        {ViewerWrite::ListSettings, "TBL_GRID_QTDLINHAS", {}},
        {ViewerWrite::ListSettings, "TBL_FILTRO_SIMPLES", {}},
        {ViewerWrite::ListSettings, "TBL_GRID_COLUNAS", {}},
        {ViewerWrite::PrintCount, "TBL_OS", "QTD_IMPRESSAO"},
        {ViewerWrite::PrintCount, "TBL_ORCAMENTO", "QTD_IMPRESSAO"},
        {ViewerWrite::SheetPrinted, "TBL_FORMULARIO", "IMPRESSA"},
        {ViewerWrite::SlipPrinted, "TBL_BOLETO", "DATA_IMPRESSAO"},
    };
    return targets;
}

namespace {

// The text with its comments and quoted literals blanked out, in upper case.
QString scanText(const QString& sql) {
    // Blanking keeps words, commas and parentheses inside comments and literals from being taken
    // for SQL by the patterns that read the result. Upper case lets those patterns match any
    // spelling.
    QString out;
    out.reserve(sql.size());
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') {
            while (i < sql.size() && sql.at(i) != '\n')
                ++i;
            out += ' ';
        } else if (c == '/' && i + 1 < sql.size() && sql.at(i + 1) == '*') {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            // Left on the closing slash, which the loop's own increment then passes; an unclosed
            // comment swallows the rest of the text.
            i = end < 0 ? int(sql.size()) : end + 1;
            out += ' ';
        } else if (c == '\'') {
            // '' inside a literal continues it
            ++i;
            // Stops on a quote that no second quote follows. For 'D''A' the doubled quote is
            // stepped over as a pair, and the whole literal becomes ''.
            while (i < sql.size() && !(sql.at(i) == '\'' && (i + 1 >= sql.size() || sql.at(i + 1) != '\'')))
                i += sql.at(i) == '\'' ? 2 : 1;
            out += QLatin1String("''");
        } else {
            out += c.toUpper();
        }
    }
    return out;
}

// The table a statement writes and, for an update, the columns it sets; an empty table when the text is
// not one insert, update or delete.
struct Written {
    QString table;
    QStringList columns;
};

Written writtenBy(const QString& sql) {
    // UPDATE OR INSERT INTO comes before plain UPDATE, which would otherwise match first and
    // capture OR as the table.
    static const QRegularExpression dml(
        R"re(^\s*(?:UPDATE\s+OR\s+INSERT\s+INTO|INSERT\s+INTO|DELETE\s+FROM|UPDATE)\s+"?([A-Z0-9_$]+)"?)re");
    static const QRegularExpression update(
        R"re(^\s*UPDATE\s+"?[A-Z0-9_$]+"?\s+SET\s+(.*?)(?:\s+WHERE\s|$))re",
        QRegularExpression::DotMatchesEverythingOption);
    const QString text = scanText(sql);
    Written w;
    const auto m = dml.match(text);
    if (!m.hasMatch()) return w;
    w.table = m.captured(1);
    const auto u = update.match(text);
    // Inserts and deletes, and also UPDATE OR INSERT, end here with a table and no columns.
    if (!u.hasMatch()) return w;
    int depth = 0;
    QString part;
    // The added comma closes the last assignment. Only commas outside parentheses split, so "A =
    // F(B, C), D = 1" gives the columns A and D.
    const QString sets = u.captured(1) + ',';
    for (const QChar c : sets) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            w.columns << part.section('=', 0, 0).trimmed().remove('"');
            part.clear();
        } else {
            part += c;
        }
    }
    return w;
}

class ViewerGuard : public db::WriteGuard {
public:
    explicit ViewerGuard(ViewerWrite write) : write_(write) {}
    bool mayWrite() const override { return true; }
    void checkWrite(const db::Write& write) override {
        const db::Query* query = write.query;
        const db::WriteKind kind = write.kind;
        // refuse() throws and never returns, so query is not null below.
        if (!query) refuse();
        QString sql = query->SQL();
        // a dataset's own write runs its update object's statement
        if (const db::UpdateSql* u = query->updateObject(); u && write.row)
            sql = kind == db::WriteKind::Insert   ? u->InsertSQL
                  : kind == db::WriteKind::Delete ? u->DeleteSQL
                                                  : u->ModifySQL;
        const Written w = writtenBy(sql);
        if (w.table.isEmpty()) refuse();
        bool allowed = false;
        // A target without a column admits any kind of write on its table. One with a column
        // admits only an update whose every set column is that one: under PrintCount, setting
        // QTD_IMPRESSAO on TBL_OS passes, and setting a second column with it is refused.
        for (const ViewerWriteTarget& t : viewerWriteTargets()) {
            if (t.write != write_ || t.table.compare(w.table, Qt::CaseInsensitive) != 0) continue;
            if (t.column.isEmpty())
                allowed = true;
            else if (kind == db::WriteKind::Modify && !w.columns.isEmpty() &&
                     std::all_of(w.columns.cbegin(), w.columns.cend(), [&](const QString& c) {
                         return c.compare(t.column, Qt::CaseInsensitive) == 0;
                     }))
                allowed = true;
        }
        if (!allowed) refuse();
    }

private:
    [[noreturn]] static void refuse() {
        throw db::DbError("Gravação recusada: não está entre o que um usuário que só visualiza pode gravar.");
    }
    ViewerWrite write_;
};

} // namespace

db::WriteGuard& viewerGuard(ViewerWrite write) {
    // The guards hold nothing but their kind of write, so one static object of each serves every
    // transaction, and the returned reference outlives them all.
    static ViewerGuard listas(ViewerWrite::ListSettings), impressoes(ViewerWrite::PrintCount),
        folhas(ViewerWrite::SheetPrinted), boletos(ViewerWrite::SlipPrinted);
    switch (write) {
    case ViewerWrite::ListSettings:
        return listas;
    case ViewerWrite::PrintCount:
        return impressoes;
    case ViewerWrite::SheetPrinted:
        return folhas;
    case ViewerWrite::SlipPrinted:
        break;
    }
    return boletos;
}

void writeAsViewer(ViewerWrite write, const std::function<void(db::Transaction&)>& work) {
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        // Set before the work starts, so that its first write already meets the guard.
        t.setGuard(&viewerGuard(write));
        work(t);
    });
}
