/*
 * Spreads an amount over a document's lines and stores each line's share, all in one transaction.
 * The run finds the word's columns in the kind, reads the header total and then the lines, lets
 * Rateia_Valor compute the shares, checks them and only then updates. A refusal shows its message
 * and aborts, which lands in the same rollback as a failure halfway through the updates.
 */
#include "DocumentSpread.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RateiaValorU.h"
#include "Transaction.h"

const QString DocumentSpread::kQtdInvalida = "Qtd. deve ser maior que zero!!!";
const QString DocumentSpread::kDescontoAcima = "Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!";
const QString DocumentSpread::kAlteradoOutraEstacao =
    "Os itens deste documento foram alterados em outra estação. Nada foi gravado; tente novamente.";

// The match is exact, and the pointer returned leads into this kind's own list, so it holds only
// while the kind lives and its words stay unchanged.
const SpreadWord* SpreadKind::find(const QString& word) const {
    for (const SpreadWord& w : words)
        if (w.word == word) return &w;
    return nullptr;
}

namespace {

bool isDiscount(const QString& word) {
    return word == "vldesc_serv" || word == "vldesc_prod" || word == "vldesc";
}

// Keeps the quantity next to what Rateia_Valor takes, because the line checks need it and
// RateioLinha has no place for it.
struct Line {
    qint64 chave = 0;
    db::Money vlSemDesc;
    db::Money qtd;
};

void refuseDocumentSpread(const QString& text, MessageKind kind = MessageKind::Alerta) {
    Mensagem(text, kind);
    db::Abort();
}

} // namespace

bool DocumentSpread::run(const QString& word, db::Money valor, const QString& rotulo) {
    const SpreadWord* w = kind_.find(word);
    if (!w) return true;
    db::Transaction t(&Modulo->Conect);
    try {
        db::Query header(&Modulo->Conect, &t);
        // The total must stay the first column, since it is read by position; CHNF_2 is selected
        // only for a kind with an NF-e message, and the check below reads it under the same
        // condition.
        header.setSQL("select " + w->total + (kind_.nfeMessage.isEmpty() ? QString() : ", CHNF_2") +
                      " from " + kind_.header + " where CODIGO = :COD");
        header.ParamByName("COD").setAsInteger(documento_);
        header.Open();
        if (header.IsEmpty()) refuseDocumentSpread(kAlteradoOutraEstacao);
        if (!kind_.nfeMessage.isEmpty() && !header.FieldByName("CHNF_2").IsNull() &&
            header.FieldByName("CHNF_2").AsInteger() != 0)
            refuseDocumentSpread(kind_.nfeMessage);
        const db::Money total = header.Fields(0).AsMoney();

        db::Query lines(&Modulo->Conect, &t);
        lines.setSQL("select CODIGO, VLSEM_DESC, QTD from " + w->lines + " where " + kind_.document +
                     " = :COD order by CODIGO");
        lines.ParamByName("COD").setAsInteger(documento_);
        lines.Open();
        QList<Line> read;
        QList<RateioLinha> input;
        for (; !lines.Eof(); lines.Next()) {
            Line l{lines.Fields(0).AsInteger(), lines.Fields(1).AsMoney(), lines.Fields(2).AsMoney()};
            read << l;
            input << RateioLinha{l.chave, l.vlSemDesc};
        }
        if (read.isEmpty()) refuseDocumentSpread(kAlteradoOutraEstacao);

        // For example, 10.00 over lines of 33.33, 33.33 and 33.34 with a total of 100.00 gives
        // 3.33 and 3.33, and the remaining 3.34 goes to the last line.
        const RateioResultado r = Rateia_Valor(word, valor, total, input);
        if (r.status == RateioStatus::AcimaDoTotal)
            refuseDocumentSpread(rotulo + " não pode ser maior que o Vl.Total!", MessageKind::Informacao);
        if (r.status != RateioStatus::Feito) return true;

        // Every share checked before the first write.
        if (kind_.lineChecks)
            for (int i = 0; i < read.size(); ++i) {
                // The shares come back in the order of the lines given, so index i means the same
                // line in both lists.
                if (read[i].qtd <= db::Money()) refuseDocumentSpread(kQtdInvalida);
                if (isDiscount(word) && r.partes[i].valor > read[i].vlSemDesc)
                    refuseDocumentSpread(kDescontoAcima);
            }

        db::Query update(&Modulo->Conect, &t);
        update.setSQL("update " + w->lines + " set " + w->target + " = :VALOR where CODIGO = :CHAVE and " +
                      kind_.document + " = :COD");
        for (const RateioParte& p : r.partes) {
            update.ParamByName("VALOR").setAsMoney(p.valor);
            update.ParamByName("CHAVE").setAsInteger(p.chave);
            update.ParamByName("COD").setAsInteger(documento_);
            update.ExecSQL();
            // No row matched means the line was deleted or left this document after it was read;
            // aborting here also undoes the shares already written.
            if (update.RowsAffected() == 0) refuseDocumentSpread(kAlteradoOutraEstacao);
        }
        t.Commit();
        return true;
    } catch (const db::EAbort&) {
        if (t.InTransaction()) t.Rollback();
        return false;
    } catch (...) {
        // Other errors are rolled back too but passed on, so false always means a refusal.
        if (t.InTransaction()) t.Rollback();
        throw;
    }
}
