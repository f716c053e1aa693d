/*
 * Decides from a row's code and name whether an account or a group is locked. Account rules match
 * on code or name, group rules on the name alone. The editor's rule extends the display rule while
 * the list's rule is built separately, so a change to one does not carry over to the other.
 */
#include "ProtecaoContas.h"

namespace protecao_contas {

namespace {

const QString kTransferencia = QStringLiteral("TRANSF. ENTRE CONTAS-BANCO");
const QString kDevolucao = QStringLiteral("DEVOLUCAO MERCADORIA / ENTRADA");
const QString kComissaoFunc = QStringLiteral("COMISSAO - FUNC.OPERACIONAL");
const QString kComissaoVend = QStringLiteral("COMISSAO - VENDEDORES");

bool codigoDoSistema(const QVariant& codigo) {
    // A code that does not convert to a number leaves ok false, and then the name alone decides.
    bool ok = false;
    const qlonglong c = codigo.toLongLong(&ok);
    return ok && c >= 15 && c <= 19;
}

} // namespace

bool Conta_Bloqueada_Exibicao(const QVariant& codigo, const QString& nome) {
    return codigoDoSistema(codigo) || nome == kTransferencia || nome == kComissaoFunc ||
           nome == kComissaoVend;
}

bool Conta_Protegida(const QVariant& codigo, const QString& nome) {
    return Conta_Bloqueada_Exibicao(codigo, nome) || nome == kDevolucao;
}

bool Conta_Protegida_Lista(const QVariant& codigo, const QString& nome) {
    return codigoDoSistema(codigo) || nome == kTransferencia || nome == kDevolucao;
}

bool Grupo_Protegido(const QString& nome) {
    return nome == kTransferencia || nome == QStringLiteral("DESPESAS-DEVOLUCAO/ENTRADA");
}

bool Grupo_Protegido_Lista(const QString& nome) {
    return nome == kTransferencia;
}

} // namespace protecao_contas
