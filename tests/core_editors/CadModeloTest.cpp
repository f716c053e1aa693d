/*
 * Drives record editors with simulated keys and clicks, then compares the window, the stored rows
 * and the history rows with what is expected. Tests open an editor on a key or as a new record,
 * mostly through the fixture's novo and editor helpers. Answers to message boxes are queued in
 * prompter before the action that raises them, and steps for modal windows are queued in a
 * ModalScript before the window opens. Changes from another workstation come through a second
 * database attachment. A second fixture adds three records and registers the editor by class name,
 * for openers that know only that name.
 */
#include "CadExemploU.h"
#include "DatabaseRefusal.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "EditorFixture.h"
#include "EditorRequest.h"
#include "FieldGrid.h"
#include "GeralU.h"
#include "ScreenNumberLabel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

#include <memory>

namespace {
// This is the window title from the editor's spec, and it reappears as the last part of a history
// row, as in I|101|Cadastro de Exemplos: kind, key, title.
const QString kTela = "Cadastro de Exemplos";
const QString kSalvar = "Deseja Salvar as alterações?";

// An editor over a table whose key the database assigns (a trigger over a generator): no generator here.
class TFCadAutoExemplo : public TFCadModelo {
public:
    // Leaving keyGenerator unset means the key is empty when the record is sent, so the trigger
    // has to supply it and the editor has to read it back. The query still lists CODIGO second, as
    // the key check demands.
    TFCadAutoExemplo() {
        setWindowTitle("Cadastro Automático");
        Tag = 900;
        qryTabela.setSQL("select A.NOME, A.CODIGO from TBL_EXEMPLO_AUTO A\nwhere A.CODIGO = :cod");
        upTabela.setTable("TBL_EXEMPLO_AUTO", {"CODIGO"});
        FieldGrid grid(Panel2, &qryTabela);
        edNome = grid.field("Nome:", "NOME");
        edCodigo = grid.beside("Código:", "CODIGO");
        edCodigo->link().setReadOnly(true);
    }
    ui::DbEdit* edNome;
    ui::DbEdit* edCodigo;
};

// The example editor without a screen of its own, as a window another one opens.
class TFCadExemploSemTela : public TFCadExemplo {
public:
    // Runs after the base constructor has applied the spec with screen 900, so 0 is the number in
    // force when the window is created and its rights are worked out.
    TFCadExemploSemTela() { Tag = 0; }
};

// Declares as its key a column that is not the second field of its query.
class TFCadChaveTrocada : public TFCadExemplo {
public:
    // The inherited query selects NOME first and CODIGO second, so declaring NOME as the key makes
    // the two disagree. The rest of the editor stays valid, which leaves the key check as the
    // reason for refusal.
    TFCadChaveTrocada() { upTabela.setTable("TBL_EXEMPLO", {"NOME"}); }
};
} // namespace

class CadModeloTest : public EditorTest {
protected:
    // Opens the editor on a new record. The callback receives the form so that Inclusao and the
    // list state are set as part of opening; estado may be null when a test has no list to watch.
    // Tests go on reading the returned form after its window closes.
    TFCadExemplo* novo(TListaEstado* estado = nullptr) {
        return open<TFCadExemplo>([estado](TFCadExemplo& f) {
            f.Inclusao = true;
            f.Estado_Lista = estado;
        });
    }
    // Opens the editor on an existing key. A key without a row, such as 0, still gives a window,
    // just one showing no record; the deletion refusals depend on that.
    TFCadExemplo* editor(int codigo) {
        return open<TFCadExemplo>([codigo](TFCadExemplo& f) { f.Cod_Registro = codigo; });
    }
    // Runs `sql` through another attachment and commits, as another workstation would.
    void elsewhere(const QString& sql) {
        // The order of these locals matters: they are destroyed in reverse, so the query goes
        // before its transaction and the transaction before its attachment. The commit at the end
        // is what lets the editor's own connection meet the change.
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&outra);
        db::Query q(&outra, &t);
        q.setSQL(sql);
        q.ExecSQL();
        t.Commit();
    }
};

// Checks captions, hints and shortcuts first, then which actions are enabled while browsing and
// editing, then the effect of a missing delete right, and last a window with screen number 0.
TEST_F(CadModeloTest, ToolbarActionsAndScreenNumber) {
    addExemplo(1, "ANA");
    TFCadExemplo* f = editor(1);
    EXPECT_EQ(f->spIncluir->text(), "Novo");
    EXPECT_EQ(f->spIncluir->toolTip(), "Novo (Ctrl+N)");
    EXPECT_EQ(f->spFechar->toolTip(), "Fechar Cadastro (Ctrl+F)");
    EXPECT_EQ(f->acCancelar->text(), "Canc.");
    EXPECT_EQ(f->acCancelar->toolTip(), "Cancelar (Ctrl+Z)");
    EXPECT_EQ(f->acExcluir->shortcut(), QKeySequence("Ctrl+D"));
    EXPECT_EQ(f->panel_tag->text(), " N. TELA: 900");
    EXPECT_TRUE(f->panel_tag->isVisible());
    EXPECT_TRUE(f->Panel_help->isVisible());

    // Enabling by state: browsing, editing.
    auto enabled = [f] {
        // The list order is Incluir, Editar, Excluir, Salvar, Cancelar. Browsing gives true, true,
        // true, false, false, and editing gives the exact reverse, so no action is available in
        // both states.
        return QList<bool>{f->acIncluir->isEnabled(), f->acEditar->isEnabled(), f->acExcluir->isEnabled(),
                           f->acSalvar->isEnabled(), f->acCancelar->isEnabled()};
    };
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, false, false}));
    EXPECT_TRUE(f->spExcluir->isEnabled());
    ctrl(f->edNome, Qt::Key_E);
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false, true, true}));
    EXPECT_FALSE(f->spIncluir->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->edNome); // the first field's input
    ctrl(f->edNome, Qt::Key_Z);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);

    // Without the delete right Excluir stays off, and Ctrl+D does nothing.
    setRights(900, "X", "X", "X", "");
    // The fourth argument of setRights is the delete right, left empty here. A second editor is
    // opened after the change, and the unchanged row count shows that the shortcut is blocked
    // together with the action.
    TFCadExemplo* semExclusao = editor(1);
    EXPECT_FALSE(semExclusao->acExcluir->isEnabled());
    ctrl(semExclusao->edNome, Qt::Key_D);
    EXPECT_EQ(exemplos().size(), 1);

    // Screen 0 opened from no window: every right, neither number nor help.
    for (TFCadExemplo* aberto : {f, semExclusao})
        aberto->CloseForm();
    // The editors for screen 900 are closed and its permission rows removed first, so the full
    // rights checked next cannot come from that screen's entries.
    exec("DELETE FROM TBL_PERMISSAO WHERE NUM_TELA = 900");
    auto* zero = new TFCadExemplo;
    zero->Tag = 0;
    zero->setFreeOnClose(true);
    // Tag has to be 0 before Create, since the rights are already read right after it. The record
    // key is assigned later, before show.
    zero->Create(nullptr);
    ASSERT_FALSE(zero->Refused());
    EXPECT_TRUE(zero->Perm_Inclui && zero->Perm_Modifica && zero->Perm_Exclui);
    zero->Cod_Registro = 1;
    zero->show();
    EXPECT_FALSE(zero->panel_tag->isVisible());
    EXPECT_FALSE(zero->Panel_help->isVisible());
}

// A window without a screen works for the window that opens it: the opener handed at its creation gives it
// its rights, whichever window is active or modal; created with no opener named while a window acts, it
// works for that one (a nullptr passed by mistake never grants every right); only with no window acting (the
// main window's menus) it has every right, as screen 0.
TEST_F(CadModeloTest, AWindowWithoutAScreenTakesTheRightsOfItsOpener) {
    addExemplo(1, "ANA");
    setRights(900, "X", "", "", "");
    // The list order is view, insert, modify, delete. With that order the expected values read
    // {true, false, false, false} for a view-only user and four times true for full rights.
    const auto direitos = [](const TForm* f) {
        return QList<bool>{f->Perm_Visualiza, f->Perm_Inclui, f->Perm_Modifica, f->Perm_Exclui};
    };
    const QList<bool> soVisualiza{true, false, false, false};
    const QList<bool> todos{true, true, true, true};

    // opened by the modal editor's button: a new record there is refused, as in the opener
    {
        // Two steps are queued because two windows run modally, one inside the other. The first
        // step acts on the editor opened by the request and itself calls Abre_Form; the second
        // step closes that inner window, which lets the first one continue.
        ModalScript script;
        script
            .then([&](QDialog* w) {
                auto* opener = qobject_cast<TForm*>(w);
                auto* aberta = createForm<TFCadExemploSemTela>(opener);
                // The opener handed over at creation is remembered and its rights are copied in
                // effect: the inner window has screen 0, yet shows the view-only set of screen 900
                // instead of full rights.
                EXPECT_EQ(aberta->Abridora(), opener);
                EXPECT_EQ(direitos(aberta), soVisualiza);
                aberta->Inclusao = true;
                prompter.expect("Usuário sem acesso de \"Inclusão\" nesta tela!");
                Abre_Form(aberta, 2);
                EXPECT_EQ(prompter.pending(), 0);
                // the same window created with no opener while the view-only editor acts
                auto* semAbridora = createForm<TFCadExemploSemTela>(nullptr);
                EXPECT_EQ(semAbridora->Abridora(), opener);
                EXPECT_EQ(direitos(semAbridora), soVisualiza);
                // This window was created just to read its opener and rights and is not shown, so
                // no closing would free it; the test deletes it itself.
                delete semAbridora;
                w->reject();
            })
            .then([](QDialog* w) { w->reject(); });
        EditorRequest request;
        request.key = 1;
        request.open(createForm<TFCadExemplo>(nullptr));
    }
    // The refused insert must leave the table as it was, with the one record added at the start.
    EXPECT_EQ(exemplos().size(), 1);

    // an opener shown without a modal loop, or none at all
    TFCadExemplo* ativa = editor(1);
    // Here the opener is visible but not modal. Naming it gives its view-only rights, while
    // passing nullptr on the next line gives full rights, because no window counts as acting.
    EXPECT_EQ(direitos(createForm<TFCadExemploSemTela>(ativa)), soVisualiza);
    EXPECT_EQ(direitos(createForm<TFCadExemploSemTela>(nullptr)), todos);
    ativa->CloseForm();
    // Deferred deletions normally wait for an event loop, which the test does not run at this
    // point. Sending them by hand destroys the closed window before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(CadModeloTest, HelpOpensTheFileOrOffersTheDownload) {
    TFCadExemplo* f = editor(1);
    const QString pergunta =
        "Ajuda (Help) do Sistema não instalado para baixar o help do VELKORA Clique em Sim";
    // Both answers are queued at once and used in order: the first click gets Não and opens
    // nothing, the second gets Sim and opens the download address.
    prompter.expect(pergunta, "Não").expect(pergunta, "Sim");
    QTest::mouseClick(f->sp_help, Qt::LeftButton);
    EXPECT_TRUE(os.openedDocuments().isEmpty());
    QTest::mouseClick(f->sp_help, Qt::LeftButton);
    EXPECT_EQ(os.openedDocuments(), QStringList{Endereco_Ajuda});

    // An empty file is enough, because the expected result is that its path is handed to the
    // system. Once it exists, the click opens it without a question; no further answer is queued.
    QFile help(copy.folder() + "/ajuda_VELKORA.chm");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    QTest::mouseClick(f->sp_help, Qt::LeftButton);
    EXPECT_EQ(os.openedDocuments().last(), help.fileName());
}

TEST_F(CadModeloTest, OpenerCreatesShowsAndReadsTheSavedKey) {
    // The one non-empty string is a filter that the new record, saved with city OLINDA, would not
    // meet. After the save Texto_Filtro_Geral is expected to be empty and both list marks to read
    // S, so the list can show the new row.
    TListaEstado estado{"", "", "CIDADE = 'X'"};
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadExemplo*>(w);
        ASSERT_NE(f, nullptr);
        type(f->edNome, "joão");
        type(f->edCidade, "olinda");
        ctrl(f->edCidade, Qt::Key_S);
        // The key is checked while the window is still open: saving alone publishes it in
        // Chave_Salva and in the read-only code box. The second check after Abre_Form shows that
        // closing keeps it.
        EXPECT_EQ(f->Chave_Salva.toInt(), 101);
        EXPECT_EQ(f->edCodigo->text(), "101");
        ctrl(f->edCidade, Qt::Key_F);
    });
    auto* f = createForm<TFCadExemplo>(nullptr);
    // The guard turns null when the form is destroyed. It must still be set after Abre_Form
    // returns, because the opener reads the saved key from the form, and must be null once
    // deferred deletions have been sent.
    QPointer<TFCadExemplo> guard(f);
    f->Inclusao = true;
    f->Estado_Lista = &estado;
    EXPECT_EQ(Abre_Form(f, 2), f);
    ASSERT_TRUE(guard);
    EXPECT_EQ(f->Chave_Salva.toInt(), 101);
    EXPECT_EQ(Registro_Alterado, 1);
    EXPECT_EQ(estado.Lista_Refiltrar, "S");
    EXPECT_EQ(estado.Lista_Registro_Salvo, "S");
    EXPECT_EQ(estado.Texto_Filtro_Geral, "");
    // Upper-casing touches the plain letters but leaves accented ones as typed, so joão is stored
    // as JOãO. The row reads key, name, city, notes, and the last part is empty.
    EXPECT_EQ(exemplos(), QStringList{"101|JOãO|OLINDA|"});
    EXPECT_EQ(history(), QStringList{"I|101|" + kTela});
    EXPECT_EQ(rows("select CH_COD_USUARIO, DATA_HORA from TBL_HIST_CADASTRO").value(0).section('|', 0, 0),
              "1");
    EXPECT_EQ(scalar("select DATA_HORA from TBL_HIST_CADASTRO").toDateTime(),
              QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

// Follows what the history table receives over three openings of the same record: insert and edit
// in one opening, then no change, then an edit saved by closing.
TEST_F(CadModeloTest, HistoryRowsOfOneOpening) {
    // Inserted, saved, edited and saved again: one row, of kind "E".
    TFCadExemplo* f = novo();
    type(f->edNome, "ana");
    type(f->edCidade, "natal");
    ctrl(f->edNome, Qt::Key_S);
    type(f->edObs, "x"); // typing starts editing
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    ctrl(f->edObs, Qt::Key_S);
    ctrl(f->edObs, Qt::Key_F);
    // The first save alone would leave kind I, as other tests show. The second save in the same
    // opening turns that row into kind E instead of adding another, so one opening leaves one row.
    EXPECT_EQ(history(), QStringList{"E|101|" + kTela});
    EXPECT_EQ(exemplos(), QStringList{"101|ANA|NATAL|X"});

    // Opened on a record and closed untouched: no row, whatever the earlier editor did.
    TFCadExemplo* g = editor(101);
    ctrl(g->edNome, Qt::Key_F);
    EXPECT_EQ(g->Chave_Salva.toInt(), 101);
    EXPECT_EQ(history().size(), 1);

    // An edit closed with Fechar is saved without a question.
    TFCadExemplo* h = editor(101);
    retype(h->edCidade, "olinda");
    ctrl(h->edCidade, Qt::Key_F);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(exemplos(), QStringList{"101|ANA|OLINDA|X"});
    // The second row belongs to the new opening. Rows are merged within one opening, not across
    // openings of the same record, even when both carry the same kind and key.
    EXPECT_EQ(history(), (QStringList{"E|101|" + kTela, "E|101|" + kTela}));
}

// Ctrl+F on a new record depends on whether anything was typed: an untouched one is dropped, a
// typed one is saved. Neither path asks a question.
TEST_F(CadModeloTest, FecharAbandonsAnUntouchedInsertAndSavesATypedOne) {
    TFCadExemplo* f = novo();
    ctrl(f->edNome, Qt::Key_F);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->Chave_Salva.toInt(), 0);
    EXPECT_TRUE(exemplos().isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(Registro_Alterado, 0); // nothing saved: the list is not read again

    TFCadExemplo* g = novo();
    type(g->edNome, "bia");
    type(g->edCidade, "crato");
    ctrl(g->edNome, Qt::Key_F);
    EXPECT_EQ(Registro_Alterado, 1);
    // The key is still 101, the same first value other tests get, so the insert abandoned above
    // did not use up a generator value.
    EXPECT_EQ(g->Chave_Salva.toInt(), 101);
    EXPECT_EQ(exemplos(), QStringList{"101|BIA|CRATO|"});
    EXPECT_EQ(history(), QStringList{"I|101|" + kTela});
}

// Covers the three answers to the save question. Calling close() stands for the window's own close
// button, which asks; Ctrl+F saves without asking and would not reach this question.
TEST_F(CadModeloTest, ClosingQuestionAnswers) {
    addExemplo(1, "ANA");
    TFCadExemplo* f = editor(1);
    retype(f->edNome, "beto");

    // Cancelar keeps the window open and the record in edit.
    prompter.expect(kSalvar, "Cancelar");
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    EXPECT_EQ(prompter.titles.last(), "Salvar Registro");

    // Não abandons the edit.
    prompter.expect(kSalvar, "Não");
    f->close();
    EXPECT_FALSE(f->isVisible());
    // Chave_Salva holds the key of the record on screen at closing, so it is 1 although the edit
    // was dropped. The unchanged row and the empty history show that nothing was written.
    EXPECT_EQ(f->Chave_Salva.toInt(), 1);
    EXPECT_EQ(exemplos(), QStringList{"1|ANA|RECIFE|"});
    EXPECT_TRUE(history().isEmpty());

    // Sim saves it.
    TFCadExemplo* g = editor(1);
    retype(g->edNome, "beto");
    prompter.expect(kSalvar, "Sim");
    g->close();
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(exemplos(), QStringList{"1|BETO|RECIFE|"});
    EXPECT_EQ(history(), QStringList{"E|1|" + kTela});

    // A new record saved through the question keeps its insertion row.
    TFCadExemplo* h = novo();
    type(h->edNome, "caio");
    type(h->edCidade, "sousa");
    prompter.expect(kSalvar, "Sim");
    h->close();
    EXPECT_EQ(h->Chave_Salva.toInt(), 101);
    // Saving through the question records an insertion just as Ctrl+S does. The earlier row for
    // record 1 stays beside it, since it comes from another opening.
    EXPECT_EQ(history(), (QStringList{"E|1|" + kTela, "I|101|" + kTela}));
}

// Each refused save names one empty required field by its label and leaves the record in insert,
// so the values typed so far survive until the save that succeeds.
TEST_F(CadModeloTest, RequiredFieldsAreReportedOneAtATimeByLabel) {
    TFCadExemplo* f = novo();
    type(f->edObs, "nada");
    // Focus starts in Obs. on purpose, so finding it in Nome after the refusal shows that the
    // editor moved it to the field it complained about.
    f->edObs->setFocus();
    prompter.expect("O campo \"Nome\" é de preenchimento obrigatório!");
    ctrl(f->edObs, Qt::Key_S);
    EXPECT_EQ(prompter.shown.size(), 1); // only the first; the empty key is never reported
    EXPECT_EQ(prompter.titles.last(), "Alerta");
    EXPECT_EQ(f->focusWidget(), f->edNome);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);

    type(f->edNome, "davi");
    prompter.expect("O campo \"Cidade\" é de preenchimento obrigatório!");
    ctrl(f->edNome, Qt::Key_S);
    EXPECT_TRUE(exemplos().isEmpty());

    type(f->edCidade, "patos");
    ctrl(f->edCidade, Qt::Key_S);
    // The notes typed before the first refusal are part of the stored row, which shows that
    // neither refusal discarded input.
    EXPECT_EQ(exemplos(), QStringList{"101|DAVI|PATOS|NADA"});
}

TEST_F(CadModeloTest, CancelAndNovo) {
    addExemplo(1, "ANA");
    TFCadExemplo* f = editor(1);
    // This box is not bound to the query. Cancelling an edit restores the bound inputs but leaves
    // it alone, while starting a new record empties it.
    f->edDescricao->setText("DESCRICAO DE APOIO");
    retype(f->edNome, "zeca");
    ctrl(f->edNome, Qt::Key_Z);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(f->edNome->text(), "ANA");
    EXPECT_EQ(f->edDescricao->text(), "DESCRICAO DE APOIO");

    ctrl(f->edNome, Qt::Key_N);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->edDescricao->text(), ""); // LimpaEdit
    EXPECT_EQ(f->edNome->text(), "");
    EXPECT_EQ(f->focusWidget(), f->edNome);
    // The mark is already 1 here although nothing has been saved. A new record asked for at
    // opening and then abandoned leaves it at 0, as the test for Fechar shows.
    EXPECT_EQ(Registro_Alterado, 1);
    ctrl(f->edNome, Qt::Key_Z);
    // Cancelling a new record goes back to the record shown before it, so the user is not left
    // with an empty window.
    EXPECT_EQ(f->edNome->text(), "ANA");
    EXPECT_EQ(exemplos(), QStringList{"1|ANA|RECIFE|"});
}

TEST_F(CadModeloTest, ClickOnABoundCheckBoxStartsEditing) {
    addExemplo(1, "ANA");
    TFCadExemplo* f = editor(1);
    // The click lands near the left edge at half height, where the check box draws its square. The
    // centre of a wide widget can lie outside the part that reacts to the mouse.
    QTest::mouseClick(f->cbAtivo, Qt::LeftButton, {}, QPoint(6, f->cbAtivo->height() / 2));
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    ctrl(f->edNome, Qt::Key_S);
    EXPECT_EQ(rows("select ATIVO from TBL_EXEMPLO"), QStringList{"S"});
}

// Without the insert and modify rights, the check happens on entering the state, by whichever
// path: typing, a shortcut, a button, or opening as a new record. After every refusal the query
// stays in browse.
TEST_F(CadModeloTest, InsertAndModifyRightsAreCheckedOnEnteringTheState) {
    addExemplo(1, "ANA");
    setRights(900, "X", "", "", "X");
    TFCadExemplo* f = editor(1);
    prompter.expect("Usuário sem acesso de \"Alteração\" nesta tela!");
    type(f->edNome, "x");
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(f->edNome->text(), "ANA");

    prompter.expect("Usuário sem acesso de \"Inclusão\" nesta tela!");
    ctrl(f->edNome, Qt::Key_N);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // A refused Novo must not set the mark, unlike the permitted one, or the opener would read its
    // rows again for nothing.
    EXPECT_EQ(Registro_Alterado, 0);

    prompter.expect("Usuário sem acesso de \"Alteração\" nesta tela!");
    QTest::mouseClick(f->spEditar, Qt::LeftButton);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);

    // Opened as a new record without the insert right.
    prompter.expect("Usuário sem acesso de \"Inclusão\" nesta tela!");
    // The window still opens when the insert is refused, but in browse with no new record, so
    // Ctrl+F closes it without saving anything.
    TFCadExemplo* g = novo();
    EXPECT_EQ(g->qryTabela.State(), db::DataSetState::Browse);
    ctrl(g->edNome, Qt::Key_F);
    EXPECT_TRUE(exemplos().size() == 1);
}

// Typing into an input of a view-only record is refused once, not once per key, while it is the input typed
// into; the record stays as stored.
TEST_F(CadModeloTest, ARefusedInputIsToldOnceNotOncePerKey) {
    addExemplo(1, "ANA");
    setRights(900, "X", "", "", "");
    // The rows are kept as text so that the last check compares the complete record with its state
    // before the refused typing.
    const QStringList antes = exemplos();
    TFCadExemplo* f = editor(1);
    f->edNome->setFocus();
    prompter.expect(Msg_Sem_Alteracao);
    // Ten characters go in and one message is expected. Only one answer is queued, and the count
    // of 1 confirms that the other nine keys stayed silent.
    type(f->edNome, "15/01/2026");
    EXPECT_EQ(prompter.shown.count(Msg_Sem_Alteracao), 1);
    f->edCidade->setFocus();
    prompter.expect(Msg_Sem_Alteracao);
    type(f->edCidade, "AB");
    f->edNome->setFocus();
    prompter.expect(Msg_Sem_Alteracao);
    // Returning to Nome counts as typing into a new input, so it is told again even though it was
    // refused before. That makes three messages: Nome, Cidade, Nome.
    type(f->edNome, "C");
    EXPECT_EQ(prompter.shown.count(Msg_Sem_Alteracao), 3);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(exemplos(), antes);
}

// Answers the confirmation first with Não, which keeps the record, and then with Sim, which
// removes it and writes a history row of kind D.
TEST_F(CadModeloTest, DeletionConfirmed) {
    addExemplo(1, "ANA");
    TFCadExemplo* f = editor(1);
    prompter.expect("Confirma a exclusão?", "Não");
    ctrl(f->edNome, Qt::Key_D);
    EXPECT_EQ(prompter.titles.last(), " Confirmação");
    EXPECT_EQ(exemplos().size(), 1);

    prompter.expect("Confirma a exclusão?", "Sim");
    ctrl(f->edNome, Qt::Key_D);
    EXPECT_TRUE(exemplos().isEmpty());
    EXPECT_EQ(history(), QStringList{"D|1|" + kTela});
    EXPECT_EQ(Registro_Alterado, 1);
    ctrl(f->edNome, Qt::Key_F);
    // After a deletion the window stays open without a record. Closing it therefore reports key 0
    // and adds no second history row.
    EXPECT_EQ(f->Chave_Salva.toInt(), 0);
    EXPECT_EQ(history().size(), 1);
}

TEST_F(CadModeloTest, DeletionRefusedByAForeignKeyKeepsTheRecordAndWritesNoHistory) {
    addExemplo(1, "ANA");
    // The item row points to record 1 through CH_EXEMPLO, and that reference is what makes the
    // database refuse the deletion after the user has confirmed it.
    exec("INSERT INTO TBL_EXEMPLO_ITEM (CODIGO, CH_EXEMPLO, DESCRICAO) VALUES (1, 1, 'PECA')");
    TFCadExemplo* f = editor(1);
    prompter.expect("Confirma a exclusão?", "Sim")
        .expect(
            "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de "
            "Dados.");
    ctrl(f->edNome, Qt::Key_D);
    EXPECT_EQ(f->edNome->text(), "ANA");
    EXPECT_EQ(f->Chave_Salva.toInt(), 0);
    EXPECT_EQ(exemplos().size(), 1);
    // The history must stay empty because the deletion did not take place; a row of kind D would
    // describe something that never happened to the record.
    EXPECT_TRUE(history().isEmpty());

    // The record is still usable, and its later change gets the history row.
    retype(f->edCidade, "caruaru");
    ctrl(f->edCidade, Qt::Key_S);
    EXPECT_EQ(exemplos(), QStringList{"1|ANA|CARUARU|"});
    EXPECT_EQ(history(), QStringList{"E|1|" + kTela});
}

// Runs three refusals through the same shortcut and checks that the record and the history are
// untouched by any of them.
TEST_F(CadModeloTest, DeletionRefusals) {
    addExemplo(1, "ANA");
    struct Case {
        QString tipoGrupo;
        int registro; // 0: a key that shows no record
        QString message;
    };
    // The second case pairs a group without access with a key that shows no record. It expects the
    // access message, so the group is checked before the editor looks for something to delete.
    const Case cases[] = {
        {"F", 1, "Usuário sem acesso a essa opção!"},
        {"F", 0, "Usuário sem acesso a essa opção!"},
        {"A", 0, "Não há registros a serem excluídos!"},
    };
    for (const Case& c : cases) {
        // The login comes before the editor is opened, so the window is created under the group
        // being tested. Deleting it at the end of the round keeps it from being active in the next
        // one.
        loginAs(1, 1, c.tipoGrupo, "ADMINISTRADOR");
        TFCadExemplo* f = editor(c.registro);
        prompter.expect(c.message);
        ctrl(f->edNome, Qt::Key_D);
        EXPECT_EQ(exemplos().size(), 1) << c.message.toStdString();
        delete f;
    }
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(CadModeloTest, NavigationWalksTheOpenersRows) {
    addExemplo(1, "ANA");
    addExemplo(2, "BETO");
    addExemplo(3, "CAIO");
    db::Transaction t(&Modulo->Conect);
    db::Query lista(&Modulo->Conect, &t);
    lista.setSQL("select CODIGO, NOME from TBL_EXEMPLO order by CODIGO");
    lista.Open();
    // The opener's rows must stand on the record being edited. After Open the list is on key 1,
    // and one Next brings it to key 2, matching Cod_Registro.
    lista.Next();
    TFCadExemplo* f = open<TFCadExemplo>([&](TFCadExemplo& e) {
        e.Cod_Registro = 2;
        e.Qry_Navegacao = &lista;
    });
    EXPECT_EQ(f->edNome->text(), "BETO");
    // Starting from BETO, Prox gives CAIO and a second Prox stays there because it is the last
    // row. Prim gives ANA, Ant stays on ANA, Ult gives CAIO and Ant returns to BETO.
    const std::pair<QToolButton*, const char*> steps[] = {
        {f->spProx, "CAIO"}, {f->spProx, "CAIO"}, {f->spPrim, "ANA"},
        {f->spAnt, "ANA"},   {f->spUlt, "CAIO"},  {f->spAnt, "BETO"},
    };
    for (const auto& [button, nome] : steps) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(f->edNome->text(), nome) << button->objectName().toStdString();
    }

    // An edit in progress is saved, not dropped, by a move.
    retype(f->edObs, "visto");
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    EXPECT_EQ(f->edNome->text(), "CAIO");
    // exemplos() follows key order here, so index 1 is record 2, the one left behind by the move.
    // Its notes arrived in the table without a save key or a question.
    EXPECT_EQ(exemplos()[1], "2|BETO|RECIFE|VISTO");

    // Without a navigation query: "Erro 25", nothing moves.
    TFCadExemplo* g = editor(1);
    prompter.expect("Comunique o \"Erro 25\" ao Suporte da KV4 Rarereve.");
    QTest::mouseClick(g->spUlt, Qt::LeftButton);
    EXPECT_EQ(prompter.titles.last(), "Erro");
    // The record shown before the failed move must still be there, so the missing list costs the
    // user the navigation but not the window.
    EXPECT_EQ(g->edNome->text(), "ANA");
}

// Checks the rules for typed and pasted text: letters are upper-cased as they are typed,
// quote-like characters are refused with a message, and a paste is cleaned silently.
TEST_F(CadModeloTest, TypedCharacterRules) {
    TFCadExemplo* f = novo();
    type(f->edNome, "maçã");
    EXPECT_EQ(f->edNome->text(), "MAçã");
    for (const char* refused : {"'", "\"", "`", "\xC2\xB4"}) {
        prompter.expect("Caracter não permitido!!!");
        // One answer is queued per refused character, because each is typed in its own round and
        // raises its own message. The text from before must remain intact.
        type(f->edNome, QString::fromUtf8(refused));
        EXPECT_EQ(f->edNome->text(), "MAçã") << refused;
    }
    EXPECT_EQ(prompter.titles.last(), "Alerta");

    // A paste arrives without the refused characters, in the case it had.
    QGuiApplication::clipboard()->setText("d'Ávila \"rua\" `x´");
    f->edObs->setFocus();
    ctrl(f->edObs, Qt::Key_V);
    // The apostrophe, both double quotes and the two accents standing alone are dropped, while the
    // accented capital and the small letters stay. The bound field is checked too, so the query
    // holds the same cleaned text as the input.
    EXPECT_EQ(f->edObs->text(), "dÁvila rua x");
    EXPECT_EQ(f->qryTabela.FieldByName("OBS").AsString(), "dÁvila rua x");

    // A context menu asked of the window itself cleans the clipboard too.
    QGuiApplication::clipboard()->setText("it's");
    // A label is used because it takes no text of its own. The menu event sent to it has to reach
    // the window's handling, which rewrites the clipboard from it's to its.
    auto* label = f->Panel2->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &menu);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "its");
}

// Two users change different columns of one record. The save must send just the edited column, or
// the notes read at opening would overwrite the ones stored meanwhile.
TEST_F(CadModeloTest, SaveWritesOnlyWhatThisEditChanged) {
    addExemplo(1, "ANA");
    TFCadExemplo* f = editor(1);
    retype(f->edNome, "ana maria");

    // Meanwhile another workstation changes the notes of the same record.
    elsewhere("UPDATE TBL_EXEMPLO SET OBS = 'PAGO' WHERE CODIGO = 1");
    ctrl(f->edNome, Qt::Key_S);
    EXPECT_EQ(exemplos(), QStringList{"1|ANA MARIA|RECIFE|PAGO"});
    EXPECT_EQ(f->edObs->text(), "PAGO"); // the saved record is read back

    // A later save of another column keeps it as well.
    retype(f->edCidade, "natal");
    // This time the save goes through Ctrl+F. PAGO survives again, and the name from the first
    // save is kept as well, giving ANA MARIA, NATAL, PAGO.
    ctrl(f->edCidade, Qt::Key_F);
    EXPECT_EQ(exemplos(), QStringList{"1|ANA MARIA|NATAL|PAGO"});
}

// After an insertion the user may move to another record before closing. The history row must keep
// the inserted key, whatever record is on screen by then.
TEST_F(CadModeloTest, TheInsertionRowCarriesTheKeyOfTheRecordInserted) {
    addExemplo(1, "ANA");
    addExemplo(2, "BETO");
    db::Transaction t(&Modulo->Conect);
    db::Query lista(&Modulo->Conect, &t);
    lista.setSQL("select CODIGO, NOME from TBL_EXEMPLO order by CODIGO");
    lista.Open();
    TFCadExemplo* f = open<TFCadExemplo>([&](TFCadExemplo& e) {
        e.Inclusao = true;
        e.Qry_Navegacao = &lista;
    });
    type(f->edNome, "caio");
    type(f->edCidade, "natal");
    ctrl(f->edNome, Qt::Key_S);
    EXPECT_EQ(f->Chave_Salva.toInt(), 101);
    // The list was opened on key 1 and does not contain the new record 101, so Prox goes from row
    // 1 to row 2 and shows BETO.
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    EXPECT_EQ(f->edNome->text(), "BETO");
    ctrl(f->edNome, Qt::Key_F);
    EXPECT_EQ(history(), QStringList{"I|101|" + kTela});
    EXPECT_EQ(f->Chave_Salva.toInt(), 2); // the record on screen at closing

    // Novo abandoned with Canc.: nothing was inserted, so no insertion row for the record shown.
    TFCadExemplo* g = editor(1);
    ctrl(g->edNome, Qt::Key_N);
    ctrl(g->edNome, Qt::Key_Z);
    EXPECT_EQ(g->edNome->text(), "ANA");
    ctrl(g->edNome, Qt::Key_F);
    // The list still holds the single row from the first editor. An insert that was cancelled must
    // not be credited to record 1, which happens to be shown at closing.
    EXPECT_EQ(history(), QStringList{"I|101|" + kTela});
}

// Tries six combinations: two reasons for refusal, a duplicate name and a row locked elsewhere, by
// three ways of saving. In each the window must stay open, in edit, with the typed value.
TEST_F(CadModeloTest, ASaveTheDatabaseRefusesKeepsTheWindowOpenInEditWithTheTypedValues) {
    exec("ALTER TABLE TBL_EXEMPLO ADD CONSTRAINT UQ_EXEMPLO_NOME UNIQUE (NOME)");
    addExemplo(1, "ANA");
    addExemplo(2, "BETO");
    enum class Way { Salvar, Fechar, Sim };
    struct Case {
        const char* name;
        bool lock; // another workstation holds an uncommitted change of the row; else a unique key
        Way way;
    };
    const Case cases[] = {
        {"unique, Salvar", false, Way::Salvar}, {"unique, Fechar", false, Way::Fechar},
        {"unique, Sim", false, Way::Sim},       {"lock, Salvar", true, Way::Salvar},
        {"lock, Fechar", true, Way::Fechar},    {"lock, Sim", true, Way::Sim},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database outra;
        // Declared after the attachment it uses, so it is destroyed first. It is held by pointer
        // because only the lock cases start a transaction.
        std::unique_ptr<db::Transaction> pendente;
        TFCadExemplo* f = editor(1);
        QLineEdit* typed = c.lock ? static_cast<QLineEdit*>(f->edCidade) : f->edNome;
        if (c.lock) {
            outra.Open(TModulo::connectParams(copy.mainPath()));
            pendente = std::make_unique<db::Transaction>(&outra);
            db::Query q(&outra, pendente.get());
            // The other workstation changes OBS while the editor changes CIDADE. The two still
            // collide, because an uncommitted update holds the entire row and not a single column.
            q.setSQL("UPDATE TBL_EXEMPLO SET OBS = 'OUTRA' WHERE CODIGO = 1");
            q.ExecSQL();
            retype(f->edCidade, "olinda");
        } else {
            retype(f->edNome, "beto");
        }
        // The save question must be queued before the refusal, since answers are used in order:
        // closing asks first, and the refusal follows from the answer Sim.
        if (c.way == Way::Sim) prompter.expect(kSalvar, "Sim");
        prompter.expect(c.lock ? "O registro está sendo alterado em outra estação; tente novamente."
                               : DatabaseRefusal::kRepetido);
        switch (c.way) {
        case Way::Salvar:
            ctrl(typed, Qt::Key_S);
            break;
        case Way::Fechar:
            ctrl(typed, Qt::Key_F);
            break;
        case Way::Sim:
            f->close();
            break;
        }
        EXPECT_EQ(prompter.titles.last(), c.lock ? "Erro" : "Alerta");
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        EXPECT_EQ(typed->text(), c.lock ? "OLINDA" : "BETO");
        // This reads the table rather than the window: record 1 still has its original name and
        // city, so nothing of the refused save was stored.
        EXPECT_EQ(rows("select NOME, CIDADE from TBL_EXEMPLO where CODIGO = 1"), QStringList{"ANA|RECIFE"});
        // Rolling back frees the row, and cancelling then ends the edit. The editor can be deleted
        // with nothing pending, and the next case starts again from ANA and RECIFE.
        if (pendente) pendente->Rollback();
        ctrl(typed, Qt::Key_Z);
        delete f;
    }
    EXPECT_TRUE(history().isEmpty());
}

// Another workstation deletes the record while it is edited: the save is refused, and saving again could
// only fail again, so closing (by "Fechar" or the window's own close) offers only to drop the changes.
TEST_F(CadModeloTest, AfterASaveRefusedForADeletedRecordClosingOffersOnlyToDropTheChanges) {
    // This question replaces the usual one about saving. Offering a save would lead back to the
    // same refusal, because the row it would update no longer exists.
    const QString descartar =
        "Este registro foi excluído em outra estação e as alterações não podem ser salvas.";
    addExemplo(1, "ANA");
    TFCadExemplo* f = editor(1);
    retype(f->edNome, "ana maria");
    elsewhere("DELETE FROM TBL_EXEMPLO WHERE CODIGO = 1");
    prompter.expect(
        "A alteração não foi gravada porque o registro foi excluído em outra estação depois de lido aqui.");
    ctrl(f->edNome, Qt::Key_S);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);

    // Não is tried through both ways of closing, and each must keep the window open. The second
    // one also shows that the question comes back as long as the changes are kept.
    prompter.expect(descartar, "Não");
    ctrl(f->edNome, Qt::Key_F);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->edNome->text(), "ANA MARIA");
    prompter.expect(descartar, "Não");
    f->close();
    EXPECT_TRUE(f->isVisible());

    prompter.expect(descartar, "Sim");
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(prompter.pending(), 0);
    // Dropping the changes must not bring the deleted record back, nor leave a history row for an
    // edit that was never stored.
    EXPECT_TRUE(exemplos().isEmpty());
    EXPECT_TRUE(history().isEmpty());
}

// Another workstation changes the column being edited: the save is refused as a change, never as a
// deletion, and offers to reload the record. "Não" keeps the typed value in edit; "Sim" drops it and shows
// the record as stored, so the closing asks nothing. Saving, "Fechar" and the closing's "Sim" all offer it.
TEST_F(CadModeloTest, ASaveOverARecordChangedElsewhereOffersToReloadIt) {
    // This is just the start of the message. The prompter accepts a partial text, as it also does
    // for Erro 25, which the tests expect both in full and shortened.
    const QString recarregar = "Este registro foi alterado em outra estação depois de aberto aqui";
    enum class Way { Salvar, Fechar, Sim };
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"Salvar", Way::Salvar}, {"Fechar", Way::Fechar}, {"closing, Sim", Way::Sim}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from the same single record, because the previous one left the name
        // ANA PAULA in the table.
        exec("DELETE FROM TBL_EXEMPLO");
        addExemplo(1, "ANA");
        TFCadExemplo* f = editor(1);
        // Saves in the way of the current case and answers the reload question. For closing, the
        // save question is queued first because it comes first. The lambda runs twice per case,
        // once with Não and once with Sim.
        auto salva = [&](const QString& resposta) {
            if (c.way == Way::Sim) prompter.expect(kSalvar, "Sim");
            prompter.expect(recarregar, resposta);
            if (c.way == Way::Salvar) ctrl(f->edNome, Qt::Key_S);
            if (c.way == Way::Fechar) ctrl(f->edNome, Qt::Key_F);
            if (c.way == Way::Sim) f->close();
        };
        retype(f->edNome, "ana maria");
        // The other workstation changes NOME, the very column being edited. A change to another
        // column would simply be kept beside this one, and the save would go through.
        elsewhere("UPDATE TBL_EXEMPLO SET NOME = 'ANA PAULA' WHERE CODIGO = 1");
        salva("Não");
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_FALSE(prompter.shown.join('\n').contains("excluído")) << "the record was not deleted";
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        EXPECT_EQ(f->edNome->text(), "ANA MARIA");

        salva("Sim");
        EXPECT_EQ(prompter.pending(), 0);
        // Reloading ends the edit without storing it, even when it was reached by closing the
        // window. The window then stays open in browse, and the Ctrl+F below closes it with
        // nothing to ask.
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(f->edNome->text(), "ANA PAULA") << "the record as stored now";
        EXPECT_EQ(exemplos(), QStringList{"1|ANA PAULA|RECIFE|"});
        ctrl(f->edNome, Qt::Key_F);
        EXPECT_FALSE(f->isVisible()) << "nothing is left to save";
        delete f;
    }
    EXPECT_TRUE(history().isEmpty());
}

// The questions that discard what was typed, for a record changed and for one deleted on another
// workstation: "Não", keeping the typing, is the answer of Enter and of Esc, and the longer one breaks into
// lines so its box stays narrow.
TEST_F(CadModeloTest, TheQuestionsThatDiscardTheTypingDefaultToNao) {
    // answers "Não" and keeps what it was asked, with its buttons
    struct Gravador : ui::Prompter {
        // The prompts are kept in the order they were asked, so the test can look for the one it
        // needs among others, such as the refusal that comes before it.
        std::vector<ui::Prompt> perguntas;
        ui::PromptAnswer ask(const ui::Prompt& p) override {
            perguntas.push_back(p);
            ui::PromptAnswer a;
            // For buttons Sim and Não the index is 1. A box without Não gives -1, which the next
            // line turns into 0, its first button, so plain messages are answered too.
            a.button = p.input ? 1 : int(p.buttons.indexOf("Não"));
            if (a.button < 0) a.button = 0;
            return a;
        }
    };
    // Each case gives the change made elsewhere and the words that identify its question. The
    // refusal for a deleted record is worded differently, so it is not taken for the question
    // about discarding.
    const struct {
        const char* nome;
        const char* outraEstacao;
        const char* pergunta;
    } casos[] = {{"changed", "UPDATE TBL_EXEMPLO SET NOME = 'ANA PAULA' WHERE CODIGO = 1",
                  "Este registro foi alterado em outra estação"},
                 {"deleted", "DELETE FROM TBL_EXEMPLO WHERE CODIGO = 1",
                  "Este registro foi excluído em outra estação"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM TBL_EXEMPLO");
        addExemplo(1, "ANA");
        TFCadExemplo* f = editor(1);
        retype(f->edNome, "ana maria");
        elsewhere(c.outraEstacao);
        Gravador gravador;
        // The recorder takes the place of the fixture's prompter, and install hands back the one
        // it replaces. It must be put back before the recorder goes out of scope, or later prompts
        // would reach a destroyed object.
        ui::Prompter* antes = ui::Prompter::install(&gravador);
        // Both keys are needed. For a changed record the question already appears on saving, while
        // for a deleted one saving only reports the refusal and the question comes on closing.
        ctrl(f->edNome, Qt::Key_S);
        ctrl(f->edNome, Qt::Key_F);
        ui::Prompter::install(antes);
        const auto it = std::find_if(gravador.perguntas.cbegin(), gravador.perguntas.cend(),
                                     [&](const ui::Prompt& p) { return p.text.contains(c.pergunta); });
        ASSERT_NE(it, gravador.perguntas.cend());
        EXPECT_EQ(it->buttons, (QStringList{"Sim", "Não"}));
        // value() returns an empty string for an index outside the list, so a box with no default
        // or escape button fails the comparison instead of crashing.
        EXPECT_EQ(it->buttons.value(it->defaultButton), "Não");
        EXPECT_EQ(it->buttons.value(it->escapeButton), "Não");
        for (const QString& linha : it->text.split(QRegularExpression("[\\r\\n]")))
            EXPECT_LE(linha.size(), 120) << linha.toStdString();
        EXPECT_TRUE(f->isVisible()) << "the typing is kept";
        EXPECT_EQ(f->edNome->text(), "ANA MARIA");
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        // Cancels on the query directly, which asks nothing, so the editor is deleted without an
        // edit in progress.
        f->qryTabela.Cancel();
        delete f;
    }
}

// The table, generator and trigger are created first, since the editor's query reads this table as
// soon as it opens.
TEST_F(CadModeloTest, AKeyTheDatabaseAssignsIsHandedBackAndRecorded) {
    Modulo->Conect.ExecuteImmediate(
        "CREATE TABLE TBL_EXEMPLO_AUTO (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) NOT NULL)");
    Modulo->Conect.ExecuteImmediate("CREATE GENERATOR GEN_EXEMPLO_AUTO");
    // Starting at 700 means the first record gets 701. That value differs from the 101 used
    // elsewhere, so a key taken from the example's own generator would be noticed.
    Modulo->Conect.ExecuteImmediate("SET GENERATOR GEN_EXEMPLO_AUTO TO 700");
    Modulo->Conect.ExecuteImmediate(
        "CREATE TRIGGER TBL_EXEMPLO_AUTO_BI FOR TBL_EXEMPLO_AUTO BEFORE INSERT AS "
        "BEGIN IF (NEW.CODIGO IS NULL) THEN NEW.CODIGO = GEN_ID(GEN_EXEMPLO_AUTO, 1); "
        "END");
    TFCadAutoExemplo* f = open<TFCadAutoExemplo>([](TFCadAutoExemplo& e) { e.Inclusao = true; });
    type(f->edNome, "eva");
    ctrl(f->edNome, Qt::Key_S);
    // The editor did not know the key when it sent the record. It has to obtain 701 from the
    // database and use it for the code box, Chave_Salva and the history row alike.
    EXPECT_EQ(f->Chave_Salva.toInt(), 701);
    EXPECT_EQ(f->edCodigo->text(), "701");
    ctrl(f->edNome, Qt::Key_F);
    EXPECT_EQ(f->Chave_Salva.toInt(), 701);
    EXPECT_EQ(rows("select CODIGO, NOME from TBL_EXEMPLO_AUTO"), QStringList{"701|EVA"});
    EXPECT_EQ(history(), QStringList{"I|701|Cadastro Automático"});
}

TEST_F(CadModeloTest, TheDeclaredKeyMustBeTheSecondFieldOfTheQuery) {
    // The message is queued before the form is created, because the check runs during creation.
    // The refused form is not shown, so the test deletes it.
    prompter.expect("A chave declarada do cadastro (NOME) não é o segundo campo da sua consulta (CODIGO).");
    auto* f = createForm<TFCadChaveTrocada>(nullptr);
    EXPECT_TRUE(f->Refused());
    EXPECT_EQ(prompter.titles.last(), "Erro");
    delete f;
}

// Adds a registry entry and three records to the editor tests, so that openers can ask for the
// editor by its class name and have rows to move through.
class EditorOpenerTest : public CadModeloTest {
protected:
    // The base set-up runs first, because the records are added through the helpers it makes
    // ready.
    void SetUp() override {
        CadModeloTest::SetUp();
        FormRegistry::add<TFCadExemplo>(900);
        addExemplo(1, "ANA");
        addExemplo(2, "BETO");
        addExemplo(3, "CAIO");
    }
};

// Shows that an opener can work without the editor's header: it creates the form by name, sets
// Inclusao as a property and reads the results the same way.
TEST_F(EditorOpenerTest, AnOpenerWithOnlyTheRegistrySetsAndReadsTheFieldsAsProperties) {
    ModalScript modal;
    modal.then([](QDialog* w) {
        EXPECT_EQ(w->property("Inclusao").toBool(), true);
        // The bound inputs are found by object name, which equals the column name they are bound
        // to. Renaming a column in the query would therefore break this search.
        auto* nome = w->findChild<ui::DbEdit*>("NOME");
        auto* cidade = w->findChild<ui::DbEdit*>("CIDADE");
        ASSERT_TRUE(nome && cidade);
        type(nome, "davi");
        type(cidade, "patos");
        ctrl(nome, Qt::Key_F);
    });
    TForm* f = FormRegistry::create("TFCadExemplo", nullptr);
    ASSERT_NE(f, nullptr);
    // setProperty returns true only when the class declares the property. An undeclared name would
    // become a dynamic property and return false, and the editor would not see the value.
    EXPECT_TRUE(f->setProperty("Inclusao", true));
    Abre_Form(f, 2);
    EXPECT_EQ(f->property("Chave_Salva").toInt(), 101);
    EXPECT_EQ(f->property("Ultima_Operacao").toString(), "I");
    EXPECT_EQ(exemplos().last(), "101|DAVI|PATOS|");
}

// Opens through a request that names the key column of the list, then repeats it with a list that
// lacks the editor's key column and names none.
TEST_F(EditorOpenerTest, ARequestOpensTheEditorAndNavigatesByTheKeyColumnItNames) {
    db::Transaction t(&Modulo->Conect);
    db::Query lista(&Modulo->Conect, &t);
    // CODIGO here is not the editor's key: the rows carry it under CHAVE.
    lista.setSQL("select E.CODIGO as CHAVE, 9 as CODIGO, E.NOME from TBL_EXEMPLO E order by E.CODIGO");
    lista.Open();
    TListaEstado estado;
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadExemplo*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->edNome->text(), "ANA");
        EXPECT_FALSE(f->PanelBtn1->isHidden());
        QTest::mouseClick(f->spProx, Qt::LeftButton);
        // CHAVE carries 2 on the second row, which leads to BETO. Reading CODIGO instead would
        // give 9 on any row, and no such record exists.
        EXPECT_EQ(f->edNome->text(), "BETO");
        retype(f->edObs, "visto");
        ctrl(f->edObs, Qt::Key_F);
    });
    EditorRequest request;
    request.key = 1;
    request.navigationRows = &lista;
    request.navigationKeyColumn = "CHAVE";
    request.listState = &estado;
    const EditorResult result = request.open("TFCadExemplo", nullptr);
    EXPECT_TRUE(result.shown);
    // The editor was opened on key 1 but closed on key 2, and the result carries the latter, the
    // record whose notes were saved by closing.
    EXPECT_EQ(result.savedKey.toInt(), 2);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(estado.Lista_Registro_Salvo, "S");
    EXPECT_EQ(exemplos()[1], "2|BETO|RECIFE|VISTO");

    // Rows without the editor's key column, and none named: "Erro 25", never another column.
    db::Query semChave(&Modulo->Conect, &t);
    semChave.setSQL("select E.CODIGO as CHAVE, E.NOME from TBL_EXEMPLO E order by E.CODIGO");
    semChave.Open();
    // The message and the second modal step are queued before the request below opens its window.
    // Here Prox must fail with a message and leave ANA on screen.
    prompter.expect("Comunique o \"Erro 25\"");
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadExemplo*>(w);
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->spProx, Qt::LeftButton);
        EXPECT_EQ(f->edNome->text(), "ANA");
        ctrl(f->edNome, Qt::Key_F);
    });
    EditorRequest semColuna;
    semColuna.key = 1;
    semColuna.navigationRows = &semChave;
    semColuna.showNavigation = true;
    EXPECT_EQ(semColuna.open("TFCadExemplo", nullptr).savedKey.toInt(), 1);
}

// Runs six ways of using the editor and checks whether the result reports a change. Looking,
// moving and abandoning an edit do not count; saving and deleting do.
TEST_F(EditorOpenerTest, OnlyASaveOrADeletionTellsTheOpenerToReadItsRowsAgain) {
    enum class Way { Browse, Navigate, EditAbandoned, Saved, SavedByTheQuestion, Deleted };
    struct Case {
        Way way;
        bool changed;
    };
    // Deletion has to stay last, because every case opens record 3 and this one removes it.
    const Case cases[] = {{Way::Browse, false}, {Way::Navigate, false},          {Way::EditAbandoned, false},
                          {Way::Saved, true},   {Way::SavedByTheQuestion, true}, {Way::Deleted, true}};
    db::Transaction t(&Modulo->Conect);
    db::Query lista(&Modulo->Conect, &t);
    lista.setSQL("select E.CODIGO, E.NOME from TBL_EXEMPLO E order by E.CODIGO");
    lista.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.way));
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFCadExemplo*>(w);
            ASSERT_NE(f, nullptr);
            switch (c.way) {
            case Way::Browse:
                break;
            case Way::Navigate:
                QTest::mouseClick(f->spProx, Qt::LeftButton);
                break;
            case Way::EditAbandoned:
                retype(f->edObs, "rascunho");
                prompter.expect(kSalvar, "Não");
                f->close();
                // This case has already closed its window, so it returns instead of falling
                // through to the Ctrl+F below, which is meant for a window still open.
                return;
            case Way::Saved:
                retype(f->edObs, "salvo");
                ctrl(f->edObs, Qt::Key_S);
                break;
            case Way::SavedByTheQuestion:
                retype(f->edObs, "pergunta");
                prompter.expect(kSalvar, "Sim");
                f->close();
                return;
            case Way::Deleted:
                prompter.expect("Confirma a exclusão?", "Sim");
                ctrl(f->edNome, Qt::Key_D);
                break;
            }
            ctrl(f->edNome, Qt::Key_F);
        });
        EditorRequest request;
        request.key = 3;
        request.navigationRows = &lista;
        // The call blocks until the queued step has closed the window, so the result can be
        // checked straight away.
        const EditorResult result = request.open("TFCadExemplo", nullptr);
        EXPECT_TRUE(result.shown);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(prompter.pending(), 0);
    }
    // Record 3 is gone after the last case. The other two still have empty notes, so none of the
    // edits reached a neighbouring row.
    EXPECT_EQ(exemplos(), (QStringList{"1|ANA|RECIFE|", "2|BETO|RECIFE|"}));
}

// Without the view right the request must report that nothing was shown and give no key. No modal
// step is queued, because no window is expected.
TEST_F(EditorOpenerTest, ARefusedEditorIsNotShown) {
    setRights(900, "", "", "", "");
    prompter.expect("Usuário sem acesso de \"Visualização\" desta tela");
    EditorRequest request;
    request.inclusao = true;
    const EditorResult result = request.open("TFCadExemplo", nullptr);
    EXPECT_FALSE(result.shown);
    EXPECT_EQ(result.savedKey.toInt(), 0);
}
