#include "ReferenceData.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>

namespace reference_data {

namespace {

// A data file, its table and which column of the file goes to which column of the table.
struct List {
    const char* file;
    const char* table;
    QList<std::pair<const char*, const char*>> columns; // table column, file column
};

const QList<List>& lists() {
    static const QList<List> l = {
        {"fiscal/data/municipios.csv",
         "TBL_NF_MUNICIPIO_IBGE",
         {{"MUNICIPIO", "codigo_ibge"},
          {"MUNICIPIO_NOME", "nome"},
          {"UF", "codigo_uf"},
          {"NOME_UF", "nome_uf"},
          {"SIGLA_UF", "uf"}}},
        {"fiscal/data/paises.csv", "TBL_NF_PAIS_BACEN", {{"CODIGO_PAIS", "codigo_pais"}, {"PAIS", "nome"}}},
    };
    return l;
}

} // namespace

QList<QStringList> readCsv(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw db::DbError("Não foi possível ler " + path + ".");
    const QString text = QString::fromUtf8(f.readAll());
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
            if (any || !cell.isEmpty()) rows << (row << cell);
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (quoted) throw db::DbError(path + ": aspas sem fechamento.");
    if (any || !cell.isEmpty()) rows << (row << cell);
    return rows;
}

void load(const QString& databasePath, const QString& schemaDir, const QString& owner,
          const std::function<void(const QString&)>& progress) {
    db::Database database;
    db::ConnectParams p;
    p.database = databasePath;
    p.user = owner;
    database.Open(p);
    db::Transaction t(&database);
    for (const List& list : lists()) {
        const QString path = QDir(schemaDir).filePath(list.file);
        if (progress) progress(path);
        const QList<QStringList> rows = readCsv(path);
        if (rows.isEmpty()) throw db::DbError(path + ": arquivo vazio.");
        const QStringList header = rows.first();
        QStringList cols, params;
        QList<int> from;
        for (const auto& [column, source] : list.columns) {
            const int index = int(header.indexOf(source));
            if (index < 0) throw db::DbError(path + ": falta a coluna " + source + ".");
            cols << column;
            params << ":" + QString(column);
            from << index;
        }
        db::Query q(&database, &t);
        q.setSQL(
            QString("INSERT INTO %1 (%2) VALUES (%3)").arg(list.table, cols.join(", "), params.join(", ")));
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QStringList& row = rows.at(r);
            if (row.size() != header.size())
                throw db::DbError(QString("%1, linha %2: número de colunas errado.").arg(path).arg(r + 1));
            for (int c = 0; c < cols.size(); ++c)
                q.ParamByName(cols.at(c)).setValue(row.at(from.at(c)));
            q.ExecSQL();
        }
    }
    t.Commit();
    database.Close();
}

} // namespace reference_data
