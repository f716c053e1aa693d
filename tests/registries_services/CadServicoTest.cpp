/*
 * Drives the service editor, the service and group lists and the service history with key presses
 * and mouse clicks, against a database the fixture fills. A test opens a form, works on it as a
 * user would and compares the form, its dataset and the stored rows. A dialog or message that
 * comes up on the way is met by a ModalScript step or a prompter expectation, which has to be set
 * up before the action that triggers it. HistServicoTest adds orders to the rows that
 * CadServicoTest seeds.
 */
#include "CadGrupoServU.h"
#include "CadServicoU.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbRadioGroup.h"
#include "FiltroU.h"
#include "LookupFieldU.h"
#include "LtGrupoServU.h"
#include "LtHistServicoU.h"
#include "LtServicoU.h"
#include "ServicesFixture.h"
#include "ServicoComissao.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString kDuplicado = "Serviço já cadastrado!";

class CadServicoTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (1, 'MOTOR')");
        exec("INSERT INTO TBL_GRUPO_SERV (CODIGO, DESCRICAO) VALUES (2, 'SUSPENSAO')");
        exec("INSERT INTO TBL_SUBGRUPO_SERV (CODIGO, DESCRICAO) VALUES (1, 'LEVE')");
        exec("INSERT INTO TBL_SUBGRUPO_SERV (CODIGO, DESCRICAO) VALUES (2, 'PESADO')");
        // The generators are moved to the highest seeded keys, so a record added through a form
        // gets a key that is still free. The next group, for example, gets 3, which the group list
        // test expects.
        exec("SET GENERATOR COD_GRUPO_SERV TO 2");
        exec("SET GENERATOR COD_SUBGRUPO_SERV TO 2");
        contato(1, "JOAO MECANICO", "S");
        contato(2, "JOSE CLIENTE", "N");
        contato(3, "JOAQUIM TORNEIRO", "S");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, PRECO, SITUACAO, CHGRUPO_SERV, CHSUBGRUPO_SERV) "
             "VALUES (12, 'TROCA OLEO', 80, 'A', 1, 1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, PRECO, SITUACAO) VALUES (13, 'ALINHAMENTO', 60, 'I')");
        exec("SET GENERATOR COD_SERVP TO 13");
    }
    // Pastes the name between quotes as it is, so it must hold no apostrophe. %2 occurs twice,
    // which puts the same name in NOME and NOME_FANTASIA.
    void contato(int codigo, const QString& nome, const QString& funcionario) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, "
                     "TP_FUNCIONARIO) VALUES (%1, '%2', '%2', 3, 'F', '%3')")
                 .arg(codigo)
                 .arg(nome, funcionario));
    }
    // Opens the editor for a new service or for the one with the given key; mode, key and
    // navigation query are set before the form is shown. Refused() is checked with EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    TFCadServico* editor(bool inclusao, int codigo = 0) {
        auto* f = createForm<TFCadServico>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->Inclusao = inclusao;
        f->Cod_Registro = codigo;
        f->Qry_Navegacao = &f->qryTabela;
        f->show();
        // The tests check the focus and send keys, so the window has to be active first. A timeout
        // of the wait alone does not fail the test.
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void save(TFCadServico* f) { QTest::keyClick(f->edNome, Qt::Key_S, Qt::ControlModifier); }
    // Types into a lookup and leaves it, which searches it.
    static void pick(TFCadServico* f, TLookupField* l, const QString& text) {
        retype(l->edLookup, text);
        f->edReferencia->setFocus();
    }
    // Joins the rows with semicolons, as in 1|1;1|2. A fixed marker stands for no matching row,
    // which keeps a missing row apart from an empty value. The condition ends the statement, so it
    // may carry an order by.
    QString servico(const QString& where, const QString& columns) {
        const QStringList r = rows("select " + columns + " from TBL_SERVICOP where " + where);
        return r.isEmpty() ? QString("<none>") : r.join(";");
    }
};

} // namespace

// Calls the function directly, without form or database. The price is rounded to cents first, then
// the commission is rounded once to cents, with halves going up.
TEST(CPrComissaoTest, RoundsTheDecimalValues) {
    struct Case {
        const char *preco, *perc, *esperado;
    };
    // 10% of 10,05 is 1,005, a value whose nearest double lies slightly below it, so binary
    // arithmetic could give 1,00 instead of 1,01. 0,5% of 248,99 is 1,24495: going through 1,245
    // would end at 1,25, so only a single rounding gives 1,24.
    const Case cases[] = {
        {"150", "10", "15"},       {"0", "10", "0"}, {"10,05", "10", "1,01"}, // 1,005 up
        {"248,99", "0,5", "1,24"},                                            // 1,24495 stays down
        {"99,999", "50", "50"},                                               // price first to 100,00
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPrComissao(*db::Money::fromStoredText(c.preco), *db::Money::fromStoredText(c.perc)),
                  *db::Money::fromStoredText(c.esperado))
            << c.preco << " x " << c.perc;
}

TEST_F(CadServicoTest, NewServiceIsActiveWithTheConfiguredCommission) {
    struct Case {
        const char* config; // nullptr: the item is missing
        const char* shown;
    };
    // The rounds share one database, so the one without the configuration item has to come first:
    // once the second has written 12,5, the default of 50,00 could no longer be seen.
    for (const Case& c : {Case{nullptr, "50,00"}, Case{"12,5", "12,50"}}) {
        SCOPED_TRACE(c.shown);
        if (c.config) Modulo->Grava_Config("PORC_SERV_MEC", c.config);
        TFCadServico* f = editor(true);
        EXPECT_TRUE(f->rgSituacao->item(0)->isChecked());
        EXPECT_EQ(f->qryTabela.FieldByName("SITUACAO").AsString(), "A");
        EXPECT_EQ(f->edPercComissao->text(), c.shown);
        delete f;
    }
}

TEST_F(CadServicoTest, CommissionAmountFollowsPriceAndPercentage) {
    TFCadServico* f = editor(true);
    retype(f->edNome, "REGULAGEM");
    retype(f->edPreco, "150,00");
    retype(f->edPercComissao, "10");
    EXPECT_EQ(f->edPrComissao->text(), "15,00");
    retype(f->edPreco, "0");
    EXPECT_EQ(f->edPrComissao->text(), "0,00");
    // Letters never reach an amount, and a second separator is dropped.
    retype(f->edPreco, "1a2,5,5");
    EXPECT_EQ(f->edPreco->text(), "12,55");
    save(f);
    EXPECT_EQ(servico("NOME = 'REGULAGEM'", "PRECO, PERC_COMISSAO, SITUACAO"), "12,55|10|A");
    // 10% of 12,55 is 1,255, and the half cent goes up.
    EXPECT_EQ(f->edPrComissao->text(), "1,26");
}

// A service counts as a duplicate when name, group and sub-group all match. A missing group does
// not match another missing one, so ALINHAMENTO can be saved again although service 13 has that
// name. The cases run in order on one database and the saved rows stay: the fourth case meets both
// service 13 and the row saved by the third.
TEST_F(CadServicoTest, SameNameIsRefusedOnlyInTheSameGroupAndSubGroup) {
    struct Case {
        const char* name;
        const char* nome;
        const char* grupo;    // typed in the lookup, "" none
        const char* subgrupo; // typed in the lookup, "" none
        bool refused;
    };
    const Case cases[] = {
        {"same triple", "TROCA OLEO", "MOT", "LEV", true},
        {"another sub-group", "TROCA OLEO", "MOT", "PES", false},
        {"both without group", "ALINHAMENTO", "", "", false},
        {"without group twice", "ALINHAMENTO", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFCadServico* f = editor(true);
        retype(f->edNome, c.nome);
        if (*c.grupo) pick(f, f->edGrupo, c.grupo);
        if (*c.subgrupo) pick(f, f->edSubGrupo, c.subgrupo);
        const int antes = scalar("select count(*) from TBL_SERVICOP").toInt();
        if (c.refused) prompter.expect(kDuplicado);
        save(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(scalar("select count(*) from TBL_SERVICOP").toInt(), antes + (c.refused ? 0 : 1));
        // A refused record stays in insert state with the focus on the name, ready to be
        // corrected; an accepted one leaves the dataset in browse state.
        EXPECT_EQ(f->qryTabela.State(), c.refused ? db::DataSetState::Insert : db::DataSetState::Browse);
        if (c.refused) EXPECT_TRUE(f->edNome->hasFocus());
        delete f;
    }
    EXPECT_EQ(servico("NOME = 'TROCA OLEO' order by CODIGO", "CHGRUPO_SERV, CHSUBGRUPO_SERV"), "1|1;1|2");
}

TEST_F(CadServicoTest, EmployeeSearchListsOnlyEmployees) {
    TFCadServico* f = editor(false, 12);
    ModalScript modal;
    QStringList listed;
    // Runs once the search dialog is up, so it has to be registered before F3 is pressed. A failed
    // ASSERT in here leaves the lambda only, and the test goes on.
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        for (p->qryFiltro.First(); !p->qryFiltro.Eof(); p->qryFiltro.Next())
            listed << p->qryFiltro.FieldByName("CODIGO").AsString();
        // Contact 1 must be in the result, since the loop stops on that key alone. OK then takes
        // the record the cursor stands on.
        for (p->qryFiltro.First(); p->qryFiltro.FieldByName("CODIGO").AsInteger() != 1;)
            p->qryFiltro.Next();
        p->spOk->click();
    });
    f->edMecanico->edLookup->setFocus();
    QTest::keyClick(f->edMecanico->edLookup, Qt::Key_F3); // empty: every employee
    QCoreApplication::processEvents();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"1", "3"}));
    EXPECT_EQ(f->qryTabela.FieldByName("CHMECANICO").AsInteger(), 1);
    EXPECT_EQ(f->edMecanico->edLookup->text(), "JOAO MECANICO");
    EXPECT_EQ(f->focusWidget(), f->edPercComissao);
}

TEST_F(CadServicoTest, ClearedOrAbandonedEmployeeIsStoredEmpty) {
    exec("UPDATE TBL_SERVICOP SET CHMECANICO = 1 WHERE CODIGO = 12");
    TFCadServico* f = editor(false, 12);
    EXPECT_EQ(f->edMecanico->edLookup->text(), "JOAO MECANICO");
    QTest::mouseClick(f->edMecanico->sbLimpa, Qt::LeftButton);
    save(f);
    EXPECT_EQ(servico("CODIGO = 12", "coalesce(CHMECANICO, 0)"), "0");

    // A new employee opened from the field and closed without saving leaves the field empty.
    ModalScript modal;
    QString tipo;
    modal.then([&](QDialog* w) {
        auto* c = qobject_cast<TFCadModelo*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->Inclusao);
        tipo = c->property("Tipo_Contato").toString();
        // Escape on the new contact asks whether to save; the answer Não discards it, so the count
        // below stays at the three seeded contacts.
        prompter.expect("Deseja Salvar as alterações?", "Não");
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QTest::mouseClick(f->edMecanico->sbNovo, Qt::LeftButton);
    EXPECT_EQ(tipo, "FUNCIONARIO");
    EXPECT_TRUE(f->qryTabela.FieldByName("CHMECANICO").IsNull());
    EXPECT_EQ(f->edMecanico->edLookup->text(), QString());
    EXPECT_EQ(scalar("select count(*) from TBL_CLIENTE").toInt(), 3);
}

// Orders 1 (03/2024) and 2 (05/2024) sold service 12, order 3 service 13; a cancelled order 4 sold 12.
class HistServicoTest : public CadServicoTest {
protected:
    void SetUp() override {
        CadServicoTest::SetUp();
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (60, 'ABC1234', 2)");
        // Order 4 has the latest date of all, so it would head the list if cancelled orders were
        // not left out.
        for (const auto& [os, data, cancelada, servico] :
             QList<std::tuple<int, QString, QString, int>>{{1, "2024-03-10", "N", 12},
                                                           {2, "2024-05-02", "N", 12},
                                                           {3, "2024-04-01", "N", 13},
                                                           {4, "2024-06-01", "S", 12}}) {
            exec(QString(
                     "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
                     "VALUES (%1, 2, 60, 1, 'N', '%2', '%3')")
                     .arg(os)
                     .arg(cancelada, data));
            exec(QString("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, PRECO, QTD) VALUES (%1, %1, %2, "
                         "80, 1)")
                     .arg(os)
                     .arg(servico));
        }
    }
    static QStringList numeros(TFLtModelo* f) { return column(f, "NUMERO"); }
};

TEST_F(HistServicoTest, OpenedFromTheEditorItListsThisServiceNewestFirstAndLocked) {
    TFCadServico* f = editor(false, 12);
    ASSERT_TRUE(f->sbHistServico->isEnabled());
    ModalScript modal;
    // Set inside the script alone. Without it, a dialog that never opened would skip the checks in
    // the script and the test could still pass.
    bool shown = false;
    modal.then([&](QDialog* w) {
        auto* h = qobject_cast<TFLtHistServico*>(w);
        ASSERT_NE(h, nullptr);
        shown = true;
        EXPECT_EQ(h->windowTitle(), "Histórico do Serviço");
        EXPECT_EQ(h->Cod_Servico, 12);
        EXPECT_EQ(numeros(h), (QStringList{"2", "1"})); // newest first, the cancelled order left out
        EXPECT_EQ(column(h, "CLIENTE_FORN"), (QStringList{"JOSE CLIENTE", "JOSE CLIENTE"}));
        EXPECT_EQ(h->edNome->text(), "TROCA OLEO");
        EXPECT_TRUE(h->edRef->isReadOnly());
        EXPECT_TRUE(h->edNome->isReadOnly());
        EXPECT_FALSE(h->sbRef->isEnabled());
        EXPECT_FALSE(h->sbNome->isEnabled());
        EXPECT_FALSE(h->spIncluir->isVisible());
        EXPECT_FALSE(h->spEditar->isVisible());
        EXPECT_FALSE(h->spExcluir->isVisible());
        EXPECT_FALSE(h->Panel_Ferramentas->isVisible());
        QStringList titles;
        QAbstractItemModel* m = h->Grid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"Origem", "Número", "Data", "Cliente", "Serviço", "Qtd.", "Preço",
                                       "Vl. S/Desc.", "Vl. Desc.", "Vl. C/Desc.", "Vl. Total"}));
        QTest::keyClick(h, Qt::Key_Escape);
    });
    QTest::mouseClick(f->sbHistServico, Qt::LeftButton);
    EXPECT_TRUE(shown);
}

TEST_F(HistServicoTest, FromTheMenuTheReferenceTakesTheFocusAndInactiveServicesAreFound) {
    auto* h = static_cast<TFLtHistServico*>(Abre_Form("TFLtHistServico", 1, nullptr));
    ASSERT_NE(h, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(numeros(h).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), h->edRef);

    // ALINHAMENTO is inactive: the history still finds it.
    h->edNome->setFocus();
    QTest::keyClicks(h->edNome, "alin");
    // Registered before Tab, because leaving the field starts the search. The typed alin matches
    // one service, which is taken at once; the message comes up all the same.
    prompter.expect("Registro já selecionado");
    QTest::keyClick(h->edNome, Qt::Key_Tab);
    EXPECT_EQ(numeros(h), QStringList{"3"});
    EXPECT_EQ(h->edNome->text(), "ALINHAMENTO");
    EXPECT_FALSE(h->edNome->isReadOnly());
}

TEST_F(CadServicoTest, ServiceListSelectsBySituationAndShadesInactiveRows) {
    auto* f = openList<TFLtServico>();
    EXPECT_EQ(f->windowTitle(), "Listagem de Serviços");
    // The higher key comes first, so row 0 is the inactive service 13 and row 1 the active 12. The
    // checks on price, group and shading below count on these positions.
    EXPECT_EQ(column(f, "CODIGO"), (QStringList{"13", "12"}));
    QAbstractItemModel* m = f->Grid1->model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Codigo", "Referência", "Nome", "Preço", "Situação", "Un.", "Grupo",
                                   "Sub-Grupo"}));
    EXPECT_EQ(m->data(m->index(1, 3)).toString(), "80,00");
    EXPECT_EQ(m->data(m->index(1, 6)).toString(), "MOTOR");
    EXPECT_EQ(m->data(m->index(0, 2), Qt::BackgroundRole).value<QColor>(), TFLtModelo::Cor3DClara());
    EXPECT_NE(m->data(m->index(1, 2), Qt::BackgroundRole).value<QColor>(), TFLtModelo::Cor3DClara());

    ASSERT_EQ(f->rbSeleciona.size(), 3);
    for (QRadioButton* rb : f->rbSeleciona)
        EXPECT_FALSE(rb->isChecked());
    // QTest clicks the centre of a widget unless given a point. This one lies 6 pixels from the
    // left edge at half height, where the button's indicator is drawn.
    QTest::mouseClick(f->rbSeleciona[2], Qt::LeftButton, {}, QPoint(6, f->rbSeleciona[2]->height() / 2));
    EXPECT_EQ(column(f, "CODIGO"), QStringList{"13"});
    QTest::mouseClick(f->rbSeleciona[1], Qt::LeftButton, {}, QPoint(6, f->rbSeleciona[1]->height() / 2));
    EXPECT_EQ(column(f, "CODIGO"), QStringList{"12"});
    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    ASSERT_EQ(f->lbAmostras.size(), 2);
    EXPECT_EQ(f->lbAmostras[0]->text(), "Inativo");
    EXPECT_EQ(f->lbAmostras[1]->text(), "Ativo");
}

TEST_F(CadServicoTest, GroupListStandsOnTheSavedGroup) {
    auto* f = openList<TFLtGrupoServ>();
    EXPECT_FALSE(f->Panel_Ferramentas->isVisible());
    EXPECT_EQ(column(f, "DESCRICAO"), (QStringList{"MOTOR", "SUSPENSAO"}));
    f->qryPrincipal.Last();

    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* g = qobject_cast<TFCadGrupoServ*>(w);
        ASSERT_NE(g, nullptr);
        QApplication::setActiveWindow(g);
        EXPECT_FALSE(g->Inclusao);
        retype(g->edDescricao, "ARREFECIMENTO");
        QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spEditar, Qt::LeftButton);
    // Renamed, group 2 sorts before MOTOR and moves from the last row to the first. The cursor has
    // to follow key 2 and not stay at its old position.
    EXPECT_EQ(column(f, "DESCRICAO"), (QStringList{"ARREFECIMENTO", "MOTOR"}));
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 2);

    modal.then([](QDialog* w) {
        auto* g = qobject_cast<TFCadGrupoServ*>(w);
        ASSERT_NE(g, nullptr);
        QApplication::setActiveWindow(g);
        EXPECT_TRUE(g->Inclusao);
        retype(g->edDescricao, "FREIOS");
        QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    EXPECT_EQ(f->qryPrincipal.FieldByName("DESCRICAO").AsString(), "FREIOS");
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 3);
}

#include "CadServicoTest.moc"
