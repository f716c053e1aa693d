#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// Texts to the debtor of a borderô title and the files kept for it. Lines are separated by one carriage
// return (no line feed), as the e-mail sender reads them.
namespace bordero_textos {

// What the texts tell of one title.
struct DadosTitulo {
    QString numero;       // the title's number (duplicata)
    QString numeroNf;     // its invoice number
    QString emitente;     // the issuer (the debtor)
    QString cliente;      // the contract's client
    QString cgcCliente;   // the client's CNPJ
    QString contratada;   // the contracted company of the settings
    int id = 0;           // the borderô title row
    QDate vencimento;     // the title's due date
    db::Money valor;      // the title's value
    QString rastreio;     // the postal tracking code
    QString cobrancaTipo; // the collection route ("EC" by post)
};

// A typed name or number as one line: line breaks and other control characters become blanks.
QString Uma_Linha(const QString& texto);

// "Gera Texto": the e-mail memo and the slip memo.
QString Texto_Corpo_Email(const DadosTitulo& d);
QString Texto_Boleto(const DadosTitulo& d);
// "Env. Boleto Email": subject and body of the slip mail.
QString Assunto_Boleto(const DadosTitulo& d);
QString Corpo_Boleto(const DadosTitulo& d);
// "Aviso Venc. Email": subject and body of the reminder; the postal sentence only for route "EC".
QString Assunto_Aviso(const DadosTitulo& d);
QString Corpo_Aviso(const DadosTitulo& d);

// "Gera Boleto": the new slip's description and note (lines joined by a carriage return).
QString Descricao_Boleto(const DadosTitulo& d);
QString Observacao_Boleto(const DadosTitulo& d);

// The program's folder in the user's home folder, without a final separator.
QString Pasta_Programa();
// The slip PDF of a borderô title row.
QString Arquivo_Boleto(int linha);
// The folder of a borderô's files and the two attachments of a title in it.
QString Pasta_Bordero(int bordero);
QString Arquivo_Anexo_NF(int bordero, const QString& numeroNf);
QString Arquivo_Anexo_Dup(int bordero, const QString& numero);

} // namespace bordero_textos
