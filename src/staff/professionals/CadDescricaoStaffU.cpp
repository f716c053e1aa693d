#include "CadDescricaoStaffU.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "DescricaoRepetida.h"
#include "Field.h"
#include "FieldGrid.h"
#include "GeralU.h"

TFCadDescricaoStaff::TFCadDescricaoStaff(const EditorSpec& spec, const QString& rotulo,
                                         const QString& repetida)
    : table_(spec.table), key_(spec.key), repetida_(repetida) {
    applySpec(spec);
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", spec.key);
    caixasSoLeitura({edCodigo});
    edDescricao = grid.field(rotulo, "DESCRICAO");
    edDescricao->setMinimumWidth(edDescricao->fontMetrics().averageCharWidth() * 50);
    field("DESCRICAO").Required = true;
}

void TFCadDescricaoStaff::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    // The stored description is what counts: the database compares text padded with blanks, so a
    // description differing from another only by trailing blanks is the same one.
    if (Descricao_Repetida(ibtTabela, table_, qryTabela.FieldByName("DESCRICAO").AsString(),
                           keyField().Value(), {}, {}, key_)) {
        Mensagem(repetida_, MessageKind::Alerta);
        edDescricao->setFocus();
        db::Abort();
    }
}
