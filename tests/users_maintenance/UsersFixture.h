#pragma once

#include "CadGrupoU.h"
#include "CadUsuarioU.h"
#include "Clock.h"
#include "CoreFixture.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FiltroU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtGrupoU.h"
#include "LtUsuarioU.h"
#include "ModalScript.h"
#include "PilhaTitulosU.h"
#include "RegistraUsuariosU.h"
#include "RotinasU.h"
#include "WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

// The test database with the windows of users and groups registered and a fixed clock; lists open as
// windows of their own.
//
// Groups: 1 ADMINISTRADOR "A", 2 VENDAS "U", 3 OFICINA "F", 4 DIVERSOS (no type).
// Contacts: 1 ANA COSTA (category 1), 2 BETO SOUZA and 3 BRUNO LIMA (category 3).
// Users: 1 ADMINISTRADOR/TORVE; 2 JOAO/SEGREDO "JOAO SILVA" (VENDAS, contact ANA COSTA);
// 3 MARIA/SENHA1 "MARIA LUZ" (OFICINA, contact BETO SOUZA). Groups 2 and 3 may view and edit users.
class UsersTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        semUsuarios = FormRegistry::save();
        Registra_Usuarios();
        os::Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (2, 'VENDAS', 'U')");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (3, 'OFICINA', 'F')");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (4, 'DIVERSOS', NULL)");
        exec("SET GENERATOR COD_GRUPO TO 4");
        addContato(1, "ANA COSTA", 1);
        addContato(2, "BETO SOUZA", 3);
        addContato(3, "BRUNO LIMA", 3);
        addUsuario(2, "JOAO", "JOAO SILVA", "SEGREDO", 2, 1);
        addUsuario(3, "MARIA", "MARIA LUZ", "SENHA1", 3, 2);
        exec("SET GENERATOR COD_USUARIO TO 3");
        for (int grupo : {2, 3})
            for (int tela : {82, 83})
                exec(
                    QString("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, "
                            "EXCLUI) VALUES (%1, %2, 'X', 'X', 'X', 'X')")
                        .arg(grupo)
                        .arg(tela));
        Registro_Alterado = 0;
        Tipo_Contato.clear();
        Pilha_Titulos = QStringList{"Principal"};
    }
    // The registrations before the users' windows (the rights windows not yet there).
    std::shared_ptr<const FormRegistry::Saved> semUsuarios;

    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::Clock::reset();
        CoreTest::TearDown();
    }

    void addContato(int codigo, const QString& nome, int categoria) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (%1, '%2', "
                     "'%2', %3)")
                 .arg(codigo)
                 .arg(nome)
                 .arg(categoria));
    }
    void addUsuario(int codigo, const QString& login, const QString& nome, const QString& senha, int grupo,
                    int contato) {
        exec(QString("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, SENHA, CHGRUPO, ATIVO, CH_COD_VENDEDOR) "
                     "VALUES (%1, '%2', '%3', '%4', %5, 'S', %6)")
                 .arg(codigo)
                 .arg(login, QString(nome).replace("'", "''"), Senha_Digest(senha))
                 .arg(grupo)
                 .arg(contato));
    }

    // Users as "CODIGO|LOGIN|NOME|SENHA|CHGRUPO|ATIVO|CH_COD_VENDEDOR".
    QStringList usuarios() {
        return rows("select CODIGO, LOGIN, NOME, SENHA, CHGRUPO, ATIVO, CH_COD_VENDEDOR from TBL_USUARIO "
                    "order by CODIGO");
    }
    // A group's rights as "DESCRICAO|TAG_TELA|STATUS", in the order of the table.
    QStringList direitos(int grupo) {
        return rows(QString("select DESCRICAO, TAG_TELA, STATUS from TBL_GRUPO_PERMISSAO where CHGRUPO = %1 "
                            "order by CODIGO")
                        .arg(grupo));
    }

    template <class T> T* open(const std::function<void(T&)>& prepare = {}) {
        return input::showForm<T>(prepare);
    }
    TFCadUsuario* novoUsuario() {
        return open<TFCadUsuario>([](TFCadUsuario& f) { f.Inclusao = true; });
    }
    TFCadUsuario* usuario(int codigo) {
        return open<TFCadUsuario>([codigo](TFCadUsuario& f) { f.Cod_Registro = codigo; });
    }
    template <class T> T* openList() {
        T* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }

    static void ctrl(QWidget* w, Qt::Key key) { input::ctrl(w, key); }
    static void type(QWidget* w, const QString& text) { input::type(w, text); }
    static void retype(QLineEdit* e, const QString& text) {
        // Back in the window after a modal one closed.
        if (!e->window()->isActiveWindow()) {
            e->window()->activateWindow();
            (void)QTest::qWaitForWindowActive(e->window());
        }
        input::retype(e, text);
    }
    // Types into a lookup and leaves it, as the user choosing the one row that matches.
    static void choose(TLookupField* lk, const QString& text) {
        retype(lk->edLookup, text);
        QTest::keyClick(lk->edLookup, Qt::Key_Tab);
    }
    // The rows the pick list offers, as "Codigo|Nome".
    static QStringList offered(TFFiltro* f) {
        QStringList out;
        for (f->qryFiltro.First(); !f->qryFiltro.Eof(); f->qryFiltro.Next())
            out << f->qryFiltro.Fields(0).AsString() + "|" + f->qryFiltro.Fields(1).AsString();
        f->qryFiltro.First();
        return out;
    }
    // A click on a button; on a check box or radio item, on its indicator.
    static void click(QAbstractButton* b) {
        const bool marca = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, marca ? QPoint(6, b->height() / 2) : b->rect().center());
    }
};
