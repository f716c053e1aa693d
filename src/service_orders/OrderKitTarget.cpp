/*
 * Appends a kit's lines to one service order, one posted row per call, on a transaction the object
 * owns. Product lines get their values here and go through PartLineRules before the post, while
 * service lines are checked and keyed here. The rows stay uncommitted until finish, and abandon or
 * the destructor rolls them back.
 */
#include "OrderKitTarget.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "Query.h"
#include "RotinasU.h"
#include "UpdateSql.h"

namespace {

// The key -1 is meant to match no row: the query opens for its columns, and addProduct appends to
// it.
const char* const kPeca = "select CODIGO, CHOS, CHPRODUTO, QTD, PRECO, VL_DESC, VL_FRETE, VL_SEGURO, "
                          "VL_OUTRASDESPESAS, CONF from TBL_PECA where CODIGO = -1";
const char* const kServico =
    "select CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC, QTD_DESC, OK, CHMECANICO from TBL_SERVICO "
    "where CODIGO = -1";

// Callers rely on db::Abort not returning, since they go straight on to the next check or the
// insert.
void refuse(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
    db::Abort();
}

} // namespace

OrderKitTarget::OrderKitTarget(qint64 codOS, QVariant codMecanico)
    : codOS_(codOS), codMecanico_(std::move(codMecanico)), transaction_(&Modulo->Conect) {}

OrderKitTarget::~OrderKitTarget() {
    // After finish or abandon no transaction is open and this does nothing.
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
    // Runs once the kit's values are in the row, so the rules see them; the zero Money stands for
    // no customer discount.
    PartLineRules(codOS_, db::Money()).beforePost(q, transaction_);
    q.Post();
}

void OrderKitTarget::addService(const KitServiceLine& line) {
    // The refusals come before Gera_codigo, so a refused line asks for no key.
    if (line.servico == 0) refuse("O campo \"CHSERVICOP\" é de preenchimento obrigatório!");
    if (PartLineRules(codOS_, db::Money()).temNFe(transaction_)) refuse(PartLineRules::kComNFeEdicao);
    if (line.qtd <= db::Money()) refuse("Qtd. deve ser maior que zero!!!");
    // The limit is the rounded line total: 1.1 at 3.33 gives 3.663, so a discount of 3.66 passes
    // and 3.67 is refused.
    if (line.desconto > RoundN(line.valorUnit * line.qtd, 2))
        refuse("Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!");
    db::UpdateSql update("TBL_SERVICO", {"CODIGO"});
    db::Query q(&Modulo->Conect, &transaction_);
    q.setSQL(kServico);
    q.setUpdateObject(&update);
    q.Open();
    q.Append();
    q.FieldByName("CODIGO").setValue(Modulo->Gera_codigo("COD_SERV_OS"));
    q.FieldByName("CHOS").setValue(codOS_);
    q.FieldByName("CHSERVICOP").setValue(line.servico);
    q.FieldByName("PRECO").setAsMoney(line.valorUnit);
    q.FieldByName("QTD").setAsMoney(line.qtd);
    q.FieldByName("VL_DESC").setAsMoney(line.desconto);
    q.FieldByName("QTD_DESC").setValue(line.un);
    q.FieldByName("OK").setValue("N");
    if (PartLineRules::isSet(codMecanico_)) q.FieldByName("CHMECANICO").setValue(codMecanico_);
    q.Post();
}

void OrderKitTarget::finish() {
    transaction_.Commit();
}

void OrderKitTarget::abandon() {
    if (transaction_.InTransaction()) transaction_.Rollback();
}
