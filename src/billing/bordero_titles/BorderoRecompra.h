#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>

namespace db {
class Database;
}

// What the charges dialog handed back: the charges and the new dates (invalid when not given), and the
// forecast settlement it counted from (none: not checked).
struct EncargosTitulo {
    db::Money valor;
    QDate novoVencimento;
    QDate novaPrevBaixa;
    QString observacao;
    std::optional<QDate> prevBaixaOrigem;
    bool algumaData() const { return novoVencimento.isValid() || novaPrevBaixa.isValid(); }
    bool ambasDatas() const { return novoVencimento.isValid() && novaPrevBaixa.isValid(); }
};

// A repurchase or an extension refused on the rows as stored (a movement, a title gone or already changed
// by another workstation); its text is the user's message.
class RecusaRecompra : public std::runtime_error {
public:
    explicit RecusaRecompra(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

// The title row's forecast settlement is no longer the one the charges counted from: nothing was written.
class PrevisaoMudou : public RecusaRecompra {
public:
    using RecusaRecompra::RecusaRecompra;
};

// Writes the repurchase, its undo and the extension of a borderô title row: the contract items of the
// repurchased value and of the charges, the title row's state and dates, the borderô title row's dates and
// the history row, each action in one transaction of its own (all or nothing).
class BorderoRecompra {
public:
    explicit BorderoRecompra(db::Database& banco) : banco_(banco) {}

    // What an action wrote: the last contract item, the contract and the title row's dates after it.
    struct Resultado {
        int item = 0;
        int contrato = 0;
        QDate vencimento;
        QDate prevBaixa;
        QString mensagem; // the user's message, also the title's DESCRICAO_STATUS with "!!!"
    };

    // The borderô title row and its title as stored now, read under the title's lock (released at once).
    struct Gravado {
        int movimento = 0; // the row's movement group (0: none)
        QString numero;
        QString status; // the title's
        QDate vencimento;
        QDate prevBaixa; // the row's forecast settlement, which the charges count from
    };
    // A row gone, or whose title another borderô bought again since, throws.
    Gravado Le(int tituloBordero);

    // Each refuses a row gone or no longer holding its title, and a forecast other than the charges'.
    Resultado Recompra(int tituloBordero, const EncargosTitulo& encargos);
    void Desfaz_Recompra(int tituloBordero);
    // Nothing given (no charges and no date): nothing is written and the result is empty.
    std::optional<Resultado> Prorroga(int tituloBordero, const EncargosTitulo& encargos);

    static QString Msg_Comprado_De_Novo(const QString& numero, int bordero);
    // `acao`: "a prorrogação" or "a recompra".
    static QString Msg_Previsao_Mudou(const QString& numero, const QDate& antes, const QDate& agora,
                                      const QString& acao);

    static inline const QString kMsgMovimento = QString::fromUtf8(
        "Este Título não pode ser alterado pois possui uma movimentação financeira gerada, primeiro exclua a "
        "movimentação em (Movimentação Financeira Geradas) para depois alterar este Título!!!");
    static inline const QString kMsgTituloSumiu =
        QString::fromUtf8("Título não encontrado, ele pode ter sido excluído por outra estação!");
    static inline const QString kMsgJaRecomprado = QString::fromUtf8("Este título já foi recomprado!");
    static inline const QString kMsgNaoRecomprado = QString::fromUtf8("Este título não está recomprado!");
    static inline const QString kMsgDesfeito =
        QString::fromUtf8("Desfeito a recompra do Título, o título agora está em aberto!!!");

private:
    db::Database& banco_;
};
