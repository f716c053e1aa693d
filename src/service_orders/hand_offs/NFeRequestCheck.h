#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

// The recipient data an NF-e needs, as stored on the customer.
struct NFeCliente {
    QString tipoPessoa; // "F" person, "J" company
    QString cpf, cgc, nome, nomeFantasia;
    QString tipoConsumidorFinal; // "S" final consumer, "N" distributor
    QString logradouro, numero, bairro, codMunicipio;
};

// The product data an NF-e needs for one line, with what its tax registries hold for it.
struct NFeProduto {
    QString codigo; // CHPRODUTO of the line, as the messages name it
    QString nome, sigla, ncm, grupoPisCofins;
    QString cstPis, cstCofins; // outgoing situation codes of the PIS/COFINS group
    db::Money aliquotaPis, aliquotaCofins;
    QString sujeitoIpi, grupoIpi, calculoIpiPorUnidade;
    db::Money aliquotaIpi;
    // ICMS groups of the NCM's row for the destination state; empty when there is no row
    QString icmsConsumidorFinal, icmsSubstituicao;
};

// The checks before a document asks for an NF-e: the customer, then each product line in order. Each
// returns the first failing check's message, empty when everything passes.
class NFeRequestCheck {
public:
    static QString cliente(const NFeCliente& c);
    // Whose data the messages name, and whether the consumer type is checked.
    struct Parte {
        QString dados = "Dados do cliente"; // "Dados da Transportadora"
        QString tipo = "cliente";           // "... para <tipo> do tipo pessoa física"
        bool tipoConsumidor = true;
    };
    static QString cliente(const NFeCliente& c, const Parte& parte);
    // The contact's row; an empty one when there is none.
    static NFeCliente leCliente(db::Transaction& transaction, const QVariant& codigo);
    static QString produto(const NFeProduto& p, const QString& tipoConsumidorFinal, const QString& siglaUf);

    // Reads the customer, the state of its municipality and the product of every line returned by
    // `linhasSql` (parameter :DOC = `documento`, column CHPRODUTO) on `transaction` and checks them;
    // `semLinhas` when the document has no line.
    static QString verifica(db::Transaction& transaction, const QVariant& cliente, const QString& linhasSql,
                            const QVariant& documento, const QString& semLinhas);
};
