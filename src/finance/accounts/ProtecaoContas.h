#pragma once

#include <QString>
#include <QVariant>

// The system rows of the chart of accounts and of the financial groups that other windows rely on
// (transfers, goods returns, commissions). Names are compared whole and case-sensitive.
namespace protecao_contas {

inline const QString Msg_Conta =
    " Esta conta não pode ser alterada ou excluída caso deseje criar uma nova clique em Incluir";
inline const QString Msg_Grupo =
    " Este Grupo não pode ser alterado ou excluído caso deseje criar um novo clique em Incluir";

// Entry shown read-only with the note: codes 15 to 19, the transfer and the two commission entries.
bool Conta_Bloqueada_Exibicao(const QVariant& codigo, const QString& nome);
// Entry refused by the editor's edit and delete: the display rule and the goods-return entry.
bool Conta_Protegida(const QVariant& codigo, const QString& nome);
// Entry refused by the list's delete: codes 15 to 19, the transfer and the goods-return entry.
bool Conta_Protegida_Lista(const QVariant& codigo, const QString& nome);
// Group refused by its editor's edit and delete.
bool Grupo_Protegido(const QString& nome);
// Group refused by the list's delete: the transfer group only.
bool Grupo_Protegido_Lista(const QString& nome);

} // namespace protecao_contas
