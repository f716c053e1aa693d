#pragma once

#include "Query.h"
#include "UpdateSql.h"

#include <QObject>
#include <functional>

namespace db {
class Transaction;
}

// The seller rows of the service order open in its editor, on the editor's transaction: the rows of the
// order (qryvendedoresitens) and the salespeople to choose from (qryvendedor). A chosen seller brings its
// default percentages; a new row takes its key, the order and the order's totals as bases; every post and
// deletion is committed at once and the editor reads its header again, so its seller sums are current.
class ServiceOrderSellers : public QObject {
    Q_OBJECT
public:
    // `header`: the editor's order row; `reread`: the editor's re-read of that row.
    ServiceOrderSellers(db::Query& header, db::Transaction& transaction, std::function<void()> reread);

    db::Query qryvendedoresitens;
    db::UpdateSql upVendedores;
    db::Query qryvendedor;

    // The order's key as the editor holds it; 0 for an order not saved yet.
    qint64 orderKey() const;
    // Opens the rows of the order and the list of salespeople.
    void open();
    // After a post of the order: when it has no seller row, one for the salesperson linked to the user
    // (none when the user has none). True when a row was added.
    bool addFirstSeller(int codUsuario);

private:
    void sellerChosen();
    void beforePost();
    void changed();

    db::Query& header_;
    db::Transaction& transaction_;
    std::function<void()> reread_;
    bool applyingDefaults_ = false;
};
