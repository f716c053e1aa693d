#include "CadDocumentoU.h"

#include "DbError.h"
#include "RotinasU.h"

bool TFCadDocumento::Salva_Documento() {
    try {
        commitRetaining();
        rereadRecord();
        commitRetaining();
        if (isEditing()) acSalvarExecute();
    } catch (const db::EAbort&) {
        return false;
    }
    return !isEditing();
}

void TFCadDocumento::Rele_Documento() {
    if (!qryTabela.Active() || keyText().isEmpty()) return;
    const QVariant key = keyField().Value();
    commitRetaining();
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(key);
    qryTabela.Open();
}

QObject* TFCadDocumento::Linhas(const QString&) {
    return nullptr;
}

void TFCadDocumento::Aplica_Termos_Cliente(db::Query& cliente) {
    Tipo_Preco = cliente.FieldByName("TIPO_PRECO").AsString().left(1);
    Perc_Desc_Produto = RoundN(cliente.FieldByName("PERC_DESC_PRODUTO").AsMoney(), 2);
    Perc_Desc_Servico = RoundN(cliente.FieldByName("PERC_DESC_SERVICO").AsMoney(), 2);
}
