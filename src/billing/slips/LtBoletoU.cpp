/*
 * Describes the bank slip list, its query, columns, delete statement and editor, as one
 * specification that the base list screen works from. The constructor hands it to the base first
 * and then sets how amounts and flags are shown. Adding a slip checks that a configuration exists
 * and then follows the base path; an editor made by createEditor carries an empty movement list.
 */
#include "LtBoletoU.h"

#include "CadModeloU.h"
#include "Field.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>

const ListSpec& TFLtBoleto::Spec() {
    // Built on the first call and shared by reference afterwards.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Boletos";
        s.screen = 195;
        // A null discount or surcharge counts as zero, since a null operand would make the whole
        // total null: 100,00 less 10,00 with no surcharge gives 90,00.
        s.query.select = "B.CODIGO, B.NUM_DOC, CB.DESCRICAO AS DESC_CONF, B.DATA_DOC, B.DATA_VENC, C.NOME, "
                         "B.VALOR, B.DESCONTO, B.VL_ACRESCIMO, "
                         "B.VALOR - COALESCE(B.DESCONTO, 0) + COALESCE(B.VL_ACRESCIMO, 0) AS VL_TOTAL, "
                         "B.DESCRICAO, B.BAIXADO, B.CANCELADO";
        s.query.from = "TBL_BOLETO B";
        s.query.joins = {"inner join TBL_CLIENTE C on (B.CHCLIENTE = C.CODIGO)",
                         "inner join TBL_CONFBOLETO CB on (B.CHCONFBOLETO = CB.CODIGO)"};
        s.query.orderBy = "B.CODIGO desc";
        s.table = "TBL_BOLETO";
        s.deleteSql = "delete from TBL_BOLETO where CODIGO = :OLD_CODIGO";
        s.generator = "COD_BOLETO";
        s.columns = {{"CODIGO", "Código"},
                     {"NUM_DOC", "N. Doc."},
                     {"DESC_CONF", "Boleto (Banco)"},
                     {"DATA_DOC", "Dt. Doc."},
                     {"DATA_VENC", "Dt. Venc."},
                     {"NOME", "Sacado"},
                     {"VALOR", "Valor"},
                     {"DESCONTO", "Desconto"},
                     {"VL_ACRESCIMO", "Acréscimo"},
                     {"VL_TOTAL", "Vl. Total"},
                     {"DESCRICAO", "Descrição"},
                     {"BAIXADO", "Baixa"},
                     // a cancelled slip stands for nothing any more: never printed nor sent again
                     {"CANCELADO", "Cancelado"}};
        s.editorClass = "TFCadBoleto";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtBoleto::TFLtBoleto() : TFLtModelo(Spec()) {
    for (const char* campo : {"VALOR", "DESCONTO", "VL_ACRESCIMO", "VL_TOTAL"})
        field(campo).DisplayFormat = "#0.00";
    field("BAIXADO").Alignment = Qt::AlignCenter;
    field("CANCELADO").Alignment = Qt::AlignCenter;
}

void TFLtBoleto::spIncluirClick() {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    // One row is enough to know that a configuration exists, so the query stops at the first.
    q.setSQL("select first 1 CODIGO from TBL_CONFBOLETO");
    q.Open();
    const bool semConfiguracao = q.IsEmpty();
    // Closed before the message or the editor comes up; the answer is already in semConfiguracao.
    q.Close();
    if (semConfiguracao) {
        Mensagem("Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura "
                 "Boleto)!!!",
                 MessageKind::Alerta);
        return;
    }
    TFLtModelo::spIncluirClick();
}

TFCadModelo* TFLtBoleto::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    // Every opener of a new slip passes a movement list, empty from here.
    if (editor) editor->setProperty("Lista_Movimentos", QStringList());
    return editor;
}
