#pragma once

#include "TRegraClasseBanco.h"

#include <QString>
#include <memory>

// A new rule object of the class named "TRegraBanco" + three-digit bank number ("TRegraBancoBASE" for
// the template); null for a name without a class.
std::unique_ptr<TRegraClasseBanco> CriarRegraBanco(const QString& nomeClasse);
