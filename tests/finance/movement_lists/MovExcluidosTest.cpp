#include "Database.h"
#include "DbGrid.h"
#include "LtMovimentoExcluidosU.h"
#include "ModuloU.h"
#include "MovimentoFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <functional>

namespace {

// The deleted movements, their items and the change log over installments of contact 1 ("SILVA"); user 1
// is ADMINISTRADOR.
class MxMovExcluidosTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        for (int tela : {TFLtMovimentoExcluidos::kScreen, TFLtMovimentoBackup::kScreen})
            setRights(tela, "X", "X", "X", "X");
        Cod_Movimento_Excluido = -1;
    }
    // Soft-deletes the installment and its items at `quando`, by user 1 or by nobody.
    void exclui(int codigo, const QString& quando, bool comUsuario = true) {
        const QString u = comUsuario ? "1" : "NULL";
        exec(QString(
                 "UPDATE TBL_ITENS_MOV SET EXCLUSAO = 'S', DT_EXCLUSAO = '%1', CH_COD_USUARIO_EXCLUSAO = %2 "
                 "WHERE CH_COD_MOVIMENTO = %3")
                 .arg(quando, u)
                 .arg(codigo));
        exec(QString(
                 "UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S', DT_EXCLUSAO = '%1', CH_COD_USUARIO_EXCLUSAO = %2 "
                 "WHERE COD_MOVIMENTO = %3")
                 .arg(quando, u)
                 .arg(codigo));
    }
    static QStringList mxLinhas(db::Query& q, const QStringList& campos) {
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList l;
            for (const QString& c : campos)
                l << q.FieldByName(c).AsString();
            out << l.join('|');
        }
        q.First();
        return out;
    }
    // Rows counted through another attachment, as another workstation sees them.
    int mxOutraConta(const QString& sql) {
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&outra);
        db::Query q(&outra, &t);
        q.setSQL(sql);
        q.Open();
        const int n = q.Fields(0).AsInteger();
        q.Close();
        t.Commit();
        return n;
    }
    // The detail the next action shows, as "caption=value" of the captions asked.
    static QStringList mxDetalhe(const std::function<void()>& acao, const QStringList& rotulos) {
        QStringList out;
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* d = qobject_cast<TFltItensMovExcluidos*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "Movimento (Apenas para conferência)");
            for (const QString& r : rotulos) {
                EXPECT_TRUE(d->campo(r) && d->campo(r)->isReadOnly()) << r.toStdString();
                out << r + "=" + d->valor(r);
            }
            d->close();
        });
        acao();
        // the closed dialog is freed as the main loop would before the next showing
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    }
};

} // namespace

// Only soft-deleted items are listed below, never a live item of a live movement; a deleted movement with
// items is kept until they are removed, each removal asked and seen at once by another attachment.
TEST_F(MxMovExcluidosTest, AMovementIsRemovedOnlyAfterItsItemsAndEachRemovalIsDurableAtOnce) {
    parcela(41, 41, 1, 0, {"10", "5"});
    exclui(41, "2024-05-02 10:00:00");
    parcela(42, 42, 1, 0, {"7"});
    parcela(43, 43, 1, 0);
    exclui(43, "2024-05-03 08:00:00", false);
    auto* l = openList<TFLtMovimentoExcluidos>();
    EXPECT_EQ(l->windowTitle(), "Movimentos Excluídos");
    EXPECT_FALSE(l->spExcluir->isVisible());
    EXPECT_FALSE(l->Panel_Ferramentas->isVisible());
    EXPECT_EQ(mxLinhas(l->qryPrincipal, {"COD_MOVIMENTO", "NUM_DOC", "NOME", "LOGIN"}),
              (QStringList{"43|DOC-43|SILVA|", "41|DOC-41|SILVA|ADMINISTRADOR"}));
    EXPECT_EQ(mxLinhas(l->qryItens, {"COD_ITENS_MOV", "CH_COD_MOVIMENTO", "DESCRICAO", "LOGIN"}),
              (QStringList{"410|41|VENDAS|ADMINISTRADOR", "411|41|SERVICOS|ADMINISTRADOR"}));

    ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", 41));
    l->Grid1->setFocus();
    prompter.expect("Não é possível Excluir existem Itens em sua Movimentação");
    QTest::keyClick(l->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);

    l->GridItens->setFocus();
    ASSERT_TRUE(l->qryItens.Locate("COD_ITENS_MOV", 410));
    prompter.expect("Tem certeza que deseja excluir?", "Não");
    QTest::keyClick(l->GridItens, Qt::Key_Delete);
    EXPECT_EQ(mxOutraConta("select count(*) from TBL_ITENS_MOV where CH_COD_MOVIMENTO = 41"), 2);
    for (int item : {410, 411}) {
        ASSERT_TRUE(l->qryItens.Locate("COD_ITENS_MOV", item));
        prompter.expect("Tem certeza que deseja excluir?", "Sim");
        QTest::keyClick(l->GridItens, Qt::Key_Delete);
        EXPECT_EQ(
            mxOutraConta(QString("select count(*) from TBL_ITENS_MOV where COD_ITENS_MOV = %1").arg(item)),
            0);
    }
    EXPECT_TRUE(mxLinhas(l->qryItens, {"COD_ITENS_MOV"}).isEmpty());

    l->Grid1->setFocus();
    ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", 41));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(l->Grid1, Qt::Key_Delete);
    EXPECT_EQ(mxOutraConta("select count(*) from TBL_MOVIMENTO where COD_MOVIMENTO = 41"), 0);
    EXPECT_EQ(mxLinhas(l->qryPrincipal, {"COD_MOVIMENTO"}), QStringList{"43"});
    // the live movement and its item stay whole
    EXPECT_EQ(rows("select M.EXCLUSAO, M.VALOR_TOTAL, count(I.COD_ITENS_MOV) from TBL_MOVIMENTO M join "
                   "TBL_ITENS_MOV I on I.CH_COD_MOVIMENTO = M.COD_MOVIMENTO where M.COD_MOVIMENTO = 42 "
                   "group by 1, 2"),
              QStringList{"N|7|1"});

    // removals need the delete right of the screen
    setRights(TFLtMovimentoExcluidos::kScreen, "X", "X", "X", "");
    l->close();
    l = openList<TFLtMovimentoExcluidos>();
    l->Grid1->setFocus();
    prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
    QTest::keyClick(l->Grid1, Qt::Key_Delete);
    EXPECT_EQ(count("TBL_MOVIMENTO", "COD_MOVIMENTO = 43"), 1);
    l->close();
}

// Enter on the upper grid and a double click on the lower one show the movement read-only, with its texts;
// Enter on an empty upper grid shows empty fields; both grids re-read at each activation.
TEST_F(MxMovExcluidosTest, TheDetailShowsTheMovementOfEitherGridAndNothingForAnEmptyOne) {
    auto* l = openList<TFLtMovimentoExcluidos>();
    const QStringList rotulos = {"Código", "Tipo de Movimento", "Contato", "Tipo Fatura", "Banco",
                                 "Valor",  "Exclusão",          "Baixado"};
    EXPECT_EQ(mxDetalhe([&] { QTest::keyClick(l->Grid1, Qt::Key_Return); }, rotulos),
              (QStringList{"Código=", "Tipo de Movimento=", "Contato=", "Tipo Fatura=", "Banco=", "Valor=",
                           "Exclusão=", "Baixado="}));
    EXPECT_EQ(Cod_Movimento_Excluido, 0);

    parcela(51, 51, 1, 0, {"10", "2.5"}, "D");
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-02', CH_COD_CONTA_FIN = 1 WHERE "
         "COD_MOVIMENTO = 51");
    exclui(51, "2024-05-04 11:00:00");
    // another window deleted it: the list shows it when it is activated again
    TFLtModelo* outra = openList<TFLtMovimentoBackup>();
    l->mdiSubWindow()->mdiArea()->setActiveSubWindow(l->mdiSubWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(mxLinhas(l->qryPrincipal, {"COD_MOVIMENTO"}), QStringList{"51"});
    EXPECT_EQ(mxDetalhe([&] { QTest::keyClick(l->Grid1, Qt::Key_Return); }, rotulos),
              (QStringList{"Código=51", "Tipo de Movimento=Débito", "Contato=SILVA", "Tipo Fatura=DINHEIRO",
                           "Banco=CAIXA", "Valor=0,00", "Exclusão=Sim", "Baixado=S"}));
    ASSERT_EQ(l->qryItens.RecordCount(), 2);
    const QRect celula = l->GridItens->visualRect(l->GridItens->model()->index(1, 0));
    mxDetalhe([&] { QTest::mouseDClick(l->GridItens->viewport(), Qt::LeftButton, {}, celula.center()); }, {});
    EXPECT_EQ(Cod_Movimento_Excluido, 51);
    outra->close();
    l->close();
}

// The change log lists each change of an item's value, newest first, a row without user with an empty
// user; its sums are "Valor" and "Valor Anterior"; nothing is edited or removed there.
TEST_F(MxMovExcluidosTest, TheChangeLogListsEveryChangeAndEditsNothing) {
    parcela(61, 61, 1, 0, {"10"});
    exec("UPDATE TBL_ITENS_MOV SET VALOR = 12.5 WHERE COD_ITENS_MOV = 610");
    exec("UPDATE TBL_ITENS_MOV_BACKUP SET DT_EXCLUSAO = '2024-05-01 10:00:00'");
    exec("UPDATE TBL_ITENS_MOV SET VALOR = 11 WHERE COD_ITENS_MOV = 610");
    exec("UPDATE TBL_ITENS_MOV_BACKUP SET DT_EXCLUSAO = '2024-05-02 10:00:00', CH_COD_USUARIO_EXCLUSAO = 1 "
         "WHERE VALOR = 11");
    auto* l = openList<TFLtMovimentoBackup>();
    EXPECT_EQ(l->windowTitle(), "Itens de Movimentação Alterados");
    EXPECT_EQ(mxLinhas(l->qryPrincipal, {"COD_ITENS_MOV_EXCLUIDO", "VALOR", "VALOR_ANTERIOR", "DESCRICAO",
                                         "LOGIN", "COD_MOVIMENTO"}),
              (QStringList{"610|11|12,5|VENDAS|ADMINISTRADOR|61", "610|12,5|10|VENDAS||61"}));
    EXPECT_EQ(l->Campos_Soma, (QStringList{"VALOR", "VALOR_ANTERIOR"}));
    QTest::mouseClick(l->sp_soma_valores, Qt::LeftButton);
    EXPECT_EQ(l->ed_soma_vl.at(0)->text() + " " + l->ed_soma_vl.at(1)->text(), "23,50 22,50");
    for (QToolButton* b : {l->spIncluir, l->spEditar, l->spExcluir})
        EXPECT_FALSE(b->isVisible());
    QTest::keyClick(l->Grid1, Qt::Key_Delete);
    QTest::keyClick(l->Grid1, Qt::Key_Insert);
    QTest::keyClick(l->Grid1, Qt::Key_Return);
    EXPECT_EQ(count("TBL_ITENS_MOV_BACKUP", "1 = 1"), 2);
    l->close();
}
