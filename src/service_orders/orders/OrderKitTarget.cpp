/*
 * Turns kit lines into part and service rows of one order, with both kinds written on the object's
 * own transaction so that a kit is stored whole or not at all. Lines are added first, then finish
 * or abandon ends the work. Destroying the object without finish rolls back what was added.
 */
#include "OrderKitTarget.h"

#include "ModuloU.h"
#include "PartLineRules.h"
#include "Query.h"
#include "UpdateSql.h"

namespace {

// The condition is meant to match no row: the query only supplies the columns for the Append in
// addProduct.
const char* const kPeca = "select CODIGO, CHOS, CHPRODUTO, QTD, PRECO, VL_DESC, VL_FRETE, VL_SEGURO, "
                          "VL_OUTRASDESPESAS, CONF from TBL_PECA where CODIGO = -1";

} // namespace

// transaction_ is declared before servicos_ and so is built first, which the writer needs because
// it receives the transaction.
OrderKitTarget::OrderKitTarget(db::WriteGuard* ordem, qint64 codOS, qint64 codMecanico)
    : codOS_(codOS), transaction_(&Modulo->Conect),
      servicos_(transaction_, ServiceLineRules(codOS, codMecanico, db::Money())) {
    transaction_.setGuard(ordem);
}

OrderKitTarget::~OrderKitTarget() {
    if (transaction_.InTransaction()) transaction_.Rollback();
}

void OrderKitTarget::addProduct(const KitProductLine& line) {
    db::UpdateSql update("TBL_PECA", {"CODIGO"});
    db::Query q(&Modulo->Conect, &transaction_);
    q.setSQL(kPeca);
    q.setUpdateObject(&update);
    q.Open();
    q.Append();
    q.FieldByName("CHPRODUTO").setValue(line.produto);
    q.FieldByName("PRECO").setAsMoney(line.valorUnit);
    q.FieldByName("QTD").setAsMoney(line.qtd);
    q.FieldByName("VL_FRETE").setAsMoney(line.frete);
    q.FieldByName("VL_SEGURO").setAsMoney(line.seguro);
    q.FieldByName("VL_OUTRASDESPESAS").setAsMoney(line.outrasDespesas);
    q.FieldByName("VL_DESC").setAsMoney(line.desconto);
    // The rules get the pending row after the kit's values and before Post. They also receive the
    // order's code, since CHOS is not filled above.
    PartLineRules(codOS_, db::Money()).beforePost(q, transaction_);
    q.Post();
}

void OrderKitTarget::addService(const KitServiceLine& line) {
    servicos_.append(line);
}

void OrderKitTarget::finish() {
    if (transaction_.InTransaction()) transaction_.Commit();
}

void OrderKitTarget::abandon() {
    if (transaction_.InTransaction()) transaction_.Rollback();
}
