/*
 * Records the repurchase of a borderô title, its undoing and its extension, each in one
 * allOrNothing transaction. Each action starts with rcLe, which reads the row and locks the title,
 * and then checks what was read before it writes. Repurchase and extension insert contract items
 * through rcItem and end in rcFecha, which updates the title and the row and adds the history. The
 * undo writes the title and its history row directly. Refusals are thrown from inside the
 * transaction, so a caller gets either a result or an exception.
 */
#include "BorderoRecompra.h"

#include "CadContratoItensLancU.h"

#include "AllOrNothing.h"
#include "Clock.h"
#include "Field.h"
#include "Query.h"
#include "Transaction.h"

namespace {

// The borderô title row with its borderô's contract and its title, read inside the action's transaction.
struct RcLinha {
    int bordero = 0;
    int cheque = 0;
    int contrato = 0;
    // Above 0 the row already has a generated movement, which refuses both repurchase and
    // extension.
    int movimento = 0;
    // Charged in full as the first item of a repurchase; an extension charges only the encargos.
    db::Money vlOriginal;
    QDate prevBaixaLinha; // the borderô title row's own
    QDate vencimentoLinha;
    QString numero;
    QString status;
    // The title's own dates, which rcFecha keeps wherever the action brings no new one.
    QDate vencimento;
    QDate prevista;
};

// The order matters: the row gives the title's code, the title is then locked, and the search for
// a later purchase runs under that lock. The callers' checks on movement and status therefore rest
// on values read in their own transaction.
RcLinha rcLe(db::Database& banco, db::Transaction& t, int tituloBordero) {
    db::Query q(&banco, &t);
    q.setSQL("select BI.CHBORDERO, BI.CHCHEQUE, BI.CHCOD_MOVIMENTO, BI.VL_ORIGINAL, BI.DT_VENCIMENTO, "
             "BI.DT_PREVBAIXA, B.CHCONTRATO_FAC\n"
             "from TBL_BORDERO_ITENS BI\n"
             "inner join TBL_BORDERO B on (B.CODIGO = BI.CHBORDERO)\n"
             "where BI.CODIGO = :cod");
    q.ParamByName("cod").setAsInteger(tituloBordero);
    q.Open();
    // The inner join also makes a row without its borderô count as gone.
    if (q.IsEmpty()) throw RecusaRecompra(BorderoRecompra::kMsgTituloSumiu);
    RcLinha l;
    l.bordero = q.FieldByName("CHBORDERO").AsInteger();
    l.cheque = q.FieldByName("CHCHEQUE").AsInteger();
    l.movimento = q.FieldByName("CHCOD_MOVIMENTO").AsInteger();
    l.vlOriginal = q.FieldByName("VL_ORIGINAL").AsMoney();
    l.vencimentoLinha = q.FieldByName("DT_VENCIMENTO").AsDate();
    l.prevBaixaLinha = q.FieldByName("DT_PREVBAIXA").AsDate();
    l.contrato = q.FieldByName("CHCONTRATO_FAC").AsInteger();
    q.Close();
    // The title is locked for the action: another workstation's change waits or fails here.
    q.setSQL("select NUMERO, STATUS, DTVENCIMENTO, DTPREVISTA from TBL_CHEQUE where CODIGO = :cod with lock");
    q.ParamByName("cod").setAsInteger(l.cheque);
    q.Open();
    if (q.IsEmpty()) throw RecusaRecompra(BorderoRecompra::kMsgTituloSumiu);
    l.numero = q.FieldByName("NUMERO").AsString().trimmed();
    // Compared below as exact text with "RE", so padding blanks must go first.
    l.status = q.FieldByName("STATUS").AsString().trimmed();
    l.vencimento = q.FieldByName("DTVENCIMENTO").AsDate();
    l.prevista = q.FieldByName("DTPREVISTA").AsDate();
    q.Close();
    // a row whose title another borderô bought again no longer holds it
    q.setSQL("select first 1 CHBORDERO from TBL_BORDERO_ITENS where CHCHEQUE = :cheque and CODIGO > :cod "
             "order by CODIGO desc");
    q.ParamByName("cheque").setAsInteger(l.cheque);
    q.ParamByName("cod").setAsInteger(tituloBordero);
    q.Open();
    // The newest later row is named: with rows 10, 25 and 40 on one title, an action on row 10 is
    // refused with the borderô of row 40.
    if (!q.IsEmpty())
        throw RecusaRecompra(BorderoRecompra::Msg_Comprado_De_Novo(l.numero, q.Fields(0).AsInteger()));
    return l;
}

// The charges counted from the forecast the row holds now.
void rcConfereOrigem(const RcLinha& l, const EncargosTitulo& encargos, const char* acao) {
    // Charges without an origin date have nothing to compare and pass. If they were counted from
    // the 10th and the row now holds the 15th, their day count would be 5 days off, so the action
    // stops before any write.
    if (!encargos.prevBaixaOrigem || *encargos.prevBaixaOrigem == l.prevBaixaLinha) return;
    throw PrevisaoMudou(BorderoRecompra::Msg_Previsao_Mudou(l.numero, *encargos.prevBaixaOrigem,
                                                            l.prevBaixaLinha, QString::fromUtf8(acao)));
}

int rcItem(db::Database& banco, db::Transaction& t, const RcLinha& l, int tituloBordero, const QString& obs,
           const QString& descricao, db::Money valor, const char* tributado) {
    db::Query q(&banco, &t);
    // The code is drawn before the insert because the caller needs it for the message and the
    // title's description. Generators stand outside transaction control, so a refused action
    // leaves a gap in the codes.
    q.setSQL("select GEN_ID(GEN_COD_CONTRATO_FAC_ITENS, 1) from RDB$DATABASE");
    q.Open();
    const int codigo = q.Fields(0).AsInteger();
    q.Close();
    q.setSQL(
        "insert into TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, OBS, DESCRICAO, TIPO_RD, "
        "VL_TOTAL, CHCONTRATO_FAC, CHCHEQUE, CHBORDEROITENS, PAG, TRIBUTADO) values (:cod, :hoje, :hoje, "
        ":obs, :descricao, 'D', :valor, :contrato, :cheque, :titulo, 'N', :tributado)");
    // an open invoice of the client's contract: a row of the contract items' editor
    q.declareWrite(db::WriteKind::Insert, TFCadContratoItensLanc::Spec().screen);
    q.ParamByName("cod").setAsInteger(codigo);
    // One parameter fills both DT_CADASTRO and DT_VENCIMENTO: the item is due on the day it is
    // made.
    q.ParamByName("hoje").setAsDate(os::Clock::today());
    q.ParamByName("obs").setAsString(obs);
    q.ParamByName("descricao").setAsString(descricao);
    // Charges may carry four decimals, but the item takes two: 29.1262 is stored as 29.13. The
    // history row receives the amount without this rounding.
    q.ParamByName("valor").setAsMoney(valor.rounded(2));
    // A borderô without a contract stores null here, not a contract code of 0.
    if (l.contrato > 0)
        q.ParamByName("contrato").setAsInteger(l.contrato);
    else
        q.ParamByName("contrato").Clear();
    q.ParamByName("cheque").setAsInteger(l.cheque);
    q.ParamByName("titulo").setAsInteger(tituloBordero);
    q.ParamByName("tributado").setAsString(tributado);
    q.ExecSQL();
    return codigo;
}

void rcHistorico(db::Database& banco, db::Transaction& t, int tituloBordero, const QString& tipo,
                 const QString& observacao, const QDate& vencimento, const QDate& prevBaixa,
                 std::optional<db::Money> valor) {
    db::Query q(&banco, &t);
    q.setSQL(
        "insert into TBL_BORDERO_ITENS_HIST (CODIGO, DT_HISTORICO, CHBORDEROITENS, TIPO_ORIGEM, OBSERVACAO, "
        "DT_NOVA_VENC, DT_NOVA_PREVBAIXA, VL_COBRANCA) values (GEN_ID(GEN_COD_BORDERO_ITENS_HIST, 1), :hoje, "
        ":titulo, :tipo, :obs, :venc, :prev, :valor)");
    // the title's history row: part of the change of the title
    q.declareWrite(db::WriteKind::Modify);
    q.ParamByName("hoje").setAsDate(os::Clock::today());
    q.ParamByName("titulo").setAsInteger(tituloBordero);
    q.ParamByName("tipo").setAsString(tipo);
    // Only the first 300 characters of the note are kept.
    q.ParamByName("obs").setAsString(observacao.left(300));
    q.ParamByName("venc").setAsDate(vencimento);
    q.ParamByName("prev").setAsDate(prevBaixa);
    // No value is stored as null, which keeps it apart from a charge of zero.
    if (valor)
        q.ParamByName("valor").setValue(valor->toDouble());
    else
        q.ParamByName("valor").Clear();
    q.ExecSQL();
}

// Starts with the bare borderô number because the callers' texts end in "do borderô de nº ".
// Borderô 12 and title 345 give "12 Título de nº 345".
QString rcNumeros(const RcLinha& l) {
    return QString::number(l.bordero) + QString::fromUtf8(" Título de nº ") + l.numero;
}

// The title after a repurchase (settled today) or an extension, with the new dates when given, the borderô
// title row on the title's dates and the action's history row; the result takes the dates, the contract and
// the message.
void rcFecha(db::Database& banco, db::Transaction& t, const RcLinha& l, int tituloBordero,
             const EncargosTitulo& encargos, bool recompra, BorderoRecompra::Resultado& r) {
    r.contrato = l.contrato;
    // Each date is chosen separately: with only a new due date, the forecast stays the title's
    // DTPREVISTA. The row is then set to both, so it matches the title even when no new date was
    // given.
    r.vencimento = encargos.novoVencimento.isValid() ? encargos.novoVencimento : l.vencimento;
    r.prevBaixa = encargos.novaPrevBaixa.isValid() ? encargos.novaPrevBaixa : l.prevista;
    const QString descricao =
        QString::fromUtf8(
            recompra ? "Título recomprado, foi gerado o valor do titulo em (Faturas em aberto de nº "
                     : "Título prorrogado, foi gerado o valor dos encargos em (Faturas em aberto de nº ") +
        QString::number(r.item) + QString::fromUtf8(") no contrato nº ") + QString::number(r.contrato) +
        " do cliente";
    // The user reads the same text that is stored in DESCRICAO_STATUS; r.item must be set before
    // this point, as the text quotes it.
    r.mensagem = descricao + "!!!";
    db::Query q(&banco, &t);
    q.setSQL(
        recompra
            ? "update TBL_CHEQUE set SITUACAO = 'OK', STATUS = 'RE', DTBAIXA = :hoje, "
              "DTVENCIMENTO = :venc, DTPREVISTA = :prev, DESCRICAO_STATUS = :descricao where CODIGO = :cod"
            : "update TBL_CHEQUE set SITUACAO = 'AB', STATUS = 'PO', DTVENCIMENTO = :venc, "
              "DTPREVISTA = :prev, DESCRICAO_STATUS = :descricao where CODIGO = :cod");
    q.ParamByName("venc").setAsDate(r.vencimento);
    q.ParamByName("prev").setAsDate(r.prevBaixa);
    q.ParamByName("descricao").setAsString(descricao);
    q.ParamByName("cod").setAsInteger(l.cheque);
    // Only the repurchase statement has :hoje, as an extension sets no settlement date.
    if (recompra) q.ParamByName("hoje").setAsDate(os::Clock::today());
    q.ExecSQL();
    // An update that reaches no row ends the action, so the items already inserted do not stand
    // without their title.
    if (q.RowsAffected() != 1) throw RecusaRecompra(BorderoRecompra::kMsgTituloSumiu);
    // the borderô's row takes the title's dates with the action: its next receivable is due on them
    q.setSQL("update TBL_BORDERO_ITENS set DT_VENCIMENTO = :venc, DT_PREVBAIXA = :prev where CODIGO = :cod");
    q.ParamByName("venc").setAsDate(r.vencimento);
    q.ParamByName("prev").setAsDate(r.prevBaixa);
    q.ParamByName("cod").setAsInteger(tituloBordero);
    q.ExecSQL();
    if (q.RowsAffected() != 1) throw RecusaRecompra(BorderoRecompra::kMsgTituloSumiu);
    rcHistorico(banco, t, tituloBordero, recompra ? "Recompra" : "Prorrogado", encargos.observacao,
                r.vencimento, r.prevBaixa, encargos.valor);
}

} // namespace

QString BorderoRecompra::Msg_Comprado_De_Novo(const QString& numero, int bordero) {
    return QString::fromUtf8(
               "O título nº %1 foi recomprado e comprado de novo no borderô nº %2: a prorrogação "
               "e a recompra dele são feitas lá.")
        .arg(numero)
        .arg(bordero);
}

QString BorderoRecompra::Msg_Previsao_Mudou(const QString& numero, const QDate& antes, const QDate& agora,
                                            const QString& acao) {
    return QString::fromUtf8(
               "A previsão de baixa do título nº %1 mudou em outra estação enquanto os encargos "
               "eram calculados (de %2 para %3): nada foi gravado. O título foi lido de novo "
               "como está gravado; faça %4 outra vez.")
        .arg(numero, antes.toString("dd/MM/yyyy"), agora.toString("dd/MM/yyyy"), acao);
}

// Goes through rcLe like the actions, so it takes the same lock and throws the same refusals. The
// dates returned are the row's, not the title's, and the forecast is the one rcConfereOrigem later
// compares.
BorderoRecompra::Gravado BorderoRecompra::Le(int tituloBordero) {
    Gravado g;
    allOrNothing(&banco_, [&](db::Transaction& t) {
        const RcLinha l = rcLe(banco_, t, tituloBordero);
        g = {l.movimento, l.numero, l.status, l.vencimentoLinha, l.prevBaixaLinha};
    });
    return g;
}

BorderoRecompra::Resultado BorderoRecompra::Recompra(int tituloBordero, const EncargosTitulo& encargos) {
    Resultado r;
    allOrNothing(&banco_, [&](db::Transaction& t) {
        const RcLinha l = rcLe(banco_, t, tituloBordero);
        // All refusals come before the first insert. An already repurchased title is stopped here,
        // since a second run would charge its value again.
        if (l.movimento > 0) throw RecusaRecompra(kMsgMovimento);
        if (l.status == "RE") throw RecusaRecompra(kMsgJaRecomprado);
        rcConfereOrigem(l, encargos, "a recompra");
        const QString recomprado = QString::fromUtf8("Título recomprado, do borderô de nº ") + rcNumeros(l);
        r.item = rcItem(banco_, t, l, tituloBordero, recomprado, recomprado, l.vlOriginal, "R");
        // The charges get an item of their own only when they are not zero and ambasDatas() holds.
        // A title of 1000 with charges of 50.60 then yields two items, 1000.00 as "R" and 50.60 as
        // "S", and r.item holds the code of the second.
        if (encargos.valor != db::Money() && encargos.ambasDatas())
            r.item = rcItem(
                banco_, t, l, tituloBordero,
                QString::fromUtf8("Título recomprado (encargos atraso), do borderô de nº ") + rcNumeros(l),
                QString::fromUtf8("Título prorrogado (encargos atraso), do borderô de nº ") + rcNumeros(l),
                encargos.valor, "S");
        rcFecha(banco_, t, l, tituloBordero, encargos, true, r);
    });
    return r;
}

void BorderoRecompra::Desfaz_Recompra(int tituloBordero) {
    allOrNothing(&banco_, [&](db::Transaction& t) {
        const RcLinha l = rcLe(banco_, t, tituloBordero);
        if (l.status != "RE") throw RecusaRecompra(kMsgNaoRecomprado);
        // The status comes from the newest history entry other than "RE": PD, PO, RE gives back
        // "PO", while PD, RE gives "PD". Without such an entry the comparison with null is not
        // true and "PD" is used as well. The due date and the forecast are not touched.
        db::Query q(&banco_, &t);
        // an extended title goes back to "PO": its state before the repurchase, in its history
        q.setSQL("update TBL_CHEQUE set SITUACAO = 'AB', DTBAIXA = null, DESCRICAO_STATUS = :descricao,\n"
                 "  STATUS = iif((select first 1 H.STATUS from TBL_CHEQUE_HIST H where H.CHCHEQUE = :cheque\n"
                 "    and H.STATUS <> 'RE' order by H.CODIGO desc) = 'PO', 'PO', 'PD')\n"
                 "where CODIGO = :cod");
        q.ParamByName("descricao").setAsString(QString::fromUtf8("Desfeito a recompra do Título"));
        q.ParamByName("cod").setAsInteger(l.cheque);
        q.ParamByName("cheque").setAsInteger(l.cheque);
        q.ExecSQL();
        if (q.RowsAffected() != 1) throw RecusaRecompra(kMsgTituloSumiu);
        // The undo has no new dates and no amount, so the value goes in as null.
        rcHistorico(banco_, t, tituloBordero, "Recompra Desf.",
                    QString::fromUtf8("Desfeito Recompra do título"), {}, {}, std::nullopt);
    });
}

std::optional<BorderoRecompra::Resultado> BorderoRecompra::Prorroga(int tituloBordero,
                                                                    const EncargosTitulo& encargos) {
    // An empty result means there was nothing to extend, and no transaction is opened; a refusal
    // is an exception instead. A zero amount with at least one date still goes on.
    if (encargos.valor == db::Money() && !encargos.algumaData()) return std::nullopt;
    Resultado r;
    allOrNothing(&banco_, [&](db::Transaction& t) {
        const RcLinha l = rcLe(banco_, t, tituloBordero);
        if (l.movimento > 0) throw RecusaRecompra(kMsgMovimento);
        // Only "RE" is refused, so a title already at "PO" can be extended again.
        if (l.status == "RE") throw RecusaRecompra(kMsgJaRecomprado);
        rcConfereOrigem(l, encargos, "a prorrogação");
        const QString prorrogado = QString::fromUtf8("Título prorrogado, do borderô de nº ") + rcNumeros(l);
        // The item carries the charges alone, because the title stays open and its value is still
        // to be settled by the debtor.
        r.item = rcItem(banco_, t, l, tituloBordero, prorrogado, prorrogado, encargos.valor, "S");
        rcFecha(banco_, t, l, tituloBordero, encargos, false, r);
    });
    return r;
}
