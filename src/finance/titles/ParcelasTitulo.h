#pragma once

#include "GeraParcelas.h"

#include <QString>

#include <utility>

namespace db {
class Database;
} // namespace db

// The installments of a trade-bill or promissory-note group (TBL_DUPLICATAS rows of one kind with the
// same ORIGEM_GERAL and CH_ORIGEM) made from one saved title. Each operation runs in its own transaction
// and commits all or nothing; a database error rolls it back and is thrown.
class ParcelasTitulo {
public:
    // `tipo`: DUPLICATA_NOTAPROM, "D" trade bills or "N" promissory notes (notes copy their guarantors).
    ParcelasTitulo(db::Database& banco, QString tipo) : banco_(banco), tipo_(std::move(tipo)) {}

    // Splits the title over the terms of condition `codCondPag`: the title becomes installment 1 due the
    // title's due date plus the first term's days, the later terms new titles of its group.
    ResultadoParcelas gerarPorCondicao(int codTitulo, int codCondPag);
    // Copies the title with its full value into installments 2..quantidade, monthly or n days apart.
    ResultadoParcelas provisionar(int codTitulo, const Provisao& provisao);
    // Deletes every title of the group but its first (lowest PARCELA), which is renumbered " - 1/1";
    // returns that title's code, 0 when the title is gone.
    int apagarParcelas(int codTitulo);

    // NUM_ORDEM: number, " - ", installment, "/", count; cut at the column's 15 characters.
    static QString Num_Ordem(const QString& numero, int parcela, int total);

    static inline const QString kMsgJaGeradas =
        "Este movimento já possui parcelas geradas!\nCaso deseje gerar "
        "novamente primeiro apague as parcelas atuais!!!";
    static inline const QString kMsgSemTitulo =
        "O título não foi encontrado: ele pode ter sido excluído por outra estação.";

private:
    db::Database& banco_;
    QString tipo_;
};
