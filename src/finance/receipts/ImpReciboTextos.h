#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// A receipt as its prints read it: its row, its contact and the company.
struct DadosRecibo {
    int codigo = 0;
    int chCliente = 0;
    QDate data;
    QDate dataVenc;
    db::Money valor;
    QString descricao;
    // the contact
    QString nome, endereco, bairro, cidade, estado, cep, tipoPessoa, cgc, cpf, rg;
    // the company
    QString empresaNome, empresaEndereco, empresaCgc;
};

// One layout of the receipt family: its menu model (1 boxed form, 2 letter, 3 declaration) and TIPO.
struct MembroRecibo {
    const char* classe;
    int modelo;
    char tipo; // 'R' revenue, 'D' expense
};

// The family, in the order of the print menu (revenue, then expense, for each model).
const MembroRecibo* Membros_Recibo(int& quantidade);
// The member printing model `modelo` for TIPO `tipo`; nullptr for any other TIPO.
const MembroRecibo* Membro_Recibo(int modelo, const QString& tipo);

// What a layout prints, computed before it is laid out.
struct TextosRecibo {
    QString numero;  // CODIGO
    QString cedente; // model 1: the payee
    QString pagador, enderecoPagador, assinante;
    QString canhotoPagador, canhotoEndereco, canhotoAssinante;
    QString valor;     // "#0.00"
    QString extenso;   // models 2 and 3; empty in model 1
    QString paragrafo; // model 3: the declaration
};

namespace recibo_textos {

// ENDERECO BAIRRO CIDADE ESTADO CEP of the contact, one blank between each.
QString enderecoContato(const DadosRecibo& d);
// The company's address, followed by its CNPJ when it has one.
QString enderecoEmpresa(const DadosRecibo& d);
// Revenue model 3: the contact's address with its CNPJ, or its identity card and CPF.
QString enderecoIdentificado(const DadosRecibo& d);
// "#,###,##0.00" with the Brazilian separators.
QString valorMilhar(const db::Money& valor);
// The texts of `membro` for the receipt; `extenso` is the amount in words (models 2 and 3 only).
TextosRecibo monta(const MembroRecibo& membro, const DadosRecibo& d, const QString& extenso);

// Model 1's ruled boxes follow the printable width: the design width plus what the title band is wider
// than its design width of 718 units (96 per inch). Millimetres in and out.
qreal larguraCaixa(qreal larguraProjetoMm, qreal larguraFaixaMm);

} // namespace recibo_textos
