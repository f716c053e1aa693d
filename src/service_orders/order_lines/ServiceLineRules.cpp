/*
 * Checks service lines before they are stored and gives each stored line its automatic commission
 * row. For a line written without a window, ServiceLineWriter runs the sequence beforeInsert,
 * beforePost, Post, afterPost; the commission must come last because it refers to the line's key.
 * The NF-e messages, the price reduction and the test for a set key are shared with PartLineRules.
 * Everything runs in the caller's transaction, so a failure after Post is undone only by the
 * caller's rollback.
 */
#include "ServiceLineRules.h"

#include "DbError.h"
#include "GeralU.h"
#include "KitDestinoU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "RotinasU.h"
#include "Transaction.h"

namespace {
const char* const kNFeServiceLineRules = "select CHNF_2 from TBL_OS where CODIGO = :COD";
// In TBL_SERVFUNC, CHSERVICO holds the key of the order's line, not that of the catalogue service.
const char* const kTemComissao = "select count(*) from TBL_SERVFUNC where CHSERVICO = :LINHA";
const char* const kCatalogo = "select PERC_COMISSAO, CHMECANICO, PRECO from TBL_SERVICOP where CODIGO = :COD";
const char* const kGravaComissao =
    "insert into TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) "
    "values (:CODIGO, :CHSERVICO, :CHFUNCIONARIO, :PERC_COMISSAO)";
// Opened for its columns, with CODIGO = -1 keeping existing lines out. The list must include the
// fields that beforePost reads or writes, such as CHOS and DESCRICAO_OLD.
const char* const kLinhaNova =
    "select CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC, OK, DESCRICAO_OLD, QTD_DESC from TBL_SERVICO "
    "where CODIGO = -1";

void refuseServiceLineRules(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
    db::Abort();
}

// Gives automaticCommission the invalid variant it expects for a null column.
QVariant orNull(const db::Field& f) {
    return f.IsNull() ? QVariant() : f.Value();
}
} // namespace

const QString ServiceLineRules::kSemServico = "O campo \"Serviço\" é de preenchimento obrigatório!";

bool ServiceLineRules::temNFe(db::Transaction& transaction) const {
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL(kNFeServiceLineRules);
    q.ParamByName("COD").setValue(codOS_);
    q.Open();
    // A missing order counts as having no NF-e.
    return !q.IsEmpty() && PartLineRules::isSet(q.Fields(0).Value());
}

void ServiceLineRules::beforeInsert(db::Transaction& transaction) const {
    if (temNFe(transaction)) refuseServiceLineRules(PartLineRules::kComNFeInclusao);
}

void ServiceLineRules::beforeDelete(db::Transaction& transaction) const {
    if (temNFe(transaction)) refuseServiceLineRules(PartLineRules::kComNFeExclusao);
}

void ServiceLineRules::beforePost(db::Query& line, db::Transaction& transaction) const {
    if (!PartLineRules::isSet(line.FieldByName("CHSERVICOP").Value())) refuseServiceLineRules(kSemServico);
    if (temNFe(transaction)) refuseServiceLineRules(PartLineRules::kComNFeEdicao);
    if (line.FieldByName("DESCRICAO_OLD").AsString().trimmed().isEmpty())
        line.FieldByName("DESCRICAO_OLD").setValue("*");
    db::Field& codigo = line.FieldByName("CODIGO");
    // The key doubles as the "already stored once" mark: once it is set, later posts leave the
    // order, the price and OK alone.
    if (!PartLineRules::isSet(codigo.Value())) {
        line.FieldByName("CHOS").setValue(codOS_);
        if (percDesc_ > db::Money()) {
            db::Field& preco = line.FieldByName("PRECO");
            preco.setAsMoney(PartLineRules::reducedPrice(preco.AsMoney(), percDesc_));
        }
        codigo.setValue(Modulo->Gera_codigo("COD_SERV_OS"));
        line.FieldByName("OK").setValue("N");
    }
    const db::Money qtd = line.FieldByName("QTD").AsMoney();
    if (qtd <= db::Money()) refuseServiceLineRules("Qtd. deve ser maior que zero!!!");
    // Uses the price after the customer's discount: 100.00 less 10%, times 2, allows a VL_DESC of
    // up to 180.00.
    const db::Money bruto = RoundN(line.FieldByName("PRECO").AsMoney() * qtd, 2);
    if (line.FieldByName("VL_DESC").AsMoney() > bruto)
        refuseServiceLineRules("Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!");
}

std::optional<ServiceLineRules::Commission>
ServiceLineRules::automaticCommission(qint64 codMecanico, const QVariant& catPercentual,
                                      const QVariant& catMecanico, const QVariant& catPreco) {
    // Takes a money variant as it is and parses other types from their text; null stays "no value"
    // rather than becoming 0.
    auto money = [](const QVariant& v) -> std::optional<db::Money> {
        if (!v.isValid() || v.isNull()) return std::nullopt;
        if (v.userType() == qMetaTypeId<db::Money>()) return v.value<db::Money>();
        return db::Money::fromStoredText(v.toString());
    };
    Commission c;
    // The grouping employee wins over the catalogue's, and the percentage is passed on unrounded
    // even when the catalogue has no price.
    if (codMecanico > 0) {
        c.funcionario = codMecanico;
        c.percentual = money(catPercentual);
        return c;
    }
    if (!PartLineRules::isSet(catMecanico)) return std::nullopt;
    c.funcionario = catMecanico.toLongLong();
    // With catalogue employee 7 and 5.126%, the result is 7 with 5.13; without a catalogue price
    // it is 7 with no percentage.
    if (catPreco.isValid() && !catPreco.isNull()) {
        if (const auto p = money(catPercentual)) c.percentual = RoundN(*p, 2);
    }
    return c;
}

bool ServiceLineRules::afterPost(qint64 linha, qint64 servico, db::Transaction& transaction) const {
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL(kTemComissao);
    q.ParamByName("LINHA").setValue(linha);
    q.Open();
    // An existing commission row is kept, so posting an edited line neither replaces nor
    // duplicates it.
    if (q.Fields(0).AsInteger() > 0) return false;
    q.Close();
    q.setSQL(kCatalogo);
    q.ParamByName("COD").setValue(servico);
    q.Open();
    if (q.IsEmpty()) return false;
    // The result holds its own values, so the query can be closed and reused for the insert.
    const auto c = automaticCommission(codMecanico_, orNull(q.FieldByName("PERC_COMISSAO")),
                                       orNull(q.FieldByName("CHMECANICO")), orNull(q.FieldByName("PRECO")));
    q.Close();
    if (!c) return false;
    q.setSQL(kGravaComissao);
    q.ParamByName("CODIGO").setValue(Modulo->Gera_codigo("GEN_COD_SERVFUNC"));
    q.ParamByName("CHSERVICO").setValue(linha);
    q.ParamByName("CHFUNCIONARIO").setValue(c->funcionario);
    if (c->percentual)
        q.ParamByName("PERC_COMISSAO").setAsMoney(*c->percentual);
    else
        q.ParamByName("PERC_COMISSAO").setValue(QVariant());
    q.ExecSQL();
    return true;
}

ServiceLineWriter::ServiceLineWriter(db::Transaction& transaction, const ServiceLineRules& rules)
    : transaction_(transaction), rules_(rules), line_(&Modulo->Conect, &transaction),
      update_("TBL_SERVICO", {"CODIGO"}) {
    // The query and its update object are set up once and serve each later append.
    line_.setSQL(kLinhaNova);
    line_.setUpdateObject(&update_);
}

qint64 ServiceLineWriter::append(qint64 servico, db::Money qtd, db::Money preco, db::Money desconto,
                                 const QString& qtdDesc) {
    if (!line_.Active()) line_.Open();
    // Refused before Append, so there is no half-filled row to cancel.
    rules_.beforeInsert(transaction_);
    line_.Append();
    try {
        line_.FieldByName("CHSERVICOP").setValue(servico);
        line_.FieldByName("QTD").setAsMoney(qtd);
        line_.FieldByName("PRECO").setAsMoney(preco);
        line_.FieldByName("VL_DESC").setAsMoney(desconto);
        if (!qtdDesc.isEmpty()) line_.FieldByName("QTD_DESC").setValue(qtdDesc);
        rules_.beforePost(line_, transaction_);
        line_.Post();
    } catch (...) {
        // Drops the pending row so that the writer can be used again after a refusal.
        if (line_.State() != db::DataSetState::Browse) line_.Cancel();
        throw;
    }
    const qint64 codigo = line_.FieldByName("CODIGO").AsLargeInt();
    // Its result is ignored: a line without an automatic commission is still a valid line.
    rules_.afterPost(codigo, servico, transaction_);
    return codigo;
}

qint64 ServiceLineWriter::append(const KitServiceLine& line) {
    return append(line.servico, line.qtd, line.valorUnit, line.desconto, line.un);
}
