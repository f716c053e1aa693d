#include "DbGrid.h"
#include "ItemMovimentoTrava.h"
#include "LtMovimentoEstadoU.h"
#include "LtMovimentoU.h"
#include "MovimentoFixture.h"
#include "MovimentoOrigem.h"
#include "Transaction.h"
#include "TransfereU.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Transfers made through their window, then deleted from the lists and the movement editor.
class TransferenciaParTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        for (int tela : {TFTransfere::kScreen, TFLtMovimento::kScreen, TFLtMovimentoBaixa::kScreen})
            setRights(tela, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (2, 'BANCO A', 0)");
        Cod_Usuario = 1;
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    // A transfer of `valor` from CAIXA to BANCO A; the codes of its expense and its revenue.
    std::pair<int, int> transfere(const QString& valor) {
        auto* f = createForm<TFTransfere>(nullptr);
        f->show();
        f->cbOrigem->setCurrentIndex(f->cbOrigem->findText("CAIXA"));
        f->cbDestino->setCurrentIndex(f->cbDestino->findText("BANCO A"));
        f->edValor->setFocus();
        QTest::keyClicks(f->edValor, valor);
        prompter.expect("Transferência realizada com sucesso");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        delete f;
        const QStringList par = rows("select COD_MOVIMENTO from TBL_MOVIMENTO where EXCLUSAO = 'N' and "
                                     "TRANSFERENCIA = 'S' order by TIPO_DC desc, COD_MOVIMENTO desc");
        EXPECT_GE(par.size(), 2);
        return par.size() < 2 ? std::pair{0, 0} : std::pair{par[0].toInt(), par[1].toInt()};
    }
    QString estado() {
        return rows("select SALDO from TBL_CONTAS_FIN where COD_CONTAS_FIN in (1, 2) order by COD_CONTAS_FIN")
                   .join(' ') +
               " / " +
               rows("select count(*) from TBL_MOVIMENTO where EXCLUSAO = 'S' and TRANSFERENCIA = 'S'")
                   .join("");
    }
};

} // namespace

TEST_F(TransferenciaParTest, EachMovementOfATransferNamesTheOther) {
    const auto [despesa, receita] = transfere("150");
    EXPECT_EQ(rows(QString("select COD_MOVIMENTO, CH_MOV_TRANSFERENCIA from TBL_MOVIMENTO order by 1")),
              (QStringList{QString("%1|%2").arg(despesa).arg(receita),
                           QString("%1|%2").arg(receita).arg(despesa)}));
    db::Transaction t(&Modulo->Conect);
    EXPECT_EQ(movimento::Par_Transferencia(t, despesa), receita);
    EXPECT_EQ(movimento::Par_Transferencia(t, receita), despesa);
    parcela(900, 900, 1, 0, {"10"});
    EXPECT_EQ(movimento::Par_Transferencia(t, 900), 0);
}

// From the movement list: either half takes the other with it after the list's own two questions; the
// accounts end as they were before the transfer.
TEST_F(TransferenciaParTest, DeletingOneHalfFromTheMovementListDeletesTheTransferWhole) {
    const auto [despesa, receita] = transfere("150");
    EXPECT_EQ(estado(), "-150 150 / 0");
    auto* l = openList<TFLtMovimento>();
    ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", receita));
    prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Não");
    QTest::mouseClick(l->spExcluir, Qt::LeftButton);
    EXPECT_EQ(estado(), "-150 150 / 0");
    prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim")
        .expect("Tem certeza que deseja excluir?", "Sim");
    QTest::mouseClick(l->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(estado(), "0 0 / 2");
    EXPECT_EQ(l->qryPrincipal.RecordCount(), 0);
    EXPECT_EQ(
        rows(QString("select distinct CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO from TBL_MOVIMENTO where "
                     "COD_MOVIMENTO in (%1, %2) union select distinct CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO "
                     "from TBL_ITENS_MOV")
                 .arg(despesa)
                 .arg(receita)),
        QStringList{"1|20/05/2024 09:30:00"});
    l->close();
}

// From the movement editor, with its questions; and the settled list refuses a half while the other still
// has its item, as it refuses any installment with items.
TEST_F(TransferenciaParTest, TheEditorDeletesBothHalvesAndTheSettledListNeitherAlone) {
    const auto [despesa, receita] = transfere("80");
    abre(pedido(false, despesa, {}), [&](TFCadMovimento* e) {
        prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim")
            .expect("Tem certeza que deseja excluir?", "Sim");
        QTest::keyClick(e, Qt::Key_D, Qt::ControlModifier);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(estado(), "0 0 / 2");

    const auto [despesa2, receita2] = transfere("30");
    ASSERT_NE(despesa2, despesa);
    // The expense's item deleted on its own (the balance moves with it): the expense has no items left.
    exec(QString("update TBL_ITENS_MOV set EXCLUSAO = 'S' where CH_COD_MOVIMENTO = %1").arg(despesa2));
    EXPECT_EQ(estado(), "0 30 / 2");
    auto* b = openList<TFLtMovimentoBaixa>();
    ASSERT_TRUE(b->qryPrincipal.Locate("COD_MOVIMENTO", despesa2));
    prompter.expect(TFLtMovimentoComum::Msg_Itens_Vivos);
    QTest::mouseClick(b->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(estado(), "0 30 / 2") << "neither half deleted";
    b->close();
}

// The only item of one half deleted in the movement editor: the half's questions, then both halves go, or
// neither does; the two accounts stay paired.
TEST_F(TransferenciaParTest, DeletingAHalfsItemInTheEditorDeletesTheTransferWhole) {
    const auto [despesa, receita] = transfere("150");
    for (int metade : {despesa, receita}) {
        SCOPED_TRACE(metade);
        abre(pedido(false, metade, {}), [&](TFCadMovimento* e) {
            e->pcPrincipal->setCurrentIndex(0);
            ASSERT_EQ(e->qryItensMov.RecordCount(), 1);
            prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim")
                .expect("Tem certeza que deseja excluir?", "Não");
            clica(e->spExcluiItens);
            prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Não");
            e->grdItens->setFocus();
            QTest::keyClick(e->grdItens, Qt::Key_Delete);
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->qryItensMov.RecordCount(), 1);
        });
        EXPECT_EQ(estado(), "-150 150 / 0");
    }
    abre(pedido(false, receita, {}), [&](TFCadMovimento* e) {
        e->pcPrincipal->setCurrentIndex(0);
        prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim")
            .expect("Tem certeza que deseja excluir?", "Sim");
        clica(e->spExcluiItens);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(estado(), "0 0 / 2");
    EXPECT_EQ(count("TBL_ITENS_MOV", "EXCLUSAO = 'N'"), 0);
}

// An item of either half edited or added in the movement editor changes both halves in one save: the two
// accounts move together, and the other half's change is noted in the log as the edited one is.
TEST_F(TransferenciaParTest, AnItemEditedOrAddedOnOneHalfChangesBothHalves) {
    const auto [despesa, receita] = transfere("150");
    const QString total = "select VALOR_TOTAL from TBL_MOVIMENTO where COD_MOVIMENTO in (%1, %2) order by "
                          "COD_MOVIMENTO";
    auto editaValor = [&](int metade, const QString& valor) {
        abre(pedido(false, metade, {}), [&](TFCadMovimento* e) {
            e->pcPrincipal->setCurrentIndex(0);
            dialogoItens([&](TFCadAuxItensMov* d) {
                d->edValor->setFocus();
                d->edValor->selectAll();
                QTest::keyClicks(d->edValor, valor);
                QTest::mouseClick(d->spOk, Qt::LeftButton);
                EXPECT_FALSE(d->isVisible());
            });
            clica(e->spEditaItens);
        });
    };
    editaValor(despesa, "100");
    EXPECT_EQ(estado(), "-100 100 / 0");
    EXPECT_EQ(rows(total.arg(despesa).arg(receita)), (QStringList{"100", "100"}));
    EXPECT_EQ(rows("select VALOR_ANTERIOR, VALOR, TIPO from TBL_ITENS_MOV_BACKUP order by COD_ITENS_MOV"),
              (QStringList{"150|100|Item Alterado (Baixado)", "150|100|Item Alterado (Baixado)"}));

    editaValor(receita, "120,50");
    EXPECT_EQ(estado(), "-120,5 120,5 / 0");

    // a second item on the revenue half: the expense half's only item takes the new total
    abre(pedido(false, receita, {}), [&](TFCadMovimento* e) {
        e->pcPrincipal->setCurrentIndex(0);
        dialogoItens([&](TFCadAuxItensMov* d) {
            digitaItem(d, "VENDAS", "9,50");
            QTest::mouseClick(d->spCancela, Qt::LeftButton);
        });
        clica(e->spIncluiItens);
        EXPECT_EQ(e->edTotal->text(), "130,00");
    });
    EXPECT_EQ(estado(), "-130 130 / 0");
    EXPECT_EQ(rows(total.arg(despesa).arg(receita)), (QStringList{"130", "130"}));

    // the expense half, whose other half now has two items, cannot follow: refused, nothing changes
    abre(pedido(false, despesa, {}), [&](TFCadMovimento* e) {
        e->pcPrincipal->setCurrentIndex(0);
        dialogoItens([&](TFCadAuxItensMov* d) {
            d->edValor->setFocus();
            d->edValor->selectAll();
            QTest::keyClicks(d->edValor, "90");
            prompter.expect(movimento::kTransferenciaSemItemUnico);
            QTest::mouseClick(d->spOk, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            QTest::mouseClick(d->spCancela, Qt::LeftButton);
        });
        clica(e->spEditaItens);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(estado(), "-130 130 / 0");
}
