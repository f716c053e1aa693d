#include "CadOSU.h"
#include "DatabaseRefusal.h"
#include "DbError.h"
#include "ModuloU.h"
#include "MovimentoFixture.h"
#include "OtherWorkstation.h"
#include "OwnLockFolder.h"
#include "WhileShown.h"

#include <QProcess>

// A document's hand-off to the movement editor: the header, its item, the condition's installments and
// the document's link are committed together, once.
class MovimentoEntregaTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
        FormRegistry::add<TFCadOS>();
        for (int screen : {6, 22, 112, 113, 194, 234})
            setRights(screen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC-1234', "
             "1, 'FIAT', 'UNO')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)");
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    // Order `codigo` of contact 1 worth 300,00, billed 01/03/2024 on condition 4 (30/60/90 days).
    void ordem(int codigo) {
        exec(
            QString("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, "
                    "VL_DESC, PERC_DESC, DT_FATURAMENTO) VALUES (%1, 1, 1, 4, 'N', 'N', 'V', 0, 0, "
                    "'2024-03-01')")
                .arg(codigo));
        exec(
            QString("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (%1, 1, 1, 300)").arg(codigo));
    }
    // The editor's fields as the order's "Gera Mov." writes them.
    static QList<std::pair<const char*, QVariant>> campos(int ordem, const QString& valor = "300,00",
                                                          int condicao = 4) {
        return {{"Tipo_DC", "C"},
                {"Num_Doc", "OS-" + QString::number(ordem)},
                {"Historico", "Entrada O.S. Nº. " + QString::number(ordem)},
                {"Valor", QVariant::fromValue(*db::Money::fromStoredText(valor))},
                {"Dt_Faturamento", QDate(2024, 3, 1)},
                {"Cod_Contato", 1},
                {"Cod_CondPag", condicao},
                {"Origem", 1},
                {"Ch_Origem", ordem}};
    }
    // The order's hand-off as another workstation sees it: the order's link, then each movement of the
    // order with its group, installment, total and live items.
    QStringList entrega(int ordem) {
        return QStringList{QString("link %1").arg(
                   scalar(QString("select coalesce(CHCOD_MOVIMENTO, 0) from TBL_OS where CODIGO = %1")
                              .arg(ordem))
                       .toInt())} +
               rows(
                   QString("select M.CH_MOV_PARC1, M.PARCELA, M.VALOR_TOTAL, (select count(*) from "
                           "TBL_ITENS_MOV I where I.CH_COD_MOVIMENTO = M.COD_MOVIMENTO and I.EXCLUSAO = 'N') "
                           "from TBL_MOVIMENTO M where M.ORIGEM = 1 and M.CH_ORIGEM = %1 order by M.PARCELA")
                       .arg(ordem));
    }
    // The whole hand-off of a 300,00 order on condition 4, or none of it.
    QStringList inteira(int ordem, int grupo) {
        const QString g = QString::number(grupo);
        return {"link " + g, g + "|1|99,99|1", g + "|2|99,99|1", g + "|3|100,02|1"};
    }
    static QStringList nenhuma() { return {"link 0"}; }
    int grupoDa(int ordem) {
        return scalar(QString("select coalesce(CHCOD_MOVIMENTO, 0) from TBL_OS where CODIGO = %1").arg(ordem))
            .toInt();
    }
    // "Gera Mov." of the order pressed in its window; the movement editor shown is closed.
    void geraMov(int ordem) {
        auto* os = openEditor<TFCadOS>(false, ordem);
        ModalScript script;
        script.then([](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QTest::mouseClick(os->sbMovimento, Qt::LeftButton);
        os->close();
    }
    void semContaPadrao() { exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'CONTA_PD_OS_INDIV'"); }

    struct Filho {
        bool morto = false;
        int saida = 0;
        QString texto;
    };
    // The hand-off run in a process of its own; the database must not be attached here meanwhile.
    Filho filho(const QStringList& args) {
        QProcess p;
        const OwnLockFolder locks;
        locks.give(p);
        p.start(VELK_HANDOFF_CHILD, QStringList{copy.mainPath(), copy.folder()} + args);
        if (!p.waitForFinished(60000)) p.kill();
        return {p.exitStatus() == QProcess::CrashExit, p.exitCode(),
                QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
    }
    void solta() {
        Modulo->Conect.Close();
        Modulo->ConectCEP.Close();
    }
    void reata() {
        Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
        Modulo->ConectCEP.Open(TModulo::connectParams(copy.cepPath()));
    }
};

// "Gera Mov." killed at points spread over the hand-off, at the moment its first row could be seen, and
// inside the items dialog before and after its item: each order holds the whole hand-off or none of it,
// and one left with none is handed off again.
TEST_F(MovimentoEntregaTest, AKillAnywhereInGeraMovLeavesTheWholeHandOffOrNone) {
    const QList<int> ordens = {60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
    for (int o : ordens)
        ordem(o);
    solta();
    const Filho medida = filho({"60", "inteira"});
    ASSERT_EQ(medida.saida, 3) << medida.texto.toStdString();
    const qint64 duracao = medida.texto.section('\n', 0, 0).trimmed().toLongLong();
    ASSERT_GT(duracao, 0) << medida.texto.toStdString();
    int mortos = 0;
    for (int k = 1; k <= 6; ++k) {
        const Filho f = filho({QString::number(60 + k), "atraso", QString::number(duracao * k / 7)});
        EXPECT_TRUE(f.morto || f.saida == 3) << f.texto.toStdString();
        mortos += f.morto;
    }
    const Filho visivel = filho({"67", "visivel"});
    EXPECT_TRUE(visivel.morto) << visivel.texto.toStdString();
    reata();
    semContaPadrao();
    solta();
    for (const auto& [o, modo] : {std::pair{68, "dialogo"}, std::pair{69, "item"}}) {
        const Filho f = filho({QString::number(o), modo, "31"});
        EXPECT_TRUE(f.morto) << modo << " " << f.texto.toStdString();
    }
    reata();

    for (int o : ordens) {
        SCOPED_TRACE(o);
        const int grupo = grupoDa(o);
        EXPECT_EQ(entrega(o), grupo ? inteira(o, grupo) : nenhuma());
    }
    EXPECT_EQ(entrega(60), inteira(60, grupoDa(60)));
    EXPECT_EQ(entrega(68), nenhuma()) << "killed in the items dialog";
    EXPECT_EQ(entrega(69), nenhuma()) << "killed after the item, before the installments";

    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_OS_INDIV', '31')");
    geraMov(69);
    EXPECT_EQ(entrega(69), inteira(69, grupoDa(69)));
    RecordProperty("killed_midway", mortos);
}

// Without a default account the items dialog waits for the user before anything is written: meanwhile no
// other workstation sees a part of the hand-off; closing the dialog without an item saves nothing, and the
// save after it runs the dialog again, whose "Salvar" takes the item, and writes the whole.
TEST_F(MovimentoEntregaTest, TheItemsDialogComesBeforeTheHandOffIsWrittenAndItsItemIsWrittenWithIt) {
    ordem(70);
    semContaPadrao();
    auto* e = createForm<TFCadMovimento>(nullptr);
    for (const auto& [nome, valor] : campos(70))
        e->setProperty(nome, valor);
    e->Inclusao = true;
    ModalScript script;
    prompter.expect(TFCadMovimento::Msg_Sem_Conta_Padrao).expect(TFCadMovimento::Msg_Entrega_Sem_Item);
    script.then([&](QDialog* w) {
        auto* d = active<TFCadAuxItensMov>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->edValor->text(), "300,00");
        EXPECT_EQ(entrega(70), nenhuma());
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    e->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Insert)) << "the movement waits unsaved";
    EXPECT_EQ(e->qryTabela.FieldByName("NUM_DOC").AsString(), "OS-70");
    EXPECT_EQ(entrega(70), nenhuma());
    EXPECT_EQ(count("TBL_MOVIMENTO", "1 = 1"), 0);

    prompter.expect(TFCadMovimento::Msg_Sem_Conta_Padrao);
    script.then([&](QDialog* w) {
        auto* d = active<TFCadAuxItensMov>(w);
        ASSERT_NE(d, nullptr);
        digitaItem(d, "SERVICOS", "300");
        EXPECT_FALSE(d->isVisible()) << "the hand-off's one item closes the dialog";
        EXPECT_EQ(entrega(70), nenhuma()) << "the item waits for the rest";
    });
    QApplication::setActiveWindow(e);
    ctrl(e, Qt::Key_S);
    const int grupo = e->keyField().AsInteger();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
    EXPECT_EQ(entrega(70), inteira(70, grupo));
    EXPECT_EQ(rows(QString("select distinct CH_COD_CONTA from TBL_ITENS_MOV I join TBL_MOVIMENTO M on "
                           "(M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO) where M.CH_MOV_PARC1 = %1")
                       .arg(grupo)),
              QStringList{"31"});
    EXPECT_EQ(prompter.pending(), 0);
    e->close();
}

// While the hand-off waits for the user (the items dialog without a default account, a refused generation's
// message) another workstation saves the order at once: nothing of the hand-off holds the order's row then.
TEST_F(MovimentoEntregaTest, AnotherWorkstationSavesTheOrderWhileTheHandOffWaitsForTheUser) {
    ordem(74);
    ordem(75);
    auto outraEstacaoSalva = [this](int ordem) {
        try {
            otherWorkstationExec(
                copy.mainPath(),
                QString("UPDATE TBL_OS SET OBS = 'SALVA NA OUTRA ESTACAO' WHERE CODIGO = %1").arg(ordem));
        } catch (const db::DbError& e) {
            ADD_FAILURE() << "the order's row is held: " << e.message().toStdString();
        }
    };
    // order 74 without a default account: the items dialog
    semContaPadrao();
    auto* e = createForm<TFCadMovimento>(nullptr);
    for (const auto& [nome, valor] : campos(74))
        e->setProperty(nome, valor);
    e->Inclusao = true;
    ModalScript script;
    prompter.expect(TFCadMovimento::Msg_Sem_Conta_Padrao);
    script.then([&](QDialog* w) {
        auto* d = active<TFCadAuxItensMov>(w);
        ASSERT_NE(d, nullptr);
        outraEstacaoSalva(74);
        digitaItem(d, "SERVICOS", "300");
    });
    e->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(entrega(74), inteira(74, e->keyField().AsInteger()));
    e->close();
    // order 75 of 0,02 on three terms: the generation's refusal
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_OS_INDIV', '31')");
    WhileShown outra(GeraParcelas::msgNaoComporta(3), [&] { outraEstacaoSalva(75); });
    prompter.expect(GeraParcelas::msgNaoComporta(3));
    abre(pedido(true, 0, campos(75, "0,02")), [&](TFCadMovimento* m) {
        EXPECT_EQ(int(m->qryTabela.State()), int(db::DataSetState::Insert));
        prompter.expect("Deseja Salvar as alterações?", "Não");
        QTest::keyClick(m, Qt::Key_Escape);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(entrega(75), nenhuma());
    EXPECT_EQ(rows("select CODIGO, OBS from TBL_OS where CODIGO in (74, 75) order by 1"),
              (QStringList{"74|SALVA NA OUTRA ESTACAO", "75|SALVA NA OUTRA ESTACAO"}));
}

// Installments refused after the header was posted leave nothing written and the movement waiting on
// screen; with the condition mended its save writes the whole.
TEST_F(MovimentoEntregaTest, ARefusedGenerationWritesNothingAndTheMendedSaveWritesTheWhole) {
    ordem(71);
    prompter.expect(GeraParcelas::msgNaoComporta(3));
    const EditorResult r = abre(pedido(true, 0, campos(71, "0,02")), [&](TFCadMovimento* e) {
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Insert));
        EXPECT_EQ(entrega(71), nenhuma());
        EXPECT_EQ(e->qryItensMov.RecordCount(), 0);
        // "A VISTA" splits nothing
        e->edCondPag->edLookup->setFocus();
        e->edCondPag->edLookup->selectAll();
        QTest::keyClicks(e->edCondPag->edLookup, "A VISTA");
        e->edNumDoc->setFocus();
        ctrl(e, Qt::Key_S);
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Browse));
        QTest::keyClick(e, Qt::Key_Escape);
    });
    const int grupo = r.savedKey.toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(entrega(71), (QStringList{QString("link %1").arg(grupo), QString("%1|1|0,02|1").arg(grupo)}));
}

// A header the database refused at opening (no default invoice type) waits on screen; once the user
// chose the invoice type its save writes the item and the installments with it.
TEST_F(MovimentoEntregaTest, AHeaderRefusedAtOpeningGetsItsItemAndInstallmentsWithItsSave) {
    ordem(73);
    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TIPO_FAT_PD'");
    // no invoice type 0: the database refuses the header
    prompter.expect(DatabaseRefusal::kReferenciaExcluida);
    const EditorResult r = abre(pedido(true, 0, campos(73)), [&](TFCadMovimento* e) {
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Insert));
        EXPECT_EQ(entrega(73), nenhuma());
        auto* tipo = e->findChild<TLookupField*>("edTipoFatura");
        ASSERT_NE(tipo, nullptr);
        tipo->edLookup->setFocus();
        QTest::keyClicks(tipo->edLookup, "DINHEIRO");
        e->edNumDoc->setFocus();
        ctrl(e, Qt::Key_S);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    const int grupo = r.savedKey.toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(entrega(73), inteira(73, grupo));
    EXPECT_EQ(
        scalar(QString("select CH_COD_TIPO_FATURA from TBL_MOVIMENTO where COD_MOVIMENTO = %1").arg(grupo))
            .toInt(),
        2);
}
