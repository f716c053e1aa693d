#include "AgendaFixture.h"
#include "DbEdit.h"
#include "ModalScript.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace {

// A document editor of a later subsystem, as the appointment editor opens it.
class TFCadOrigemTeste : public TFCadModelo {
    Q_OBJECT
public:
    // The tag is the same number under which the tests register this editor and grant its rights,
    // 9001, so the three must change together.
    TFCadOrigemTeste() {
        setWindowTitle("Origem");
        Tag = 9001;
        qryTabela.setSQL("select CHCLIENTE, CODIGO from TBL_OS where CODIGO = :cod");
        upTabela.setTable("TBL_OS", {"CODIGO"});
    }
};

} // namespace

// Each lead time is subtracted from one start, 10 May 2012 08:15. "45 minutos antes" gives 07:30
// the same day, while "15 dias antes" crosses into April and keeps 08:15.
TEST(AgendaRules, LeadTimesSubtractSecondsOrWholeDays) {
    const QDateTime inicio(QDate(2012, 5, 10), QTime(8, 15));
    const struct {
        const char* texto;
        QDateTime alarme;
    } casos[] = {
        {"Na hora do evento", inicio},
        {"5 minutos antes", QDateTime(QDate(2012, 5, 10), QTime(8, 10))},
        {"10 minutos antes", QDateTime(QDate(2012, 5, 10), QTime(8, 5))},
        {"15 minutos antes", QDateTime(QDate(2012, 5, 10), QTime(8, 0))},
        {"30 minutos antes", QDateTime(QDate(2012, 5, 10), QTime(7, 45))},
        {"45 minutos antes", QDateTime(QDate(2012, 5, 10), QTime(7, 30))},
        {"1 hora antes", QDateTime(QDate(2012, 5, 10), QTime(7, 15))},
        {"2 horas antes", QDateTime(QDate(2012, 5, 10), QTime(6, 15))},
        {"3 horas antes", QDateTime(QDate(2012, 5, 10), QTime(5, 15))},
        {"4 horas antes", QDateTime(QDate(2012, 5, 10), QTime(4, 15))},
        {"5 horas antes", QDateTime(QDate(2012, 5, 10), QTime(3, 15))},
        {"6 horas antes", QDateTime(QDate(2012, 5, 10), QTime(2, 15))},
        {"1 dia antes", QDateTime(QDate(2012, 5, 9), QTime(8, 15))},
        {"2 dias antes", QDateTime(QDate(2012, 5, 8), QTime(8, 15))},
        {"3 dias antes", QDateTime(QDate(2012, 5, 7), QTime(8, 15))},
        {"7 dias antes", QDateTime(QDate(2012, 5, 3), QTime(8, 15))},
        {"15 dias antes", QDateTime(QDate(2012, 4, 25), QTime(8, 15))},
        {"30 dias antes", QDateTime(QDate(2012, 4, 10), QTime(8, 15))},
    };
    // The size is asserted, not just expected, because the loop below indexes the list up to 17.
    // The table's order is also the order the list must have.
    ASSERT_EQ(Tempos_Antes().size(), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Tempos_Antes()[i], QString::fromUtf8(casos[i].texto));
        EXPECT_EQ(Momento_Alarme(QString::fromUtf8(casos[i].texto), inicio), casos[i].alarme)
            << casos[i].texto;
    }
    // Days across a change of month keep the hour.
    EXPECT_EQ(Momento_Alarme("1 dia antes", QDateTime(QDate(2012, 3, 1), QTime(0, 30))),
              QDateTime(QDate(2012, 2, 29), QTime(0, 30)));
    // The text must match exactly: other case, a trailing blank or an unlisted unit gives no
    // moment at all, which callers can tell apart from a real one.
    for (const char* desconhecido : {"", "1 semana antes", "1 DIA ANTES", "1 dia antes "})
        EXPECT_FALSE(Momento_Alarme(desconhecido, inicio).has_value()) << desconhecido;
}

// Origins that are null, zero, negative or above 9 read as local. A known origin names its
// document, and the number and the view flag come with it when the key is above zero. Origin 1 is
// the exception: with key 5 it still shows neither.
TEST(AgendaRules, OriginStripAndCreatorDescriptions) {
    const struct {
        QVariant origem, chave;
        const char* texto;
        bool visualiza;
    } casos[] = {
        {QVariant(), QVariant(), "Origem do lembrete: Local", false},
        {0, 7, "Origem do lembrete: Local", false},
        {-3, 7, "Origem do lembrete: Local", false},
        {1, 0, "Origem do lembrete (Calendário)", false},
        {1, 5, "Origem do lembrete (Calendário)", false},
        {2, 15, "Origem do lembrete (Ordem de Serviço (O.S)) de número 15", true},
        {6, 0, "Origem do lembrete (Mov. Financeira (Receitas / Despesas))", false},
        {6, QVariant(), "Origem do lembrete (Mov. Financeira (Receitas / Despesas))", false},
        {9, 3, "Origem do lembrete (Borderô) de número 3", true},
        {10, 3, "Origem do lembrete: Local", false},
    };
    for (const auto& c : casos) {
        // The flag starts as the opposite of the expected value, so a function that forgot to set
        // it would fail.
        bool visualiza = !c.visualiza;
        EXPECT_EQ(Texto_Origem(c.origem, c.chave, &visualiza), QString::fromUtf8(c.texto));
        EXPECT_EQ(visualiza, c.visualiza) << c.texto;
    }
    // The calendar has no editor class, which fits its view flag staying false above.
    EXPECT_EQ(Classe_Origem(1), QString());
    EXPECT_EQ(Classe_Origem(4), QString("TFCadVenda"));
    EXPECT_EQ(Classe_Origem(7), QString("TFCadCompra_nfe"));
    EXPECT_EQ(Descricao_Origem(1, 0), QString("Origem do lembrete (Calendário)."));
    EXPECT_EQ(Descricao_Origem(4, 12),
              QString("Origem do lembrete (Vendas / Orçamento de Vendas) de número 12."));
    // Origin 8 has a wording of its own, without the usual "Origem do lembrete" frame.
    EXPECT_EQ(Descricao_Origem(8, 5), QString("Contrato Factoring de número 5."));
    EXPECT_TRUE(Sem_Data(QVariant()));
    EXPECT_TRUE(Sem_Data(Dia_Zero()));
    // One minute past midnight on the zero day already counts as a date; the exact zero moment and
    // null do not.
    EXPECT_FALSE(Sem_Data(QDateTime(QDate(1899, 12, 30), QTime(0, 1))));
}

class AgendaReminderTest : public AgendaTest {};

TEST_F(AgendaReminderTest, ADocumentsReminderIsCommittedAndOpensWithoutRecordButtons) {
    const QDateTime agora(QDate(2012, 5, 10), QTime(14, 20, 5));
    os::FixedClock clock(agora);
    FormRegistry::add("TFCadOS", 9001, [] { return static_cast<TForm*>(new TFCadOrigemTeste); });
    setRights(9001, "X", "X", "X", "X");

    // The document's transaction stays open through the whole test, to show that the reminder
    // doesn't depend on its commit.
    db::Transaction documento(&Modulo->Conect);
    const int key = Agenda_Origem(documento, {2, 15, 1, {}, {}, {}, {}});
    // Committed: another transaction already sees it.
    EXPECT_EQ(
        rows(QString("select ORIGEM, CHORIGEM, CH_COD_USUARIO, CH_COD_CLIENTE, REALIZADO, ALARME, TIPO, "
                     "ASSUNTO, ALARME_TEMPOANTES, DESCRICAO, CHVEICULO from TBL_AGENDA where COD_AGENDA = %1")
                 .arg(key)),
        QStringList{"2|15|1|1|N|S|Memorando||Na hora do evento|Origem do lembrete (Ordem de Serviço (O.S)) "
                    "de número 15.|"});
    // Registration, start and alarm all take the clock's moment with its seconds, 14:20:05, unlike
    // a start typed in the editor, which has hours and minutes.
    for (const char* col : {"DT_CADASTRO", "DT_INICIO", "DT_ALARME"})
        EXPECT_EQ(
            scalar(QString("select %1 from TBL_AGENDA where COD_AGENDA = %2").arg(col).arg(key)).toDateTime(),
            agora)
            << col;
    // Creating the reminder must not end the caller's transaction, since the document may still
    // have work to commit or roll back.
    EXPECT_TRUE(documento.InTransaction());

    ModalScript modal;
    // The script is queued before the window opens, because Abre_Lembrete doesn't return until the
    // dialog closes. An ASSERT that fails in here leaves the lambda, not the test.
    modal.then([&](QDialog* w) {
        auto* f = qobject_cast<TFCadAgenda*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->keyField().AsInteger(), key);
        EXPECT_FALSE(f->PanelBtn1->isVisible());
        EXPECT_FALSE(f->spIncluir->isVisible());
        EXPECT_FALSE(f->spExcluir->isVisible());
        EXPECT_TRUE(f->spSalvar->isVisible());
        EXPECT_EQ(f->lbOrigem->text(), QString("Origem do lembrete (Ordem de Serviço (O.S)) de número 15"));
        EXPECT_TRUE(f->sbVisualiza->isVisible());
        EXPECT_EQ(f->lkCliente->edLookup->text(), QString("MARIA SOUZA"));
        // The third phone of the contact is empty, so the joined text ends in a bare separator.
        EXPECT_EQ(f->edFones->text(), QString("6232221111 / 62999990000 / "));
        EXPECT_EQ(f->edCidade->text(), QString("GOIANIA"));
        // Escape closes the dialog and lets the call below return.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_TRUE(Abre_Lembrete(key));
}

TEST_F(AgendaReminderTest, VisualizaOpensTheOriginEditorOnItsKeyWithoutRecordButtons) {
    // Two rows with different origins: one points at document 15, the other has key 0 and so
    // nothing to open. The first part needs TFCadOS to be unregistered at this point.
    const int os = appointment(QDateTime(QDate(2012, 5, 10), QTime(9, 0)), "ORIGEM, CHORIGEM", "2, 15");
    const int semChave = appointment(QDateTime(QDate(2012, 5, 10), QTime(9, 0)), "ORIGEM, CHORIGEM", "6, 0");

    // Not registered yet: no button.
    TFCadAgenda* f = open(false, os);
    EXPECT_EQ(f->lbOrigem->text(), QString("Origem do lembrete (Ordem de Serviço (O.S)) de número 15"));
    EXPECT_FALSE(f->sbVisualiza->isVisible());
    delete f;

    // From here on the class and its rights exist, so a button that stays hidden on the keyless
    // row is hidden because of the key.
    FormRegistry::add("TFCadOS", 9001, [] { return static_cast<TForm*>(new TFCadOrigemTeste); });
    setRights(9001, "X", "X", "X", "X");
    f = open(false, semChave);
    EXPECT_EQ(f->lbOrigem->text(), QString("Origem do lembrete (Mov. Financeira (Receitas / Despesas))"));
    EXPECT_FALSE(f->sbVisualiza->isVisible());
    delete f;

    // This is the same row as in the first opening; the registration and the rights are what
    // changed, and the button now shows.
    f = open(false, os);
    ASSERT_TRUE(f->sbVisualiza->isVisible());
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* o = qobject_cast<TFCadOrigemTeste*>(w);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->Inclusao);
        // The key handed over is the reminder's CHORIGEM, 15, not the key of the agenda row.
        EXPECT_EQ(o->Cod_Registro.toInt(), 15);
        EXPECT_FALSE(o->PanelBtn1->isVisible());
        EXPECT_FALSE(o->spIncluir->isVisible());
        EXPECT_FALSE(o->spExcluir->isVisible());
        QTest::keyClick(o, Qt::Key_Escape);
    });
    QTest::mouseClick(f->sbVisualiza, Qt::LeftButton);
}

#include "AgendaRulesTest.moc"
