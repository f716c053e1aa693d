#include "CadAgendaU.h"
#include "DbGrid.h"
#include "MovDocumentos.h"
#include "MovimentoFixture.h"
#include "WindowInput.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

// A document editor opened from the movement: records what it was given and closes.
class MovDocEditorFalso : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)
    Q_PROPERTY(QVariant Origem MEMBER Origem)
    Q_PROPERTY(QVariant Num_Doc MEMBER Num_Doc)
    Q_PROPERTY(QVariant Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QVariant Cod_Contato MEMBER Cod_Contato)
    Q_PROPERTY(QVariant Cod_Movimento MEMBER Cod_Movimento)
    Q_PROPERTY(QVariant Valor MEMBER Valor)
    Q_PROPERTY(QVariant Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(QVariant Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(QVariant Origem_Geral MEMBER Origem_Geral)
    Q_PROPERTY(QVariant Tipo MEMBER Tipo)
public:
    MovDocEditorFalso() {
        auto* panel = new QWidget(this);
        panel->setObjectName("PanelBtn1");
    }
    // A plain bool, so it prints as "true" or "false" even when nobody writes it; the dash for an
    // unwritten property can't appear here.
    bool Inclusao = false;
    // A default QVariant is invalid, and that is how an unwritten property is told from one
    // written with an empty value. Chave_Salva starts at 0 instead, so it is valid from the
    // beginning.
    QVariant Cod_Registro, Chave_Salva = 0, Origem, Num_Doc, Cod_Cliente, Cod_Contato, Cod_Movimento, Valor,
                           Dt_Vencimento, Ch_Origem, Origem_Geral, Tipo;
};

// What an editor was handed: the properties in order, "-" for one not written.
QString movDocRecebido(MovDocEditorFalso* f, const QList<const char*>& nomes) {
    QStringList partes;
    for (const char* n : nomes) {
        // For a property declared as QVariant, property() returns the stored variant itself, so an
        // unwritten member arrives here invalid and its stored type can be tested below.
        const QVariant v = f->property(n);
        // Money and dates are picked out by their exact type before the general toString(), so the
        // expected strings have a fixed format: an amount of 123.45 gives "123,45" and 10 March
        // 2024 gives "10/03/2024".
        if (!v.isValid())
            partes << "-";
        else if (v.canConvert<db::Money>() && v.metaType() == QMetaType::fromType<db::Money>())
            partes << v.value<db::Money>().toString(2);
        else if (v.metaType() == QMetaType::fromType<QDate>())
            partes << v.toDate().toString("dd/MM/yyyy");
        else
            partes << v.toString();
    }
    return partes.join('|');
}

class MovDocTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        // Pinned so that code reading the clock sees the same moment on every run; it also lies
        // after the 10/03/2024 due date the tests expect, so the two can't be confused.
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        for (const char* classe : {"TFCadRecibo", "TFCadDuplicata", "TFCadNotapromissoria", "TFCadCheque"})
            FormRegistry::add(classe, 9084, [] { return static_cast<TForm*>(new MovDocEditorFalso); });
        setRights(9084, "X", "X", "X", "X");
        FormRegistry::add<TFCadAgenda>();
        setRights(112, "X", "X", "X", "X");
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        // The clock is process-wide state; left fixed, it would leak into the tests that run
        // afterwards.
        os::Clock::reset();
    }
    TFCadMovimento* abreMov(int codigo) {
        auto* e = openEditor<TFCadMovimento>(false, codigo);
        // Keyboard focus goes to a child only in the active window, and the reminder test types
        // into a field of this one.
        QApplication::setActiveWindow(e);
        return e;
    }
    QPushButton* botao(TFCadMovimento* e, const char* nome) {
        auto* b = e->findChild<QPushButton*>(nome);
        // EXPECT and not ASSERT, because the fatal form returns without a value and so can't be
        // used in a function that returns a pointer.
        EXPECT_NE(b, nullptr) << nome;
        return b;
    }
    // Clicks `b`; the editor it opens records what it was handed and closes.
    QString clicaEAbre(QPushButton* b, const QList<const char*>& nomes, bool* abriu = nullptr) {
        QString recebido;
        bool aberto = false;
        ModalScript script;
        // Queued before the click, since the click doesn't return while the modal editor is open.
        // If no editor opens, the step never runs and the result stays empty.
        script.then([&](QDialog* w) {
            auto* f = qobject_cast<MovDocEditorFalso*>(w);
            ASSERT_NE(f, nullptr);
            aberto = true;
            // The properties are read before close(), while the form is certain to exist.
            recebido = movDocRecebido(f, nomes);
            f->close();
        });
        QTest::mouseClick(b, Qt::LeftButton);
        // Lets events posted during the closing run before the caller looks at the movement editor
        // again.
        QCoreApplication::processEvents();
        if (abriu) *abriu = aberto;
        return recebido;
    }
    void recibo(int codigo, int movimento) {
        // CH_ORIGEM with ORIGEM_GERAL 'M' ties the receipt to its movement; the tests vary the
        // code and the movement and leave the rest constant.
        exec(QString("INSERT INTO TBL_RECIBO (CODIGO, NUM_DOC, DATA, DATA_VENC, CHCLIENTE, ORIGEM, VALOR, "
                     "DESCRICAO, TIPO, CH_ORIGEM, ORIGEM_GERAL) VALUES (%1, 'MOV-%2', '2024-03-01', "
                     "'2024-03-10', 1, 'Movimento %2', 10, 'X', 'R', %2, 'M')")
                 .arg(codigo)
                 .arg(movimento));
    }
};

} // namespace

// The strip is off while a new movement is typed and on for a saved one; a receipt is made the first time
// and offered the second, "Sim" opening the first one found and "Não" nothing.
TEST_F(MovDocTest, TheReceiptIsMadeOnceAndOfferedAfterwards) {
    // The arguments are movement code, group, installment number, origin and item values. The two
    // items add up to the 123,45 expected in Valor.
    parcela(40, 40, 1, 0, {"100", "23.45"});
    auto* e = abreMov(40);
    QPushButton* rec = botao(e, "spRecibo");
    ASSERT_TRUE(rec->isEnabled());
    const QList<const char*> campos = {"Inclusao",     "Cod_Registro", "Origem",        "Num_Doc",
                                       "Cod_Cliente",  "Valor",        "Dt_Vencimento", "Ch_Origem",
                                       "Origem_Geral", "Tipo"};
    // Cod_Registro is "-" because a new receipt has no record to point at.
    EXPECT_EQ(clicaEAbre(rec, campos), "true|-|Movimento 40|MOV-40|1|123,45|10/03/2024|40|M|R");

    // Receipt 7 is inserted before 5, yet 5 is the one expected to open, so the choice follows the
    // code and not the insertion order. Receipt 3 is lower still but has CH_ORIGEM 41 and must be
    // passed over.
    recibo(7, 40);
    recibo(5, 40);
    recibo(3, 41); // another installment's receipt
    prompter.expect(mov_documentos::Msg_Recibo_Existe, "Sim");
    EXPECT_EQ(clicaEAbre(rec, {"Inclusao", "Cod_Registro", "Origem"}), "false|5|-");
    prompter.expect(mov_documentos::Msg_Recibo_Existe, "Não");
    QTest::mouseClick(rec, Qt::LeftButton); // nothing opened
    EXPECT_EQ(prompter.pending(), 0);
    e->close();

    auto* novo = openEditor<TFCadMovimento>(true, 0);
    for (QPushButton* b : novo->botoesDocumentos)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// An expense refuses the trade bill and the promissory note and gets a receipt of Tipo "D"; a revenue gets
// both titles prefilled, with the editor's navigation disabled, and the existing one offered.
TEST_F(MovDocTest, AnExpenseGetsOnlyAReceiptAndARevenueItsTitles) {
    // The last argument makes the movement an expense; without it the fixture gives a revenue, as
    // movement 60 shows below.
    parcela(50, 50, 1, 0, {"30"}, "D");
    auto* e = abreMov(50);
    for (const char* nome : {"spDuplicata", "spPromissoria"}) {
        prompter.expect(mov_documentos::Msg_Somente_Receita);
        QTest::mouseClick(botao(e, nome), Qt::LeftButton); // nothing opened
    }
    EXPECT_EQ(clicaEAbre(botao(e, "spRecibo"), {"Inclusao", "Tipo", "Valor"}), "true|D|30,00");
    EXPECT_EQ(prompter.pending(), 0);
    e->close();

    parcela(60, 60, 1, 0, {"80"});
    e = abreMov(60);
    const QList<const char*> campos = {"Inclusao", "Origem_Geral",  "Ch_Origem", "Cod_Cliente",
                                       "Valor",    "Dt_Vencimento", "Tipo"};
    // Tipo stays "-" for both titles: unlike the receipt, they aren't told whether the movement is
    // an expense or a revenue.
    EXPECT_EQ(clicaEAbre(botao(e, "spDuplicata"), campos), "true|M|60|1|80,00|10/03/2024|-");
    EXPECT_EQ(clicaEAbre(botao(e, "spPromissoria"), campos), "true|M|60|1|80,00|10/03/2024|-");
    // Trade bills and promissory notes share this table and differ by DUPLICATA_NOTAPROM; 'N'
    // marks a note. The row must leave the trade bill button creating a new title while the note
    // button offers record 9.
    exec("INSERT INTO TBL_DUPLICATAS (CODIGO, DUPLICATA_NOTAPROM, CH_ORIGEM, ORIGEM_GERAL, CH_COD_CLIENTE, "
         "VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO) VALUES (9, 'N', 60, 'M', 1, 80, 'CURITIBA', '2024-03-10')");
    // the promissory note does not count as a trade bill
    EXPECT_EQ(clicaEAbre(botao(e, "spDuplicata"), {"Inclusao"}), "true");
    prompter.expect(mov_documentos::Msg_Promissoria_Existe, "Sim");
    // An existing title is opened by its key alone. Valor stays "-", so the movement's amount
    // isn't pushed over the one stored in the title.
    EXPECT_EQ(clicaEAbre(botao(e, "spPromissoria"), {"Inclusao", "Cod_Registro", "Valor"}), "false|9|-");
    EXPECT_EQ(prompter.pending(), 0);
}

// "Gerar Lembrete" twice: one agenda row, rewritten with the values on screen and pending again; the
// agenda's "Visualiza" shows the movement.
TEST_F(MovDocTest, TheReminderIsCreatedThenRewrittenAndShowsItsMovement) {
    parcela(70, 70, 1, 0, {"150", "0.5"});
    // Written before the editor opens, so the history is already on screen when the reminder text
    // is built from it.
    exec("UPDATE TBL_MOVIMENTO SET HISTORICO = 'ALUGUEL' WHERE COD_MOVIMENTO = 70");
    auto* e = abreMov(70);
    QPushButton* lembrete = botao(e, "spGerarLembrete");
    prompter.expect("Tem certeza que deseja criar lembrete?", "Sim");
    prompter.expect("Lembrete inserido com sucesso!");
    QTest::mouseClick(lembrete, Qt::LeftButton);
    const QString colunas =
        "select COD_AGENDA, ORIGEM, CHORIGEM, COD_MOVIMENTO, CH_COD_CLIENTE, TIPO, ALARME, "
        "REALIZADO, DT_INICIO, DT_ALARME, LOCAL, DESCRICAO from TBL_AGENDA";
    const QStringList primeira = rows(colunas);
    ASSERT_EQ(primeira.size(), 1);
    // The agenda code is generated, so it is cut off and kept for the later comparison while the
    // remaining columns are compared literally.
    const int codAgenda = primeira[0].section('|', 0, 0).toInt();
    // The reminder is set for 07:00 on the movement's due date, not for the fixed clock's
    // 20/05/2024 09:30. The amount in the text is the sum of the items, 150 + 0.5, printed as
    // 150,50.
    EXPECT_EQ(
        primeira[0].section('|', 1),
        "6|70|70|1|Memorando|S|N|10/03/2024 07:00:00|10/03/2024 07:00:00|ALUGUEL / Movimento de número: "
        "70.|ALUGUEL\nTipo de movimento - Receita.\nNo valor de 150,50 R$.\nMovimento de número: 70.");
    // Marked as done by hand, so that the return to 'N' after the rewrite is visible; a rewrite
    // that left the column alone would otherwise pass.
    exec("UPDATE TBL_AGENDA SET REALIZADO = 'S'");

    // the history changed on screen is saved with the rewrite
    auto* historico = e->findChild<QWidget*>("HISTORICO");
    historico->setFocus();
    // Ctrl+A selects the old text so that the typing replaces it instead of being appended.
    QTest::keyClick(historico, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(historico, "ALUGUEL MAIO");
    prompter.expect("Tem certeza que deseja alterar o lembrete?", "Não");
    QTest::mouseClick(lembrete, Qt::LeftButton);
    // Answering "Não" must leave the row as it was, including the 'S' set above.
    EXPECT_EQ(rows("select REALIZADO from TBL_AGENDA"), QStringList{"S"});
    prompter.expect("Tem certeza que deseja alterar o lembrete?", "Sim");
    prompter.expect("Lembrete alterado com sucesso!");
    QTest::mouseClick(lembrete, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // The test never presses the save button, so this value can only have reached the table
    // through the reminder click.
    EXPECT_EQ(rows("select HISTORICO from TBL_MOVIMENTO where COD_MOVIMENTO = 70"),
              QStringList{"ALUGUEL MAIO"});
    const QStringList segunda = rows(colunas);
    ASSERT_EQ(segunda.size(), 1);
    // The same code as before shows that the row was updated in place, not deleted and inserted
    // anew.
    EXPECT_EQ(segunda[0].section('|', 0, 0).toInt(), codAgenda);
    EXPECT_TRUE(segunda[0].contains("|N|10/03/2024 07:00:00|"));
    EXPECT_TRUE(segunda[0].contains("ALUGUEL MAIO / Movimento de número: 70.|ALUGUEL MAIO\n"));
    e->close();

    auto* agenda = openEditor<TFCadAgenda>(false, codAgenda);
    ASSERT_TRUE(agenda->sbVisualiza->isVisible());
    // Stays 0 if no movement editor opens, so the comparison with 70 below fails instead of
    // passing unnoticed.
    int mostrado = 0;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(m, nullptr);
        mostrado = m->keyField().AsInteger();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::mouseClick(agenda->sbVisualiza, Qt::LeftButton);
    EXPECT_EQ(mostrado, 70);
    agenda->close();
}

// The reminder is a row of the agenda's: a group that may only view the agenda is refused before the
// question, naming the agenda, and no row is made; one that may insert there but not change makes it and may
// not rewrite it.
TEST_F(MovDocTest, TheReminderAsksTheAgendasRightsBeforeItsQuestion) {
    parcela(72, 72, 1, 0, {"40"});
    auto* e = abreMov(72);
    QPushButton* lembrete = botao(e, "spGerarLembrete");
    // The flags run view, insert, change as far as this test goes. Here just viewing is left, so
    // creating a reminder must be refused.
    setRights(112, "X", "", "", "");
    prompter.expect(Msg_Sem_Direito_Tela(db::WriteKind::Insert, Nome_Tela(112)));
    QTest::mouseClick(lembrete, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_AGENDA", "1 = 1"), 0);

    // Insert is now granted but change is not: the first click creates the row, and the second
    // finds it and needs the missing right.
    setRights(112, "X", "X", "", "");
    prompter.expect("Tem certeza que deseja criar lembrete?", "Sim");
    prompter.expect("Lembrete inserido com sucesso!");
    QTest::mouseClick(lembrete, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_AGENDA", "COD_MOVIMENTO = 72"), 1);
    prompter.expect(Msg_Sem_Direito_Tela(db::WriteKind::Modify, Nome_Tela(112)));
    QTest::mouseClick(lembrete, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    e->close();
}

// The due date supplies the reminder's start and alarm, so without it the click ends in the
// required-field message, with no question asked and no row written.
TEST_F(MovDocTest, AReminderNeedsTheDueDate) {
    parcela(71, 71, 1, 0, {"10"});
    exec("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = NULL WHERE COD_MOVIMENTO = 71");
    auto* e = abreMov(71);
    prompter.expect("O campo Dt.Vencimento é de preenchimento obrigatório!");
    QTest::mouseClick(botao(e, "spGerarLembrete"), Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_AGENDA", "1 = 1"), 0);
}

// The page "Cheques da Mov.": a title added from a sale's installment carries origin 4 and the sale; edited
// with Ctrl+E and deleted with Ctrl+D.
TEST_F(MovDocTest, TitlesOfASalesInstallmentCarryTheSale) {
    parcela(80, 80, 1, 4, {"90"});
    // Sale and movement point at each other: CHCOD_MOVIMENTO here names movement 80, and the
    // update below puts sale 33 in the movement's CH_ORIGEM.
    exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
         "CHCOD_MOVIMENTO) VALUES (33, 2, 'N', '2024-03-01', '2024-03-01', 1, 1, 1, 80)");
    exec("UPDATE TBL_MOVIMENTO SET CH_ORIGEM = 33 WHERE COD_MOVIMENTO = 80");
    auto* e = abreMov(80);
    e->pcPrincipal->setCurrentWidget(e->tsCheques);
    EXPECT_EQ(e->pcPrincipal->tabText(e->pcPrincipal->indexOf(e->tsCheques)), "Cheques da Mov.");
    const QList<const char*> campos = {"Inclusao",    "Cod_Registro",  "Origem", "Ch_Origem", "Cod_Movimento",
                                       "Cod_Contato", "Dt_Vencimento", "Valor",  "Tipo"};
    // Ch_Origem is 33, the sale, while Cod_Movimento is 80, the installment; for a movement
    // without an origin the other tests expect the movement's own code in Ch_Origem.
    EXPECT_EQ(clicaEAbre(e->spIncluiCheque, campos), "true|-|4|33|80|1|10/03/2024|90,00|C");

    exec("INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
         "SITUACAO, CHMOVIMENTO, CHCLIENTE, CHEMITENTE) VALUES (4, '000123', 'ITAU', '2024-03-10', "
         "'2024-03-10', 90, 'C', 'C', 'AB', "
         "80, 1, 1)");
    // Same data as cheque 4 but linked to movement 81, so the page must not list it and the
    // deletion must not touch it.
    exec("INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
         "SITUACAO, CHMOVIMENTO, CHCLIENTE, CHEMITENTE) VALUES (5, '000999', 'ITAU', '2024-03-10', "
         "'2024-03-10', 90, 'C', 'C', 'AB', "
         "81, 1, 1)");
    // the page is re-read after the title editor closes
    clicaEAbre(e->spIncluiCheque, {});
    ASSERT_EQ(e->qryCheques.RecordCount(), 1);
    e->grdCheques->setFocus();
    QString editado;
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* f = qobject_cast<MovDocEditorFalso*>(w);
            ASSERT_NE(f, nullptr);
            editado = movDocRecebido(f, campos);
            f->close();
        });
        QTest::mouseClick(e->spEditaCheque, Qt::LeftButton);
    }
    // An existing cheque gets its key, its origin and its movement, but no amount or due date, so
    // those come from the record itself.
    EXPECT_EQ(editado, "false|4|4|33|80|1|-|-|C");
    QTest::mouseClick(e->spExcluiCheque, Qt::LeftButton);
    EXPECT_EQ(e->qryCheques.RecordCount(), 0);
    e->close();
    // Read after the editor has closed, so the deletion is checked in the table and not just in
    // the grid's dataset.
    EXPECT_EQ(rows("select CODIGO from TBL_CHEQUE"), QStringList{"5"});
}

#include "MovDocTest.moc"
