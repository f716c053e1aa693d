/*
 * Drives the outgoing and incoming note lists through real windows: a test opens a form, clicks
 * its filters or presses keys, and compares the codes in the grid's first column. The first
 * fixture fills the note table, registers both list forms and hosts them in an MDI area, and its
 * teardown puts the registry back. One test opens the editor from the list and changes the note's
 * row meanwhile, to see the list pick up the new state. The last fixture comes in through the main
 * menu after a login and relies on the fiscal registration for its forms.
 */
#include "DbGrid.h"
#include "GeralU.h"
#include "LtNfeU.h"
#include "MainFixture.h"
#include "ModalScript.h"
#include "NfeEnvioFixture.h"
#include "RegistraFiscalU.h"
#include "SiblingPrograms.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QRadioButton>
#include <QToolButton>

// Outgoing notes 7801 awaiting validation, 7802 and 7803 cancelled, 7804 authorised; incoming 7811
// cancelled and 7812 awaiting validation; both lists registered with every right, in a main window.
class NfeEnvListaTest : public NfeEnvTest {
protected:
    void SetUp() override {
        NfeEnvTest::SetUp();
        // Saved before the two add calls, so that TearDown can put the registry back as it stood
        // and these forms do not stay registered for later tests in the same process.
        registros = FormRegistry::save();
        FormRegistry::add<TFLtNfe_saida>();
        FormRegistry::add<TFLtNfe_entrada>();
        setRights(244, "X", "X", "X", "X");
        setRights(256, "X", "X", "X", "X");
        nota(7801, "N");
        nota(7802, "C");
        nota(7803, "C");
        nota(7804, "E");
        nota(7811, "C");
        nota(7812, "N");
        // This column decides which list shows a note: 0 puts these two in the incoming list, and
        // the other four stay in the outgoing one.
        exec("UPDATE TBL_NFE SET TPNF_B11 = 0 WHERE CODIGO IN (7811, 7812)");
        janela = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        janela->setCentralWidget(area);
        janela->resize(1200, 700);
        FormRegistry::setMdiArea(area);
        janela->show();
        (void)QTest::qWaitForWindowExposed(janela.get());
    }
    void TearDown() override {
        // Teardown runs from the inside out: open forms first, then the registry's pointer to the
        // MDI area, then the window, which owns that area and deletes it.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        FormRegistry::setMdiArea(nullptr);
        janela.reset();
        FormRegistry::restore(registros);
        NfeEnvTest::TearDown();
    }
    TFLtNfe* lista(const char* classe) {
        auto* f = qobject_cast<TFLtNfe*>(Abre_Form(classe, 1, nullptr));
        EXPECT_NE(f, nullptr);
        QCoreApplication::processEvents();
        return f;
    }
    static QList<int> codigos(TFLtModelo* f) {
        QList<int> out;
        QAbstractItemModel* m = f->Grid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, 0)).toInt();
        return out;
    }
    static void seleciona(TFLtModelo* f, const QString& legenda) {
        for (QRadioButton* r : f->rbSeleciona)
            if (r->text() == legenda) return QTest::mouseClick(r, Qt::LeftButton);
        ADD_FAILURE() << "no option " << legenda.toStdString();
    }
    static void filtraCodigo(TFLtModelo* f, const QString& codigo) {
        const int i = f->cbCampo->findText("Código");
        ASSERT_GE(i, 0);
        f->cbCampo->setCurrentIndex(i);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand; without it a handler of that signal would not learn of the new field.
        emit f->cbCampo->activated(i);
        f->edValorInteiro->setText(codigo);
        QTest::mouseClick(f->sbExecutar, Qt::LeftButton);
    }

    std::shared_ptr<const FormRegistry::Saved> registros;
    std::unique_ptr<QMainWindow> janela;
};

TEST_F(NfeEnvListaTest, OutgoingListColumnsStatesAndAStateChoiceReplacesTheUserFilter) {
    auto* f = lista("TFLtNfe_saida");
    EXPECT_EQ(f->windowTitle(), "Listagem NFe Produtos de Saída");
    EXPECT_EQ(codigos(f), (QList<int>{7804, 7803, 7802, 7801}));
    QStringList titulos;
    for (int c = 0; c < f->Grid1->model()->columnCount(); ++c)
        if (!f->Grid1->isColumnHidden(c))
            titulos << f->Grid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos,
              (QStringList{"Código", "Num. NFe", "CFOP - Natureza Operação", "Cliente", "Vl. Total da NFe",
                           "Dt. Emissão", "Dt. Saída", "Hr. Saída", "Status NFe", "Chave de Acesso",
                           "Nº do Recibo", "Nº do Protocolo", "Nº do Cancelamento", "Histórico"}));
    QStringList oferecidas;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        oferecidas << f->cbCampo->itemText(i);
    // Filter fields and visible columns are two different sets: "Origem" and "Cod. Origem" can be
    // filtered on though the grid shows neither, while "Hr. Saída" is shown but not offered.
    EXPECT_TRUE(oferecidas.contains("Origem"));
    EXPECT_TRUE(oferecidas.contains("Cod. Origem"));
    EXPECT_FALSE(oferecidas.contains("Hr. Saída"));
    EXPECT_FALSE(f->spIncluir->isVisible());
    EXPECT_FALSE(f->spExcluir->isVisible());

    // neither Insert nor Delete does anything
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    QTest::keyClick(f->Grid1, Qt::Key_Insert);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_NFE").value(0), "6");

    filtraCodigo(f, "7801");
    EXPECT_EQ(codigos(f), QList<int>{7801});
    seleciona(f, "Cancelada");
    EXPECT_EQ(codigos(f), (QList<int>{7803, 7802}));
    EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    seleciona(f, "Uso Autorizado");
    EXPECT_EQ(codigos(f), QList<int>{7804});
    seleciona(f, "Todas");
    EXPECT_EQ(codigos(f), (QList<int>{7804, 7803, 7802, 7801}));

    // white text on the state's colour
    const QModelIndex cancelada = f->Grid1->model()->index(1, 3);
    // Row 1 is the cancelled 7803, because codes run downwards and "Todas" has brought the four
    // notes back; row 0 below is the authorised 7804.
    EXPECT_EQ(cancelada.data(Qt::BackgroundRole).value<QColor>().name(), "#000000");
    EXPECT_EQ(cancelada.data(Qt::ForegroundRole).value<QColor>().name(), "#ffffff");
    const QModelIndex autorizada = f->Grid1->model()->index(0, 3);
    EXPECT_EQ(autorizada.data(Qt::BackgroundRole).value<QColor>().name(), "#008000");

    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_EQ(f->sbLegenda->text(), "Ocultar Legenda");
    EXPECT_EQ(f->lbAmostras.size(), 5);
}

TEST_F(NfeEnvListaTest, IncomingListNeverShowsOutgoingNotes) {
    auto* f = lista("TFLtNfe_entrada");
    EXPECT_EQ(f->windowTitle(), "Listagem NFe Produtos de Entrada");
    EXPECT_EQ(codigos(f), (QList<int>{7812, 7811}));
    QStringList oferecidas;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        oferecidas << f->cbCampo->itemText(i);
    EXPECT_FALSE(oferecidas.contains("Origem"));
    // 7802 exists but is outgoing: the empty result shows that the code filter narrows the list's
    // own direction condition and does not replace it.
    filtraCodigo(f, "7802");
    EXPECT_TRUE(codigos(f).isEmpty());
    filtraCodigo(f, "7811");
    EXPECT_EQ(codigos(f), QList<int>{7811});
    seleciona(f, "Cancelada");
    EXPECT_EQ(codigos(f), QList<int>{7811});
    // 7811 would match "Cancelada" even with the code filter still on, so this second choice is
    // the one that proves the filter was dropped.
    seleciona(f, "Aguardando Validação");
    EXPECT_EQ(codigos(f), QList<int>{7812});
}

// The editor opened from the list with its rows; the NF-e program moves the note on meanwhile, and the
// list shows the new state standing on the note.
TEST_F(NfeEnvListaTest, AfterTheEditorTheListStandsOnTheNoteWithItsNewState) {
    auto* f = lista("TFLtNfe_saida");
    const QModelIndex i = f->Grid1->model()->index(2, 1);
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // grid. Row 2 of 7804, 7803, 7802, 7801 is 7802.
    QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(i).center());
    ASSERT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 7802);
    sistema.aoIniciar = [&](const QString&) {
        outraEstacao(
            "UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'E', STATUS_NFE = 'AUTORIZADO O USO DA NF-E' WHERE "
            "CODIGO = 7802");
    };
    // The steps are queued before Return is pressed, because the modal editor holds that key event
    // until it closes; once keyClick returns, the list's query can be checked.
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* c = input::activeAs<TFCadNfe_saida>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->codigoNota(), 7802);
        EXPECT_EQ(c->Qry_Navegacao, &f->qryPrincipal);
        prompter.expect(sibling::kAguarde);
        QTest::keyClick(c, Qt::Key_F12);
        w->close();
    });
    QTest::keyClick(f->Grid1, Qt::Key_Return);
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 7802);
    EXPECT_EQ(f->qryPrincipal.FieldByName("STATUS_NFE_CURTO").AsString(), "E");
}

// The main menu's entry, switched on by the registration, opens the outgoing list.
class NfeEnvMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Fiscal();
    }
};

TEST_F(NfeEnvMenuTest, MainMenuOpensTheOutgoingList) {
    joaoRights({244, 256});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("NFedeSada1");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(TFPrincipal::Habilitado(a));
    ASSERT_TRUE(TFPrincipal::Habilitado(w->findChild<QAction*>("NFeProdutosdeEntrada1")));
    a->trigger();
    QCoreApplication::processEvents();
    auto* f = qobject_cast<TFLtNfe_saida*>(FormRegistry::findLive("TFLtNfe_saida"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Listagem NFe Produtos de Saída");
    finish(w);
}
