#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Database;
class Transaction;
} // namespace db

// The numbered one-time data routines that bring rows written by older versions into the form the
// program expects. A routine whose row exists in TBL_SCRIPS_EXECROTINAS is skipped; a routine runs
// on one transaction together with its row, inserted first, so it is done entirely and once, or not
// at all. No user interface: the window follows the label and progress callbacks.
class RotinasUnicas {
public:
    struct Rotina {
        int numero;
        const char* descricao; // TBL_SCRIPS_EXECROTINAS.DESCRICAO
    };
    // The routines in the order they run.
    static const std::vector<Rotina>& Rotinas();

    explicit RotinasUnicas(db::Database* database);

    // The kind flags (TP_ columns) a contact of the category carries; none for 0 and below, those
    // of category 1 above 8.
    static const QStringList& Tipos_Contato(int categoria);

    // The label naming the running step.
    std::function<void(const QString& rotulo)> onRotulo;
    // Rows walked so far of `total` (1, 2, 3 ...; called with 0 when a walk begins).
    std::function<void(int posicao, int total)> onProgresso;

    // Whether the routine's row exists.
    bool Executada(int numero);
    // Runs the routine with its row unless the row exists or another workstation writes it first;
    // true when it ran here. A database error rolls the routine back and goes on to the caller.
    bool Executa(int numero);

private:
    void rotulo(const QString& texto);
    void progresso(int posicao, int total);

    void Rotina1(db::Transaction& t);
    void Rotina2(db::Transaction& t);
    void Rotina3(db::Transaction& t);
    void Rotina5(db::Transaction& t);
    void Rotina6(db::Transaction& t);
    void Rotina7(db::Transaction& t);
    void Rotina9(db::Transaction& t);
    void Rotina10(db::Transaction& t);
    void Rotina11(db::Transaction& t);
    void Rotina12(db::Transaction& t);
    void Rotina13(db::Transaction& t);

    struct Documento;
    void Descontos_Grupos(db::Transaction& t, const Documento& doc);
    void Reescreve(db::Transaction& t, const QString& tabela);

    db::Database* database_;
};
