#pragma once

#include "Money.h"

// The printed note's figures shown by its editor, each step rounded to the cent.
namespace calculo_nf {

// Value less discount.
db::Money subtotal(db::Money valor, db::Money desconto);
// base × rate / 100, rounded once to the cent from the exact product (half away from zero); the base and
// the rate are taken to the cent first.
db::Money imposto(db::Money base, db::Money porcentagem);

} // namespace calculo_nf
