/*
 * Turns the CSV reference lists of the schema folder into table rows and inserts them into a
 * database. The declarations in lists() drive everything: batches() reads each file once, filters
 * its rows and works out the derived columns, giving one Batch per declaration. load() then
 * inserts the batches in that order inside a single transaction and moves the generators that need
 * it. The order of lists() matters, because a derived column may look into a file that an earlier
 * declaration loaded. Data errors are thrown as db::DbError with the file and, where a row is at
 * fault, its line.
 */
#include "ReferenceData.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QVariant>

namespace reference_data {

namespace {

// The rows of a data file already read, by file.
struct Table {
    QString path;
    QStringList header;
    QList<QStringList> rows;
};
using Loaded = QHash<QString, Table>;

// One row of a data file, its fields read by column name.
class Row {
public:
    Row(const Table& table, qsizetype index) : table_(table), index_(index) {}
    QString operator[](const QString& column) const {
        // Looked up on each read, so a column used only by a filter or a derived value is reported
        // as missing when the first row asks for it.
        const qsizetype c = table_.header.indexOf(column);
        if (c < 0) throw db::DbError(table_.path + ": falta a coluna " + column + ".");
        return table_.rows.at(index_).at(c);
    }
    // "path, linha n" for messages (the header is line 1).
    QString where() const { return QString("%1, linha %2").arg(table_.path).arg(index_ + 2); }

private:
    // Held by reference: the Table must outlive the Row, which is why rows are built on the spot
    // and not stored.
    const Table& table_;
    qsizetype index_;
};

using Derive = std::function<QVariant(const Row&, const Loaded&)>;

// A data file, its table, which rows it loads, which column of the file goes to which column of the
// table and which columns are worked out from the row. A list keyed by its own numbers moves the
// table's generator past them.
struct List {
    // Relative to the schema folder, and also the key in Loaded, so a derived column that looks
    // into another file must spell it exactly as here.
    const char* file;
    const char* table;
    QList<std::pair<const char*, const char*>> columns; // table column, file column
    std::function<bool(const Row&)> keep = {};          // every row when empty
    QList<std::pair<const char*, Derive>> derived = {};
    const char* generator = nullptr; // over CODIGO
};

// Captures a copy of the value, since the function it returns lives on in the static lists.
Derive fixed(const QString& value) {
    return [value](const Row&, const Loaded&) { return QVariant(value); };
}

// Copies a file column like the plain columns do, but through the derived list, so it lands after
// them in the batch.
Derive field(const QString& column) {
    return [column](const Row& row, const Loaded&) { return QVariant(row[column]); };
}

// The kind of an operation nature follows the first digit of its CFOP.
QVariant natureKind(const Row& row, const Loaded&) {
    const QString cfop = row["cfop"];
    static const QHash<QChar, QString> kinds = {{'1', "EDE"}, {'2', "EFE"}, {'3', "EEX"},
                                                {'5', "SDE"}, {'6', "SFE"}, {'7', "SEX"}};
    // An empty CFOP becomes a null character, which matches no key and ends in the error below.
    // For example, 5102 gives '5' and so SDE, while 4102 is refused.
    const auto kind = kinds.constFind(cfop.isEmpty() ? QChar() : cfop.at(0));
    if (kind == kinds.constEnd()) throw db::DbError(row.where() + ": CFOP " + cfop + " sem tipo conhecido.");
    return *kind;
}

// A chapter belongs to the section whose range of chapters holds it.
QVariant chapterSection(const Row& row, const Loaded& loaded) {
    const int chapter = row["capitulo"].toInt();
    // value() returns a copy, kept alive by this reference until the function ends. If the
    // sections were not loaded yet it would be an empty table and every chapter would be refused,
    // so their list must come before the chapters in lists().
    const Table& sections = loaded.value("fiscal/data/ncm_secoes.csv");
    for (qsizetype i = 0; i < sections.rows.size(); ++i) {
        const Row section(sections, i);
        // Both ends belong to the range: a section from 6 to 14 holds chapters 6 and 14. The first
        // section that fits wins.
        if (section["capitulo_inicial"].toInt() <= chapter && chapter <= section["capitulo_final"].toInt())
            return section["secao"].toInt();
    }
    throw db::DbError(row.where() + ": o capítulo " + row["capitulo"] + " não cabe em nenhuma seção.");
}

bool isNature(const Row& row) {
    return row["tipo_linha"] == "cfop";
}

// Splits the rows of cst.csv with isOrigin: these go to the tax situations, the ones marked
// ICMS_ORIGEM to the origins, and rows with any other mark are loaded nowhere.
bool isTaxSituation(const Row& row) {
    static const QStringList taxes = {"ICMS", "ICMS_CSOSN", "IPI", "PIS", "COFINS"};
    return taxes.contains(row["tabela"]);
}

bool isOrigin(const Row& row) {
    return row["tabela"] == "ICMS_ORIGEM";
}

const QList<List>& lists() {
    static const List nature = {"fiscal/data/cfop.csv",
                                "TBL_NATUREZA_OP",
                                {{"CFOP", "cfop"}, {"DESCRICAO", "descricao"}},
                                isNature,
                                {{"TIPO", natureKind}, {"ATIVO", fixed("A")}}};
    // Same table, columns and filter as nature, read from a second file; it copies nature, so it
    // must be initialized after it.
    static const List natureAdded = [] {
        List l = nature;
        l.file = "fiscal/data/cfop_complemento.csv";
        return l;
    }();
    static const QList<List> l = {
        {"fiscal/data/municipios.csv",
         "TBL_NF_MUNICIPIO_IBGE",
         {{"MUNICIPIO", "codigo_ibge"},
          {"MUNICIPIO_NOME", "nome"},
          {"UF", "codigo_uf"},
          {"NOME_UF", "nome_uf"},
          {"SIGLA_UF", "uf"}}},
        {"fiscal/data/paises.csv", "TBL_NF_PAIS_BACEN", {{"CODIGO_PAIS", "codigo_pais"}, {"PAIS", "nome"}}},
        nature,
        natureAdded,
        {"fiscal/data/cst.csv",
         "TBL_SITUACAO_TRIB",
         {{"CST", "codigo"}, {"DESCRICAO", "descricao"}},
         isTaxSituation,
         {{"IMP_TRIBUTACAO", field("tabela")}}},
        {"fiscal/data/cst.csv",
         "TBL_NF_ORIGEM_MERCADORIA",
         {{"NUMERO", "codigo"}, {"DESCRICAO", "descricao"}},
         isOrigin},
        {"fiscal/data/ncm_secoes.csv",
         "TBL_CLASSIF_FISCAL_SECAO",
         {{"CODIGO", "secao"}, {"SECAO", "descricao"}},
         {},
         {},
         "GEN_COD_CLASSIF_FISCAL_SECAO"},
        {"fiscal/data/ncm_capitulos.csv",
         "TBL_CLASSIF_FISCAL_CAPITULO",
         {{"CODIGO", "capitulo"}, {"CAPITULO", "descricao"}},
         {},
         {{"CH_CLASSIF_FISCAL_SECAO", chapterSection}},
         "GEN_COD_CLASSIF_FISCAL_CAPITULO"},
    };
    return l;
}

// Moves the generator to the table's highest key when it is behind.
void passKeys(db::Database& database, db::Transaction& t, const QString& table, const QString& generator) {
    db::Query q(&database, &t);
    // GEN_ID with step 0 reads the generator without moving it. It runs in the loading transaction
    // because the rows just inserted are not committed yet. With a highest key of 97 and the
    // generator at 0 the result is 97; with the generator at 120 it is -23 and nothing moves. An
    // empty table counts as 0.
    q.setSQL(QString("SELECT COALESCE(MAX(CODIGO), 0) - GEN_ID(%1, 0) FROM %2").arg(generator, table));
    q.Open();
    const qint64 behind = q.Fields(0).AsInteger();
    q.Close();
    if (behind <= 0) return;
    // RDB$DATABASE has exactly one row, so the step is applied once. Firebird generators stand
    // outside transactions: a rollback does not undo this move.
    q.setSQL(QString("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(behind));
    q.Open();
}

} // namespace

// Walks the text one character at a time, with quoted telling whether commas and line breaks are
// data or separators. Blank lines give no row, and the header comes back as the first row.
QList<QStringList> readCsv(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw db::DbError("Não foi possível ler " + path + ".");
    const QString text = QString::fromUtf8(f.readAll());
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Tells a blank line from a row whose only cell is empty: a line holding just "" sets it and
    // yields one empty cell.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Must be tested before the closing quote: "a ""b""" reads as a "b", each doubled
            // quote taking two characters.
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
    // An unclosed quote would have swallowed the rest of the file into one cell.
    if (quoted) throw db::DbError(path + ": aspas sem fechamento.");
    // The last row may end without a line break.
    if (any || !cell.isEmpty()) rows << (row << cell);
    return rows;
}

QList<Batch> batches(const QString& schemaDir, const std::function<void(const QString&)>& progress) {
    QList<Batch> out;
    Loaded loaded;
    for (const List& list : lists()) {
        const QString path = QDir(schemaDir).filePath(list.file);
        // Lists sharing a file, as the two on cst.csv do, read it and report progress only once.
        if (!loaded.contains(list.file)) {
            if (progress) progress(path);
            QList<QStringList> rows = readCsv(path);
            if (rows.isEmpty()) throw db::DbError(path + ": arquivo vazio.");
            // Braced initializers run left to right, so the header is already taken out when the
            // remaining rows are copied.
            Table table{path, rows.takeFirst(), rows};
            for (qsizetype r = 0; r < table.rows.size(); ++r)
                if (table.rows.at(r).size() != table.header.size())
                    throw db::DbError(
                        QString("%1, linha %2: número de colunas errado.").arg(path).arg(r + 2));
            loaded.insert(list.file, table);
        }
        const Table& table = loaded[list.file];
        Batch batch{list.table, {}, {}, list.generator ? QString(list.generator) : QString()};
        // Positions of the plain columns in the file, resolved once per list, so a missing one is
        // reported even when no row is kept.
        QList<int> from;
        for (const auto& [column, source] : list.columns) {
            const int index = int(table.header.indexOf(source));
            if (index < 0) throw db::DbError(path + ": falta a coluna " + source + ".");
            batch.columns << column;
            from << index;
        }
        // Derived names follow the plain ones, and the values of each row are appended in the same
        // order; load() pairs them by position.
        for (const auto& d : list.derived)
            batch.columns << d.first;
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            const Row row(table, r);
            if (list.keep && !list.keep(row)) continue;
            const QStringList& fields = table.rows.at(r);
            QVariantList values;
            for (int c : from)
                values << fields.at(c);
            for (const auto& d : list.derived)
                values << d.second(row, loaded);
            batch.rows << values;
        }
        out << batch;
    }
    return out;
}

void load(const QString& databasePath, const QString& schemaDir, const QString& owner,
          const std::function<void(const QString&)>& progress) {
    // Everything is read and checked before the database is opened, so a bad data file stops the
    // load with nothing written.
    const QList<Batch> all = batches(schemaDir, progress);
    db::Database database;
    db::ConnectParams p;
    p.database = databasePath;
    p.user = owner;
    database.Open(p);
    db::Transaction t(&database);
    for (const Batch& batch : all) {
        QStringList params;
        // Each parameter is named after its column, which lets one prepared text serve all the
        // rows of the batch.
        for (const QString& c : batch.columns)
            params << ":" + c;
        db::Query q(&database, &t);
        q.setSQL(QString("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(batch.table, batch.columns.join(", "), params.join(", ")));
        for (const QVariantList& values : batch.rows) {
            for (qsizetype c = 0; c < values.size(); ++c)
                q.ParamByName(batch.columns.at(c)).setValue(values.at(c));
            q.ExecSQL();
        }
        // After the batch's inserts, since it measures the highest key they left in the table.
        if (!batch.generator.isEmpty()) passKeys(database, t, batch.table, batch.generator);
    }
    // Reached only when every insert and generator move went through; an exception before it
    // leaves the load uncommitted.
    t.Commit();
    database.Close();
}

} // namespace reference_data
