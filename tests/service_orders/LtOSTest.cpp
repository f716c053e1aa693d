/*
 * Drives the service order list and the pending order list through clicks and keys, and compares
 * what the grid shows with what the database holds. The fixture creates six orders whose open,
 * received and courtesy states differ, and the tests add parts, movements, notes or titles before
 * opening a list. Deletion tests queue the expected prompts, press Delete and compare table
 * snapshots taken before and after. Title tests register fake editors that record in static fields
 * what they were given and close themselves, so the recorded values can be read after the opener
 * returns.
 */
#include "DbEdit.h"
#include "DbGrid.h"
#include "GeraTituloOrigem.h"
#include "GeralU.h"
#include "LtOSPendenteU.h"
#include "LtOSU.h"
#include "ModalScript.h"
#include "OSFixture.h"
#include "ServiceOrderDeletion.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

namespace {

// The questions a deletion asks about dependent rows, in the order the tests expect them: parts,
// services, check list, financial movement. An order without one of these is not shown to ask its
// question here.
const QString kPecasLtOS =
    "Para excluir o registro é necessário excluir as peças, deseja continuar com a exclusão?";
const QString kServicosLtOS =
    "Para excluir o registro é necessário excluir os serviços, deseja continuar com a exclusão?";
const QString kChecagemLtOS =
    "Para excluir o registro é necessário excluir o CHECK LIST, deseja continuar com a exclusão?";
const QString kMovimentoLtOS =
    "Para excluir o registro é necessário excluir a movimentação financeira, deseja "
    "continuar com a exclusão?";
// The last question, after those about the dependent rows; a "Não" here must still leave
// everything as it was.
const QString kTemCerteza = "Tem certeza que deseja excluir?";
// The refusal by user group. A missing delete right on the screen gives another message, so the
// two checks can be told apart.
const QString kSemAcesso = "Usuário sem acesso a essa opção!";

// The order here is the order in which TituloFalso records its fields, and the expected lists are
// compared in order. A new field needs an entry here as well as a Q_PROPERTY, or it goes
// unrecorded.
const QStringList kCamposTitulo = {
    "Inclusao",  "Cod_Registro",     "Cod_Cliente", "Valor",   "Dt_Vencimento", "Origem_Geral", "Ch_Origem",
    "Descricao", "Lista_Movimentos", "Origem",      "Num_Doc", "Tipo",          "Cod_CondPag"};

// A title editor of another subsystem: records the fields its opener set and whether its navigation panel
// was usable, then closes.
class TituloFalso : public TForm {
    Q_OBJECT
    Q_PROPERTY(QVariant Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QVariant Valor MEMBER Valor)
    Q_PROPERTY(QVariant Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(QVariant Origem_Geral MEMBER Origem_Geral)
    Q_PROPERTY(QVariant Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(QVariant Descricao MEMBER Descricao)
    Q_PROPERTY(QVariant Lista_Movimentos MEMBER Lista_Movimentos)
    Q_PROPERTY(QVariant Origem MEMBER Origem)
    Q_PROPERTY(QVariant Num_Doc MEMBER Num_Doc)
    Q_PROPERTY(QVariant Tipo MEMBER Tipo)
    Q_PROPERTY(QVariant Cod_CondPag MEMBER Cod_CondPag)
public:
    // The panel starts enabled and is a child of the form, which owns it. If it is disabled by the
    // time the form is shown, showEvent records "PanelBtn1=off" after the fields.
    TituloFalso() {
        Tag = 5;
        PanelBtn1 = new QWidget(this);
        PanelBtn1->setObjectName("PanelBtn1");
    }
    // An untouched QVariant is invalid, which is how showEvent tells a field left alone from one
    // set to false, zero or an empty list.
    QVariant Inclusao, Cod_Registro, Cod_Cliente, Valor, Dt_Vencimento, Origem_Geral, Ch_Origem, Descricao,
        Lista_Movimentos, Origem, Num_Doc, Tipo, Cod_CondPag;
    QWidget* PanelBtn1;

    // What the last one shown was given: "field=value" of each field set, and "PanelBtn1=off" when disabled.
    static inline QString classe;
    // Static, because the results are read after the form has closed. showEvent refills both, but
    // a form that does not open leaves the old values, so tests clear classe before an opening
    // they want to prove or rule out.
    static inline QStringList campos;

protected:
    void showEvent(QShowEvent* e) override {
        TForm::showEvent(e);
        // The meta-object gives the name of the derived class, provided that class has its own
        // Q_OBJECT.
        classe = metaObject()->className();
        campos.clear();
        for (const QString& c : kCamposTitulo) {
            const QVariant v = property(c.toLatin1().constData());
            if (!v.isValid()) continue;
            // Money, lists and dates need their own conversion to give fixed text: 61.10 becomes
            // "61,10", an empty list "[]" and a date "10/05/2024". Other values use QVariant's
            // text, so a bool reads "true" or "false".
            QString text = v.userType() == qMetaTypeId<db::Money>() ? v.value<db::Money>().toString(2)
                           : v.userType() == QMetaType::QStringList ? "[" + v.toStringList().join(",") + "]"
                           : v.userType() == QMetaType::QDate       ? v.toDate().toString("dd/MM/yyyy")
                                                                    : v.toString();
            campos << c + "=" + text;
        }
        if (!PanelBtn1->isEnabled()) campos << "PanelBtn1=off";
        // Queued, so the form closes from the event loop after showing is complete, and no test
        // has to dismiss it.
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
    }
};
// The four derived editors differ only in name, which is what the openers look up and what classe
// reports. Being declared in a .cpp, they need the .moc include at the end of the file.
class TFCadBoleto : public TituloFalso {
    Q_OBJECT
};
class TFCadRecibo : public TituloFalso {
    Q_OBJECT
};
class TFCadDuplicata : public TituloFalso {
    Q_OBJECT
};
class TFCadNotapromissoria : public TituloFalso {
    Q_OBJECT
};

// A list or dialog of another subsystem.
class JanelaFalsa : public TForm {
public:
    // Without a Q_OBJECT this class has no class name of its own, so it is registered under an
    // explicit name with a factory; the title is what identifies it once open.
    explicit JanelaFalsa(const QString& titulo) { setWindowTitle(titulo); }
};

} // namespace

// The main order list over six orders, one of each state: 1 closed not received, 2 open not received,
// 3 closed received, 4 open received, 5 closed courtesy received, 6 open courtesy not received.
class LtOSTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        FormRegistry::add<TFLtOS>();
        FormRegistry::add<TFLtOSPendente>();
        // Full rights on both list screens; tests about missing rights take the last one away
        // again.
        setRights(5, "X", "X", "X", "X");
        setRights(48, "X", "X", "X", "X");
        // The exit and billing dates differ by a day on purpose of the title checks: a due date of
        // 10/05 can only come from DATAOUT, one of 11/05 from DT_FATURAMENTO.
        order(1, "DATAOUT = '2024-05-10', PAG = 'N', DT_FATURAMENTO = '2024-05-11'");
        order(2, "PAG = 'N'");
        order(3, "DATAOUT = '2024-05-12', PAG = 'S'");
        order(4, "PAG = 'S'");
        order(5, "DATAOUT = '2024-05-13', PAG = 'S', CORTESIA = 'S'");
        order(6, "PAG = 'N', CORTESIA = 'S'");
        showMainWindow();
    }

    // The class name is the registry key, so T must be registered first. The null check is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    template <class T> T* openList() {
        auto* f = static_cast<T*>(Abre_Form(T::staticMetaObject.className(), 1, nullptr));
        EXPECT_NE(f, nullptr);
        // Lets events posted during opening run, so callers see the list settled.
        QCoreApplication::processEvents();
        return f;
    }
    static QAbstractItemModel* grid(TFLtModelo* f) { return f->Grid1->model(); }
    // Order codes from the first column, top to bottom, so a comparison checks the sorting as well
    // as the content.
    static QList<int> codes(TFLtModelo* f) {
        QList<int> out;
        for (int r = 0; r < grid(f)->rowCount(); ++r)
            out << grid(f)->data(grid(f)->index(r, 0)).toInt();
        return out;
    }
    // Hidden columns are left out. A position in this list therefore equals the model column only
    // while no hidden column stands to its left, which matters where tests use indexOf on it to
    // read a cell.
    static QStringList titles(TFLtModelo* f) {
        QStringList out;
        for (int c = 0; c < grid(f)->columnCount(); ++c)
            if (!f->Grid1->isColumnHidden(c)) out << grid(f)->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Gives -1 for an order that is not listed, which leads to an invalid index; callers pass
    // orders they know are shown.
    static int row(TFLtModelo* f, int codigo) { return int(codes(f).indexOf(codigo)); }
    // Clicks the row of an order, as the user picks it.
    static void pick(TFLtModelo* f, int codigo) {
        // visualRect is in viewport coordinates, so the click must go to the viewport and not to
        // the grid itself.
        const QModelIndex i = grid(f)->index(row(f, codigo), 1);
        QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(i).center());
    }
    // "background/text" of an order's row, as colour names.
    static QString colours(TFLtModelo* f, int codigo) {
        // One cell speaks for the row. QColor's name is in lower case "#rrggbb" form, so an open,
        // received order reads "#ffffff/#0000ff".
        const QModelIndex i = grid(f)->index(row(f, codigo), 3);
        return i.data(Qt::BackgroundRole).value<QColor>().name() + "/" +
               i.data(Qt::ForegroundRole).value<QColor>().name();
    }
    // Every row the deletion of order 1 may touch.
    QStringList snapshot() {
        // One string per query, so comparing two snapshots shows a change in these columns.
        // EXCLUSAO is included because deleting an order marks its movement instead of removing
        // it; counting rows would miss that.
        QStringList all;
        for (const char* sql : {"select CODIGO, CHCOD_MOVIMENTO, PAG from TBL_OS order by 1",
                                "select CODIGO, CHOS from TBL_PECA", "select CODIGO, CHOS from TBL_SERVICO",
                                "select CH_COD_OS from TBL_CHECAGEM",
                                "select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1",
                                "select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1"})
            all << rows(sql).join(";");
        return all;
    }
    // Order 1 gets a part line, a service line, a check list and a movement group with an item.
    void dependents() {
        // Links the order to movement 100, which is its own first instalment. Each kind of row
        // added below makes the deletion ask one more question before the final one.
        exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 100 WHERE CODIGO = 1");
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 60)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, 40)");
        exec("INSERT INTO TBL_CHECAGEM (CH_COD_OS, PNEU_ESTEPE) VALUES (1, 'B')");
        exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, CH_COD_CONTATO, "
             "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (100, 100, 1, 'C', 1, 2, 1, 1)");
        exec(
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, 50, "
            "15, 100)");
    }
};

TEST_F(LtOSTest, EachStatusSelectionShowsItsOrdersAndTodasShowsAllAgain) {
    auto* f = openList<TFLtOS>();
    EXPECT_EQ(f->windowTitle(), "Listagem de Ordens de Serviço");
    // The highest code comes first, and the expected lists below keep that order.
    EXPECT_EQ(codes(f), (QList<int>{6, 5, 4, 3, 2, 1}));
    ASSERT_EQ(f->rbSeleciona.size(), 7);
    EXPECT_TRUE(f->rbSeleciona[0]->isChecked());
    // A courtesy order appears under its payment state and under courtesy as well: 5 is in "O.S
    // Fech. Rec." and "O.S Fech.Cortesia", 6 in "O.S Aber.N/ Rec." and "O.S Abert.Cortesia".
    // "Todas" comes last to show that the earlier filters are lifted.
    const struct {
        const char* legenda;
        QList<int> codigos;
    } cases[] = {{"O.S Fech.N/ Rec.", {1}},    {"O.S Aber.N/ Rec.", {6, 2}}, {"O.S Fech. Rec.", {5, 3}},
                 {"O.S Abert. Rec.", {4}},     {"O.S Fech.Cortesia", {5}},   {"O.S Abert.Cortesia", {6}},
                 {"Todas", {6, 5, 4, 3, 2, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legenda);
        QRadioButton* rb = nullptr;
        // Found by caption, so the check does not depend on the position of the buttons; a changed
        // caption stops the test at the ASSERT below.
        for (QRadioButton* r : f->rbSeleciona)
            if (r->text() == QString::fromUtf8(c.legenda)) rb = r;
        ASSERT_NE(rb, nullptr);
        QTest::mouseClick(rb, Qt::LeftButton);
        EXPECT_EQ(codes(f), c.codigos);
        EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    }

    // The legend takes the radios' place and gives it back.
    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_FALSE(f->pnSeleciona->isVisible());
    EXPECT_TRUE(f->pnLegenda->isVisible());
    EXPECT_EQ(f->sbLegenda->text(), "Ocultar Legenda");
    QStringList legendas;
    for (QLabel* l : f->lbAmostras)
        legendas << l->text();
    EXPECT_EQ(legendas,
              (QStringList{"O.S Fech. e Não Receb.", "O.S Aberta e Não Receb.", "O.S Fech. e Receb.",
                           "O.S Aberta e Receb.", "O.S Fechada e Cortesia", "O.S Aberta e Cortesia"}));
    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_TRUE(f->pnSeleciona->isVisible());
    EXPECT_EQ(f->sbLegenda->text(), "Ver Legenda");
}

TEST_F(LtOSTest, RowColoursFollowTheOrdersStateAndTheSelectedRowItsPayment) {
    const QString cinza = TFLtModelo::Cor3DClara().name();
    // A selected row is white on blue when received and white on red when not, whatever else
    // holds. Otherwise courtesy gives cyan, with blue text if closed and red if open, regardless
    // of payment. The remaining rows are grey when closed and white when open, with blue text if
    // received and red if not.
    const struct {
        bool fechada;
        const char* pag;
        bool cortesia, selecionada;
        QString esperado;
    } cases[] = {
        {true, "N", false, false, cinza + "/#ff0000"}, {false, "N", false, false, "#ffffff/#ff0000"},
        {true, "S", false, false, cinza + "/#0000ff"}, {false, "S", false, false, "#ffffff/#0000ff"},
        {true, "S", true, false, "#00ffff/#0000ff"},   {false, "S", true, false, "#00ffff/#ff0000"},
        {true, "N", true, false, "#00ffff/#0000ff"},   {false, "S", true, true, "#0000ff/#ffffff"},
        {true, "N", true, true, "#ff0000/#ffffff"},    {false, "N", false, true, "#ff0000/#ffffff"},
    };
    for (const auto& c : cases) {
        const auto cores = TFLtOS::Cores_Linha(c.fechada, c.pag, c.cortesia, c.selecionada);
        EXPECT_EQ(cores.background.name() + "/" + cores.text.name(), c.esperado)
            << c.fechada << c.pag << c.cortesia << c.selecionada;
    }

    // In the grid: the first row is selected at opening.
    auto* f = openList<TFLtOS>();
    EXPECT_EQ(colours(f, 6), "#ff0000/#ffffff");
    EXPECT_EQ(colours(f, 5), "#00ffff/#0000ff");
    EXPECT_EQ(colours(f, 1), cinza + "/#ff0000");
    EXPECT_EQ(colours(f, 4), "#ffffff/#0000ff");
    // Selecting 5, which is received, turns it white on blue. Order 6 loses the selection and goes
    // back to the colours of an open courtesy, cyan with red text.
    pick(f, 5);
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 5);
    EXPECT_EQ(colours(f, 5), "#0000ff/#ffffff");
    EXPECT_EQ(colours(f, 6), "#00ffff/#ff0000");
}

TEST_F(LtOSTest, GroupFSeesNoValuesAndOnlyGroupADeletes) {
    // The login comes before the opening because the group decides which columns the list shows.
    loginAs(1, 1, "F", "FUNCIONARIO");
    auto* f = openList<TFLtOS>();
    const QStringList semValores = {"Código",
                                    "Dt. Entrada",
                                    "Placa",
                                    "Nome",
                                    "Modelo",
                                    "Cortesia",
                                    "Dt. Saída",
                                    "Dt. Prevista",
                                    "Dt. Término",
                                    "Obs. (Descrição)",
                                    "Observações",
                                    "Defeito Encontrado",
                                    "Solução do Defeito",
                                    "Status NFe",
                                    "Cód. NFe"};
    EXPECT_EQ(titles(f), semValores);
    const QStringList before = snapshot();
    // Refused by group although SetUp granted the delete right on this screen.
    prompter.expect(kSemAcesso);
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);
    // Destroys the list so that the next opening builds a new one under the other group.
    delete f;

    loginAs(1, 1, "U", "USUARIO");
    f = openList<TFLtOS>();
    QStringList todas = semValores;
    // The value columns belong between "Modelo" and "Cortesia". Inserting at rising positions 5 to
    // 8 keeps them in this sequence.
    todas.insert(5, "Vl. Total Prod.");
    todas.insert(6, "Vl. Total Serv.");
    todas.insert(7, "Total O.S");
    todas.insert(8, "Pag.");
    EXPECT_EQ(titles(f), todas);
    prompter.expect(kSemAcesso);
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LtOSTest, StatusNFeComesFromTheOrdersNoteAndAnOrderWithANoteIsNotDeleted) {
    exec("INSERT INTO TBL_NFE (CODIGO, STATUS_NFE, STATUS_NFE_CURTO) VALUES (70, 'AUTORIZADA', 'E')");
    // CHNF_2 ties order 6 to note 70. The list must show STATUS_NFE, not the short status 'E', and
    // order 5 must stay listed with an empty cell.
    exec("UPDATE TBL_OS SET CHNF_2 = 70 WHERE CODIGO = 6");
    auto* f = openList<TFLtOS>();
    const int status = int(titles(f).indexOf("Status NFe"));
    EXPECT_EQ(grid(f)->index(row(f, 6), status).data().toString(), "AUTORIZADA");
    EXPECT_EQ(grid(f)->index(row(f, 5), status).data().toString(), "");
    const QStringList before = snapshot();
    // Order 6 is selected at opening, so Delete acts on it without a pick. The note is the only
    // prompt expected: no deletion question comes with it.
    prompter.expect(ServiceOrderDeletion::kComNFe);
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LtOSTest, DeletionAsksEverythingFirstAndWritesAllOrNothing) {
    dependents();
    // This setting switches the trigger below: while its row exists, deleting an order fails in
    // the database; once the row is removed, the same deletion goes through with the trigger still
    // in place.
    config("TESTE_RECUSA_OS", "S");
    exec("CREATE EXCEPTION E_TESTE_OS 'ORDEM PRESA PELO TESTE'");
    exec("CREATE TRIGGER T_TESTE_OS FOR TBL_OS BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM TBL_CONFIG "
         "WHERE ITEM_CONFIG = 'TESTE_RECUSA_OS')) THEN EXCEPTION E_TESTE_OS; END");
    auto* f = openList<TFLtOS>();
    pick(f, 1);
    const QStringList before = snapshot();
    const QStringList questions = {kPecasLtOS, kServicosLtOS, kChecagemLtOS, kMovimentoLtOS, kTemCerteza};
    // "Não" at each question, then a refusal by the database after every "Sim".
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("ORDEM PRESA PELO TESTE");
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
        // Nothing left pending means the questions were asked up to the "Não" and the deletion did
        // not stop earlier.
        EXPECT_EQ(prompter.pending(), 0);
        // In the last round this proves a rollback: the failure on the order must also leave its
        // parts, services, check list and movement untouched.
        EXPECT_EQ(snapshot(), before);
    }

    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_OS'");
    for (const QString& q : questions)
        prompter.expect(q, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    for (const char* table : {"TBL_PECA", "TBL_SERVICO", "TBL_CHECAGEM"})
        EXPECT_EQ(scalar(QString("select count(*) from %1").arg(table)).toInt(), 0) << table;
    // The movement row stays and is only marked as excluded, unlike the parts, services and check
    // list, which are gone.
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO"), QStringList{"100|S"});
    EXPECT_EQ(codes(f), (QList<int>{6, 5, 4, 3, 2}));
}

TEST_F(LtOSTest, EditorOpensOnTheRowAndTheListIsReadAgainOnlyAfterASave) {
    auto* f = openList<TFLtOS>();
    pick(f, 4);
    // The customer's name tells whether the list was read again: it is changed in the database
    // behind the list, so the old name means the rows are still those of the opening.
    const int nome = int(titles(f).indexOf("Nome"));
    // Another workstation renames the customer meanwhile.
    exec("UPDATE TBL_CLIENTE SET NOME = 'MARIA RENOMEADA' WHERE CODIGO = 1");
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* os = qobject_cast<TFCadOS*>(w);
            ASSERT_NE(os, nullptr);
            EXPECT_EQ(os->qryTabela.FieldByName("CODIGO").AsInteger(), 4);
            w->close();
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    // The editor was closed without saving, so the old name must still be there.
    EXPECT_EQ(grid(f)->index(row(f, 4), nome).data().toString(), "MARIA SOUZA");

    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* os = static_cast<TFCadOS*>(w);
            // Ctrl+E starts editing and Ctrl+S saves. The mileage is changed only to have
            // something to save.
            QTest::keyClick(os, Qt::Key_E, Qt::ControlModifier);
            os->edKM->setFocus();
            QTest::keyClicks(os->edKM, "777");
            QTest::keyClick(os, Qt::Key_S, Qt::ControlModifier);
            w->close();
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(scalar("select KM from TBL_OS where CODIGO = 4").toString(), "777");
    EXPECT_EQ(grid(f)->index(row(f, 4), nome).data().toString(), "MARIA RENOMEADA");
    // Reading the list again must not lose the user's place: order 4 is still the current row.
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 4);

    // An order deleted in its editor leaves the list too.
    {
        ModalScript modal;
        modal.then([this](QDialog* w) {
            // The editor asks its own confirmation, different from the list's questions; order 4
            // has no dependent rows in this fixture.
            prompter.expect("Confirma a exclusão?", "Sim");
            QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
            w->close();
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(codes(f), (QList<int>{6, 5, 3, 2, 1}));
}

TEST_F(LtOSTest, TitlesAreMadeThroughTheRegisteredEditorsPrefilledFromTheOrder) {
    // A slip needs a slip configuration to exist; without one it is refused before any editor
    // opens.
    exec(
        "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
        "ACEITE, "
        "AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, "
        "'N', '1234', '12345', '7', '175')");
    exec("UPDATE TBL_OS SET CHCONDPAG = 2 WHERE CODIGO = 1");
    // The part gives the order its total, 2 x 30.55 = 61.10, and is inserted before the list reads
    // it.
    exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 2, 30.55)");
    auto* f = openList<TFLtOS>();
    // No title editor registered: nothing to make.
    EXPECT_FALSE(f->sb_rec_dup_boleto->isEnabled());
    FormRegistry::add<TFCadRecibo>(300);
    // The button comes to life while the list is already open, as soon as one editor is
    // registered, but each menu entry waits for its own editor.
    EXPECT_TRUE(f->sb_rec_dup_boleto->isEnabled());
    EXPECT_TRUE(f->Titulos->GeraRecibo1->isEnabled());
    EXPECT_FALSE(f->Titulos->GeraDuplicata1->isEnabled());
    FormRegistry::add<TFCadBoleto>(301);
    FormRegistry::add<TFCadDuplicata>(302);
    FormRegistry::add<TFCadNotapromissoria>(303);
    pick(f, 1);
    const QString valor = "Valor=" + f->qryPrincipal.FieldByName("VLTOTAL").AsMoney().toString(2);

    // Slip and receipt fall due on the exit date, 10/05; trade bill and note on the billing date,
    // 11/05, and these two also receive the payment condition and a disabled panel. Fields missing
    // from a list must not have been set, since the comparison is exact.
    const struct {
        QAction* acao;
        const char* classe;
        QStringList campos;
    } cases[] = {
        {f->Titulos->MenuItem1,
         "TFCadBoleto",
         {"Inclusao=true", "Cod_Cliente=1", valor, "Dt_Vencimento=10/05/2024", "Origem_Geral=O",
          "Ch_Origem=1", "Descricao=Origem O.S. nº 1", "Lista_Movimentos=[]"}},
        {f->Titulos->GeraRecibo1,
         "TFCadRecibo",
         {"Inclusao=true", "Cod_Cliente=1", valor, "Dt_Vencimento=10/05/2024", "Origem_Geral=O",
          "Ch_Origem=1", "Origem=O.S. 1", "Num_Doc=OS-1", "Tipo=R"}},
        {f->Titulos->GeraDuplicata1,
         "TFCadDuplicata",
         {"Inclusao=true", "Cod_Cliente=1", valor, "Dt_Vencimento=11/05/2024", "Origem_Geral=O",
          "Ch_Origem=1", "Cod_CondPag=2", "PanelBtn1=off"}},
        {f->Titulos->GeraNotaPromissria1,
         "TFCadNotapromissoria",
         {"Inclusao=true", "Cod_Cliente=1", valor, "Dt_Vencimento=11/05/2024", "Origem_Geral=O",
          "Ch_Origem=1", "Cod_CondPag=2", "PanelBtn1=off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classe);
        TituloFalso::classe.clear();
        QTest::mouseClick(f->sb_rec_dup_boleto, Qt::LeftButton);
        // The menu has to be on screen before it can take the click on one of its entries.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f->Titulos->PopupMenu_titulos));
        QMenu* menu = f->Titulos->PopupMenu_titulos;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(c.acao).center());
        EXPECT_EQ(TituloFalso::classe, c.classe);
        EXPECT_EQ(TituloFalso::campos, c.campos);
    }
    // Ties the amount to a known figure; the cases above only prove that titles and list agree
    // with each other.
    EXPECT_EQ(valor, "Valor=61,10");

    // An order without exit date leaves the receipt's due date to its editor.
    pick(f, 2);
    // Order 2 has no DATAOUT, so the due date must stay unset and does not appear among the
    // recorded fields.
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::Recibo);
    EXPECT_FALSE(TituloFalso::campos.join(";").contains("Dt_Vencimento"))
        << TituloFalso::campos.join(";").toStdString();
    // Also proves that the receipt really opened, since campos would otherwise still hold the
    // promissory note of the last case.
    EXPECT_TRUE(TituloFalso::campos.contains("Num_Doc=OS-2"));
}

TEST_F(LtOSTest, ASlipWithoutSlipConfigurationIsRefusedAndNothingOpens) {
    FormRegistry::add<TFCadBoleto>(301);
    auto* f = openList<TFLtOS>();
    pick(f, 1);
    TituloFalso::classe.clear();
    prompter.expect("Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura "
                    "Boleto)!!!");
    // The slip editor is registered, so the missing configuration is the only thing in its way; an
    // empty classe shows that no editor was displayed.
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::Boleto);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(TituloFalso::classe, "");
}

TEST_F(LtOSTest, AnExistingTitleOfTheOrderIsOfferedInsteadOfANewOne) {
    FormRegistry::add<TFCadDuplicata>(302);
    FormRegistry::add<TFCadNotapromissoria>(303);
    // Two trade bills of order 3, codes 40 and 41; the offer must open 40.
    exec("INSERT INTO TBL_DUPLICATAS (CODIGO, VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO, CH_COD_CLIENTE, "
         "CH_ORIGEM, ORIGEM_GERAL, DUPLICATA_NOTAPROM) VALUES (40, 10, 'LOCAL', '2024-06-01', 1, 3, 'O', "
         "'D')");
    exec("INSERT INTO TBL_DUPLICATAS (CODIGO, VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO, CH_COD_CLIENTE, "
         "CH_ORIGEM, ORIGEM_GERAL, DUPLICATA_NOTAPROM) VALUES (41, 10, 'LOCAL', '2024-06-01', 1, 3, 'O', "
         "'D')");
    // a bill of sale 3 and a note of order 3 are not the order's trade bill
    exec("INSERT INTO TBL_DUPLICATAS (CODIGO, VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO, CH_COD_CLIENTE, "
         "CH_ORIGEM, ORIGEM_GERAL, DUPLICATA_NOTAPROM) VALUES (39, 10, 'LOCAL', '2024-06-01', 1, 3, 'V', "
         "'D')");
    // This row and the one before have lower codes than 40, so ignoring either the origin or the
    // kind of title would open the wrong record.
    exec("INSERT INTO TBL_DUPLICATAS (CODIGO, VALOR, PRACA_PAGAMENTO, DT_VENCIMENTO, CH_COD_CLIENTE, "
         "CH_ORIGEM, ORIGEM_GERAL, DUPLICATA_NOTAPROM) VALUES (38, 10, 'LOCAL', '2024-06-01', 1, 3, 'O', "
         "'N')");
    auto* f = openList<TFLtOS>();
    pick(f, 3);
    TituloFalso::classe.clear();
    // Declining opens nothing at all, not even an editor for a new title.
    prompter.expect("Atenção! Duplicata já cadastrada, deseja visualizá-las?", "Não");
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::Duplicata);
    EXPECT_EQ(TituloFalso::classe, "");

    prompter.expect("Atenção! Duplicata já cadastrada, deseja visualizá-las?", "Sim");
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::Duplicata);
    EXPECT_EQ(TituloFalso::classe, "TFCadDuplicata");
    // An existing title is opened by its code with Inclusao false; the order's customer, amount
    // and dates are not passed.
    EXPECT_EQ(TituloFalso::campos, (QStringList{"Inclusao=false", "Cod_Registro=40", "PanelBtn1=off"}));

    prompter.expect("Atenção! Nota Promissória já cadastrada, deseja visualizá-las?", "Sim");
    f->Titulos->gera(Gera_Titulo_Origem::Titulo::NotaPromissoria);
    EXPECT_EQ(TituloFalso::campos, (QStringList{"Inclusao=false", "Cod_Registro=38", "PanelBtn1=off"}));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(LtOSTest, ToolButtonsOpenTheOtherListsAndTheReportOnceRegistered) {
    auto* f = openList<TFLtOS>();
    // Only the pending list was registered in SetUp, so its button is the only one of the three
    // enabled.
    EXPECT_TRUE(f->SpOspendente->isEnabled());
    EXPECT_FALSE(f->SpOsareceber->isEnabled());
    EXPECT_FALSE(f->spImprime->isEnabled());
    EXPECT_EQ(f->spImprime->text(), "Relatório(s)");
    QTest::mouseClick(f->SpOspendente, Qt::LeftButton);
    auto* pendente = qobject_cast<TFLtOSPendente*>(FormRegistry::findLive("TFLtOSPendente"));
    ASSERT_NE(pendente, nullptr);
    EXPECT_TRUE(pendente->isVisible());

    // Registering after the list is open must enable its buttons without opening it again.
    FormRegistry::add("TFLtOSAReceber", 49, [] { return new JanelaFalsa("O.S. À Receber"); });
    FormRegistry::add("TFRelListagemOS", 95, [] { return new JanelaFalsa("Listagem de O.S."); });
    EXPECT_TRUE(f->SpOsareceber->isEnabled());
    EXPECT_TRUE(f->spImprime->isEnabled());
    QTest::mouseClick(f->SpOsareceber, Qt::LeftButton);
    QStringList abertas;
    for (TForm* w : FormRegistry::liveForms())
        if (w->isVisible()) abertas << w->windowTitle();
    EXPECT_TRUE(abertas.contains("O.S. À Receber")) << abertas.join(";").toStdString();
    QString shown;
    // The report opens as a modal dialog, so the script has to be armed before the click; it notes
    // the title and closes the dialog. The two lists above need no script.
    ModalScript modal;
    modal.then([&shown](QDialog* w) {
        shown = w->windowTitle();
        w->reject();
    });
    QTest::mouseClick(f->spImprime, Qt::LeftButton);
    EXPECT_EQ(shown, "Listagem de O.S.");
}

TEST_F(LtOSTest, PendingListShowsOpenOrdersEditsThemAndDeletesOnlyForGroupA) {
    dependents();
    // Clearing the exit date makes order 1 open again, so the one order with dependent rows
    // appears in the pending list.
    exec("UPDATE TBL_OS SET DATAOUT = NULL WHERE CODIGO = 1");
    auto* f = openList<TFLtOSPendente>();
    EXPECT_EQ(f->windowTitle(), "O.S. Pendentes");
    EXPECT_EQ(codes(f), (QList<int>{6, 4, 2, 1}));
    EXPECT_EQ(titles(f), (QStringList{"Cód. O.S.", "Data Ent.", "Placa", "Modelo", "Nome Cliente",
                                      "Vl. Total Prod.", "Vl. Total Serv.", "Total O.S"}));
    EXPECT_FALSE(f->spIncluir->isVisible());
    // Insert opens no editor.
    QTest::keyClick(f->Grid1, Qt::Key_Insert);

    const QStringList before = snapshot();
    // The login changes while the list is open, so the group must be checked when Delete is
    // pressed and not only at opening.
    loginAs(1, 1, "U", "USUARIO");
    prompter.expect(kSemAcesso);
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);

    loginAs(1, 1, "A", "ADMINISTRADOR");
    pick(f, 1);
    prompter.expect(kPecasLtOS, "Sim");
    prompter.expect(kServicosLtOS, "Sim");
    prompter.expect(kChecagemLtOS, "Sim");
    // Stopping at the fourth question, after three "Sim", must leave even the rows already agreed
    // to.
    prompter.expect(kMovimentoLtOS, "Não");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);

    for (const QString& q : {kPecasLtOS, kServicosLtOS, kChecagemLtOS, kMovimentoLtOS, kTemCerteza})
        prompter.expect(q, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(codes(f), (QList<int>{6, 4, 2}));
    EXPECT_EQ(scalar("select count(*) from TBL_PECA").toInt(), 0);
    EXPECT_EQ(rows("select EXCLUSAO from TBL_MOVIMENTO"), QStringList{"S"});
}

// Without the delete right on their screens, neither the order list nor the pending list deletes an
// order: the Delete key is refused as the button is, before the order's questions.
TEST_F(LtOSTest, NeitherOrderListDeletesWithoutTheDeleteRight) {
    // With dependent rows present, a deletion that got past the rights check would ask its
    // questions and show up as unexpected prompts.
    dependents();
    exec("UPDATE TBL_OS SET DATAOUT = NULL WHERE CODIGO = 1");
    setRights(5, "X", "X", "X", "");
    setRights(48, "X", "X", "X", "");
    const QStringList before = snapshot();
    const struct {
        const char* lista;
        // Returning the common base lets one loop work both lists, whose openList calls give
        // different types.
        std::function<TFLtModelo*()> abre;
    } kListas[] = {{"ordens", [this] { return openList<TFLtOS>(); }},
                   {"pendentes", [this] { return openList<TFLtOSPendente>(); }}};
    for (const auto& c : kListas) {
        SCOPED_TRACE(c.lista);
        TFLtModelo* f = c.abre();
        pick(f, 1);
        EXPECT_FALSE(f->spExcluir->isEnabled());
        // The key must be refused by itself, since a disabled button does not stop a key press in
        // the grid.
        prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        f->close();
    }
}

#include "LtOSTest.moc"
