/*
 * Drives the e-mail settings form through simulated typing and clicks, then checks what reached
 * row 1 of TBL_CONFIG_EMAIL. The password is the delicate part: the column holds scrambled bytes,
 * the field shows that stored form, and a save must scramble a newly typed password once and leave
 * an untouched one alone. The fixture's helpers read and write the column as raw bytes, past the
 * form, so a test can compare exactly what is stored.
 */
#include "SettingsFixture.h"

#include "CadEmailU.h"
#include "Cp1252.h"
#include "DbEdit.h"
#include "RotinasU.h"

class CadEmailTest : public SettingsTest {
protected:
    QByteArray storedPassword() {
        return scalar("select SENHA_IDEMAIL from TBL_CONFIG_EMAIL where CODIGO = 1").toByteArray();
    }
    // Commits in its own transaction, so call it before the form opens and loads the row. Binding
    // as bytes keeps the value out of any text conversion.
    void setStoredPassword(const QByteArray& bytes) {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("update TBL_CONFIG_EMAIL set SENHA_IDEMAIL = :S where CODIGO = 1");
        q.ParamByName("S").setAsBytes(bytes);
        q.ExecSQL();
        t.Commit();
    }
    static QString scrambled(const QString& password) {
        return Criptografa(password, TFCadEmail::kChaveSenha, TFCadEmail::kMultiplicadorSenha,
                           TFCadEmail::kIncrementoSenha);
    }
    // Finds the field by object name, which in this form is the column name; findChild gives null
    // when there is no match.
    ui::DbEdit* input(TFCadEmail* f, const QString& column) { return f->findChild<ui::DbEdit*>(column); }
};

TEST_F(CadEmailTest, AnUntouchedPasswordKeepsItsBytesThroughTwoSaves) {
    // The first five bytes have no character assigned in Windows-1252, and the quotes would upset
    // SQL built by joining text. A lossy conversion anywhere between load and save would show
    // here.
    const QByteArray bytes("\x81\x8d\x8f\x90\x9d\xff\x01'\"", 9);
    setStoredPassword(bytes);
    TFCadEmail* f = open<TFCadEmail>();
    ASSERT_FALSE(f->Refused());
    EXPECT_EQ(f->windowTitle(), "Configura Email");
    EXPECT_EQ(f->edSenha->echoMode(), QLineEdit::Password);
    // The second round catches a save that leaves the field in a state where the next save would
    // scramble it again.
    for (const QString& text : {QString("Oficina Boa"), QString(" e Filhos")}) {
        ui::DbEdit* nome = input(f, "NOME_FROM");
        nome->setFocus();
        nome->end(false);
        input::type(nome, text); // typing starts the edit; letters keep their case
        click(f->spSalvar);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(storedPassword(), bytes);
    }
    EXPECT_EQ(rows("select NOME_FROM from TBL_CONFIG_EMAIL"), QStringList{"Oficina Boa e Filhos"});
}

TEST_F(CadEmailTest, ATypedPasswordIsScrambledOnceAndReadsBack) {
    TFCadEmail* f = open<TFCadEmail>();
    const QString senha = "Senh@ção 'x\"";
    f->edSenha->setFocus();
    input::type(f->edSenha, senha);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    click(f->spSalvar);
    const QByteArray bytes = storedPassword();
    EXPECT_EQ(bytes, os::cp1252::encode(scrambled(senha)));
    EXPECT_EQ(Descriptografa(os::cp1252::decode(bytes), TFCadEmail::kChaveSenha,
                             TFCadEmail::kMultiplicadorSenha, TFCadEmail::kIncrementoSenha),
              senha);
    // The field now holds the stored form; saving again leaves it as it is.
    EXPECT_EQ(f->edSenha->text(), os::cp1252::decode(bytes));
    // Editing another column makes this a real save of the row, with the password field untouched
    // since the last one.
    ui::DbEdit* smtp = input(f, "SMTP_IDEMAIL");
    smtp->setFocus();
    input::type(smtp, "smtp.oficina.com.br");
    click(f->spSalvar);
    EXPECT_EQ(storedPassword(), bytes);
    EXPECT_EQ(rows("select SMTP_IDEMAIL from TBL_CONFIG_EMAIL"), QStringList{"smtp.oficina.com.br"});
}

TEST_F(CadEmailTest, AnEditedPasswordReadsBackAsTyped) {
    setStoredPassword(os::cp1252::encode(scrambled("antiga")));
    auto lida = [&] {
        return Descriptografa(os::cp1252::decode(storedPassword()), TFCadEmail::kChaveSenha,
                              TFCadEmail::kMultiplicadorSenha, TFCadEmail::kIncrementoSenha);
    };
    TFCadEmail* f = open<TFCadEmail>();
    // One more character typed after the shown password: only what was typed is kept.
    f->edSenha->setFocus();
    // The caret goes behind the shown text, yet the first key replaces all of it, since adding to
    // the scrambled form would mix it with plain text. The next keys append as usual, giving xyz.
    f->edSenha->end(false);
    input::type(f->edSenha, "x");
    EXPECT_EQ(f->edSenha->text(), "x");
    input::type(f->edSenha, "yz");
    click(f->spSalvar);
    EXPECT_EQ(lida(), "xyz");

    // Typed after another field started the edit, and again after the save.
    ui::DbEdit* nome = input(f, "NOME_FROM");
    // The row is already in edit state when the password is typed, so the replacement cannot
    // depend on that keystroke starting the edit.
    nome->setFocus();
    input::type(nome, "Oficina");
    f->edSenha->setFocus();
    f->edSenha->end(false);
    input::type(f->edSenha, "nova");
    click(f->spSalvar);
    EXPECT_EQ(lida(), "nova");

    // Erasing the shown password leaves it empty; "Canc." brings the stored one back untouched.
    f->edSenha->setFocus();
    // One Backspace clears the whole field, not just its last character.
    QTest::keyClick(f->edSenha, Qt::Key_Backspace);
    EXPECT_EQ(f->edSenha->text(), "");
    click(f->spCancelar);
    EXPECT_EQ(lida(), "nova");
    f->edSenha->setFocus();
    QTest::keyClick(f->edSenha, Qt::Key_Backspace);
    click(f->spSalvar);
    EXPECT_EQ(lida(), "");
}

TEST_F(CadEmailTest, EditorShortcutsAreNotAnswered) {
    TFCadEmail* f = open<TFCadEmail>();
    ui::DbEdit* nome = input(f, "NOME_FROM");
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    QTest::keyClick(nome, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(f->isVisible());
}
