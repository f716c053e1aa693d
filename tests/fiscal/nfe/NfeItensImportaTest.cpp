#include "CadItenProdServNFeU.h"
#include "CadProdServNFeU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "ModalScript.h"
#include "NfeItens.h"
#include "OSFixture.h"
#include "OtherWorkstation.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

namespace {

// Order 1 with two part lines and a service line, goods entry 5 of supplier 2 with one line, and note 8001
// of the order awaiting validation; product 1 has no fiscal data, so its lines get no CFOP.
class NfeItImportaTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        setRights(TFCadProdServNFe::kScreen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA) VALUES (93, 'SEM SIGLA', ' ')");
        exec("UPDATE TBL_PRODUTO SET CHUNIDADE = 93 WHERE CODIGO = 1");
        order(1);
        exec(
            "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, INFADPROD) VALUES (1, 1, 1, 3, 3.33, "
            "'A')");
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 1, 1, 20)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP) VALUES (1, 1, 1)");
        exec("INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) VALUES "
             "(5, "
             "'V', 'N', 2, 1)");
        exec("INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, V01_INFADPROD) VALUES "
             "(1, 5, 1, 2, 4, 'ENTRADA')");
        exec("INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, TPNF_B11, CHCLIENTE, STATUS_NFE_CURTO, "
             "STATUS_NFE) "
             "VALUES (8001, 'O', 1, 1, 1, 'N', 'NFE AGUARDANDO VALIDACAO')");
    }
    void TearDown() override {
        janelas_.clear();
        OSTest::TearDown();
    }
    // The item window as the NF-e editor prepares it for an import, not shown.
    TFCadProdServNFe* janela(int origem) {
        auto* f = createForm<TFCadProdServNFe>(nullptr);
        f->Cod_NFe = 8001;
        f->Tipo_NF = 1;
        f->Destino_NFe = "DE";
        f->Ch_Origem = origem;
        janelas_.emplace_back(f);
        return f;
    }
    QStringList itens() {
        return rows("select coalesce(CHOS, 0), coalesce(CHVENDA, 0), QTD_COM_I10, VPROD_I11, UNIDADE_I09, "
                    "INFADPROD_V01 from TBL_NFE_PROD_SERV where CHNFE = 8001 order by CODIGO");
    }
    void outraEstacao(const QString& sql) { otherWorkstationExec(copy.mainPath(), sql); }
    // The item list of note 8001 with its first line opened in the detail, worked by `trabalho`.
    TFCadProdServNFe* detalhe(const std::function<void(TFCadItenProdServNFe*, TFCadProdServNFe*)>& trabalho) {
        TFCadProdServNFe* f =
            input::showForm<TFCadProdServNFe>([](TFCadProdServNFe& w) { w.Cod_NFe = 8001; });
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* d = qobject_cast<TFCadItenProdServNFe*>(w);
            ASSERT_TRUE(d);
            trabalho(d, f);
        });
        QTest::mouseClick(f->spEditar, Qt::LeftButton);
        return f;
    }
    std::vector<std::unique_ptr<TFCadProdServNFe>> janelas_;
};

} // namespace

// An order gives its parts only, with the order in CHOS; a second import doubles the lines.
TEST_F(NfeItImportaTest, AnOrderGivesItsPartsAndASecondImportDoublesThem) {
    QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
    const QStringList uma{"1|0|3|9,99|UN|A", "1|0|1|20|UN|"};
    EXPECT_EQ(itens(), uma);
    QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
    EXPECT_EQ(itens(), uma + uma);
    EXPECT_EQ(rows("select VPROD_W07 from TBL_NFE where CODIGO = 8001"), QStringList{"59,98"});
}

// A goods entry's key goes to CHVENDA, CHOS stays empty.
TEST_F(NfeItImportaTest, AGoodsEntryFillsChvenda) {
    QTest::mouseClick(janela(5)->sbIncluirProdCompra, Qt::LeftButton);
    EXPECT_EQ(itens(), QStringList{"0|5|2|8|UN|ENTRADA"});
}

// A note that left "N" and "G" takes no item: the import is refused with its state and writes nothing.
TEST_F(NfeItImportaTest, ANoteAwaitingAuthorisationRefusesItems) {
    exec(
        "UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'A', STATUS_NFE = 'NFE EM PROCESSAMENTO' WHERE CODIGO = 8001");
    prompter.expect(QString::fromUtf8("Itens da NFe não pode ser alterado, NFE EM PROCESSAMENTO !!!"));
    QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(itens().isEmpty());
}

// The list shows every line, those without a CFOP too, with the computed values.
TEST_F(NfeItImportaTest, LinesWithoutCfopAreListed) {
    QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
    TFCadProdServNFe* f = input::showForm<TFCadProdServNFe>([](TFCadProdServNFe& w) { w.Cod_NFe = 8001; });
    ASSERT_EQ(f->qryTabela.RecordCount(), 2);
    EXPECT_TRUE(f->qryTabela.FieldByName("CFOP").AsString().isEmpty());
    EXPECT_EQ(f->qryTabela.FieldByName("CVLTOTAL_SDESC").AsMoney(), *db::Money::fromStoredText("9,99"));
    EXPECT_EQ(f->GridItens->model()->columnCount(), 18);
    EXPECT_FALSE(f->spIncluir->isVisible());
    EXPECT_TRUE(f->spEditar->isVisible());
}

// The detail shows the ICMS panels of the line's CST; "Fechar" asks only after a change, and a line of a
// note no longer "N" or "G" is refused with the note's state and can then be cancelled.
TEST_F(NfeItImportaTest, DetailPanelsQuestionAndRefusal) {
    QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
    exec("UPDATE TBL_NFE_PROD_SERV SET CST_N12 = '20' WHERE CHNFE = 8001");
    TFCadProdServNFe* f = input::showForm<TFCadProdServNFe>([](TFCadProdServNFe& w) { w.Cod_NFe = 8001; });
    auto visiveis = [](TFCadItenProdServNFe* d) {
        QList<int> v;
        for (int i = 0; i < d->paineisIcms.size(); ++i)
            if (!d->paineisIcms[i]->isHidden()) v << i;
        return v;
    };
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* d = qobject_cast<TFCadItenProdServNFe*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(visiveis(d), (QList<int>{0, 1, 2}));
        f->qryTabela.FieldByName("CST_N12").setValue("00");
        EXPECT_EQ(visiveis(d), (QList<int>{0, 2}));
        f->qryTabela.FieldByName("CST_N12").setValue("41");
        EXPECT_TRUE(visiveis(d).isEmpty());
        f->qryTabela.Cancel();
        // closing without a change asks nothing
        QTest::mouseClick(d->spFechar, Qt::LeftButton);
    });
    QTest::mouseClick(f->spEditar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    exec(
        "UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'A', STATUS_NFE = 'NFE EM PROCESSAMENTO' WHERE CODIGO = 8001");
    script.then([&](QDialog* w) {
        auto* d = qobject_cast<TFCadItenProdServNFe*>(w);
        ASSERT_TRUE(d);
        d->mmInfAdicional->setFocus();
        QTest::keyClicks(d->mmInfAdicional, "X");
        prompter.expect(QString::fromUtf8("Deseja salvar as alterações?"), "Sim");
        prompter.expect(QString::fromUtf8("Itens da NFe não pode ser alterado, NFE EM PROCESSAMENTO !!!"));
        QTest::mouseClick(d->spFechar, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->spCancelar, Qt::LeftButton);
        QTest::mouseClick(d->spFechar, Qt::LeftButton);
    });
    QTest::mouseClick(f->spEditar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select INFADPROD_V01 from TBL_NFE_PROD_SERV where CHNFE = 8001 order by CODIGO"),
              (QStringList{"A", ""}));
}

// The item check reads the note with its row locked until the item is written, so the NF-e program cannot
// move the note on in between; a note authorised by another workstation while a line is open in the
// detail refuses the line's save.
TEST_F(NfeItImportaTest, ItemSaveReadsTheNoteUnderALock) {
    QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
    {
        db::Transaction t(&Modulo->Conect);
        EXPECT_EQ(NfeItens::recusa(t, 8001), QString());
        EXPECT_THROW(outraEstacao("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'G' WHERE CODIGO = 8001"),
                     db::DbError);
        t.Commit();
    }
    // A line saved from the detail leaves the note free once it is written.
    detalhe([&](TFCadItenProdServNFe* d, TFCadProdServNFe*) {
        d->mmInfAdicional->setFocus();
        QTest::keyClicks(d->mmInfAdicional, "Y");
        QTest::mouseClick(d->spSalvar, Qt::LeftButton);
        QTest::mouseClick(d->spFechar, Qt::LeftButton);
    });
    EXPECT_NO_THROW(outraEstacao("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'G' WHERE CODIGO = 8001"));

    detalhe([&](TFCadItenProdServNFe* d, TFCadProdServNFe* f) {
        d->mmInfAdicional->setFocus();
        QTest::keyClicks(d->mmInfAdicional, "X");
        outraEstacao(
            "UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'E', STATUS_NFE = 'AUTORIZADO O USO DA NF-E' WHERE "
            "CODIGO = 8001");
        prompter.expect(
            QString::fromUtf8("Itens da NFe não pode ser alterado, AUTORIZADO O USO DA NF-E !!!"));
        QTest::mouseClick(d->spSalvar, Qt::LeftButton);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        QTest::mouseClick(d->spCancelar, Qt::LeftButton);
        QTest::mouseClick(d->spFechar, Qt::LeftButton);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select INFADPROD_V01 from TBL_NFE_PROD_SERV where CHNFE = 8001 order by CODIGO"),
              (QStringList{"YA", ""}));
}

// The detail shows the ICMS base modes as the radio groups of their choices, the line's mode checked and
// not changeable there; a mode that does not apply (999) checks none.
TEST_F(NfeItImportaTest, BaseModesShowAsTheirChoices) {
    QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
    exec("UPDATE TBL_NFE_PROD_SERV SET CST_N12 = '00', MODBC_ICMS_N13 = 3, MODBST_ICMS_N18 = 999 "
         "WHERE CHNFE = 8001");
    detalhe([&](TFCadItenProdServNFe* d, TFCadProdServNFe* f) {
        auto* bc = d->findChild<ui::DbRadioGroup*>("MODBC_ICMS_N13");
        auto* st = d->findChild<ui::DbRadioGroup*>("MODBST_ICMS_N18");
        ASSERT_TRUE(bc && st);
        EXPECT_EQ(bc->title(), QString::fromUtf8("Modalidade de determinação da BC do ICMS"));
        EXPECT_EQ(bc->count(), 4);
        EXPECT_EQ(bc->item(3)->text(), QString::fromUtf8("3 - Valor da operação"));
        EXPECT_EQ(bc->itemIndex(), 3);
        EXPECT_FALSE(d->paineisIcms[0]->isHidden());
        EXPECT_EQ(st->count(), 6);
        EXPECT_EQ(st->itemIndex(), -1);
        QTest::mouseClick(bc->item(0), Qt::LeftButton);
        EXPECT_EQ(bc->itemIndex(), 3);
        EXPECT_EQ(f->qryTabela.FieldByName("MODBC_ICMS_N13").AsInteger(), 3);
        f->qryTabela.Cancel();
        QTest::mouseClick(d->spFechar, Qt::LeftButton);
    });
    EXPECT_EQ(prompter.pending(), 0);
}

// Items under CSOSN 201, 202 and 203 (ST on a Simples Nacional sale, 7% own rate, 40% margin) whose state
// row has no ST rate: the item window's import gives them an ST value of 0, never below, so the note's
// total stays its goods' value, and tells once which NCM and state lack the rate.
TEST_F(NfeItImportaTest, SimplesNacionalStWithoutARateNeverLowersTheNote) {
    exec("UPDATE TBL_CLIENTE SET TIPO_CONSUMIDORFINAL = 'N', ENDDEST_CODMUNICIPIO_E10 = '3550308' WHERE "
         "CODIGO = 1");
    exec("UPDATE TBL_NFE SET TIPO_SAIDA = 'V' WHERE CODIGO = 8001");
    exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (931, '87089990', 'PARTES')");
    exec(
        "INSERT INTO TBL_NF_GRUPOTRIB_ICMS (CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, "
        "CH_CFOP_S_DEST_I08, CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, CH_CFOP_E_FEST_I08, "
        "CH_CFOP_E_EXT_I08, CH_CST_N12, CH_CST_FE_N12, CH_CST_EX_N12, PICMS_N16, PICMS_FE_N16, PICMS_EX_N16, "
        "MODBST_ICMS_N18, MODBST_ICMS_FE_N18, MODBST_ICMS_EX_N18) SELECT 931, 'SIMPLES ST', 'E', "
        "MIN(O.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), "
        "MIN(N.CODIGO), MIN(S.CODIGO), MIN(S.CODIGO), MIN(S.CODIGO), 7, 7, 7, '4', '4', '4' FROM "
        "TBL_NF_ORIGEM_MERCADORIA O, TBL_NATUREZA_OP N, TBL_SITUACAO_TRIB S WHERE S.IMP_TRIBUTACAO = "
        "'ICMS_CSOSN'");
    exec("INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO, IVA_N19, "
         "ALIQUOTA_ICMS_INTERNO_DESTINO, CH_GRUPOTRIBICMS_ST) VALUES (931, 'SP', 40, 0, 931)");
    exec("UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 931 WHERE CODIGO = 1");
    const QString aviso = QString::fromUtf8("Sem alíquota do ICMS ST no cadastro do NCM/SH para o estado de "
                                            "destino:\nNCM/SH 87089990 - UF SP\nO valor do ICMS ST desses "
                                            "itens ficou 0,00.");
    for (const char* csosn : {"201", "202", "203"}) {
        SCOPED_TRACE(csosn);
        const QString cst =
            QString(
                "(SELECT CODIGO FROM TBL_SITUACAO_TRIB WHERE CST = '%1' AND IMP_TRIBUTACAO = 'ICMS_CSOSN')")
                .arg(csosn);
        exec(QString(
                 "UPDATE TBL_NF_GRUPOTRIB_ICMS SET CH_CST_N12 = %1, CH_CST_FE_N12 = %1, CH_CST_EX_N12 = %1 "
                 "WHERE CODIGO = 931")
                 .arg(cst));
        exec("DELETE FROM TBL_NFE_PROD_SERV WHERE CHNFE = 8001");
        prompter.expect(aviso);
        QTest::mouseClick(janela(1)->sbIncluirProdOS, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        // Bases R(9,99 x 1,4) and R(20 x 1,4); what the own 7% paid is not given back.
        EXPECT_EQ(rows("select CST_N12, VBCST_ICMS_N21, PICMSST_ICMS_N22, VICMSST_ICMS_N23 from "
                       "TBL_NFE_PROD_SERV where CHNFE = 8001 order by CODIGO"),
                  (QStringList{QString(csosn) + "|13,99|0|0", QString(csosn) + "|28|0|0"}));
        EXPECT_EQ(rows("select VPROD_W07, VST_ICMS_W06, VNF_W16 from TBL_NFE where CODIGO = 8001"),
                  QStringList{"29,99|0|29,99"});
    }
}
