#pragma once

#include "KitDestinoU.h"
#include "ServiceLineRules.h"
#include "Transaction.h"

// A service order as the kit dialog's target: part lines through the part-line rules and service lines
// (with their automatic commission rows) through the service-line rules, both without the customer's
// discount (kit lines carry the kit's own values), all on one transaction of their own: committed by
// finish, rolled back by abandon.
class OrderKitTarget : public KitTarget {
public:
    // `codMecanico`: the order's employee when it groups its services by employee, else 0.
    // `ordem`: the order's editor, whose rights its lines answer to.
    OrderKitTarget(db::WriteGuard* ordem, qint64 codOS, qint64 codMecanico);
    ~OrderKitTarget() override;

    void addProduct(const KitProductLine& line) override;
    void addService(const KitServiceLine& line) override;
    void finish() override;
    void abandon() override;

private:
    qint64 codOS_;
    db::Transaction transaction_;
    ServiceLineWriter servicos_;
};
