#pragma once

#include "RotCorrecaoU.h"

#include <QString>

#include <functional>

namespace db {
class Database;
}

// Links the part and service lines of orders and budgets that hold only a description to the
// catalogue row of that exact name, made when missing, with quantity 1; all four passes and the
// marker AJ_CORR_PECAOS in one transaction. Lines without a description, or already linked, stay
// as they are.
class AjustePecasServicos {
public:
    explicit AjustePecasServicos(db::Database* database) : database_(database) {}
    // Text of the running pass with its count.
    std::function<void(const QString& texto)> onRotulo;
    void Executa();

private:
    db::Database* database_;
};

// "Ajuste Peças e Serv. da Vrs. 2.0 para 2.1".
class TFRotPecaServ : public TFRotCorrecao {
    Q_OBJECT
public:
    TFRotPecaServ();
    static constexpr int kScreen = 70;

protected:
    void Corrige() override;
};
