#pragma once

#include <QDate>
#include <QString>

// The beneficiary data of one slip configuration, as its editor holds them.
struct DadosConfBoleto {
    QString NumBanco;
    QString Agencia;
    QString ContaCorrente;
    QString DigitoContaCorrente; // only its first character is the digit; empty: no digit
    QString CodigoCedente;
    QString Cedente;
    QString Carteira;
    QString ModalidadeConta;
    QString Convenio;
};

// Generates a test slip of 2,15 due `hoje` for the configuration with a fresh generator, so that the
// bank rules refuse a configuration they cannot make a slip of; raises EGeradorBoleto with the
// refusal. Nothing is shown or kept.
void Testa_Configuracao_Boleto(const DadosConfBoleto& conf, const QDate& hoje);
