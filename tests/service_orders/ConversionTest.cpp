/*
 * Converts budgets into service orders and checks the rows this writes: the order, its parts and
 * services, the employees' commissions, the seller and the budget's link back to the order. Some
 * tests call convert() directly, which asks nothing; others go through openDialog(), where rights,
 * questions and the choice of employee come into play. The AGRUPA_SERV_MEC setting, written by
 * grouping(), decides who earns the commission, so it is set before the conversion that depends on
 * it. Where nothing may be written, snapshot() is taken before and after and the two must be
 * equal.
 */
#include "BudgetConversion.h"
#include "BudgetRowsFixture.h"
#include "CadOSU.h"
#include "ConvOrcamentoU.h"
#include "DbError.h"
#include "ModalScript.h"
#include "RegistraOSU.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Line breaks, double quotes and an apostrophe together, so that a long text altered or cut on its
// way to the order shows up in the comparison.
const QString kObs = "LINHA 1\r\nCLIENTE \"EXIGENTE\"\r\nD'AGUA";
const QString kCriada = "A O.S. de número %1 foi criada.";

// Budget 1: seller 6, two part lines (the second with measures and texts the order does not take), three
// service lines (catalogue 1 with employee 4 and 10 %, catalogue 2 without employee at 12.5 %, 1 again).
// Employees 4 (CARLAO) and 7 (ZE); salesperson 5 linked to no user yet.
class ConversionTest : public BudgetRowsTest {
protected:
    // Registra_OS() comes before any dialog is opened, because openDialog() creates the form by
    // its name through the registry.
    void SetUp() override {
        BudgetRowsTest::SetUp();
        Registra_OS();
        exec("UPDATE TBL_CLIENTE SET NOME_FANTASIA = 'CARLAO' WHERE CODIGO = 4");
        // The last argument separates the employee from the salespeople: 7 gets "S" and is offered
        // in the dialog next to 4, while 5 and 6 get "N" and are not.
        contact(7, "JOSE MECANICO", "", "", "'V', 0, 0", "S");
        exec("UPDATE TBL_CLIENTE SET NOME_FANTASIA = 'ZE' WHERE CODIGO = 7");
        contact(5, "VERA VENDEDORA", "", "", "'V', 0, 0", "N");
        contact(6, "ANA VENDEDORA", "", "", "'V', 0, 0", "N");
        // The two salespeople have different rates for parts and for services, so a result shows
        // at once whose rates were used and whether the two were swapped.
        exec("UPDATE TBL_CLIENTE SET PORC_COMISSAOVEND_PROD_OS = 3, PORC_COMISSAOVEND_SERV_OS = 4 WHERE "
             "CODIGO "
             "= 5");
        exec("UPDATE TBL_CLIENTE SET PORC_COMISSAOVEND_PROD_OS = 1.5, PORC_COMISSAOVEND_SERV_OS = 2.25 WHERE "
             "CODIGO = 6");
        exec("UPDATE TBL_SERVICOP SET PERC_COMISSAO = 10, CHMECANICO = 4 WHERE CODIGO = 1");
        exec("UPDATE TBL_SERVICOP SET PERC_COMISSAO = 12.5 WHERE CODIGO = 2");

        budget(1, "CH_COD_VENDEDOR = 6, DESCRICAO = 'REVISAO', KM = '45000', CHCONDPAG = 2, CORTESIA = 'N', "
                  "TIPO_DESC = 'P', VALIDADE = '2024-06-01'");
        setBudgetText(1, "OBSERVACAO", kObs);
        // The expected totals start here. Parts: 2 x 15.50 + 1.25 freight = 32.25, and 80 - 5
        // discount = 75, together 107.25. Services: 40, then 2 x 60 - 10 = 110, then 35, together
        // 185.
        partLine(1, 1, "2", "15.5",
                 "VL_FRETE = 1.25, PRECO_CUSTO = 9, COMPRIMENTO = 0, LARGURA = 0, ALTURA = 0");
        partLine(1, 2, "1", "80",
                 "VL_DESC = 5, COMPRIMENTO = 1.5, LARGURA = 0, QTD_DESC = 'CX', INFADPROD = 'LADO ESQUERDO'");
        serviceLine(1, 1, "1", "40");
        serviceLine(1, 2, "2", "60", "VL_DESC = 10, QTD_DESC = 'HORA'");
        serviceLine(1, 1, "1", "35");
    }

    // A mecanico of 0 means that nobody was chosen. The result is the number of the new order.
    int convert(int budget, int mecanico = 0) {
        return BudgetConversion(budget).execute(mecanico, Cod_Usuario);
    }
    // The old row goes first, so at most one setting exists however often a test calls this. An
    // empty value leaves no row at all, which is how the default is tested.
    void grouping(const QString& value) {
        exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'AGRUPA_SERV_MEC'");
        if (!value.isEmpty()) config("AGRUPA_SERV_MEC", value);
    }
    // Casting to text in the database gives fixed decimals such as 10.00 whatever the local number
    // format. The order follows the service lines, and a NULL percentage appears as an empty
    // field.
    QStringList commissions(int os) {
        return rows(
            QString("select F.CHFUNCIONARIO, cast(F.PERC_COMISSAO as varchar(20)), cast(F.VL_SERVICO as "
                    "varchar(20)), cast(F.VL_COMISSAO as varchar(20)) from "
                    "TBL_SERVFUNC F join TBL_SERVICO S on S.CODIGO = F.CHSERVICO where S.CHOS = %1 "
                    "order by S.CODIGO")
                .arg(os));
    }
    QStringList sellers(int os) {
        return rows(
            QString("select CHVENDEDOR, cast(PERC_COMISSAO_PROD as varchar(20)), cast(PERC_COMISSAO_SERV "
                    "as varchar(20)), cast(VLTOTAL_PROD as varchar(20)), cast(VLTOTAL_SERV as "
                    "varchar(20)) from TBL_VENDEDORES_OS where CHOS = %1")
                .arg(os));
    }
    // Every row a conversion writes.
    QStringList snapshot() {
        // Each table becomes one string of keys and links. That is enough to notice an added,
        // removed or relinked row, but a change in another column would pass unseen.
        QStringList all;
        for (const char* sql :
             {"select CODIGO from TBL_OS", "select CODIGO, CHOS from TBL_PECA",
              "select CODIGO, CHOS from TBL_SERVICO", "select CODIGO, CHSERVICO from TBL_SERVFUNC",
              "select CODIGO, CHOS from TBL_VENDEDORES_OS",
              "select CODIGO, VIROU_OS, CHOS from TBL_ORCAMENTO order by 1"})
            all << rows(sql).join(";");
        return all;
    }

    // Opens the dialog as the budget editor does; `work` runs in it.
    void openDialog(int budget, const std::function<void(TFConvOrcamento*)>& work) {
        // The script must be in place before the dialog opens, because a modal dialog holds the
        // calling code until it is closed.
        ModalScript modal;
        bool shown = false;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFConvOrcamento*>(w);
            ASSERT_NE(f, nullptr);
            shown = true;
            work(f);
            // Work that leaves the dialog open, as after a refusal, would otherwise block the test
            // for ever; Escape ends the modal loop.
            if (f->isVisible()) QTest::keyClick(f, Qt::Key_Escape);
        });
        TForm* f = FormRegistry::create("TFConvOrcamento", nullptr,
                                        [budget](TForm* w) { w->setProperty("Cod_Orcamento", budget); });
        ASSERT_NE(f, nullptr);
        Abre_Form(f, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // If the dialog never appeared, none of the checks in work would have run and the test
        // would pass without testing anything.
        EXPECT_TRUE(shown);
    }
    static QString text(TFConvOrcamento* f, const char* name) {
        auto* e = f->findChild<QLineEdit*>(name);
        // A missing field gives its own name in brackets, so the comparison fails with a readable
        // message and no null pointer is used.
        return e ? e->text() : QString("<" + QString(name) + ">");
    }
};

} // namespace

// The full copy, table by table. Employee 7 is chosen although the catalogue names 4 for service
// 1, so the commission rows show which of them wins under grouping.
TEST_F(ConversionTest, GroupedWithAnEmployeeCopiesTheBudgetIntoOneOrder) {
    grouping("S");
    const char* kStock =
        "select CODIGO, COALESCE(ESTFISICO, 0) from TBL_PRODUTO where CODIGO in (1, 2) order by 1";
    const QStringList stock = rows(kStock);
    const int os = convert(1, 7);
    EXPECT_EQ(os, 1);
    // the order is worth what the budget was, and its parts left the stock
    const char* totals = "select VLTOTAL_PROD, VLTOTAL_SERV, VLTOTAL from %1 where CODIGO = 1";
    EXPECT_EQ(rows(QString(totals).arg("TBL_OS")), rows(QString(totals).arg("TBL_ORCAMENTO")));
    ASSERT_EQ(stock.size(), 2);
    EXPECT_NE(rows(kStock), stock);
    // Adding the order's quantities back to the present stock must give the stock read before, so
    // each product went down by exactly what was sold.
    EXPECT_EQ(rows("select CODIGO, COALESCE(ESTFISICO, 0) + (select sum(QTD) from TBL_PECA P where "
                   "P.CHPRODUTO = TBL_PRODUTO.CODIGO) from TBL_PRODUTO where CODIGO in (1, 2) order by 1"),
              stock);
    // The budget's DESCRICAO arrives in OBS and its OBSERVACAO in OBS_LONGA. CHVENDEDOR stays
    // empty because the seller gets a row of its own in TBL_VENDEDORES_OS, and DATAOUT is empty on
    // a new order.
    EXPECT_EQ(
        rows("select CHCLIENTE, CHVEICULO, DATAIN, HORAIN, AGRUPA_SERV_MEC, CHMECANICO, KM, PAG, CANCELADA, "
             "CHCONDPAG, OBS, CORTESIA, TIPO_DESC, CHUSUARIO, CHVENDEDOR, DATAOUT, VLTOTAL_PROD, "
             "VLTOTAL_SERV from TBL_OS"),
        QStringList{"1|1|20/05/2024|09:30:00|S|7|45000|N|N|2|REVISAO|N|P|1|||107,25|185"});
    EXPECT_EQ(scalar("select OBS_LONGA from TBL_OS").toString(), kObs);
    // Line-key order; measures only above 0; quantity texts and additional information stay behind.
    EXPECT_EQ(
        rows("select CHPRODUTO, QTD, PRECO, VL_DESC, VL_FRETE, PRECO_CUSTO, COMPRIMENTO, LARGURA, ALTURA, "
             "QTD_DESC, INFADPROD, VLTOTAL from TBL_PECA where CHOS = 1 order by CODIGO"),
        (QStringList{"1|2|15,5||1,25|9||||||32,25", "2|1|80|5||0|1,5|||||75"}));
    EXPECT_EQ(rows("select CHSERVICOP, QTD, PRECO, VL_DESC, QTD_DESC, CHMECANICO, VLTOTAL from TBL_SERVICO "
                   "where CHOS = 1 order by CODIGO"),
              (QStringList{"1|1|40||||40", "2|2|60|10|||110", "1|1|35||||35"}));
    // The chosen employee with each catalogue percentage; the base follows the line's total.
    EXPECT_EQ(commissions(1),
              (QStringList{"7|10.00|40.00|4.00", "7|12.50|110.00|13.75", "7|10.00|35.00|3.50"}));
    EXPECT_EQ(sellers(1), QStringList{"6|1.50|2.25|107.25|185.00"});
    EXPECT_EQ(rows("select VIROU_OS, CHOS from TBL_ORCAMENTO where CODIGO = 1"), QStringList{"S|1"});
}

// The setting and the chosen employee are combined. With "S" or no setting the chosen employee
// earns on each line; with "N" the choice is ignored and the catalogue's employee counts; any
// other value gives no commission.
TEST_F(ConversionTest, TheMechanicRuleDecidesTheCommissionRows) {
    const struct {
        const char* name;
        const char* agrupa;
        int mecanico;
        const char* chMecanico;
        QStringList comissoes;
    } cases[] = {
        {"grouped, nobody chosen", "S", 0, "", {}},
        {"grouped by default",
         "",
         4,
         "4",
         {"4|10.00|40.00|4.00", "4|12.50|110.00|13.75", "4|10.00|35.00|3.50"}},
        {"per service: the catalogue's employee", "N", 7, "", {"4|10.00|40.00|4.00", "4|10.00|35.00|3.50"}},
        {"another value", "X", 7, "", {}},
    };
    // Budget 1 is converted again in each pass, which convert() allows without a question. Every
    // pass therefore checks its own new order, and the budget must point to the latest one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grouping(c.agrupa);
        const int os = convert(1, c.mecanico);
        EXPECT_EQ(scalar(QString("select coalesce(CHMECANICO, '') from TBL_OS where CODIGO = %1").arg(os))
                      .toString(),
                  c.chMecanico);
        EXPECT_EQ(commissions(os), c.comissoes);
        // The rule affects only the commissions: all three service lines are copied in each case,
        // even where nobody earns anything.
        EXPECT_EQ(scalar(QString("select count(*) from TBL_SERVICO where CHOS = %1").arg(os)).toInt(), 3);
        EXPECT_EQ(scalar("select CHOS from TBL_ORCAMENTO where CODIGO = 1").toInt(), os)
            << "points to the last";
    }
    // The catalogue's employee without a catalogue price gets no percentage.
    grouping("N");
    exec("UPDATE TBL_SERVICOP SET PRECO = NULL WHERE CODIGO = 1");
    // Service 1 still names employee 4, so the rows are written, but with an empty percentage and
    // a commission of 0.00. Service 2 names nobody and gives no row.
    EXPECT_EQ(commissions(convert(1)), (QStringList{"4||40.00|0.00", "4||35.00|0.00"}));
}

// Three steps of one rule: no seller anywhere gives no row, then the user's linked salesperson 5
// steps in, and finally seller 6 of budget 1 is preferred although the link still exists.
TEST_F(ConversionTest, TheSellerIsTheBudgetsElseTheUsersLinkedSalesperson) {
    budget(2);
    partLine(2, 1, "1", "20");
    EXPECT_TRUE(sellers(convert(2)).isEmpty()) << "no seller, no linked salesperson";
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 5 WHERE CODIGO = 1");
    EXPECT_EQ(sellers(convert(2)), QStringList{"5|3.00|4.00|20.00|0.00"});
    EXPECT_EQ(sellers(convert(1)), QStringList{"6|1.50|2.25|107.25|185.00"}) << "the budget's seller first";
}

TEST_F(ConversionTest, AFailureAtTheThirdServiceLineLeavesNothingWritten) {
    grouping("S");
    exec("CREATE EXCEPTION E_TESTE_SERV 'TERCEIRA LINHA RECUSADA'");
    // The trigger counts the lines already stored for the order. The first two pass with counts 0
    // and 1, and the third finds 2 and is refused, when the order, its parts and two services have
    // already been inserted.
    exec("CREATE TRIGGER T_TESTE_SERV FOR TBL_SERVICO BEFORE INSERT AS BEGIN IF ((SELECT COUNT(*) FROM "
         "TBL_SERVICO WHERE CHOS = NEW.CHOS) >= 2) THEN EXCEPTION E_TESTE_SERV; END");
    const QStringList before = snapshot();
    try {
        convert(1, 7);
        ADD_FAILURE() << "the conversion went through";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("TERCEIRA LINHA RECUSADA")) << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);

    // A budget gone meanwhile writes nothing either.
    exec("DELETE FROM TBL_PECA_OR WHERE CHORCAMENTO = 1");
    exec("DELETE FROM TBL_SERVICO_OR WHERE CHORCAMENTO = 1");
    exec("DELETE FROM TBL_ORCAMENTO WHERE CODIGO = 1");
    // Taken anew because deleting the budget has itself changed the tables; the earlier snapshot
    // could no longer match.
    const QStringList empty = snapshot();
    prompter.expect("Orçamento não localizado!");
    EXPECT_THROW(convert(1, 7), db::EAbort);
    EXPECT_EQ(snapshot(), empty);
}

// The conversion makes an order: without the insert right where orders live it makes none and marks
// nothing, whatever the budget's rights.
TEST_F(ConversionTest, WithoutTheInsertRightOnOrdersNothingIsConverted) {
    grouping("N");
    // Only the second right, the one for inserting, is withheld. It belongs to the orders' screen,
    // since that is where the new record would appear.
    setRights(TFCadOS::Spec().screen, "X", "", "X", "X");
    exec(QString("UPDATE TBL_PERMISSAO SET NOME_TELA = 'Arquivo - (Cadastro de O.S)' WHERE NUM_TELA = %1")
             .arg(TFCadOS::Spec().screen));
    const QStringList before = snapshot();
    openDialog(1, [this](TFConvOrcamento* f) {
        prompter.expect("Usuário sem acesso de \"Inclusão\" na tela \"Arquivo - (Cadastro de O.S)\"!");
        QTest::keyClick(f, Qt::Key_Return);
        // Checked while the dialog is still open, so the refusal must have come from the Return
        // key and not from closing.
        EXPECT_EQ(prompter.pending(), 0);
    });
    EXPECT_EQ(snapshot(), before);
}

// Two rounds on the same budget. The first converts it with a typed choice of employee; the second
// finds it already converted and must ask before making another order.
TEST_F(ConversionTest, DialogShowsTheBudgetConvertsWithTheChosenEmployeeAndAsksBeforeASecondOrder) {
    grouping("S");
    openDialog(1, [this](TFConvOrcamento* f) {
        EXPECT_EQ(f->windowTitle(), "Converte Orçamento em O.S.");
        EXPECT_EQ(f->edCodOrcamento->text(), "1");
        EXPECT_TRUE(f->edCodOrcamento->isReadOnly());
        EXPECT_EQ(text(f, "NOME"), kNomeCliente);
        EXPECT_EQ(text(f, "PLACA"), "ABC-1234");
        EXPECT_EQ(text(f, "edCodOS"), "") << "not converted yet";
        ASSERT_TRUE(f->cbMecanico->isVisible());
        EXPECT_EQ(f->lbMecanico->text(), "Mecânico:");
        EXPECT_EQ(f->lbNota->text(), "Selecione um Mecânico\nO.S do tipo agrupada por Mecânico");
        QCoreApplication::processEvents();
        EXPECT_EQ(f->width(), 611);
        EXPECT_EQ(f->cbMecanico->count(), 2);
        EXPECT_EQ(f->cbMecanico->itemText(0), "CARLAO");
        // No employee is preselected, so a commission goes to somebody only after a deliberate
        // choice.
        EXPECT_EQ(f->cbMecanico->currentIndex(), -1);
        f->cbMecanico->setFocus();
        QTest::keyClicks(f->cbMecanico, "Z");
        EXPECT_EQ(f->cbMecanico->currentText(), "ZE");
        // The message is announced before the key press, because it appears and is answered while
        // the key is being handled.
        prompter.expect(kCriada.arg(1));
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_FALSE(f->isVisible()) << "closed after the message";
    });
    EXPECT_EQ(scalar("select CHMECANICO from TBL_OS where CODIGO = 1").toInt(), 7);
    EXPECT_EQ(commissions(1).size(), 3);

    // Converted already: the order shows and a second one is made only after "Sim".
    openDialog(1, [this](TFConvOrcamento* f) {
        EXPECT_EQ(text(f, "edCodOS"), "1");
        // The service value of the order is shown before discounts: 40 + 2 x 60 + 35 = 195,
        // against a total of 185 once the 10 are taken off.
        EXPECT_EQ(text(f, "edVlServicoOS"), "195");
        // "Não" must leave the dialog open and create nothing; the next order then gets number 2,
        // with no number lost to the refused attempt.
        prompter.expect("Esse orçamento já originou a O.S. 1.\rDeseja criar outra O.S?", "Não");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        prompter.expect("Esse orçamento já originou a O.S. 1.\rDeseja criar outra O.S?", "Sim");
        prompter.expect(kCriada.arg(2));
        QTest::mouseClick(f->spOk, Qt::LeftButton);
    });
    EXPECT_EQ(rows("select VIROU_OS, CHOS from TBL_ORCAMENTO where CODIGO = 1"), QStringList{"S|2"});
    EXPECT_EQ(scalar("select count(*) from TBL_OS").toInt(), 2);
    EXPECT_EQ(scalar("select coalesce(CHMECANICO, 0) from TBL_OS where CODIGO = 2").toInt(), 0)
        << "nobody chosen this time";
    EXPECT_TRUE(commissions(2).isEmpty());
}

TEST_F(ConversionTest, DialogWithoutABudgetOrPerServiceConvertsNothingItShouldNot) {
    grouping("N");
    // The main window's entry gives no budget.
    openDialog(0, [this](TFConvOrcamento* f) {
        EXPECT_FALSE(f->cbMecanico->isVisible());
        prompter.expect("Digite o código do orçamento a ser convertido!");
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());
        // After the message the focus is back in the budget field, ready for the missing number.
        EXPECT_EQ(f->focusWidget(), f->edCodOrcamento);
    });
    grouping("");
    // The same message is expected twice for the unknown budget 9: this one while the dialog
    // opens, before the script's work, and another when Return tries to convert it.
    prompter.expect("Orçamento não localizado!");
    openDialog(9, [this](TFConvOrcamento* f) {
        prompter.expect("Orçamento não localizado!");
        QTest::keyClick(f, Qt::Key_Return);
    });
    EXPECT_EQ(scalar("select count(*) from TBL_OS").toInt(), 0);

    // Per service: the catalogue's employees, no choice offered.
    grouping("N");
    openDialog(1, [this](TFConvOrcamento* f) {
        EXPECT_FALSE(f->cbMecanico->isVisible());
        prompter.expect(kCriada.arg(1));
        QTest::keyClick(f, Qt::Key_Return);
    });
    EXPECT_EQ(commissions(1), (QStringList{"4|10.00|40.00|4.00", "4|10.00|35.00|3.50"}));
}
