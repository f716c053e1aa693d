/*
 * Works out the texts that the debtor letter and the postal receipt print, and reads from the
 * database the title and installment rows they draw on. leTitulo and leParcelas supply the row
 * data, while monta and conteudoAr turn a filled Dados into finished strings without touching the
 * database. Typed text passes through umaLinha on its way into those strings, so a stray line
 * break cannot split a printed line. Nothing is kept between calls; the caller owns the Dados and
 * the transaction.
 */
#include "CartaBoletoTextos.h"

#include "BorderoParcelas.h"
#include "Field.h"
#include "Query.h"

#include <QLocale>

namespace carta_boleto {

namespace {

// The left join keeps a title whose issuer row is missing, so leTitulo still reports it as found,
// only without a name and address.
const char* const kClTitulo = "select F.NUMERO, F.NUMERO_NF, F.DTVENCIMENTO, CE.NOME as NOME_EMITENTE, "
                              "CE.ENDERECO_COB, CE.BAIRRO_COB, CE.CEP_COB, CE.CIDADE_COB, CE.ESTADO_COB\n"
                              "from TBL_CHEQUE F\n"
                              "left join TBL_CLIENTE CE on (CE.CODIGO = F.CHEMITENTE)\n"
                              "where F.CODIGO = :cod";

QString clData(const QDate& d) {
    return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
}

// An invalid or null value, a zero, or text that is not a number (toLongLong gives 0 for it)
// counts as no key.
bool clChave(const QVariant& v) {
    return v.isValid() && !v.isNull() && v.toLongLong() != 0;
}

} // namespace

int quantidadeBoletos(const Dados& d) {
    return d.parcelas.isEmpty() ? 1 : int(d.parcelas.size());
}

Carta monta(const Dados& d, TipoCarta tipo, const QDate& hoje) {
    Carta c;
    // A title heading no installments is a letter of its own title, whichever button asked.
    c.quantidade = tipo == TipoCarta::Parcelas ? quantidadeBoletos(d) : 1;
    const QString n = QString::number(c.quantidade);
    // The single case reads the title's own fields even when the list holds exactly one
    // installment, and never adds the paid mark.
    if (c.quantidade == 1) {
        c.numeros = umaLinha(d.numero);
        c.vencimentos = clData(d.vencimento);
        c.valores = d.valor.toString(2);
    } else {
        // Each entry starts with the separator, the first included: numbers 10 and 11 with the
        // first paid give " | 10 Pago | 11". The three strings grow in step, so the nth number,
        // date and value belong together.
        for (const Parcela& p : d.parcelas) {
            const QString pago = p.situacao.trimmed() == "OK" ? QStringLiteral(" Pago") : QString();
            c.numeros += " | " + umaLinha(p.numero) + pago;
            c.vencimentos += " | " + clData(p.vencimento) + pago;
            c.valores += " | " + p.valor.toString(2) + pago;
        }
    }
    const QString cliente = umaLinha(d.cliente);
    c.assunto = QString::fromUtf8("Assunto: Informativo de operações de cobrança da ") + cliente + ".";
    const bool um = c.quantidade == 1;
    c.cabecalho = um ? QString::fromUtf8("Dados do Título - ") + n + " Boleto em anexo."
                     : QString::fromUtf8("Dados dos Títulos - ") + n + " Boletos em anexo.";
    c.paragrafo = "A " + umaLinha(d.contratada) +
                  QString::fromUtf8(" através desta vem informar que está realizando as "
                                    "operações de cobrança dos títulos negociados com a ") +
                  cliente +
                  (um ? QString::fromUtf8(", abaixo segue os dados referente ao título em questão. ")
                      : QString::fromUtf8(", abaixo segue os dados referente aos títulos em questão. ")) +
                  QString::fromUtf8("Estamos a disposição para quaisquer dúvidas e esclarecimentos que se "
                                    "façam necessários. Em anexo ") +
                  n +
                  (um ? QString::fromUtf8(" boleto referente a Nota Fiscal Nº ")
                      : QString::fromUtf8(" boletos referentes a Nota Fiscal Nº ")) +
                  umaLinha(d.numeroNf) + ".";
    c.localData = umaLinha(d.cidadeContratada) + ", " + dataLonga(hoje);
    return c;
}

QString cidadeEstado(const QString& cidade, const QString& estado) {
    return umaLinha(cidade) + " - " + umaLinha(estado);
}

QString conteudoAr(const Dados& d) {
    return QString::number(quantidadeBoletos(d)) + QString::fromUtf8(" Boleto(s) Ref.: Nota Fiscal Nº") +
           umaLinha(d.numeroNf) + " - id:" + (clChave(d.codigo) ? d.codigo.toString() : QString());
}

QString umaLinha(const QString& texto) {
    QString r = texto;
    // Characters are replaced one for one and only the ends are trimmed, so a carriage return plus
    // line feed inside the text leaves two spaces.
    for (QChar& ch : r)
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator)
            ch = ' ';
    return r.trimmed();
}

QString dataLonga(const QDate& dia) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(dia, QLocale::LongFormat);
}

QList<Parcela> leParcelas(db::Database& banco, db::Transaction& transacao, const QVariant& itemParcela) {
    QList<Parcela> r;
    // Without a usable key the list stays empty and no query is run; quantidadeBoletos then counts
    // the title alone.
    if (!clChave(itemParcela)) return r;
    db::Query q(&banco, &transacao);
    bordero_parcelas::Abre(q, itemParcela);
    for (q.First(); !q.Eof(); q.Next())
        r << Parcela{q.FieldByName("NUMERO").AsString(), q.FieldByName("DT_VENCIMENTO").AsDate(),
                     q.FieldByName("VL_ORIGINAL").AsMoney(), q.FieldByName("SITUACAO").AsString()};
    q.Close();
    return r;
}

bool leTitulo(db::Database& banco, db::Transaction& transacao, const QVariant& cheque, Dados& d) {
    if (!clChave(cheque)) return false;
    db::Query q(&banco, &transacao);
    q.setSQL(kClTitulo);
    q.ParamByName("cod").setValue(cheque);
    q.Open();
    const bool achou = !q.IsEmpty();
    // Fields are written only when a row came back, so a failed lookup leaves the caller's values
    // as they were. On success d.numero is overwritten, while d.vencimento, d.valor and the
    // installments are left alone.
    if (achou) {
        d.numero = q.FieldByName("NUMERO").AsString();
        d.numeroNf = q.FieldByName("NUMERO_NF").AsString();
        d.dtVencimentoTitulo = q.FieldByName("DTVENCIMENTO").AsDate();
        d.emitente = q.FieldByName("NOME_EMITENTE").AsString();
        d.enderecoCob = q.FieldByName("ENDERECO_COB").AsString();
        d.bairroCob = q.FieldByName("BAIRRO_COB").AsString();
        d.cepCob = q.FieldByName("CEP_COB").AsString();
        d.cidadeCob = q.FieldByName("CIDADE_COB").AsString();
        d.estadoCob = q.FieldByName("ESTADO_COB").AsString();
    }
    q.Close();
    return achou;
}

} // namespace carta_boleto
