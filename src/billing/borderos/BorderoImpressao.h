#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

class BorderoSessao;

// What the three borderô prints show, read from the borderô editor's open datasets at the start of a
// print: the borderô with its contract, client and contracted company, its titles and the consumed
// contract items. Texts come out on one line each (line breaks and control characters become blanks).
struct BorderoImpressao {
    // A party with its tax number: "CNPJ" and CGC for a company ("J"), "CPF" and CPF for anyone else.
    struct Parte {
        QString rotulo;
        QString numero;
    };
    static Parte documento(const QString& tipoPessoa, const QString& cgc, const QString& cpf);
    // The kind of a consumed item by TRIBUTADO: "Recompra", "Diversos", "Amort." or empty.
    static QString tipoItem(const QString& tributado);
    // "Crédito" or "Débito" by TIPO_RD; empty otherwise.
    static QString debitoCredito(const QString& tipoRd);
    // The Brazilian long date ("terça-feira, 2 de fevereiro de 2026").
    static QString dataExtenso(const QDate& data);
    // The text on one line.
    static QString umaLinha(const QString& texto);

    // The header row (fields of camposCabecalho), titles and items (rows in the order of their fields).
    static const QStringList& camposCabecalho();
    static const QStringList& camposTitulos();
    static const QStringList& camposItens();
    QVariantHash cabecalho;
    QList<QVariantList> titulos;
    QList<QVariantList> itens;

    QVariantList linhaCabecalho() const;

    // Reads the session's datasets as they stand; the current title and item stay selected.
    static BorderoImpressao le(BorderoSessao& sessao);
};
