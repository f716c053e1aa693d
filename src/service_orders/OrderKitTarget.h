#pragma once

#include "KitDestinoU.h"
#include "Transaction.h"

#include <QVariant>

// A service order as the kit dialog's target: part lines through the part-line rules without the
// customer's discount (kit lines carry the kit's own values) and service lines of the order's grouping
// employee, all on one transaction of their own: committed by finish, rolled back by abandon.
class OrderKitTarget : public KitTarget {
public:
    // `codMecanico`: the employee of the service lines, 0 for none.
    OrderKitTarget(qint64 codOS, QVariant codMecanico);
    ~OrderKitTarget() override;

    void addProduct(const KitProductLine& line) override;
    void addService(const KitServiceLine& line) override;
    void finish() override;
    void abandon() override;

private:
    qint64 codOS_;
    QVariant codMecanico_;
    db::Transaction transaction_;
};
