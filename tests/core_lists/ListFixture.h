#pragma once

#include "CadLtExemploU.h"
#include "CoreFixture.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LtExemploU.h"
#include "ModalScript.h"
#include "PilhaTitulosU.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <ostream>

// The test database with the scratch table TBL_LT_EXEMPLO of 250 rows (CODIGO 1..250; NOME "CLIENTE 001" ...,
// "SILVA 50" for every fiftieth row and "D'AVILA" for row 7; QTD = CODIGO mod 10; DATA from 01/01/2026 one
// day a row; CH_GRUPO = CODIGO mod 3 + 1 over the groups AZUL, VERDE, ROXO), its child table TBL_LT_ITEM (a
// foreign key to it), rights of group 1 on the screens 950 to 952, and a main window whose MDI area the
// lists open in.
class ListTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        db::Database& c = Modulo->Conect;
        c.ExecuteImmediate(
            "CREATE TABLE TBL_LT_GRUPO (CODIGO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30))");
        c.ExecuteImmediate("CREATE TABLE TBL_LT_EXEMPLO (CODIGO INTEGER NOT NULL PRIMARY KEY, "
                           "NOME VARCHAR(40) NOT NULL, QTD INTEGER, DATA DATE, CIDADE VARCHAR(40), "
                           "CH_GRUPO INTEGER REFERENCES TBL_LT_GRUPO (CODIGO))");
        c.ExecuteImmediate("CREATE TABLE TBL_LT_ITEM (CODIGO INTEGER NOT NULL PRIMARY KEY, "
                           "CH_EXEMPLO INTEGER REFERENCES TBL_LT_EXEMPLO (CODIGO))");
        c.ExecuteImmediate("CREATE GENERATOR GEN_LT_EXEMPLO");
        c.ExecuteImmediate("SET GENERATOR GEN_LT_EXEMPLO TO 250");
        exec("INSERT INTO TBL_LT_GRUPO VALUES (1, 'AZUL')");
        exec("INSERT INTO TBL_LT_GRUPO VALUES (2, 'VERDE')");
        exec("INSERT INTO TBL_LT_GRUPO VALUES (3, 'ROXO')");
        c.ExecuteImmediate(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 250) DO BEGIN "
            "INSERT INTO TBL_LT_EXEMPLO VALUES (:I, CASE WHEN MOD(:I, 50) = 0 THEN 'SILVA ' || :I "
            "ELSE 'CLIENTE ' || LPAD(:I, 3, '0') END, MOD(:I, 10), DATE '2026-01-01' + :I - 1, 'RECIFE', "
            "MOD(:I, 3) + 1); I = I + 1; END END");
        exec("UPDATE TBL_LT_EXEMPLO SET NOME = 'D''AVILA' WHERE CODIGO = 7");
        for (int screen : {950, 951, 952})
            setRights(screen, "X", "X", "X", "X");
        FormRegistry::add<TFCadLtExemplo>();
        Registro_Alterado = 0;

        Pilha_Titulos = QStringList{"Principal"};
        titulos.clear();
        Mostra_Titulo = [this](const QString& t) { titulos << t; };

        main = std::make_unique<QMainWindow>();
        area = new QMdiArea;
        main->setCentralWidget(area);
        main->resize(1280, 800);
        FormRegistry::setMdiArea(area);
        main->show();
        (void)QTest::qWaitForWindowExposed(main.get());
    }

    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormRegistry::setMdiArea(nullptr);
        main.reset();
        Mostra_Titulo = nullptr;
        CoreTest::TearDown();
    }

    // Creates the list and opens it in the MDI area as the main menu does; nullptr when refused.
    template <class T = TFLtExemplo, class... A> T* openList(A&&... args) {
        T* f = createForm<T>(nullptr, std::forward<A>(args)...);
        if (f->Refused()) {
            EXPECT_EQ(Abre_Form(f, 1), nullptr);
            return nullptr;
        }
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    template <class T = TFLtExemplo> T* openListWith(const std::function<void(T&)>& prepare) {
        T* f = createForm<T>(nullptr);
        prepare(*f);
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }

    // A column of the rows on the list's page, as text.
    static QStringList column(TFLtModelo* f, const QString& field) {
        QStringList out;
        if (!f->qryPrincipal.Active()) return out;
        const int i = f->qryPrincipal.FieldByName(field).Index();
        for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
            out << f->qryPrincipal.valueAt(r, i).toString();
        return out;
    }
    static QList<int> codes(TFLtModelo* f) {
        QList<int> out;
        for (const QString& s : column(f, "CODIGO"))
            out << s.toInt();
        return out;
    }
    static QList<int> range(int first, int last) {
        QList<int> out;
        for (int i = first; i <= last; ++i)
            out << i;
        return out;
    }
    static int currentKey(TFLtModelo* f) { return f->qryPrincipal.FieldByName("CODIGO").AsInteger(); }

    static void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Chooses an entry of the field list as the user does.
    static void chooseField(TFLtModelo* f, const QString& label) {
        const int i = f->cbCampo->findText(label);
        ASSERT_GE(i, 0) << label.toStdString();
        f->cbCampo->setCurrentIndex(i);
        emit f->cbCampo->activated(i);
    }
    // Replaces an input's text by typing, then presses Enter in it.
    static void typeAndEnter(QLineEdit* e, const QString& text) {
        e->selectAll();
        e->del();
        e->setCursorPosition(0);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static void clickTitle(TFLtModelo* f, int column) {
        QHeaderView* h = f->Grid1->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
    static void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }

    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
    QStringList titulos; // texts the main window was asked to show
};
