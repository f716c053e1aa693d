#include "AvisoComissoes.h"
#include "CadServicoU.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "ServiceLinesFixture.h"
#include "ServiceOrderDeletion.h"

#include <QApplication>

// A new line: the service by name with its catalogue price less the customer's discount, once; the
// automatic commission row of the catalogue's employee on the line's real total; the commission grid
// inert until the line is stored.
TEST_F(ServiceLinesWindowTest, ANewLineTakesTheDiscountOnceAndItsCommissionOnTheRealTotal) {
    ModalScript modal;
    TFCadServicoOS* f = openServices(1, 0, "10");
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Serviços da O.S."));
    EXPECT_EQ(f->edTotal->text(), QString("0,00"));
    modal.then([&](QDialog* w) {
        auto* e = lineEditor(w);
        EXPECT_EQ(e->windowTitle(), QString("Serviço da O.S."));
        EXPECT_TRUE(lookupEdit(e, "edServico")->hasFocus());
        EXPECT_EQ(e->lbProfissionais->text(), QString("Mecânicos"));
        // a new line: the commission grid and its buttons do nothing
        EXPECT_FALSE(e->gridComissao->isEnabled());
        QTest::mouseClick(e->btComissao->incluir, Qt::LeftButton);
        EXPECT_EQ(f->qryservfunc.State(), db::DataSetState::Browse);
        chooseService(e, "TRO");
        EXPECT_EQ(f->qryTabela.FieldByName("CHSERVICOP").AsInteger(), 1);
        EXPECT_EQ(lookupEdit(e, "edReferencia")->text(), QString("S-1"));
        EXPECT_EQ(f->qryTabela.FieldByName("QTD").AsMoney(), db::Money::fromInt(1));
        EXPECT_EQ(f->qryTabela.FieldByName("PRECO").AsMoney(), db::Money::fromInt(40));
        e->findChild<QLineEdit*>("HR_INICIO")->setFocus();
        type(e->findChild<QLineEdit*>("HR_INICIO"), "0830");
        // leaving the quantity posts the line and keeps it in edit
        retype(e->editor->edQtd, "2");
        e->editor->edVlDesc->setFocus();
        EXPECT_EQ(serviceLines(1), QStringList{"1|2|36||N|72|7,2"});
        EXPECT_EQ(rows("select HR_INICIO, DESCRICAO_OLD from TBL_SERVICO"), QStringList{"08:30:00|*"});
        EXPECT_EQ(commissions(1).value(0).section('|', 1), QString("5|10|72|7,2|"));
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        EXPECT_TRUE(e->gridComissao->isEnabled());
        EXPECT_EQ(e->gridComissao->model()->rowCount(), 1);
        EXPECT_EQ(e->edTotalComissao->text(), QString("7,20"));
        // a discount changes the base of the open commission row
        retype(e->editor->edVlDesc, "12");
        e->editor->edQtd->setFocus();
        EXPECT_EQ(commissions(1).value(0).section('|', 1), QString("5|10|60|6|"));
        EXPECT_EQ(f->edComissao->text(), QString("6,00"));
        QTest::mouseClick(e->spOk, Qt::LeftButton);
        EXPECT_FALSE(e->isVisible());
    });
    QTest::keyClick(f->Grade, Qt::Key_Insert);
    EXPECT_EQ(f->qryTabela.RecordCount(), 1);
    EXPECT_EQ(f->edTotal->text(), QString("60,00"));
    EXPECT_EQ(f->edComissao->text(), QString("6,00"));
    EXPECT_EQ(serviceTotals(1), QString("60|6"));
}

// The grouping employee overrides the catalogue's; without one, the catalogue's employee with its
// percentage only when the catalogue has a price; a service without employee gives no row. The same
// service may be entered twice through the editor.
TEST_F(ServiceLinesWindowTest, TheAutomaticRowFollowsTheGroupingEmployeeOrTheCatalogue) {
    ModalScript modal;
    TFCadServicoOS* f = openServices(1, 4);
    auto addLines = [&](const QStringList& names) {
        modal.then([&, names](QDialog* w) {
            auto* e = lineEditor(w);
            for (const QString& name : names) {
                chooseService(e, name);
                QTest::keyClick(e->editor->edQtd, Qt::Key_Return); // "Salvar": the next new row
            }
            QTest::keyClick(lookupEdit(e, "edServico"), Qt::Key_Escape);
        });
        QTest::keyClick(f->Grade, Qt::Key_Insert);
    };
    addLines({"TROCA", "TROCA", "ALIN"});
    EXPECT_EQ(serviceLines(1), (QStringList{"1|1|40||N|40|4", "1|1|40||N|40|4", "2|1|60||N|60|4,2"}));
    QStringList employees;
    for (const QString& r : commissions(1))
        employees << r.section('|', 1, 2);
    EXPECT_EQ(employees, (QStringList{"4|10", "4|10", "4|7"}));
    delete f;

    f = openServices(2, 0);
    addLines({"ALIN", "LAVA", "TROCA"});
    employees.clear();
    for (const QString& r : commissions(2))
        employees << r.section('|', 1, 2);
    // ALINHAMENTO has no employee; LAVAGEM has no price, so no percentage
    EXPECT_EQ(employees, (QStringList{"5|", "5|10"}));
    EXPECT_EQ(serviceTotals(2), QString("100|4"));
}

// Commission rows typed in the line editor of a stored line are durable at once; "Não" keeps a row; a line
// whose rows were all deleted gets a new automatic row at its next post.
TEST_F(ServiceLinesWindowTest, CommissionRowsAreTypedOnAStoredLineAndComeBackWhenAllAreDeleted) {
    serviceLine(10, 1, 1, "1", "50");
    ModalScript modal;
    TFCadServicoOS* f = openServices(1);
    modal.then([&](QDialog* w) {
        auto* e = lineEditor(w);
        ASSERT_TRUE(e->gridComissao->isEnabled());
        EXPECT_EQ(e->gridComissao->model()->rowCount(), 0);
        QTest::mouseClick(e->btComissao->incluir, Qt::LeftButton);
        ASSERT_EQ(f->qryservfunc.State(), db::DataSetState::Insert);
        // no employee: refused, the row stays
        prompter.expect("O campo \"Mecânico\" é de preenchimento obrigatório!");
        QTest::mouseClick(e->btComissao->salvar, Qt::LeftButton);
        EXPECT_EQ(f->qryservfunc.State(), db::DataSetState::Insert);
        pickName(e->gridComissao, "CARLOS MECANICO");
        typeCell(e->gridComissao, "PERC_COMISSAO", "12,5");
        EXPECT_EQ(f->qryservfunc.FieldByName("CHFUNCIONARIO").AsInteger(), 4);
        EXPECT_EQ(f->qryservfunc.FieldByName("PERC_COMISSAO").AsString(), QString("12,5"));
        QTest::mouseClick(e->btComissao->salvar, Qt::LeftButton);
        // committed at once: another transaction sees it
        EXPECT_EQ(commissions(1), QStringList{"10|4|12,5|50|6,25|"});
        EXPECT_EQ(e->gridComissao->model()->index(0, 3).data().toString(), QString("6,25"));
        EXPECT_EQ(e->edTotalComissao->text(), QString("6,25"));
        // another: a changed employee and percentage on the current row through "Editar"
        QTest::mouseClick(e->btComissao->incluir, Qt::LeftButton);
        pickName(e->gridComissao, "ANA FUNCIONARIA");
        typeCell(e->gridComissao, "PERC_COMISSAO", "2");
        QTest::mouseClick(e->btComissao->salvar, Qt::LeftButton);
        EXPECT_EQ(rows("select VLCOMISSAO from TBL_SERVICO where CODIGO = 10"), QStringList{"7,25"});
        QTest::mouseClick(e->btComissao->primeiro, Qt::LeftButton);
        prompter.expect("Deseja realmente excluir?", "Não");
        QTest::mouseClick(e->btComissao->excluir, Qt::LeftButton);
        EXPECT_EQ(commissions(1).size(), 2);
        prompter.expect("Deseja realmente excluir?", "Sim");
        QTest::mouseClick(e->btComissao->excluir, Qt::LeftButton);
        prompter.expect("Deseja realmente excluir?", "Sim");
        QTest::mouseClick(e->btComissao->excluir, Qt::LeftButton);
        EXPECT_TRUE(commissions(1).isEmpty());
        EXPECT_EQ(e->edTotalComissao->text(), QString("0,00"));
        // the next post of the line brings the automatic row back
        retype(e->editor->edQtd, "2");
        e->editor->edPreco->setFocus();
        EXPECT_EQ(commissions(1), QStringList{"10|5|10|100|10|"});
        QTest::keyClick(e->editor->edPreco, Qt::Key_Escape);
    });
    QTest::keyClick(f->Grade, Qt::Key_Return);
    EXPECT_EQ(serviceTotals(1), QString("100|10"));
}

// Deleting a line takes its open commission rows with it; a paid row refuses the deletion; an NF-e
// refuses every change.
TEST_F(ServiceLinesWindowTest, DeletionTakesOpenRowsAlongAndStopsAtAPaidOneOrAnNFe) {
    serviceLine(10, 1, 1, "1", "50");
    serviceLine(11, 1, 2, "1", "60");
    exec("INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (1, 10, 5, 10)");
    exec("INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (2, 11, 5, 10)");
    exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, PAG) VALUES (1, 5, 1, 'S')");
    exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CODIGO = 2");
    EXPECT_EQ(rows("select VL_COMISSAO from TBL_COMISSAOFUNC"), QStringList{"6"});
    TFCadServicoOS* f = openServices(1);
    EXPECT_EQ(f->edComissao->text(), QString("11,00"));
    prompter.expect("Confirma a exclusão?", "Sim");
    QTest::keyClick(f->Grade, Qt::Key_Delete);
    EXPECT_EQ(serviceLines(1), QStringList{"2|1|60||N|60|6"});
    EXPECT_EQ(commissions(1), QStringList{"11|5|10|60|6|1"});
    EXPECT_EQ(f->edComissao->text(), QString("6,00"));

    prompter.expect("Confirma a exclusão?", "Sim");
    prompter.expect(
        "O serviço não pode ser excluído: sua comissão de mecânico já foi paga (pagamento de comissão nº 1) "
        "e "
        "fica registrada com ele. Se o pagamento foi lançado por engano, desfaça a baixa das parcelas dele "
        "no "
        "movimento (\"Baixado\": Não), use \"Excluir Parcelas\" no pagamento e retire dele a comissão deste "
        "serviço (\"Remover Registro\").");
    QTest::keyClick(f->Grade, Qt::Key_Delete);
    EXPECT_EQ(serviceLines(1).size(), 1);
    // a paid row is neither changed nor deleted
    EXPECT_THROW(exec("UPDATE TBL_SERVFUNC SET PERC_COMISSAO = 20 WHERE CODIGO = 2"), db::DbError);
    EXPECT_THROW(exec("DELETE FROM TBL_SERVFUNC WHERE CODIGO = 2"), db::DbError);
    // a discount on a line whose row is paid leaves the paid row as it was
    exec("UPDATE TBL_SERVICO SET VL_DESC = 10 WHERE CODIGO = 11");
    EXPECT_EQ(commissions(1), QStringList{"11|5|10|60|6|1"});
    EXPECT_EQ(
        Le_Aviso_Comissoes(Modulo->Conect),
        "O valor de um serviço da O.S. nº 1 passou a ser 50,00, mas o pagamento de comissão de serviço nº "
        "1, que já foi pago, mantém a comissão em 6,00, calculada sobre 60,00: acerte a diferença num "
        "próximo pagamento do funcionário, se for o caso.");

    exec("UPDATE TBL_OS SET CHNF_2 = 5 WHERE CODIGO = 1");
    prompter.expect("Inclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::keyClick(f->Grade, Qt::Key_Insert);
    prompter.expect("Confirma a exclusão?", "Sim");
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::keyClick(f->Grade, Qt::Key_Delete);
    EXPECT_EQ(serviceLines(1).size(), 1);
}

// A line whose mechanic's commission is in a payment not yet handed on goes with it, and the payment's total
// follows; one in a payment handed on (its movement made) or paid stays, and the refusal names the payment
// and how to free the row. The order's deletion says the same of its commissions before any question.
TEST_F(ServiceLinesWindowTest, ALinesCommissionInADraftPaymentGoesWithItAndOneHandedOnNamesItsPayment) {
    const struct {
        const char* pagamento; // the payment's state: movement, paid
        const char* movimento;
        const char* pago;
        QString recusa; // empty: the line goes
        QString recusaOS;
    } casos[] = {
        {"draft", "NULL", "N", {}, {}},
        {"handed on", "77", "N",
         "O serviço não pode ser excluído: sua comissão de mecânico está no pagamento de comissão nº 1, que "
         "já "
         "gerou movimentação financeira. Para excluí-lo, abra esse pagamento, use \"Excluir Parcelas\" e "
         "retire "
         "dele a comissão deste serviço (\"Remover Registro\").",
         "Exclusão não permitida pois esta O.S. tem comissão de mecânico no pagamento de comissão nº 1, que "
         "já "
         "gerou movimentação financeira! Para liberá-la, abra esse pagamento, use \"Excluir Parcelas\" e "
         "retire-a dele (\"Remover Registro\")."},
        {"paid", "77", "S",
         "O serviço não pode ser excluído: sua comissão de mecânico já foi paga (pagamento de comissão nº 1) "
         "e "
         "fica registrada com ele. Se o pagamento foi lançado por engano, desfaça a baixa das parcelas dele "
         "no "
         "movimento (\"Baixado\": Não), use \"Excluir Parcelas\" no pagamento e retire dele a comissão deste "
         "serviço (\"Remover Registro\").",
         "Exclusão não permitida pois esta O.S. tem comissão de mecânico já paga (pagamento de comissão nº "
         "1)! A "
         "comissão paga fica registrada com ela. Se o pagamento foi lançado por engano, desfaça a baixa das "
         "parcelas dele no movimento (\"Baixado\": Não), use \"Excluir Parcelas\" no pagamento e retire-a "
         "dele "
         "(\"Remover Registro\")."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagamento);
        exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = NULL");
        exec("DELETE FROM TBL_SERVFUNC");
        exec("DELETE FROM TBL_SERVICO");
        exec("DELETE FROM TBL_COMISSAOFUNC");
        serviceLine(10, 1, 1, "1", "50");
        serviceLine(11, 1, 2, "1", "60");
        exec("INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (1, 10, 5, "
             "10)");
        exec("INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (2, 11, 5, "
             "10)");
        exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG) VALUES (1, 5, 1)");
        exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1");
        exec(QString("UPDATE TBL_COMISSAOFUNC SET CHMOVIMENTO = %1, PAG = '%2' WHERE CODIGO = 1")
                 .arg(c.movimento, c.pago));
        EXPECT_EQ(rows("select VL_COMISSAO from TBL_COMISSAOFUNC"), QStringList{"11"});

        // the order's deletion, refused before any question
        if (!c.recusaOS.isEmpty()) {
            ServiceOrderDeletion exclusao(1);
            prompter.expect(c.recusaOS);
            EXPECT_FALSE(exclusao.confirm(nullptr));
            EXPECT_EQ(prompter.pending(), 0);
        }

        TFCadServicoOS* f = openServices(1);
        prompter.expect("Confirma a exclusão?", "Sim");
        if (!c.recusa.isEmpty()) prompter.expect(c.recusa);
        QTest::keyClick(f->Grade, Qt::Key_Delete);
        EXPECT_EQ(prompter.pending(), 0);
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(serviceLines(1), QStringList{"2|1|60||N|60|6"});
            EXPECT_EQ(commissions(1), QStringList{"11|5|10|60|6|1"});
            EXPECT_EQ(rows("select VL_COMISSAO from TBL_COMISSAOFUNC"), QStringList{"6"});
        } else {
            EXPECT_EQ(serviceLines(1).size(), 2);
            EXPECT_EQ(commissions(1).size(), 2);
            EXPECT_EQ(rows("select VL_COMISSAO from TBL_COMISSAOFUNC"), QStringList{"11"});
        }
        delete f;
    }
}

// The picker adds each ticked service the order does not have yet, with its catalogue price, the
// customer's discount and the automatic commission row.
TEST_F(ServiceLinesWindowTest, ThePickerSkipsServicesTheOrderHas) {
    serviceLine(10, 1, 1, "1", "40");
    exec("ALTER SEQUENCE COD_SERV_OS RESTART WITH 20");
    ModalScript modal;
    TFCadServicoOS* f = openServices(1, 0, "10");
    modal.then([&](QDialog* w) {
        EXPECT_EQ(Lista_Selecionados, QStringList{"1"});
        Lista_Selecionados << "4"
                           << "2";
        QTest::mouseClick(qobject_cast<TFSelecServico*>(w)->spOk, Qt::LeftButton);
    });
    ctrl(f->Grade, Qt::Key_L);
    EXPECT_EQ(serviceLines(1), (QStringList{"1|1|40||N|40|0", "4|1|0||N|0|0", "2|1|54||N|54|0"}));
    EXPECT_EQ(commissions(1).size(), 1); // LAVAGEM's employee; none for ALINHAMENTO
    EXPECT_EQ(f->qryTabela.RecordCount(), 3);
    EXPECT_EQ(f->edTotal->text(), QString("94,00"));
}

TEST_F(ServiceLinesWindowTest, GroupFSeesNoPricesAndUCannotTypeTheUnitPrice) {
    serviceLine(10, 1, 1, "1", "50");
    loginAs(1, 1, "F", "ADMINISTRADOR");
    ModalScript modal;
    TFCadServicoOS* f = openServices(1);
    EXPECT_FALSE(f->pnInferior->isVisible());
    EXPECT_TRUE(f->Grade->isColumnHidden(5));
    EXPECT_TRUE(f->Grade->isColumnHidden(6));
    EXPECT_FALSE(f->Grade->isColumnHidden(3));
    EXPECT_FALSE(f->Grade->isColumnHidden(4));
    EXPECT_TRUE(f->Grade->isColumnHidden(2)); // "Espec."
    modal.then([&](QDialog* w) {
        auto* e = lineEditor(w);
        EXPECT_FALSE(e->editor->edPreco->isVisible());
        EXPECT_FALSE(e->editor->edVlComDesc->isVisible());
        QTest::keyClick(lookupEdit(e, "edServico"), Qt::Key_Escape);
    });
    QTest::keyClick(f->Grade, Qt::Key_Return);
    delete f;

    loginAs(1, 1, "U", "ADMINISTRADOR");
    f = openServices(1);
    modal.then([&](QDialog* w) {
        auto* e = lineEditor(w);
        prompter.expect("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!");
        QTest::mouseClick(e->editor->edPreco, Qt::LeftButton);
        EXPECT_TRUE(e->editor->edPreco->isReadOnly());
        QTest::keyClick(lookupEdit(e, "edServico"), Qt::Key_Escape);
    });
    QTest::keyClick(f->Grade, Qt::Key_Return);
}

// The order saves itself, hands over its grouping employee only when it groups, and shows the new totals.
TEST_F(ServiceLinesWindowTest, TheOrderOpensItsServiceLinesWithTheGroupingEmployee) {
    FormRegistry::add<TFCadServicoOS>();
    exec("UPDATE TBL_OS SET CHMECANICO = 4, AGRUPA_SERV_MEC = 'N' WHERE CODIGO = 1");
    ModalScript modal;
    TFCadOS* os = open(false, 1);
    ASSERT_TRUE(os->sbServicos->isEnabled());
    modal.then([&](QDialog* w) {
        auto* f = qobject_cast<TFCadServicoOS*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Cod_OS, 1);
        EXPECT_EQ(f->Cod_Mecanico, 0);
        EXPECT_EQ(f->Perc_Desc_Servico, db::Money::fromInt(10));
        serviceLine(10, 1, 2, "1", "70");
        f->close();
    });
    QTest::mouseClick(os->sbServicos, Qt::LeftButton);
    EXPECT_EQ(os->edVlTotal->text(), QString("70,00"));

    exec("UPDATE TBL_OS SET AGRUPA_SERV_MEC = 'S' WHERE CODIGO = 1");
    os->qryTabela.Refresh();
    modal.then([&](QDialog* w) {
        EXPECT_EQ(qobject_cast<TFCadServicoOS*>(w)->Cod_Mecanico, 4);
        w->close();
    });
    QTest::mouseClick(os->sbServicos, Qt::LeftButton);
}

TEST_F(ServiceLinesWindowTest, TheServicesHistoryOpensForTheOrdersCustomerOnlyWhenRegistered) {
    TFCadServicoOS* f = openServices(1);
    EXPECT_FALSE(f->sbHistServ->isEnabled());
    EXPECT_EQ(f->sbHistServ->toolTip(), QString("Histórico de Vendas (Serviços)"));
    delete f;
    // a stand-in for the history list
    FormRegistry::add("TFLtHistVendaServCliente", 0, [] { return new TForm; });
    exec("UPDATE TBL_OS SET CHCLIENTE = 2, CHVEICULO = 2 WHERE CODIGO = 1");
    f = openServices(1);
    ASSERT_TRUE(f->sbHistServ->isEnabled());
    ModalScript modal;
    QVariant cliente;
    modal.then([&](QDialog* w) {
        cliente = w->property("Cod_Cliente");
        w->close();
    });
    QTest::mouseClick(f->sbHistServ, Qt::LeftButton);
    EXPECT_EQ(cliente.toInt(), 2);
}

// F2 in the service's name creates a service in its editor; the new service fills the line and the
// quantity takes the focus.
TEST_F(ServiceLinesWindowTest, AServiceCreatedFromTheNameGoesOnToTheQuantity) {
    FormRegistry::add<TFCadServico>();
    setRights(24, "X", "X", "X", "X");
    exec("ALTER SEQUENCE COD_SERVP RESTART WITH 50");
    ModalScript modal;
    TFCadServicoOS* f = openServices(1);
    modal.then([&](QDialog* w) {
        auto* e = lineEditor(w);
        QTest::keyClick(lookupEdit(e, "edServico"), Qt::Key_F2);
        EXPECT_EQ(f->qryTabela.FieldByName("CHSERVICOP").AsInteger(), 51);
        EXPECT_EQ(lookupEdit(e, "edServico")->text(), QString("POLIMENTO"));
        EXPECT_EQ(f->qryTabela.FieldByName("PRECO").AsMoney(), db::Money::fromInt(90));
        e->activateWindow();
        (void)QTest::qWaitForWindowActive(e);
        EXPECT_TRUE(e->editor->edQtd->hasFocus());
        QTest::keyClick(e->editor->edQtd, Qt::Key_Escape);
    });
    modal.then([&](QDialog* w) {
        auto* s = qobject_cast<TFCadServico*>(w);
        ASSERT_TRUE(s);
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        retype(s->edNome, "POLIMENTO");
        retype(s->edPreco, "90");
        QTest::keyClick(s->edNome, Qt::Key_S, Qt::ControlModifier);
        s->close();
    });
    QTest::keyClick(f->Grade, Qt::Key_Insert);
    EXPECT_TRUE(serviceLines(1).isEmpty());
}

// A slip "Gera Boleto" made for the whole order bills the order's total: a service line deleted in the
// order's services window changes it, and an order marked cancelled (by whatever writes it) no longer owes
// it; either cancels the slip in the same change, and it is told once the change is committed.
TEST_F(ServiceLinesWindowTest, AnOrdersOwnSlipIsCancelledWhenItsTotalChangesOrTheOrderIsCancelled) {
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, 'N')");
    const QString conselho =
        "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um novo "
        "boleto com o valor e o vencimento de agora.";
    const struct {
        const char* caso;
        const char* pergunta; // asked before the notice, answered "Sim"
        std::function<void(int ordem)> trabalho;
        const char* motivo;
    } casos[] = {
        {"linha de serviço excluída", "Confirma a exclusão?",
         [this](int ordem) {
             TFCadServicoOS* f = openServices(ordem);
             f->qryTabela.First();
             QTest::keyClick(f->Grade, Qt::Key_Delete);
             delete f;
         },
         "o valor da O.S. nº %1 passou de 110,00 para 60,00"},
        {"O.S. marcada como cancelada", nullptr,
         [this](int ordem) {
             exec(QString("UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = %1").arg(ordem));
             TForm::runGuarded([] {});
         },
         "a O.S. nº %1 foi cancelada"},
    };
    int ordem = 1, boleto = 70;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        serviceLine(ordem * 10, ordem, 1, "1", "50");
        serviceLine(ordem * 10 + 1, ordem, 2, "1", "60");
        ASSERT_EQ(rows(QString("select VLTOTAL from TBL_OS where CODIGO = %1").arg(ordem)),
                  QStringList{"110"});
        exec(QString(
                 "INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                 "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, ORIGEM_GERAL, CH_ORIGEM) VALUES (%1, 1, 1, "
                 "'2024-05-20', '2024-06-20', 110, 2, 1, 1, '%1', 'O', %2)")
                 .arg(boleto)
                 .arg(ordem));
        const QString motivo = QString::fromUtf8(c.motivo).arg(ordem);
        if (c.pergunta) prompter.expect(c.pergunta, "Sim");
        prompter.expect(QString("O boleto nº %1 (vencimento 20/06/2024, valor 110,00) foi cancelado: %2.\n")
                            .arg(boleto)
                            .arg(motivo) +
                        conselho);
        c.trabalho(ordem);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(rows(QString("select CANCELADO, MOTIVO_CANCELAMENTO from TBL_BOLETO where CODIGO = %1")
                           .arg(boleto)),
                  QStringList{"S|" + motivo});
        ++ordem;
        ++boleto;
    }
}
