/*
 * Copies the lines of an order or a sale onto a printed note, deletes them again, and tells when a
 * billing row of the note must stay as it is. A copy first collects the item keys the note already
 * holds, then walks the document's lines and hands a writing lambda to the caller's callback,
 * which supplies the transaction and the sheet. For a sale, the final discount is spread over the
 * lines beforehand so that each insert can add its share. Copying, deleting and the row checks
 * share one SQL condition for a live line, so they agree on what the note still bills. Checks
 * answer with message text, and an empty string means no objection.
 */
#include "LinhasNF.h"

#include "Database.h"
#include "Field.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace {

// Both product queries give their columns the same names (PRECO, DESCONTO, FRETE and so on), so
// one copy loop reads either of them. The line key after the product name fixes the order of lines
// with equal names, and with it the order in which sheets are asked for.
const QString kPecasOS = "select PO.CODIGO, PO.CHOS, PO.CHPRODUTO, PO.PRECO, PO.QTD, P.ICMS,\n"
                         "coalesce(PO.VL_DESC, 0) as DESCONTO, coalesce(PO.VL_FRETE, 0) as FRETE,\n"
                         "coalesce(PO.VL_SEGURO, 0) as SEGURO, coalesce(PO.VL_OUTRASDESPESAS, 0) as OUTRA\n"
                         "from TBL_PECA PO\n"
                         "inner join TBL_PRODUTO P on (P.CODIGO = PO.CHPRODUTO)\n"
                         "Where PO.CHOS = :DOC\n"
                         "Order by P.Nome, PO.CODIGO";
const QString kItensVenda = "select I.CODIGO, I.CHVENDA, I.CHPRODUTO, I.VL_UNIT as PRECO, I.QTD, P.ICMS,\n"
                            "coalesce(I.VL_DESC, 0) as DESCONTO, coalesce(I.VL_FRETE, 0) as FRETE,\n"
                            "coalesce(I.VL_SEGURO, 0) as SEGURO, coalesce(I.VL_OUTRASDESPESAS, 0) as OUTRA\n"
                            "from TBL_ITENS_VENDA I\n"
                            "inner join TBL_PRODUTO P on (P.CODIGO = I.CHPRODUTO)\n"
                            "Where I.CHVENDA = :DOC\n"
                            "Order by P.Nome, I.CODIGO";
// COD_SERV is the key of the service itself, while CODIGO is the key of the order's line. There is
// no ICMS, freight, insurance or other-charges column here, so this query must be copied with
// `comIcms` false.
const QString kServicosOS = "select SO.CODIGO, SO.CHOS, S.CODIGO AS COD_SERV, SO.QTD, SO.PRECO,\n"
                            "coalesce(SO.VL_DESC, 0) as DESCONTO\n"
                            "from TBL_SERVICO SO\n"
                            "INNER JOIN TBL_SERVICOP S ON (S.CODIGO = SO.CHSERVICOP)\n"
                            "Where SO.CHOS = :DOC\n"
                            "Order by S.Nome, SO.CODIGO";
// The sale's final discount and what each of its lines is worth after its own discount, line by line.
const QString kDescontoFinalVenda =
    "select coalesce(V.VL_DESC_FINAL, 0) from TBL_VENDA V where V.CODIGO = :DOC";
// The order by key matters: when two lines have equal remainders, the spare cent goes to the one
// that comes first here.
const QString kValoresVenda = "select I.CODIGO, coalesce(I.VLCOM_DESC, 0) from TBL_ITENS_VENDA I\n"
                              "where I.CHVENDA = :DOC order by I.CODIGO";
// A line that bills on the note: not cancelled itself, not on a cancelled sheet (a spoiled form keeps
// its lines as its record).
const QString kLinhaViva = "coalesce(L.CANCELADA, 'N') = 'N' and\n"
                           "not exists (select 1 from TBL_FORMULARIO F where F.CODIGO = L.CHFORMULARIO and "
                           "F.CANCELADA = 'S')";
// What the note already holds of the document.
const QString kProdutosNaNota =
    "select L.CHPRODUTO from TBL_PECA_NF L where L.CHNF = :NF and L.%1 = :DOC and " + kLinhaViva;
const QString kServicosNaNota =
    "select L.CHSERVICO from TBL_SERVICO_NF L where L.CHNF = :NF and L.CHOS = :DOC and " + kLinhaViva;
// %1 is the document column and has to be filled in before the text becomes a statement, since a
// parameter can't stand for a column name. The insert sets just one of CHOS and CHVENDA, the one
// :DOC belongs to.
const QString kNovaPeca =
    "insert into TBL_PECA_NF (CODIGO, CHNF, %1, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, "
    "CHFORMULARIO, VL_DESC, VL_FRETE, VL_SEGURO, VL_OUTRA_DESPESA)\n"
    "values (GEN_ID(COD_PECA_NF, 1), :NF, :DOC, :ITEM, :QTD, :UNIT, :ICMS, :FOLHA, :DESC, :FRETE, :SEGURO, "
    ":OUTRA)";
const QString kNovoServico =
    "insert into TBL_SERVICO_NF (CODIGO, CHNF, CHOS, CHSERVICO, QTD, VL_UNIT, "
    "CHFORMULARIO, VL_DESC)\n"
    "values (GEN_ID(COD_SERVICO_NF, 1), :NF, :DOC, :ITEM, :QTD, :UNIT, :FOLHA, :DESC)";
// Lines on printed sheets stay, and so do those of cancelled sheets.
const QString kRemove = "delete from %1 L\n"
                        "where L.CHNF = :NF and L.%2 = :DOC and " +
                        kLinhaViva +
                        " and\n"
                        "not exists (select 1 from TBL_FORMULARIO F where F.CODIGO = L.CHFORMULARIO and "
                        "F.IMPRESSA = 'S')";

const QString kProdutosDaFatura = "select L.CODIGO\nfrom TBL_PECA_NF L\nWhere L.CHNF = :num_nf and\n"
                                  "( L.CHOS = :num_os or\nL.CHVENDA = :num_venda ) and " +
                                  kLinhaViva;
const QString kServicosDaFatura =
    "select L.CODIGO\nfrom TBL_SERVICO_NF L\nWhere L.CHNF = :num_nf and\n( L.CHOS = :num_os ) and " +
    kLinhaViva;
// When several notes bill the document, the one with the lowest key is reported.
const QString kOutraNota = "select first 1 I.CHNF from TBL_ITENS_NF I\n"
                           "where I.CHNF <> :NF and (I.CHOS = :OS or I.CHVENDA = :VENDA)\n"
                           "order by I.CHNF";
const QString kFolhasDaNota = "select NUM_NF from TBL_FORMULARIO where CHNF = :NF and CANCELADA = 'N'\n"
                              "order by NUM_NF";

QString colunaDocumento(linhas_nf::Documento d) {
    return d == linhas_nf::Documento::OS ? "CHOS" : "CHVENDA";
}

// The first column of the given query must be the item key. The set is read in full before the
// first insert, so lines written during a copy never count as already billed in that same copy.
QSet<int> itensNaNota(db::Database& database, db::Transaction& t, const QString& sql, int nota, int chave) {
    db::Query q(&database, &t);
    q.setSQL(sql);
    q.ParamByName("NF").setAsInteger(nota);
    q.ParamByName("DOC").setAsInteger(chave);
    q.Open();
    QSet<int> itens;
    for (; !q.Eof(); q.Next())
        itens.insert(q.Fields(0).AsInteger());
    q.Close();
    return itens;
}

// Copies the source lines whose item the note does not hold yet, each on the sheet it is given, with
// its discount and its share of the document's final discount (`descontoFinal`, by source line key).
linhas_nf::Resultado copia(db::Database& database, db::Transaction& t, int nota, int chave,
                           const QString& origem, const QString& campoItem, const QSet<int>& naNota,
                           const QString& insert, bool comIcms, const linhas_nf::Folha& folha,
                           const QHash<int, db::Money>& descontoFinal = {}) {
    t.ensureStarted();
    db::Query fonte(&database, &t);
    fonte.setSQL(origem);
    fonte.ParamByName("DOC").setAsInteger(chave);
    fonte.Open();
    linhas_nf::Resultado r;
    for (; !fonte.Eof(); fonte.Next()) {
        // `naNota` is not updated inside the loop. If the document has two lines of product 7 and
        // the note has none, both are copied; on a second run the set holds 7 and both are
        // skipped.
        if (naNota.contains(fonte.FieldByName(campoItem).AsInteger())) continue;
        // The lambda reads the row `fonte` stands on and captures by reference, so the callback
        // has to run it before returning. It writes through `tf`, the transaction the callback
        // passes, and not through `t`, which only reads the source here.
        const bool gravada = folha([&](db::Transaction& tf, int f) {
            db::Query nova(&database, &tf);
            nova.setSQL(insert);
            nova.declareWrite(db::WriteKind::Insert);
            nova.ParamByName("NF").setAsInteger(nota);
            nova.ParamByName("DOC").setAsInteger(chave);
            nova.ParamByName("ITEM").setValue(fonte.FieldByName(campoItem).Value());
            nova.ParamByName("QTD").setValue(fonte.FieldByName("QTD").Value());
            nova.ParamByName("UNIT").setValue(fonte.FieldByName("PRECO").Value());
            if (comIcms) {
                // A product without an ICMS rate is written with 0 instead of null.
                const db::Field& icms = fonte.FieldByName("ICMS");
                nova.ParamByName("ICMS").setValue(icms.IsNull() ? QVariant(0) : icms.Value());
                // a product line bears its document line's charges
                for (const char* encargo : {"FRETE", "SEGURO", "OUTRA"})
                    nova.ParamByName(encargo).setAsMoney(fonte.FieldByName(encargo).AsMoney());
            }
            nova.ParamByName("FOLHA").setAsInteger(f);
            // A key missing from the hash yields a zero amount, so orders and services, which pass
            // no hash, keep just their own discount. A sale line with 2.00 of its own and a share
            // of 3.33 is stored with 5.33.
            nova.ParamByName("DESC").setAsMoney(fonte.FieldByName("DESCONTO").AsMoney() +
                                                descontoFinal.value(fonte.FieldByName("CODIGO").AsInteger()));
            nova.ExecSQL();
        });
        // Lines written before the refusal stay and remain counted in `adicionadas`, so a caller
        // can see both a count above zero and `interrompida`.
        if (!gravada) {
            r.interrompida = true;
            break;
        }
        ++r.adicionadas;
    }
    fonte.Close();
    return r;
}

// The retaining commit makes permanent whatever else is pending on `t`, not just this delete, so
// call it only when that work may be committed too. The table and column names are spliced into
// the SQL and must be fixed names, not user input.
int removeLinhas(db::Database& database, db::Transaction& t, const QString& tabela, const QString& coluna,
                 int nota, int chave) {
    t.ensureStarted();
    db::Query q(&database, &t);
    q.setSQL(kRemove.arg(tabela, coluna));
    q.declareWrite(db::WriteKind::Delete);
    q.ParamByName("NF").setAsInteger(nota);
    q.ParamByName("DOC").setAsInteger(chave);
    q.ExecSQL();
    const int n = q.RowsAffected();
    t.CommitRetaining();
    return n;
}

} // namespace

namespace linhas_nf {

// The result is empty when the sale is not found or has no final discount; the copy then reads
// every share as zero.
QHash<int, db::Money> descontoFinalVenda(db::Database& database, db::Transaction& t, int venda) {
    db::Query q(&database, &t);
    q.setSQL(kDescontoFinalVenda);
    q.ParamByName("DOC").setAsInteger(venda);
    q.Open();
    const db::Money desconto = q.IsEmpty() ? db::Money() : q.Fields(0).AsMoney();
    q.Close();
    QHash<int, db::Money> partes;
    if (desconto == db::Money()) return partes;
    q.setSQL(kValoresVenda);
    q.ParamByName("DOC").setAsInteger(venda);
    q.Open();
    QList<int> linhas;
    QList<db::Money> valores;
    for (; !q.Eof(); q.Next()) {
        linhas << q.Fields(0).AsInteger();
        valores << q.Fields(1).AsMoney();
    }
    q.Close();
    // The list of shares has one entry per value even when there is nothing to spread, which is
    // what lets the loop below index both lists together.
    const QList<db::Money> rateio = rateiaDesconto(desconto, valores);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        partes.insert(linhas[i], rateio[i]);
    return partes;
}

Resultado adicionaProdutos(db::Database& database, db::Transaction& t, int nota, Documento documento,
                           int chave, const Folha& folha) {
    const QString coluna = colunaDocumento(documento);
    const QSet<int> naNota = itensNaNota(database, t, kProdutosNaNota.arg(coluna), nota, chave);
    if (documento == Documento::OS)
        return copia(database, t, nota, chave, kPecasOS, "CHPRODUTO", naNota, kNovaPeca.arg(coluna), true,
                     folha);
    // The shares are worked out over all lines of the sale, including those the copy will skip, so
    // a line's share does not depend on what the note already holds.
    return copia(database, t, nota, chave, kItensVenda, "CHPRODUTO", naNota, kNovaPeca.arg(coluna), true,
                 folha, descontoFinalVenda(database, t, chave));
}

Resultado adicionaServicos(db::Database& database, db::Transaction& t, int nota, int os, const Folha& folha) {
    const QSet<int> naNota = itensNaNota(database, t, kServicosNaNota, nota, os);
    return copia(database, t, nota, os, kServicosOS, "COD_SERV", naNota, kNovoServico, false, folha);
}

int removeProdutos(db::Database& database, db::Transaction& t, int nota, Documento documento, int chave) {
    return removeLinhas(database, t, "TBL_PECA_NF", colunaDocumento(documento), nota, chave);
}

int removeServicos(db::Database& database, db::Transaction& t, int nota, int os) {
    return removeLinhas(database, t, "TBL_SERVICO_NF", "CHOS", nota, os);
}

namespace {

// The lines that keep an invoice row: product lines of its order or sale, service lines of its order.
QString linhasDaFatura(db::Database& database, db::Transaction& t, int nota, int os, int venda,
                       const QString& acao) {
    t.ensureStarted();
    db::Query q(&database, &t);
    // A document the row does not bill (0) matches no line.
    auto chave = [](int k) { return k > 0 ? QVariant(k) : QVariant(); };
    q.setSQL(kProdutosDaFatura);
    q.ParamByName("num_nf").setAsInteger(nota);
    // Comparing a column with null is never true in SQL, so a null key switches its half of the OR
    // off. With order 15 and sale 0, only lines of order 15 can match.
    q.ParamByName("num_os").setValue(chave(os));
    q.ParamByName("num_venda").setValue(chave(venda));
    q.Open();
    if (!q.IsEmpty())
        return "Não é possível " + acao +
               " esta fatura, existem produtos adicionados\npara esta O.S ou Venda.";
    q.Close();
    q.setSQL(kServicosDaFatura);
    q.ParamByName("num_nf").setAsInteger(nota);
    q.ParamByName("num_os").setValue(chave(os));
    q.Open();
    if (!q.IsEmpty())
        return "Não é possível " + acao + " esta fatura, existem serviços adicionados\npara esta O.S.";
    return {};
}

} // namespace

QString recusaExclusaoFatura(db::Database& database, db::Transaction& t, int nota, int os, int venda) {
    return linhasDaFatura(database, t, nota, os, venda, "excluir");
}

QString recusaAlteracaoFatura(db::Database& database, db::Transaction& t, int nota, int osAntiga, int osNova,
                              int vendaAntiga, int vendaNova) {
    // A document that stays the same is passed as 0 and not checked. Going from order 10 and sale
    // 5 to order 10 and sale 8 checks sale 5 alone; filling in a document where there was none
    // checks nothing.
    return linhasDaFatura(database, t, nota, osAntiga != osNova ? osAntiga : 0,
                          vendaAntiga != vendaNova ? vendaAntiga : 0, "alterar");
}

QString faturadoEmOutraNota(db::Database& database, db::Transaction& t, int nota, int os, int venda) {
    // Without an order or a sale there is nothing to look for, and past this point at least one of
    // the two keys is real.
    if (os <= 0 && venda <= 0) return {};
    t.ensureStarted();
    db::Query q(&database, &t);
    q.setSQL(kOutraNota);
    q.ParamByName("NF").setAsInteger(nota);
    q.ParamByName("OS").setValue(os > 0 ? QVariant(os) : QVariant());
    q.ParamByName("VENDA").setValue(venda > 0 ? QVariant(venda) : QVariant());
    q.Open();
    if (q.IsEmpty()) return {};
    const int outra = q.Fields(0).AsInteger();
    q.Close();
    q.setSQL(kFolhasDaNota);
    q.ParamByName("NF").setAsInteger(outra);
    q.Open();
    QStringList numeros;
    for (; !q.Eof(); q.Next())
        numeros << q.Fields(0).AsString();
    q.Close();
    const QString documento =
        os > 0 ? "A O.S. nº " + QString::number(os) : "A venda nº " + QString::number(venda);
    // The bracketed part is dropped when the other note has no live sheet, leaving just the note's
    // key in the message.
    const QString folhas = numeros.isEmpty() ? QString() : " (N.F. nº " + numeros.join(", ") + ")";
    return documento + " já está faturada na nota fiscal de código " + QString::number(outra) + folhas +
           ".\nDeseja faturá-la também nesta nota?";
}

// Largest-remainder split in whole cents. Spreading 10.00 over three lines of 1.00 gives total
// 1000 and sum 300; each line gets 100000 / 300 = 333 with remainder 100. That hands out 999, and
// the missing cent goes to the first line: 3.34, 3.33, 3.33.
QList<db::Money> rateiaDesconto(db::Money desconto, const QList<db::Money>& valores) {
    QList<db::Money> partes(valores.size());
    // In cents; a line worth nothing or less takes no share.
    const qint64 total = RoundN(desconto, 2).scaledTo(2);
    __int128 soma = 0;
    for (const db::Money& v : valores)
        soma += qMax<qint64>(0, v.scaledTo(2));
    // Returns a zero for each line, and keeps the divisions below from dividing by zero.
    if (total == 0 || soma == 0) return partes;
    QList<qint64> centavos(valores.size());
    QList<__int128> sobras(valores.size());
    qint64 dados = 0;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        // The product of two amounts in cents can exceed 64 bits, so it is formed in 128. The
        // quotient is never larger in size than `total` and fits back into 64.
        const __int128 parte = __int128(total) * qMax<qint64>(0, valores[i].scaledTo(2));
        centavos[i] = qint64(parte / soma);
        sobras[i] = parte % soma;
        dados += centavos[i];
    }
    // The cents rounding left go one each to the lines with the largest remainders, the first on a tie.
    QList<qsizetype> ordem(valores.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Division truncates toward zero, so a negative discount leaves negative remainders and the
    // largest in size is the smallest number; hence the reversed comparison. The stable sort keeps
    // line order on ties.
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        return total >= 0 ? sobras[a] > sobras[b] : sobras[a] < sobras[b];
    });
    const qint64 passo = total >= 0 ? 1 : -1;
    // One pass is enough: each remainder is smaller than the sum, so fewer cents are missing than
    // there are lines with a remainder. Lines worth nothing have remainder 0, sort last and are
    // never reached.
    for (qsizetype k = 0; dados != total && k < ordem.size(); ++k) {
        centavos[ordem[k]] += passo;
        dados += passo;
    }
    for (qsizetype i = 0; i < valores.size(); ++i)
        partes[i] = db::Money::fromScaled(centavos[i], -2);
    return partes;
}

// For 1.5 × 0.33 the units are 15000 × 3300 = 49,500,000; adding half a cent's worth, 500,000, and
// dividing by 1,000,000 gives 50 cents, so 0.495 becomes 0.50. The sign is taken off first and put
// back after, because adding the half to a negative product would turn -0.495 into -0.49.
db::Money valorLinha(db::Money quantidade, db::Money unitario) {
    // ten-thousandths × ten-thousandths: hundred-millionths, a million of them to the cent
    const __int128 produto = __int128(quantidade.units()) * unitario.units();
    constexpr __int128 kPorCentavo = 1000000;
    const __int128 modulo = produto < 0 ? -produto : produto;
    const qint64 centavos = qint64((modulo + kPorCentavo / 2) / kPorCentavo);
    return db::Money::fromScaled(produto < 0 ? -centavos : centavos, -2);
}

QString mensagemDescontoMaior(db::Money valor) {
    return "O desconto não pode ser maior que o valor da linha (" +
           db::formatValue(QVariant::fromValue(valor), "R$ #,##0.00", db::FieldType::Numeric, -2) + ")!";
}

// The first call fills %1 with the number; the second fills the two markers that remain, %2 and
// %3, in that order.
QString mensagemImpressa(int numNf, bool produto, bool exclusao) {
    return QString("Nota fiscal número %1 já impressa!\n%2 não pode ser mais %3.")
        .arg(numNf)
        .arg(produto ? "Produto" : "Serviço", exclusao ? "excluído" : "modificado");
}

} // namespace linhas_nf
