#pragma once

#include "Money.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

namespace db {
class Query;
class Database;
class Transaction;
} // namespace db

// What the trade-bill and promissory-note prints read and the texts they print, worked out before any
// band is laid out.

// A contact, or the company, as a title names it.
struct PessoaTitulo {
    QString nome, endereco, bairro, cidade, estado, cep, cgc, cpf, inscEst, fone, tipoPessoa;
};

struct DadosTitulo {
    int codigo = 0;
    db::Money valor;
    QString desconto; // the discount % as stored, empty when not set
    QString nfFaturaNum, numOrdem, praca, descricao, tipo;
    QDate vencimento, pagAte;
    PessoaTitulo sacado;         // the drawee (the note's maker)
    bool emitenteEmpresa = true; // the beneficiary: the company, or the contact CHEMITENTE
    PessoaTitulo beneficiario;
    // The guarantors' documents: CPF of a person, CGC of a company; empty when not set.
    QString avalista1Doc, avalista2Doc;
};

struct TextosDuplicata {
    bool comLogo = true;
    QString emitenteNome, emitenteCnpj, emitenteInscEst, emitenteMunicipio, emitenteEndereco;
    QString dataEmissao; // "Data de Emissão: " + the date of printing
    QString valor, nfFatura, numOrdem, vencimento;
    QString desconto, pagAte, condicoes;
    QString sacadoNome, sacadoEndereco, sacadoBairro, sacadoMunicipio, sacadoEstado, sacadoCep, praca,
        sacadoFone;
    QString sacadoDocRotulo, sacadoDoc; // "CPF:" or "CNPJ:"
    bool sacadoInscVisivel = false;
    QString sacadoInscEst;
    QString extenso; // "(" + words + ")"
    QString aceite;
    QString giradoNome, giradoCnpj; // the rotated strip
};

struct TextosNota {
    QString vencimento; // "Vencimento " + the due date written out
    QString numero, valor;
    QString aos;                           // "( Quinze  dias do mês de ... )"
    QString beneficiario, beneficiarioDoc; // the name, and "CPF: " or "CNPJ: " + the document
    QString quantia;                       // "(" + words + ")  EM MOEDA CORRENTE DESTE PAÍS"
    QString praca;
    QString emitente;
    QString emitenteDocRotulo, emitenteDoc;
    QString endereco;
    QString dataEmissao;          // the date of printing written out
    QString assinatura;           // the maker's name under the signature place
    QString avalista1, avalista2; // "CPF/CNPJ:" + document
};

namespace imp_titulo {

// "15 de Março de 2025".
QString dataPorExtenso(const QDate& date);
// The amount as the titles print it: "#,###,##0.00" with the given separators.
QString valorFormatado(db::Money valor, const QLocale& locale);

TextosDuplicata textosDuplicata(const DadosTitulo& t, const QDate& emissao, const QLocale& locale);
TextosNota textosNota(const DadosTitulo& t, const QDate& emissao, const QLocale& locale);

// Reads the titles of `titulos` (open on the report's statement: the title and drawee columns), each
// with its beneficiary and guarantors, on `transaction`; `empresa` is the company row.
std::vector<DadosTitulo> leTitulos(db::Query& titulos, db::Query& empresa, db::Database* database,
                                   db::Transaction* transaction);

// The report statements: one title, or one group in installment order.
extern const char* const kSelectTitulo;
extern const char* const kSelectGrupo;

} // namespace imp_titulo
