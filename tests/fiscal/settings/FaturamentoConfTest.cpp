#include "ConfFaturamentoU.h"
#include "NotaImpressaFixture.h"
#include "RadioChoice.h"
#include "RegistraFiscalU.h"
#include "RightsCases.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

class NotaImpConfTest : public NotaImpTest {
protected:
    void SetUp() override {
        NotaImpTest::SetUp();
        Registra_Fiscal();
        setRights(TFConfFaturamento::kScreen, "X", "X", "X", "X");
    }
    TFConfFaturamento* abre() { return input::showForm<TFConfFaturamento>(); }
    void ok(TFConfFaturamento* f) {
        prompter.expect("Alterações feitas com sucesso!");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_FALSE(f->isVisible());
    }
    int itens() { return scalar("SELECT COUNT(*) FROM TBL_CONFIG").toInt(); }
};

// Only the receipt page is shown; the first "OK" stores the receipt lines and creates every missing item
// of the hidden pages with the dialog's default.
TEST_F(NotaImpConfTest, FirstOkCreatesTheMissingItemsWithTheirDefaults) {
    config("MSG_REC_1", "OBRIGADO PELA PREFERENCIA");
    auto* f = abre();
    ASSERT_TRUE(f->isVisible());
    for (int i = 0; i < f->pcPaginas->count(); ++i)
        EXPECT_EQ(f->pcPaginas->isTabVisible(i), f->pcPaginas->widget(i) == f->tsRecibo) << i;
    EXPECT_EQ(f->pcPaginas->tabText(f->pcPaginas->indexOf(f->tsRecibo)), "  Recibo  ");
    EXPECT_EQ(f->edMsgRec[0]->text(), "OBRIGADO PELA PREFERENCIA");
    input::retype(f->edMsgRec[1], "Volte sempre, \"amigo\" d'água");
    ok(f);

    struct Esperado {
        const char* item;
        const char* valor;
    };
    const Esperado esperados[] = {
        {"PROX_NF_PROD", "1"},
        {"PROX_FORM_PROD", "1"},
        {"PROX_NF_SERV", "1"},
        {"PROX_FORM_SERV", "1"},
        {"PROX_NF_AMBOS", "1"},
        {"PROX_FORM_AMBOS", "1"},
        {"QTD_LINHA_PROD", "0"},
        {"QTD_LINHA_SERV", "0"},
        {"QTD_LINHA_AMBOS_PROD", "0"},
        {"QTD_LINHA_AMBOS_SERV", "0"},
        {"TOTALIZADO_NF", "TODAS"},
        {"IMP_MSG1_NF_PADRAO", "N"},
        {"SUGERIR_CFOP", "N"},
        {"LAYOUT_NF", "Padrão"},
        {"MODELO_NF_AMBOS", "Modelo 1"},
        {"LAYOUT_REC", "Padrão"},
        {"LOCAL_PAG_BOL", "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
        {"TIPO_BOL", ""},
        {"BANCO_BOL", "0"},
        {"ACEITE_BOL", "N"},
        {"PORC_ISS", "0"},
        {"IRRF_NF", "0"},
        {"MSG_REC_1", "OBRIGADO PELA PREFERENCIA"},
        {"MSG_REC_2", "Volte sempre, \"amigo\" d'água"},
    };
    for (const Esperado& e : esperados)
        EXPECT_EQ(item(e.item), e.valor) << e.item;
    // No type chosen: nothing written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TIPO_NF_PADRAO'").toInt(), 0);
}

// Combos select the entry equal to the stored text or none; the freight option shares ESPECIE_NF.
TEST_F(NotaImpConfTest, CombosAndTheFreightOptionFollowTheStoredText) {
    config("MODELO_NF_AMBOS", "Modelo 9");
    config("LAYOUT_NF", "Padrão 1");
    config("ESPECIE_NF", "2");
    config("TOTALIZADO_NF", "ULTIMA");
    config("TIPO_NF_PADRAO", "S");
    config("IMP_MSG3_NF_PADRAO", "S");
    auto* f = abre();
    EXPECT_EQ(f->cbModeloNf->currentIndex(), -1);
    EXPECT_EQ(f->cbLayoutNf->currentText(), "Padrão 1");
    EXPECT_EQ(f->edEspecie->text(), "2");
    EXPECT_EQ(f->rgFrete->index(), 1);
    EXPECT_EQ(f->rgTotalizado->index(), 1);
    EXPECT_EQ(f->rgTipoPadrao->index(), 1);
    EXPECT_EQ(f->rgImpMsg[2]->index(), 0);
    EXPECT_EQ(f->rgImpMsg[1]->index(), 1);
    EXPECT_EQ(f->cbTipoBol->currentIndex(), -1);
    ok(f);
    EXPECT_EQ(item("MODELO_NF_AMBOS"), "");
    EXPECT_EQ(item("ESPECIE_NF"), "2");
    EXPECT_EQ(item("LAYOUT_NF"), "Padrão 1");
    EXPECT_EQ(item("TOTALIZADO_NF"), "ULTIMA");
    EXPECT_EQ(item("TIPO_NF_PADRAO"), "S");
    EXPECT_EQ(item("IMP_MSG3_NF_PADRAO"), "S");
}

// "OK" rewrites the settings: without the modify right on the screen nothing is written and the dialog
// stays open.
TEST_F(NotaImpConfTest, OkAsksTheModifyRightBeforeAnythingIsWritten) {
    for (const RightsCase& c : rightsCases(db::WriteKind::Modify)) {
        SCOPED_TRACE(c.caso);
        setRights(TFConfFaturamento::kScreen, "X", c.inclui, c.modifica, c.exclui);
        config("MSG_REC_1", "ANTES");
        const int antes = itens();
        QPointer<TFConfFaturamento> f = abre();
        input::retype(f->edMsgRec[0], "DEPOIS");
        if (c.feito) {
            ok(f);
            EXPECT_GT(itens(), antes);
        } else {
            prompter.expect("Usuário sem acesso de \"Alteração\" nesta tela!");
            QTest::mouseClick(f->spOk, Qt::LeftButton);
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(itens(), antes);
        }
        EXPECT_EQ(item("MSG_REC_1"), c.feito ? "DEPOIS" : "ANTES");
        delete f.data();
    }
}

// A failed write leaves every item as it was and the dialog open with what was typed.
TEST_F(NotaImpConfTest, FailedWriteWritesNothing) {
    exec("CREATE EXCEPTION E_NOTAIMP_FALHA 'Falha de gravação simulada'");
    exec("CREATE TRIGGER TBL_CONFIG_NOTAIMP FOR TBL_CONFIG ACTIVE BEFORE INSERT OR UPDATE POSITION 5 AS "
         "BEGIN IF (NEW.ITEM_CONFIG = 'JURO_BOL') THEN EXCEPTION E_NOTAIMP_FALHA; END");
    config("MSG_REC_1", "ANTES");
    const int antes = itens();
    auto* f = abre();
    input::retype(f->edMsgRec[0], "DEPOIS");
    prompter.expect("Falha de gravação simulada");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(itens(), antes);
    EXPECT_EQ(item("MSG_REC_1"), "ANTES");
    EXPECT_EQ(f->edMsgRec[0]->text(), "DEPOIS");

    exec("DROP TRIGGER TBL_CONFIG_NOTAIMP");
    ok(f);
    EXPECT_EQ(item("MSG_REC_1"), "DEPOIS");
    EXPECT_EQ(item("JURO_BOL"), "");
}

// The ISS rate is kept by the general settings too: "OK" here writes back what it read and never undoes
// a change made elsewhere while the dialog was open; the counters the allocation advanced stay too.
TEST_F(NotaImpConfTest, ItemsChangedElsewhereSurviveOk) {
    config("PORC_ISS", "5");
    config("PROX_NF_PROD", "10");
    auto* f = abre();
    EXPECT_EQ(f->edIss->text(), "5");
    EXPECT_EQ(f->edProxNfProd->text(), "10");
    ok(f);
    EXPECT_EQ(item("PORC_ISS"), "5");

    f = abre();
    config("PORC_ISS", "2,5");
    config("PROX_NF_PROD", "11");
    ok(f);
    EXPECT_EQ(item("PORC_ISS"), "2,5");
    EXPECT_EQ(item("PROX_NF_PROD"), "11");
}
