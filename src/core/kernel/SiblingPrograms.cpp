/*
 * Hands a job to a separate program in two steps that share no state here. gravaSolicitacao writes
 * the request into row 1 of TBL_TEMP_NFE and commits it, then inicia starts the program with the
 * fixed token. The command line carries nothing of the request, so the caller has to write the row
 * before it starts the program. The Partida that inicia returns can go straight to avisaFalha,
 * which stays silent after a good start.
 */
#include "SiblingPrograms.h"

#include "Database.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "OsServices.h"
#include "Prompter.h"
#include "Query.h"
#include "Transaction.h"

#include <QDir>
#include <QStringList>

namespace sibling {

QList<Coluna> colunasIdentidade() {
    return {{"NOME_SISTEMA", Nome_Sistema},
            {"NOME_SISTEMA_CURTO", Nome_Sistema_Curto},
            {"EMPRESA_DESENV", Empresa_Desenv},
            {"SITE_DESENV", Site_Desenv},
            {"EMAIL_DESENV", Email_Desenv}};
}

bool gravaSolicitacao(db::Database* database, db::Transaction* transaction, const QString& menu,
                      const QList<Coluna>& colunas, SeFaltar seFaltar) {
    // what the caller wrote is committed first: the sibling program sees it
    if (transaction && transaction->InTransaction()) transaction->CommitRetaining();
    // the hand-off row is the program's own, whatever the window's rights
    db::Transaction propria(database);
    propria.setProgramOwn(true);
    transaction = &propria;
    // MENU_ACESSO comes first, so the SET list is never empty even without further columns. A
    // caller that repeats it in colunas puts the name into the statement twice.
    QList<Coluna> todas{{"MENU_ACESSO", menu}};
    todas += colunas;
    QStringList sets;
    for (const Coluna& c : todas)
        sets << c.first + " = :" + c.first;

    db::Query q(database, transaction);
    q.setSQL("update TBL_TEMP_NFE set " + sets.join(", ") + "\nwhere CODIGO = 1");
    for (const Coluna& c : todas)
        q.ParamByName(c.first).setValue(c.second);
    q.ExecSQL();
    // No affected row means row 1 does not exist. Recusa leaves before the commit, with nothing
    // changed in the table, though the caller's own transaction has already been committed
    // retaining.
    if (q.RowsAffected() == 0) {
        if (seFaltar == SeFaltar::Recusa) return false;
        QStringList nomes{"CODIGO"}, valores{"1"};
        for (const Coluna& c : todas) {
            nomes << c.first;
            valores << ":" + c.first;
        }
        db::Query ins(database, transaction);
        ins.setSQL("insert into TBL_TEMP_NFE (" + nomes.join(", ") + ")\nvalues (" + valores.join(", ") +
                   ")");
        for (const Coluna& c : todas)
            ins.ParamByName(c.first).setValue(c.second);
        ins.ExecSQL();
    }
    // Both the update and the insert end here. An exception above skips this commit and reaches
    // the caller.
    propria.Commit();
    return true;
}

Partida inicia(const QString& programa, Modo modo) {
    os::OsServices& sistema = os::OsServices::current();
    const QString pasta = sistema.programFolder();
    Partida p;
    if (modo == Modo::Mantido) {
        // This mode gets the full path inside the program folder, while the detached start below
        // passes the bare name and gives the folder separately.
        const os::OsServices::KeptProcess k =
            sistema.startKept(QDir(pasta).filePath(programa), {kToken}, pasta);
        p.estado = k ? Partida::Iniciado : (k.missing ? Partida::Ausente : Partida::Falhou);
        p.erro = k.outcome.error;
        p.processo = k.id;
        return p;
    }
    const os::OsServices::Outcome o = sistema.startDetached(programa, {kToken}, pasta);
    if (o) {
        p.estado = Partida::Iniciado;
        return p;
    }
    p.erro = o.error;
    // The seam tells a program it cannot find from one that fails to start by its message.
    const bool ausente = o.error == QStringLiteral("O programa \"%1\" não foi encontrado.").arg(programa);
    // The whole sentence has to match, program name included. If its wording changed in one place
    // only, a missing program would count as Falhou and avisaFalha would show the general text.
    p.estado = ausente ? Partida::Ausente : Partida::Falhou;
    return p;
}

void avisaFalha(const Partida& partida, const QString& programa) {
    if (partida.estado == Partida::Iniciado) return;
    if (partida.estado == Partida::Ausente)
        Mensagem("O programa " + programa + " não foi encontrado na pasta " +
                     QDir::toNativeSeparators(os::OsServices::current().programFolder()) + ".",
                 MessageKind::Alerta);
    else
        mensagemSimples(kErroExecucao);
}

void mensagemSimples(const QString& texto) {
    ui::Prompt p;
    p.title = Nome_Sistema_Curto;
    p.text = texto;
    p.icon = ui::PromptIcon::None;
    ui::Prompter::current().ask(p);
}

} // namespace sibling
