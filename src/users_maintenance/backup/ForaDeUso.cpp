/*
 * Shuts a database for a restore and brings it back online, with a mark beside it for as long as
 * that lasts. Tira places the mark before the shutdown, so a kill in between still leaves a trace
 * for Conclui_Interrompida. ativo_ tells whether an online call is still owed; Substituido cancels
 * it and Libera makes it.
 */
#include "ForaDeUso.h"

#include <ibase.h>

ForaDeUso::~ForaDeUso() {
    Libera();
}

QString ForaDeUso::Conclui_Interrompida(db::Services services, const QString& banco) {
    if (!services.ReachesFiles()) return {};
    try {
        return services.Recover(banco);
    } catch (const db::DbError& e) {
        throw db::DbError(
            "O banco de dados ficou fora de uso por uma restauração interrompida e não foi possível "
            "liberá-lo para uso novamente; nada foi restaurado:\r" +
                e.message(),
            e.sqlCode(), e.gdsCode(), e.sqlState());
    }
}

void ForaDeUso::Tira(db::ShutdownMode modo) {
    // True only for the call that places the mark: Tira(Full) after Tira(Single) finds it held and
    // goes straight to the shutdown.
    const bool marcou = !marca_.Held() && services_.ReachesFiles();
    if (marcou) {
        const QMap<QString, QString> valores{{db::Services::kOutOfUseWhat, oQue_}};
        db::WorkMark::Placing colocada = marca_.Place(db::Services::OutOfUseMark(banco_), valores);
        // The mark a killed restore left: its work is put right before the mark is taken.
        for (int vez = 0; colocada == db::WorkMark::Placing::LeftBehind && vez < 2; ++vez) {
            // At most two repairs, each followed by a new try; a mark still left behind then
            // counts as a refusal.
            Conclui_Interrompida(services_, banco_);
            colocada = marca_.Place(db::Services::OutOfUseMark(banco_), valores);
        }
        if (colocada == db::WorkMark::Placing::HeldElsewhere || colocada == db::WorkMark::Placing::LeftBehind)
            throw db::DbError(
                "O banco de dados já está fora de uso por outra restauração em andamento; nada foi "
                "restaurado.");
    }
    try {
        services_.Shutdown(banco_, modo);
    } catch (const db::DbError& e) {
        // If an earlier call already shut the database, the mark must stay until Libera.
        if (marcou && !ativo_) marca_.Remove();
        // Rethrown as it is, so the caller can still catch it by its own type.
        if (dynamic_cast<const db::DatabaseInUse*>(&e)) throw;
        // Taken out of use already, by work this program did not start.
        if (e.gdsCode() == isc_bad_shutdown_mode)
            throw db::DbError(
                "O banco de dados já está fora de uso por outra manutenção (uma restauração de "
                "backup em outra máquina, por exemplo); nada foi restaurado. Aguarde o fim dela e "
                "tente de novo.",
                e.sqlCode(), e.gdsCode(), e.sqlState());
        throw db::DbError("Não foi possível tirar o banco de dados de uso para a restauração; nada foi "
                          "restaurado:\r" +
                              e.message(),
                          e.sqlCode(), e.gdsCode(), e.sqlState());
    }
    ativo_ = true;
}

void ForaDeUso::Substituido() {
    ativo_ = false;
    marca_.Remove();
}

QString ForaDeUso::Libera() {
    if (!ativo_) {
        marca_.Remove();
        return {};
    }
    // Cleared before the attempt, so the destructor does not repeat a failed one.
    ativo_ = false;
    try {
        services_.Online(banco_);
    } catch (const db::DbError& e) {
        // The mark stays: the next start tries again.
        marca_.Release();
        return "Não foi possível liberar o banco de dados para uso novamente: " + e.message();
    }
    marca_.Remove();
    return {};
}
