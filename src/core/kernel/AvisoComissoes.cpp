/*
 * Words each pending commission notice as one sentence and empties the notice table in the same
 * transaction, so a failed reading loses nothing. Le_Aviso_Comissoes picks the wording from three
 * codes of the row: the kind of notice, the document and the kind of payment. Avisa_Comissoes
 * shows the joined sentences after the commit.
 */
#include "AvisoComissoes.h"

#include "AllOrNothing.h"
#include "Field.h"
#include "GeralU.h"
#include "Query.h"

#include <QStringList>

namespace {

const QString kAvisosComissao =
    "select TIPO, DOC_ORIGEM, DOCUMENTO, PAGAMENTO_DE, PAGAMENTO, PAGO, VALOR, BASE,\n"
    "  BASE_NOVA\n"
    "from TBL_COMISSAO_AVISO\n"
    "order by TIPO, DOC_ORIGEM desc, DOCUMENTO, PAGAMENTO_DE desc, PAGAMENTO";
const QString kEsqueceComissoes = "delete from TBL_COMISSAO_AVISO";

QString valor(const db::Field& f) {
    return db::formatValue(QVariant::fromValue(f.AsMoney()), "#,##0.00", db::FieldType::Numeric, 2);
}

} // namespace

QString Le_Aviso_Comissoes(db::Database& banco) {
    QStringList linhas;
    allOrNothing(&banco, [&](db::Transaction& t) {
        // the notices an action left are the program's bookkeeping
        t.setProgramOwn(true);
        db::Query q(&banco, &t);
        q.setSQL(kAvisosComissao);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            // Any document origin other than "V" is worded as a service order, and any payment
            // kind other than "F" as a salesperson's.
            const bool venda = q.FieldByName("DOC_ORIGEM").AsString() == "V";
            const bool servico = q.FieldByName("PAGAMENTO_DE").AsString() == "F";
            const QString numero = q.FieldByName("DOCUMENTO").AsString();
            const QString pagamento =
                (servico ? "o pagamento de comissão de serviço nº " : "o pagamento de vendedor nº ") +
                q.FieldByName("PAGAMENTO").AsString() +
                (q.FieldByName("PAGO").AsString() == "S" ? ", que já foi pago,"
                                                         : ", que já gerou movimentação financeira,");
            const QString pessoa = servico ? "do funcionário" : "do vendedor";
            // A cancelled document needs only the commission to deduct; the old and new base
            // matter only to the sentence for a changed value.
            if (q.FieldByName("TIPO").AsString() == "C") {
                linhas << (venda ? "A venda nº " : "A O.S. nº ") + numero + " foi cancelada, mas " +
                              pagamento + " tem " + valor(q.FieldByName("VALOR")) +
                              " de comissão sobre ela: desconte esse valor num próximo pagamento " + pessoa +
                              ".";
                continue;
            }
            // The service test comes first, since such a payment rests on one service line and not
            // on the document's total. With BASE 1000, BASE_NOVA 800 and VALOR 50, the sentence
            // says the value became 800 while the commission stays at 50, calculated on 1000.
            const QString mudou = servico ? "O valor de um serviço da O.S. nº " + numero
                                  : venda ? "O total da venda nº " + numero
                                          : "O total da O.S. nº " + numero;
            linhas << mudou + " passou a ser " + valor(q.FieldByName("BASE_NOVA")) + ", mas " + pagamento +
                          " mantém a comissão em " + valor(q.FieldByName("VALOR")) + ", calculada sobre " +
                          valor(q.FieldByName("BASE")) + ": acerte a diferença num próximo pagamento " +
                          pessoa + ", se for o caso.";
        }
        // The same query object reads and then deletes, so its cursor is closed before the
        // statement is replaced.
        q.Close();
        q.setSQL(kEsqueceComissoes);
        q.ExecSQL();
    });
    return linhas.join('\n');
}

void Avisa_Comissoes(db::Database& banco) {
    const QString aviso = Le_Aviso_Comissoes(banco);
    if (!aviso.isEmpty()) Mensagem(aviso, MessageKind::Alerta);
}
