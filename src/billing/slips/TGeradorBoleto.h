#pragma once

#include "Money.h"

#include <QChar>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class TRegraClasseBanco;

// Account modality, used by bank 151.
class TCamposBanco151 {
public:
    QString ModalidadeConta;
};

// Agreement number, used by bank 001.
class TCamposBanco001 {
public:
    QString Convenio;
};

// The beneficiary of a slip.
class TCedente {
public:
    QString Nome;
    QString CodigoBanco;
    QString Agencia;
    QString CodigoCedente;
    QString ContaCorrente;
    // The null character: no digit given.
    QChar DigitoContaCorrente;
    TCamposBanco151 Banco151;
    TCamposBanco001 Banco001;

    void Limpar();
    // The account digit as text, empty when none was given.
    QString DigitoContaTexto() const;
};

enum class TPessoa { pFisica, pJuridica };

// The payer of a slip.
class TSacado {
public:
    QString Nome;
    QString Endereco;
    QString Bairro;
    QString Cidade;
    QString Estado;
    QString Cep;
    TPessoa Pessoa = TPessoa::pJuridica;
    QString CNPJ_CPF;

    void Limpar();
};

// What a generation hands back.
class TDadosGerados {
public:
    QString LinhaDigitavel;
    QString CodigoBarras;
    QString AgenciaCodigoCedente;
    QString NomeBanco;
    QString NumeroBancario;
    QString CodigoBancoComDigito;

    void Limpar();
};

// Turns one slip's data into its barcode, typeable line and printed texts, through the rule object
// of the beneficiary's bank. No printing, no database.
class TGeradorBoleto : public QObject {
public:
    explicit TGeradorBoleto(QObject* owner = nullptr);
    ~TGeradorBoleto() override;

    TCedente Cedente;
    TSacado Sacado;
    // A null date: not given.
    QDate Vencimento;
    QString Moeda = "9";
    db::Money Valor;
    QString NossoNumero;
    QString LocalPagamento;
    QDate DataDocumento;
    QString Documento;
    QString Especie;
    QString EspecieDoc;
    QString Aceite;
    QString Carteira;
    QStringList Instrucoes;
    QStringList Mensagem;
    QString UsoDoBanco;

    const TDadosGerados& DadosGerados() const { return dadosGerados_; }
    // The free field of the last generation.
    const QString& CampoLivre() const { return campoLivre_; }

    // Empties the slip and the generated texts; Mensagem, LocalPagamento and UsoDoBanco stay.
    void LimparDados();
    // LimparDados, then the beneficiary and the payer.
    void LimparTudo();
    // Days from 1997-10-07 to the due date in four digits; from 10000 days on the banks' rollover
    // 1000 + (days - 10000) mod 9000.
    QString CalcularFatorVencimento() const;
    // Both need the rule object of a generation in progress.
    void MontarCodigoBarras();
    void MontarLinhaDigitavel();
    // The whole generation: checks, defaults, barcode, line and printed texts; raises EGeradorBoleto.
    void GerarDados();

private:
    QString codigoBanco() const;

    TDadosGerados dadosGerados_;
    QString campoLivre_;
    TRegraClasseBanco* regra_ = nullptr;
};
