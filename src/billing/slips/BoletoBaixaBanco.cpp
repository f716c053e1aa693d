/*
 * Words the dialogue for settling a cancelled slip that the bank collected anyway, and checks what
 * the clerk types in reply. O_Que_Cobrava reads what the slip stood for, Pergunta sets that text
 * into the question, and Le_Data and Le_Valor turn the typed date and amount into values or
 * nullopt. Nothing is written to the database here.
 */
#include "BoletoBaixaBanco.h"

#include "Field.h"
#include "Query.h"
#include "Transaction.h"
#include "TypedAmount.h"

#include <QStringList>

namespace baixa_banco {

namespace {

// The left join keeps an item whose movement row is not found; its code still comes from the item,
// with PARCELA null.
const QString kParcelas = "select M.PARCELA, I.CHMOVIMENTO\n"
                          "from TBL_ITENS_BOLETO I\n"
                          "left join TBL_MOVIMENTO M on (M.COD_MOVIMENTO = I.CHMOVIMENTO)\n"
                          "where I.CHBOLETO = :cod\n"
                          "order by M.PARCELA, I.CHMOVIMENTO";
// The test for 'C' sits in the join and not in the where, so a slip of another origin still
// returns its row, with NUMERO null.
const QString kOrigem =
    "select B.ORIGEM_GERAL, B.CH_ORIGEM, C.NUMERO\n"
    "from TBL_BOLETO B\n"
    "left join TBL_BORDERO_ITENS BI on (B.ORIGEM_GERAL = 'C' and BI.CODIGO = B.CH_ORIGEM)\n"
    "left join TBL_CHEQUE C on (C.CODIGO = BI.CHCHEQUE)\n"
    "where B.CODIGO = :cod";

} // namespace

// Installments win: the origin is looked up just when the slip has no items.
QString O_Que_Cobrava(db::Transaction& t, int boleto) {
    db::Query q(t.database(), &t);
    q.setSQL(kParcelas);
    q.ParamByName("cod").setAsInteger(boleto);
    q.Open();
    QStringList nomes;
    for (; !q.Eof(); q.Next()) {
        const db::Field& parcela = q.FieldByName("PARCELA");
        // The space after the number travels with it, so a null PARCELA gives "a parcela (Cód.
        // Movimento 600)" without a double space.
        nomes << QString("a parcela %1(Cód. Movimento %2)")
                     .arg(parcela.IsNull() ? QString() : parcela.AsString() + " ",
                          q.FieldByName("CHMOVIMENTO").AsString());
    }
    if (!nomes.isEmpty()) {
        // Three names a, b and c come out as "a, b e c"; a single one stands alone.
        const QString ultima = nomes.takeLast();
        return nomes.isEmpty() ? ultima : nomes.join(", ") + " e " + ultima;
    }
    q.Close();
    q.setSQL(kOrigem);
    q.ParamByName("cod").setAsInteger(boleto);
    q.Open();
    if (q.IsEmpty()) return {};
    const QString origem = q.FieldByName("ORIGEM_GERAL").AsString().trimmed();
    const QString chave = q.FieldByName("CH_ORIGEM").AsString();
    // A title without a number falls through to the empty text, which Pergunta words in general
    // terms.
    if (origem == "C" && !q.FieldByName("NUMERO").IsNull())
        return "o título nº " + q.FieldByName("NUMERO").AsString().trimmed();
    if (origem == "O") return "a O.S. nº " + chave;
    if (origem == "V") return "a venda nº " + chave;
    return {};
}

QString Pergunta(int boleto, const QString& motivo, const QString& cobrava) {
    const QString oQue = cobrava.isEmpty() ? QString("o que cobrava") : "o que cobrava (" + cobrava + ")";
    // The reason and the description go in with one arg call, so a "%3" inside the reason would
    // not be taken for a placeholder.
    return QString(
               "O boleto nº %1 está cancelado: %2.\nSe o banco o recebeu mesmo assim, ele é baixado com a "
               "data e o valor recebidos pelo banco, mas não representa mais %3, que não é baixado com "
               "ele: faça essa baixa pelo valor recebido ou devolva o valor ao sacado.\nRegistrar o "
               "recebimento do boleto pelo banco?")
        .arg(boleto)
        .arg(motivo, oQue);
}

QString Pergunta_Data(int boleto) {
    return QString("Data em que o banco recebeu o boleto nº %1 (dd/mm/aaaa):").arg(boleto);
}

QString Pergunta_Valor(int boleto) {
    return QString("Valor que o banco recebeu pelo boleto nº %1:").arg(boleto);
}

std::optional<QDate> Le_Data(const QString& texto, const QDate& hoje) {
    const QDate d = QDate::fromString(texto.trimmed(), "dd/MM/yyyy");
    // Today itself passes and tomorrow does not; empty text or a day such as 31/02 is invalid.
    if (!d.isValid() || d > hoje) return std::nullopt;
    return d;
}

std::optional<db::Money> Le_Valor(const QString& texto) {
    const db::TypedAmount lido = db::readTypedAmount(texto);
    if (!lido.isAmount() || lido.value <= db::Money()) return std::nullopt;
    return lido.value;
}

} // namespace baixa_banco
