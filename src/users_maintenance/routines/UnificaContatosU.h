#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <utility>
#include <vector>

namespace db {
class Database;
class Transaction;
} // namespace db

// Moves the rows of an old registry table (mechanics, suppliers) into contacts of one category and
// points the referring columns at the contacts: the old foreign keys go, the new ones come, the old
// table is dropped and the configuration marker is set, in this order and with resumable steps.
//
// A second workstation starting the same migration while one runs is refused at once. Contacts are made
// first and committed (a later run finds them by name). The old constraints are dropped, then every
// referring row is re-pointed and the old table dropped in one transaction; when that fails the old
// constraints are put back, so the old layout stays as it was. The new constraints and the marker come
// last, together. Each schema step looks in the system tables and is skipped when its effect is already
// there, so a run stopped anywhere finishes when run again and no row is re-pointed twice.
class UnificaContatos {
public:
    // A column pointing to the old table.
    struct Referencia {
        QString tabela;     // e.g. TBL_OS
        QString coluna;     // e.g. CHMECANICO
        QString fkAntiga;   // constraint to the old table
        QString fkNova;     // constraint to TBL_CLIENTE
        QString apagando;   // step text of the drop
        QString corrigindo; // step text of a row, followed by its key
        QString criando;    // step text of the new constraint
    };
    struct Migracao {
        QString marcador;     // TBL_CONFIG item
        QString tabelaAntiga; // e.g. TBL_MECANICO
        int categoria = 0;    // CH_COD_CATEG of the contacts
        QString inserindo;    // step text of an old row, followed by its key
        QString apagandoTabela;
        std::vector<Referencia> referencias;
        // The contact's columns from the old row (column names upper case): NOME and NOME_FANTASIA
        // at least. CODIGO, DATACAD, CH_COD_CATEG, CH_COD_USUARIO and the kind flags are added here.
        std::function<std::vector<std::pair<QString, QVariant>>(const QVariantMap& antigo)> contato;
        // Start of the message when referring rows point to missing old rows.
        QString inexistentes;
    };

    UnificaContatos(db::Database* database, Migracao migracao);

    // Refusals of a run: another workstation runs it now, or finished it since the marker was read.
    static const QString kEmExecucao;
    static const QString kJaExecutada;

    // Text of the running step.
    std::function<void(const QString& texto)> onRotulo;

    // Whether the marker is "1".
    bool Executada();
    // Runs the migration. Throws std::runtime_error with the user's message (rows pointing to missing
    // old rows, another workstation's run: nothing changed) and db::DbError for a database error.
    void Executa();
    // The contact of an old row: the first contact of the category whose NOME_FANTASIA is the row's
    // NOME, made when there is none. `antigo` is the row when the caller holds it already.
    int Contato(db::Transaction& t, int chaveAntiga, const QVariantMap* antigo = nullptr);

    // Whether a table or constraint exists.
    bool ExisteTabela(db::Transaction& t, const QString& nome);
    bool ExisteRestricao(db::Transaction& t, const QString& nome);

private:
    void rotulo(const QString& texto);
    // Takes turn 1 or 2 of a run on `t`, held until `t` ends; refuses while another workstation holds it.
    void tomaVez(db::Transaction& t, int vez);
    void verificaReferencias(db::Transaction& t);
    void criaContatos();
    void apagaRestricoesAntigas();
    void repontaLinhas();
    void restauraRestricoesAntigas();
    void criaRestricoesNovas();

    db::Database* database_;
    Migracao m_;
    QHash<QString, int> porNome_; // contacts found or made, by name
    QHash<int, int> contatoDe_;   // old key -> contact key
};
