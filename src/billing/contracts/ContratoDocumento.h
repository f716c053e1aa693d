#pragma once

#include "ContratoValores.h"

#include <QString>

#include <array>

namespace db {
class Database;
} // namespace db

// "Gerar Contrato": fills the template that fits the client's representatives into
// contratos/contrato_<CODIGO>.odt under the program's home folder and opens it with the desktop's
// handler. Refusals and failures are told to the user; nothing is written then.
class ContratoDocumento {
public:
    explicit ContratoDocumento(db::Database& banco) : banco_(banco) {}

    // The contract as shown on screen. The path of the document made, empty when none was.
    QString gerar(const ContratoDados& contrato);

    // The template's file name for the filled representatives (1; 1-2; ... ; 1-5), empty for any
    // other pattern.
    static QString modelo(const std::array<int, 5>& representantes);
    // The folder of the templates and the documents, without a final separator.
    static QString pasta();

    static inline const QString kMsgSemCodigo =
        QString::fromUtf8("Salve o contrato antes de gerar o documento!");
    static inline const QString kMsgSemModelo = QString::fromUtf8(
        "Nenhum modelo de contrato encontrado para a quantidade de representantes informada!");
    static inline const QString kMsgModeloAusente = QString::fromUtf8("Modelo de contrato não encontrado: ");

private:
    db::Database& banco_;
};
