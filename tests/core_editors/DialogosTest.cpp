/*
 * Drives the example windows through keystrokes and checks both what they show and what reaches
 * the database. A test queues the answers to coming questions in prompter, opens a window, sends
 * keys and then reads the tables back as rows joined with "|". Modeless windows come from open();
 * modal ones go through Abre_Form with mode 2, which blocks until the window closes, so their
 * steps are handed to a ModalScript beforehand. Registro_Alterado and Campo_Barras_Ativo are
 * globals shared by the windows, and the fixture zeroes them before each test.
 */
#include "CadBasicoExemploU.h"
#include "CadExemploU.h"
#include "CadItemExemploU.h"
#include "DbEdit.h"
#include "EditorFixture.h"
#include "GeralU.h"
#include "RelExemploU.h"
#include "ScreenNumberLabel.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kSalvarDialogos = "Deseja Salvar as alterações?";

// An item editor whose record actions do nothing: the item is edited through its inputs alone.
class TFCadItemFixo : public TFCadItemExemplo {
public:
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}
};

// A line editor on the report dialog: OK adds a line through qryPrincipal and closes.
class TFRelLinhaExemplo : public TFRelModelo {
public:
    TFRelLinhaExemplo() : upLinha("TBL_EXEMPLO", {"CODIGO"}) {
        // Shares screen 901 with TFRelExemplo, so the rights row the fixture grants for that
        // screen covers this dialog too.
        Tag = 901;
        // No test row has key 0, so the query opens empty and only supplies the columns that
        // Append needs.
        qryPrincipal.setSQL("select CODIGO, NOME, CIDADE from TBL_EXEMPLO where CODIGO = 0");
        qryPrincipal.setUpdateObject(&upLinha);
    }
    // The query must be open before Append, and Post must come before CloseForm because it is what
    // sends the row out through upLinha.
    void spOkClick() override {
        qryPrincipal.Open();
        qryPrincipal.Append();
        qryPrincipal.FieldByName("CODIGO").setAsInteger(7);
        qryPrincipal.FieldByName("NOME").setAsString("LINHA");
        qryPrincipal.Post();
        CloseForm();
    }
    db::UpdateSql upLinha;
};

// A child editor that records its changes in the history.
class TFCadItemHistorico : public TFCadItemExemplo {
public:
    TFCadItemHistorico() { recordsHistory = true; }
};
} // namespace

using DialogosTest = EditorTest;

// Runs two cases against four windows, eight refusals in all. The check happens inside createForm,
// so the message must be queued before make() is called.
TEST_F(DialogosTest, EveryBaseRefusesTheScreenWithoutTheViewRight) {
    struct Case {
        bool row; // a rights row without the view right, or no row at all
        QString message;
    };
    const Case cases[] = {
        {false, "Tela não gerada para este grupo de usuário, para gerar a tela acesse o menu"},
        {true, "Usuário sem acesso de \"Visualização\" desta tela, para gerar a permissão"},
    };
    const std::pair<int, std::function<TForm*()>> windows[] = {
        {900, [] { return createForm<TFCadExemplo>(nullptr); }},
        {901, [] { return createForm<TFRelExemplo>(nullptr); }},
        {902, [] { return createForm<TFCadItemExemplo>(nullptr); }},
        {903, [] { return createForm<TFCadBasicoExemplo>(nullptr); }},
    };
    for (const Case& c : cases)
        for (const auto& [screen, make] : windows) {
            // The fixture has granted full rights on these screens; the row goes first so that the
            // second case does not meet an older one.
            exec(QString("DELETE FROM TBL_PERMISSAO WHERE NUM_TELA = %1").arg(screen));
            // Insert, modify and delete stay granted, which shows that the missing view right
            // alone is enough to refuse the window.
            if (c.row) setRights(screen, "", "X", "X", "X");
            prompter.expect(c.message);
            TForm* f = make();
            EXPECT_TRUE(f->Refused()) << screen;
            EXPECT_EQ(prompter.titles.last(), "Alerta");
            ModalScript none; // a refused window is never shown
            EXPECT_EQ(Abre_Form(f, 2), nullptr);
            // Abre_Form gives back null for a refused window but leaves the object alive, so the
            // test frees it here.
            delete f;
        }
}

// A child editor reports its result through Chave_Salva and leaves the caller's list state and
// Registro_Alterado as they were, even after a save.
TEST_F(DialogosTest, ChildEditorFecharAsksTheQuestionAndLeavesTheListFlags) {
    addExemplo(1, "ANA");
    // The editor receives a pointer to this local, so it has to outlive the editor's work. The two
    // empty fields would show any request to refilter or reposition the list.
    TListaEstado estado{"", "", "FILTRO"};
    auto* f = open<TFCadItemExemplo>([&](TFCadItemExemplo& e) {
        e.Inclusao = true;
        e.Cod_Exemplo = 1;
        e.Estado_Lista = &estado;
    });
    EXPECT_EQ(f->PanelBtn1, nullptr);
    EXPECT_EQ(f->Ultima_Operacao_Sub, "I");
    type(f->edDescricao, "d'água");
    EXPECT_EQ(f->edDescricao->text(), "D'áGUA"); // upper-cased only, the quote accepted
    EXPECT_EQ(Registro_Alterado, 0);

    // Cancelar keeps the window open with the typed text still unsaved, so the next Ctrl+F asks
    // the same question again.
    prompter.expect(kSalvarDialogos, "Cancelar");
    ctrl(f->edDescricao, Qt::Key_F);
    EXPECT_TRUE(f->isVisible());
    prompter.expect(kSalvarDialogos, "Sim");
    ctrl(f->edDescricao, Qt::Key_F);
    EXPECT_FALSE(f->isVisible());
    // The fixture sets the item generator to 500, so the first key drawn is 501.
    EXPECT_EQ(f->Chave_Salva.toInt(), 501);
    EXPECT_EQ(rows("select CODIGO, CH_EXEMPLO, DESCRICAO from TBL_EXEMPLO_ITEM"),
              QStringList{"501|1|D'áGUA"});
    EXPECT_EQ(Registro_Alterado, 0);
    EXPECT_EQ(estado.Lista_Refiltrar, "");
    EXPECT_EQ(estado.Lista_Registro_Salvo, "");
    EXPECT_EQ(estado.Texto_Filtro_Geral, "FILTRO");

    // Saved with Salvar, Fechar closes without a question.
    auto* g = open<TFCadItemExemplo>([](TFCadItemExemplo& e) { e.Cod_Registro = 501; });
    // retype replaces the old description: the row ends as VELA, with nothing left of D'áGUA.
    retype(g->edDescricao, "vela");
    ctrl(g->edDescricao, Qt::Key_S);
    ctrl(g->edDescricao, Qt::Key_F);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(rows("select DESCRICAO from TBL_EXEMPLO_ITEM"), QStringList{"VELA"});
}

// Enter acts as Tab here, moving from the description to the quantity.
TEST_F(DialogosTest, ChildEditorEnterMovesToTheNextInput) {
    auto* f = open<TFCadItemExemplo>([](TFCadItemExemplo& e) { e.Inclusao = true; });
    f->edDescricao->setFocus();
    QTest::keyClick(f->edDescricao, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->edQtd);
    // No context-menu cleaning in child editors.
    QGuiApplication::clipboard()->setText("it's");
    // The event is sent straight to the panel; the quote in the clipboard text would reveal any
    // rewriting of it.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1), f->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(f->Panel2, &menu);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "it's");
    // The typed "x" leaves an unsaved insert, so closing raises the question; Não lets the window
    // go without saving.
    prompter.expect(kSalvarDialogos, "Não");
    type(f->edDescricao, "x");
    ctrl(f->edDescricao, Qt::Key_F);
}

TEST_F(DialogosTest, ItemEditorWithEmptyRecordActions) {
    exec("INSERT INTO TBL_EXEMPLO_ITEM (CODIGO, DESCRICAO) VALUES (7, 'FILTRO')");
    auto* f = open<TFCadItemFixo>([](TFCadItemFixo& e) { e.Cod_Registro = 7; });
    // With the overrides in place the shortcuts must leave the dataset browsing. Ctrl+D would
    // otherwise ask for confirmation, and no answer is queued for it.
    for (Qt::Key key : {Qt::Key_N, Qt::Key_E, Qt::Key_D}) {
        ctrl(f->edDescricao, key);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    }
    EXPECT_EQ(rows("select DESCRICAO from TBL_EXEMPLO_ITEM"), QStringList{"FILTRO"});
    // Typing still edits the item.
    retype(f->edDescricao, "oleo");
    ctrl(f->edDescricao, Qt::Key_S);
    EXPECT_EQ(rows("select DESCRICAO from TBL_EXEMPLO_ITEM"), QStringList{"OLEO"});
}

TEST_F(DialogosTest, ChildEditorHistoryRows) {
    addExemplo(1, "ANA");
    auto* f = open<TFCadItemHistorico>([](TFCadItemHistorico& e) {
        e.Inclusao = true;
        e.Cod_Exemplo = 1;
    });
    type(f->edDescricao, "pneu");
    prompter.expect(kSalvarDialogos, "Sim");
    ctrl(f->edDescricao, Qt::Key_F);
    EXPECT_EQ(history(), QStringList{"I|501|Item do Exemplo"});

    // Opened and closed untouched: nothing, whatever the previous child editor did.
    auto* g = open<TFCadItemHistorico>([](TFCadItemHistorico& e) { e.Cod_Registro = 501; });
    ctrl(g->edDescricao, Qt::Key_F);
    EXPECT_EQ(history().size(), 1);

    // An edit, and a deletion once the database has accepted it.
    auto* h = open<TFCadItemHistorico>([](TFCadItemHistorico& e) { e.Cod_Registro = 501; });
    type(h->edQtd, "2");
    ctrl(h->edQtd, Qt::Key_S);
    auto* k = open<TFCadItemHistorico>([](TFCadItemHistorico& e) { e.Cod_Registro = 501; });
    // The deletion asks its own question, so the answer is queued after the edit has been saved
    // and just before Ctrl+D.
    prompter.expect("Confirma a exclusão?", "Sim");
    ctrl(k->edDescricao, Qt::Key_D);
    EXPECT_EQ(history(),
              (QStringList{"I|501|Item do Exemplo", "E|501|Item do Exemplo", "D|501|Item do Exemplo"}));
}

TEST_F(DialogosTest, ReportDialogEnterIsOkUnlessABarcodeInputHasTheFocus) {
    addExemplo(1, "JOANA");
    addExemplo(2, "JOSE");
    addExemplo(3, "MARIA");
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFRelExemplo*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->panel_tag->text(), " N. TELA: 901");
        // Focus changes are only delivered in the active window, and the barcode flag depends on
        // them, so the dialog is activated before any setFocus.
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        f->edNome->setFocus();
        type(f->edNome, "JO");
        QTest::keyClick(f->edNome, Qt::Key_Return);
        // "JO" becomes the pattern 'JO%', which matches JOANA and JOSE but not MARIA.
        EXPECT_EQ(f->Linhas, 2);

        f->edBarras->setFocus();
        EXPECT_EQ(Campo_Barras_Ativo, 1);
        // A value no query can produce: had Enter in the barcode input run OK, Linhas would be 2
        // again.
        f->Linhas = -1;
        QTest::keyClick(f->edBarras, Qt::Key_Return);
        EXPECT_EQ(f->Linhas, -1);

        f->edNome->setFocus();
        EXPECT_EQ(Campo_Barras_Ativo, 0);
        // The keypad Enter is a separate key code from Return, so it is checked on its own.
        QTest::keyClick(f->edNome, Qt::Key_Enter);
        EXPECT_EQ(f->Linhas, 2);
        EXPECT_TRUE(f->qryPrincipal.Active());
        QTest::keyClick(f->edNome, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        // Closing the dialog also closes its query, which was still active one step earlier.
        EXPECT_FALSE(f->qryPrincipal.Active());
    });
    auto* f = createForm<TFRelExemplo>(nullptr);
    QPointer<TFRelExemplo> guard(f);
    Abre_Form(f, 2);
    // The dialog is released by a deferred deletion, and no event loop is running here to carry it
    // out, so it is flushed by hand before guard is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(DialogosTest, ReportDialogCommitsEachPostSoALineEditorKeepsItsWork) {
    ModalScript modal;
    modal.then([this](QDialog* w) {
        // The class has no Q_OBJECT, so qobject_cast cannot be used on it.
        auto* f = static_cast<TFRelLinhaExemplo*>(w);
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        QTest::keyClick(f, Qt::Key_Return); // OK
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(exemplos(), QStringList{"7|LINHA||"}); // seen by another transaction at once
    });
    auto* f = createForm<TFRelLinhaExemplo>(nullptr);
    QPointer<TFRelLinhaExemplo> guard(f);
    Abre_Form(f, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_EQ(exemplos(), QStringList{"7|LINHA||"});
}

TEST_F(DialogosTest, BasicDialogKeysAndClosing) {
    auto* f = open<TFCadBasicoExemplo>();
    EXPECT_EQ(f->panel_tag->text(), " N. TELA: 903");
    f->edPrimeiro->setFocus();
    type(f->edPrimeiro, "d'ção");
    EXPECT_EQ(f->edPrimeiro->text(), "D'çãO");
    QTest::keyClick(f->edPrimeiro, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->edSegundo);
    // Escape closes the report dialog but not this one.
    QTest::keyClick(f->edSegundo, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible()); // closed only through Fechar
    // Work the dialog did on its transaction is committed when it closes, not rolled back.
    f->ibtTabela.StartTransaction();
    {
        // The query runs on the dialog's own transaction, and the inner block destroys it before
        // the dialog closes and commits.
        db::Query q(&Modulo->Conect, &f->ibtTabela);
        q.setSQL("INSERT INTO TBL_EXEMPLO (CODIGO, NOME) VALUES (7, 'ASSOCIADO')");
        q.ExecSQL();
    }
    // exemplos() reads through another transaction, so the uncommitted row must not appear yet.
    EXPECT_EQ(exemplos(), QStringList{}) << "not yet visible to other transactions";
    ctrl(f->edSegundo, Qt::Key_F);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->ibtTabela.InTransaction());
    EXPECT_EQ(exemplos(), QStringList{"7|ASSOCIADO||"});
}
