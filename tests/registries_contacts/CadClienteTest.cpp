/*
 * Exercises the contact editor against a real database: each test prepares rows with SQL, opens
 * the editor, works it with keys and clicks, and compares both the edited record and the stored
 * columns. Much of what is checked happens when a box loses focus, so moving to edContato or
 * another box is often the step that triggers validation, formatting or a lookup. Expected
 * messages are queued on the prompter before the action that raises them. The global Tipo_Contato,
 * the clock and the counter in FakeWindow are shared state that the fixture resets around each
 * test.
 */
#include "CadClienteU.h"
#include "ContatoInputsU.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbRadioGroup.h"
#include "EditorRequest.h"
#include "FoneU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"
#include "WindowFit.h"

#include "Clock.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Stands in for a window of another subsystem the editor opens; it records what it was given.
class FakeWindow : public TForm {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Cliente MEMBER Cod_Cliente)
public:
    // Cod_Cliente is a Qt property, so an opener can set it by name without knowing this class.
    // The counter and the last value are static because the test reads them without holding the
    // window, which it never creates itself.
    FakeWindow() { Tag = 2; }
    QVariant Cod_Cliente;
    static inline int opened = 0;
    static inline QVariant lastCliente;

protected:
    void showEvent(QShowEvent* e) override {
        TForm::showEvent(e);
        ++opened;
        lastCliente = Cod_Cliente;
        // Queued so that the window closes from the event loop once it has been shown, not in the
        // middle of its own show event. Without it, a modal opening would wait for a user who is
        // not there.
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
    }
};
// The class name matters: the history button is enabled once a window of this name is registered.
// Q_OBJECT gives it a meta object of its own, since otherwise it would report the name FakeWindow.
class TFLtHistFinancCliente : public FakeWindow {
    Q_OBJECT
};

} // namespace

// Fixture for the contact editor, with helpers that type, tick, save and read back columns as a
// user and a query would.
class CadClienteTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        FormRegistry::add<TFCadCliente>();
        setRights(2, "X", "X", "X", "X");
        // A fixed clock makes the registration date predictable; the test of new contacts compares
        // DATACAD with this day.
        os::Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
        Tipo_Contato.clear();
        Pesquisa_Campo_Vazio = false;
        FakeWindow::opened = 0;
    }
    // Undoes the process-wide changes before the base class tears down, so that neither the fixed
    // clock nor a contact kind leaks into the next test.
    void TearDown() override {
        os::Clock::reset();
        Tipo_Contato.clear();
        RegistriesTest::TearDown();
    }

    // The callback receives the editor to set properties such as Tipo_Contato or
    // Bloqueia_Produtos. Tests count on these having taken effect when open returns: a new record
    // already carries the flag of its kind.
    TFCadCliente* open(bool inclusao, int codigo = 0,
                       const std::function<void(TFCadCliente&)>& prepare = {}) {
        return openEditor<TFCadCliente>(inclusao, codigo, prepare);
    }
    static void typeInto(QWidget* w, const QString& text) {
        w->setFocus();
        // Selecting everything makes the typed text replace the old content instead of being added
        // to it.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, text);
    }
    static void save(TFCadCliente* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }
    // Name, trade name and category (the only match of "CLI" taken on leaving its box).
    static void fillRequired(TFCadCliente* f, const QString& nome) {
        typeInto(f->edNome, nome);
        typeInto(f->edFantasia, nome);
        typeInto(f->lkCategoria->edLookup, "CLI");
        f->edContato->setFocus();
    }
    // Inserts a contact directly, past the editor's checks. The flags argument is a piece of SQL,
    // not a value, so the caller supplies the quotes: "'S'" stores the letter and "NULL" stores no
    // value. The row is always created with TIPOPESSOA 'J'; tests that need a person update it
    // afterwards.
    void addContato(int codigo, const QString& nome, const QString& flags = "'S'", int categ = 1) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                     "TP_CLIENTE) VALUES (%1, '%2', '%2', %3, 'J', %4)")
                 .arg(codigo)
                 .arg(nome)
                 .arg(categ)
                 .arg(flags));
    }
    // Returns the column as text. A NULL comes back as an empty string, so an empty result does
    // not tell NULL from a blank value.
    QString col(int codigo, const QString& column) {
        return scalar(QString("select %1 from TBL_CLIENTE where CODIGO = %2").arg(column).arg(codigo))
            .toString();
    }
    // A click on the box itself (the widget is wider than its caption).
    static void tick(QWidget* cb) { QTest::mouseClick(cb, Qt::LeftButton, {}, QPoint(6, cb->height() / 2)); }
    static void clickRadio(ui::DbRadioGroup* g, int index) {
        QTest::mouseClick(g->item(index), Qt::LeftButton);
    }

    // Constructed with the fixture, hence before SetUp clears the global, and destroyed only after
    // TearDown has run.
    ScopedValue<QString> savedTipo{Tipo_Contato};
};

TEST_F(CadClienteTest, NewContactsAreSavedWithTheKindTheirOpenerPresets) {
    struct Case {
        QString tipo;
        QString flag;
    };
    const QList<Case> cases = {{"CLIENTE", "TP_CLIENTE"}, {"FORNECEDOR", "TP_FORNECEDOR"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo.toStdString());
        // Set differently from the editor's own Tipo_Contato in both cases, so a flag taken from
        // the global would show up as a wrong "S" or "N" below.
        Tipo_Contato = "VENDEDOR"; // the global word the last menu entry left is not the editor's
        TFCadCliente* f = open(true, 0, [&](TFCadCliente& e) { e.Tipo_Contato = c.tipo; });
        // The running number keeps the two names apart; a repeated name would raise the duplicate
        // warning, which is not queued here.
        fillRequired(f, "Oficina Souza " + QString::number(++n));
        save(f);
        const int codigo = f->keyField().AsInteger();
        ASSERT_GT(codigo, 0);
        // Checks every kind, not just the preset one: with CLIENTE, TP_CLIENTE must be "S" and
        // each other flag an explicit "N" rather than NULL.
        for (const TFCadCliente::Tipo& t : TFCadCliente::Tipos())
            EXPECT_EQ(col(codigo, t.campo), t.campo == c.flag ? "S" : "N") << t.campo;
        // the name box types in upper case; defaults of a new contact
        EXPECT_EQ(col(codigo, "NOME"), "OFICINA SOUZA " + QString::number(n));
        EXPECT_EQ(col(codigo, "CH_COD_CATEG"), "1");
        EXPECT_EQ(col(codigo, "TIPOPESSOA"), "J");
        EXPECT_EQ(col(codigo, "PAIS"), "BRASIL");
        EXPECT_EQ(col(codigo, "TIPO_PRECO"), "V");
        EXPECT_EQ(col(codigo, "TIPO_CONSUMIDORFINAL"), "S");
        EXPECT_EQ(col(codigo, "CH_COD_USUARIO"), "1");
        EXPECT_EQ(scalar(QString("select DATACAD from TBL_CLIENTE where CODIGO = %1").arg(codigo)).toDate(),
                  QDate(2026, 5, 4));
        EXPECT_EQ(f->edUsuario->text(), QString("ADMINISTRADOR")); // re-read after the save
        delete f;
    }
}

TEST_F(CadClienteTest, NoKindIsRefusedWhileAnOlderRowWithEmptyFlagsSaves) {
    prompter.expect("É Nessario selecionar ao menos um Tipo Contato");
    TFCadCliente* f = open(true);
    fillRequired(f, "SEM TIPO");
    save(f);
    // A refused save keeps the new record in insert state and writes no row, so the same editor
    // can be corrected and saved again.
    EXPECT_TRUE(f->qryTabela.State() == db::DataSetState::Insert);
    EXPECT_EQ(scalar("select count(*) from TBL_CLIENTE").toInt(), 0);
    // ticking a kind lets it through
    tick(f->cbTipos.at(3));
    EXPECT_EQ(f->qryTabela.FieldByName("TP_PARCEIRO").AsString(), QString("S"));
    EXPECT_EQ(int(f->qryTabela.State()), int(db::DataSetState::Insert));
    save(f);
    EXPECT_EQ(scalar("select TP_PARCEIRO from TBL_CLIENTE").toString(), QString("S"));
    delete f;

    addContato(50, "ANTIGO", "NULL");
    // addContato does not mention TP_FORNECEDOR, so the column is emptied explicitly instead of
    // relying on what the table gives it. The save that follows has no message queued: changing
    // another box of such an old row must not demand a kind.
    exec("UPDATE TBL_CLIENTE SET TP_FORNECEDOR = NULL WHERE CODIGO = 50");
    f = open(false, 50);
    typeInto(f->edContato, "JOSE");
    save(f);
    EXPECT_EQ(col(50, "CONTATO"), "JOSE");
}

// Both documents are typed before the save, and the type chosen last decides which survives. In
// the first case the radio goes person, company, company, so CGC stays while CPF and RG are
// emptied. In the second it ends on person, so CPF stays and CGC is emptied.
TEST_F(CadClienteTest, PersonTypeDecidesWhichDocumentsAreKept) {
    struct Case {
        int tipo; // radio index: 0 company, 1 person
        QString kept;
        QStringList cleared;
    };
    const QList<Case> cases = {{0, "CGC", {"CPF", "RG"}}, {1, "CPF", {"CGC"}}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.toStdString());
        TFCadCliente* f = open(true, 0, [](TFCadCliente& e) { e.Tipo_Contato = "CLIENTE"; });
        fillRequired(f, "PESSOA " + QString::number(++n));
        // The two boxes are never locked together: one of them has to accept the document for the
        // current type. This is why the radio is switched before each document is typed.
        EXPECT_FALSE(f->edCPF->isReadOnly() && f->edCGC->isReadOnly());
        EXPECT_TRUE(f->edCPF->isReadOnly()); // company at start
        clickRadio(f->rgTipoPessoa, 1);
        EXPECT_FALSE(f->edCPF->isReadOnly());
        EXPECT_TRUE(f->edCGC->isReadOnly());
        typeInto(f->edCPF, "52998224725");
        typeInto(f->edRG, "123456");
        clickRadio(f->rgTipoPessoa, 0);
        EXPECT_TRUE(f->edCPF->isReadOnly());
        typeInto(f->edCGC, "11222333000181");
        clickRadio(f->rgTipoPessoa, c.tipo);
        f->edNome->setFocus();
        save(f);
        const int codigo = f->keyField().AsInteger();
        EXPECT_FALSE(col(codigo, c.kept).isEmpty());
        for (const QString& cleared : c.cleared)
            EXPECT_TRUE(col(codigo, cleared).isEmpty()) << cleared.toStdString();
        delete f;
    }
}

// Each case types a value into one box and leaves it. A refused value gives way to the stored one
// and focus returns to the box; an accepted value is formatted and focus moves on.
TEST_F(CadClienteTest, RefusedDocumentsAndEmailsKeepThePreviousValue) {
    addContato(7, "CONFERE");
    exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'F', CPF = '529.982.247-25', EMAIL = 'a@b.com.br', "
         "CPF_CONJUGE = '529.982.247-25' WHERE CODIGO = 7");
    exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE, CGC) "
         "VALUES (8, 'EMPRESA', 'EMPRESA', 1, 'J', 'S', '11.222.333/0001-81')");
    struct Case {
        int codigo;
        QString column;
        QString typed;
        QString message; // empty: accepted
        QString stored;
    };
    // The documents probe the modulo 11 check digits. For 529.982.247 the weighted sum is 295,
    // remainder 9, giving 2; the second sum is 347, remainder 6, giving 5, so 25 passes while 24
    // fails on the last digit. For 11.222.333/0014 the first remainder is 1, which must give digit
    // 0, and for 0018 the same happens with the second digit.
    const QList<Case> cases = {
        {7, "CPF", "52998224724", "CPF inválido!", "529.982.247-25"},
        {7, "CPF", "12345678900", "CPF inválido!", "529.982.247-25"},
        {7, "CPF", "11144477735", "", "111.444.777-35"},
        {7, "CPF", "10000000604", "", "100.000.006-04"}, // first remainder 0
        {7, "CPF_CONJUGE", "52998224700", "CPF inválido!", "529.982.247-25"},
        {8, "CGC", "11222333000100", "CNPJ inválido!", "11.222.333/0001-81"},
        {8, "CGC", "11444777000161", "", "11.444.777/0001-61"},
        {8, "CGC", "11222333001404", "", "11.222.333/0014-04"},
        {8, "CGC", "11222333001820", "", "11.222.333/0018-20"},
        {7, "EMAIL", "sem arroba", "e-mail inválido!", "a@b.com.br"},
        {7, "EMAIL", "joao@", "e-mail inválido!", "a@b.com.br"},
        {7, "EMAIL", "Novo@Oficina.com.br", "", "novo@oficina.com.br"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.column + " " + c.typed).toStdString());
        if (!c.message.isEmpty()) prompter.expect(c.message);
        TFCadCliente* f = open(false, c.codigo);
        // The spouse's box is on the fifth tab, and a widget on a hidden page cannot take the
        // focus that starts and ends the check.
        if (c.column == "CPF_CONJUGE") f->PageControl1->setCurrentIndex(4);
        QLineEdit* e = f->findChild<QLineEdit*>(c.column);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_End);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, c.typed);
        // Leaving the box is the trigger; until here nothing has been validated.
        f->edContato->setFocus();
        EXPECT_EQ(f->qryTabela.FieldByName(c.column).AsString(), c.stored);
        if (!c.message.isEmpty()) EXPECT_TRUE(e->hasFocus());
        if (c.message.isEmpty()) EXPECT_TRUE(f->edContato->hasFocus());
        // Nothing is saved in this test, so every case starts from the rows inserted at the top,
        // whatever the one before it typed.
        f->qryTabela.Cancel();
        delete f;
    }
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(CadClienteTest, TenDigitPhonesAreRewrittenAsLandlines) {
    struct Rule {
        QString in;
        QString out; // empty: no landline form
    };
    // Only the digits count, not where the punctuation stands: "(11) 33334-444" holds ten digits
    // and is regrouped as "(11) 3333-4444". Eleven digits or six have no landline form, and
    // value_or turns that missing result into the empty string of the table.
    for (const Rule& r : QList<Rule>{{"1133334444", "(11) 3333-4444"},
                                     {"(11) 3333-4444", "(11) 3333-4444"},
                                     {"(11) 33334-444", "(11) 3333-4444"},
                                     {"11988887777", ""},
                                     {"333344", ""},
                                     {"", ""}}) {
        const auto got = Fone_Fixo(r.in);
        EXPECT_EQ(got.value_or(QString()), r.out) << r.in.toStdString();
    }

    addContato(9, "FONES");
    TFCadCliente* f = open(false, 9);
    struct Typed {
        DbFoneEdit* edit;
        QString column;
        QString digits;
        QString stored;
    };
    // Three outcomes of leaving a box: ten digits are regrouped as a landline, eleven stay a
    // mobile number, and four are kept as an incomplete number together with the mask's
    // punctuation.
    const QList<Typed> typed = {{f->edFone1, "FONE1", "1133334444", "(11) 3333-4444"},
                                {f->edFone2, "FONE2", "11988887777", "(11) 98888-7777"},
                                {f->edFone3, "FONE3", "2132", "(21) 32-"}};
    for (const Typed& t : typed) {
        t.edit->setFocus();
        // On entry the box takes the mobile mask, which has room for eleven digits. Ten digits
        // typed into it first fall into the wrong groups, and leaving the box is what regroups
        // them and switches to the landline mask.
        EXPECT_EQ(t.edit->editMask(), Mascara_Celular);
        QTest::keyClicks(t.edit, t.digits);
        f->edContato->setFocus();
        EXPECT_EQ(f->qryTabela.FieldByName(t.column).AsString(), t.stored) << t.column.toStdString();
    }
    EXPECT_EQ(f->edFone1->editMask(), Mascara_Fixo);
    EXPECT_EQ(f->edFone1->text(), QString("(11) 3333-4444"));
    EXPECT_EQ(f->edFone2->editMask(), Mascara_Celular);
    f->edFone1->setFocus(); // entering again: the mobile mask, the digits in it
    EXPECT_EQ(f->edFone1->editMask(), Mascara_Celular);
    // Entering and leaving without typing must bring back the same landline text, so the switch
    // between masks loses no digit.
    f->edContato->setFocus();
    EXPECT_EQ(f->qryTabela.FieldByName("FONE1").AsString(), QString("(11) 3333-4444"));
    save(f);
    EXPECT_EQ(col(9, "FONE1"), "(11) 3333-4444");
    EXPECT_EQ(col(9, "FONE2"), "(11) 98888-7777");
}

// Saves while the cursor is still in the box, so the check that normally runs on leaving it has to
// run as part of the save, both for the shortcut and for the button.
TEST_F(CadClienteTest, ASaveFromInsideABoxChecksAndFormatsWhatItHolds) {
    addContato(7, "PESSOA");
    exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'F', CPF = '529.982.247-25', EMAIL = 'a@b.com.br' WHERE CODIGO "
         "= 7");
    addContato(8, "EMPRESA");
    exec("UPDATE TBL_CLIENTE SET CGC = '11.222.333/0001-81' WHERE CODIGO = 8");
    enum class Way { CtrlS, Salvar };
    struct Case {
        int codigo;
        int page;
        QString column;
        QString typed;
        QString message; // empty: saved
        QString stored;  // the column once the save is over
        Way way;
    };
    // The cases share rows 7 and 8, and accepted ones are really saved. The valid CPF therefore
    // comes last: placed earlier, it would replace the 529.982.247-25 that the refused CPF case
    // expects to find. The spouse case expects an empty column because row 7 has no such document.
    const QList<Case> cases = {
        {7, 0, "CPF", "52998224724", "CPF inválido!", "529.982.247-25", Way::CtrlS},
        {7, 4, "CPF_CONJUGE", "12345678900", "CPF inválido!", "", Way::Salvar},
        {8, 0, "CGC", "11222333000100", "CNPJ inválido!", "11.222.333/0001-81", Way::CtrlS},
        {7, 0, "EMAIL", "sem arroba", "e-mail inválido!", "a@b.com.br", Way::Salvar},
        {7, 0, "FONE1", "1133334444", "", "(11) 3333-4444", Way::CtrlS},
        {7, 0, "FONE3", "11988887777", "", "(11) 98888-7777", Way::CtrlS},
        {8, 3, "TEL_BANCO2", "2133334444", "", "(21) 3333-4444", Way::Salvar},
        {7, 0, "CPF", "11144477735", "", "111.444.777-35", Way::CtrlS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.column + " " + c.typed).toStdString());
        TFCadCliente* f = open(false, c.codigo);
        f->PageControl1->setCurrentIndex(c.page);
        auto* e = f->findChild<QLineEdit*>(c.column);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, c.typed);
        // Queued only after the typing, so that the message belongs to the save and not to a key
        // press before it.
        if (!c.message.isEmpty()) prompter.expect(c.message);
        if (c.way == Way::CtrlS)
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        else
            QTest::mouseClick(f->spSalvar, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(col(c.codigo, c.column), c.stored);
        if (!c.message.isEmpty()) {
            // refused: still in edit, on the box at fault, with what was typed
            EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
            EXPECT_EQ(f->PageControl1->currentIndex(), c.page);
            EXPECT_TRUE(e->hasFocus());
            // Here the record keeps the rejected text for the user to correct. That differs from
            // leaving the box, where the previous value is put back.
            EXPECT_NE(f->qryTabela.FieldByName(c.column).AsString(), c.stored);
            f->qryTabela.Cancel();
        } else {
            EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        }
        delete f;
    }
}

TEST_F(CadClienteTest, BirthDateBoxesShowZerosAndTakeOnlyDigits) {
    addContato(20, "ANIVERSARIO");
    TFCadCliente* f = open(false, 20);
    // The number columns were not filled by addContato, and the boxes show that as zeros padded to
    // their width.
    EXPECT_EQ(QStringList({f->edDiaNasc->text(), f->edMesNasc->text(), f->edAnoNasc->text()}),
              QStringList({"00", "00", "0000"}));
    typeInto(f->edDiaNasc, "5");
    typeInto(f->edMesNasc, "123"); // two characters at most
    typeInto(f->edAnoNasc, "1980");
    f->edContato->setFocus();
    EXPECT_EQ(QStringList({f->edDiaNasc->text(), f->edMesNasc->text(), f->edAnoNasc->text()}),
              QStringList({"05", "12", "1980"}));
    prompter.expect("Valor inválido!");
    typeInto(f->edDiaNasc, "x");
    f->edContato->setFocus();
    // Lets the event loop run briefly so that anything queued when the box was left is done before
    // its text is read.
    QTest::qWait(10);
    EXPECT_EQ(f->edDiaNasc->text(), "05");
    save(f);
    // The padding exists only on screen: "05" is stored as the number 5. The rows helper joins the
    // columns with a bar.
    EXPECT_EQ(rows("select DIA_NASC, MES_NASC, ANO_NASC from TBL_CLIENTE where CODIGO = 20"),
              QStringList{"5|12|1980"});
    delete f;

    TFCadCliente* novo = open(true);
    EXPECT_EQ(QStringList({novo->edDiaNasc->text(), novo->edMesNasc->text(), novo->edAnoNasc->text()}),
              QStringList({"00", "00", "0000"}));
}

// The duplicate name is a warning, not a refusal. The first attempt to leave the box shows the
// message and returns the focus; the second goes through with the same name, and the save leaves
// two rows that share it.
TEST_F(CadClienteTest, DuplicateNameWarnsAndStillSaves) {
    addContato(3, "JOAO DA SILVA");
    prompter.expect("Contato já cadastrado!");
    TFCadCliente* f = open(true, 0, [](TFCadCliente& e) { e.Tipo_Contato = "CLIENTE"; });
    typeInto(f->edNome, "JOAO DA SILVA");
    f->edFantasia->setFocus();
    EXPECT_TRUE(f->edNome->hasFocus());
    typeInto(f->edFantasia, "JOAO");
    typeInto(f->lkCategoria->edLookup, "CLI");
    f->edContato->setFocus();
    save(f);
    EXPECT_EQ(scalar("select count(*) from TBL_CLIENTE where NOME = 'JOAO DA SILVA'").toInt(), 2);
    // leaving its own saved name warns no more
    f->edNome->setFocus();
    QTest::keyClick(f->edNome, Qt::Key_End);
    // A space typed and removed again makes the box count as edited while its text stays the same,
    // so leaving it goes through the name check instead of skipping it as untouched.
    QTest::keyClick(f->edNome, Qt::Key_Space);
    QTest::keyClick(f->edNome, Qt::Key_Backspace);
    f->edContato->setFocus();
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(CadClienteTest, ProductsButtonFollowsTheSupplierCategory) {
    addContato(4, "FORNECE", "'N'", 2);
    addContato(5, "CLIENTE", "'S'", 1);
    struct Case {
        int codigo;
        bool bloqueia;
        bool visible;
        bool enabled;
    };
    // The category decides whether the button is visible, and Bloqueia_Produtos whether it can be
    // used. Contact 4 has category 2, so it shows the button, enabled or blocked; contact 5 has
    // category 1 and hides it.
    for (const Case& c :
         QList<Case>{{4, false, true, true}, {4, true, true, false}, {5, false, false, true}}) {
        TFCadCliente* f = open(false, c.codigo, [&](TFCadCliente& e) { e.Bloqueia_Produtos = c.bloqueia; });
        EXPECT_EQ(f->sbProdutos->isVisible(), c.visible) << c.codigo;
        EXPECT_EQ(f->sbProdutos->isEnabled(), c.enabled) << c.codigo;
        delete f;
    }
}

TEST_F(CadClienteTest, CommissionButtonAppearsForASalespersonOnlyOnceSaved) {
    TFCadCliente* f = open(true, 0, [](TFCadCliente& e) { e.Tipo_Contato = "VENDEDOR"; });
    EXPECT_EQ(f->qryTabela.FieldByName("TP_VENDEDOR").AsString(), QString("S"));
    // The new record already has TP_VENDEDOR set, yet the button stays hidden: it also needs a
    // saved contact, which exists only after the save below.
    EXPECT_FALSE(f->sbconfigcomissaovend->isVisible());
    fillRequired(f, "VENDEDOR NOVO");
    save(f);
    EXPECT_TRUE(f->sbconfigcomissaovend->isVisible());
    // ticking the box on another contact shows nothing before its code changes
    addContato(11, "OUTRO");
    delete f;
    f = open(false, 11);
    EXPECT_FALSE(f->sbconfigcomissaovend->isVisible());
    tick(f->cbTipos.at(4));
    EXPECT_FALSE(f->sbconfigcomissaovend->isVisible());
}

TEST_F(CadClienteTest, HistoryButtonsNeedTheRegisteredWindowAndTheGroupsRight) {
    addContato(12, "HISTORICO");
    TFCadCliente* f = open(false, 12);
    EXPECT_FALSE(f->sbHistFinanc->isEnabled()); // not registered
    delete f;
    // The editor is closed and opened again around the registration, because the button's state is
    // judged on a newly opened editor.
    FormRegistry::add<TFLtHistFinancCliente>(700);
    f = open(false, 12);
    ASSERT_TRUE(f->sbHistFinanc->isEnabled());
    QTest::mouseClick(f->sbHistFinanc, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(FakeWindow::opened, 1);
    // The window received the code of the contact on screen, which shows that the editor passes
    // its record along and does not merely open the window.
    EXPECT_EQ(FakeWindow::lastCliente.toInt(), 12);

    // Denies the action to group 1: the row names the button by its object name and the screen by
    // tag 2. The same open editor is clicked again, so the right has to be read at the click and
    // not when the editor opens.
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) "
         "VALUES (900, 1, 'sbHistFinanc', 'F', 2)");
    prompter.expect("Usuário não autorizado a executar este procedimento (verifique suas permissões em "
                    "Grupos de usuários)!!!");
    QTest::mouseClick(f->sbHistFinanc, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(FakeWindow::opened, 1);
}

TEST_F(CadClienteTest, PostalCodeFillsTheAddressOfItsOwnGroup) {
    // a postal code with two streets: the first row is taken
    {
        // Committed inside its own block, so the row is in place and this transaction is gone
        // before the editor looks up the postal code.
        db::Transaction t(&Modulo->ConectCEP);
        db::Query q(&Modulo->ConectCEP, &t);
        q.setSQL("INSERT INTO logradouros (CEP, Nome_logradouro, codigo_bairro_inicial) "
                 "VALUES ('01001000', 'Rua Segunda', 2)");
        q.ExecSQL();
        t.Commit();
    }
    addContato(13, "ENDERECOS");
    TFCadCliente* f = open(false, 13);
    f->PageControl1->setCurrentIndex(1);
    typeInto(f->edCepCob, "20010020");
    QTest::keyClick(f->edCepCob, Qt::Key_Return);
    // the boxes type in upper case, and so is what the postal code fills in
    EXPECT_EQ(f->qryTabela.FieldByName("ENDERECO_COB").AsString(), QString("RUA PRIMEIRO DE MARÇO"));
    EXPECT_EQ(f->qryTabela.FieldByName("CIDADE_COB").AsString(), QString("RIO DE JANEIRO"));
    EXPECT_EQ(f->edEnderecoCob->text(), QString("RUA PRIMEIRO DE MARÇO"));
    EXPECT_EQ(f->qryTabela.FieldByName("ESTADO_COB").AsString(), QString("RJ"));
    EXPECT_EQ(f->qryTabela.FieldByName("PAIS_COB").AsString(), QString("BRASIL"));
    EXPECT_EQ(f->qryTabela.FieldByName("CEP_COB").AsString(), QString("20010-020"));
    // The billing lookup must fill only the boxes of its own group; the main address is still
    // empty at this point.
    EXPECT_TRUE(f->qryTabela.FieldByName("ENDERECO").IsNull());
    // Searching with Return leaves the cursor in the postal code box, whereas the search button
    // further down moves it on to the street.
    EXPECT_TRUE(f->edCepCob->hasFocus());

    typeInto(f->edCep, "01001000");
    QTest::mouseClick(f->sbCep, Qt::LeftButton);
    EXPECT_EQ(f->qryTabela.FieldByName("ENDERECO").AsString(), QString("PRAÇA DA SÉ"));
    EXPECT_EQ(f->qryTabela.FieldByName("BAIRRO").AsString(), QString("SÉ"));
    EXPECT_TRUE(f->edEndereco->hasFocus());

    // Two messages in this order: the first for a code that finds nothing, the second for the
    // button pressed with an empty box. Neither may erase an address already filled in or prevent
    // the save that follows.
    prompter.expect("CEP não localizado!").expect("Digite o CEP!");
    typeInto(f->edCep, "99999999");
    QTest::keyClick(f->edCep, Qt::Key_Return);
    EXPECT_EQ(f->qryTabela.FieldByName("ENDERECO").AsString(), QString("PRAÇA DA SÉ"));
    f->edCepCob->setFocus();
    f->edCepCob->selectAll();
    QTest::keyClick(f->edCepCob, Qt::Key_Delete);
    QTest::mouseClick(f->sbCepCob, Qt::LeftButton);
    save(f);
    EXPECT_EQ(col(13, "ENDERECO"), "PRAÇA DA SÉ");
    EXPECT_EQ(col(13, "CIDADE_COB"), "RIO DE JANEIRO");
    EXPECT_TRUE(f->isVisible());

    // without the postal-code database: its error, the editor stays and the address is kept
    Modulo->qryCep.Close();
    Modulo->ConectCEP.Close();
    typeInto(f->edCep, "20010020");
    // Counting the messages before and after proves that the failed lookup raises exactly one
    // more, not one for each box it would have filled.
    const int before = int(prompter.shown.size());
    prompter.expect("");
    QTest::keyClick(f->edCep, Qt::Key_Return);
    EXPECT_EQ(int(prompter.shown.size()), before + 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->qryTabela.FieldByName("ENDERECO").AsString(), QString("PRAÇA DA SÉ"));
}

TEST_F(CadClienteTest, MunicipalitySetsTheCountryExceptAbroad) {
    addContato(14, "NFE");
    TFCadCliente* f = open(false, 14);
    f->PageControl1->setCurrentIndex(2);
    struct Case {
        QString typed;
        QString code;
        QString uf;
        QString pais; // after the user chose Argentina first
    };
    // Each round picks Argentina first, so an overwritten country is visible. EXTERIOR leaves the
    // user's 0639 alone, while RECIF, a partial name that finds Recife, replaces it with 1058.
    for (const Case& c :
         QList<Case>{{"EXTERIOR", "9999999", "EX", "0639"}, {"RECIF", "2611606", "PE", "1058"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        f->cbPais->setFocus();
        QTest::keyClicks(f->cbPais, "ARGENTINA");
        ASSERT_EQ(f->qryTabela.FieldByName("ENDDEST_CODPAIS_E14").AsString(), QString("0639"));
        typeInto(f->lkMunicipio->edLookup, c.typed);
        f->edSuframa->setFocus();
        EXPECT_EQ(f->qryTabela.FieldByName("ENDDEST_CODMUNICIPIO_E10").AsString(), c.code);
        EXPECT_EQ(f->edUFMunicipio->text(), c.uf);
        EXPECT_EQ(f->qryTabela.FieldByName("ENDDEST_CODPAIS_E14").AsString(), c.pais);
    }
    // A failed search raises two messages in a row, first the general one and then the one naming
    // the field. It also clears the code and state left by the round before, so the record does
    // not keep a municipality that no longer matches the text.
    prompter.expect("Nenhum registro localizado!!!")
        .expect("Município não encontrado(a)! clique no botão filtro (seta para baixo) ao lado do campo "
                "Município para pesquisar!");
    typeInto(f->lkMunicipio->edLookup, "NENHUMA CIDADE");
    f->edSuframa->setFocus();
    EXPECT_TRUE(f->qryTabela.FieldByName("ENDDEST_CODMUNICIPIO_E10").IsNull());
    EXPECT_EQ(f->edUFMunicipio->text(), QString());
    EXPECT_TRUE(f->lkMunicipio->edLookup->hasFocus());
}

TEST_F(CadClienteTest, CopiedAddressResolvesTheMunicipalityOnLeavingItsBox) {
    addContato(15, "COPIA");
    exec("UPDATE TBL_CLIENTE SET CEP = '50030-230', ENDERECO = 'RUA DO BOM JESUS', BAIRRO = 'RECIFE ANTIGO', "
         "CIDADE = 'RECIFE' WHERE CODIGO = 15");
    TFCadCliente* f = open(false, 15);
    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->btCopiaEndereco, Qt::LeftButton);
    // The copy strips the punctuation: '50030-230' is stored as "50030230", and the mask adds the
    // hyphen again on display.
    EXPECT_EQ(f->qryTabela.FieldByName("ENDDEST_CEP_E13").AsString(), QString("50030230"));
    EXPECT_EQ(f->qryTabela.FieldByName("ENDDEST_LOGRADOURO_E06").AsString(), QString("RUA DO BOM JESUS"));
    EXPECT_EQ(f->qryTabela.FieldByName("ENDDEST_BAIRRO_E09").AsString(), QString("RECIFE ANTIGO"));
    EXPECT_EQ(f->lkMunicipio->edLookup->text(), QString("RECIFE"));
    // Only the city's text has been copied so far. Its code is found when the lookup box is left,
    // so the test enters and leaves that box without typing.
    EXPECT_TRUE(f->qryTabela.FieldByName("ENDDEST_CODMUNICIPIO_E10").IsNull());
    f->PageControl1->setCurrentIndex(2);
    EXPECT_EQ(f->edCepDest->text(), QString("50030-230")); // only the digits stored, shown in the mask
    f->lkMunicipio->edLookup->setFocus();
    f->edSuframa->setFocus();
    EXPECT_EQ(f->qryTabela.FieldByName("ENDDEST_CODMUNICIPIO_E10").AsString(), QString("2611606"));
    save(f);
    EXPECT_EQ(col(15, "ENDDEST_CODMUNICIPIO_E10"), "2611606");
    EXPECT_EQ(col(15, "ENDDEST_CODPAIS_E14"), "1058");
    EXPECT_EQ(col(15, "ENDDEST_CEP_E13"), "50030230");
}

// The global kind must not reach an editor opened from another window: every flag starts as "N".
// The user therefore has to tick one, since a new contact without a kind is refused.
TEST_F(CadClienteTest, QuickIncludeFromAnotherWindowReturnsTheNewKeyWithoutAKind) {
    Tipo_Contato = "FORNECEDOR"; // left by the last menu entry
    ModalScript modal;
    // Has to be queued before request.open, which returns only after this step has saved the
    // contact and closed the editor with Escape.
    modal.then([this](QDialog* w) {
        auto* f = qobject_cast<TFCadCliente*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        EXPECT_FALSE(f->PanelBtn1->isVisible());
        for (ui::DbCheckBox* cb : f->cbTipos)
            EXPECT_EQ(f->qryTabela.FieldByName(cb->objectName()).AsString(), QString("N"));
        fillRequired(f, "DONO DO CARRO");
        tick(f->cbTipos.at(0));
        save(f);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EditorRequest request;
    request.inclusao = true;
    request.navigateOwnRecord = true;
    request.showNavigation = false;
    const EditorResult r = request.open(QStringLiteral("TFCadCliente"), nullptr);
    ASSERT_TRUE(r.shown);
    const int codigo = scalar("select CODIGO from TBL_CLIENTE where NOME = 'DONO DO CARRO'").toInt();
    EXPECT_GT(codigo, 0);
    // The caller gets back the key of the contact just saved, compared here with the code found in
    // the table by name.
    EXPECT_EQ(r.savedKey.toInt(), codigo);
    EXPECT_EQ(col(codigo, "TP_FORNECEDOR"), "N");
    EXPECT_EQ(col(codigo, "TP_CLIENTE"), "S");
}

TEST_F(CadClienteTest, SaveKeepsColumnsAnotherWorkstationChanged) {
    addContato(16, "CONCORRENTE");
    TFCadCliente* f = open(false, 16);
    typeInto(f->edContato, "MARIA");
    // Plays the other workstation: it changes two columns after the editor has read the row and
    // before it saves. The save may write only what was edited here, because writing the whole
    // record back would restore the old values.
    exec("UPDATE TBL_CLIENTE SET PERC_DESC_PRODUTO = 5, SITUACAO = 'B' WHERE CODIGO = 16");
    save(f);
    EXPECT_EQ(col(16, "CONTATO"), "MARIA");
    EXPECT_EQ(rows("select cast(PERC_DESC_PRODUTO as varchar(20)) from TBL_CLIENTE where CODIGO = 16"),
              QStringList{"5.00"});
    EXPECT_EQ(col(16, "SITUACAO"), "B");
}

TEST_F(CadClienteTest, QuoteCharactersAreRefusedAndTypedCaseKept) {
    // One message for each refused character, the apostrophe and the double quote. The remaining
    // letters go on into the box, so d'Avila"x ends as DAVILAX.
    prompter.expect("Caracter não permitido!!!").expect("Caracter não permitido!!!");
    TFCadCliente* f = open(true, 0, [](TFCadCliente& e) { e.Tipo_Contato = "CLIENTE"; });
    typeInto(f->edContato, "d'Avila\"x");
    EXPECT_EQ(f->qryTabela.FieldByName("CONTATO").AsString(), QString("DAVILAX")); // upper-case box
    f->edMensagem->setFocus();
    for (QChar c : QString("Pagar à vista")) {
        // The key helper that takes a char suits ASCII only. For "à" the event is built by hand:
        // its upper-case code 0xC0 serves as the Qt key, and the text carries the letter as typed.
        if (c.unicode() < 128)
            QTest::keyClick(f->edMensagem, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, f->edMensagem, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    EXPECT_EQ(f->qryTabela.FieldByName("MENSAGEM").AsString(), QString("Pagar à vista"));
}

TEST_F(CadClienteTest, ClosingLeavesNoTransactionOpen) {
    // Counts the transactions open on this connection through the server's monitoring table. Any
    // transaction the query itself uses is included in both counts alike, so only a difference
    // between them matters.
    auto count = [this] {
        return scalar("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
            .toInt();
    };
    bool v, i, m, d, e;
    Verifica_Permissao(2, v, i, m, d, e); // the shared transaction the rights check keeps started
    const int before = count();
    TForm* f = FormRegistry::create("TFCadCliente", nullptr);
    ModalScript modal;
    modal.then([](QDialog* w) {
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    Abre_Form(f, 2);
    // Deferred deletions normally wait for the event loop, so they are forced here. A form still
    // waiting to be destroyed could hold its transaction and distort the second count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count(), before);
}

// At the size it opens with, every page shows its inputs whole, without a scroll bar.
TEST_F(CadClienteTest, EveryPageShowsItsInputsWholeAtTheOpeningSize) {
    // A long name, so that the check is made with a box that has much to show.
    addContato(5, "AUTO PECAS E SERVICOS AUTOMOTIVOS SAO JUDAS TADEU DO PARANA LT");
    TFCadCliente* f = open(false, 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
    for (int i = 0; i < f->PageControl1->count(); ++i) {
        f->PageControl1->setCurrentIndex(i);
        // Lets the newly chosen page be laid out first; measured earlier, its inputs could still
        // have sizes from before it was shown.
        QCoreApplication::processEvents();
        EXPECT_EQ(window_fit::cutInputs(f->PageControl1->currentWidget()), QStringList())
            << f->PageControl1->tabText(i).toStdString();
        EXPECT_EQ(window_fit::scrolledAreas(f), QStringList()) << f->PageControl1->tabText(i).toStdString();
    }
    EXPECT_EQ(window_fit::cutInputs(f), QStringList());
}

#include "CadClienteTest.moc"
