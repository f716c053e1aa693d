#pragma once

#include "Money.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

namespace db {
class Database;
class Transaction;
} // namespace db

// The two IOF rates a new borderô takes from the settings by its client's tax regime.
struct BorderoIof {
    enum class Escolha { Taxas, PessoaFisica, Nenhuma };
    Escolha escolha = Escolha::Nenhuma;
    db::Money iof;
    db::Money iofAdic;

    // "LR"/"LP" the company pair, "SN" the Simples pair, "PR" the rural producer's, "PL" the person's;
    // "PF" is refused; any other regime leaves the rates. `config` is the settings row (may be empty).
    static BorderoIof escolhe(const QString& regime, db::Query& config);
};

// The rates a new borderô copies from its contract and the settings.
struct BorderoTaxas {
    db::Money txCompra;
    QString tipoJuros;
    int diasFlt = 0;
    db::Money txAdvalorem;
    BorderoIof iof;
};

// Totals of a contract's purchased titles that are still open up to a date.
struct BorderoTotais {
    db::Money valor;
    int quantidade = 0;
};

// One open borderô and the rows read with it, all through the borderô editor's transaction: the
// borderô row (the editor's record query), its contract with the client, the settings row with the
// contracted company, its titles with their cheque and issuer, the cheque row of a title, the consumed
// contract items, the payment forms and the reminders. The windows the editor opens (title editor,
// payment-form editor, prints) work on these datasets; a post of a title runs the duplicate-cheque check
// and takes the borderô's key and a new code, then `tituloGravado` tells the editor.
class BorderoSessao : public QObject {
    Q_OBJECT
public:
    BorderoSessao(db::Database& banco, db::Transaction& transacao, db::Query& bordero,
                  QObject* parent = nullptr);
    ~BorderoSessao() override;

    db::Database& Banco() { return banco_; }
    db::Transaction& Transacao() { return transacao_; }
    // The borderô row (TBL_BORDERO, the editor's record query).
    db::Query& Bordero() { return bordero_; }

    // Contract and its client (CODIGO_CLI, NOME, ... ENQUADRAMENTO_FISCAL); read only.
    db::Query qryContrato;
    // Settings row 1 with the contracted company (NOME, NOME_FANTASIA, CGC, CIDADE, CONTATO) and its first
    // representative's NOME_REP; read only.
    db::Query qryConfig;
    // Titles of the borderô with the cheque (BANCO, NUMERO, SITUACAO, DTBAIXA, STATUS, SEMFUNDO,
    // NUMERO_NF) and issuer (NOME_EMITENTE, CGC, CPF, TIPOPESSOA); writes TBL_BORDERO_ITENS.
    db::Query qryTitulos;
    db::UpdateSql upTitulos{"TBL_BORDERO_ITENS", {"CODIGO"}};
    // The cheque row of a title (TBL_CHEQUE by CODIGO); writable.
    db::Query qryCheque;
    db::UpdateSql upCheque{"TBL_CHEQUE", {"CODIGO"}};
    // Contract items consumed by the borderô; writable.
    db::Query qryItens;
    db::UpdateSql upItens{"TBL_CONTRATO_FAC_ITENS", {"CODIGO"}};
    // Payment forms of the borderô with the account's DESCRICAO; writes TBL_BORDERO_FORMASPAG.
    db::Query qryFormas;
    db::UpdateSql upFormas{"TBL_BORDERO_FORMASPAG", {"CODIGO"}};

    // The borderô's key (0 while new), contract (0 when none), carteira and state.
    int Codigo();
    int Contrato();
    // VALIDADO as last read.
    bool Validado();
    // VALIDADO as stored now, the borderô's row locked until the next commit: a validation made on
    // another workstation counts, and none can be made before the change that follows is committed.
    bool Validado_Gravado();
    // Before the post of a new title or form: a borderô validated as stored aborts it with the message.
    void Recusa_Insercao_Validado();

    // Reads the contract row (closed for an invalid or 0 key); true when the contract was found.
    bool Le_Contrato(const QVariant& contrato);
    void Le_Config();
    // The settings' per-title expense (TX_CONSULTASERASA); 0 without settings.
    db::Money Despesa_Titulo();
    // The rates a new borderô takes from the contract row and the settings row as read.
    BorderoTaxas Taxas_Novo();

    // Re-reads the borderô's datasets (key 0: empty).
    void Abre_Titulos();
    void Abre_Itens();
    void Abre_Formas();
    // Selects the title by CODIGO; false when it is not among the titles.
    bool Seleciona_Titulo(const QVariant& codigo);
    // The current title's CODIGO; invalid without one.
    QVariant Titulo_Atual();
    // Appends a title row with the borderô's defaults (rates, base date, float days, carteira, kind,
    // expense, pending computation, collection route).
    void Novo_Titulo();
    // Opens qryCheque on the cheque of the current title (or the given one).
    void Abre_Cheque(const QVariant& cheque = QVariant());

    // The borderô already holds a title of the cheque.
    bool Cheque_Inserido(int cheque);
    // Each title row carries what this window last read or wrote of its title (value and due date): read
    // with the titles, copied by the title editor when its number is typed, read again after this window's
    // own repurchase or extension. Saving the row reads the title under a lock and compares. Changed since
    // on another workstation, the save stops with a message; a stored row is read again as stored first,
    // what was typed in it kept. A row not computed yet takes the title's figures of now, to be computed on
    // them; a computed one keeps its purchase (a computed purchase is never priced again by a save).
    void Titulo_Copiado(db::Money valor, const QDate& vencimento);
    static QString Msg_Titulo_Mudou(const QString& numero, const QString& mudancas);
    static QString Msg_Titulo_Mudou_Fora(const QString& numero, const QString& mudancas);
    // "o vencimento passou de 10/02/2027 para 10/03/2027"
    static QString Msg_Mudanca(const QString& oque, const QString& antes, const QString& depois);
    // Saving a new title the client bought back (from borderô `bordero`, 0 when none is known): the clerk
    // is asked first, and the title is open again once bought.
    static QString Msg_Comprar_De_Novo(const QString& numero, int bordero);
    // What of the contract's running account and of the title row's history refers to the title row (an
    // extension, a repurchase), and what to do before it is deleted; empty when nothing does.
    QString Msg_Titulo_Lancado(const QVariant& titulo);
    // Reads the current title row again as stored, with its title's figures, keeping what was typed in it
    // and not saved (the title's dates excepted: they follow the title); a row in edit stays in edit. False
    // (and the row left as it is) when the row is no longer stored.
    bool Rele_Titulo();
    // A slip was made from the title; with `vigente`, one not cancelled.
    bool Tem_Boleto(const QVariant& titulo, bool vigente = false);
    // Open titles of every borderô of the contract whose expected date is up to `limite`.
    BorderoTotais Totais_Contrato(int contrato, const QDateTime& limite);
    // Codes of the contract items tied to the borderô.
    QStringList Itens_Vinculados();
    // Ties (bordero > 0) the contract item when it is still free (in no borderô, without a movement) or
    // already this borderô's, or unties it (0) when it is still this borderô's; false when the item as
    // stored now is not so (or is gone) and was left as it is.
    bool Vincula_Item(const QVariant& item, int bordero);

    void Commit();

    static inline const QString kMsgChequeInserido = QString::fromUtf8("Cheque já inserido neste Bordero");

signals:
    // A title was posted (new or changed); its CODIGO.
    void tituloGravado(int codigo);

private:
    void antesDeGravarTitulo();
    void recusaTituloMudado();
    // A new title the client bought back is bought again only when the clerk says so.
    void confirmaCompraDeNovo();

    int chequeConfirmado_ = 0;

    db::Database& banco_;
    db::Transaction& transacao_;
    db::Query& bordero_;
};
