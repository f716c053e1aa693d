#include "LtExemploU.h"

#include "CadLtExemploU.h"

#include <QFrame>

namespace {
const char* const SQL_PRINCIPAL = "select E.CODIGO, E.NOME, E.QTD, E.DATA, E.CIDADE, G.DESCRICAO as GRUPO\n"
                                  "from TBL_LT_EXEMPLO E\n"
                                  "left join TBL_LT_GRUPO G on (G.CODIGO = E.CH_GRUPO)\n"
                                  "where E.QTD < 5\n"
                                  "order by E.CODIGO";
const char* const SQL_EXCLUI = "delete from TBL_LT_EXEMPLO\nwhere CODIGO = :OLD_CODIGO";
} // namespace

TFLtExemplo::TFLtExemplo(int screen, const QString& caption, bool filtros) {
    setWindowTitle(caption);
    Tag = screen;
    qryPrincipal.setSQL(SQL_PRINCIPAL);
    upPrincipal.DeleteSQL = SQL_EXCLUI;
    defineField("CODIGO", "Código", 2, 8);
    defineField("NOME", "Nome", 1, 30);
    defineField("QTD", "Qtd.", 2, 6);
    defineField("DATA", "Data", 3, 10);
    defineField("CIDADE", "Cidade", 0, 20);
    defineField("GRUPO", "Grupo", 1, 12);
    if (filtros) Panel_Ferramentas->show();
}

void TFLtExemplo::FormShow() {
    Filtro_Fixo = fixo;
    TFLtModelo::FormShow();
}

TFCadModelo* TFLtExemplo::createEditor() {
    return createForm<TFCadLtExemplo>();
}
