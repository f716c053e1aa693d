#pragma once

#include "Services.h"
#include "WorkMark.h"

#include <QString>

// The database taken out of use for a restore, so nobody attaches while its file may be replaced, and
// put back in use afterwards, whichever file is then in place. The two restore windows go through it.
// Where this machine reaches the database's files a mark beside it says, meanwhile, what took it out of
// use: a start after a kill puts it back in use (Services::Recover).
class ForaDeUso {
public:
    // `oQue` names the work in the user's words ("a restauração do backup X").
    ForaDeUso(db::Services services, QString banco, QString oQue)
        : services_(std::move(services)), banco_(std::move(banco)), oQue_(std::move(oQue)) {}
    // Put back in use when left taken out (an error it meets then is lost: call Libera first).
    ~ForaDeUso();
    ForaDeUso(const ForaDeUso&) = delete;
    ForaDeUso& operator=(const ForaDeUso&) = delete;

    // Puts right, before a restore begins, what a restore killed earlier left on the database whose files
    // this machine reaches (Services::Recover): what the user is told, empty when nothing was left.
    // Throws db::DbError saying nothing was restored when the database cannot be put back in use.
    static QString Conclui_Interrompida(db::Services services, const QString& banco);
    // Takes the database out of use as far as `modo` says (what a killed restore left put right first).
    // Throws db::DatabaseInUse while another workstation stays attached, db::DbError saying nothing was
    // restored on any other refusal.
    void Tira(db::ShutdownMode modo);
    // The restored database took the old one's place: it is in use as any new database.
    void Substituido();
    // Puts the database back in use when it was taken out; the reason it could not be, empty when it was
    // or nothing had to be done.
    QString Libera();

private:
    db::Services services_;
    QString banco_;
    QString oQue_;
    bool ativo_ = false;
    db::WorkMark marca_;
};
