#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Database;
class Transaction;
} // namespace db

// The debtor letter and the return receipt of a borderô title: what they print, read before the print
// and worked out here, without windows.
namespace carta_boleto {

// One installment row of the title's invoice: its due date and value with its title's number and state.
struct Parcela {
    QString numero;
    QDate vencimento;
    db::Money valor;
    QString situacao;
};

// Everything the two prints show besides the company row.
struct Dados {
    // The borderô title row.
    QVariant codigo;
    QString numero;
    QDate vencimento;
    db::Money valor;
    // The title re-read (its cheque row) with the issuer's billing address.
    QString numeroNf;
    QDate dtVencimentoTitulo;
    QString emitente, enderecoCob, bairroCob, cepCob, cidadeCob, estadoCob;
    // The installment rows of the same invoice, in order (none when the row heads no installments).
    QList<Parcela> parcelas;
    // The contract client, the contracted company, its city and first representative.
    QString cliente, cgcCliente;
    QString contratada, cidadeContratada, representante;
};

// 1: all installments of the invoice; 2: this title alone.
enum class TipoCarta { Parcelas = 1, Individual = 2 };

// The texts of the letter's detail band.
struct Carta {
    int quantidade = 0;
    QString numeros, vencimentos, valores;
    QString assunto, cabecalho, paragrafo, localData;
};

// How many slips go with the title: the installment rows, or the title alone when there are none.
int quantidadeBoletos(const Dados& d);
Carta monta(const Dados& d, TipoCarta tipo, const QDate& hoje);
// City and state as the prints show them: "city - state".
QString cidadeEstado(const QString& cidade, const QString& estado);
// The receipt's declared content.
QString conteudoAr(const Dados& d);
// A typed name or address on one printed line: line breaks and control characters become spaces.
QString umaLinha(const QString& texto);
// Today in the long date of the letters ("segunda-feira, 14 de dezembro de 2026").
QString dataLonga(const QDate& dia);

// The installment rows sharing the title row's CHCODIGOITEM_PARCELA (none when it has none), by CODIGO.
QList<Parcela> leParcelas(db::Database& banco, db::Transaction& transacao, const QVariant& itemParcela);
// The cheque row of the title with its issuer into `d` (numero, numeroNf, dtVencimentoTitulo, emitente
// and the billing address); false when the title is not found.
bool leTitulo(db::Database& banco, db::Transaction& transacao, const QVariant& cheque, Dados& d);

} // namespace carta_boleto
