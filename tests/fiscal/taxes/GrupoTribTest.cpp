/*
 * Drives the ICMS, PIS/COFINS and IPI tax-group windows with simulated typing, clicks and
 * shortcuts, and checks which panels show, which columns become required and what reaches the
 * tables. The regime is written to the settings row before an ICMS editor is opened, since it
 * decides the codes offered there. Choosing a code in a page's box then sets that page's panels
 * and required columns, and Ctrl+S tries to save. Expected messages are given to the prompter
 * before the action that raises them. Results are read back with SQL or from the window's own
 * query.
 */
#include "CadGrupoTribIcmsU.h"
#include "CadGrupoTribIpiU.h"
#include "CadGrupoTribPiscofinsU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "DbRadioGroup.h"
#include "LtGrupoTribIpiU.h"
#include "ModalScript.h"
#include "RegistraFiscalU.h"
#include "RegistriesFixture.h"
#include "WindowInput.h"

#include "GeralU.h"
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// The tax-group windows, registered as the program registers them, with every right.
class GrupoTribTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        Registra_Fiscal();
        for (int screen : {248, 249, 250, 251, 252, 253})
            setRights(screen, "X", "X", "X", "X");
    }
    // An empty string is written as NULL, any other value as a quoted code, so regime("1") stores
    // '1'. The tests call it before openEditor and open a new editor for each regime.
    void regime(const QString& crt) {
        exec("UPDATE TBL_NF_CONFIG SET CODREGIME_TRIB_C21 = " +
             (crt.isEmpty() ? QString("NULL") : "'" + crt + "'") + " WHERE CODIGO = 1");
    }
    // The codes a CST box offers.
    static QStringList codigos(ui::DbLookupCombo* box) {
        QStringList out;
        // The text before the first " - " is the code; an entry without that separator comes back
        // whole.
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i).section(" - ", 0, 0);
        return out;
    }
    // Chooses the entry of a box whose text starts with `codigo`, as a user picking it in the list.
    static void escolhe(ui::DbLookupCombo* box, const QString& codigo) {
        box->setFocus();
        int at = -1;
        // The search stops at the first match. The " - " added to the code keeps "10" from
        // matching an entry such as "101 - ...".
        for (int i = 0; i < box->count() && at < 0; ++i)
            if (box->itemText(i).startsWith(codigo + " - ")) at = i;
        // A fatal assertion leaves only this helper, so the calling test goes on with the choice
        // not made.
        ASSERT_GE(at, 0) << codigo.toStdString();
        box->setCurrentIndex(at);
        // In Qt, setCurrentIndex does not emit activated, which is kept for a user's choice, so
        // the signal is sent by hand for the handlers that listen to it.
        emit box->activated(at);
        ASSERT_TRUE(box->currentText().startsWith(codigo + " - ")) << box->currentText().toStdString();
    }
    // isHidden looks at the panel's own flag, so a panel on a tab page that is not in front still
    // counts as shown, where isVisible would give false. A column with no "pn" panel gives false
    // as well.
    static bool mostra(QWidget* f, const QString& coluna) {
        auto* w = f->findChild<QWidget*>("pn" + coluna);
        return w && !w->isHidden();
    }
    QString natureza(const char* cfop) {
        return scalar(QString("select CODIGO from TBL_NATUREZA_OP where CFOP = '%1'").arg(cfop)).toString();
    }
    // The tax is part of the search because the same number serves several taxes: both the ICMS
    // and the IPI boxes offer a "50".
    QString cst(const char* codigo, const char* imposto) {
        return scalar(
                   QString("select CODIGO from TBL_SITUACAO_TRIB where CST = '%1' and IMP_TRIBUTACAO = '%2'")
                       .arg(codigo, imposto))
            .toString();
    }
    // What the header and the CFOP boxes need, set on the record.
    void preencheCabecalho(TFCadGrupoTribIcms* f) {
        input::retype(f->edDescricao, "GRUPO TESTE");
        QRadioButton* envio = f->rgTipoGrupo->item(0);
        // The click lands near the left edge at mid height, on the radio button's indicator, as
        // the middle of a wide widget may lie beyond its label.
        QTest::mouseClick(envio, Qt::LeftButton, {}, QPoint(8, envio->height() / 2));
        f->qryTabela.FieldByName("CH_ORIGEM_MERCADORIA_N11")
            .setValue(scalar("select CODIGO from TBL_NF_ORIGEM_MERCADORIA where NUMERO = '0'"));
        // Paired by index with the CFOPs below: CH_CFOP_S_DEST_I08 gets the key of 5102 and
        // CH_CFOP_E_EXT_I08 that of 3102. The fields hold keys, not the CFOP text.
        const char* colunas[] = {"CH_CFOP_S_DEST_I08", "CH_CFOP_S_FEST_I08", "CH_CFOP_S_EXT_I08",
                                 "CH_CFOP_E_DEST_I08", "CH_CFOP_E_FEST_I08", "CH_CFOP_E_EXT_I08"};
        const char* cfops[] = {"5102", "6102", "7102", "1102", "2102", "3102"};
        for (int i = 0; i < 6; ++i)
            f->qryTabela.FieldByName(colunas[i]).setValue(natureza(cfops[i]));
    }
};

TEST_F(GrupoTribTest, TheRegimeChoosesCsosnsOrCstsAndNoRegimeIsTold) {
    regime("1");
    auto* f = openEditor<TFCadGrupoTribIcms>(true);
    for (const auto& p : f->paginas)
        EXPECT_EQ(codigos(p.caixaCst),
                  (QStringList{"101", "102", "103", "201", "202", "203", "300", "400", "500"}));
    delete f;
    regime("3");
    f = openEditor<TFCadGrupoTribIcms>(true);
    EXPECT_EQ(codigos(f->paginas[2].caixaCst),
              (QStringList{"00", "10", "20", "30", "40", "41", "50", "51", "60", "70"}));
    delete f;
    regime("");
    // Announced before the window is built because the message comes up while it opens; pending()
    // at 0 afterwards shows that it did.
    prompter.expect(TFCadGrupoTribIcms::kSemRegime);
    f = openEditor<TFCadGrupoTribIcms>(true);
    EXPECT_EQ(f->paginas[0].caixaCst->count(), 0);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

TEST_F(GrupoTribTest, EachPageFollowsItsOwnCstAndAnEmptyReductionIsRefused) {
    regime("3");
    auto* f = openEditor<TFCadGrupoTribIcms>(true);
    for (const char* c : {"MODBC_ICMS_N13", "PICMS_N16", "PREDBC_ICMS_N14", "PCREDSN_ICMS_N29"})
        EXPECT_FALSE(mostra(f, c)) << "a new group shows no in-state panel: " << c;
    preencheCabecalho(f);
    // Code 20 reduces the base of the ICMS itself and has no ST, so the three own-tax panels show
    // and the four ST ones stay hidden.
    escolhe(f->paginas[0].caixaCst, "20");
    for (const char* c : {"MODBC_ICMS_N13", "PREDBC_ICMS_N14", "PICMS_N16"})
        EXPECT_TRUE(mostra(f, c)) << c;
    for (const char* c : {"MODBST_ICMS_N18", "PREDBCST_ICMS_N20", "PMVAST_ICMS_N19", "PICMSST_ICMS_N22"})
        EXPECT_FALSE(mostra(f, c)) << c;
    // The page is brought to the front first, so that its box is visible and can take the focus.
    f->PageControl1->setCurrentIndex(1);
    escolhe(f->paginas[1].caixaCst, "70");
    for (const char* c : {"MODBC_ICMS_FE_N13", "PREDBC_ICMS_FE_N14", "PICMS_FE_N16", "MODBST_ICMS_FE_N18",
                          "PREDBCST_ICMS_FE_N20"}) {
        EXPECT_TRUE(mostra(f, c)) << c;
        EXPECT_TRUE(f->qryTabela.FieldByName(c).Required) << c;
    }
    // The in-state page keeps what its own code asked for.
    EXPECT_TRUE(f->qryTabela.FieldByName("PREDBC_ICMS_N14").Required);
    EXPECT_FALSE(f->qryTabela.FieldByName("MODBST_ICMS_N18").Required);
    EXPECT_TRUE(mostra(f, "PREDBC_ICMS_N14"));
    EXPECT_FALSE(mostra(f, "MODBST_ICMS_N18"));
    f->PageControl1->setCurrentIndex(2);
    // Code 41 asks for nothing, so the page for abroad cannot hold up the save below.
    escolhe(f->paginas[2].caixaCst, "41");
    f->PageControl1->setCurrentIndex(0);
    // Mode and rate are filled in, which leaves the reduction as the one empty required column of
    // the in-state page. The out-of-state page has empty required columns too, yet the prompt must
    // name the in-state one.
    f->qryTabela.FieldByName("MODBC_ICMS_N13").setValue("3");
    input::retype(f->findChild<QLineEdit*>("PICMS_N16"), "18");
    prompter.expect("O campo \"PREDBC_ICMS_N14\" é de preenchimento obrigatório!");
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_NF_GRUPOTRIB_ICMS").toInt(), 0);
    delete f;
}

TEST_F(GrupoTribTest, TheOtherStateRateOfACsosnWithStStaysWhenAbroadChanges) {
    regime("1");
    auto* f = openEditor<TFCadGrupoTribIcms>(true);
    preencheCabecalho(f);
    f->PageControl1->setCurrentIndex(1);
    escolhe(f->paginas[1].caixaCst, "202");
    EXPECT_TRUE(mostra(f, "ALIQUOTA_ICMS_PARA_OUTRAUF"));
    EXPECT_TRUE(mostra(f, "MODBST_ICMS_FE_N18"));
    f->PageControl1->setCurrentIndex(2);
    // Code 102 shows no panels of its own; choosing it must not hide the other-state rate that 202
    // brought up on the second page.
    escolhe(f->paginas[2].caixaCst, "102");
    f->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(mostra(f, "ALIQUOTA_ICMS_PARA_OUTRAUF"));
    f->PageControl1->setCurrentIndex(0);
    // Code 101 shows the credit panel without requiring it, so the save goes through with that
    // panel left empty.
    escolhe(f->paginas[0].caixaCst, "101");
    EXPECT_TRUE(mostra(f, "PCREDSN_ICMS_N29"));
    input::ctrl(f, Qt::Key_S);
    // The key is only tested for being positive, so the check does not hang on its exact number.
    // The "E" comes from the first option of rgTipoGrupo, clicked in preencheCabecalho.
    EXPECT_EQ(rows("select DESCRICAO, TIPO_GRUPO, iif(CODIGO > 0, 'S', 'N') from TBL_NF_GRUPOTRIB_ICMS"),
              QStringList{"GRUPO TESTE|E|S"});
    delete f;
}

TEST_F(GrupoTribTest, APisCofinsGroupWithOutputPisCode03SavesWithoutItsPercentage) {
    auto* f = openEditor<TFCadGrupoTribPiscofins>(true);
    input::retype(f->edDescricao, "PIS MONOFASICO");
    // In the order of pares: output PIS, output COFINS, then the two entry pairs. Only output PIS
    // gets 03, so the other three keep their percentages.
    const char* codigos[] = {"03", "01", "01", "01"};
    for (int i = 0; i < 4; ++i)
        escolhe(f->pares[i].caixa, codigos[i]);
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(f->pares[0].taxa->isVisibleTo(f));
    EXPECT_FALSE(f->pares[0].rotulo->isVisibleTo(f));
    EXPECT_TRUE(f->pares[1].taxa->isVisibleTo(f));
    for (int i = 2; i < 4; ++i)
        input::retype(f->pares[i].taxa, "2");
    // Both output percentages are empty at the first save. The prompt names COFINS, which shows
    // that the hidden PIS one is not asked for.
    prompter.expect("O campo \"% COFINS (Saída)\" é de preenchimento obrigatório!");
    input::ctrl(f, Qt::Key_S);
    input::retype(f->pares[1].taxa, "8");
    input::ctrl(f, Qt::Key_S);
    // The coalesce tells a percentage stored as NULL from one stored as 0.
    EXPECT_EQ(rows("select DESCRICAO, coalesce(cast(PORC_PIS_SAIDA as varchar(20)), 'NULO'), "
                   "cast(PORC_COFINS_SAIDA as varchar(20)), cast(PORC_PIS_ENTRADA as varchar(20)) from "
                   "TBL_NF_GRUPOTRIB_PISCOFINS"),
              QStringList{"PIS MONOFASICO|NULO|8.00|2.00"});
    input::retype(f->edDescricao, "PIS NORMAL");
    // Going back to 01 in the same window must show the percentage again and make its column
    // required again.
    escolhe(f->pares[0].caixa, "01");
    EXPECT_TRUE(f->pares[0].taxa->isVisibleTo(f));
    EXPECT_TRUE(f->qryTabela.FieldByName("PORC_PIS_SAIDA").Required);
    delete f;
}

TEST_F(GrupoTribTest, TheIpiListShowsBothCodesAndStandsOnANewGroup) {
    exec("INSERT INTO TBL_NF_GRUPOTRIB_IPI (CODIGO, DESCRICAO, CH_CST_IPI_ENTRADA, CH_CST_IPI_SAIDA, "
         "PORC_IPI_ENTRADA, PORC_IPI_SAIDA) VALUES (1, 'IPI 10', " +
         cst("00", "IPI") + ", " + cst("50", "IPI") + ", 0, 10)");
    // The row above took key 1 by hand; with the generator at 1 the next group gets 2, the key
    // expected at the end.
    exec("SET GENERATOR GEN_COD_NF_GRUPOTRIB_IPI TO 1");
    if (!mainWindow) showMainWindow();
    auto* lista = createForm<TFLtGrupoTribIpi>(nullptr);
    ASSERT_EQ(Abre_Form(lista, 1), lista);
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CST_IPI_SAIDA").AsString(), "50");
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CST_IPI_ENTRADA").AsString(), "00");
    ModalScript modal;
    // The steps are handed over before the click on spIncluir, because that click does not return
    // until the modal editor has closed.
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadGrupoTribIpi>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(codigos(e->cbCstSaida), (QStringList{"50", "51", "52", "53", "54", "55", "99"}));
        EXPECT_EQ(codigos(e->cbCstEntrada), (QStringList{"00", "01", "02", "03", "04", "05", "49"}));
        input::retype(e->edDescricao, "IPI ISENTO");
        escolhe(e->cbCstSaida, "52");
        input::retype(e->edPorcSaida, "0");
        escolhe(e->cbCstEntrada, "02");
        input::retype(e->edPorcEntrada, "0");
        input::ctrl(e, Qt::Key_S);
        // Escape closes the editor after the save, which lets the click return and the list checks
        // run.
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    // The test does not move the list itself, so it must have placed itself on the new group.
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CST_IPI_SAIDA").AsString(), "52");
}
