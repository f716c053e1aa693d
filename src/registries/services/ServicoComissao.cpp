/*
 * Leaves the calculation to ProductPricing::share, which takes the percentage first.
 */
#include "ServicoComissao.h"

#include "ProductPricing.h"

db::Money CPrComissao(db::Money preco, db::Money percComissao) {
    return ProductPricing::share(percComissao, preco);
}
