/*
 * Reads titles from the database and words the strings that the trade bill and the promissory note
 * print. leTitulos goes first: it walks an open title query, looks up the issuer and guarantors,
 * and returns plain DadosTitulo values. textosDuplicata or textosNota then builds the strings from
 * one such value, with the printing date and locale passed in and no query of its own. The SELECT
 * statements and the column names read in leTitulos and contatoTitulo form a pair, so a change to
 * one needs the other checked.
 */
#include "ImpDuplicataTextos.h"

#include "DisplayFormat.h"
#include "ExtensoImpressao.h"
#include "Field.h"
#include "Query.h"
#include "RotinasU.h"

#include <QVariant>

namespace imp_titulo {

// The inner join drops a title whose client row is missing, so such a title gives no row to print.
// The client columns keep the names contatoTitulo looks for, which lets the drawee be read
// straight from the title's row.
const char* const kSelectTitulo =
    "select D.*, C.NOME, C.CIDADE, C.ENDERECO, C.ESTADO, C.BAIRRO, C.CEP, C.CGC, C.NOME_FANTASIA, C.CPF, "
    "C.INSCEST, C.INSCMUN, C.TIPOPESSOA,C.FONE1 from TBL_DUPLICATAS D INNER JOIN TBL_CLIENTE C ON "
    "(D.CH_COD_CLIENTE = C.CODIGO) Where D.CODIGO = :cod_duplicata";

// The group in installment order, whatever order the database keeps.
const char* const kSelectGrupo =
    "select D.*, C.NOME, C.CIDADE, C.ENDERECO, C.ESTADO, C.BAIRRO, C.CEP, C.CGC, C.NOME_FANTASIA, C.CPF, "
    "C.INSCEST, C.INSCMUN, C.TIPOPESSOA,C.FONE1 from TBL_DUPLICATAS D INNER JOIN TBL_CLIENTE C ON "
    "(D.CH_COD_CLIENTE = C.CODIGO) Where D.ORIGEM_GERAL = :cod_origem_geral and D.CH_ORIGEM=:cod_ch_origem "
    "and DUPLICATA_NOTAPROM=:tipo order by D.PARCELA, D.CODIGO";

namespace {

// Selects every column contatoTitulo reads, under the same names, so one reader serves both this
// statement and the joined title row.
const char* const kSelectContatoTitulo =
    "Select NOME, BAIRRO, CEP, CGC, CIDADE, CPF, ENDERECO, ESTADO, FONE1, "
    "INSCEST, TIPOPESSOA From TBL_Cliente "
    "where CODIGO = :cod";

// A column the statement lacks gives an empty string, so a renamed or dropped column shows up as a
// blank on paper and not as an error.
QString campoTitulo(db::Query& q, const char* campo) {
    db::Field* f = q.FindField(campo);
    return f ? f->AsString() : QString();
}

// Reads the row the query stands on and leaves the cursor where it is; the caller must have
// checked that there is a row.
PessoaTitulo contatoTitulo(db::Query& q) {
    PessoaTitulo p;
    p.nome = campoTitulo(q, "NOME");
    p.endereco = campoTitulo(q, "ENDERECO");
    p.bairro = campoTitulo(q, "BAIRRO");
    p.cidade = campoTitulo(q, "CIDADE");
    p.estado = campoTitulo(q, "ESTADO");
    p.cep = campoTitulo(q, "CEP");
    p.cgc = campoTitulo(q, "CGC");
    p.cpf = campoTitulo(q, "CPF");
    p.inscEst = campoTitulo(q, "INSCEST");
    p.fone = campoTitulo(q, "FONE1");
    p.tipoPessoa = campoTitulo(q, "TIPOPESSOA");
    return p;
}

// The contact of `codigo`; nobody (all empty) when it is not set or not found.
PessoaTitulo leContatoTitulo(db::Query& q, const QVariant& codigo) {
    if (codigo.isNull() || !codigo.isValid()) return {};
    // The same query serves one contact after another, so it is closed before the new code is set
    // and then reopened to run with it.
    q.Close();
    q.ParamByName("cod").setValue(codigo);
    q.Open();
    return q.IsEmpty() ? PessoaTitulo{} : contatoTitulo(q);
}

QString documentoTitulo(const PessoaTitulo& p) {
    // The person type decides, not which number is filled in: with a type other than "F" or "J"
    // the result is empty even if a CPF or CGC is stored.
    if (p.tipoPessoa == "F") return p.cpf;
    if (p.tipoPessoa == "J") return p.cgc;
    return {};
}

// "CPF:" and the CPF of a person, "CNPJ:" and the CGC of a company.
void rotuloDocumentoTitulo(const PessoaTitulo& p, QString& rotulo, QString& numero) {
    // For any other type both outputs stay untouched. The callers pass fields of a newly made
    // struct, so label and number then print blank.
    if (p.tipoPessoa == "F") {
        rotulo = "CPF:";
        numero = p.cpf;
    } else if (p.tipoPessoa == "J") {
        rotulo = "CNPJ:";
        numero = p.cgc;
    }
}

} // namespace

QString dataPorExtenso(const QDate& date) {
    if (!date.isValid()) return {};
    // The day carries no leading zero, while the year is padded to four digits: day 5 gives "5",
    // year 987 gives "0987".
    return QString::number(date.day()) + " de " + Mes_Extenso(date) + " de " +
           QString::number(date.year()).rightJustified(4, '0');
}

QString valorFormatado(db::Money valor, const QLocale& locale) {
    return report::DisplayFormat::format(QVariant::fromValue(valor), "#,###,##0.00", locale);
}

TextosDuplicata textosDuplicata(const DadosTitulo& t, const QDate& emissao, const QLocale& locale) {
    TextosDuplicata x;
    const PessoaTitulo& b = t.beneficiario;
    // A title issued by a contact prints without the logo, and CopiaDuplicata then starts the
    // issuer's text further left.
    x.comLogo = t.emitenteEmpresa;
    x.emitenteNome = b.nome;
    x.emitenteCnpj = b.cgc;
    x.emitenteInscEst = b.inscEst;
    x.emitenteMunicipio = "Mun. " + b.cidade + " - Est. " + b.estado;
    x.emitenteEndereco =
        b.endereco + " - " + b.bairro + " / " + b.cidade + " - " + b.estado + " / Fone: " + b.fone;
    x.dataEmissao = QString::fromUtf8("Data de Emissão: ") + emissao.toString("dd/MM/yyyy");
    x.valor = "R$ " + valorFormatado(t.valor, locale);
    x.nfFatura = t.nfFaturaNum;
    x.numOrdem = t.numOrdem;
    x.vencimento = t.vencimento.toString("dd/MM/yyyy");
    x.desconto = t.desconto + "%";
    x.pagAte = "p/ pagamento até: " + t.pagAte.toString("dd/MM/yyyy");
    x.condicoes = t.descricao;
    const PessoaTitulo& s = t.sacado;
    x.sacadoNome = s.nome;
    x.sacadoEndereco = s.endereco;
    x.sacadoBairro = s.bairro;
    x.sacadoMunicipio = s.cidade;
    x.sacadoEstado = s.estado;
    x.sacadoCep = s.cep;
    x.praca = t.praca;
    x.sacadoFone = s.fone;
    rotuloDocumentoTitulo(s, x.sacadoDocRotulo, x.sacadoDoc);
    // CopiaDuplicata tests this flag to blank both the caption and the number of the state
    // registration, so a person's bill shows neither.
    x.sacadoInscVisivel = s.tipoPessoa == "J";
    if (x.sacadoInscVisivel) x.sacadoInscEst = s.inscEst;
    x.extenso = "(" + valor_extenso(t.valor) + ")";
    // Both fragments bring their own outer spaces, as they are joined directly to the bill's
    // wording and the beneficiary's name.
    const QString pagarei = " na importância acima que pagarei(emos) à ";
    const QString fim = " ou a sua ordem na praça e vencimento acima indicados.";
    // Any type besides "M" and "S" leaves the acceptance text empty.
    if (t.tipo == "M")
        x.aceite = "Reconheço(emos) a exatidão desta DUPLICATA DE VENDA MERCANTIL" + pagarei + b.nome + fim;
    else if (t.tipo == "S")
        x.aceite =
            "Reconheço(emos) a exatidão desta DUPLICATA DE PRESTAÇÃO DE SERVIÇOS" + pagarei + b.nome + fim;
    x.giradoNome = b.nome;
    x.giradoCnpj = "CNPJ: " + b.cgc;
    return x;
}

TextosNota textosNota(const DadosTitulo& t, const QDate& emissao, const QLocale& locale) {
    TextosNota x;
    x.vencimento = "Vencimento " + dataPorExtenso(t.vencimento);
    x.numero = t.numOrdem;
    x.valor = "R$ " + valorFormatado(t.valor, locale);
    // Without a valid due date the whole phrase stays empty; otherwise its fixed words would print
    // around a day and year of 0.
    if (t.vencimento.isValid())
        x.aos = "( " + num_extenso(t.vencimento.day()) + " dias do mês de " + Mes_Extenso(t.vencimento) +
                " do ano de " + num_extenso(t.vencimento.year()) + " )";
    const PessoaTitulo& b = t.beneficiario;
    x.beneficiario = b.nome;
    // The company must be tested first: leTitulos sets no tipoPessoa for it, so the type checks
    // below would leave its document blank.
    if (t.emitenteEmpresa)
        x.beneficiarioDoc = "CNPJ/CPF: " + b.cgc;
    else if (b.tipoPessoa == "F")
        x.beneficiarioDoc = "CPF: " + b.cpf;
    else if (b.tipoPessoa == "J")
        x.beneficiarioDoc = "CNPJ: " + b.cgc;
    x.quantia = "(" + valor_extenso(t.valor) + ")  EM MOEDA CORRENTE DESTE PAÍS";
    x.praca = t.praca;
    const PessoaTitulo& s = t.sacado;
    x.emitente = s.nome;
    rotuloDocumentoTitulo(s, x.emitenteDocRotulo, x.emitenteDoc);
    x.endereco = s.endereco + ", " + s.bairro + "  " + s.cidade + "-" + s.estado + " CEP:" + s.cep;
    x.dataEmissao = dataPorExtenso(emissao);
    x.assinatura = s.nome;
    x.avalista1 = "CPF/CNPJ: " + t.avalista1Doc;
    x.avalista2 = "CPF/CNPJ: " + t.avalista2Doc;
    return x;
}

std::vector<DadosTitulo> leTitulos(db::Query& titulos, db::Query& empresa, db::Database* database,
                                   db::Transaction* transaction) {
    // Filled once and copied into each title the company issues. If the company query is closed or
    // has no row, it stays empty and those titles print blank issuer fields.
    PessoaTitulo daEmpresa;
    if (empresa.Active() && !empresa.IsEmpty()) {
        daEmpresa.nome = campoTitulo(empresa, "NOME");
        daEmpresa.cgc = campoTitulo(empresa, "CGC");
        daEmpresa.inscEst = campoTitulo(empresa, "INS_EST");
        daEmpresa.endereco = campoTitulo(empresa, "ENDERECO");
        daEmpresa.bairro = campoTitulo(empresa, "BAIRRO");
        daEmpresa.cidade = campoTitulo(empresa, "CIDADE");
        // The company row uses UF and INS_EST where contacts use ESTADO and INSCEST, so
        // contatoTitulo can't read it.
        daEmpresa.estado = campoTitulo(empresa, "UF");
        daEmpresa.fone = campoTitulo(empresa, "FONE1");
    }
    // One query is shared by the issuer and both guarantor lookups. Each lookup hands back its own
    // PessoaTitulo, so reopening the query for the next contact doesn't disturb the one before.
    db::Query contatos(database, transaction);
    contatos.setSQL(kSelectContatoTitulo);
    std::vector<DadosTitulo> lidos;
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        DadosTitulo t;
        t.codigo = titulos.FieldByName("CODIGO").AsInteger();
        t.valor = titulos.FieldByName("VALOR").AsMoney();
        const db::Field& desconto = titulos.FieldByName("DESCONTO");
        // Null is tested before the conversion to keep an unset discount as empty text, distinct
        // from a stored zero.
        t.desconto = desconto.IsNull() ? QString() : desconto.AsMoney().toString();
        t.nfFaturaNum = campoTitulo(titulos, "NF_FATURA_NUM");
        t.numOrdem = campoTitulo(titulos, "NUM_ORDEM");
        t.praca = campoTitulo(titulos, "PRACA_PAGAMENTO");
        t.descricao = campoTitulo(titulos, "DESCRICAO");
        t.tipo = campoTitulo(titulos, "TIPO");
        t.vencimento = titulos.FieldByName("DT_VENCIMENTO").AsDate();
        t.pagAte = titulos.FieldByName("DT_PAG_ATE").AsDate();
        t.sacado = contatoTitulo(titulos);
        // Only "C" names the contact: any other value prints the company.
        t.emitenteEmpresa = campoTitulo(titulos, "TIPO_EMISSAO") != "C";
        t.beneficiario = t.emitenteEmpresa
                             ? daEmpresa
                             : leContatoTitulo(contatos, titulos.FieldByName("CHEMITENTE").Value());
        t.avalista1Doc =
            documentoTitulo(leContatoTitulo(contatos, titulos.FieldByName("CH_COD_AVALISTA1").Value()));
        t.avalista2Doc =
            documentoTitulo(leContatoTitulo(contatos, titulos.FieldByName("CH_COD_AVALISTA2").Value()));
        lidos.push_back(t);
    }
    contatos.Close();
    return lidos;
}

} // namespace imp_titulo
