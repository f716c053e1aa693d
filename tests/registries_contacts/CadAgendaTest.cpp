/*
 * Drives the appointment editor as a user would, by keys and clicks, and compares three things:
 * what the inputs show, which messages appear and what the table holds. The cases follow a record
 * from a new entry through refused and accepted saves to editing, the alarm's lead time, the
 * contact lookup and the window's layout. Date, hour and minute are separate inputs that the
 * editor joins on saving, and many cases turn on one of the three being empty. Expected messages
 * must be announced to the prompter before the action that raises them.
 */
#include "AgendaFixture.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbRadioGroup.h"
#include "LtAgendaU.h"
#include "ModalScript.h"
#include "WindowFit.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

// This one message covers both an empty hour and one out of range, so the tests use it for either
// case.
const QString kHoraInicial = "A hora do campo \"Data e hora Inicial\" deve se encontrar entre 0 e 23 horas";
const QString kAlarmeMaior = "A data e hora do alarme não pode ser maior que a do compromisso!";

} // namespace

class CadAgendaTest : public AgendaTest {
protected:
    // Reads the stored value, not the inputs, so it shows whether a save really reached the table.
    QDateTime moment(int key, const QString& column) {
        return scalar(QString("select %1 from TBL_AGENDA where COD_AGENDA = %2").arg(column).arg(key))
            .toDateTime();
    }
};

TEST_F(CadAgendaTest, ANewAppointmentFromTheListStartsNowAndTakesTheStartAsAlarm) {
    // The 40 seconds are there on purpose: the start must lose them and the registration time must
    // keep them.
    os::FixedClock clock(QDateTime(QDate(2012, 5, 10), QTime(8, 15, 40)));
    FormRegistry::add<TFLtAgenda>();
    showMainWindow();
    auto* l = createForm<TFLtAgenda>(nullptr);
    ASSERT_EQ(Abre_Form(l, 1), l);
    QCoreApplication::processEvents();
    EXPECT_EQ(l->qryPrincipal.RecordCount(), 0);

    int key = 0;
    ModalScript modal;
    // The steps run inside the modal editor that the click on spIncluir opens further down. They
    // leave the new key in a variable outside, where the test can use it after the dialog has
    // closed.
    modal.then([&](QDialog* w) {
        auto* f = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(f, nullptr);
        // Keyboard focus belongs to the active window, so without this the focus check on cbTipo
        // could not hold.
        QApplication::setActiveWindow(f);
        EXPECT_EQ(f->windowTitle(), QString("Agendamento de Compromisso"));
        EXPECT_EQ(f->cbTipo->currentText(), QString("Memorando"));
        EXPECT_TRUE(f->cbTipo->hasFocus());
        EXPECT_TRUE(f->rgAlarme->item(0)->isChecked());
        EXPECT_TRUE(f->rgRealizado->item(1)->isChecked());
        EXPECT_EQ(f->pnRealizado->text(), QString("Compromisso Pendente"));
        EXPECT_EQ(f->cbTempoAntes->currentText(), QString());
        EXPECT_EQ(f->edDataInicio->text(), QString("10/05/2012"));
        EXPECT_EQ(f->cbHoraInicio->currentText(), QString("08"));
        EXPECT_EQ(f->cbMinutoInicio->currentText(), QString("15"));
        // The start and origin labels describe the stored record and stay blank until the first
        // save, although the inputs are already filled.
        EXPECT_TRUE(f->lbInicio->text().isEmpty());
        EXPECT_TRUE(f->lbOrigem->text().isEmpty());
        EXPECT_FALSE(f->sbVisualiza->isVisible());
        // Typed text keeps quotes; subject and place are upper-cased by their inputs, the memo is not.
        f->edAssunto->setFocus();
        QTest::keyClicks(f->edAssunto, "troca d'oleo \"urgente\"");
        f->mmDescricao->setFocus();
        QTest::keyClicks(f->mmDescricao, "Levar nota");
        save(f);
        // A complete entry saves without a single message.
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("; ").toStdString();
        key = f->keyField().AsInteger();
        EXPECT_EQ(f->lbInicio->text(), QString("10/05/2012 08:15"));
        EXPECT_TRUE(f->lbFim->text().isEmpty());
        // The date input keeps its slashes when empty, so they are removed before testing for
        // blank.
        EXPECT_TRUE(f->edDataFim->text().remove('/').trimmed().isEmpty());
        EXPECT_EQ(f->lbOrigem->text(), QString("Origem do lembrete: Local"));
        EXPECT_EQ(f->edUsuario->text(), QString("ADMINISTRADOR"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::mouseClick(l->spIncluir, Qt::LeftButton);
    // Stops here if the script never ran or nothing was saved; the queries below would have no row
    // to read.
    ASSERT_GT(key, 0);
    const QDateTime inicio(QDate(2012, 5, 10), QTime(8, 15));
    EXPECT_EQ(moment(key, "DT_INICIO"), inicio);
    // With no lead time chosen, the alarm is the start itself.
    EXPECT_EQ(moment(key, "DT_ALARME"), inicio);
    // A missing end is written as the zero day, not as NULL.
    EXPECT_EQ(moment(key, "DT_FIM"), Dia_Zero());
    EXPECT_EQ(moment(key, "DT_CADASTRO"), QDateTime(QDate(2012, 5, 10), QTime(8, 15, 40)));
    // The origin is stored empty, and the editor reads that as local.
    EXPECT_EQ(
        agenda(key, "TIPO, ASSUNTO, DESCRICAO, ALARME, REALIZADO, CH_COD_USUARIO, ORIGEM, ALARME_TEMPOANTES"),
        QString("Memorando|TROCA D'OLEO \"URGENTE\"|Levar nota|S|N|1||"));
    // The list stands on the new row.
    EXPECT_EQ(l->qryPrincipal.FieldByName("COD_AGENDA").AsInteger(), key);
}

// Each case starts from a valid new entry and spoils one thing, so the message shown can come from
// that alone. The end is optional as a whole, but filling any part of it makes the rest required:
// date first, then hour, then minute.
TEST_F(CadAgendaTest, TimeInputsAreCheckedInOrderAndARefusalWritesNothing) {
    os::FixedClock clock(QDateTime(QDate(2012, 5, 10), QTime(8, 15)));
    const struct {
        const char* caso;
        std::function<void(TFCadAgenda*)> digita;
        QString mensagem;
    } casos[] = {
        {"hora inicial vazia", [](TFCadAgenda* f) { retype(f->cbHoraInicio, ""); }, kHoraInicial},
        {"hora inicial 24", [](TFCadAgenda* f) { retype(f->cbHoraInicio, "24"); }, kHoraInicial},
        {"minuto inicial 60", [](TFCadAgenda* f) { retype(f->cbMinutoInicio, "60"); },
         "O minuto do campo \"Data e hora Inicial\" deve se encontrar entre 0 e 59 minutos"},
        {"data inicial vazia", [](TFCadAgenda* f) { retype(f->edDataInicio, ""); },
         "Selecione a data do campo \"Data e hora Inicial\""},
        {"data inicial impossível", [](TFCadAgenda* f) { retype(f->edDataInicio, "31022012"); },
         "Data inválida!"},
        {"hora final sem data",
         [](TFCadAgenda* f) {
             // An hour and minute without a date count as an end that was begun, so the date is
             // asked for.
             retype(f->cbHoraFim, "10");
             retype(f->cbMinutoFim, "30");
         },
         "Selecione a data do campo \"Data e hora Final\""},
        {"data final sem hora",
         [](TFCadAgenda* f) {
             // Hour is checked before minute; here the minute is fine and the missing hour is
             // reported.
             retype(f->edDataFim, "11052012");
             retype(f->cbMinutoFim, "30");
         },
         "A hora do campo \"Data e hora Final\" deve se encontrar entre 0 e 23 horas"},
        {"minuto final vazio",
         [](TFCadAgenda* f) {
             // A single digit is accepted as an hour, so the check moves on to the empty minute.
             retype(f->edDataFim, "11052012");
             retype(f->cbHoraFim, "9");
         },
         "O minuto do campo \"Data e hora Final\" deve se encontrar entre 0 e 59 minutos"},
        {"assunto vazio", [](TFCadAgenda* f) { retype(f->edAssunto, ""); },
         "O campo \"Assunto\" é de preenchimento obrigatório!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TFCadAgenda* f = open(true);
        // The subject is filled before the case runs, so its own required check can't answer in
        // place of the one under test. The last case empties it again.
        retype(f->edAssunto, "VISITA");
        c.digita(f);
        prompter.expect(c.mensagem);
        save(f);
        EXPECT_EQ(prompter.pending(), 0);
        // A refusal leaves the record in insert state, ready to be corrected, with the table still
        // empty.
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
        EXPECT_EQ(scalar("select count(*) from TBL_AGENDA").toInt(), 0);
        // The window goes before the next case opens a fresh one, so no typed value carries over.
        delete f;
    }

    // An end typed in full is stored as typed, without comparing it with the start; the subject keeps
    // its first 300 characters.
    TFCadAgenda* f = open(true);
    // 297 letters plus 6 make 303, so the last three are dropped and the stored text ends in
    // "ABC", upper-cased.
    retype(f->edAssunto, QString(297, 'v') + "abcdef");
    // 9 May lies one day before the start on 10 May, and the save still goes through.
    retype(f->edDataFim, "09052012");
    retype(f->cbHoraFim, "7");
    retype(f->cbMinutoFim, "05");
    save(f);
    const int key = f->keyField().AsInteger();
    EXPECT_EQ(moment(key, "DT_FIM"), QDateTime(QDate(2012, 5, 9), QTime(7, 5)));
    EXPECT_EQ(f->lbFim->text(), QString("09/05/2012 07:05"));
    // After the save the hour typed as "7" is shown again with two digits.
    EXPECT_EQ(f->cbHoraFim->currentText(), QString("07"));
    EXPECT_EQ(agenda(key, "ASSUNTO"), QString(297, 'V') + "ABC");
}

TEST_F(CadAgendaTest, HourAndMinuteInputsTakeDigitsAndEditingKeysOnly) {
    const int key = appointment(QDateTime(QDate(2012, 5, 10), QTime(8, 15)));
    TFCadAgenda* f = open(false, key);
    // One entry for each hour from 0 to 23 and each minute from 0 to 59.
    EXPECT_EQ(f->cbHoraInicio->count(), 24);
    EXPECT_EQ(f->cbMinutoFim->count(), 60);
    f->cbHoraInicio->lineEdit()->setFocus();
    EXPECT_TRUE(f->qryTabela.State() == db::DataSetState::Edit) << "entering a time input edits the record";
    // Moves the cursor to the end without selecting, so that Backspace removes digits from the
    // right.
    f->cbHoraInicio->lineEdit()->end(false);
    // Two messages are announced, one for the letter and one for the minus sign; neither character
    // may reach the input.
    prompter.expect("Campo do tipo numérico!").expect("Campo do tipo numérico!");
    QTest::keyClick(f->cbHoraInicio->lineEdit(), Qt::Key_A);
    QTest::keyClick(f->cbHoraInicio->lineEdit(), Qt::Key_Minus);
    EXPECT_EQ(f->cbHoraInicio->currentText(), QString("08"));
    QTest::keyClick(f->cbHoraInicio->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(f->cbHoraInicio->lineEdit(), Qt::Key_Backspace);
    // The input holds two characters, so the third digit is dropped and "113" becomes "11".
    QTest::keyClicks(f->cbHoraInicio->lineEdit(), "113");
    EXPECT_EQ(f->cbHoraInicio->currentText(), QString("11"));
    EXPECT_EQ(prompter.pending(), 0);
    // Only the typed time changed: saving writes it.
    save(f);
    // The untouched minute, 15, is joined with the new hour.
    EXPECT_EQ(moment(key, "DT_INICIO"), QDateTime(QDate(2012, 5, 10), QTime(11, 15)));
}

TEST_F(CadAgendaTest, TheLeadTimeSetsTheAlarmAndAnUnknownOneKeepsIt) {
    const int key = appointment(QDateTime(QDate(2012, 5, 10), QTime(8, 15)));
    TFCadAgenda* f = open(false, key);
    // A save takes the record out of editing, so each round begins with Ctrl+E before it types and
    // saves.
    auto lead = [&](const QString& texto) {
        QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
        retype(f->cbTempoAntes, texto);
        save(f);
    };
    lead("1 dia antes");
    EXPECT_EQ(moment(key, "DT_ALARME"), QDateTime(QDate(2012, 5, 9), QTime(8, 15)));
    // The lead is counted from the start, not from the alarm set before: 08:15 less 45 minutes is
    // 07:30 on the same day, although the alarm stood on the day before.
    lead("45 minutos antes");
    EXPECT_EQ(moment(key, "DT_ALARME"), QDateTime(QDate(2012, 5, 10), QTime(7, 30)));
    EXPECT_EQ(agenda(key, "ALARME_TEMPOANTES"), QString("45 minutos antes"));

    // Not one of the 18: the alarm stays, also when the start moves.
    lead("2 semanas antes");
    EXPECT_EQ(moment(key, "DT_ALARME"), QDateTime(QDate(2012, 5, 10), QTime(7, 30)));
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    // The start moves to 08:45, but the unknown lead time gives nothing to compute from, so 07:30
    // remains.
    retype(f->cbMinutoInicio, "45");
    save(f);
    EXPECT_EQ(moment(key, "DT_INICIO"), QDateTime(QDate(2012, 5, 10), QTime(8, 45)));
    EXPECT_EQ(moment(key, "DT_ALARME"), QDateTime(QDate(2012, 5, 10), QTime(7, 30)));

    // ...but never after the start.
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    // A start of 07:00 would fall before the kept alarm of 07:30, so the save is refused.
    retype(f->cbHoraInicio, "07");
    retype(f->cbMinutoInicio, "00");
    prompter.expect(kAlarmeMaior);
    save(f);
    EXPECT_EQ(prompter.pending(), 0);
    // The record is still being edited, with 07:00 in the inputs. That is why the next step needs
    // no Ctrl+E.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    EXPECT_EQ(moment(key, "DT_INICIO"), QDateTime(QDate(2012, 5, 10), QTime(8, 45)));

    // An emptied lead time takes the start again.
    retype(f->cbTempoAntes, "");
    save(f);
    // The start typed before the refusal is saved now, and the alarm follows it to 07:00.
    EXPECT_EQ(moment(key, "DT_ALARME"), QDateTime(QDate(2012, 5, 10), QTime(7, 0)));
}

// A start at exactly 00:00 is treated as a day without a time. The hour and minute inputs stay
// empty, though the label shows 00:00, and the record can't be saved until both are typed.
TEST_F(CadAgendaTest, AMidnightReminderWaitsForItsHourAndMinute) {
    const int key = appointment(QDateTime(QDate(2012, 5, 10), QTime(0, 0)), "ORIGEM, CHORIGEM", "1, 0");
    // The zero day in the end column must read as no end, just as NULL does.
    exec(QString("update TBL_AGENDA set DT_FIM = '1899-12-30 00:00:00' where COD_AGENDA = %1").arg(key));
    TFCadAgenda* f = open(false, key);
    EXPECT_EQ(f->edDataInicio->text(), QString("10/05/2012"));
    EXPECT_EQ(f->cbHoraInicio->currentText(), QString());
    EXPECT_EQ(f->cbMinutoInicio->currentText(), QString());
    EXPECT_EQ(f->lbInicio->text(), QString("10/05/2012 00:00"));
    EXPECT_TRUE(f->lbFim->text().isEmpty());
    EXPECT_EQ(f->lbOrigem->text(), QString("Origem do lembrete (Calendário)"));

    retype(f->edAssunto, "LIGAR PARA O CLIENTE");
    // The subject alone was changed, yet the empty hour stops the save.
    prompter.expect(kHoraInicial);
    save(f);
    EXPECT_EQ(prompter.pending(), 0);
    retype(f->cbHoraInicio, "09");
    // With the hour given, the check moves on to the minute; the stored start is still midnight
    // after this second refusal.
    prompter.expect("O minuto do campo \"Data e hora Inicial\"");
    save(f);
    EXPECT_EQ(moment(key, "DT_INICIO"), QDateTime(QDate(2012, 5, 10), QTime(0, 0)));
    retype(f->cbMinutoInicio, "30");
    save(f);
    EXPECT_EQ(moment(key, "DT_INICIO"), QDateTime(QDate(2012, 5, 10), QTime(9, 30)));
    EXPECT_EQ(moment(key, "DT_FIM"), Dia_Zero());
}

TEST_F(CadAgendaTest, AnEndStoredAsNullReadsAsNoEndAndNovoEmptiesTheEnd) {
    // The clock is two days after the stored appointment, so a new entry that copied the old start
    // would be noticed.
    os::FixedClock clock(QDateTime(QDate(2012, 5, 12), QTime(16, 5)));
    const int key = appointment(QDateTime(QDate(2012, 5, 10), QTime(8, 0)));
    // The row is marked as done so that the later reset to pending shows as a change.
    exec(QString("update TBL_AGENDA set REALIZADO = 'S' where COD_AGENDA = %1").arg(key));
    TFCadAgenda* f = open(false, key);
    EXPECT_TRUE(f->lbFim->text().isEmpty());
    EXPECT_TRUE(f->cbHoraFim->currentText().isEmpty());
    EXPECT_TRUE(f->rgRealizado->item(0)->isChecked());
    EXPECT_EQ(f->pnRealizado->text(), QString("Compromisso Realizado"));
    EXPECT_EQ(f->lbOrigem->text(), QString("Origem do lembrete: Local"));

    retype(f->edDataFim, "11052012");
    retype(f->cbHoraFim, "10");
    retype(f->cbMinutoFim, "00");
    save(f);
    // An end added to a row that had NULL is stored from the three inputs like any other.
    EXPECT_EQ(moment(key, "DT_FIM"), QDateTime(QDate(2012, 5, 11), QTime(10, 0)));

    // "Novo" starts now, without the previous row's end or origin.
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    EXPECT_EQ(f->edDataInicio->text(), QString("12/05/2012"));
    EXPECT_EQ(f->cbHoraInicio->currentText(), QString("16"));
    EXPECT_TRUE(f->edDataFim->text().remove('/').trimmed().isEmpty());
    EXPECT_TRUE(f->cbHoraFim->currentText().isEmpty());
    EXPECT_TRUE(f->lbFim->text().isEmpty());
    EXPECT_TRUE(f->lbOrigem->text().isEmpty());
    EXPECT_EQ(f->pnRealizado->text(), QString("Compromisso Pendente"));
    retype(f->edAssunto, "RETORNO");
    save(f);
    const int novo = f->keyField().AsInteger();
    EXPECT_NE(novo, key);
    // The previous row's end, 11 May 10:00, must not be carried into the new one, which stores the
    // zero day.
    EXPECT_EQ(moment(novo, "DT_FIM"), Dia_Zero());
    EXPECT_EQ(moment(novo, "DT_INICIO"), QDateTime(QDate(2012, 5, 12), QTime(16, 5)));
}

TEST_F(CadAgendaTest, TheContactLookupFillsTheContactFieldsAndTheMemosExpand) {
    TFCadAgenda* f = open(true);
    // The lookup resolves its text when it loses focus, so the test types here and then moves to
    // the subject. "mar" is enough to find MARIA SOUZA, and her key goes into the record.
    f->lkCliente->edLookup->setFocus();
    QTest::keyClicks(f->lkCliente->edLookup, "mar");
    EXPECT_EQ(f->lkCliente->edLookup->text(), QString("MAR")); // upper-cased as typed
    f->edAssunto->setFocus();
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_CLIENTE").AsInteger(), 1);
    EXPECT_EQ(f->lkCliente->edLookup->text(), QString("MARIA SOUZA"));
    EXPECT_EQ(f->edFones->text(), QString("6232221111 / 62999990000 / "));
    EXPECT_EQ(f->edEndereco->text(), QString("RUA 7, 120"));
    EXPECT_EQ(f->edBairro->text(), QString("CENTRO"));
    EXPECT_EQ(f->edUF->text(), QString("GO"));

    // Nobody by that name: asked, "Não" empties the contact.
    prompter.expect("Nenhum registro localizado!!!")
        .expect("Contato não encontrado(a)! Para incluir um(a) novo(a) Contato clique em sim !!!", "Não");
    // The apostrophe also checks that the typed text gets through the search without breaking it.
    retype(f->lkCliente->edLookup, "ZE'CA");
    f->edAssunto->setFocus();
    EXPECT_EQ(prompter.pending(), 0);
    // Declining clears the key as well as the text, so the record doesn't keep the contact chosen
    // before.
    EXPECT_TRUE(f->qryTabela.FieldByName("CH_COD_CLIENTE").IsNull());
    EXPECT_TRUE(f->lkCliente->edLookup->text().isEmpty());
    EXPECT_TRUE(f->edFones->text().isEmpty());

    // The plus button leaves its memo alone; minus brings the standard layout back.
    QTest::mouseClick(f->sbMaisRealizado, Qt::LeftButton);
    // The enlarged memo takes the room of the other panels, which are hidden meanwhile.
    EXPECT_FALSE(f->pnAssunto->isVisible());
    EXPECT_FALSE(f->pnContato->isVisible());
    EXPECT_FALSE(f->pnDescricao->isVisible());
    EXPECT_TRUE(f->mmRealizado->isVisible());
    QTest::mouseClick(f->sbMenosRealizado, Qt::LeftButton);
    for (QWidget* w : {f->pnAssunto, f->pnContato, f->pnDescricao, f->pnDetRealizado})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The height limit of the description memo must hold again after the change, not just its
    // visibility.
    EXPECT_EQ(f->mmDescricao->maximumHeight(), 121);
}

// At the size it opens with, every input and memo of an appointment shows whole, without a scroll bar.
TEST_F(CadAgendaTest, EveryInputShowsWholeAtTheOpeningSize) {
    TFCadAgenda* f = open(true);
    // Pending layout events have to run first, or the sizes measured below would not be the final
    // ones.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
    // The helpers return lists of offenders, so a failure prints which inputs are cut or which
    // areas scroll.
    EXPECT_EQ(window_fit::cutInputs(f), QStringList());
    EXPECT_EQ(window_fit::scrolledAreas(f), QStringList());
}
