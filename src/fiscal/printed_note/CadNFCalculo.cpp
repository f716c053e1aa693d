/*
 * Computes a note's discounted subtotal and its percentage taxes, the tax in whole integers so
 * that it is rounded once.
 */
#include "CadNFCalculo.h"

#include "RotinasU.h"

namespace calculo_nf {

db::Money subtotal(db::Money valor, db::Money desconto) {
    return RoundN(RoundN(valor, 2) - RoundN(desconto, 2), 2);
}

db::Money imposto(db::Money base, db::Money porcentagem) {
    // cents × hundredths of a percent: ten-thousandths of a cent.
    const qint64 produto = RoundN(base, 2).scaledTo(2) * RoundN(porcentagem, 2).scaledTo(2);
    constexpr qint64 kPorCentavo = 10000;
    // 1.00 at 0.50% gives 100 × 50 = 5000; adding 5000 and dividing makes 1 cent. Negatives are
    // mirrored because integer division truncates towards zero.
    const qint64 centavos = produto >= 0 ? (produto + kPorCentavo / 2) / kPorCentavo
                                         : -((-produto + kPorCentavo / 2) / kPorCentavo);
    return db::Money::fromScaled(centavos, -2);
}

} // namespace calculo_nf
