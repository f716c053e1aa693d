#include "ForaDeUso.h"

ForaDeUso::~ForaDeUso() {
    Libera();
}

void ForaDeUso::Tira(db::ShutdownMode modo) {
    const bool marcou = !marca_.Held() && services_.ReachesFiles();
    if (marcou && marca_.Place(db::Services::OutOfUseMark(banco_), {{db::Services::kOutOfUseWhat, oQue_}}) ==
                      db::WorkMark::Placing::HeldElsewhere)
        throw db::DbError("O banco de dados já está fora de uso por outra restauração em andamento; nada foi "
                          "restaurado.");
    try {
        services_.Shutdown(banco_, modo);
    } catch (const db::DbError& e) {
        if (marcou && !ativo_) marca_.Remove();
        if (dynamic_cast<const db::DatabaseInUse*>(&e)) throw;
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
