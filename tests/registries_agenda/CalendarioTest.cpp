/*
 * Tests the month calendar, the window listing one day's items, and the editors opened from it.
 * The fixture's helpers insert movements, revisions and appointments directly in the tables, and
 * the calendar turns the open ones into text lines under each day. A double click on a day sets
 * the global date and opens the day window, or moves the one already open to that day. Its buttons
 * run modal editors, so each ModalScript is filled before the click. Going back to the calendar
 * rebuilds its markers, which is why the tests switch sub-windows before reading a cell again.
 */
#include "CadAgRevisao2U.h"
#include "CadAgendaU.h"
#include "CalendarioU.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FixedClock.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtAgendaCalendarioU.h"
#include "Ltdetalhes_calenU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"
#include "WindowInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QToolButton>

using Secao = TFLtdetalhes_calen::Secao;

namespace {

// Stands in for the movement editor, which another subsystem provides.
class TFCadMovimentoTeste : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Origem MEMBER Origem)
    Q_PROPERTY(QDate Data_Calendario MEMBER Data_Calendario)
public:
    // The tag is the screen number used again when the editor is registered and given rights. The
    // class needs its Q_OBJECT and the moc include at the end of the file for qobject_cast and the
    // properties to work.
    TFCadMovimentoTeste() {
        setWindowTitle("Movimento");
        Tag = 9002;
        qryTabela.setSQL(
            "select CH_COD_CONTATO, COD_MOVIMENTO from TBL_MOVIMENTO where COD_MOVIMENTO = :cod");
        upTabela.setTable("TBL_MOVIMENTO", {"COD_MOVIMENTO"});
    }
    // Exposed as properties under these names, so the day window can fill them without knowing
    // this class.
    int Origem = 0;
    QDate Data_Calendario;
};

} // namespace

class CalendarioTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        // Month names, long dates and decimal commas in the checks depend on this default, so it
        // is set before a form is created.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        FormRegistry::add<TFLtAgendaCalendario>();
        FormRegistry::add<TFLtdetalhes_calen>();
        FormRegistry::add<TFCadAgRevisao2>();
        FormRegistry::add<TFCadAgenda>();
        for (int screen : {22, 112, 194, 234})
            setRights(screen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
             "'SILVA', 'SILVA', 1, 'F')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC-1234', "
             "1, "
             "'FIAT', 'UNO')");
        // A second user, so that appointments of someone other than the logged-in one can be
        // tested.
        exec("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'JOAO', 'JOAO', 1, "
             "'S')");
        Pesquisa_Campo_Vazio = false;
        showMainWindow();
    }
    void TearDown() override {
        // The default locale belongs to the whole process, so leaving it set would change the
        // formatting in later tests.
        QLocale::setDefault(QLocale::c());
        RegistriesTest::TearDown();
    }

    // tipo "D" is a payable and "C" a receivable; the movement is open while baixa and exclusao
    // are both "N".
    void movimento(int codigo, const QString& tipo, const QString& baixa, const QString& exclusao,
                   const QString& vencimento) {
        // The code fills both %1 places, so code 7 also gives document DOC7. The second arg() call
        // then fills %2 to %5 in one go.
        exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, TIPO_DC, PARCELA, CH_COD_CONTATO, "
                     "CH_COD_TIPO_FATURA, BAIXA, CUSTODIA, EXCLUSAO, DT_VENCIMENTO) VALUES (%1, "
                     "'DOC%1', '%2', 1, 1, 2, '%3', 'N', '%4', '%5')")
                 .arg(codigo)
                 .arg(tipo, baixa, exclusao, vencimento));
        // The installment's value is the sum of its items.
        exec(
            QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, 100.50, 15, %1)")
                .arg(codigo));
    }
    // An empty retorno stores NULL, meaning the revision is still open. The quotes are added with
    // the date because NULL must go into the SQL without them.
    void revisao(int codigo, const QString& retornar, const QString& retorno) {
        exec(QString(
                 "INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DATA_RETORNO, DESCRICAO, "
                 "CHVEICULO) VALUES (%1, '2024-01-02', '%2', %3, 'REVISAO', 1)")
                 .arg(codigo)
                 .arg(retornar, retorno.isEmpty() ? QString("NULL") : "'" + retorno + "'"));
    }
    // An appointment gets a marker when alarme is "S" and realizado is "N", whoever the user is.
    void compromisso(int codigo, int usuario, const QString& inicio, const QString& alarme,
                     const QString& realizado) {
        exec(QString("INSERT INTO TBL_AGENDA (COD_AGENDA, CH_COD_USUARIO, TIPO, ASSUNTO, DT_INICIO, ALARME, "
                     "REALIZADO) VALUES (%1, %2, 'Compromisso', 'VISITA', '%3', '%4', '%5')")
                 .arg(codigo)
                 .arg(usuario)
                 .arg(inicio, alarme, realizado));
    }

    TFLtAgendaCalendario* abreCalendario() {
        auto* f = qobject_cast<TFLtAgendaCalendario*>(Abre_Form("TFLtAgendaCalendario", 1, nullptr));
        // A failed EXPECT does not stop the test, so callers assert the pointer again before using
        // it.
        EXPECT_NE(f, nullptr);
        // Lets the activation run, so the month is filled when the caller reads it.
        QCoreApplication::processEvents();
        return f;
    }
    // The grid cell showing a day of the month shown.
    static QTableWidgetItem* celula(TFLtAgendaCalendario* f, int dia) {
        // Starts at row 1 because row 0 holds the weekday names. A day sits in another cell once
        // the month changes, so look it up again after moving.
        for (int r = 1; r < f->StringGrid1->rowCount(); ++r)
            for (int c = 0; c < 7; ++c)
                if (Dia_Celula(f->StringGrid1->item(r, c)->text()) == dia) return f->StringGrid1->item(r, c);
        return nullptr;
    }
    static QString texto(TFLtAgendaCalendario* f, int dia) {
        QTableWidgetItem* item = celula(f, dia);
        // The fallback text tells a day the month lacks from a cell that is merely empty.
        return item ? item->text() : QString("<sem dia>");
    }
    static void clica(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Double-clicks a day as the user does.
    TFLtdetalhes_calen* duploClique(TFLtAgendaCalendario* f, int dia) {
        QTableWidgetItem* item = celula(f, dia);
        EXPECT_NE(item, nullptr);
        const QPoint p = f->StringGrid1->visualItemRect(item).center();
        // The single click first makes the day current, as a real double click does.
        QTest::mouseClick(f->StringGrid1->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(f->StringGrid1->viewport(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
        // The window is found by name among the live forms, so the result is the same pointer when
        // an open one was reused, and null if none opened.
        return qobject_cast<TFLtdetalhes_calen*>(FormRegistry::findLive("TFLtdetalhes_calen"));
    }
    static QStringList linhas(db::Query& q, const QString& campo) {
        QStringList out;
        if (!q.Active()) return out;
        // The walk moves the query's own position and ends on the last row, which is what later
        // field reads see.
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(campo).AsString();
        return out;
    }
};

TEST(CalendarioGradeTest, MonthsFillFromTheirFirstWeekdayAndCountTheirRows) {
    struct Caso {
        QDate mes;
        int linhaUltimo, colunaUltimo, linhas;
    };
    // June 2024 starts on a Saturday (six week rows); February 2015 starts on a Sunday and ends on a
    // Saturday (its empty row after counted); January 2024 starts on a Monday.
    for (const Caso& c : {Caso{QDate(2024, 6, 14), 6, 0, 7}, Caso{QDate(2015, 2, 1), 4, 6, 6},
                          Caso{QDate(2024, 1, 31), 5, 3, 6}}) {
        // Any day of the month will do as input: June is asked for by its 14th and January by its
        // 31st.
        const GradeMes g = Monta_Grade(c.mes, {});
        // Steps back to the 1st, then turns Qt's Monday 1 to Sunday 7 into a column with Sunday at
        // 0. The 1st of June 2024 is a Saturday, so 6; the 1st of February 2015 is a Sunday, so 7
        // % 7 gives 0.
        const int primeiro = c.mes.addDays(1 - c.mes.day()).dayOfWeek() % 7;
        EXPECT_EQ(g.celula[1][primeiro], QString("1")) << c.mes.toString().toStdString();
        // In June 2024 the 1st fills the last column of row 1, the 29th ends row 5, and the 30th
        // falls alone in row 6, column 0. The count of 7 includes the heading row.
        EXPECT_EQ(g.celula[c.linhaUltimo][c.colunaUltimo], QString::number(c.mes.daysInMonth()));
        EXPECT_EQ(g.linhas, c.linhas);
        for (int col = 0; col < primeiro; ++col)
            EXPECT_TRUE(g.celula[1][col].isEmpty());
        EXPECT_EQ(g.celula[0][0], QString("Domingo"));
        EXPECT_EQ(g.celula[0][6], QString("Sábado"));
    }
    QHash<int, MarcasDia> marcas;
    // The flags stand for payables, receivables, revisions and appointments in that order; the
    // second is false, so its line is left out. The 9th of June 2024 is the third row's Sunday.
    marcas[9] = {true, false, true, true};
    EXPECT_EQ(Monta_Grade(QDate(2024, 6, 1), marcas).celula[3][0],
              QString("9\n- Cts à pagar Aberto\n- Ag. Revisões Aberto\n- Compromissos Aberto"));
    // The day is the number on the first line, with or without markers below it. An empty cell
    // gives 0, which matches no real day.
    for (const auto& [texto, dia] : QList<std::pair<QString, int>>{{"", 0},
                                                                   {"7", 7},
                                                                   {"7\n- Cts à pagar Aberto", 7},
                                                                   {"31", 31},
                                                                   {"31\n- Compromissos Aberto", 31}})
        EXPECT_EQ(Dia_Celula(texto), dia) << texto.toStdString();
}

TEST_F(CalendarioTest, NavigationMovesByMonthAndYearFromTheFirstDay) {
    // Starts on the 31st because February has no such day, so a step that kept the day number
    // could go astray.
    os::FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    TFLtAgendaCalendario* f = abreCalendario();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lbMes->text(), QString("Janeiro de 2024"));
    EXPECT_EQ(f->StringGrid1->item(0, 2)->text(), QString("Terça"));
    EXPECT_EQ(f->StringGrid1->item(1, 1)->text(), QString("1")); // a Monday
    EXPECT_TRUE(f->pnLateral->isVisibleTo(f));
    // The side label is written downwards, one letter per line after a blank one.
    EXPECT_EQ(f->LabelVertical->text().left(4), QString(" \nP\n"));

    clica(f->spProximoMes);
    EXPECT_EQ(f->lbMes->text(), QString("Fevereiro de 2024"));
    EXPECT_EQ(f->StringGrid1->item(1, 4)->text(), QString("1")); // a Thursday
    // 2024 is a leap year, so the 29th exists here and is gone once the year goes back to 2023.
    EXPECT_EQ(texto(f, 29), QString("29"));
    clica(f->spAnoAnterior);
    EXPECT_EQ(f->lbMes->text(), QString("Fevereiro de 2023"));
    EXPECT_EQ(texto(f, 29), QString("<sem dia>"));
    // From February 2023, a year forward and a month back lead to January 2024.
    clica(f->spProximoAno);
    clica(f->spMesAnterior);
    EXPECT_EQ(f->lbMes->text(), QString("Janeiro de 2024"));
    for (int i = 0; i < 5; ++i)
        clica(f->spProximoMes);
    EXPECT_EQ(f->lbMes->text(), QString("Junho de 2024"));
    EXPECT_EQ(f->StringGrid1->rowCount(), 7) << "a month starting on Saturday takes six week rows";
    EXPECT_EQ(f->StringGrid1->item(1, 6)->text(), QString("1"));
    EXPECT_EQ(f->StringGrid1->item(6, 0)->text(), QString("30"));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(CalendarioTest, MarkersShowOnlyOpenItemsOfEveryUser) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
    // Movements 1 and 4 are open and get markers; each of the others fails one condition, so its
    // day should stay bare.
    movimento(1, "D", "N", "N", "2024-01-05");
    movimento(2, "D", "S", "N", "2024-01-06"); // settled
    movimento(3, "C", "N", "S", "2024-01-06"); // soft-deleted
    movimento(4, "C", "N", "N", "2024-01-07");
    movimento(5, "D", "N", "N", "2024-02-01"); // next month
    revisao(1, "2024-01-08", "");
    revisao(2, "2024-01-09", "2024-01-09");          // returned
    compromisso(1, 2, "2024-01-10 09:00", "S", "N"); // another user's
    compromisso(2, 1, "2024-01-11 09:00", "S", "S"); // done
    compromisso(3, 1, "2024-01-12 09:00", "N", "N"); // alarm off
    // The last minute of January still belongs to the month, and the appointment at midnight on 1
    // February below does not. Together they pin the end of the range.
    compromisso(4, 1, "2024-01-31 23:59", "S", "N");
    compromisso(5, 1, "2024-02-01 00:00", "S", "N");

    TFLtAgendaCalendario* f = abreCalendario();
    ASSERT_NE(f, nullptr);
    // Day 1 must stay plain: the items dated 1 February would show up there if the month were
    // ignored.
    const QList<std::pair<int, QString>> esperado{{5, "5\n- Cts à pagar Aberto"},
                                                  {6, "6"},
                                                  {7, "7\n- Cts à receber Aberto"},
                                                  {8, "8\n- Ag. Revisões Aberto"},
                                                  {9, "9"},
                                                  {10, "10\n- Compromissos Aberto"},
                                                  {11, "11"},
                                                  {12, "12"},
                                                  {31, "31\n- Compromissos Aberto"},
                                                  {1, "1"}};
    for (const auto& [dia, t] : esperado)
        EXPECT_EQ(texto(f, dia), t) << dia;

    // Rebuilt at every activation: a payable added elsewhere shows once the calendar is active again.
    movimento(6, "C", "N", "N", "2024-01-20");
    // Another sub-window takes the focus and gives it back, which makes the calendar active again
    // and rebuilds the markers.
    auto* outra = mainWindow->findChild<QMdiArea*>()->addSubWindow(new QWidget);
    outra->show();
    mainWindow->findChild<QMdiArea*>()->setActiveSubWindow(outra);
    mainWindow->findChild<QMdiArea*>()->setActiveSubWindow(f->mdiSubWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(texto(f, 20), QString("20\n- Cts à receber Aberto"));

    clica(f->spProximoMes);
    // The two items left out of January meet here, with the payable line ahead of the appointment
    // line.
    EXPECT_EQ(texto(f, 1), QString("1\n- Cts à pagar Aberto\n- Compromissos Aberto"));
}

TEST_F(CalendarioTest, TodayIsRedOnlyInTheCurrentMonth) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
    movimento(1, "D", "N", "N", "2024-01-05");
    revisao(1, "2024-01-15", "");
    TFLtAgendaCalendario* f = abreCalendario();
    ASSERT_NE(f, nullptr);
    QTableWidgetItem* hoje = celula(f, 15);
    ASSERT_NE(hoje, nullptr);
    // Opening the calendar makes today's cell the current one.
    EXPECT_EQ(f->StringGrid1->currentItem(), hoje);
    auto cor = f->Aparencia_Celula(hoje->row(), hoje->column(), true);
    // Today also carries a revision marker, so red has to win over the colour of a marked day.
    EXPECT_EQ(cor.fundo, QColor(Qt::red));
    EXPECT_EQ(cor.texto, QColor(Qt::white));
    QTableWidgetItem* marcado = celula(f, 5);
    cor = f->Aparencia_Celula(marcado->row(), marcado->column(), false);
    EXPECT_EQ(cor.fundo, f->palette().color(QPalette::ToolTipBase));
    // January 2024 starts on a Monday, so the Sunday cell in row 1 holds no day.
    cor = f->Aparencia_Celula(1, 0, false); // before the first day
    EXPECT_EQ(cor.fundo, TFLtModelo::Cor3DClara());
    cor = f->Aparencia_Celula(0, 0, false);
    EXPECT_EQ(cor.texto, QColor(Qt::black));

    mainWindow->resize(1100, 760);
    QCoreApplication::processEvents();
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(QStringLiteral(VELK_BINARY_DIR "/test-artifacts"));
    EXPECT_TRUE(
        f->grab().save(QStringLiteral(VELK_BINARY_DIR "/test-artifacts/registries_calendario_mes.png")));

    clica(f->spProximoMes);
    QTableWidgetItem* outro = celula(f, 15);
    cor = f->Aparencia_Celula(outro->row(), outro->column(), false);
    // The 15th of February shares only the day number with today.
    EXPECT_NE(cor.fundo, QColor(Qt::red));
    // Goes through February 2023 and 2024 back to January 2024, where the red returns because day,
    // month and year agree again.
    clica(f->spAnoAnterior);
    clica(f->spProximoAno);
    clica(f->spMesAnterior);
    outro = celula(f, 15);
    EXPECT_EQ(f->Aparencia_Celula(outro->row(), outro->column(), false).fundo, QColor(Qt::red));
}

TEST_F(CalendarioTest, ASecondDoubleClickShowsTheNewDayInTheOpenDayWindow) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    movimento(1, "D", "N", "N", "2024-01-05");
    movimento(2, "C", "N", "N", "2024-01-07");
    TFLtAgendaCalendario* f = abreCalendario();
    ASSERT_NE(f, nullptr);

    TFLtdetalhes_calen* dia = duploClique(f, 5);
    ASSERT_NE(dia, nullptr);
    // Both the window and the global date must hold the clicked day, since the editors opened
    // later start from it.
    EXPECT_EQ(dia->Dia_Mostrado(), QDate(2024, 1, 5));
    EXPECT_EQ(Data_Calendario, QDate(2024, 1, 5));
    EXPECT_EQ(dia->Secoes[Secao::Pagar].titulo->text(),
              "Contas à Pagar em Aberto para " + QLocale().toString(QDate(2024, 1, 5), QLocale::LongFormat));
    EXPECT_EQ(linhas(dia->qryPagar, "COD_MOVIMENTO"), QStringList{"1"});
    // The movement's total comes from its item of 100.50, shown with a decimal comma.
    EXPECT_EQ(dia->qryPagar.FieldByName("VALOR_TOTAL").DisplayText(), QString("100,50"));
    EXPECT_TRUE(linhas(dia->qryReceber, "COD_MOVIMENTO").isEmpty());
    EXPECT_FALSE(dia->Secoes[Secao::Pagar].incluir->isEnabled()) << "no movement editor registered";

    // The day window is now in front, so the calendar is activated before it is clicked again.
    mainWindow->findChild<QMdiArea*>()->setActiveSubWindow(f->mdiSubWindow());
    TFLtdetalhes_calen* segundo = duploClique(f, 7);
    // The same pointer means the open window was reused; no second one was made.
    EXPECT_EQ(segundo, dia);
    EXPECT_EQ(dia->Dia_Mostrado(), QDate(2024, 1, 7));
    EXPECT_EQ(Data_Calendario, QDate(2024, 1, 7));
    EXPECT_TRUE(linhas(dia->qryPagar, "COD_MOVIMENTO").isEmpty());
    EXPECT_EQ(linhas(dia->qryReceber, "COD_MOVIMENTO"), QStringList{"2"});
    EXPECT_TRUE(dia->Secoes[Secao::Receber].titulo->text().contains("7 de janeiro de 2024"));

    // Outside the month: nothing happens.
    f->StringGrid1->setCurrentCell(1, 0);
    f->StringGrid1DblClick();
    EXPECT_EQ(dia->Dia_Mostrado(), QDate(2024, 1, 7));

    // There is no revision on the 7th, so the change button can only give this notice.
    prompter.expect("Não há registros a serem alterados!");
    clica(dia->Secoes[Secao::Revisao].alterar);
}

TEST_F(CalendarioTest, TheDayWindowShowsEveryMovementColumnUpToTheHistoryAtItsOpeningSize) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    movimento(1, "D", "N", "N", "2024-01-05");
    movimento(2, "C", "N", "N", "2024-01-05");
    TFLtAgendaCalendario* f = abreCalendario();
    ASSERT_NE(f, nullptr);
    TFLtdetalhes_calen* dia = duploClique(f, 5);
    ASSERT_NE(dia, nullptr);
    // The layout has to settle at the opening size before columns are measured; the test does not
    // resize the window.
    QCoreApplication::processEvents();
    for (Secao secao : {Secao::Pagar, Secao::Receber}) {
        ui::DbGrid* grid = dia->Secoes[secao].grid;
        QAbstractItemModel* model = grid->model();
        QHeaderView* header = grid->horizontalHeader();
        int historico = -1;
        // The history column is found by its title, so the check holds if columns before it are
        // added or moved.
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == "Histórico") historico = c;
        ASSERT_GE(historico, 0);
        // Every column before the history whole in view, and the history's title readable.
        const int fim = grid->viewport()->width();
        for (int c = 0; c < historico; ++c)
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), fim)
                << model->headerData(c, Qt::Horizontal).toString().toStdString();
        // The history column itself may run past the edge; just its title has to fit.
        EXPECT_LE(header->sectionViewportPosition(historico) +
                      header->fontMetrics().horizontalAdvance("Histórico"),
                  fim);
    }
}

TEST_F(CalendarioTest, AQuickReminderIsKeptOnlyWhenSaved) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    // The day window reads this global when it opens, so it is set first.
    Dia_Calendario = QDate(2024, 1, 10);
    auto* dia = qobject_cast<TFLtdetalhes_calen*>(Abre_Form("TFLtdetalhes_calen", 1, nullptr));
    ASSERT_NE(dia, nullptr);

    // Adding a reminder inserts its row before the editor opens, so leaving without saving has to
    // delete it again.
    ModalScript abandona;
    abandona.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(e, nullptr);
        QApplication::setActiveWindow(e);
        // Committed while the editor is open, at midnight of the day.
        EXPECT_EQ(
            rows("select ORIGEM, TIPO, ALARME, REALIZADO, DESCRICAO, ALARME_TEMPOANTES, DT_INICIO, "
                 "DT_ALARME from TBL_AGENDA"),
            QStringList{
                "1|Lembrete|S|N|Origem do lembrete (Calendário).|Na hora do evento|10/01/2024|10/01/2024"});
        EXPECT_EQ(scalar("select DT_INICIO from TBL_AGENDA").toDateTime(),
                  QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
        EXPECT_EQ(e->edDataInicio->text(), QString("10/01/2024"));
        // Midnight stands for no chosen time, so the hour box is empty.
        EXPECT_EQ(e->cbHoraInicio->currentText(), QString());
        EXPECT_FALSE(e->spIncluir->isVisible());
        EXPECT_FALSE(e->spExcluir->isVisible());
        QTest::keyClick(e, Qt::Key_Escape);
    });
    clica(dia->Secoes[Secao::Compromisso].incluir);
    // Esc removed the row that had already been committed.
    EXPECT_EQ(scalar("select count(*) from TBL_AGENDA").toInt(), 0);
    EXPECT_TRUE(dia->qryAgenda.IsEmpty());

    int chave = 0;
    ModalScript grava;
    grava.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(e, nullptr);
        QApplication::setActiveWindow(e);
        // The key is read while the editor is open, because it is gone when the click returns.
        chave = e->keyField().AsInteger();
        input::retype(e->cbHoraInicio->lineEdit(), "08");
        input::retype(e->cbMinutoInicio->lineEdit(), "30");
        e->edAssunto->setFocus();
        // The quotes check that the text reaches the table unchanged apart from the capitals.
        QTest::keyClicks(e->edAssunto, "Ligar 'ao' cliente");
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    clica(dia->Secoes[Secao::Compromisso].incluir);
    ASSERT_GT(chave, 0);
    EXPECT_EQ(rows("select COD_AGENDA, ORIGEM, TIPO, ASSUNTO from TBL_AGENDA"),
              QStringList{QString("%1|1|Lembrete|LIGAR 'AO' CLIENTE").arg(chave)});
    // The day's list was reread after the editor closed, and its current row is the new reminder.
    EXPECT_EQ(linhas(dia->qryAgenda, "COD_AGENDA"), QStringList{QString::number(chave)});
    EXPECT_EQ(dia->qryAgenda.FieldByName("COD_AGENDA").AsInteger(), chave);
}

TEST_F(CalendarioTest, ARevisionAddedFromADayIsDueThatDayAndLeavesTheMarkersOnceReturned) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    TFLtAgendaCalendario* f = abreCalendario();
    ASSERT_NE(f, nullptr);
    TFLtdetalhes_calen* dia = duploClique(f, 20);
    ASSERT_NE(dia, nullptr);

    ModalScript inclui;
    inclui.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadAgRevisao2*>(w);
        ASSERT_NE(e, nullptr);
        QApplication::setActiveWindow(e);
        EXPECT_TRUE(e->Inclusao);
        EXPECT_FALSE(e->PanelBtn1->isVisible());
        EXPECT_EQ(e->edRetornar->text(), QString("20/01/2024"));
        // The due date comes from the clicked day, but the opening date from the fixed clock.
        EXPECT_EQ(e->edAbertura->text(), QString("31/01/2024"));
        e->lkVeiculo->edLookup->setFocus();
        QTest::keyClicks(e->lkVeiculo->edLookup, "ABC");
        // Leaving the plate box runs the search, which takes the one vehicle.
        e->edDescricao->setFocus();
        QTest::keyClicks(e->edDescricao, "Troca de oleo");
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    clica(dia->Secoes[Secao::Revisao].incluir);
    EXPECT_EQ(linhas(dia->qryRevisao, "DESCRICAO"), QStringList{"TROCA DE OLEO"});
    // The marker shows after the calendar is activated again, since that is when the month is
    // rebuilt.
    mainWindow->findChild<QMdiArea*>()->setActiveSubWindow(f->mdiSubWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(texto(f, 20), QString("20\n- Ag. Revisões Aberto"));

    // The day window must be active again before its change button is clicked.
    mainWindow->findChild<QMdiArea*>()->setActiveSubWindow(dia->mdiSubWindow());
    ModalScript retorna;
    retorna.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadAgRevisao2*>(w);
        ASSERT_NE(e, nullptr);
        QApplication::setActiveWindow(e);
        EXPECT_FALSE(e->Inclusao);
        e->edRetorno->setFocus();
        QTest::keyClick(e->edRetorno, Qt::Key_Home);
        // Returned five days after it was due; having a return date is what closes the revision,
        // whatever the day.
        QTest::keyClicks(e->edRetorno, "25012024");
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    clica(dia->Secoes[Secao::Revisao].alterar);
    EXPECT_EQ(rows("select DATA_RETORNO from TBL_AGREVISAO"), QStringList{"25/01/2024"});
    // Once returned, the revision leaves the day's list, and the marker goes at the next
    // activation of the calendar.
    EXPECT_TRUE(dia->qryRevisao.IsEmpty());
    mainWindow->findChild<QMdiArea*>()->setActiveSubWindow(f->mdiSubWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(texto(f, 20), QString("20"));
}

TEST_F(CalendarioTest, PayablesAndReceivablesOpenTheMovementEditorForTheDay) {
    os::FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    // Registered before the day window opens, because the add buttons checked below are enabled
    // when an editor of this name exists.
    FormRegistry::add("TFCadMovimento", 9002, [] { return static_cast<TForm*>(new TFCadMovimentoTeste); });
    setRights(9002, "X", "X", "X", "X");
    // A receivable, so the payables list of this day stays empty.
    movimento(7, "C", "N", "N", "2024-01-12");
    Dia_Calendario = QDate(2024, 1, 12);
    auto* dia = qobject_cast<TFLtdetalhes_calen*>(Abre_Form("TFLtdetalhes_calen", 1, nullptr));
    ASSERT_NE(dia, nullptr);
    ASSERT_TRUE(dia->Secoes[Secao::Pagar].incluir->isEnabled());

    // The editor learns which list it was opened from by Origem: 5 for payables, 6 for
    // receivables.
    for (const auto& [secao, origem] : {std::pair{Secao::Pagar, 5}, std::pair{Secao::Receber, 6}}) {
        ModalScript inclui;
        // A structured binding cannot be captured by reference in C++17, so origem is copied into
        // the lambda under its own name.
        inclui.then([&, origem = origem](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimentoTeste*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->Inclusao);
            EXPECT_EQ(e->Origem, origem);
            EXPECT_EQ(e->Data_Calendario, QDate(2024, 1, 12));
            EXPECT_FALSE(e->PanelBtn1->isVisible());
            // The new movement counts as changed, so Esc asks about saving; "Não" drops it and
            // lets the editor close.
            prompter.expect("Deseja Salvar as alterações?", "Não");
            QTest::keyClick(e, Qt::Key_Escape);
        });
        clica(dia->Secoes[secao].incluir);
    }

    ModalScript altera;
    altera.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadMovimentoTeste*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->Inclusao);
        // The change button opens the movement on the list's current row, here the one inserted
        // with code 7.
        EXPECT_EQ(e->keyField().AsInteger(), 7);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    clica(dia->Secoes[Secao::Receber].alterar);
    // Nothing was saved by the two additions above, so the payables list has no row to change.
    prompter.expect("Não há registros a serem alterados!");
    clica(dia->Secoes[Secao::Pagar].alterar);
}

#include "CalendarioTest.moc"
