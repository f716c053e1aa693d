#pragma once

#include "ListQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Searchable-field kinds of a list column, with the program's codes (a field's Tag).
enum class SearchKind { None = 0, Text = 1, WholeNumber = 2, Date = 3 };

// A column of a list: its field, title, searchable kind, width in characters (0 keeps the default) and,
// for a computed column that is searchable, the SQL column it filters and orders by ("E.NOME").
struct ListColumn {
    ListColumn() = default;
    ListColumn(QString field, QString label, SearchKind search = SearchKind::None, int width = 0,
               QString origin = {})
        : field(std::move(field)), label(std::move(label)), search(search), width(width),
          origin(std::move(origin)) {}

    QString field;
    QString label;
    SearchKind search = SearchKind::None;
    int width = 0;
    QString origin;
};

// What a list window declares; the base list does the rest.
struct ListSpec {
    QString caption;
    int screen = 0;
    ListQuery query;
    QString table;             // the table the rows come from
    QString key = "CODIGO";    // the key field the editor opens on and the list returns to
    QString generator;         // the table's key generator
    QList<ListColumn> columns; // fields not named keep their name as title and are not searchable
    QString deleteSql;         // rows deleted from the list ("delete from T where CODIGO = :OLD_CODIGO")
    QString editorClass;       // the record editor, opened through the form registry
    bool filterBar = true;     // filter toolbar, paging strip and default filter
    bool paged = true;         // with the filter toolbar: FIRST/SKIP pages; false lists every row
    // The grid shows the named columns only, in their order; the query's other fields get no column.
    bool namedColumnsOnly = false;
    QStringList offeredColumns; // named columns hidden at first, offered by "Colunas"
};

// What a record editor declares: its caption, screen, the select of its record (":cod" the key), the
// table it writes, its key and the key's generator.
struct EditorSpec {
    QString caption;
    int screen = 0;
    QString select;
    QString table;
    QString key = "CODIGO";
    QString generator;
};
