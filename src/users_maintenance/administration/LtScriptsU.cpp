/*
 * Lists the rows of tbl_scripts by script number, with no filter or editor. Spec supplies the
 * query and the delete statement, and the click overrides decide what "Novo" and delete may do.
 */
#include "LtScriptsU.h"

#include "GlobaisU.h"

#include <QToolButton>

const ListSpec& TFLtScripts::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Atualizações via Scripts";
        s.screen = 85;
        s.query.select = "*";
        s.query.from = "tbl_scripts";
        s.query.orderBy = "Nr_Script";
        s.table = "TBL_SCRIPTS";
        s.key = "ARQUIVO";
        s.columns = {{"ARQUIVO", "Arquivo", SearchKind::None, 30},
                     {"DATA_HORA", "Data", SearchKind::None, 18},
                     {"DATA_VERSAO", "Data Versão", SearchKind::None, 10},
                     {"VERSAO", "Vrs.", SearchKind::None, 10},
                     {"DESCRICAO", "Descrição", SearchKind::None, 60}};
        s.namedColumnsOnly = true;
        // ARQUIVO is the key, so the delete finds its row by the file name it had when read.
        s.deleteSql = "delete from tbl_scripts\nwhere\nARQUIVO = :OLD_ARQUIVO";
        s.filterBar = false;
        return s;
    }();
    return spec;
}

TFLtScripts::TFLtScripts() : TFLtModelo(Spec()) {
    keyFieldName = "ARQUIVO";
}

void TFLtScripts::FormShow() {
    TFLtModelo::FormShow();
    // Disabled as well as hidden, so that a click triggered from code has no effect either.
    for (QToolButton* b : {spFiltrar, spLocalizar, spEditar}) {
        b->hide();
        b->setEnabled(false);
    }
}

void TFLtScripts::spIncluirClick() {
    // The list has no editor: "Novo" does nothing for any group.
}

void TFLtScripts::spExcluirClick() {
    // For a group type other than "A" the click ends without a message.
    if (Tipo_Grupo == "A") TFLtModelo::spExcluirClick();
}
