/*
 * Copies a borderô from the session into plain values and rows for printing. The function le reads
 * the session's queries as they stand and opens none itself, so what is closed or empty leaves its
 * part out or blank. The header is a hash that linhaCabecalho puts into the order of
 * camposCabecalho; title and item rows are positional and have to be filled in the order of
 * camposTitulos and camposItens. Texts pass through umaLinha on the way, so each stays on one
 * line.
 */
#include "BorderoImpressao.h"

#include "BorderoSessao.h"
#include "Field.h"
#include "Money.h"
#include "Query.h"

#include <QLocale>

namespace {

// These names serve both as fields of the borderô query and as keys of the header. One added here
// joins camposCabecalho and is read by le, so the query must have that field.
const char* const kBiValores[] = {"VL_ORIGINAL",
                                  "VL_COMPRA",
                                  "VL_ORI_COMPRA",
                                  "VL_ADVALOREM",
                                  "VL_IOF",
                                  "VL_DESPESAS",
                                  "VL_DESC",
                                  "VL_ACRESCIMO",
                                  "VL_LIQUIDO",
                                  "VL_DEBITOS_GERAL",
                                  "VL_CREDITOS_GERAL",
                                  "VL_LIQUIDO_OPERACAO",
                                  "VL_RECOMPRA",
                                  "VL_DEBITOS_GERAL_JATRIBUTADO",
                                  "VL_CREDITOS_GERAL_JATRIBUTADO",
                                  "VL_LIQUIDO_LIBERADO",
                                  "VL_BASE_PIS_COFINS"};

// Unlike biTexto and biData, this does not check for an open query with a row; le calls it only
// where that is already known. The variant holds the Money itself, so no decimals are lost.
QVariant biDinheiro(db::Query& q, const QString& campo) {
    return QVariant::fromValue(q.FieldByName(campo).AsMoney());
}

// A field the query does not have gives an empty text.
QString biTexto(db::Query& q, const QString& campo) {
    if (!q.Active() || q.IsEmpty()) return {};
    db::Field* f = q.FindField(campo);
    return f ? BorderoImpressao::umaLinha(f->AsString()) : QString();
}

// A missing date becomes an empty variant, not one holding an invalid date, so a reader can test
// the variant itself.
QVariant biData(db::Query& q, const QString& campo) {
    if (!q.Active() || q.IsEmpty()) return {};
    const QDate d = q.FieldByName(campo).AsDate();
    return d.isValid() ? QVariant(d) : QVariant();
}

BorderoImpressao::Parte biParte(db::Query& q) {
    return BorderoImpressao::documento(biTexto(q, "TIPOPESSOA"), biTexto(q, "CGC"), biTexto(q, "CPF"));
}

} // namespace

// Every type other than "J", an empty one included, is treated as a person with a CPF.
BorderoImpressao::Parte BorderoImpressao::documento(const QString& tipoPessoa, const QString& cgc,
                                                    const QString& cpf) {
    if (tipoPessoa.trimmed() == "J") return {QStringLiteral("CNPJ"), umaLinha(cgc)};
    return {QStringLiteral("CPF"), umaLinha(cpf)};
}

QString BorderoImpressao::tipoItem(const QString& tributado) {
    const QString t = tributado.trimmed();
    if (t == "R") return QStringLiteral("Recompra");
    if (t == "S") return QStringLiteral("Diversos");
    if (t == "N") return QStringLiteral("Amort.");
    return {};
}

QString BorderoImpressao::debitoCredito(const QString& tipoRd) {
    const QString t = tipoRd.trimmed();
    if (t == "C") return QStringLiteral("Crédito");
    if (t == "D") return QStringLiteral("Débito");
    return {};
}

// The word "de" is quoted because its d would otherwise be read as the day. 5 March 2024 gives
// "terça-feira, 5 de março de 2024", whatever the machine's own language.
QString BorderoImpressao::dataExtenso(const QDate& data) {
    if (!data.isValid()) return {};
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(data, "dddd, d 'de' MMMM 'de' yyyy");
}

// The CR LF pair is replaced first so that it leaves one space and not two. Every other control
// character, tabs included, becomes a space of its own.
QString BorderoImpressao::umaLinha(const QString& texto) {
    QString r = texto;
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : r)
        if (c.category() == QChar::Other_Control) c = u' ';
    return r;
}

const QStringList& BorderoImpressao::camposCabecalho() {
    static const QStringList campos = [] {
        QStringList l{
            "CODIGO",     "DT_BASE",     "CARTEIRA",    "TIPO_JUROS",      "TX_COMPRA_MES",  "TX_ADVALOREM",
            "TX_IOF",     "TX_IOF_ADIC", "QTD_TITULOS", "CONTRATO",        "DT_CONTRATO",    "NOME",
            "ROTULO_DOC", "DOC_CLIENTE", "DOCUMENTO",   "ENDERECO",        "BAIRRO",         "CIDADE",
            "ESTADO",     "CEP",         "FONE1",       "NOME_CONTRATADA", "CGC_CONTRATADA", "LOCAL_DATA"};
        for (const char* v : kBiValores)
            l << v;
        return l;
    }();
    return campos;
}

const QStringList& BorderoImpressao::camposTitulos() {
    static const QStringList campos{
        "NUMERO",       "NOME_EMITENTE", "DOCUMENTO",      "BANCO",        "DT_VENCIMENTO", "DT_PREVBAIXA",
        "CARTEIRA",     "VL_ORIGINAL",   "QTD_DIAS_TOTAL", "VL_COMPRA",    "VL_ORI_COMPRA", "VL_IOF",
        "VL_ADVALOREM", "VL_DESPESAS",   "VL_DESC",        "VL_ACRESCIMO", "VL_LIQUIDO"};
    return campos;
}

const QStringList& BorderoImpressao::camposItens() {
    static const QStringList campos{"CODIGO", "DESCRICAO", "TIPO", "DEBITO_CREDITO", "VL_TOTAL"};
    return campos;
}

// A key that le did not fill gives an empty variant, so the row always has as many values as
// camposCabecalho has names.
QVariantList BorderoImpressao::linhaCabecalho() const {
    QVariantList l;
    for (const QString& c : camposCabecalho())
        l << cabecalho.value(c);
    return l;
}

BorderoImpressao BorderoImpressao::le(BorderoSessao& sessao) {
    BorderoImpressao r;
    QVariantHash& c = r.cabecalho;
    db::Query& b = sessao.Bordero();
    if (b.Active() && !b.IsEmpty()) {
        c["CODIGO"] = b.FieldByName("CODIGO").AsInteger();
        c["DT_BASE"] = biData(b, "DT_BASE");
        c["CARTEIRA"] = biTexto(b, "CARTEIRA");
        c["TIPO_JUROS"] = biTexto(b, "TIPO_JUROS");
        c["TX_COMPRA_MES"] = biDinheiro(b, "TX_COMPRA_MES");
        c["TX_ADVALOREM"] = biDinheiro(b, "TX_ADVALOREM");
        c["TX_IOF"] = b.FieldByName("TX_IOF").AsFloat();
        c["TX_IOF_ADIC"] = b.FieldByName("TX_IOF_ADIC").AsFloat();
        for (const char* v : kBiValores)
            c[v] = biDinheiro(b, v);
    }
    db::Query& k = sessao.qryContrato;
    if (k.Active() && !k.IsEmpty()) {
        c["CONTRATO"] = k.FieldByName("CODIGO").AsInteger();
        c["DT_CONTRATO"] = biData(k, "DT_CADASTRO");
        const Parte p = biParte(k);
        c["NOME"] = biTexto(k, "NOME");
        // The document is kept in three forms: the label with a colon ("CNPJ:"), label and number
        // together, and the number alone.
        c["ROTULO_DOC"] = p.rotulo + ":";
        c["DOC_CLIENTE"] = p.rotulo + ": " + p.numero;
        c["DOCUMENTO"] = p.numero;
        for (const char* f : {"ENDERECO", "BAIRRO", "CIDADE", "ESTADO", "CEP", "FONE1"})
            c[f] = biTexto(k, f);
    }
    db::Query& g = sessao.qryConfig;
    c["NOME_CONTRATADA"] = biTexto(g, "NOME");
    c["CGC_CONTRATADA"] = biTexto(g, "CGC");
    const QString cidade = biTexto(g, "CIDADE");
    // Reads the base date back from the hash, so DT_BASE has to be stored before this line.
    c["LOCAL_DATA"] = cidade + ", " + dataExtenso(c.value("DT_BASE").toDate());

    db::Query& t = sessao.qryTitulos;
    if (t.Active()) {
        // The loop moves the query's own cursor, so the current row is noted here and restored
        // after it; an empty query has no row to go back to.
        const int atual = t.RecNo();
        for (t.First(); !t.Eof(); t.Next()) {
            // These nine values and the eight amounts added below follow camposTitulos one for
            // one. A column added or moved there must be added or moved here.
            QVariantList l{biTexto(t, "NUMERO"),
                           biTexto(t, "NOME_EMITENTE"),
                           biParte(t).numero,
                           biTexto(t, "BANCO"),
                           biData(t, "DT_VENCIMENTO"),
                           biData(t, "DT_PREVBAIXA"),
                           biTexto(t, "CARTEIRA"),
                           biDinheiro(t, "VL_ORIGINAL"),
                           t.FieldByName("QTD_DIAS_TOTAL").AsInteger()};
            for (const char* v : {"VL_COMPRA", "VL_ORI_COMPRA", "VL_IOF", "VL_ADVALOREM", "VL_DESPESAS",
                                  "VL_DESC", "VL_ACRESCIMO", "VL_LIQUIDO"})
                l << biDinheiro(t, v);
            r.titulos << l;
        }
        if (!t.IsEmpty()) t.setRecNo(atual);
    }
    // Counts the rows just copied, so it agrees with the printed list and is 0 when the titles
    // query is closed.
    c["QTD_TITULOS"] = int(r.titulos.size());

    db::Query& i = sessao.qryItens;
    if (i.Active()) {
        const int atual = i.RecNo();
        // Follows the order of camposItens. The two codes are turned into words here, and a code
        // without a word is printed blank.
        for (i.First(); !i.Eof(); i.Next())
            r.itens << QVariantList{i.FieldByName("CODIGO").AsInteger(), biTexto(i, "DESCRICAO"),
                                    tipoItem(biTexto(i, "TRIBUTADO")), debitoCredito(biTexto(i, "TIPO_RD")),
                                    biDinheiro(i, "VL_TOTAL")};
        if (!i.IsEmpty()) i.setRecNo(atual);
    }
    return r;
}
