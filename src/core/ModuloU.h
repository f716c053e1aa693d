#pragma once

#include "Database.h"
#include "Query.h"
#include "Transaction.h"
#include "UpdateSql.h"

#include <QObject>
#include <QString>

// The data module: the connections, the transactions shared between windows, the scratch and lookup
// queries, key generation and the configuration items. One instance, Modulo, for the whole run.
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

    // The next value of a generator; only a generator name is accepted.
    int Gera_codigo(const QString& generator);
    QString Le_Config(const QString& item, const QString& defaultValue);
    bool Grava_Config(const QString& item, const QString& value);
    void Controla_Transacao(db::Transaction& transaction, int code);
    // Commits, starts again and commits keeping it open, so rows committed elsewhere are seen.
    void Renova_Transacao(db::Transaction& transaction);

    // Scratch queries: a caller gives its SQL, opens, reads; after closing, the text is cleared.
    void FechaAux(db::Query& q);
};

// The one data module of the program.
inline TModulo* Modulo = nullptr;
