/*
 * Copies a kit's lines into a document in two phases. All lines are first read into memory inside
 * a local transaction that is committed, and only then is the target called: products, services,
 * then finish. Kits without suitable lines return an outcome before the target is touched, and
 * message turns that outcome into text for the user.
 */
#include "KitDestinoU.h"

#include "Query.h"
#include "Transaction.h"

#include <vector>

namespace {
const char* const kSqlProdutos = "select *\nfrom TBL_KIT_PROD\nwhere CH_COD_KIT=:cod_kit\nORDER BY CODIGO";
const char* const kSqlServicosKitDestino =
    "select *\nfrom TBL_KIT_SERV\nwhere CH_COD_KIT=:cod_kit\nORDER BY CODIGO";
} // namespace

KitInsertion::Outcome KitInsertion::insert(db::Database& database, qint64 kit, const QString& tipoDocumento,
                                           KitTarget& target) {
    std::vector<KitProductLine> produtos;
    std::vector<KitServiceLine> servicos;
    {
        // The block ends the query and its transaction before any target method runs, so the
        // target's writes never overlap this read.
        db::Transaction t(&database);
        db::Query q(&database, &t);
        q.setSQL(kSqlProdutos);
        q.ParamByName("cod_kit").setValue(kit);
        q.Open();
        for (; !q.Eof(); q.Next())
            produtos.push_back({q.FieldByName("CH_COD_PRODUTO").AsLargeInt(),
                                q.FieldByName("VALOR_UNIT").AsMoney(), q.FieldByName("QTD").AsMoney(),
                                q.FieldByName("VL_DESC").AsMoney(), q.FieldByName("VL_FRETE").AsMoney(),
                                q.FieldByName("VL_SEGURO").AsMoney(),
                                q.FieldByName("VL_OUTRASDESPESAS").AsMoney()});
        q.Close();
        // For "V" the services vector stays empty, so the service loop below does nothing.
        if (tipoDocumento != QLatin1String("V")) {
            q.setSQL(kSqlServicosKitDestino);
            q.ParamByName("cod_kit").setValue(kit);
            q.Open();
            for (; !q.Eof(); q.Next())
                servicos.push_back({q.FieldByName("CH_COD_SERV").AsLargeInt(),
                                    q.FieldByName("VALOR_UNIT").AsMoney(), q.FieldByName("QTD").AsMoney(),
                                    q.FieldByName("VL_DESC").AsMoney(), q.FieldByName("UN").AsString()});
            q.Close();
        }
        t.Commit();
    }
    // A kit with no products and two services gives NoProducts for "V", but is inserted for "OM".
    if (tipoDocumento == QLatin1String("V") && produtos.empty()) return Outcome::NoProducts;
    if (produtos.empty() && servicos.empty()) return Outcome::NoLines;
    try {
        for (const KitProductLine& p : produtos)
            target.addProduct(p);
        for (const KitServiceLine& s : servicos)
            target.addService(s);
        // Kept inside the try, so a failing finish also leads to abandon.
        target.finish();
    } catch (...) {
        target.abandon();
        // Rethrown after abandoning, so the caller sees the original failure and Inserted means
        // finish succeeded.
        throw;
    }
    return Outcome::Inserted;
}

QString KitInsertion::message(Outcome outcome) {
    switch (outcome) {
    case Outcome::NoProducts:
        return QStringLiteral(
            "Kit sem itens de produtos, insira itens de produtos neste kit para que possa ser "
            "utilizado!");
    case Outcome::NoLines:
        return QStringLiteral(
            "Kit sem itens de produtos e serviços, insira itens de produtos ou serviços neste "
            "kit para que possa ser utilizado!");
    case Outcome::Inserted:
        break;
    }
    return {};
}
