#pragma once

#include "Database.h"
#include "Query.h"
#include "RotinasU.h"
#include "TimerList.h"
#include "Transaction.h"
#include "UpdateSql.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

// Controla_Transacao's actions with the program's values.
enum class TransactionAction {
    Commit = 1,
    Rollback = 2,
    CommitRetaining = 3,
    RollbackRetaining = 4,
    RollbackClose = 5
};

class TForm;

// The data module: the connections, the transactions shared between windows, the scratch and lookup
// queries, key generation, the configuration items and the timed checks (appointments, requests).
// One instance, Modulo, for the whole run.
class TModulo : public QObject {
    Q_OBJECT
public:
    explicit TModulo(QObject* parent = nullptr);
    ~TModulo() override;

    // Connections
    db::Database Conect;
    db::Database ConectCEP;
    db::Database DB_Atualiza;
    static db::ConnectParams connectParams(const QString& database);

    // Shared transactions on Conect, by role
    db::Transaction Transaction{&Conect};
    db::Transaction Transaction_parcelas{&Conect};
    db::Transaction Transaction_compras{&Conect};
    db::Transaction Transaction_acessos{&Conect};
    db::Transaction Transaction_timer{&Conect};
    db::Transaction Transaction_menu{&Conect};
    db::Transaction ibtFiltroSimples{&Conect};
    db::Transaction ibtDescricaoCampo{&Conect};
    db::Transaction ibtCep{&ConectCEP};
    db::Transaction ibtAtualiza{&DB_Atualiza};

    // Queries
    db::Query QGeraChave{&Conect, &Transaction};
    db::Query QAux{&Conect, &Transaction};
    db::Query QAux1{&Conect, &Transaction};
    db::Query qryConfig{&Conect, &Transaction};
    db::UpdateSql upConfig;
    db::Query qryPermissao{&Conect, &Transaction};
    db::Query qrygrupopermissao{&Conect, &Transaction};
    db::Query qryConfigAgenda{&Conect, &Transaction};
    db::Query QUlt_Script{&Conect, &Transaction};
    db::Query qryFiltroSimples{&Conect, &ibtFiltroSimples};
    db::UpdateSql upFiltroSimples;
    db::Query qryDescricaoCampo{&Conect, &ibtDescricaoCampo};
    db::Query qryCep{&ConectCEP, &ibtCep};
    db::Query QRY_ACESSOS{&Conect, &Transaction_acessos};
    db::UpdateSql UP_ACESSOS;
    db::Query Qry_Hist_Cadastro{&Conect, &Transaction_acessos};
    db::UpdateSql Up_Hist_Cadastro;
    // Requests of the timed checks
    db::Query QryPendencia{&Conect, &Transaction_timer};
    db::Query QryPendencia_Retorno{&Conect, &Transaction_timer};

    // Timed checks, on the user-interface thread, as the logged-in user. The list is off from the start;
    // the main window switches it on after a successful login and off at a logoff and at its close.
    TimerList RxTimerList1;
    TimedEvent AGENDA{&RxTimerList1, 30000, [this] { AGENDATimer(); }};
    TimedEvent SOLICITACAO{&RxTimerList1, 60000, [this] { SOLICITACAOTimer(); }};
    TimedEvent SOLICITACAO_REALIZADA{&RxTimerList1, 60000, [this] { SOLICITACAO_REALIZADATimer(); }};

    // Alarmed, not done appointments of the user due before now + PERIODO: asks and opens the list.
    void AGENDATimer();
    // Requests newly addressed to the user: asks, opens the list on "Sim", marks them received.
    void SOLICITACAOTimer();
    // The user's requests that were carried out: asks, opens the list on "Sim", marks them confirmed.
    void SOLICITACAO_REALIZADATimer();
    // Contacts with a birthday from this month to the month DIAS_ANTEC days ahead (when LEMB_ANIV is "S").
    void Verifica_Aniversariantes();

    // The AGENDA interval after the login: PERIODO minutes; zero, less or missing keeps 30 seconds.
    void setAgendaPeriod(double minutes);
    // The moment up to which alarms count: now plus the period (fractions of a minute kept).
    static QDateTime agendaAlarmLimit(const QDateTime& now, double minutes);

    // Set by the appointment list when it exists: receives the new list and its fixed filter.
    static inline std::function<void(TForm* list, const QString& filtroFixo)> agendaListSetup;
    // Set by the request lists when they exist: receives the new list, its main query text and the
    // value of :data (:LOG is Cod_Usuario). The list opens its query; the check marks the rows.
    static inline std::function<void(TForm* list, const QString& sql, const QDateTime& data)>
        requestListSetup;

    // The next value of a generator; only a generator name is accepted.
    int Gera_codigo(const QString& generator);
    QString Le_Config(const QString& item, const QString& defaultValue);
    // A setting the user saves (its window's action answers for it): a row added or changed is a change.
    bool Grava_Config(const QString& item, const QString& value);
    // A setting the program keeps for itself (the main window's panels, the last automatic backup): written
    // for no window, on a transaction of the program's own.
    void Grava_Config_Programa(const QString& item, const QString& value);
    void Controla_Transacao(db::Transaction& transaction, TransactionAction action);
    // Commits, starts again and commits keeping it open, so rows committed elsewhere are seen.
    void Renova_Transacao(db::Transaction& transaction);

    // Scratch queries: a caller gives its SQL, opens, reads; after closing, the text is cleared.
    void FechaAux(db::Query& q);

private:
    struct RequestCheck;
    void runRequestCheck(const RequestCheck& check);
    // Shows a database error of a timed check; its event stays off.
    void timedCheckFailed(const std::exception& e);

    HolidayLookup previousHolidayLookup_;
};

// The one data module of the program.
inline TModulo* Modulo = nullptr;
