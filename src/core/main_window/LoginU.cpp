/*
 * Builds the login window in code and decides whether a login passes. FormShow fills in the texts
 * and picks one of two ready backgrounds by the global Esquema_Visual. BitBtn1Click checks the
 * entries, reads the user through QrySenha in the transaction ibtPrincipal and, on a match, writes
 * the global login state and accepts. A refused login or a database error shows a message and
 * leaves the window open for another try. Modulo must exist before the window is constructed,
 * since the transaction and the query use its connection.
 */
#include "LoginU.h"

#include "ConfiguracaoU.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "RotinasU.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {

// The join needs a matching group, so a user whose CHGRUPO points to none yields no row and is
// refused like an unknown login. The group's CODIGO gets an alias because the user's column has
// the same name.
const char* const SQL_SENHA =
    "Select U.SENHA, U.NOME, G.TIPO, U.CODIGO,G.DESCRICAO AS GRUPO, G.CODIGO AS CODGRUPO,\r"
    "U.ATIVO\r"
    "From TBL_USUARIO U, TBL_GRUPO G\r"
    "Where U.LOGIN = :Login AND\r"
    "U.CHGRUPO = G.CODIGO";

const QString MSG_DADOS_INCOMPLETOS = "Dados incompletos!";
const QString MSG_SENHA_INCORRETA = "Usuário ou senha incorretos!";

const int kWidth = 394;
const int kHeight = 228;
// The picture starts above and left of the window, as designed, and covers all of it.
const QRect kImagem(-2, -8, kWidth + 4, kHeight + 10);

// Background of one scheme: a title band of its own tone over the body, a line between them and a
// frame, so the window shows its edge. Heights are in window pixels.
QPixmap fundo(const QColor& title, int titleHeight, const QColor& bodyTop, const QColor& bodyBottom,
              const QColor& line) {
    QPixmap pixmap(kImagem.size());
    QPainter p(&pixmap);
    // Converts a height in the window to one in the pixmap, which starts 8 pixels higher: a title
    // of 51 gives a band of 51 + 8 = 59 rows.
    const int band = titleHeight - kImagem.top();
    QLinearGradient gradient(0, band, 0, pixmap.height());
    gradient.setColorAt(0, bodyTop);
    gradient.setColorAt(1, bodyBottom);
    p.fillRect(pixmap.rect(), gradient);
    p.fillRect(QRect(0, 0, pixmap.width(), band), title);
    p.fillRect(QRect(0, band, pixmap.width(), 2), line);
    p.setPen(QPen(line, 1));
    // A rectangle drawn with a pen 1 pixel wide covers one pixel more than its size, hence the
    // minus 1: from (2, 8) in the pixmap the frame spans 394 by 228 pixels, exactly the window's
    // edge.
    p.drawRect(QRect(-kImagem.left(), -kImagem.top(), kWidth - 1, kHeight - 1));
    return pixmap;
}

// Letters are forced to upper case as they are typed.
void maiusculas(QLineEdit* edit) {
    // textEdited is sent for the user's edits and not for setText, so the setText below does not
    // start this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        // setText moves the cursor to the end, which would disturb typing in the middle of the
        // text. The old position is put back, limited to the new length.
        edit->setCursorPosition(std::min<int>(pos, int(edit->text().size())));
    });
}

QToolButton* botaoPlano(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                        const QRect& geometry) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    // Keeps the small buttons out of the tab order and leaves the focus in the field when one is
    // clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setGeometry(geometry);
    return b;
}

} // namespace

// QrySenha keeps to ibtPrincipal, which the class declares before it: the transaction is
// constructed first and destroyed last.
TFLogin::TFLogin(QWidget* parent)
    : TForm(parent), ibtPrincipal(&Modulo->Conect), QrySenha(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FLogin");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    QrySenha.setSQL(SQL_SENHA);

    // The pictures are created before the other children, because later siblings stack above
    // earlier ones; created last, they would cover the labels and fields.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(kImagem);
    Image1->setPixmap(fundo(QColor(0x1f, 0x3b, 0x73), 51, QColor(0xf4, 0xf7, 0xfb), QColor(0xd9, 0xe2, 0xef),
                            QColor(0x2c, 0x57, 0xa8)));
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(kImagem);
    Image2->setPixmap(fundo(QColor(0xf2, 0xe3, 0xd5), 74, QColor(0x5a, 0x1a, 0x10), QColor(0x3a, 0x0f, 0x08),
                            QColor(0xb8, 0x4a, 0x1e)));
    // Both pictures take the same place, so only one may show; FormShow makes the choice.
    Image2->hide();

    LB_NOME_SIST = new QLabel(this);
    LB_NOME_SIST->setObjectName("LB_NOME_SIST");
    LB_NOME_SIST->setGeometry(16, 8, 300, 44);
    QFont grande = LB_NOME_SIST->font();
    grande.setPointSize(26);
    grande.setBold(true);
    LB_NOME_SIST->setFont(grande);

    LB_SIST = new QLabel(this);
    LB_SIST->setObjectName("LB_SIST");
    LB_SIST->setGeometry(18, 52, 360, 18);

    Label1 = new QLabel("Usuário", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(60, 92, 60, 20);
    EditLogin = new QLineEdit(this);
    EditLogin->setObjectName("EditLogin");
    EditLogin->setGeometry(124, 90, 200, 22);
    EditLogin->setMaxLength(15);
    maiusculas(EditLogin);
    Label1->setBuddy(EditLogin);

    Label2 = new QLabel("Senha", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(60, 124, 60, 20);
    EditSenha = new QLineEdit(this);
    EditSenha->setObjectName("EditSenha");
    EditSenha->setGeometry(124, 122, 200, 22);
    EditSenha->setMaxLength(31);
    EditSenha->setEchoMode(QLineEdit::Password);
    EditSenha->setStyleSheet("lineedit-password-character: 42;"); // "*"
    // The typed password is folded as well, so the digest compared in BitBtn1Click is that of
    // upper-case text.
    maiusculas(EditSenha);
    Label2->setBuddy(EditSenha);

    BitBtn1 = new QPushButton("&Ok", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(206, 192, 82, 28);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("&Cancela", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(298, 192, 82, 28);
    // Cancela must not become the default button when it gets the focus; that role stays with Ok.
    BitBtn2->setAutoDefault(false);

    sbt_site = botaoPlano(this, "sbt_site", QStyle::SP_DriveNetIcon, QRect(10, 194, 24, 24));
    sbt_mail = botaoPlano(this, "sbt_mail", QStyle::SP_FileDialogContentsView, QRect(36, 194, 24, 24));
    sbt_tel = botaoPlano(this, "sbt_tel", QStyle::SP_MessageBoxInformation, QRect(62, 194, 24, 24));
    Sbt_help = botaoPlano(this, "Sbt_help", QStyle::SP_DialogHelpButton, QRect(88, 194, 24, 24));

    setTabOrder(EditLogin, EditSenha);
    setTabOrder(EditSenha, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TFLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFLogin::reject);
    connect(sbt_site, &QToolButton::clicked, this, &TFLogin::sbt_siteClick);
    connect(sbt_mail, &QToolButton::clicked, this, &TFLogin::sbt_mailClick);
    // sbt_tel is connected to nothing: it serves only to show the telephone number in its hint.
    connect(Sbt_help, &QToolButton::clicked, this, &TFLogin::Sbt_helpClick);
}

TFLogin::~TFLogin() = default;

QString TFLogin::Texto_Ajuda() {
    return "Primeiro Acesso ?\n\nUsuário: " + Login_Primeiro_Acesso + "\nSenha: " + Senha_Primeiro_Acesso +
           "\n\nPara sua segurança após logar no sistema altere o\nusuário e senha. Para isso vá no menu "
           "principal e\nclique em \"sistema-outros-usuários\"";
}

void TFLogin::FormShow() {
    // The window's own centre is subtracted to get its top left corner. On an available area of
    // 1920 by 1080 this gives (959, 539) - (196, 113) = (763, 426).
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    // The login comes filled in from the settings, so the focus goes straight to the password.
    EditLogin->setText(Le_Ini("DIVERSOS", "LOGIN_INICIAL", "ADMINISTRADOR"));
    EditSenha->setFocus();
    LB_NOME_SIST->setText(Nome_Sistema_Curto);
    LB_SIST->setText(Nome_Sistema);

    Sbt_help->setToolTip(Texto_Ajuda());
    sbt_site->setToolTip("Site: " + Site_Desenv);
    sbt_mail->setToolTip("e-mail: " + Email_Desenv);
    sbt_tel->setToolTip("Central de Atendimento: " + Telefone_Suporte);

    // The value goes into a global that TFPrincipal reads too. Anything but "1" or "2", "ERROR"
    // included, takes the last branch below.
    Esquema_Visual = Le_conf_sistema("DIVERSOS", "EMP", "ERROR");
    auto cor = [](QLabel* label, const QColor& color) {
        // Changes a copy of the label's palette, so its other colour roles stay as they are.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    };
    const QPalette sistema = QApplication::palette();
    if (Esquema_Visual == "1") {
        Image1->setGeometry(kImagem);
        Image1->show();
        Image2->hide();
        cor(LB_NOME_SIST, sistema.color(QPalette::Button));
        cor(Label1, sistema.color(QPalette::WindowText));
        cor(Label2, sistema.color(QPalette::WindowText));
    } else if (Esquema_Visual == "2") {
        Image2->setGeometry(kImagem);
        Image2->show();
        Image1->hide();
        // This picture has a light title band over a dark body, so the caption is dark and the
        // field labels are white.
        cor(LB_NOME_SIST, sistema.color(QPalette::Shadow));
        cor(Label1, Qt::white);
        cor(Label2, Qt::white);
    } else {
        // No scheme: the first picture stays, with its caption colour (black would not read on it).
        cor(LB_NOME_SIST, sistema.color(QPalette::Button));
    }
}

void TFLogin::BitBtn1Click() {
    const QString login = EditLogin->text();
    const QString senha = EditSenha->text();
    if (login.isEmpty() || senha.isEmpty()) {
        Mensagem(MSG_DADOS_INCOMPLETOS, MessageKind::Informacao);
        return;
    }

    if (login == Login_Suporte && senha == Senha_Suporte) {
        Nome_Usuario = Login_Suporte;
        Tipo_Grupo = "A";
        Cod_Usuario = 1;
        Cod_Grupo = 0;
        Login_Suporte_Ativo = true;
        accept();
        return;
    }

    // The row is copied into locals, so that the query is closed and the transaction ended before
    // a message opens or a global changes.
    bool encontrado = false;
    QString senhaGravada, nome, tipo, ativo;
    int codigo = 0;
    int codGrupo = 0;
    try {
        QrySenha.Close();
        QrySenha.ParamByName("Login").setAsString(login);
        QrySenha.Open();
        encontrado = !QrySenha.IsEmpty();
        if (encontrado) {
            senhaGravada = QrySenha.FieldByName("SENHA").AsString();
            nome = QrySenha.FieldByName("NOME").AsString();
            tipo = QrySenha.FieldByName("TIPO").AsString();
            ativo = QrySenha.FieldByName("ATIVO").AsString();
            codigo = QrySenha.FieldByName("CODIGO").AsInteger();
            codGrupo = QrySenha.FieldByName("CODGRUPO").AsInteger();
        }
        QrySenha.Close();
        // Each try reads the table afresh.
        if (ibtPrincipal.InTransaction()) ibtPrincipal.Commit();
    } catch (const db::DbError& e) {
        // The query is closed before its transaction is rolled back, and the message comes last,
        // so nothing stays open in the database while the user reads it.
        QrySenha.Close();
        if (ibtPrincipal.InTransaction()) ibtPrincipal.Rollback();
        Mensagem(e.message(), MessageKind::Erro);
        return;
    }

    // An inactive user is refused like a wrong password; the login state changes only on success.
    const bool confere = encontrado && Senha_Digest(senha) == senhaGravada.trimmed().toLower() &&
                         ativo.trimmed().toUpper() != "N";
    // One message serves an unknown login, a wrong password and an inactive user, so the user is
    // not told which it was. Blanks and letter case do not count in ATIVO: " n " refuses, while an
    // empty value does not.
    if (!confere) {
        Mensagem(MSG_SENHA_INCORRETA, MessageKind::Informacao);
        return;
    }
    // The globals are set before accept(), so whoever waits for the window finds them ready when
    // it closes.
    Nome_Usuario = nome;
    Tipo_Grupo = tipo;
    Cod_Usuario = codigo;
    Cod_Grupo = codGrupo;
    Login_Suporte_Ativo = false;
    accept();
}

void TFLogin::sbt_siteClick() {
    // A bare host name gets a scheme in front, since without one it could be taken for a local
    // path; an address that already has a scheme goes unchanged.
    const QString site = Site_Desenv.contains("://") ? Site_Desenv : "http://" + Site_Desenv;
    os::OsServices::current().openDocument(site);
}

void TFLogin::sbt_mailClick() {
    os::OsServices::current().openDocument("mailto:" + Email_Desenv);
}

void TFLogin::Sbt_helpClick() {
    // A click opens no window; it only builds the hint's text again.
    Sbt_help->setToolTip(Texto_Ajuda());
}
