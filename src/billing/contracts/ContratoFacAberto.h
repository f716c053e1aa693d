#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Database;
class Transaction;
} // namespace db

// The open-titles report of a factoring contract in its three flavours: the rows it lists and its sums,
// read and added before anything is laid out, so a second print of the preview adds nothing again.
class ContratoFacAberto {
public:
    enum class Tipo { Aberto, Atraso, Baixados };

    // The menu entry, the report title and the grand total's caption of a flavour.
    struct Sabor {
        const char* menu;
        const char* titulo;
        const char* legenda;
        const char* situacao; // the titles' SITUACAO
    };
    static const Sabor& sabor(Tipo tipo);
    // Titles are compared on their forecast settlement date (kPrevisao) and items on DT_VENCIMENTO up to
    // this bound.
    static QDateTime limite(Tipo tipo, const QDateTime& agora);

    // A title's forecast settlement date, the due date of its receivable: the borderô title's
    // DT_PREVBAIXA (BI), or the cheque's DTPREVISTA (CH) while the purchase was not computed.
    static const QString kPrevisao;

    static QString sqlItens(Tipo tipo);
    static const QString kSqlTitulos;
    // Sum of VL_ORIGINAL and count of the contract's titles of a situation up to the bound (:VCONTRATO,
    // :VPAG, :VDATAPREVBAIXA).
    static const QString kSqlTotalTitulos;

    struct Item {
        int codigo = 0;
        QString descricao, tipoRd;
        db::Money valor;
    };
    struct Titulo {
        QString numero, sacado, banco, documento; // documento: CNPJ for a company issuer, else CPF
        QDate vencimento;
        db::Money valor;
    };
    struct Contrato {
        int codigo = 0;
        QString nome, cgc, tipoJuros;
        QDate dtCadastro, dtValidade;
        db::Money txCompra, vlLimiteCredito;
    };

    Contrato contrato;
    QList<Item> itens;
    QList<Titulo> titulos;
    db::Money totalTitulos; // every title of the flavour, listed or not
    db::Money debitos;
    db::Money creditos;
    db::Money total() const { return totalTitulos + debitos - creditos; }

    // Reads the contract's flavour through `transacao`.
    static ContratoFacAberto le(db::Database& banco, db::Transaction& transacao, int codigo, Tipo tipo,
                                const QDateTime& agora);
    // Debits and credits of the items, from zero.
    void soma();
};
