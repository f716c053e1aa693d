#include "ForaDeUso.h"

ForaDeUso::~ForaDeUso() {
    Libera();
}

void ForaDeUso::Tira(db::ShutdownMode modo) {
    try {
        services_.Shutdown(banco_, modo);
    } catch (const db::DatabaseInUse&) {
        throw;
    } catch (const db::DbError& e) {
        throw db::DbError("Não foi possível tirar o banco de dados de uso para a restauração; nada foi "
                          "restaurado:\r" +
                              e.message(),
                          e.sqlCode(), e.gdsCode(), e.sqlState());
    }
    ativo_ = true;
}

QString ForaDeUso::Libera() {
    if (!ativo_) return {};
    ativo_ = false;
    try {
        services_.Online(banco_);
    } catch (const db::DbError& e) {
        return "Não foi possível liberar o banco de dados para uso novamente: " + e.message();
    }
    return {};
}
