#pragma once

#include "Money.h"

// Commission of one unit of a service: R(R(price) x R(percent) / 100), 2 decimals.
db::Money CPrComissao(db::Money preco, db::Money percComissao);
