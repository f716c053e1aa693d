/*
 * Fills the list specification for a table that holds a key and a DESCRICAO, so such lists differ
 * only in their arguments.
 */
#include "LtDescricaoStaffU.h"

ListSpec Lista_Descricao_Staff(const QString& caption, int screen, const QString& table, const QString& key,
                               const QString& nome, const QString& editor) {
    ListSpec s;
    s.caption = caption;
    s.screen = screen;
    s.query.select = "*";
    s.query.from = table;
    s.query.orderBy = "DESCRICAO";
    s.table = table;
    s.key = key;
    s.columns = {{"DESCRICAO", "Descrição " + nome, SearchKind::Text, 50},
                 {key, "Código " + nome, SearchKind::WholeNumber, 8}};
    s.offeredColumns = {key};
    // Identifiers cannot be bound as parameters, so they are joined in; COD_CARGO yields
    // ":OLD_COD_CARGO".
    s.deleteSql = "delete from " + table + "\nwhere " + key + " = :OLD_" + key;
    s.editorClass = editor;
    return s;
}
