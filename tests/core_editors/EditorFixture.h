#pragma once

#include "CoreFixture.h"
#include "FormRegistry.h"
#include "ModalScript.h"
#include "TFormU.h"
#include "WindowInput.h"

#include "Clock.h"
#include "QtPrinters.h"
#include "RelModeloU.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <functional>

// The test database with a scratch table TBL_EXEMPLO (a NOT NULL name, a generator for the key) and its
// child rows TBL_EXEMPLO_ITEM (a foreign key to it), the rights of group 1 on the example screens
// (900 editor, 901 report dialog, 902 child editor, 903 basic dialog) and a fixed clock.
class EditorTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        db::Database& c = Modulo->Conect;
        c.ExecuteImmediate("CREATE TABLE TBL_EXEMPLO (CODIGO INTEGER NOT NULL PRIMARY KEY, "
                           "NOME VARCHAR(40) NOT NULL, CIDADE VARCHAR(40), OBS VARCHAR(60), ATIVO CHAR(1))");
        c.ExecuteImmediate(
            "CREATE TABLE TBL_EXEMPLO_ITEM (CODIGO INTEGER NOT NULL PRIMARY KEY, "
            "CH_EXEMPLO INTEGER REFERENCES TBL_EXEMPLO (CODIGO), DESCRICAO VARCHAR(40) NOT NULL, "
            "QTD INTEGER)");
        c.ExecuteImmediate("CREATE GENERATOR GEN_COD_EXEMPLO");
        c.ExecuteImmediate("CREATE GENERATOR GEN_COD_EXEMPLO_ITEM");
        c.ExecuteImmediate("SET GENERATOR GEN_COD_EXEMPLO TO 100");
        c.ExecuteImmediate("SET GENERATOR GEN_COD_EXEMPLO_ITEM TO 500");
        for (int screen : {900, 901, 902, 903})
            setRights(screen, "X", "X", "X", "X");
        os::Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
        Registro_Alterado = 0;
        Campo_Barras_Ativo = 0;
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        os::Clock::reset();
        CoreTest::TearDown();
    }

    void addExemplo(int codigo, const QString& nome, const QString& cidade = "RECIFE") {
        exec(QString("INSERT INTO TBL_EXEMPLO (CODIGO, NOME, CIDADE) VALUES (%1, '%2', '%3')")
                 .arg(codigo)
                 .arg(nome, cidade));
    }

    QStringList exemplos() {
        return rows("select CODIGO, NOME, CIDADE, OBS from TBL_EXEMPLO order by CODIGO");
    }
    // History rows as "TIPO|CODIGO_TELA|NOME_TELA".
    QStringList history() {
        return rows("select TIPO, CODIGO_TELA, NOME_TELA from TBL_HIST_CADASTRO order by COD_HIST_CADASTRO");
    }

    // Creates the window (rights check), lets the opener prepare it and shows it without a modal loop.
    template <class T> T* open(const std::function<void(T&)>& prepare = {}) {
        return input::showForm<T>(prepare);
    }

    static void ctrl(QWidget* w, Qt::Key key) { input::ctrl(w, key); }
    static void type(QWidget* w, const QString& text) { input::type(w, text); }
    static void retype(QLineEdit* e, const QString& text) { input::retype(e, text); }
};
