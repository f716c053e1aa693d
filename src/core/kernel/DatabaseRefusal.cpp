#include "DatabaseRefusal.h"

#include "DbError.h"
#include "RaisedException.h"

#include <QApplication>

const QString DatabaseRefusal::kVinculado =
    "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de Dados.";
const QString DatabaseRefusal::kAlteradoEmOutraEstacao =
    "A alteração não foi gravada porque o registro foi alterado em outra estação depois de lido aqui.";
const QString DatabaseRefusal::kExcluidoEmOutraEstacao =
    "A alteração não foi gravada porque o registro foi excluído em outra estação depois de lido aqui.";

const QString DatabaseRefusal::kReferenciaExcluida =
    "A alteração não foi gravada porque se refere a um registro que não existe no Banco de Dados (um "
    "cliente, um produto ou outro cadastro, excluído em outra estação ou nunca cadastrado). Escolha-o de "
    "novo e grave outra vez.";
const QString DatabaseRefusal::kRepetido =
    "A alteração não foi gravada porque já existe um registro com o mesmo valor, que não pode se repetir. "
    "Confira o que foi digitado: use outro valor ou o registro que já existe.";
const QString DatabaseRefusal::kForaDoPermitido =
    "A alteração não foi gravada porque um dos valores está fora do permitido. Confira os valores digitados "
    "e grave outra vez.";
const QString DatabaseRefusal::kConexaoPerdida =
    "A ligação com o Banco de Dados foi perdida e a ação não foi concluída. Feche o programa e abra-o de "
    "novo; se o Banco de Dados estiver em outro computador, confira a rede e o servidor.";

DatabaseRefusal DatabaseRefusal::of(const db::DbError& e) {
    if (e.isConnectionLost()) return {kConexaoPerdida, MessageKind::Erro};
    // a row written with a reference to a row that is gone is no refused deletion
    if (e.isForeignKeyViolation())
        return {e.message().contains("reference target does not exist") ? kReferenciaExcluida : kVinculado,
                MessageKind::Alerta};
    if (e.isUniqueViolation()) return {kRepetido, MessageKind::Alerta};
    if (e.isCheckViolation()) return {kForaDoPermitido, MessageKind::Alerta};
    const QString frase = db::raisedText(e);
    if (!frase.isEmpty()) return {frase, MessageKind::Alerta};
    // the dataset's bare words for a save that touched no row; a sentence of ours stays as written
    if (e.isRecordGone() && e.message().startsWith(QStringLiteral("Registro alterado")))
        return {e.isRecordChanged() ? kAlteradoEmOutraEstacao : kExcluidoEmOutraEstacao, MessageKind::Alerta};
    return {e.message(), MessageKind::Erro};
}

void DatabaseRefusal::tell(const db::DbError& e) {
    const DatabaseRefusal r = of(e);
    Mensagem(r.text, r.kind);
}

void DatabaseRefusal::tellDeletion(const db::DbError& e) {
    QApplication::beep();
    tell(e);
}
