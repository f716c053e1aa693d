#pragma once

#include <QString>

class TGeradorBoleto;

// One bank's slip rules: free-field layout, nosso-número digit, printed texts, checks and defaults.
// An object lives for one generation.
class TRegraClasseBanco {
public:
    virtual ~TRegraClasseBanco() = default;

    virtual QString GetCampoLivre(const TGeradorBoleto& boleto) = 0;
    virtual QString GetCodigoBanco() = 0;
    virtual QString GetCodigoBancoComDigito() = 0;
    virtual QString FormataAgencCodigoCedente(const TGeradorBoleto& boleto) = 0;
    virtual QString GetDigitoNossoNum(const TGeradorBoleto& boleto) = 0;
    virtual QString GetNumeroBancario(const TGeradorBoleto& boleto) = 0;
    virtual QString GetNomeBanco() = 0;
    // The most instruction lines a slip takes, and the refusal of more.
    static constexpr int kMaximoInstrucoes = 7;
    static QString MsgInstrucoesDemais();

    // The checks every bank runs first; a bank's own checks follow and may pad values in place.
    virtual void ChecarDadosIniciais(TGeradorBoleto& boleto);
    virtual void InicializaDadosPadroes(TGeradorBoleto& boleto) = 0;

    // The value unchanged; a character other than a decimal digit is refused naming the field.
    static QString Digitos(const QString& valor, const QString& propriedade);

protected:
    // The agency read as a number (leading zeros dropped) and padded to `largura`.
    static QString NumeroAgencia(const TGeradorBoleto& boleto, int largura);
    // Modulo10 of the base, then Modulo11 (weights 2 to 7) of base + D1, raising D1 while the remainder
    // is 1: the two digits appended to a 23-digit free field.
    static QString DigitoDuplo(const QString& base);
    // Fills an empty text with its default.
    static void Padrao(QString& valor, const QString& padrao);
    // Refused with the message when longer than `tamanho`, else padded with "0" in place.
    static void LimitarTamanho(QString& valor, int tamanho, const QString& mensagem);
    // "O tamanho do NossoNúmero não pode ser maior que N caracteres!" when longer, else padded in place.
    static void LimitarNossoNumero(TGeradorBoleto& boleto, int tamanho);
    static void ExigirAgencia(const TGeradorBoleto& boleto);
    static void Recusar(const QString& mensagem);
};

// The nine operations, declared by every bank's class.
#define VELK_REGRA_BANCO_OPERACOES                                                                           \
    QString GetCampoLivre(const TGeradorBoleto& boleto) override;                                            \
    QString GetCodigoBanco() override;                                                                       \
    QString GetCodigoBancoComDigito() override;                                                              \
    QString FormataAgencCodigoCedente(const TGeradorBoleto& boleto) override;                                \
    QString GetDigitoNossoNum(const TGeradorBoleto& boleto) override;                                        \
    QString GetNumeroBancario(const TGeradorBoleto& boleto) override;                                        \
    QString GetNomeBanco() override;                                                                         \
    void ChecarDadosIniciais(TGeradorBoleto& boleto) override;                                               \
    void InicializaDadosPadroes(TGeradorBoleto& boleto) override;
