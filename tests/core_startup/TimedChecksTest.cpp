/*
 * Tests TModulo's periodic checks for due appointments, received requests and carried-out
 * requests, along with the birthday reminder, a holiday lookup and the timer list behind the
 * checks. Most tests insert rows, fix the clock and call a check directly; others switch the list
 * on and let time pass. A check that finds something asks through the prompter, and the answer may
 * open a list window in the fixture's MDI area. SetUp switches the timer list off, so no check
 * fires unasked in between.
 */
#include "Clock.h"
#include "CoreFixture.h"
#include "DbError.h"
#include "FixedClock.h"
#include "FormRegistry.h"
#include "ModalScript.h"
#include "RotinasU.h"
#include "TFormU.h"
#include "TimerList.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Stand-ins for the lists the checks open; they live inside the main window.
class TFLtAgenda : public TForm {
    Q_OBJECT
public:
    // Tag holds the same screen number under which SetUp registers the class; the two other lists
    // follow the same rule.
    TFLtAgenda() { Tag = 112; }
    bool IsMdiChild() const override { return true; }
};

class TFLtPendencia_Recebe : public TForm {
    Q_OBJECT
public:
    TFLtPendencia_Recebe() { Tag = 196; }
    bool IsMdiChild() const override { return true; }
};

class TFLtAniversarios : public TForm {
    Q_OBJECT
public:
    TFLtAniversarios() { Tag = 40; }
    bool IsMdiChild() const override { return true; }
};

const QString kAgenda = "Você possui compromissos pendentes! Deseja visualiza-los?";
const QString kRecebe = "Você acaba de receber solicitações! Deseja visualiza-las?";
const QString kRealizada = "Algumas de suas solicitações foram realizadas! Deseja visualiza-las?";
const QString kAniversario = "Você possui clientes que fazem aniversário nos próximos dias!";

// Gives a quoted SQL timestamp such as '2024-01-01 10:30:00'; milliseconds are dropped.
QString ts(const QDateTime& t) {
    return "'" + t.toString("yyyy-MM-dd hh:mm:ss") + "'";
}

// A window of a screen the group may only view, whose button keeps a modal window open while it is
// looked at, as a report's preview does.
class JanelaVista : public TForm {
public:
    JanelaVista() {
        Tag = 905;
        botao = new QPushButton("Visualizar", this);
        // ShowModal blocks inside the click's handler, so timers that fall due meanwhile run in
        // the nested event loop of the modal window.
        connect(botao, &QPushButton::clicked, this, [this] { createForm<TForm>(this)->ShowModal(); });
    }
    QPushButton* botao;
};

} // namespace

// The list TFLtPendencia_Realizado is never registered here: its check only gathers and marks.
class TimedChecksTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        FormRegistry::add<TFLtAgenda>(112);
        FormRegistry::add<TFLtPendencia_Recebe>(196);
        FormRegistry::add<TFLtAniversarios>(40);
        // The area has to be known before a check opens a list, since the lists are child windows.
        FormRegistry::setMdiArea(&area);
        Modulo->RxTimerList1.setActive(false);
        // The checks report on user 1; this second user supplies rows that must be passed over and
        // requests that come from or go to someone else.
        exec("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'JOAO', 'JOAO', 1, "
             "'S')");
    }
    void TearDown() override {
        // The hooks are static and may hold lambdas over a finished test's local variables, so
        // they are emptied before the next test.
        TModulo::agendaListSetup = nullptr;
        TModulo::requestListSetup = nullptr;
        // Open lists are closed while their area is still registered, and both steps come before
        // the base class takes down its part.
        for (QMdiSubWindow* s : area.subWindowList())
            s->close();
        FormRegistry::setMdiArea(nullptr);
        CoreTest::TearDown();
    }

    // Clears the table first, so user 1 has a single setting. periodo is in minutes, as the alarm
    // limits below show.
    void agendaSetting(double periodo, const QString& ativar = "S") {
        exec("DELETE FROM TBL_CONFIG_AGENDA");
        exec("INSERT INTO TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) VALUES (1, " +
             QString::number(periodo) + ", '" + ativar + "')");
    }
    // Start and alarm are the same moment and the alarm is switched on, so the time, the user and
    // realizado decide whether the check reports the row.
    void appointment(const QDateTime& alarm, int user = 1, const QString& realizado = "N") {
        exec(
            "INSERT INTO TBL_AGENDA (TIPO, ASSUNTO, DT_INICIO, ALARME, DT_ALARME, REALIZADO, CH_COD_USUARIO) "
            "VALUES ('Compromisso', 'Revisão', " +
            ts(alarm) + ", 'S', " + ts(alarm) + ", '" + realizado + "', " + QString::number(user) + ")");
    }
    // A request from `author` to `recipient`; returns its key.
    int request(const QDateTime& alarm, int author, int recipient, const QString& realizado = "N") {
        exec("INSERT INTO TBL_PENDENCIA (TIPO, DESCRICAO, DT_INICIO, DT_ALARME, ALARME, CH_COD_USUARIO, "
             "CH_COD_USUARIO_ENVIO, USUARIOS_TODOS, RECEBIDO, REALIZADO, REALIZADO_CONFIRMACAO) VALUES "
             "('Tarefa', "
             "'Trocar óleo', " +
             ts(alarm) + ", " + ts(alarm) + ", 'S', " + QString::number(author) + ", " +
             QString::number(recipient) + ", 'N', 'N', '" + realizado + "', 'N')");
        // The INSERT names no key, so the newest one is read back. This holds as long as keys rise
        // and nothing else inserts in between.
        return scalar("SELECT MAX(COD_PENDENCIA) FROM TBL_PENDENCIA").toInt();
    }
    // name goes into the SQL text as it stands, so it has to be a literal column name.
    QString column(int key, const QString& name) {
        return scalar("SELECT " + name + " FROM TBL_PENDENCIA WHERE COD_PENDENCIA = " + QString::number(key))
            .toString();
    }
    int openLists(const char* className) {
        int n = 0;
        for (QMdiSubWindow* s : area.subWindowList())
            if (s->widget() && s->widget()->inherits(className)) ++n;
        return n;
    }

    QMdiArea area;
};

TEST_F(TimedChecksTest, AlarmLimitIsNowPlusThePeriod) {
    struct Case {
        QDateTime now;
        double periodo;
        QDateTime limit;
    };
    const QDate d(2024, 1, 1);
    // 1500 minutes are 25 hours, so 10:00 leads to 11:00 on the next day. A period of 0.5 adds 30
    // seconds, so fractions of a minute are not cut off.
    for (const Case& c :
         {Case{{d, {10, 0}}, 30, {d, {10, 30}}}, Case{{d, {10, 0}}, 90, {d, {11, 30}}},
          Case{{d, {23, 50}}, 30, {d.addDays(1), {0, 20}}}, Case{{d, {10, 0}}, 1500, {d.addDays(1), {11, 0}}},
          Case{{QDate(2024, 12, 31), {23, 59}}, 2, {QDate(2025, 1, 1), {0, 1}}},
          Case{{d, {10, 0}}, 0.5, {d, {10, 0, 30}}}})
        EXPECT_EQ(TModulo::agendaAlarmLimit(c.now, c.periodo), c.limit) << c.periodo;
}

TEST_F(TimedChecksTest, AgendaAsksOnlyForAlarmsUpToTheLimit) {
    struct Case {
        QDateTime now;
        double periodo;
        QDateTime outside, inside;
    };
    const QDate d(2024, 1, 1);
    // In the first four cases, outside lies a minute after the limit and inside a minute before
    // it: 90 minutes from 10:00 give 11:30, tried with 11:31 and 11:29.
    for (const Case& c : {Case{{d, {10, 0}}, 30, {d, {10, 31}}, {d, {10, 29}}},
                          Case{{d, {10, 0}}, 90, {d, {11, 31}}, {d, {11, 29}}},
                          Case{{d, {23, 50}}, 30, {d.addDays(1), {0, 21}}, {d.addDays(1), {0, 19}}},
                          Case{{d, {10, 0}}, 1500, {d.addDays(1), {11, 1}}, {d.addDays(1), {10, 59}}},
                          // exactly at the limit is asked; a second past it is not
                          Case{{d, {10, 0}}, 30, {d, {10, 30, 1}}, {d, {10, 30}}}}) {
        SCOPED_TRACE(c.periodo);
        exec("DELETE FROM TBL_AGENDA");
        agendaSetting(c.periodo);
        os::FixedClock clock(c.now);
        appointment(c.outside);
        appointment(c.inside, 1, "S"); // done
        appointment(c.inside, 2);      // another user's
        prompter.shown.clear();
        // This silent call is the control. The row added next has the same alarm as the two
        // skipped ones, but belongs to user 1 and is not done, so that difference alone brings the
        // question.
        Modulo->AGENDATimer();
        EXPECT_TRUE(prompter.shown.isEmpty());

        appointment(c.inside);
        prompter.expect(kAgenda, "Não");
        Modulo->AGENDATimer();
        EXPECT_EQ(prompter.shown, QStringList{kAgenda});
        // The check switches its event off while it runs, so this shows that it came back on after
        // the answer.
        EXPECT_TRUE(Modulo->AGENDA.Enabled());

        // Asked again at every interval while they stay open.
        prompter.expect(kAgenda, "Não");
        Modulo->AGENDATimer();
    }
    EXPECT_EQ(openLists("TFLtAgenda"), 0);
}

TEST_F(TimedChecksTest, AgendaWithoutActiveSettingAsksNothing) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
    // The alarm is an hour overdue, so just the missing or inactive setting can keep the check
    // silent.
    appointment(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    Modulo->AGENDATimer(); // no setting at all
    agendaSetting(30, "N");
    Modulo->AGENDATimer();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(Modulo->AGENDA.Enabled());
}

TEST_F(TimedChecksTest, AgendaOpensTheListWithItsFixedFilter) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 1), QTime(23, 50, 15)));
    agendaSetting(30);
    appointment(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    QString filter;
    bool eventOffInside = false;
    // The hook runs in the middle of the check, the one moment at which the event can be seen
    // switched off; both switches are therefore sampled here and tested afterwards.
    TModulo::agendaListSetup = [&](TForm* list, const QString& f) {
        EXPECT_TRUE(list->inherits("TFLtAgenda"));
        filter = f;
        eventOffInside = !Modulo->AGENDA.Enabled() && Modulo->SOLICITACAO.Enabled();
    };
    prompter.expect(kAgenda, "Sim");
    Modulo->AGENDATimer();
    // 23:50:15 plus 30 minutes passes midnight, hence 00:20:15 on 2 January, written with the
    // month first.
    EXPECT_EQ(filter, "A.CH_COD_USUARIO=1 AND A.DT_ALARME <='01-02-2024 00:20:15' AND A.ALARME='S' AND "
                      "A.REALIZADO='N'");
    EXPECT_TRUE(eventOffInside) << "only the running check is switched off";
    EXPECT_EQ(openLists("TFLtAgenda"), 1);
    EXPECT_TRUE(Modulo->AGENDA.Enabled());
}

TEST_F(TimedChecksTest, FutureRequestIsNotAnnouncedUntilItsAlarm) {
    const QDateTime now(QDate(2024, 3, 1), QTime(14, 0));
    const int key = request(now.addSecs(3600), 2, 1);
    {
        // This clock ends with its block, before the later one takes over.
        os::FixedClock clock(now);
        Modulo->SOLICITACAOTimer();
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(column(key, "RECEBIDO"), "N");
    }
    // The alarm is at 15:00:00 and the clock now stands at 15:00:01, one second past it.
    os::FixedClock later(now.addSecs(3601));
    prompter.expect(kRecebe, "Não");
    Modulo->SOLICITACAOTimer();
    EXPECT_EQ(column(key, "RECEBIDO"), "S");
}

TEST_F(TimedChecksTest, AnsweringNoMarksTheRequestsAndCommitsThem) {
    os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
    const QDateTime past(QDate(2024, 3, 1), QTime(9, 0));
    // The second argument is the author and the third the recipient. Two requests go to user 1,
    // one of them written by user 1 as well, and both get marked; the one sent to user 2 stays as
    // it is.
    const int mine1 = request(past, 2, 1);
    const int mine2 = request(past, 1, 1);
    const int other = request(past, 1, 2);
    // Declining still counts as received. Without the mark, the same question would come back at
    // the next interval.
    prompter.expect(kRecebe, "Não");
    Modulo->SOLICITACAOTimer();
    // Read on other transactions: the marks are committed.
    EXPECT_EQ(column(mine1, "RECEBIDO"), "S");
    EXPECT_EQ(column(mine2, "RECEBIDO"), "S");
    EXPECT_EQ(column(other, "RECEBIDO"), "N");
    EXPECT_EQ(column(mine1, "REALIZADO_CONFIRMACAO"), "N");

    Modulo->SOLICITACAOTimer(); // not announced again
    EXPECT_EQ(prompter.shown, QStringList{kRecebe});
    EXPECT_EQ(openLists("TFLtPendencia_Recebe"), 0);
    EXPECT_TRUE(Modulo->SOLICITACAO.Enabled());
}

TEST_F(TimedChecksTest, AnsweringYesOpensTheRequestListAndMarksTheRows) {
    const QDateTime now(QDate(2024, 3, 1), QTime(14, 0));
    os::FixedClock clock(now);
    const int key = request(now.addSecs(-60), 2, 1);
    QString sql;
    QDateTime data;
    QString stateSeenByList;
    // Reading the column from inside the hook fixes the order of the steps: the list is set up
    // first and the rows are marked afterwards. The other way round, the list's own condition
    // RECEBIDO='N' would no longer find them.
    TModulo::requestListSetup = [&](TForm* list, const QString& s, const QDateTime& d) {
        EXPECT_TRUE(list->inherits("TFLtPendencia_Recebe"));
        sql = s;
        data = d;
        stateSeenByList = column(key, "RECEBIDO");
        EXPECT_FALSE(Modulo->SOLICITACAO.Enabled());
    };
    prompter.expect(kRecebe, "Sim");
    Modulo->SOLICITACAOTimer();
    EXPECT_TRUE(sql.startsWith("Select A.ALARME,A.CH_COD_USUARIO \r,A.COD_PENDENCIA"));
    EXPECT_TRUE(sql.contains("US.NOME AS NOME_ENVIADO"));
    EXPECT_TRUE(sql.endsWith("and A.ALARME='S' AND A.RECEBIDO='N' \rORDER BY A.DT_INICIO DESC"));
    EXPECT_EQ(data, now);
    EXPECT_EQ(stateSeenByList, "N") << "the list reads the rows before they are marked";
    EXPECT_EQ(openLists("TFLtPendencia_Recebe"), 1);
    EXPECT_EQ(column(key, "RECEBIDO"), "S");
}

TEST_F(TimedChecksTest, CarriedOutRequestsAreConfirmedAlsoWithoutTheirList) {
    os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
    const QDateTime past(QDate(2024, 3, 1), QTime(9, 0));
    // Here user 1 is the author. The first request was carried out by user 2 and gets confirmed,
    // the second is still open, and the third was written by user 2, so its confirmation is not
    // user 1's.
    const int done = request(past, 1, 2, "S");
    const int open = request(past, 1, 2, "N");
    const int othersDone = request(past, 2, 1, "S");
    prompter.expect(kRealizada, "Sim");
    Modulo->SOLICITACAO_REALIZADATimer();
    EXPECT_EQ(column(done, "REALIZADO_CONFIRMACAO"), "S");
    EXPECT_EQ(column(open, "REALIZADO_CONFIRMACAO"), "N");
    EXPECT_EQ(column(othersDone, "REALIZADO_CONFIRMACAO"), "N");
    // The two marks are separate: confirming that a request was carried out does not mark it as
    // received.
    EXPECT_EQ(column(done, "RECEBIDO"), "N");
    Modulo->SOLICITACAO_REALIZADATimer();
    EXPECT_EQ(prompter.shown, QStringList{kRealizada});
    EXPECT_TRUE(Modulo->SOLICITACAO_REALIZADA.Enabled());
}

TEST_F(TimedChecksTest, ErrorInACheckIsShownAndLeavesItsEventOff) {
    os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
    const int key = request(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 2, 1);
    // The throw comes after the question is answered and before the rows are marked, so RECEBIDO
    // still reads 'N' at the end.
    TModulo::requestListSetup = [](TForm*, const QString&, const QDateTime&) {
        throw db::DbError("Falha na lista");
    };
    prompter.expect(kRecebe, "Sim").expect("Falha na lista");
    Modulo->SOLICITACAOTimer();
    EXPECT_EQ(prompter.titles.last(), "Erro");
    // The event went off when the check began and the error skips switching it back on, so a
    // failing check does not repeat its message at every interval. The other check is untouched.
    EXPECT_FALSE(Modulo->SOLICITACAO.Enabled());
    EXPECT_TRUE(Modulo->SOLICITACAO_REALIZADA.Enabled());
    EXPECT_EQ(column(key, "RECEBIDO"), "N") << "nothing half-done";
}

TEST_F(TimedChecksTest, TimersFireOnTheirOwnAndFollowTheList) {
    EXPECT_EQ(Modulo->AGENDA.Interval(), 30000);
    EXPECT_EQ(Modulo->SOLICITACAO.Interval(), 60000);
    EXPECT_EQ(Modulo->SOLICITACAO_REALIZADA.Interval(), 60000);
    EXPECT_FALSE(Modulo->SOLICITACAO.Running()) << "the list is off";

    // Time now moves by advance() alone: 59,999 ms leave the 60,000 ms check one short, and the
    // single millisecond after that makes it due.
    ManualTimers timers;
    os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
    const int key = request(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 2, 1);
    Modulo->RxTimerList1.setActive(true);
    EXPECT_TRUE(Modulo->SOLICITACAO.Running());
    // The 30,000 ms of AGENDA also pass in this step, but without a setting row that check asks
    // nothing.
    timers.advance(59999);
    EXPECT_EQ(column(key, "RECEBIDO"), "N") << "not due yet";
    prompter.expect(kRecebe, "Não");
    timers.advance(1);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(column(key, "RECEBIDO"), "S");
    timers.advance(60000); // fires again, finds nothing
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(Modulo->SOLICITACAO.Running());

    Modulo->RxTimerList1.setActive(false);
    EXPECT_FALSE(Modulo->SOLICITACAO.Running());
    EXPECT_FALSE(Modulo->AGENDA.Running());
    EXPECT_FALSE(Modulo->SOLICITACAO_REALIZADA.Running());
    timers.advance(600000);
    EXPECT_EQ(prompter.shown.size(), 1) << "an inactive list never fires";
}

TEST(ManualTimersTest, EventsFireInOrderAndFollowTheirSwitches) {
    ManualTimers timers;
    TimerList list;
    QStringList fired;
    TimedEvent a(&list, 30, [&] { fired << "a"; });
    // The lambda refers to b before b is fully built, which works because it first runs during
    // advance().
    TimedEvent b(&list, 20, [&] {
        fired << "b";
        b.setEnabled(false); // switches itself off while it runs
    });
    TimedEvent zero(&list, 0, [&] { fired << "zero"; });
    // b is due at 20 and switches itself off; a is due at 30 and 60, hence b, a, a. Left on, b
    // would also fire at 40 and 60.
    timers.advance(60);
    EXPECT_EQ(fired, QStringList({"b", "a", "a"}));
    // The time now stands at 60, so b is next due at 80 and a at 90; the entry added at 80 can
    // therefore be just b's.
    b.setEnabled(true);
    timers.advance(19);
    EXPECT_EQ(fired.size(), 3) << "switched on again, it counts its whole interval";
    timers.advance(1);
    EXPECT_EQ(fired.last(), "b");
    EXPECT_FALSE(zero.Running());
}

TEST_F(TimedChecksTest, AgendaPeriodSetsItsIntervalAndNeverFiresContinuously) {
    struct Case {
        double periodo;
        int interval;
    };
    // Minutes become milliseconds: 30 × 60,000 gives 1,800,000. Zero and negative periods fall
    // back to 30,000, and 1e9 minutes, too many milliseconds for an int, are held at INT_MAX.
    for (const Case& c : {Case{30, 1800000}, Case{90, 5400000}, Case{1500, 90000000}, Case{0, 30000},
                          Case{-5, 30000}, Case{1e9, INT_MAX}}) {
        Modulo->setAgendaPeriod(c.periodo);
        EXPECT_EQ(Modulo->AGENDA.Interval(), c.interval) << c.periodo;
    }
    Modulo->RxTimerList1.setActive(true);
    Modulo->AGENDA.setInterval(0);
    EXPECT_FALSE(Modulo->AGENDA.Running()) << "a zero interval does not fire at every pass of the event loop";
    // A positive interval starts the event again without the list being switched off and on.
    Modulo->setAgendaPeriod(30);
    EXPECT_TRUE(Modulo->AGENDA.Running());
}

class BirthdayTest : public TimedChecksTest {
protected:
    void contact(int code, int month, int day) {
        // The first arg() fills all three %1 places with the code, so the name follows the key;
        // month and day then take %2 and %3.
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_CLIENTE, "
                     "MES_NASC, DIA_NASC) "
                     "VALUES (%1, 'CLIENTE %1', 'CLIENTE %1', 1, 'S', %2, %3)")
                 .arg(code)
                 .arg(month)
                 .arg(day));
    }
    // The check reads both globals and they outlive the test, so their defaults are put back for
    // the tests that follow.
    void TearDown() override {
        Lembrete_Aniversario = "N";
        Dias_Antecedencia = 15;
        TimedChecksTest::TearDown();
    }
};

TEST_F(BirthdayTest, CoversWholeMonthsUpToTheEndDate) {
    // The contact's day is the 1st. From 20 December, 15 days reach 4 January, so January counts,
    // and December too although its 1st has passed. From 20 November they reach 5 December, but
    // from 10 November just the 25th, so December is not found.
    struct Case {
        QDate today;
        int dias;
        int month; // of the only contact
        bool found;
    };
    // The window runs over the year end; a year or more covers every month.
    for (const Case& c : {Case{{2024, 12, 20}, 15, 1, true}, Case{{2024, 12, 20}, 15, 12, true},
                          Case{{2024, 12, 20}, 15, 2, false}, Case{{2024, 11, 20}, 15, 12, true},
                          Case{{2024, 11, 10}, 15, 12, false}, Case{{2024, 11, 10}, 15, 11, true},
                          Case{{2024, 6, 10}, 400, 1, true}, Case{{2024, 6, 10}, 400, 5, true}}) {
        SCOPED_TRACE(c.today.toString().toStdString() + " mês " + std::to_string(c.month));
        exec("DELETE FROM TBL_CLIENTE");
        contact(10, c.month, 1);
        os::FixedClock clock(QDateTime(c.today, QTime(9, 0)));
        Lembrete_Aniversario = "S";
        Dias_Antecedencia = c.dias;
        prompter.shown.clear();
        if (c.found) prompter.expect(kAniversario);
        Modulo->Verifica_Aniversariantes();
        EXPECT_EQ(prompter.shown.size(), c.found ? 1 : 0);
        if (c.found) EXPECT_EQ(prompter.titles.last(), "Informação");
    }
    EXPECT_EQ(openLists("TFLtAniversarios"), 1) << "the open list is reused";
}

TEST_F(BirthdayTest, DoesNothingUnlessTheReminderIsOn) {
    // The contact's month is the current one, so the switch alone keeps the check silent.
    contact(10, 12, 25);
    os::FixedClock clock(QDateTime(QDate(2024, 12, 20), QTime(9, 0)));
    Lembrete_Aniversario = "N";
    Modulo->Verifica_Aniversariantes();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(openLists("TFLtAniversarios"), 0);
}

TEST_F(TimedChecksTest, HolidaysAreLookedUpInTheDatabase) {
    // A holiday date belongs to a year row through CHFERIADOANO, so the year is inserted first.
    exec("INSERT INTO TBL_FERIADO_ANO (CODIGO, ANO) VALUES (1, 2024)");
    exec("INSERT INTO TBL_FERIADO_DATA (CHFERIADOANO, DATA, DESCRICAO) VALUES (1, '2024-12-25', 'Natal')");
    EXPECT_TRUE(Eh_Feriado(QDate(2024, 12, 25)));
    EXPECT_FALSE(Eh_Feriado(QDate(2024, 12, 26)));
}

#include "TimedChecksTest.moc"

// A timer's event acts for no window: a request check that falls due while a view-only window's preview is
// open marks what it told (the program's bookkeeping) and stays on.
TEST_F(TimedChecksTest, ARequestCheckWhileAViewOnlyWindowsPreviewIsOpenMarksWhatItToldAndStaysOn) {
    // 905 is the Tag of JanelaVista; giving the first right and leaving the others empty makes
    // that window view-only.
    setRights(905, "X", "", "", "");
    os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
    const int key = request(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 2, 1);
    // The two other checks are switched off so that the request check alone can fire. Its 20 ms
    // pass in real time, since no ManualTimers is in use here.
    Modulo->AGENDA.setEnabled(false);
    Modulo->SOLICITACAO_REALIZADA.setEnabled(false);
    Modulo->SOLICITACAO.setInterval(20);
    // QPointer turns null if the window is destroyed meanwhile, so the delete at the end cannot
    // free it twice.
    QPointer<JanelaVista> janela = createForm<JanelaVista>(nullptr);
    janela->show();
    {
        ModalScript script;
        // The step is prepared before the click, because the click does not return until the modal
        // window has closed.
        script.then([&](QDialog*) {
            prompter.expect(kRecebe, "Não");
            Modulo->RxTimerList1.setActive(true);
            QTRY_COMPARE_WITH_TIMEOUT(column(key, "RECEBIDO"), QString("S"), 5000);
            // Switched off as soon as the mark is seen, so the 20 ms check does not go on firing.
            Modulo->RxTimerList1.setActive(false);
        });
        QTest::mouseClick(janela->botao, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(prompter.shown, QStringList{kRecebe});
    EXPECT_TRUE(Modulo->SOLICITACAO.Enabled()) << "the check stays on";
    delete janela.data();
}
