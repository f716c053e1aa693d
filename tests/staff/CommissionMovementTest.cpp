#include "CadComissaoFuncU.h"
#include "CadComissaoVendU.h"
#include "CadMovimentoU.h"
#include "CmCommissionFixture.h"
#include "CommissionTies.h"
#include "Database.h"
#include "DbError.h"
#include "DbGrid.h"
#include "EntregaMovimento.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "Money.h"
#include "MovementHandOff.h"
#include "Query.h"
#include "SelecComissaoU.h"
#include "Transaction.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Commission payments whose movement is made, settled or held on another workstation (a second attachment
// to the same database) while they are open here: employee payment 1 of ANA PAULA RODRIGUES DA SILVA (row 105
// tied; 101 to 103 open) and salesperson payment 1 of CARLA CRISTINA DE OLIVEIRA SANTOS (sale row 205 and
// order row 304 tied; 201, 202, 301, 302 open).
class CmMovementTest : public CmCommissionTest {
protected:
    void SetUp() override {
        CmCommissionTest::SetUp();
        exec("UPDATE TBL_COMISSAOVEND SET CHUSUARIO = 1 WHERE CODIGO = 1");
        for (int screen : {41, 268, 269, 270, 271})
            setRights(screen, "X", "X", "X", "X");
        FormRegistry::add<TFCadMovimento>();
        FormRegistry::add<TFSelecServFunc>(0);
        FormRegistry::add<TFSelecVend_Vendas>(0);
        FormRegistry::add<TFSelecVend_OS>(0);
        FormRegistry::add<TFCadComissaoFunc>();
        FormRegistry::add<TFCadComissaoVend>();
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        Lista_Selecionados.clear();
        CmCommissionTest::TearDown();
    }

    // Runs statements on another workstation and commits them.
    void elsewhere(const QStringList& sqls) {
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&outra);
        for (const QString& sql : sqls) {
            db::Query q(&outra, &t);
            q.setSQL(sql);
            q.ExecSQL();
        }
        t.Commit();
    }
    // "Gera Mov." of `payments` payment 1 on another workstation: installment 900 worth the payment and the
    // payment's link.
    void movementElsewhere(const QString& payments) {
        elsewhere(
            {"insert into TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, CH_COD_CONTATO, "
             "CH_COD_TIPO_FATURA) values (900, 900, 1, 'D', 601, 2)",
             "insert into TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) select 900, "
             "coalesce(VL_COMISSAO, 0), 15, 900 from " +
                 payments + " where CODIGO = 1",
             "update " + payments + " set CHMOVIMENTO = 900 where CODIGO = 1"});
    }
    QStringList tied(const CommissionSource& fonte, int payment = 1) {
        db::Transaction tr(&Modulo->Conect);
        return CommissionTies(tr, fonte).tiedKeys(payment);
    }
    QString total(const QString& payments) {
        return scalar("select VL_COMISSAO from " + payments + " where CODIGO = 1").toString();
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // "Gera Mov." in the real movement editor, saved as it opens; the group's key.
    int geraMovimento(QPushButton* sbMovimento, int origem) {
        ModalScript script;
        script.then([](QDialog* w) {
            QApplication::setActiveWindow(w);
            QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        click(sbMovimento);
        return scalar(QString("select max(CH_MOV_PARC1) from TBL_MOVIMENTO where ORIGEM = %1").arg(origem))
            .toInt();
    }
    // Each installment of the group: number|key|settled|deleted.
    QStringList installments(int grupo) {
        return rows(QString("select PARCELA, COD_MOVIMENTO, BAIXA, EXCLUSAO from TBL_MOVIMENTO where "
                            "CH_MOV_PARC1 = %1 order by PARCELA")
                        .arg(grupo));
    }
};

namespace {

struct CmSource {
    const char* what;
    const CommissionSource& fonte;
    QString open;
    QString tiedRow;
};

QList<CmSource> cmSources() {
    return {{"employee rows", CommissionSource::servFunc(), "101", "105"},
            {"sale rows", CommissionSource::vendVendas(), "201", "205"},
            {"order rows", CommissionSource::vendOS(), "301", "304"}};
}

} // namespace

// The tie and the release look at the payment as stored when they run, on its locked row.
TEST_F(CmMovementTest, TiesAndReleasesFollowThePaymentsMovementAsStoredNow) {
    for (const CmSource& s : cmSources()) {
        SCOPED_TRACE(s.what);
        const QString payments = s.fonte.payments;
        const QStringList before = tied(s.fonte);
        const QString totalBefore = total(payments);

        // a movement being made on another workstation, not yet committed: the tie here cannot go on
        {
            db::Database outra;
            outra.Open(TModulo::connectParams(copy.mainPath()));
            db::Transaction other(&outra);
            db::Query link(&outra, &other);
            link.setSQL("update " + payments + " set CHMOVIMENTO = 900 where CODIGO = 1");
            link.ExecSQL();
            db::Transaction t(&Modulo->Conect);
            t.setLockTimeout(0);
            try {
                CommissionTies(t, s.fonte).tie(1, {s.open});
                ADD_FAILURE() << "tied while the payment was held";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
            }
            t.Rollback();
            other.Rollback();
        }
        // while a tie here is not yet committed, no movement can be made for the payment elsewhere
        {
            db::Transaction t(&Modulo->Conect);
            EXPECT_TRUE(CommissionTies(t, s.fonte).tie(1, {s.open}).isEmpty());
            db::Database outra;
            outra.Open(TModulo::connectParams(copy.mainPath()));
            db::Transaction other(&outra);
            other.setLockTimeout(0);
            db::Query link(&outra, &other);
            link.setSQL("update " + payments + " set CHMOVIMENTO = 900 where CODIGO = 1");
            try {
                link.ExecSQL();
                ADD_FAILURE() << "linked while a tie was under way";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
            }
            other.Rollback();
            t.Rollback();
        }
        EXPECT_EQ(tied(s.fonte), before);

        // the movement made and committed elsewhere: nothing is tied or released
        movementElsewhere(payments);
        db::Transaction t(&Modulo->Conect);
        const CommissionTies ties(t, s.fonte);
        EXPECT_THROW(ties.tie(1, {s.open}), CommissionTies::MovementMade);
        EXPECT_THROW(ties.release(1, s.tiedRow.toInt()), CommissionTies::MovementMade);
        EXPECT_THROW(ties.releaseAll(1), CommissionTies::MovementMade);
        t.Commit();
        EXPECT_EQ(tied(s.fonte), before);
        EXPECT_EQ(total(payments), totalBefore);
        exec("update " + payments + " set CHMOVIMENTO = null where CODIGO = 1");
        exec("delete from TBL_ITENS_MOV where CH_COD_MOVIMENTO = 900");
        exec("delete from TBL_MOVIMENTO where COD_MOVIMENTO = 900");
    }
}

// "Gera Mov." on another workstation while the picker is open here: the rows chosen are not tied, the
// payable keeps its value, and the payment is shown with its movement.
TEST_F(CmMovementTest, ATieAfterAnotherWorkstationsMovementIsRefused) {
    auto* func = open<TFCadComissaoFunc>([](TFCadComissaoFunc& f) { f.Cod_Registro = 1; });
    auto* vend = open<TFCadComissaoVend>([](TFCadComissaoVend& f) { f.Cod_Registro = 1; });
    const struct {
        const char* what;
        TFCadPagamentoComissao* editor;
        QPushButton* listar;
        const CommissionSource& fonte;
    } cases[] = {{"employee", func, func->sbListagemProd, CommissionSource::servFunc()},
                 {"sales page", vend, vend->sbListagemProd, CommissionSource::vendVendas()},
                 {"orders page", vend, vend->splistarcomissoesos, CommissionSource::vendOS()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString payments = c.fonte.payments;
        const QStringList before = tied(c.fonte);
        const QString totalBefore = total(payments);
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* p = qobject_cast<TFSelecComissao*>(w);
            ASSERT_NE(p, nullptr);
            movementElsewhere(payments);
            p->Grade->setFocus();
            p->Grade->setCurrentIndex(p->Grade->model()->index(0, 1));
            QTest::keyClick(p->Grade, Qt::Key_Space);
            QTest::mouseClick(p->spOk, Qt::LeftButton);
        });
        prompter.expect(TFCadPagamentoComissao::kComMovimentoAbrir);
        click(c.listar);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(tied(c.fonte), before);
        EXPECT_EQ(total(payments), totalBefore);
        EXPECT_EQ(c.editor->sbMovimento->text(), "Mov. 900");
        // the next listing is refused before the picker opens
        prompter.expect(TFCadPagamentoComissao::kComMovimentoAbrir);
        click(c.listar);
        exec("update " + payments + " set CHMOVIMENTO = null where CODIGO = 1");
        exec("delete from TBL_ITENS_MOV where CH_COD_MOVIMENTO = 900");
        exec("delete from TBL_MOVIMENTO where COD_MOVIMENTO = 900");
        c.editor->Rele_Documento();
    }
    func->close();
    vend->close();
}

TEST_F(CmMovementTest, TheSettledInstallmentsRefusalNamesThem) {
    EXPECT_EQ(TFCadPagamentoComissao::parcelasBaixadas({{2, 57}}),
              "Não é possível excluir as parcelas: a parcela 2 (Cód. Movimento 57) já foi baixada!");
    EXPECT_EQ(
        TFCadPagamentoComissao::parcelasBaixadas({{1, 56}, {2, 57}, {3, 58}}),
        "Não é possível excluir as parcelas: as parcelas 1 (Cód. Movimento 56), 2 (Cód. Movimento 57) e "
        "3 (Cód. Movimento 58) já foram baixadas!");
}

// "Excluir Parcelas" while an installment of the group is settled (here on another workstation after the
// installments were shown) is refused naming it, nothing is marked and the payment keeps its movement;
// once no installment is settled the whole group goes and the rows stay tied.
TEST_F(CmMovementTest, ExcluirParcelasIsRefusedWhileAnInstallmentIsSettled) {
    exec("update TBL_COMISSAOFUNC set CHCONDPAG = 3 where CODIGO = 1");
    exec("update TBL_COMISSAOVEND set CHCONDPAG = 3 where CODIGO = 1");
    auto* func = open<TFCadComissaoFunc>([](TFCadComissaoFunc& f) { f.Cod_Registro = 1; });
    auto* vend = open<TFCadComissaoVend>([](TFCadComissaoVend& f) { f.Cod_Registro = 1; });
    const struct {
        const char* what;
        TFCadPagamentoComissao* editor;
        QPushButton* apaga;
        int origem;
        QString payments;
        const CommissionSource& fonte;
    } cases[] = {
        {"employee", func, func->sbApagaParc, 8, "TBL_COMISSAOFUNC", CommissionSource::servFunc()},
        {"salesperson", vend, vend->sbApagaParc, 9, "TBL_COMISSAOVEND", CommissionSource::vendVendas()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int grupo = geraMovimento(c.editor->sbMovimento, c.origem);
        ASSERT_GT(grupo, 0);
        const QStringList gerado = installments(grupo);
        ASSERT_EQ(gerado.size(), 2);
        const QString link = QString("select CHMOVIMENTO, PAG from %1 where CODIGO = 1").arg(c.payments);
        ASSERT_EQ(rows(link), QStringList{QString::number(grupo) + "|N"});
        const int primeira = gerado.first().section('|', 1, 1).toInt();
        const QStringList before = tied(c.fonte);

        elsewhere({QString("update TBL_MOVIMENTO set BAIXA = 'S', DT_BAIXA = CURRENT_DATE where "
                           "COD_MOVIMENTO = %1")
                       .arg(primeira)});
        const QStringList baixada = installments(grupo);
        // refused before the question
        prompter.expect(TFCadPagamentoComissao::parcelasBaixadas({{1, primeira}}));
        click(c.apaga);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(installments(grupo), baixada) << "nothing marked";
        EXPECT_EQ(rows(link), QStringList{QString::number(grupo) + "|N"});
        EXPECT_EQ(c.editor->sbMovimento->text(), "Mov. " + QString::number(grupo));
        EXPECT_EQ(tied(c.fonte), before);

        // settlement undone: the whole group goes, the payment is free again and keeps its rows
        elsewhere({QString("update TBL_MOVIMENTO set BAIXA = 'N', DT_BAIXA = null where COD_MOVIMENTO = %1")
                       .arg(primeira)});
        prompter.expect(MovementHandOff::kQuestao, "Sim");
        click(c.apaga);
        for (const QString& parcela : installments(grupo))
            EXPECT_TRUE(parcela.endsWith("|N|S")) << parcela.toStdString();
        EXPECT_EQ(rows(link), QStringList{"|N"});
        EXPECT_EQ(c.editor->sbMovimento->text(), "Gera Mov.");
        EXPECT_EQ(tied(c.fonte), before);
    }
    func->close();
    vend->close();
}

// "Gera Mov." of a payment window left open while another workstation changed an order under its draft rows
// hands on the total stored when the movement is written, not the one on screen, and says so.
TEST_F(CmMovementTest, TheHandOffTakesThePaymentsTotalAsStoredWhenTheMovementIsWritten) {
    auto* func = open<TFCadComissaoFunc>([](TFCadComissaoFunc& f) { f.Cod_Registro = 1; });
    auto* vend = open<TFCadComissaoVend>([](TFCadComissaoVend& f) { f.Cod_Registro = 1; });
    // the salesperson payment's "Gera Mov." reads the payment again as it saves it: nothing to tell there
    const struct {
        const char* what;
        TFCadPagamentoComissao* editor;
        int origem;
        QString payments;
        bool avisa;
    } cases[] = {{"employee", func, 8, "TBL_COMISSAOFUNC", true},
                 {"salesperson", vend, 9, "TBL_COMISSAOVEND", false}};
    auto dinheiro = [](const QString& sql) {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        q.Open();
        return q.Fields(0).AsMoney();
    };
    QMap<QString, db::Money> mostrado;
    for (const auto& c : cases)
        mostrado[c.payments] = c.editor->Documento().FieldByName("VL_COMISSAO").AsMoney();
    // the order under both payments' draft rows doubles its service line on another workstation
    elsewhere({"update TBL_SERVICO set PRECO = 2 * PRECO where CODIGO = 14"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const db::Money gravado = dinheiro("select VL_COMISSAO from " + c.payments + " where CODIGO = 1");
        ASSERT_NE(gravado, mostrado[c.payments]) << "the order's change reaches the draft rows";
        EXPECT_EQ(c.editor->Documento().FieldByName("VL_COMISSAO").AsMoney(), mostrado[c.payments]);
        if (c.avisa) prompter.expect(entrega_movimento::totalAlterado(mostrado[c.payments], gravado));
        const int grupo = geraMovimento(c.editor->sbMovimento, c.origem);
        ASSERT_GT(grupo, 0);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(dinheiro(QString("select sum(VALOR_TOTAL) from TBL_MOVIMENTO where CH_MOV_PARC1 = %1 and "
                                   "coalesce(EXCLUSAO, 'N') <> 'S'")
                               .arg(grupo)),
                  gravado);
        EXPECT_EQ(scalar(QString("select CHMOVIMENTO from %1 where CODIGO = 1").arg(c.payments)).toInt(),
                  grupo);
        EXPECT_EQ(dinheiro("select VL_COMISSAO from " + c.payments + " where CODIGO = 1"), gravado);
    }
    func->close();
    vend->close();
}
