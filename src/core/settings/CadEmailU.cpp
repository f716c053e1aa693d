/*
 * Builds the form that edits the single e-mail settings row and takes special care of its
 * password. Plain fields are bound to the query by the grids, while the password edit is filled
 * and saved by hand. A key passes first through the key preview, which starts the edit and empties
 * the password box once; the text then typed is scrambled and written to the query field. Outside
 * an edit, query signals put the stored form back on display.
 */
#include "CadEmailU.h"

#include "Cp1252.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbIntegerEdit.h"
#include "FieldGrid.h"
#include "RotinasU.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

const EditorSpec& TFCadEmail::Spec() {
    static const EditorSpec spec{"Configura Email",
                                 254,
                                 "select E.NOME_FROM, E.CODIGO, E.EMAIL_FROM, E.NOME_USUARIO_IDEMAIL, "
                                 "E.SENHA_IDEMAIL, E.SMTP_IDEMAIL, E.SMTP_PORTA, E.TIPO_AUTENTICACAO, "
                                 "E.AUTENTICA_SSL, E.COPIA_PARA_EMAIL\n"
                                 "from TBL_CONFIG_EMAIL E\n"
                                 "where E.CODIGO = :cod",
                                 "TBL_CONFIG_EMAIL",
                                 "CODIGO",
                                 ""};
    return spec;
}

TFCadEmail::TFCadEmail() {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    auto group = [&](const QString& title) {
        auto* g = new QGroupBox(title, Panel2);
        body->addWidget(g);
        return g;
    };
    FieldGrid usuario(group("Informações do Usuário"), &qryTabela);
    usuario.field("Nome", "NOME_FROM");
    usuario.field("Endereço de email", "EMAIL_FROM");

    QGroupBox* logon = group("Informações de Logon");
    FieldGrid logonGrid(logon, &qryTabela);
    logonGrid.field("Nome de Usuário", "NOME_USUARIO_IDEMAIL");
    edSenha = logonGrid.add("Senha", new QLineEdit);
    edSenha->setObjectName("edSenha");
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setMaxLength(100);
    // Scrambled once, from the text typed in this edit; untouched, the stored bytes stay as they are.
    // The edit shows the stored form, so typing starts it over empty (keys only: no menu, no drops).
    edSenha->setContextMenuPolicy(Qt::NoContextMenu);
    edSenha->setAcceptDrops(false);
    // textEdited fires for the user's changes only, not for setText or clear, so showing the
    // stored form never scrambles it a second time.
    connect(edSenha, &QLineEdit::textEdited, this, [this](const QString& text) {
        runGuarded([&] {
            if (isEditing()) guardaSenha(text);
        });
    });

    FieldGrid servidor(group("Informações do Servidor"), &qryTabela);
    servidor.field("Servidor de Saída de email (SMTP)", "SMTP_IDEMAIL");
    servidor.field<ui::DbIntegerEdit>("Porta Servidor de Saída (SMTP)", "SMTP_PORTA");
    servidor.field<ui::DbComboBox>("Autenticação", "TIPO_AUTENTICACAO")
        ->setChoices({"Sim", "Não"}, {"S", "N"});
    servidor.field<ui::DbComboBox>("Autenticação SSL", "AUTENTICA_SSL")
        ->setChoices({"Sim", "Não"}, {"S", "N"});
    servidor.field("Envia cópia para e-mail", "COPIA_PARA_EMAIL");
    body->addStretch();

    for (auto signal : {&db::Query::rowsReset, &db::Query::stateChanged})
        connect(&qryTabela, signal, this, [this] {
            // During an edit the box holds the user's text, which a refresh would replace with the
            // stored form.
            if (!isEditing()) showPassword();
        });
}

// Takes the whole password, not the last character: typing "ab" stores the scrambled "a", then the
// scrambled "ab" over it.
void TFCadEmail::guardaSenha(const QString& senha) {
    qryTabela.FieldByName("SENHA_IDEMAIL")
        .setAsBytes(
            os::cp1252::encode(Criptografa(senha, kChaveSenha, kMultiplicadorSenha, kIncrementoSenha)));
}

void TFCadEmail::showPassword() {
    // Cleared with each refill, so that the next key empties the box again.
    senhaDigitada_ = false;
    const bool row = qryTabela.Active() && !qryTabela.IsEmpty();
    edSenha->setText(row ? os::cp1252::decode(qryTabela.FieldByName("SENHA_IDEMAIL").AsBytes()) : QString());
}

bool TFCadEmail::FormKeyPreview(QKeyEvent* e) {
    const bool typing = isTypedCharacter(e) || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
                        e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut);
    // Like the other editors, it closes only through "Fechar".
    if (!typing) return e->key() == Qt::Key_Escape;
    if (keyTarget() == edSenha) {
        // When the edit cannot start, the key is swallowed and the stored form stays shown.
        if (!runGuarded([this] { startEditing(); })) return true;
        if (senhaDigitada_) return false;
        // The first key drops the stored form shown: what is stored is only what is typed from here.
        senhaDigitada_ = true;
        edSenha->clear();
        // Any other key goes on to the emptied box, whose textEdited then stores it. An erasing
        // key would find nothing to erase and give no signal, so the empty password is stored
        // here.
        if (e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Delete && !e->matches(QKeySequence::Cut))
            return false;
        // Erasing it leaves the password empty.
        runGuarded([this] { guardaSenha(QString()); });
        return true;
    }
    return !beginEditOnTyping(e);
}

void TFCadEmail::acCancelarExecute() {
    TFCadModelo::acCancelarExecute();
    // Comes after the base cancel, to read the field as the cancel leaves it.
    showPassword();
}
