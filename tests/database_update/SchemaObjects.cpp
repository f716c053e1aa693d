/*
 * Reads the Firebird system tables into a map from an object's kind and name to a text that
 * defines it, and compares two such maps. Each query goes through one row reader that hands its
 * columns over as strings, and a lambda turns them into lines of text. Constraints draw on several
 * tables, so their index columns are gathered first, then the referenced keys, rules and check
 * conditions, and the constraint texts last. The comparison works on the finished texts alone and
 * needs no database.
 */
#include "SchemaObjects.h"

#include "Query.h"
#include "Transaction.h"

#include <algorithm>
#include <functional>

namespace {

// Each row of a query, its columns as texts (NULL as empty).
void forEachRow(db::Database& d, const QString& sql, const std::function<void(const QStringList&)>& row) {
    // Declared before the query that runs on it, so the query is destroyed first, also when an
    // exception leaves the function.
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL(sql);
    q.Open();
    // A query without rows never calls the callback, so its kind of object simply adds no keys.
    for (; !q.Eof(); q.Next()) {
        QStringList columns;
        for (int i = 0; i < q.FieldCount(); ++i)
            columns << q.Fields(i).AsString();
        row(columns);
    }
    q.Close();
    t.Commit();
}

// A name the engine made up rather than one the schema gave.
bool madeUp(const QString& name) {
    // Judged by prefix alone and case-sensitively: INTEG_12 and RDB$FOREIGN7 match, integ_12 does
    // not.
    return name.startsWith("RDB$") || name.startsWith("INTEG_");
}

// The type columns of RDB$FIELDS under alias F, then their labels.
const QString kType = "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, "
                      "F.RDB$FIELD_PRECISION, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID, "
                      "F.RDB$SEGMENT_LENGTH, F.RDB$DIMENSIONS";
// Nine labels for the nine columns of kType, paired by position alone: a column added to one and
// not to the other would shift the labels of what follows.
const QStringList kTypeLabels = {"type",  "subtype", "length",  "scale",     "precision",
                                 "chars", "charset", "segment", "dimensions"};

// "label: value" lines of the columns from `first` on.
QString described(const QStringList& labels, const QStringList& row, int first) {
    QStringList lines;
    // The labels set how many lines come out. Labels {"kind", "view"} with row {"T", "0", ""} and
    // first 1 give "kind: 0" and "view: ". A column the row lacks reads as empty, because value()
    // returns a default instead of failing.
    for (int i = 0; i < labels.size(); ++i)
        lines << labels[i] + ": " + row.value(first + i);
    return lines.join('\n');
}

} // namespace

QMap<QString, QString> schemaObjects(db::Database& d) {
    QMap<QString, QString> out;
    // Needs the alias R for RDB$RELATIONS in each query that uses it. A NULL flag counts as 0, so
    // such a relation is taken as the user's.
    const QString userRelation = "COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0";

    forEachRow(d,
               "SELECT TRIM(R.RDB$RELATION_NAME), COALESCE(R.RDB$RELATION_TYPE, 0), R.RDB$VIEW_SOURCE "
               "FROM RDB$RELATIONS R WHERE " +
                   userRelation,
               [&](const QStringList& r) {
                   // Views share the "table" prefix and are told apart by the kind line and their
                   // source. The source comes last because it may span several lines.
                   out["table " + r[0]] = described({"kind", "view"}, r, 1);
               });

    // Columns: their place is the column before them, so one column out of place names itself alone.
    QString table, previous;
    // The ORDER BY is part of the logic: the lambda carries the table and the last column from row
    // to row, so a table's rows must come together and in position order. A column's own
    // collation, null flag and default win over its domain's, and a domain named RDB$... is
    // blanked because that name differs between databases.
    forEachRow(
        d,
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), " + kType +
            ", COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), COALESCE(RF.RDB$DEFAULT_SOURCE, "
            "F.RDB$DEFAULT_SOURCE), F.RDB$COMPUTED_SOURCE, "
            "CASE WHEN RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$' THEN '' ELSE TRIM(RF.RDB$FIELD_SOURCE) END, "
            "RF.RDB$IDENTITY_TYPE "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE " +
            userRelation + " ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION, RF.RDB$FIELD_NAME",
        [&](const QStringList& r) {
            // For T (A, B, C) the places are "(first)", "A" and "B". If X is added between A and
            // B, only B's text changes among the old columns, where position numbers would have
            // changed for C too.
            if (r[0] != table) previous = "(first)";
            table = r[0];
            out["column " + r[0] + "." + r[1]] =
                "after: " + previous + "\n" +
                described(kTypeLabels + QStringList{"collation", "not null", "default", "computed", "domain",
                                                    "identity"},
                          r, 2);
            // Set after the text is built, which still needs the column before this one.
            previous = r[1];
        });

    // The engine also stores a domain for each column declared with a plain type. Those are named
    // RDB$... and are skipped here, since their type is already in the column's text.
    forEachRow(d,
               "SELECT TRIM(F.RDB$FIELD_NAME), " + kType +
                   ", COALESCE(F.RDB$NULL_FLAG, 0), F.RDB$DEFAULT_SOURCE, F.RDB$VALIDATION_SOURCE "
                   "FROM RDB$FIELDS F WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_NAME NOT "
                   "STARTING WITH 'RDB$'",
               [&](const QStringList& r) {
                   out["domain " + r[0]] =
                       described(kTypeLabels + QStringList{"not null", "default", "check"}, r, 1);
               });

    // Index columns in order, then what each constraint's index is.
    QMap<QString, QString> segments;
    forEachRow(d,
               "SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS "
               "ORDER BY RDB$INDEX_NAME, RDB$FIELD_POSITION",
               [&](const QStringList& r) {
                   // operator[] creates an empty entry at an index's first row, so no comma is put
                   // before the first column: rows A and B give "A", then "A,B". The order
                   // matters, as an index on (A,B) is not one on (B,A).
                   QString& s = segments[r[0]];
                   s += (s.isEmpty() ? "" : ",") + r[1];
               });
    // Reads segments by reference, so it is useful only once that map is filled. Index
    // RDB$PRIMARY1 on ID gives "index:  (ID)" with the name left blank, while a named descending
    // one gives "index: IX_A (A) descending". An index without segment rows shows "()".
    auto index = [&](const QString& name, const QString& descending, const QString& inactive) {
        return "index: " + (madeUp(name) ? QString() : name) + " (" + segments.value(name) + ")" +
               (descending == "1" ? " descending" : "") + (inactive == "1" ? " inactive" : "");
    };
    QMap<QString, QString> constraintIndex; // constraint name -> "TABLE (columns)", for the references
    // Must run after segments is filled and before references is built. Describing the key by
    // table and columns keeps a name like INTEG_5 out of the foreign key's text.
    forEachRow(
        d,
        "SELECT TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$RELATION_NAME), TRIM(C.RDB$INDEX_NAME) "
        "FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME IS NOT NULL",
        [&](const QStringList& r) { constraintIndex[r[0]] = r[1] + " (" + segments.value(r[2]) + ")"; });
    QMap<QString, QString> references; // foreign key -> referenced key and rules
    forEachRow(d,
               "SELECT TRIM(RDB$CONSTRAINT_NAME), TRIM(RDB$CONST_NAME_UQ), TRIM(RDB$UPDATE_RULE), "
               "TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS",
               [&](const QStringList& r) {
                   // Starts with a line break because it is appended to a constraint's text. A
                   // constraint that is no foreign key finds no entry and adds nothing, not even
                   // an empty line.
                   references[r[0]] = "\nreferences: " + constraintIndex.value(r[1]) +
                                      "\non update: " + r[2] + "\non delete: " + r[3];
               });
    QMap<QString, QString> checks; // check constraint -> its condition
    // The engine enforces one check through several triggers with the same source, so a name can
    // come more than once and the later row overwrites the earlier with equal text.
    forEachRow(d,
               "SELECT TRIM(CC.RDB$CONSTRAINT_NAME), T.RDB$TRIGGER_SOURCE FROM RDB$CHECK_CONSTRAINTS CC "
               "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = CC.RDB$TRIGGER_NAME",
               [&](const QStringList& r) { checks[r[0]] = "\ncheck: " + r[1]; });
    // The LEFT JOIN keeps check constraints, which have no index. NOT NULL constraints are left
    // out because the column's text already has its null flag.
    forEachRow(d,
               "SELECT TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$CONSTRAINT_TYPE), TRIM(C.RDB$RELATION_NAME), "
               "TRIM(C.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0) "
               "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = "
               "C.RDB$RELATION_NAME LEFT JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE " +
                   userRelation + " AND C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'",
               [&](const QStringList& r) {
                   // The key for a made-up name is built from content: a primary key INTEG_7 on
                   // TBL_X (ID) becomes "constraint TBL_X PRIMARY KEY ID". An unnamed check has no
                   // columns, so its condition, with whitespace collapsed to one line, tells it
                   // from the table's other checks.
                   const QString what = "kind: " + r[1] + "\ntable: " + r[2] + "\n" +
                                        (r[3].isEmpty() ? QString() : index(r[3], r[4], r[5])) +
                                        references.value(r[0]) + checks.value(r[0]);
                   // A constraint the engine named is known by what it is.
                   out["constraint " + (madeUp(r[0]) ? r[2] + " " + r[1] + " " + segments.value(r[3]) +
                                                           checks.value(r[0]).simplified()
                                                     : r[0])] = what;
               });
    // An index that backs a constraint is excluded, since the constraint's text describes it and
    // its name may be the engine's.
    forEachRow(d,
               "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
               "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$EXPRESSION_SOURCE "
               "FROM RDB$INDICES I JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = I.RDB$RELATION_NAME WHERE " +
                   userRelation +
                   " AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C "
                   "WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)",
               [&](const QStringList& r) {
                   out["index " + r[0]] = "table: " + r[1] + "\nunique: " + r[2] + "\n" +
                                          index(r[0], r[3], r[4]) + "\nexpression: " + r[5];
               });

    // No join to the relations, so database-level triggers, which have no table, are kept with an
    // empty one. Triggers that enforce checks are left out because their source is already in the
    // constraint.
    forEachRow(
        d,
        "SELECT TRIM(T.RDB$TRIGGER_NAME), TRIM(COALESCE(T.RDB$RELATION_NAME, '')), T.RDB$TRIGGER_TYPE, "
        "T.RDB$TRIGGER_SEQUENCE, COALESCE(T.RDB$TRIGGER_INACTIVE, 0), T.RDB$TRIGGER_SOURCE "
        "FROM RDB$TRIGGERS T WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
        "RDB$CHECK_CONSTRAINTS C WHERE C.RDB$TRIGGER_NAME = T.RDB$TRIGGER_NAME)",
        [&](const QStringList& r) {
            out["trigger " + r[0]] = described({"table", "type", "position", "inactive", "source"}, r, 1);
        });
    // Procedures inside packages are skipped, and so are their parameters in the next query.
    forEachRow(
        d,
        "SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_TYPE, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL",
        [&](const QStringList& r) {
            out["procedure " + r[0]] = described({"type", "source"}, r, 1);
        });
    forEachRow(
        d,
        "SELECT TRIM(P.RDB$PROCEDURE_NAME), TRIM(P.RDB$PARAMETER_NAME), P.RDB$PARAMETER_TYPE, "
        "P.RDB$PARAMETER_NUMBER, " +
            kType +
            ", COALESCE(P.RDB$NULL_FLAG, 0), P.RDB$DEFAULT_SOURCE, COALESCE(P.RDB$PARAMETER_MECHANISM, 0), "
            "TRIM(P.RDB$RELATION_NAME), TRIM(P.RDB$FIELD_NAME) FROM RDB$PROCEDURE_PARAMETERS P "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
            "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 AND P.RDB$PACKAGE_NAME IS NULL",
        [&](const QStringList& r) {
            // Labels start at column 2: output and number, the nine type columns from 4 to 12,
            // then the five that end at 17.
            out["parameter " + r[0] + "." + r[1]] =
                described(QStringList{"output", "number"} + kTypeLabels +
                              QStringList{"not null", "default", "mechanism", "of table", "of column"},
                          r, 2);
        });
    forEachRow(d,
               "SELECT TRIM(RDB$EXCEPTION_NAME), RDB$MESSAGE FROM RDB$EXCEPTIONS "
               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
               [&](const QStringList& r) { out["exception " + r[0]] = "message: " + r[1]; });
    // Reads the starting value and the step, not the current value, so a generator that has been
    // used still compares equal to a fresh one.
    forEachRow(
        d,
        "SELECT TRIM(RDB$GENERATOR_NAME), RDB$INITIAL_VALUE, RDB$GENERATOR_INCREMENT FROM RDB$GENERATORS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        [&](const QStringList& r) {
            out["generator " + r[0]] = described({"initial", "increment"}, r, 1);
        });
    return out;
}

QStringList schemaDifferences(const QMap<QString, QString>& expected, const QMap<QString, QString>& actual) {
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Without the continue, a missing object would be reported a second time as a text that
        // differs from an empty one.
        if (!actual.contains(it.key())) {
            out << it.key() + ": missing";
            continue;
        }
        const QStringList want = it.value().split('\n');
        const QStringList have = actual.value(it.key()).split('\n');
        for (int i = 0; i < std::max(want.size(), have.size()); ++i)
            if (want.value(i) != have.value(i)) {
                // Both lines go in through a single arg call, so a marker such as %4 inside the
                // found line is not replaced by the expected one.
                out << QString("%1: line %2 is \"%3\", expected \"%4\"")
                           .arg(it.key())
                           .arg(i + 1)
                           .arg(have.value(i), want.value(i));
                // One line added near the top shifts the rest, so only the first difference is
                // reported.
                break;
            }
    }
    // The first loop walks only the expected keys, so extra objects need this second pass.
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key())) out << it.key() + ": not expected";
    return out;
}
