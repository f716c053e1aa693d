#pragma once

#include "Money.h"

#include <QMetaType>
#include <QString>

namespace db {
class Database;
}

// A kit's product line as a document receives it.
struct KitProductLine {
    qint64 produto = 0;
    db::Money valorUnit, qtd, desconto, frete, seguro, outrasDespesas;
};

// A kit's service line as a document receives it; `un` goes into the document's QTD_DESC.
struct KitServiceLine {
    qint64 servico = 0;
    db::Money valorUnit, qtd, desconto;
    QString un;
};

// The document a kit is inserted into: a sale, a budget or a service order, each provided by its
// subsystem. Each line goes through the document's own line rules; a refused line throws (after the
// document has told the user why). The insertion is one action: `finish` commits every line and redoes
// the document's header, `abandon` takes back every line written since the insertion began.
class KitTarget {
public:
    virtual ~KitTarget() = default;
    virtual void addProduct(const KitProductLine& line) = 0;
    virtual void addService(const KitServiceLine& line) = 0;
    virtual void finish() = 0;
    virtual void abandon() = 0;
};

Q_DECLARE_METATYPE(KitTarget*)

// Reads a kit's lines and writes them into a document.
class KitInsertion {
public:
    enum class Outcome { Inserted, NoProducts, NoLines };

    // "V" (a sale) takes only the product lines; "OM" and "OS" take products, then services. A kit
    // without the lines its document takes writes nothing. Any failure abandons the target and goes on.
    static Outcome insert(db::Database& database, qint64 kit, const QString& tipoDocumento,
                          KitTarget& target);
    // The message for an outcome other than Inserted.
    static QString message(Outcome outcome);
};
