#pragma once

#include "NfeXmlReader.h"
#include "PurchaseImportTarget.h"

#include <QDate>
#include <QHash>
#include <functional>

namespace db {
class Database;
class Transaction;
} // namespace db

// The import of a supplier's note into the open purchase, in three phases so that a refusal never leaves
// half a purchase:
//   1. checks that write nothing: the emitter's CNPJ, the issue date, an access key already imported
//      into another purchase, every number of every item, each item's quantity and discount, no negative
//      amount, and the user's word when a line's value kept with two decimals differs from the note's;
//   2. the catalogue rows the note needs, each committed on the import's own transaction (they stay
//      whatever follows): the supplier (by the digits of its CNPJ), each item's product (barcode or name,
//      else the user's choice, else a new product with its unit) and NCM; then the items of one product are
//      joined into one line (the user is told) and the lines are checked against the purchase's own;
//   3. the header and the lines written through the purchase editor as one action.
// Refusals are shown (kind 1) and end the import with false; a note that cannot be read or a value that
// does not convert throws NfeXmlError; database errors pass through.
class NfeXmlImport {
public:
    struct Hooks {
        // An item the catalogue lacks: the product the user links it to, 0 for a new product.
        std::function<int(const NfeFields& item)> escolheProduto;
        // A new NCM row, for the user to complete.
        std::function<void(int codigo)> completaNcm;
    };

    NfeXmlImport(db::Database* database, db::Transaction& catalogo, PurchaseImportTarget& compra,
                 Hooks hooks);

    bool Importa(const NfeXmlNote& note, const QString& xml);

    // "00.000.000/0000-00" over the 14 digits.
    static QString Formata_CNPJ(const QString& digits);
    // The phone's digits without a leading 0, as "(DD) NNNN-NNNN" or "(DD) NNNNN-NNNN"; other lengths as
    // digits.
    static QString Formata_Fone(const QString& fone);
    // The chapter of a new NCM: its first two digits from 1 to 97, otherwise 1.
    static int Capitulo_NCM(const QString& ncm);
    // Letters a to z upper-cased; accented letters stay as they are.
    static QString Maiusculas(const QString& text);
    // A barcode worth storing and matching: not empty, not "SEM GTIN", fitting the column.
    static bool Codigo_Barras_Valido(const QString& cean);
    // The access key: chNFe (from the authorisation), else infNFe's Id without its "NFe" prefix.
    static QString Chave_Acesso(const NfeFields& header);
    // The issue date: dEmi, or the date part of dhEmi; invalid when neither is a date.
    static QDate Data_Emissao(const NfeFields& header);

private:
    struct Item {
        const NfeFields* fields;
        QString rotulo;     // "Item n da NF-e: xProd"
        NfeColumns valores; // quantity and amounts
        NfeColumns tributos;
        int produto = 0;
        int cfop = 0;
        int ncm = 0;
        QStringList numeros;  // the note's items on this line (nItem)
        db::Money valorLinha; // RoundN(quantity × unit price, 2), as the purchase computes it
        db::Money valorNota;  // vProd, the line's value in the note
    };

    static db::Money qtd(const Item& item);
    static db::Money unitario(const Item& item);

    bool checkHeader(const NfeXmlNote& note);
    bool buildLine(const NfeFields& fields, Item& item);
    int fornecedor(const NfeFields& header);
    bool resolveItem(Item& item);
    int unidade(const QString& uCom);
    int ncm(const Item& item);
    // Asks whether to go on when a line's value, kept with two decimals, differs from the note's.
    bool checkRounding(const QList<Item>& items);
    // One line per product: items of one product joined, the user told which.
    QList<Item> joinItems(const QList<Item>& items);
    bool checkProducts(const QList<Item>& items);
    NfeColumns headerColumns(const NfeFields& header, int fornecedor, const QString& xml);
    int lookup(const QString& sql, const QVariant& code);
    int taxLookup(NfeTaxMapping::Lookup kind, const QString& code);
    void refuse(const QString& text);
    void commit();

    db::Database* database_;
    db::Transaction& catalogo_;
    PurchaseImportTarget& compra_;
    Hooks hooks_;
    QHash<QString, int> taxKeys_;
    db::Money ipi_, st_, baseSt_; // the note's totals vIPI, vST, vBCST
};
