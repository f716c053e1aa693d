#include "CadDocumentoU.h"

#include "DbError.h"
#include "GeralU.h"
#include "GlobaisU.h"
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

void TFCadDocumento::Exclui_Documento(const std::function<bool()>& confirm,
                                      const std::function<void()>& execute) {
    const bool hasRecord = qryTabela.Active() && !qryTabela.IsEmpty();
    if (hasRecord && !acExcluir->isEnabled()) return;
    const QVariant codigo = hasRecord ? keyField().Value() : QVariant();
    if (!confirm()) return;
    if (!hasRecord || codigo.toLongLong() == 0) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        return;
    }
    if (!confirmaExclusao()) return;
    try {
        execute();
    } catch (const db::DbError& e) {
        reportDeleteRefusal(e);
        return;
    }
    if (!Nome_Tela_Historico.isEmpty()) Grava_Historico_Cadastro("D", codigo);
    commitRetaining();
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(codigo);
    qryTabela.Open();
    Chave_Salva = 0;
    Registro_Alterado = 1;
}
