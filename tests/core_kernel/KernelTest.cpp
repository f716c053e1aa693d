/*
 * Tests the kernel that the windows rest on: messages, opening and releasing windows, rights, the
 * wording of database errors, and the data module's lookups, settings and keys. Small window
 * classes are registered under a name and screen number, and Abre_Form then finds, creates or
 * reuses them, with mode 1 for modeless and 2 for modal. A closed modal window stays alive until
 * deferred deletions run, so tests flush those by hand and watch the object through a QPointer.
 * Tests that need the database use KernelTest; a few plain ones need no fixture.
 */
#include "CoreFixture.h"
#include "DatabaseRefusal.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {

// A list-like window living inside the main window.
class TFLtExemplo : public TForm {
    Q_OBJECT
public:
    // Has to match the screen number of the rights row inserted in SetUp, since FormCreate looks
    // the rights up by Tag.
    TFLtExemplo() { Tag = 500; }
    bool IsMdiChild() const override { return true; }
    // Counts how many times FormCreate has run. It is static, so SetUp resets it to keep one
    // test's windows out of the next test's count.
    static int created;

protected:
    // The count goes up even for a window that is then refused: the view right is read afterwards,
    // and only its absence marks the window refused.
    void FormCreate() override {
        ++created;
        bool v, i, m, d, exists = false;
        Verifica_Permissao(Tag, v, i, m, d, exists);
        if (!v) setRefused();
    }
};
int TFLtExemplo::created = 0;

class TFCadExemplo : public TForm {
    Q_OBJECT
public:
    TFCadExemplo() {
        // Screen 0 is granted all rights without a row, so this window opens although no rights
        // are inserted for it.
        Tag = 0;
        edNome = new QLineEdit(this);
    }
    QLineEdit* edNome;
    int Chave_Salva = 0;

protected:
    // The result is taken from the input at closing time, so a caller can read Chave_Salva once
    // Abre_Form returns. Text that is not a number gives 0.
    void FormClose() override { Chave_Salva = edNome->text().toInt(); }
};

// A window whose show handler fails on a database statement.
class TFFalhaAoMostrar : public TForm {
    Q_OBJECT
protected:
    void FormShow() override { throw db::DbError("Tabela TBL_INEXISTENTE desconhecida"); }
};

} // namespace

class KernelTest : public CoreTest {
protected:
    // The base SetUp comes first because exec needs the database it prepares. The rights row gives
    // group 1 view and insert on screen 500 and leaves modify and delete null.
    void SetUp() override {
        CoreTest::SetUp();
        FormRegistry::add<TFLtExemplo>(500);
        FormRegistry::add<TFCadExemplo>(501);
        FormRegistry::setMdiArea(&area);
        TFLtExemplo::created = 0;
        exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI) VALUES (1, 500, 'X', "
             "'X')");
    }
    void TearDown() override {
        // Sub-windows are closed while the registry still knows the area; the pointer is cleared
        // next, because area dies with the fixture object and the registry would otherwise keep a
        // dangling one.
        for (QMdiSubWindow* s : area.subWindowList())
            s->close();
        FormRegistry::setMdiArea(nullptr);
        CoreTest::TearDown();
    }
    QMdiArea area;
};

TEST_F(KernelTest, MessagesHaveTheirTitlesAndAnswers) {
    // Answers are used up in the order queued: the two identical questions get Sim and then Não.
    prompter.expect("Gravado!")
        .expect("Cuidado")
        .expect("Falhou")
        .expect("Apagar?", "Sim")
        .expect("Apagar?", "Não");
    Mensagem("Gravado!", MessageKind::Informacao);
    Mensagem("Cuidado", MessageKind::Alerta);
    Mensagem("Falhou", MessageKind::Erro);
    // Sim comes back as 6 and Não as 7; the casts pin these numeric values and not just the
    // enumerators.
    EXPECT_EQ(static_cast<int>(Confirma("Apagar?")), 6);
    EXPECT_EQ(static_cast<int>(Confirma("Apagar?")), 7);
    EXPECT_EQ(prompter.titles, (QStringList{"Informação", "Alerta", "Erro", "Confirmação", "Confirmação"}));
}

TEST_F(KernelTest, ListWindowIsReusedAndRestoredWhenMinimised) {
    area.show();
    TForm* first = Abre_Form("TFLtExemplo", 1, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->mdiSubWindow(), nullptr);
    EXPECT_EQ(area.subWindowList().size(), 1);
    first->mdiSubWindow()->showMinimized();
    EXPECT_TRUE(first->mdiSubWindow()->isMinimized());

    TForm* again = Abre_Form("TFLtExemplo", 1, nullptr);
    // The second opening finds the live window by its class name, so the pointer is the same and
    // created stays at 1.
    EXPECT_EQ(again, first);
    EXPECT_EQ(TFLtExemplo::created, 1);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_FALSE(first->mdiSubWindow()->isMinimized());
}

TEST_F(KernelTest, WindowRefusedByItsRightsIsNeverShown) {
    exec("DELETE FROM TBL_PERMISSAO WHERE NUM_TELA = 500");
    // This user belongs to group 1, whose row has just been deleted; being named ADMINISTRADOR
    // gives no way round the rights.
    loginAs(1, 1, "A", "ADMINISTRADOR");
    EXPECT_EQ(Abre_Form("TFLtExemplo", 1, nullptr), nullptr);
    // The refused window is freed by a deferred deletion, so it must be flushed before the area
    // and the registry can be checked for leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_EQ(FormRegistry::findLive("TFLtExemplo"), nullptr);

    // The support login sees every screen.
    loginAs(1, 0, "A", Login_Suporte, true);
    EXPECT_NE(Abre_Form("TFLtExemplo", 1, nullptr), nullptr);
}

// An exception in FormShow must not escape from Abre_Form. It is reported under the title Erro,
// and the window stays open, alive and closable.
TEST_F(KernelTest, ErrorInAShowHandlerIsShownAndTheWindowStaysUsable) {
    prompter.expect("Tabela TBL_INEXISTENTE desconhecida");
    auto* f = createForm<TFFalhaAoMostrar>(nullptr);
    QPointer<TFFalhaAoMostrar> guard(f);
    Abre_Form(f, 1);
    EXPECT_EQ(prompter.titles, QStringList{"Erro"});
    ASSERT_TRUE(guard);
    EXPECT_TRUE(f->isVisible());
    f->close();
}

TEST_F(KernelTest, ModalWindowResultIsReadAfterTheCall) {
    ModalScript modal;
    // Queued before Abre_Form, which does not return until this step has closed the window with
    // Escape.
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadExemplo*>(w);
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f->edNome, "42");
        QTest::keyClick(f, Qt::Key_Escape);
    });
    auto* f = createForm<TFCadExemplo>(nullptr);
    QPointer<TFCadExemplo> guard(f);
    Abre_Form(f, 2);
    // The window is hidden but not yet freed at this point, which is what makes reading
    // Chave_Salva legal.
    ASSERT_TRUE(guard);
    EXPECT_EQ(f->Chave_Salva, 42);
    EXPECT_FALSE(f->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard); // released once control went back to the event loop
}

// A window closed and waiting to be freed is not opened again: a second opening before control is back in
// the event loop (a button pressed inside another window's loop) makes a window of its own.
TEST_F(KernelTest, AClosedModalWindowIsNotReopenedBeforeItIsFreed) {
    ModalScript modal;
    QList<QDialog*> shown;
    // Remembers the window and rejects it at once. The stored pointers are later only compared,
    // not dereferenced, so they may outlive their windows.
    auto fecha = [&](QDialog* w) {
        shown << w;
        w->reject();
    };
    // One step for each of the two modal openings below.
    modal.then(fecha).then(fecha);
    QPointer<TForm> primeira = Abre_Form("TFCadExemplo", 2, nullptr);
    ASSERT_TRUE(primeira);
    EXPECT_TRUE(primeira->Released());
    // A released window still exists in memory, but the registry no longer offers it for reuse.
    EXPECT_EQ(FormRegistry::findLive("TFCadExemplo"), nullptr);
    QPointer<TForm> segunda = Abre_Form("TFCadExemplo", 2, nullptr);
    ASSERT_EQ(shown.size(), 2);
    // The first window has not been freed yet, so the second cannot have been given the same
    // address; different pointers do mean different windows.
    EXPECT_NE(shown[0], shown[1]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primeira);
    EXPECT_FALSE(segunda);
}

TEST_F(KernelTest, ModelessWindowTurnedModal) {
    area.show();
    ModalScript modal;
    // The expectations inside the step would pass unnoticed if it were never run, so this flag
    // proves that it was.
    bool drove = false;
    modal.then([&](QDialog* w) {
        drove = true;
        EXPECT_EQ(qobject_cast<TForm*>(w)->mdiSubWindow(), nullptr);
        w->reject();
    });
    TForm* f = Abre_Form("TFLtExemplo", 1, nullptr);
    ASSERT_NE(f->mdiSubWindow(), nullptr);
    // Opening a window that already sits in the MDI area as modal must take it out of its
    // sub-window, which the step checks from inside the modal loop.
    Abre_Form("TFLtExemplo", 2, nullptr);
    EXPECT_TRUE(drove);
}

// What the user reads for a database error, on errors the database raises itself: a deletion of a row
// others refer to, a rule raised by a trigger, a reference to a row that is not there, a repeated key, a
// value a check refuses (with the check's rule), a required value left empty (naming its column), a text
// too long (with its limit, and its column when a parameter carried it), a write on a read-only
// transaction; and a save that found its row changed or deleted on another workstation.
TEST_F(KernelTest, ADatabaseErrorIsToldAsOneSentenceOfWhatWasNotDone) {
    // Runs a statement that must be refused and hands back the error. ADD_FAILURE is used because
    // FAIL returns void, which a lambda returning a value cannot do; the empty error lets the
    // remaining cases go on.
    auto erro = [this](const QString& sql) {
        try {
            exec(sql);
        } catch (const db::DbError& e) {
            return e;
        }
        ADD_FAILURE() << "not refused: " << sql.toStdString();
        return db::DbError(QString());
    };
    // the statement with its value as a parameter, as a window's save writes it; on a read-only
    // transaction with `soLeitura`
    auto erroComParametro = [](const QString& sql, const QString& nome, const QVariant& valor,
                               bool soLeitura = false) {
        // The transaction is local to the call, so the refused statement leaves nothing open for
        // the next case.
        db::Transaction t(&Modulo->Conect,
                          soLeitura ? db::Isolation::ReadOnlyReadCommitted : db::Isolation::ReadCommitted);
        t.setProgramOwn(true);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        q.ParamByName(nome).setValue(valor);
        try {
            q.ExecSQL();
        } catch (const db::DbError& e) {
            return e;
        }
        ADD_FAILURE() << "not refused: " << sql.toStdString();
        return db::DbError(QString());
    };
    // The errors are raised while this array is being filled, in order, so every statement has run
    // before the first comparison. As each is refused, none alters the data for those after it.
    // Two measured examples: 150 hours lies outside -99,99 to 99,99, and GRUPO DOS MECANICOS DA
    // TARDE has 28 characters against a limit of 20.
    const struct {
        const char* what;
        db::DbError error;
        QString text; // empty: the engine's whole message
        MessageKind kind;
    } cases[] = {
        {"deletion of a referred row", erro("DELETE FROM TBL_GRUPO WHERE CODIGO = 1"),
         DatabaseRefusal::kVinculado, MessageKind::Alerta},
        {"rule of the database", erro("DELETE FROM TBL_USUARIO WHERE CODIGO = 1"),
         "O usuário 1 (administrador do sistema) não pode ser excluído.", MessageKind::Alerta},
        {"reference to a missing row", erro("UPDATE TBL_USUARIO SET CHGRUPO = 999 WHERE CODIGO = 1"),
         DatabaseRefusal::kReferenciaExcluida, MessageKind::Alerta},
        {"value repeated", erro("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (1, 'X', 'U')"),
         DatabaseRefusal::kRepetido, MessageKind::Alerta},
        {"value out of what the table allows",
         erro("INSERT INTO TBL_BANCOHORAS (COD_BANCOHORAS, CH_COD_FUNC_PGT, QTD_HORAS_EXTRA_NORM, "
              "QTD_HORAS_EXTRA_FORA, DT_HORA_EXTRA, HR_INI, HR_FIM) VALUES (1, 1, 150, 0, '2024-03-01', "
              "'08:00', '18:00')"),
         "A alteração não foi gravada porque um valor está fora do permitido na tabela TBL_BANCOHORAS: "
         "QTD_HORAS_EXTRA_NORM entre -99,99 e 99,99 e QTD_HORAS_EXTRA_FORA entre -99,99 e 99,99. Confira os "
         "valores digitados e grave outra vez.",
         MessageKind::Alerta},
        {"required value left empty",
         erro("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG) VALUES (1, NULL, 1)"),
         "A alteração não foi gravada porque o campo CHFUNCIONARIO (tabela TBL_COMISSAOFUNC) é obrigatório e "
         "ficou vazio. "
         "Preencha-o e grave outra vez.",
         MessageKind::Alerta},
        {"text too long, from a field",
         erroComParametro("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (9, :DESCRICAO, 'U')",
                          "DESCRICAO", QString("GRUPO DOS MECANICOS DA TARDE")),
         "A alteração não foi gravada porque o texto do campo DESCRICAO passa do limite de 20 caracteres. "
         "Encurte-o e grave outra vez.",
         MessageKind::Alerta},
        {"text too long, written in the statement",
         erro("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (9, 'GRUPO DOS MECANICOS DA TARDE', "
              "'U')"),
         "A alteração não foi gravada porque um texto passa do limite de 20 caracteres do seu campo. "
         "Encurte-o e grave outra vez.",
         MessageKind::Alerta},
        {"write on a read-only transaction",
         erroComParametro("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (9, :DESCRICAO, 'U')",
                          "DESCRICAO", QString("TARDE"), true),
         "A alteração não foi gravada porque foi feita numa transação só de leitura do Banco de Dados. Nada "
         "foi gravado; feche a janela e repita a alteração.",
         MessageKind::Alerta},
        {"row changed elsewhere",
         db::DbError("Registro alterado por outro usuário!", 0, 0, db::DbError::kChangedRowState),
         "A alteração não foi gravada porque o registro foi alterado em outra estação depois de lido aqui.",
         MessageKind::Alerta},
        {"row deleted elsewhere",
         db::DbError("Registro alterado por outro usuário!", 0, 0, db::DbError::kNoRowState),
         "A alteração não foi gravada porque o registro foi excluído em outra estação depois de lido aqui.",
         MessageKind::Alerta},
        {"row deleted elsewhere, told by its own sentence",
         db::DbError("Este movimento foi excluído em outra estação.", 0, 0, db::DbError::kNoRowState),
         "Este movimento foi excluído em outra estação.", MessageKind::Erro},
        {"anything else", erro("SELECT X FROM TBL_INEXISTENTE"), {}, MessageKind::Erro}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For a row changed or deleted elsewhere the state code picks the sentence, since both
        // errors carry the same message. An error that brings its own sentence keeps it and stays
        // an Erro, as does one that fits no known case.
        const DatabaseRefusal r = DatabaseRefusal::of(c.error);
        EXPECT_EQ(r.text, c.text.isEmpty() ? c.error.message() : c.text);
        EXPECT_FALSE(r.text.isEmpty());
        EXPECT_EQ(r.kind, c.kind);
    }
    // The table above compares with the constant itself, so its wording is pinned once here.
    EXPECT_EQ(DatabaseRefusal::kVinculado,
              "Não é possível excluir este registro pois ele está vinculado a outros "
              "lançamentos no Banco de Dados.");
    // the guarded action tells it the same way
    prompter.expect("O usuário 1 (administrador do sistema) não pode ser excluído.");
    // runGuarded swallows the error, shows its translated text and returns false. pending() at 0
    // proves that the queued message was really shown.
    EXPECT_FALSE(TForm::runGuarded([this] { exec("DELETE FROM TBL_USUARIO WHERE CODIGO = 1"); }));
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(prompter.titles.last(), "Alerta");
}

// The result is a complete SQL literal, outer quotes included. Without a star a % is added at the
// end, so FORD gives 'FORD%'; with a star each one becomes % and nothing is added, so A*B gives
// 'A%B'. Inner quotes are doubled, which keeps the whole text inside the literal, and an empty
// filter matches any non-null value.
TEST(MontaLike, PatternsAndQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"FORD", "'FORD%'"}, {"*FORD*", "'%FORD%'"},     {"", "'%'"},
        {"A*B", "'A%B'"},    {"D'AVILA", "'D''AVILA%'"}, {"x' OR '1'='1", "'x'' OR ''1''=''1%'"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Monta_Like(in), QString(out)) << in;
}

TEST_F(KernelTest, RightsTables) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (2, 'BALCAO', 'U')");
    exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI) "
         "VALUES (2, 700, 'X', NULL, 'X', NULL)");
    // A row whose rights are all null: it counts as existing but grants nothing, unlike screen
    // 702, which has no row.
    exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA) VALUES (2, 701)");
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, TAG_TELA, STATUS) VALUES (2, 'spExcluir', "
         "700, 'F')");
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, TAG_TELA, STATUS) VALUES (2, 'spNovo', 700, "
         "'T')");
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, TAG_TELA, STATUS) VALUES (2, 'spEditar', 700, "
         "'y')");

    struct Case {
        int screen;
        bool support;
        QString name;
        bool view, ins, mod, del, exists;
    };
    const Case cases[] = {
        {700, false, "MARIA", true, false, true, false, true},
        {701, false, "MARIA", false, false, false, false, true},  // row without rights
        {702, false, "MARIA", false, false, false, false, false}, // no row
        {0, false, "MARIA", true, true, true, true, false},       // screen 0
        {702, true, "KQOW", true, true, true, true, false},       // support login
        {702, false, "KQOW", false, false, false, false, false},  // a user merely named like it
    };
    for (const Case& c : cases) {
        // The login is in group 2, the owner of the rows above. The last two cases share screen
        // and name and differ only in the support flag, so the flag decides and not the name.
        loginAs(5, 2, "U", c.name, c.support);
        bool v = false, i = false, m = false, d = false, e = false;
        Verifica_Permissao(c.screen, v, i, m, d, e);
        EXPECT_EQ(std::make_tuple(v, i, m, d, e), std::make_tuple(c.view, c.ins, c.mod, c.del, c.exists))
            << c.screen << " " << c.name.toStdString();
    }
    // True means that the action is blocked. Of the statuses tried only 'F' blocks; 'T', 'y' and a
    // missing row do not, and a block on group 2 leaves group 1 free.
    EXPECT_TRUE(Verifica_Permissao_Item(700, 2, "spExcluir"));
    EXPECT_FALSE(Verifica_Permissao_Item(700, 2, "spNovo"));
    EXPECT_FALSE(Verifica_Permissao_Item(700, 2, "spEditar"));
    EXPECT_FALSE(Verifica_Permissao_Item(700, 2, "spImprimir")); // no row: allowed
    EXPECT_FALSE(Verifica_Permissao_Item(700, 1, "spExcluir"));
}

TEST_F(KernelTest, BuscaDescricaoTakesItsValueAsParameter) {
    EXPECT_EQ(Busca_Descricao("TBL_GRUPO", "DESCRICAO", "CODIGO", 1), QString("ADMINISTRADOR"));
    EXPECT_EQ(Busca_Descricao("TBL_GRUPO", "DESCRICAO", "CODIGO", ""), QString());
    // Quotes around the whole value are taken off before the search, so 'ADMINISTRADOR' still
    // finds user 1.
    EXPECT_EQ(Busca_Descricao("TBL_USUARIO", "CODIGO", "LOGIN", "'ADMINISTRADOR'"), QString("1"));
    // The quotes inside are matched as plain text, so no login fits and the result is empty.
    EXPECT_EQ(Busca_Descricao("TBL_USUARIO", "CODIGO", "LOGIN", "X' OR '1'='1"), QString());
    // Table and column names cannot travel as parameters, so anything but a plain name raises
    // DbError.
    EXPECT_THROW(Busca_Descricao("TBL_USUARIO; DROP", "CODIGO", "LOGIN", "A"), db::DbError);
    // committed elsewhere: seen at once
    exec("UPDATE TBL_GRUPO SET DESCRICAO = 'ADM' WHERE CODIGO = 1");
    EXPECT_EQ(Busca_Descricao("TBL_GRUPO", "DESCRICAO", "CODIGO", 1), QString("ADM"));
}

TEST_F(KernelTest, DataModuleConfigurationAndKeys) {
    EXPECT_EQ(Modulo->Le_Config("NAO_EXISTE", "padrao"), QString("padrao"));
    // A value of blanks counts as not set, so reading it falls back to the default.
    Modulo->Grava_Config("ITEM_TESTE", "   ");
    EXPECT_EQ(Modulo->Le_Config("ITEM_TESTE", "padrao"), QString("padrao"));
    Modulo->Grava_Config("ITEM_TESTE", "valor 1");
    Modulo->Grava_Config("ITEM_TESTE", "valor 2");
    EXPECT_EQ(Modulo->Le_Config("ITEM_TESTE", "padrao"), QString("valor 2"));
    // Three writes to the same item, the blank one included, leave a single row: later writes
    // update it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG = 'ITEM_TESTE'").toInt(), 1);

    // The name is not case-sensitive: both spellings draw from the same counter, so the second key
    // is one above the first.
    const int a = Modulo->Gera_codigo("cod_cli");
    const int b = Modulo->Gera_codigo("COD_CLI");
    EXPECT_EQ(b, a + 1);
    EXPECT_THROW(Modulo->Gera_codigo("COD_CLI,1) FROM RDB$DATABASE; --"), db::DbError);
}

TEST(EditSwitches, ReadOnlyColourAndTabOrder) {
    QLineEdit edit;
    QComboBox combo;
    // An edit is made read-only instead of disabled, so its text can still be shown normally, and
    // losing its focus policy takes it out of the Tab order. A combo has no read-only mode and is
    // disabled outright.
    Desabilita_Edit(&edit);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(192, 192, 192));
    Habilita_Edit(&edit);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::white));
    Desabilita_Combo(&combo);
    EXPECT_FALSE(combo.isEnabled());
    Habilita_Combo(&combo);
    EXPECT_TRUE(combo.isEnabled());
    // The database variant uses a lighter grey, 227 against 192, so the two switches are not
    // interchangeable.
    Desabilita_DBEdit(&edit);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(227, 227, 227));
}

#include "KernelTest.moc"

// The registrations a test adds go with it: what was saved comes back whole.
TEST(FormRegistrySaved, RestorePutsBackTheRegistrationsAsSaved) {
    const auto saved = FormRegistry::save();
    // The factory may return null because nothing here opens the window; only the lookups by name
    // and by screen are used.
    FormRegistry::add("TFJanelaDeTeste", 9999, [] { return static_cast<TForm*>(nullptr); });
    EXPECT_TRUE(FormRegistry::has("TFJanelaDeTeste"));
    FormRegistry::restore(saved);
    EXPECT_FALSE(FormRegistry::has("TFJanelaDeTeste"));
    // The lookup by screen number must be undone as well as the one by name; an unknown screen
    // gives an empty class name.
    EXPECT_EQ(FormRegistry::classForScreen(9999), QString());
}
