/*
 * Turns database rows into the texts that a printed slip shows. The two readers of DadosBoleto
 * copy columns from the row their query stands on, Preenche_Gerador carries that data into a
 * TGeradorBoleto, and Monta clears the generator, fills it, generates and collects the outcome.
 * Texts worked out by the bank rules come from the generated data, most others from the
 * generator's own fields. The slip editor uses the same readers, Preenche_Gerador and
 * Instrucoes_Boleto, but generates by itself and never calls Monta.
 */
#include "BoletoImgTextos.h"

#include "Field.h"
#include "Query.h"
#include "TGeradorBoleto.h"

namespace {

// A column the query lacks and a null one both give empty text, so one reader serves selects with
// different column lists.
QString bolCampo(db::Query& q, const char* nome) {
    db::Field* f = q.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsString() : QString();
}

QString bolData(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

const QString TextosBoletoImg::kLocalPadrao = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");

void DadosBoleto::leConfiguracao(db::Query& q) {
    agencia = bolCampo(q, "AGENCIA");
    // Trimmed because the print builds the logo's file name from it: "001 " would look for "001
    // .jpg".
    numBanco = bolCampo(q, "NUM_BANCO").trimmed();
    cedente = bolCampo(q, "CEDENTE");
    codCedente = bolCampo(q, "COD_CEDENTE");
    digitoConta = bolCampo(q, "DIGITO_CONTACORRENTE");
    contaCorrente = bolCampo(q, "CONTACORRENTE");
    carteira = bolCampo(q, "CARTEIRA");
    modalidadeConta = bolCampo(q, "MODALIDADE_CONTA");
    convenio = bolCampo(q, "CONVENIO");
    aceite = bolCampo(q, "ACEITE");
    especieDoc = bolCampo(q, "ESPECIE_DOC");
    localPagamento = bolCampo(q, "LOCAL_PAGAMENTO");
}

void DadosBoleto::leSacado(db::Query& q) {
    nome = bolCampo(q, "NOME");
    endereco = bolCampo(q, "ENDERECO");
    bairro = bolCampo(q, "BAIRRO");
    cep = bolCampo(q, "CEP");
    estado = bolCampo(q, "ESTADO");
    cidade = bolCampo(q, "CIDADE");
    // Trimmed because Preenche_Gerador compares the whole text with "F"; a padded "F " would turn
    // a person into a company.
    tipoPessoa = bolCampo(q, "TIPOPESSOA").trimmed();
    cpf = bolCampo(q, "CPF");
    cgc = bolCampo(q, "CGC");
}

QStringList Instrucoes_Boleto(db::Money porcMulta, db::Money porcJuro, const QString& mensagem) {
    QStringList linhas;
    // One sentence carries both rates, so a fine of 2 with no interest still prints the interest,
    // as zero.
    if (porcMulta > db::Money() || porcJuro > db::Money())
        linhas << "Sr. Caixa, cobrar multa de " + porcMulta.rounded(2).toString(2) +
                      "% após o vencimento e juros de " + porcJuro.rounded(2).toString(2) + "% ao dia.";
    if (!mensagem.isEmpty()) linhas << mensagem;
    return linhas;
}

void Preenche_Gerador(TGeradorBoleto& g, const DadosBoleto& d) {
    g.Cedente.Agencia = d.agencia;
    g.Cedente.CodigoBanco = d.numBanco;
    g.Cedente.Nome = d.cedente;
    g.Cedente.CodigoCedente = d.codCedente;
    // An empty text has no first character to take, so a null QChar stands for no digit. Of a
    // longer text only the first character is used: "12" gives '1'.
    g.Cedente.DigitoContaCorrente = d.digitoConta.isEmpty() ? QChar() : d.digitoConta.at(0);
    g.Cedente.ContaCorrente = d.contaCorrente;
    g.Carteira = d.carteira;
    g.Cedente.Banco151.ModalidadeConta = d.modalidadeConta;
    g.Cedente.Banco001.Convenio = d.convenio;

    g.Moeda = "9";
    g.DataDocumento = d.dataDoc;
    g.Documento = d.numDoc;
    g.Vencimento = d.dataVenc;
    g.Valor = d.total;
    g.NossoNumero = QString::number(d.codigo);

    g.Sacado.Nome = d.nome;
    g.Sacado.Endereco = d.endereco;
    g.Sacado.Bairro = d.bairro;
    g.Sacado.Cep = d.cep;
    g.Sacado.Estado = d.estado;
    g.Sacado.Cidade = d.cidade;
    // Whatever is not exactly "F", an empty type included, counts as a company and takes its
    // number from CGC.
    const bool fisica = d.tipoPessoa == "F";
    g.Sacado.Pessoa = fisica ? TPessoa::pFisica : TPessoa::pJuridica;
    g.Sacado.CNPJ_CPF = fisica ? d.cpf : d.cgc;
}

TextosBoletoImg TextosBoletoImg::Monta(TGeradorBoleto& g, const DadosBoleto& d, const QDate& hoje) {
    g.LimparTudo();
    Preenche_Gerador(g, d);
    g.Aceite = d.aceite;
    g.Especie = QStringLiteral("R$");
    g.EspecieDoc = d.especieDoc;
    g.LocalPagamento = d.localPagamento.isEmpty() ? kLocalPadrao : d.localPagamento;
    g.Instrucoes = Instrucoes_Boleto(d.porcMulta, d.porcJuro, d.observacao);
    // Every field must be set by now, and DadosGerados is read only afterwards. A refusal leaves
    // by exception here, so the caller's former texts stay as they were.
    g.GerarDados();

    const TDadosGerados& dg = g.DadosGerados();
    TextosBoletoImg t;
    t.cedente = g.Cedente.Nome;
    t.vencimento = bolData(g.Vencimento);
    t.agenciaCodigoCedente = dg.AgenciaCodigoCedente;
    t.documento = g.Documento;
    t.dataProcessamento = bolData(hoje);
    t.nossoNumero = dg.NumeroBancario;
    t.valor = g.Valor.rounded(2).toString(2);
    t.instrucoes = g.Instrucoes.join(QLatin1Char('\n'));
    t.sacado = g.Sacado.Nome;
    t.enderecoSacado = g.Sacado.Endereco + " " + g.Sacado.Bairro;
    t.cepSacado = g.Sacado.Cep + " " + g.Sacado.Cidade + " " + g.Sacado.Estado;
    t.cpfCnpj = g.Sacado.CNPJ_CPF;
    t.numBanco = d.numBanco;
    t.codigoBancoComDigito = dg.CodigoBancoComDigito;
    t.linhaDigitavel = dg.LinhaDigitavel;
    t.codigoBarras = dg.CodigoBarras;
    t.localPagamento = g.LocalPagamento;
    t.dataDocumento = bolData(g.DataDocumento);
    t.especieDoc = g.EspecieDoc;
    t.aceite = g.Aceite;
    t.carteira = g.Carteira;
    t.especie = g.Especie;
    return t;
}
