#pragma once

#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Support contact shown on the login and main windows.
inline const QString Telefone_Suporte = "(11) 3232-4500";
// The administrator a new database is delivered with.
inline const QString Login_Primeiro_Acesso = "ADMINISTRADOR";
inline const QString Senha_Primeiro_Acesso = "TORVE";

// The login window: checks login and password against TBL_USUARIO and its group and sets the login
// state. It closes accepted after a successful login; "&Cancela" and Esc close it rejected, and the
// opener then ends the program.
class TFLogin : public TForm {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);
    ~TFLogin() override;

    QLabel* Image1; // background of scheme "1"
    QLabel* Image2; // background of scheme "2"
    QLabel* Label1; // "Usuário"
    QLabel* Label2; // "Senha"
    QLineEdit* EditLogin;
    QLineEdit* EditSenha;
    QLabel* LB_NOME_SIST;
    QLabel* LB_SIST;
    QPushButton* BitBtn1; // "&Ok"
    QPushButton* BitBtn2; // "&Cancela"
    QToolButton* sbt_site;
    QToolButton* sbt_mail;
    QToolButton* sbt_tel;
    QToolButton* Sbt_help;

    db::Transaction ibtPrincipal;
    db::Query QrySenha;

    void BitBtn1Click();
    void sbt_siteClick();
    void sbt_mailClick();
    void Sbt_helpClick();

    // The text of Sbt_help's hint.
    static QString Texto_Ajuda();

protected:
    void FormShow() override;
};
