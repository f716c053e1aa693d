#include "DocumentSpread.h"
#include "CadDescorcamentoU.h"
#include "CadDescosU.h"
#include "ModalScript.h"
#include "OSFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

// Spreading an order's and a budget's amounts: which lines take which word, and what refuses it.
class DocumentSpreadTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        order(1);
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 60)");
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 1, 2, 20)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, 40)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (2, 1, 1, 1, 10)");
        exec("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG) "
             "VALUES (1, '2024-05-20', 1, 1, 1)");
        exec("INSERT INTO TBL_PECA_OR (CODIGO, CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 30)");
        exec("INSERT INTO TBL_PECA_OR (CODIGO, CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 1, 1, 10)");
        exec("INSERT INTO TBL_SERVICO_OR (CODIGO, CHORCAMENTO, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, "
             "40)");
    }
    QStringList column(const QString& table, const QString& name) {
        return rows("select cast(coalesce(" + name + ", 0.00) as varchar(20)) from " + table +
                    " order by CODIGO");
    }
    QString header(const QString& table, const QString& name) {
        return rows("select cast(" + name + " as varchar(20)) from " + table).value(0);
    }
};

TEST_F(DocumentSpreadTest, OrderWordsTakeTheirOwnLinesAndTheHeaderSumsThem) {
    DocumentSpread spread(TFCadDescos::Tipo(), 1);
    // parts total 100: freight 9 gives 5,40 and 3,60
    EXPECT_TRUE(spread.run("vlfrete", db::Money::fromInt(9), "Vl. Frete:"));
    EXPECT_EQ(column("TBL_PECA", "VL_FRETE"), (QStringList{"5.40", "3.60"}));
    EXPECT_EQ(header("TBL_OS", "VL_FRETE"), "9.00");
    // the services discount goes on the service lines only
    EXPECT_TRUE(spread.run("vldesc_serv", db::Money::fromInt(5), "Vl. Desc. Serv.:"));
    EXPECT_EQ(column("TBL_SERVICO", "VL_DESC"), (QStringList{"4.00", "1.00"}));
    EXPECT_EQ(column("TBL_PECA", "VL_DESC"), (QStringList{"0.00", "0.00"}));
    EXPECT_EQ(header("TBL_OS", "VL_DESC_SERV"), "5.00");
    // a word the order does not take writes nothing
    EXPECT_TRUE(spread.run("vldesc", db::Money::fromInt(5), "Vl. Desc.:"));
    EXPECT_EQ(column("TBL_PECA", "VL_DESC"), (QStringList{"0.00", "0.00"}));
}

TEST_F(DocumentSpreadTest, RefusalsWriteNothing) {
    // a services discount above the services total
    prompter.expect("Vl. Desc. Serv.: não pode ser maior que o Vl.Total!");
    EXPECT_FALSE(DocumentSpread(TFCadDescos::Tipo(), 1)
                     .run("vldesc_serv", *db::Money::fromStoredText("50,01"), "Vl. Desc. Serv.:"));
    EXPECT_TRUE(DocumentSpread(TFCadDescos::Tipo(), 1).run("vldesc_serv", db::Money::fromInt(50), "x"));
    EXPECT_EQ(column("TBL_SERVICO", "VL_DESC"), (QStringList{"40.00", "10.00"}));

    // an order with an NF-e (written by another workstation) keeps every line
    exec("UPDATE TBL_OS SET CHNF_2 = 7 WHERE CODIGO = 1");
    prompter.expect("Edição não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    EXPECT_FALSE(
        DocumentSpread(TFCadDescos::Tipo(), 1).run("vlseguro", db::Money::fromInt(3), "Vl. Seguro:"));
    EXPECT_EQ(column("TBL_PECA", "VL_SEGURO"), (QStringList{"0.00", "0.00"}));

    // a budget line of quantity 0 refuses the budget's spread before any write
    exec("UPDATE TBL_PECA_OR SET QTD = 0 WHERE CODIGO = 2");
    prompter.expect("Qtd. deve ser maior que zero!!!");
    EXPECT_FALSE(DocumentSpread(TFCadDescorcamento::Tipo(), 1)
                     .run("vloutras", db::Money::fromInt(4), "Vl. Outras Desp.:"));
    EXPECT_EQ(column("TBL_PECA_OR", "VL_OUTRASDESPESAS"), (QStringList{"0.00", "0.00"}));
}

TEST_F(DocumentSpreadTest, ALineDeletedMeanwhileRefusesTheWholeSpread) {
    // Another transaction deletes the second part line, and commits, while the first one is written.
    exec("CREATE TRIGGER T_APAGA FOR TBL_PECA BEFORE UPDATE AS BEGIN IF (NEW.CODIGO = 1) THEN "
         "IN AUTONOMOUS TRANSACTION DO DELETE FROM TBL_PECA WHERE CODIGO = 2; END");
    prompter.expect(DocumentSpread::kAlteradoOutraEstacao);
    EXPECT_FALSE(DocumentSpread(TFCadDescos::Tipo(), 1).run("vlfrete", db::Money::fromInt(9), "Vl. Frete:"));
    EXPECT_EQ(prompter.pending(), 0);
    // The first line's share is undone with the rest: nothing of a spread over lines that are gone.
    EXPECT_EQ(column("TBL_PECA", "VL_FRETE"), QStringList{"0.00"});
}

TEST_F(DocumentSpreadTest, BudgetDialogWorkedAsAUser) {
    auto* d = createForm<TFCadDescorcamento>(nullptr);
    d->Campo_Rateio = "vldesc_prod";
    d->Cod_Documento = 1;
    // the defaults until the opener sets its captions
    EXPECT_EQ(d->windowTitle(), "Desconto venda");
    EXPECT_EQ(d->lb_desc->text(), "Vl. Desc.");
    EXPECT_EQ(d->sp_descok->toolTip(), "Insere Desconto");
    d->Rotulo("Vl. Desc. Prod.");
    d->ed_valor->setText("0,00");
    d->show();
    d->activateWindow();
    (void)QTest::qWaitForWindowActive(d);
    QTest::keyClicks(d->ed_valor, "8,01");
    QTest::keyClick(d->ed_valor, Qt::Key_Enter);
    // 8,01 of 40: 6,01 (6,0075) and the rest, 2,00, on the last line
    EXPECT_EQ(column("TBL_PECA_OR", "VL_DESC"), (QStringList{"6.01", "2.00"}));
    EXPECT_EQ(header("TBL_ORCAMENTO", "VL_DESC_PECA"), "8.01");
}

TEST_F(DocumentSpreadTest, OrderButtonsOpenTheDialogAndTheEditorShowsTheSum) {
    FormRegistry::add<TFCadDescos>(0);
    order(2);
    TFCadOS* f = open(false, 2);
    prompter.expect("Deve possuir itens de Relação de serviços da O.S!!!");
    QTest::mouseClick(f->sb_vldesc_serv, Qt::LeftButton);
    prompter.expect("Deve possuir itens de Relação de peças da O.S!!!");
    QTest::mouseClick(f->sb_vlseguro, Qt::LeftButton);
    delete f;

    f = open(false, 1);
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* d = qobject_cast<TFCadDescos*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->windowTitle(), "Vl. Desc. Serv.");
        EXPECT_EQ(d->ed_valor->text(), "0,00");
        d->ed_valor->selectAll();
        QTest::keyClicks(d->ed_valor, "10");
        QTest::keyClick(d->ed_valor, Qt::Key_Return);
    });
    QTest::mouseClick(f->sb_vldesc_serv, Qt::LeftButton);
    EXPECT_EQ(column("TBL_SERVICO", "VL_DESC"), (QStringList{"8.00", "2.00"}));
    EXPECT_EQ(f->qryTabela.FieldByName("VL_DESC_SERV").AsMoney().toString(2), "10,00");
}

// An old service line stored without a quantity takes its share of the services discount off its stored
// gross: 19,00 over 40,00 and 150,00 leaves 36,00 and 135,00, and the order's services 171,00.
TEST_F(DocumentSpreadTest, AnOldServiceLineWithoutAQuantityKeepsItsGrossUnderTheDiscount) {
    FormRegistry::add<TFCadDescos>(0);
    order(3);
    exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (31, 3, 1, 1, 40)");
    // written before the line's amounts were kept from its quantity and price
    exec("ALTER TRIGGER TBL_SERVICO_VALORES INACTIVE");
    exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VLSEM_DESC, PERC_DESC, VLCOM_DESC, "
         "VLTOTAL, VLCOMISSAO) VALUES (32, 3, 1, NULL, NULL, 150, 0, 150, 150, 0)");
    exec("ALTER TRIGGER TBL_SERVICO_VALORES ACTIVE");
    ASSERT_EQ(header("TBL_OS where CODIGO = 3", "VLSERVICO"), "190.00");
    TFCadOS* f = open(false, 3);
    // "Vl. Desc. Serv." with the amount typed in its dialog
    auto desconto = [f](const QString& valor) {
        ModalScript modal;
        modal.then([valor](QDialog* w) {
            auto* d = qobject_cast<TFCadDescos*>(w);
            ASSERT_NE(d, nullptr);
            QApplication::setActiveWindow(d);
            d->ed_valor->selectAll();
            QTest::keyClicks(d->ed_valor, valor);
            QTest::keyClick(d->ed_valor, Qt::Key_Return);
        });
        QTest::mouseClick(f->sb_vldesc_serv, Qt::LeftButton);
    };
    desconto("19");
    EXPECT_EQ(rows("select CODIGO, VLSEM_DESC, VL_DESC, VLCOM_DESC, VLTOTAL from TBL_SERVICO where CHOS = 3 "
                   "order by CODIGO"),
              (QStringList{"31|40|4|36|36", "32|150|15|135|135"}));
    EXPECT_EQ(header("TBL_OS where CODIGO = 3", "VLTOTAL_SERV"), "171.00");
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL_SERV").AsMoney().toString(2), "171,00");

    // the spread undone: the old line is whole again
    desconto("0");
    EXPECT_EQ(rows("select VLCOM_DESC from TBL_SERVICO where CHOS = 3 order by CODIGO"),
              (QStringList{"40", "150"}));
    EXPECT_EQ(header("TBL_OS where CODIGO = 3", "VLTOTAL_SERV"), "190.00");
}
