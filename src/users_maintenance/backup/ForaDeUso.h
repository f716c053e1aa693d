#pragma once

#include "Services.h"

#include <QString>

// The database taken out of use for a restore, so nobody attaches while its file may be replaced, and
// put back in use afterwards, whichever file is then in place. The two restore windows go through it.
class ForaDeUso {
public:
    ForaDeUso(db::Services services, QString banco)
        : services_(std::move(services)), banco_(std::move(banco)) {}
    // Put back in use when left taken out (an error it meets then is lost: call Libera first).
    ~ForaDeUso();
    ForaDeUso(const ForaDeUso&) = delete;
    ForaDeUso& operator=(const ForaDeUso&) = delete;

    // Takes the database out of use as far as `modo` says. Throws db::DatabaseInUse while another
    // workstation stays attached, db::DbError saying nothing was restored on any other refusal.
    void Tira(db::ShutdownMode modo);
    // The restored database took the old one's place: it is in use as any new database.
    void Substituido() { ativo_ = false; }
    // Puts the database back in use when it was taken out; the reason it could not be, empty when it was
    // or nothing had to be done.
    QString Libera();

private:
    db::Services services_;
    QString banco_;
    bool ativo_ = false;
};
