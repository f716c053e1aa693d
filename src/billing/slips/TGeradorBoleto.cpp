/*
 * Builds the 44-digit barcode, the typeable line and the printed texts of a bank slip from the
 * public fields of TGeradorBoleto. GerarDados picks the rule object by bank number, lets it check
 * and complete the data, then runs MontarCodigoBarras before MontarLinhaDigitavel, which reads the
 * barcode and the free field that step leaves behind. The rule object lives for one generation,
 * and regra_ points to it for that time alone.
 */
#include "TGeradorBoleto.h"

#include "BoletoDigitos.h"
#include "EGeradorBoleto.h"
#include "RegrasBanco.h"
#include "TRegraClasseBanco.h"

#include <memory>
#include <stdexcept>

void TCedente::Limpar() {
    Nome.clear();
    CodigoBanco.clear();
    Agencia.clear();
    CodigoCedente.clear();
    ContaCorrente.clear();
    DigitoContaCorrente = QChar();
    Banco151.ModalidadeConta.clear();
    Banco001.Convenio.clear();
}

QString TCedente::DigitoContaTexto() const {
    return DigitoContaCorrente.isNull() ? QString() : QString(DigitoContaCorrente);
}

void TSacado::Limpar() {
    Nome.clear();
    Endereco.clear();
    Bairro.clear();
    Cidade.clear();
    Estado.clear();
    Cep.clear();
    Pessoa = TPessoa::pJuridica;
    CNPJ_CPF.clear();
}

void TDadosGerados::Limpar() {
    *this = TDadosGerados();
}

TGeradorBoleto::TGeradorBoleto(QObject* owner) : QObject(owner) {}

TGeradorBoleto::~TGeradorBoleto() = default;

void TGeradorBoleto::LimparDados() {
    Instrucoes.clear();
    dadosGerados_.Limpar();
    regra_ = nullptr;
    Vencimento = QDate();
    Valor = db::Money();
    DataDocumento = QDate();
    Moeda = "9";
    NossoNumero.clear();
    campoLivre_.clear();
    Documento.clear();
    Especie.clear();
    EspecieDoc.clear();
    Aceite.clear();
    Carteira.clear();
}

void TGeradorBoleto::LimparTudo() {
    LimparDados();
    Cedente.Limpar();
    Sacado.Limpar();
}

QString TGeradorBoleto::CalcularFatorVencimento() const {
    const QDate base(1997, 10, 7);
    if (!Vencimento.isValid() || Vencimento < base)
        throw EGeradorBoleto("O vencimento do boleto deve ser superior à 7-Outubro-1997");
    // Day 9999 gives "9999", day 10000 gives "1000", and day 19000 comes round to "1000" again, so
    // the factor stays four digits long.
    qint64 dias = base.daysTo(Vencimento);
    if (dias >= 10000) dias = 1000 + (dias - 10000) % 9000;
    return PreencherEsquerda(QString::number(dias), 4, u'0');
}

QString TGeradorBoleto::codigoBanco() const {
    return PreencherEsquerda(Cedente.CodigoBanco, 3, u'0');
}

void TGeradorBoleto::MontarCodigoBarras() {
    // regra_ is set while GerarDados runs and null otherwise, so a call from outside stops here
    // instead of using a null pointer.
    if (!regra_) throw std::logic_error("MontarCodigoBarras outside a generation");
    campoLivre_ = regra_->GetCampoLivre(*this);
    if (campoLivre_.size() != 25 || !SomenteDigitos(campoLivre_))
        throw EGeradorBoleto(
            QString("Não foi possível gerar o código de barras: o campo livre do banco %1 tem %2 "
                    "dígitos e deveria ter 25. Verifique a configuração do boleto!")
                .arg(codigoBanco())
                .arg(campoLivre_.size()));
    TRegraClasseBanco::Digitos(Moeda, "Moeda");
    if (Valor < db::Money()) throw EGeradorBoleto("O valor do boleto não pode ser negativo!");
    const QString fator = CalcularFatorVencimento();
    // units() divided by 100 gives cents, with a fraction of a cent dropped: 2,15 becomes
    // "0000000215".
    const QString centavos = PreencherEsquerda(QString::number(Valor.units() / 100), 10, u'0');
    // Bank 3, currency 1, check digit 1, factor 4, value 10 and free field 25 digits make 44. The
    // "0" holds the place of the check digit; a currency of two digits, for example, is caught by
    // the length test.
    QString codigo = codigoBanco() + Moeda + "0" + fator + centavos + campoLivre_;
    if (codigo.size() != 44)
        throw EGeradorBoleto(
            QString("Não foi possível gerar o código de barras: ele tem %1 dígitos e deveria ter "
                    "44. Verifique os dados do boleto!")
                .arg(codigo.size()));
    // Calculated while position 4 still holds "0", and then put there.
    codigo[4] = DigitoCodigoBarras(codigo);
    dadosGerados_.CodigoBarras = codigo;
}

namespace {

// A field of the typeable line: its digits, their Modulo10, and a "." after the fifth.
QString billingLineField(const QString& digitos) {
    // The first field has nine digits and the other two ten, before the check digit. The point
    // goes in last so that Modulo10 sees digits alone.
    QString campo = digitos + Modulo10(digitos);
    campo.insert(5, u'.');
    return campo;
}

} // namespace

void TGeradorBoleto::MontarLinhaDigitavel() {
    const QString& barras = dadosGerados_.CodigoBarras;
    // Position 4 of the barcode is its check digit; the 14 digits after it are factor and value,
    // which get no Modulo10 digit here.
    dadosGerados_.LinhaDigitavel = billingLineField(codigoBanco() + Moeda + campoLivre_.mid(0, 5)) + " " +
                                   billingLineField(campoLivre_.mid(5, 10)) + " " +
                                   billingLineField(campoLivre_.mid(15, 10)) + " " + barras.mid(4, 1) + " " +
                                   barras.mid(5, 14);
}

void TGeradorBoleto::GerarDados() {
    // A refusal must not leave the texts of an earlier generation to be printed.
    dadosGerados_.Limpar();
    campoLivre_.clear();
    std::unique_ptr<TRegraClasseBanco> regra = CriarRegraBanco("TRegraBanco" + codigoBanco());
    if (!regra)
        throw EGeradorBoleto(QString("Classe não definida para o banco \"%1\"").arg(Cedente.CodigoBanco));
    regra_ = regra.get();
    // Clears regra_ on a normal end and on an exception alike. Declared after regra, it is
    // destroyed first, so the pointer does not outlive the object.
    struct Forget {
        TRegraClasseBanco*& regra;
        ~Forget() { regra = nullptr; }
    } forget{regra_};
    regra->ChecarDadosIniciais(*this);
    regra->InicializaDadosPadroes(*this);
    MontarCodigoBarras();
    MontarLinhaDigitavel();
    dadosGerados_.AgenciaCodigoCedente = regra->FormataAgencCodigoCedente(*this);
    dadosGerados_.NumeroBancario = regra->GetNumeroBancario(*this);
    dadosGerados_.NomeBanco = regra->GetNomeBanco();
    dadosGerados_.CodigoBancoComDigito = regra->GetCodigoBancoComDigito();
}
