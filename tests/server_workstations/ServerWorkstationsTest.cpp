#include "QtPrinters.h"
#include "ServerFixture.h"

#include "GlobaisU.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>

using WS = WorkstationProcess;

namespace {
// The row is still there: the save is refused as a change made on another workstation, with the offer to
// reload it (not taken here).
const QString kAlteradoEmOutraEstacao = "alterado em outra estação";
} // namespace

class ServerWorkstationsTest : public ServerTest {};

// Waits on the save that detects a row changed by another workstation since it was read (the update
// of the changed columns checks their old values, and a save touching no row of a record still stored
// says it was changed elsewhere). Until then the second save overwrites the first.
TEST_F(ServerWorkstationsTest, SecondSaveOfTheSameRecordIsRefused) {
    exec("INSERT INTO TBL_REGISTRO (CODIGO, NOME, CIDADE) VALUES (1, 'ANA', 'RECIFE')");
    auto a = workstation();
    auto b = workstation();
    a->run("open 1");
    b->run("open 1");
    a->run("type NOME BRUNO");
    b->run("type NOME CARLA");
    b->run("type CIDADE OLINDA");

    const QStringList first = a->run("save");
    EXPECT_EQ(WS::with(first, "MSG"), QStringList());
    EXPECT_EQ(WS::last(first, "STATE"), "browse");

    const QStringList second = b->run("save");
    ASSERT_EQ(WS::with(second, "MSG").size(), 1) << second.join('\n').toStdString();
    EXPECT_TRUE(WS::last(second, "MSG").contains(kAlteradoEmOutraEstacao))
        << WS::last(second, "MSG").toStdString();
    EXPECT_EQ(WS::last(second, "STATE"), "edit");
    EXPECT_EQ(WS::last(second, "VALUES"), "CARLA|OLINDA");
    EXPECT_EQ(rows("select NOME, CIDADE from TBL_REGISTRO"), QStringList{"BRUNO|RECIFE"});
}

// Long texts and times are guarded as the short texts are.
TEST_F(ServerWorkstationsTest, SecondSaveOfALongTextOrATimeIsRefused) {
    exec("INSERT INTO TBL_REGISTRO (CODIGO, NOME, CIDADE, OBS, HORA) VALUES (1, 'ANA', 'RECIFE', 'LIDO', "
         "'08:00')");
    const struct {
        const char* field;
        const char* first;
        const char* second;
        const char* stored;
    } cases[] = {{"OBS", "FREIO GASTO", "EMBREAGEM", "FREIO GASTO"}, {"HORA", "10:30", "11:45", "10:30:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto a = workstation();
        auto b = workstation();
        a->run("open 1");
        b->run("open 1");
        a->run(QString("type %1 %2").arg(c.field, c.first));
        b->run(QString("type %1 %2").arg(c.field, c.second));

        const QStringList first = a->run("save");
        EXPECT_EQ(WS::with(first, "MSG"), QStringList()) << first.join('\n').toStdString();
        EXPECT_EQ(WS::last(first, "STATE"), "browse");
        const QStringList second = b->run("save");
        ASSERT_EQ(WS::with(second, "MSG").size(), 1) << second.join('\n').toStdString();
        EXPECT_TRUE(WS::last(second, "MSG").contains(kAlteradoEmOutraEstacao))
            << WS::last(second, "MSG").toStdString();
        EXPECT_EQ(WS::last(second, "STATE"), "edit");
        EXPECT_EQ(rows(QString("select %1 from TBL_REGISTRO").arg(c.field)), QStringList{c.stored});
    }
}

TEST_F(ServerWorkstationsTest, GeneratorKeysOfTwoWorkstationsInsertingAtOnce) {
    auto a = workstation();
    auto b = workstation();
    a->send("inserts 1000 A");
    b->send("inserts 1000 B");
    const QStringList ra = a->reply(600000);
    const QStringList rb = b->reply(600000);
    EXPECT_EQ(WS::with(ra, "ERROR"), QStringList());
    EXPECT_EQ(WS::with(rb, "ERROR"), QStringList());

    const QStringList keysA = WS::last(ra, "KEYS").split(',', Qt::SkipEmptyParts);
    const QStringList keysB = WS::last(rb, "KEYS").split(',', Qt::SkipEmptyParts);
    ASSERT_EQ(keysA.size(), 1000);
    ASSERT_EQ(keysB.size(), 1000);
    QSet<QString> saved(keysA.begin(), keysA.end());
    saved.unite(QSet<QString>(keysB.begin(), keysB.end()));
    EXPECT_EQ(saved.size(), 2000); // no key given twice

    const QStringList inDatabase = rows("select CODIGO from TBL_REGISTRO");
    EXPECT_EQ(QSet<QString>(inDatabase.begin(), inDatabase.end()), saved);
    EXPECT_EQ(rows("select count(*), count(distinct NOME) from TBL_REGISTRO where NOME starting 'A-'"),
              QStringList{"1000|1000"});
    EXPECT_EQ(rows("select count(*), count(distinct NOME) from TBL_REGISTRO where NOME starting 'B-'"),
              QStringList{"1000|1000"});
}

TEST_F(ServerWorkstationsTest, KilledWorkstationReleasesItsLocks) {
    exec("INSERT INTO TBL_REGISTRO (CODIGO, NOME, CIDADE) VALUES (900, 'ANA', 'RECIFE')");
    auto killed = workstation();
    auto other = workstation();

    // Saved before the kill: must survive it.
    const QStringList before = killed->run("inserts 3 SALVO");
    ASSERT_EQ(WS::last(before, "KEYS").split(',').size(), 3) << before.join('\n').toStdString();

    // Killed in the middle of a save: the row is written, not yet committed.
    killed->run("open 900");
    killed->run("type NOME PERDIDO");
    killed->run("hold");
    ASSERT_TRUE(killed->run("save").contains("HELD"));

    // The row is locked while the workstation lives: the other's save is refused and its values kept.
    other->run("open 900");
    other->run("type NOME BEATRIZ");
    const QStringList refused = other->run("save");
    EXPECT_EQ(WS::with(refused, "MSG"),
              QStringList{"O registro está sendo alterado em outra estação; tente novamente."})
        << refused.join('\n').toStdString();
    EXPECT_EQ(WS::last(refused, "STATE"), "edit");
    EXPECT_EQ(WS::last(refused, "VALUES"), "BEATRIZ|RECIFE");

    killed->kill();
    // The server notices the dropped connection and rolls its work back; the user saves again.
    QElapsedTimer timer;
    timer.start();
    QStringList retry;
    do {
        retry = other->run("save");
        if (WS::last(retry, "STATE") == "browse") break;
        QTest::qWait(250);
    } while (timer.elapsed() < 60000);
    EXPECT_EQ(WS::last(retry, "STATE"), "browse") << retry.join('\n').toStdString();
    EXPECT_EQ(rows("select NOME, CIDADE from TBL_REGISTRO where CODIGO = 900"),
              QStringList{"BEATRIZ|RECIFE"});
    EXPECT_EQ(rows("select NOME from TBL_REGISTRO where NOME starting 'SALVO' order by NOME"),
              (QStringList{"SALVO-1", "SALVO-2", "SALVO-3"}));
}

// Each user's timed checks see the rows the other workstation committed after they started.
TEST_F(ServerWorkstationsTest, TimedChecksSeeTheOtherWorkstationsRows) {
    exec("DELETE FROM TBL_CONFIG_AGENDA");
    exec("INSERT INTO TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) VALUES (1, 30, 'S')");
    exec("INSERT INTO TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) VALUES (2, 30, 'S')");
    auto ana = workstation(1);
    auto joao = workstation(2);
    EXPECT_EQ(WS::with(ana->run("timers"), "MSG"), QStringList());
    EXPECT_EQ(WS::with(joao->run("timers"), "MSG"), QStringList());

    // Ana books an appointment for João and sends him a request.
    ana->run("sql INSERT INTO TBL_AGENDA (TIPO, ASSUNTO, DT_INICIO, ALARME, DT_ALARME, REALIZADO, "
             "CH_COD_USUARIO) VALUES ('Compromisso', 'Revisão', current_timestamp, 'S', "
             "current_timestamp - 1, 'N', 2)");
    ana->run("sql INSERT INTO TBL_PENDENCIA (TIPO, DESCRICAO, DT_INICIO, DT_ALARME, ALARME, CH_COD_USUARIO, "
             "CH_COD_USUARIO_ENVIO, USUARIOS_TODOS, RECEBIDO, REALIZADO, REALIZADO_CONFIRMACAO) VALUES "
             "('Tarefa', 'Trocar óleo', current_timestamp, current_timestamp - 1, 'S', 1, 2, 'N', 'N', 'N', "
             "'N')");
    joao->run("answer Não");
    joao->run("answer Não");
    EXPECT_EQ(WS::with(joao->run("timers"), "MSG"),
              (QStringList{"Você possui compromissos pendentes! Deseja visualiza-los?",
                           "Você acaba de receber solicitações! Deseja visualiza-las?"}));
    EXPECT_EQ(WS::with(ana->run("timers"), "MSG"), QStringList());

    // The next check makes the request's mark durable; the open appointment is asked for again.
    joao->run("answer Não");
    EXPECT_EQ(WS::with(joao->run("timers"), "MSG"),
              QStringList{"Você possui compromissos pendentes! Deseja visualiza-los?"});

    // João carries the request out; Ana's check sees it.
    joao->run("sql UPDATE TBL_PENDENCIA SET REALIZADO = 'S'");
    ana->run("answer Não");
    EXPECT_EQ(WS::with(ana->run("timers"), "MSG"),
              QStringList{"Algumas de suas solicitações foram realizadas! Deseja visualiza-las?"});
}

// The local Firebird process check belongs to the machine that runs the server: a workstation whose
// SERVIDOR names another machine attaches (here to a host that does not exist) without it.
// Waits on the process check for a remote SERVIDOR; until then the workstation is sent to
// "reinicia_firebird".
TEST_F(ServerWorkstationsTest, ProcessCheckOnlyWhereTheServerRuns) {
    auto w = workstation();
    // The server's own machine: checked, and found running.
    QStringList r = w->run("startup localhost firebird");
    EXPECT_EQ(WS::with(r, "MSG"), QStringList());
    EXPECT_EQ(WS::last(r, "STARTUP"), "on 1");

    // The server's machine without its process: the user is sent to restart it.
    r = w->run("startup localhost bash");
    EXPECT_TRUE(WS::last(r, "MSG").startsWith("Verificamos que o Firebird não esta ativo"))
        << r.join('\n').toStdString();
    EXPECT_EQ(WS::with(r, "STARTED"), QStringList{"reinicia_firebird"});
    EXPECT_EQ(WS::last(r, "STARTUP"), "ended 0");

    // A workstation: no local process asked for; the attach to the named server is what fails.
    r = w->run("startup servidor-oficina.invalid bash");
    // The message names the configuration file and the database tried after the fixed text.
    const QStringList msgs = WS::with(r, "MSG");
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(
        msgs[0].startsWith("Banco de Dados do Sistema VELKORA não localizado! Entre em contato com o email " +
                           Email_Desenv + " para agendamento de um suporte!"))
        << msgs[0].toStdString();
    EXPECT_TRUE(msgs[0].contains("servidor-oficina.invalid:")) << msgs[0].toStdString();
    EXPECT_EQ(WS::with(r, "STARTED"), QStringList());
    EXPECT_EQ(WS::last(r, "STARTUP"), "ended 0");
}
