/*
 * Checks the service report: which services the filters and orders list, how a bad amount is
 * turned down, and what the printed pages hold. The helper ok() presses the dialog's OK button,
 * runs the test's code while the preview is up and then closes it. The dialog's query is closed
 * once the preview ends, so statement and rows are copied out inside that code. The prints go to
 * PDF files, whose text is read back with pdftotext.
 */
#include "ChoiceInput.h"
#include "ImpServicoU.h"
#include "PageRenderer.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelServicoU.h"
#include "ReportSupport.h"
#include "ServicesFixture.h"
#include "TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

class RelServicoTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        workshop::writeCompany();
        // Two groups of one name: the report tells them apart by key.
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (1, 'MOTOR E TRANSMISSAO')");
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (2, 'MOTOR E TRANSMISSAO')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (1, 'ANTONIO', 'ANTONIO', 3, 'F')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (2, 'BENEDITO APARECIDO DE SOUZA CAMARGO', 'BENEDITO APARECIDO DE SOUZA CAMARGO', 3, "
             "'F')");
        // The first three prices lie one cent apart around 50, so less, equal and greater each
        // give a different answer. A missing group or employee is passed as the word NULL.
        servico(1, "BALANCEAMENTO DE RODAS COM CONTRAPESOS", "49.99", "1", "2");
        servico(2, "ALINHAMENTO", "50", "2", "1");
        servico(3, "CAMBAGEM", "50.01", "NULL", "NULL");
        servico(4, "D'AGUA", "10", "1", "NULL");
    }
    void servico(int codigo, const QString& nome, const QString& preco, const QString& grupo,
                 const QString& mecanico) {
        // replace() changes the string in place, so it works on a copy. Doubling the apostrophe
        // keeps D'AGUA one SQL literal; group and employee go in unquoted, as a key or NULL.
        QString n = nome;
        exec(QString("INSERT INTO TBL_SERVICOP (CODIGO, NOME, PRECO, SITUACAO, CHGRUPO_SERV, CHMECANICO) "
                     "VALUES (%1, '%2', %3, 'A', %4, %5)")
                 .arg(codigo)
                 .arg(n.replace("'", "''"), preco, grupo, mecanico));
    }
    TFRelServico* dialog() {
        auto* f = createForm<TFRelServico>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    // Presses "OK"; `work` runs in the preview, which is then closed.
    void ok(TFRelServico* f, const std::function<void(TFPreview*)>& work) {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            work(p);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Objects given to deleteLater() go only when control returns to an event loop, which does
        // not happen between the plain steps of a test; this removes them before the next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The services the preview lists, in order, read from the dialog's query.
    static QStringList listed(TFRelServico* f) {
        QStringList out;
        // Moves the query's own cursor and needs the query open, so call it from the code given to
        // ok().
        for (f->qryPrincipal.First(); !f->qryPrincipal.Eof(); f->qryPrincipal.Next())
            out << f->qryPrincipal.FieldByName("CODIGO").AsString();
        return out;
    }

    ReportDialogs dialogs;
    TempDir dir;
};

} // namespace

TEST_F(RelServicoTest, FiltersAreBoundValuesAndTheOrderEndsTheStatement) {
    struct Case {
        const char* name;
        int valor; // 0 Todos, 1 ">", 2 "=", 3 "<"
        const char* typed;
        int grupo; // key of the group chosen, -1 "Todos"
        QStringList codes;
    };
    // Against 49,99, 50,00, 50,01 and 10,00, below 50 gives 1 and 4, equal gives 2 and above gives
    // 3. In the last case a filter by group name would also list 1 and 4, whose group has the same
    // name.
    const Case cases[] = {
        {"cheaper", 3, "50,00", -1, {"1", "4"}},
        {"equal", 2, "50", -1, {"2"}},
        {"dearer", 1, "50,00", -1, {"3"}},
        {"everything", 0, "", -1, {"1", "2", "3", "4"}},
        {"second group of one name", 0, "", 2, {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFRelServico* f = dialog();
        EXPECT_FALSE(f->edValor->isEnabled());
        EXPECT_FALSE(f->cbGrupo->isEnabled());
        if (c.valor > 0) {
            choose(f->rgValor, c.valor);
            EXPECT_TRUE(f->edValor->hasFocus());
            QTest::keyClicks(f->edValor, c.typed);
        }
        if (c.grupo >= 0) {
            choose(f->rgGrupo, 1);
            EXPECT_TRUE(f->cbGrupo->hasFocus());
            ASSERT_EQ(f->cbGrupo->count(), 2);
            // Found by key, because findText would stop at the first of the two equal names.
            f->cbGrupo->setCurrentIndex(f->cbGrupo->findData(c.grupo));
        }
        QString sql;
        QStringList codes;
        ok(f, [&](TFPreview*) {
            sql = f->qryPrincipal.SQL();
            codes = listed(f);
        });
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(sql.contains("S.PRECO"), c.valor > 0) << sql.toStdString();
        // Every string contains the empty one, so with nothing typed the check looks for @
        // instead.
        EXPECT_FALSE(sql.contains(c.typed[0] ? c.typed : "@")) << "typed text never in the statement";
        EXPECT_TRUE(sql.endsWith("ORDER BY S.Codigo ")) << sql.toStdString();
        EXPECT_FALSE(f->qryPrincipal.Active()) << "closed after the preview";
        delete f;
    }
}

TEST_F(RelServicoTest, EmployeeOrderDescendingAndABadAmount) {
    TFRelServico* f = dialog();
    choose(f->rgOrdem, 3); // "FUNCIONÁRIO"
    EXPECT_EQ(f->rgOrdem->button(3)->text(), "FUNCIONÁRIO");
    QTest::mouseClick(f->btnDesc, Qt::LeftButton);
    choose(f->rgFuncionario, 1);
    EXPECT_EQ(f->cbFuncionario->count(), 2);
    f->cbFuncionario->setCurrentIndex(f->cbFuncionario->findText("BENEDITO APARECIDO DE SOUZA CAMARGO"));
    QString sql;
    QStringList codes;
    ok(f, [&](TFPreview*) {
        sql = f->qryPrincipal.SQL();
        codes = listed(f);
    });
    EXPECT_TRUE(sql.endsWith("ORDER BY C.NOME Desc")) << sql.toStdString();
    EXPECT_EQ(codes, QStringList{"1"}); // only service 1 has BENEDITO APARECIDO DE SOUZA CAMARGO

    QTest::mouseClick(f->btnAsc, Qt::LeftButton);
    choose(f->rgFuncionario, 0);
    choose(f->rgValor, 3);
    QTest::keyClicks(f->edValor, "abc");
    prompter.expect("Informe um valor válido!");
    QTest::mouseClick(f->spOk, Qt::LeftButton); // no preview
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->focusWidget(), f->edValor);
}

// Prints twice from one preview: a count that did not start afresh would go past 4, to 8 for
// instance.
TEST_F(RelServicoTest, EveryPrintCountsItsOwnServices) {
    TFRelServico* f = dialog();
    // Shared ownership keeps the pages readable after the preview is closed.
    std::shared_ptr<const report::PageList> pages;
    ok(f, [&](TFPreview* p) {
        pages = p->pages();
        for (const char* name : {"primeira.pdf", "segunda.pdf"}) {
            dialogs.printToPdf = dir.file(name);
            QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
        }
    });
    ASSERT_TRUE(pages);
    EXPECT_EQ(textsEqual(*pages, "Total de Serviços").size(), 1u);
    EXPECT_EQ(textsEqual(*pages, "4").size(), 1u);
    const QRegularExpression total("Total de Serviços\\s+(\\d+)");
    for (const char* name : {"primeira.pdf", "segunda.pdf"}) {
        // The lone dash sends the text to standard output, and -layout keeps label and total on
        // one line, parted by blanks that \s+ in the pattern takes in.
        const QString text = runProgram("pdftotext", {"-layout", dir.file(name), "-"});
        for (const char* t : {"Listagem de Serviços", "Ref.", "Vl. Serviço", "Funcionário", "Sub-Grupo",
                              "D'AGUA", "BENEDITO APARECIDO", "49,99"}) // the name goes on over two lines
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << name << ": " << t;
        EXPECT_EQ(total.match(text).captured(1), "4") << name << "\n" << text.toStdString();
    }
    // Saving an image creates no folder, so the folder is made first. The picture of the first
    // page stays in the build directory after the run.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(report::PageRenderer::image(pages->page(0), 110)
                    .save(VELK_BINARY_DIR "/test-artifacts/registries_servicos_pagina1.png"));
}
