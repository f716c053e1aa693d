/*
 * Exercises the NCM/SH editor together with the list, the product editor and the XML import that
 * open it. The helpers fill in a new NCM and work the cells of its state grid as a user would; the
 * tests then compare the window with the tables. An NCM must be saved before its state grid can be
 * used, because the save is what creates the state rows. The editor also opens as a modal dialog
 * from other windows, and in those cases its script is queued before the action that opens it.
 */
#include "CadNcmU.h"
#include "CadProdutosU.h"
#include "CadXmlCompraU.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "GeralU.h"
#include "GradeDigitavel.h"
#include "InlineRowsInput.h"
#include "LookupFieldU.h"
#include "LtClassif_FiscalU.h"
#include "ModalScript.h"
#include "NcmEstados.h"
#include "RegistraFiscalU.h"
#include "RegistriesFixture.h"
#include "WindowInput.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

// The NCM/SH list and editor, registered as the program registers them, with every right.
class NcmEditorTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        Registra_Fiscal();
        for (int screen : {100, 101})
            setRights(screen, "X", "X", "X", "X");
    }
    // Picks the chapter as a user does. The separator is part of the searched text, so 8 cannot
    // match "87 - ". Qt does not emit activated() when the index is set from code, so the signal
    // is sent by hand for whatever listens to a user's choice.
    static void ncmCapitulo(TFCadClassif_Fiscal* f, int capitulo) {
        ui::DbLookupCombo* box = f->cbCapitulo;
        box->setFocus();
        const int at = box->findText(QString::number(capitulo) + " - ", Qt::MatchStartsWith);
        ASSERT_GE(at, 0);
        box->setCurrentIndex(at);
        emit box->activated(at);
    }
    // Returns the editor filled in but not yet saved, with chapter 87 whatever the code. The
    // caller saves and deletes it.
    TFCadClassif_Fiscal* ncmNovo(const QString& codigo) {
        auto* f = openEditor<TFCadClassif_Fiscal>(true);
        input::retype(f->edCl_Fisc, codigo);
        input::retype(f->edDescricao, "PECAS E ACESSORIOS");
        ncmCapitulo(f, 87);
        return f;
    }
    int ncmLinhas(const QVariant& ncm) {
        return scalar("select count(*) from TBL_NF_NCM_ITENS_TRIBICMS where CH_CLASFISCAL_NCM = " +
                      ncm.toString())
            .toInt();
    }
    // An ICMS group of the kind, with its description.
    int ncmGrupo(const QString& descricao, const char* tipo) {
        // The key is drawn from the generator before the insert, so the method can return it
        // without searching for the new row. RDB$DATABASE holds a single row, so the generator
        // advances once.
        const int chave = scalar("select gen_id(GEN_COD_NF_GRUPOTRIB_ICMS, 1) from RDB$DATABASE").toInt();
        const QString cst =
            "(select first 1 CODIGO from TBL_SITUACAO_TRIB where CST = '00' and IMP_TRIBUTACAO = 'ICMS')";
        const QString cfop = "(select first 1 CODIGO from TBL_NATUREZA_OP)";
        // The first arg() fills the key; the second replaces %2 to %5 in one pass. %4 and %5
        // appear several times, so the three tax situations share one row and the six operations
        // another.
        exec(
            QString(
                "insert into TBL_NF_GRUPOTRIB_ICMS (CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, "
                "CH_CST_N12, CH_CST_FE_N12, CH_CST_EX_N12, CH_CFOP_S_DEST_I08, CH_CFOP_S_FEST_I08, "
                "CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, CH_CFOP_E_FEST_I08, CH_CFOP_E_EXT_I08) values (%1, "
                "'%2', '%3', (select CODIGO from TBL_NF_ORIGEM_MERCADORIA where NUMERO = '0'), %4, %4, %4, "
                "%5, %5, %5, %5, %5, %5)")
                .arg(chave)
                .arg(descricao, tipo, cst, cfop));
        return chave;
    }
    // The drop-down of a cell of the current state row, opened as a user opens it (F2 on the cell).
    static QComboBox* ncmCelula(TFCadClassif_Fiscal* f, const QString& campo) {
        // Gives null when the cell opens something other than a drop-down, so callers check the
        // result before using it.
        return qobject_cast<QComboBox*>(inline_rows::openCell(f->GridEstados, campo));
    }
    // Picks the entry of `chave` in that drop-down.
    static void ncmEscolhe(TFCadClassif_Fiscal* f, const QString& campo, const QVariant& chave) {
        QComboBox* box = ncmCelula(f, campo);
        ASSERT_NE(box, nullptr) << campo.toStdString();
        // Searches by the group's key and not by its text, since two groups may carry the same
        // description.
        const int at = box->findData(chave);
        ASSERT_GE(at, 0);
        box->setCurrentIndex(at);
        emit box->activated(at);
        // Lets queued work that follows the choice run before the caller looks at the row.
        QApplication::processEvents();
    }
};

TEST_F(NcmEditorTest, TwoAndEightDigitsAreAcceptedAndSixRefusedOnLeavingAndOnSaving) {
    auto* f = ncmNovo("87089990");
    // Nothing is saved yet, and no state row has been left in the table under key 0.
    EXPECT_EQ(ncmLinhas(0), 0);
    // Ctrl+S with six digits in the box.
    prompter.expect(ncm::kCodigoInvalido);
    // The valid code is replaced by a short one and saved at once, so the refusal here comes from
    // the save.
    input::retype(f->edCl_Fisc, "870899");
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    // "Starting with" would also find a longer code, so neither the short text nor the eight
    // digits typed first were stored.
    EXPECT_EQ(scalar("select count(*) from TBL_CLASSIF_FISCAL where CL_FISC starting with '870899'").toInt(),
              0);
    // Letters never reach the box.
    f->edCl_Fisc->setFocus();
    // Neither the letter nor the point is taken, so the box keeps the six digits left by the
    // refused save.
    QTest::keyClicks(f->edCl_Fisc, "A.");
    EXPECT_EQ(f->edCl_Fisc->text(), "870899");
    // Leaving the box with seven digits keeps the focus there.
    prompter.expect(ncm::kCodigoInvalido);
    input::retype(f->edCl_Fisc, "8708999");
    f->edDescricao->setFocus();
    // Events are processed twice: the first round lets the message appear, the second lets the
    // focus return to the code box before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.pending(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->edCl_Fisc->hasFocus());
    // Correcting the code in the same window is enough for the save to go through, so the earlier
    // refusals left the editor usable.
    input::retype(f->edCl_Fisc, "87089990");
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(
        rows("select CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO from TBL_CLASSIF_FISCAL where CODIGO = " +
             f->Chave_Salva.toString()),
        QStringList{"87089990|PECAS E ACESSORIOS|87"});
    delete f;
    // Two digits, the shortest form accepted, are saved without a message.
    f = ncmNovo("84");
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(scalar("select count(*) from TBL_CLASSIF_FISCAL where CL_FISC = '84'").toInt(), 1);
    delete f;
}

TEST_F(NcmEditorTest, ANewNcmGetsItsStateRowsAtItsSaveAndALostRowReturnsAtTheNext) {
    auto* f = ncmNovo("87089990");
    // The state rows refer to the NCM's key, so the panel stays closed and the grid empty until
    // the first save.
    EXPECT_FALSE(f->pnEstados->isEnabled());
    EXPECT_EQ(f->GridEstados->model()->rowCount(), 0);
    input::ctrl(f, Qt::Key_S);
    const QVariant chave = f->Chave_Salva;
    ASSERT_GT(chave.toInt(), 0);
    EXPECT_TRUE(f->pnEstados->isEnabled());
    // The 28 rows are the 26 states, the Federal District and "EX", which stands for abroad.
    EXPECT_EQ(ncmLinhas(chave), 28);
    EXPECT_EQ(f->GridEstados->model()->rowCount(), 28);
    // An equal minimum and maximum of ST means that every row starts as "N". The rates start at
    // zero.
    EXPECT_EQ(rows("select count(*), min(ST), max(ST), cast(sum(IVA_N19) as varchar(20)), "
                   "cast(sum(ALIQUOTA_ICMS_INTERNO_DESTINO) as varchar(20)) from "
                   "TBL_NF_NCM_ITENS_TRIBICMS where CH_CLASFISCAL_NCM = " +
                   chave.toString()),
              QStringList{"28|N|N|0.00|0.00"});
    // A re-save adds none; a row deleted meanwhile comes back.
    input::retype(f->edDescricao, "PECAS");
    // A save that inserted rows blindly would give 56 here.
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(ncmLinhas(chave), 28);
    exec("delete from TBL_NF_NCM_ITENS_TRIBICMS where ESTADO = 'EX' and CH_CLASFISCAL_NCM = " +
         chave.toString());
    // The description is changed again so that the editor has something to save; that save is what
    // brings the "EX" row back.
    input::retype(f->edDescricao, "PECAS E PARTES");
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(ncmLinhas(chave), 28);
    EXPECT_EQ(f->GridEstados->model()->rowCount(), 28);
    delete f;
}

TEST_F(NcmEditorTest, TypedRatesAreStoredRoundedAndTheFirstRowIsCopiedWithItsGroupsOnly) {
    // The groups are created before the editor opens, so that its drop-downs can list them. Kind
    // "D" is for returns; the two groups of kind "E" appear in both the final-consumer and the
    // reseller cells.
    const int consumidor = ncmGrupo("CONSUMIDOR", "E");
    const int revenda = ncmGrupo("REVENDA", "E");
    const int devolucao = ncmGrupo("DEVOLUCAO", "D");
    auto* f = ncmNovo("87089990");
    input::ctrl(f, Qt::Key_S);
    const QString chave = f->Chave_Salva.toString();
    // The return cell offers only the return groups, each as "CST:" origin and CST, " Desc:" description.
    const struct {
        const char* celula;
        QStringList itens;
    } listas[] = {{"DESC_DEVOLUCAO", {"", "CST:000 Desc:DEVOLUCAO"}},
                  {"DESC_CONSFINAL", {"", "CST:000 Desc:CONSUMIDOR", "CST:000 Desc:REVENDA"}},
                  {"DESC_DISTRIBUIDOR", {"", "CST:000 Desc:CONSUMIDOR", "CST:000 Desc:REVENDA"}},
                  {"ST", {"N", "S"}}};
    for (const auto& l : listas) {
        QComboBox* box = ncmCelula(f, l.celula);
        ASSERT_NE(box, nullptr) << l.celula;
        QStringList itens;
        for (int i = 0; i < box->count(); ++i)
            itens << box->itemText(i);
        EXPECT_EQ(itens, l.itens) << l.celula;
        // Closes the drop-down without choosing, so that reading the lists changes no row.
        QTest::keyClick(box, Qt::Key_Escape);
    }

    // SP keeps its own reseller and return groups; AC, the first row, has only a final-consumer group.
    ASSERT_TRUE(f->qryEstados.Locate("ESTADO", "SP"));
    ncmEscolhe(f, "DESC_DISTRIBUIDOR", revenda);
    ncmEscolhe(f, "DESC_DEVOLUCAO", devolucao);
    // Storing a choice must not move the grid to another row; otherwise the second choice above
    // would have landed in a different state.
    EXPECT_EQ(f->qryEstados.FieldByName("ESTADO").AsString(), "SP");
    EXPECT_EQ(f->qryEstados.FieldByName("DESC_DISTRIBUIDOR").AsString(), "CST:000 Desc:REVENDA");
    ASSERT_TRUE(f->qryEstados.Locate("ESTADO", "AC"));
    ncmEscolhe(f, "DESC_CONSFINAL", consumidor);
    EXPECT_EQ(f->qryEstados.FieldByName("DESC_CONSFINAL").AsString(), "CST:000 Desc:CONSUMIDOR");
    // The rates are stored with two decimals: 40,125 goes up to 40.13 and 18,004 down to 18.00.
    inline_rows::typeCell(f->GridEstados, "IVA_N19", "40,125");
    inline_rows::typeCell(f->GridEstados, "ALIQUOTA_ICMS_INTERNO_DESTINO", "18,004");
    ncmEscolhe(f, "ST", "S");
    // Read straight from the table although no save key was pressed after the cells were filled:
    // the grid stores its rows by itself.
    EXPECT_EQ(rows("select ST, cast(IVA_N19 as varchar(20)), cast(ALIQUOTA_ICMS_INTERNO_DESTINO as "
                   "varchar(20)) from TBL_NF_NCM_ITENS_TRIBICMS where "
                   "ESTADO = 'AC' and CH_CLASFISCAL_NCM = " +
                   chave),
              QStringList{"S|40.13|18.00"});

    QTest::mouseClick(f->btPadrao, Qt::LeftButton);
    EXPECT_EQ(f->qryEstados.FieldByName("ESTADO").AsString(), "AC");
    // An equal minimum and maximum across 28 rows proves that every state received AC's values,
    // its final-consumer group included.
    EXPECT_EQ(
        rows(
            "select count(*), min(ST), cast(min(IVA_N19) as varchar(20)), cast(max(IVA_N19) as varchar(20)), "
            "cast(max(ALIQUOTA_ICMS_INTERNO_DESTINO) as varchar(20)), "
            "min(CH_GRUPOTRIBICMS_CONSFINAL), max(CH_GRUPOTRIBICMS_CONSFINAL) from TBL_NF_NCM_ITENS_TRIBICMS "
            "where CH_CLASFISCAL_NCM = " +
            chave),
        QStringList{QString("28|S|40.13|40.13|18.00|%1|%1").arg(consumidor)});
    // AC has no reseller or return group, and its empty cells did not erase the ones of SP, which
    // is still the only state with either. The reseller choice made through DESC_DISTRIBUIDOR is
    // stored in CH_GRUPOTRIBICMS_ST.
    EXPECT_EQ(
        rows("select ESTADO, coalesce(CH_GRUPOTRIBICMS_ST, 0), coalesce(CH_GRUPOTRIBICMS_DEVOLUCAO, 0) from "
             "TBL_NF_NCM_ITENS_TRIBICMS where (CH_GRUPOTRIBICMS_ST is not null or CH_GRUPOTRIBICMS_DEVOLUCAO "
             "is not null) and CH_CLASFISCAL_NCM = " +
             chave),
        QStringList{QString("SP|%1|%2").arg(revenda).arg(devolucao)});

    // A marker other than S or N is refused.
    ASSERT_TRUE(f->qryEstados.Locate("ESTADO", "RJ"));
    // Writing the cell is accepted; the marker is checked when the row is posted, which shows the
    // message and then aborts.
    ASSERT_TRUE(f->GridEstados->writeText("ST", "X"));
    prompter.expect("O campo \"S.T.?\" aceita apenas S ou N.");
    EXPECT_THROW(f->qryEstados.Post(), db::EAbort);
    EXPECT_EQ(prompter.pending(), 0);
    // The refused row is still being edited, so the edit is dropped before the editor is
    // destroyed.
    f->qryEstados.Cancel();
    delete f;
}

// The copy of the first row writes every row or none: a row refused by the database midway leaves all
// as they were, on screen too.
TEST_F(NcmEditorTest, TheCopyOfTheFirstRowIsAllOrNothing) {
    auto* f = ncmNovo("87089990");
    input::ctrl(f, Qt::Key_S);
    const QString chave = f->Chave_Salva.toString();
    ASSERT_TRUE(f->qryEstados.Locate("ESTADO", "AC"));
    f->GridEstados->setFocus(Qt::MouseFocusReason);
    // AC gets a rate that differs from the zero of the other rows, so any row the copy reached
    // could be recognised.
    ASSERT_TRUE(f->GridEstados->writeText("IVA_N19", "40"));
    f->qryEstados.Post();
    exec("CREATE EXCEPTION E_NCM_TESTE 'linha recusada'");
    // The trigger refuses the update of SP alone. In state order the rows before it would already
    // have been written when it fires, so they have to be undone.
    exec("CREATE TRIGGER T_NCM_TESTE FOR TBL_NF_NCM_ITENS_TRIBICMS BEFORE UPDATE AS BEGIN "
         "IF (NEW.ESTADO = 'SP') THEN EXCEPTION E_NCM_TESTE; END");
    prompter.expect("linha recusada");
    QTest::mouseClick(f->btPadrao, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // AC's own 40 is the one rate left that isn't zero.
    EXPECT_EQ(
        scalar("select count(*) from TBL_NF_NCM_ITENS_TRIBICMS where IVA_N19 <> 0 and CH_CLASFISCAL_NCM = " +
               chave)
            .toInt(),
        1);
    // BA comes before SP, so its zero on screen shows that a row the copy may already have passed
    // was restored there too. A default Money is zero.
    EXPECT_TRUE(f->qryEstados.Locate("ESTADO", "BA"));
    EXPECT_EQ(f->qryEstados.FieldByName("IVA_N19").AsMoney(), db::Money());
    delete f;
}

TEST_F(NcmEditorTest, TheListJoinsChapterAndSectionAndStandsOnANewNcm) {
    exec("insert into TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO) values "
         "(gen_id(COD_CLASSIF_FISCAL, 1), '40111000', 'PNEUS', 40)");
    exec("insert into TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) values (gen_id(COD_CLASSIF_FISCAL, 1), "
         "'99999999', 'SEM CAPITULO')");
    if (!mainWindow) showMainWindow();
    auto* lista = createForm<TFLtClassif_Fiscal>(nullptr);
    ASSERT_EQ(Abre_Form(lista, 1), lista);
    QCoreApplication::processEvents();
    // Two NCMs were inserted but one is listed: the join with the chapter leaves out the NCM that
    // has none.
    EXPECT_EQ(lista->qryPrincipal.RecordCount(), 1);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CL_FISC").AsString(), "40111000");
    EXPECT_EQ(lista->qryPrincipal.FieldByName("NUM_CAPITULO").AsInteger(), 40);
    // The section is not stored in the NCM; it comes through the chapter: 40 leads to 7 here, and
    // 87 leads to 17 below.
    EXPECT_EQ(lista->qryPrincipal.FieldByName("NUM_SECAO").AsInteger(), 7);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadClassif_Fiscal>(w);
        ASSERT_NE(e, nullptr);
        input::retype(e->edCl_Fisc, "87089990");
        input::retype(e->edDescricao, "PECAS");
        ncmCapitulo(e, 87);
        input::ctrl(e, Qt::Key_S);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    // The list was on 40111000 before the editor opened. Standing on the new code means that it
    // read its rows again and moved to the one just saved.
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CL_FISC").AsString(), "87089990");
    EXPECT_EQ(lista->qryPrincipal.FieldByName("NUM_SECAO").AsInteger(), 17);
}

// The product editor's NCM lookup: a description not found is included through this editor, whose state
// rows are written by its save only, and the product takes the new NCM.
TEST_F(NcmEditorTest, TheProductEditorIncludesANewNcmThroughItsLookup) {
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) VALUES "
         "(7, 'FILTRO DE AR', 1, 10, 'A')");
    const int linhasAntes = scalar("select count(*) from TBL_NF_NCM_ITENS_TRIBICMS").toInt();
    auto* p = openEditor<TFCadProdutos>(false, 7);
    EXPECT_TRUE(p->edNcm->sbNovo->isEnabled());
    // The label is taken from the control, so the expected question follows the wording the field
    // itself uses.
    const QString L = p->edNcm->Rotulo;
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect(L + " não encontrado(a)! Para incluir um(a) novo(a) " + L + " clique em sim !!!\r" +
                        "Caso deseje selecionar um(a) " + L +
                        " já cadastrado(a) clique em não e clique no botão filtro (seta para baixo) ao lado "
                        "do campo " +
                        L + " !!!",
                    "Sim");
    QVariant incluido;
    // Starts at a count the query cannot give, so the comparison below fails if the dialog never
    // opened.
    int linhasAntesDoSalvar = -1;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* n = qobject_cast<TFCadClassif_Fiscal*>(w);
        ASSERT_NE(n, nullptr);
        QApplication::setActiveWindow(n);
        EXPECT_TRUE(n->Inclusao);
        input::retype(n->edCl_Fisc, "84213100");
        input::retype(n->edDescricao, "FILTROS DE AR");
        ncmCapitulo(n, 84);
        // Counted with the form filled in but not yet saved, to separate what opening the editor
        // writes from what its save writes.
        linhasAntesDoSalvar = scalar("select count(*) from TBL_NF_NCM_ITENS_TRIBICMS").toInt();
        input::ctrl(n, Qt::Key_S);
        // The key is copied out while the editor is still open, as the checks after it closes need
        // it.
        incluido = n->Chave_Salva;
        QTest::keyClick(n, Qt::Key_Escape);
    });
    p->edNcm->edLookup->setFocus();
    QTest::keyClicks(p->edNcm->edLookup, "FILTROS");
    p->edNcm->sbPesquisa->setFocus(); // leaving the box searches
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(linhasAntesDoSalvar, linhasAntes);
    ASSERT_GT(incluido.toInt(), 0);
    EXPECT_EQ(ncmLinhas(incluido), 28);
    // The new NCM is already in the product's open record here; the table receives it with the
    // save below.
    EXPECT_EQ(p->qryTabela.FieldByName("CHCLASSIF_FISCAL_SAI").AsInteger(), incluido.toInt());
    EXPECT_EQ(p->edNcm->edLookup->text(), QString("FILTROS DE AR"));
    input::ctrl(p, Qt::Key_S);
    EXPECT_EQ(scalar("select CHCLASSIF_FISCAL_SAI from TBL_PRODUTO where CODIGO = 7").toInt(),
              incluido.toInt());
    delete p;
}

// An NCM the XML import wrote (code and description, no chapter) opens here by its key, without
// navigation, and gets its state rows when the user completes it.
TEST_F(NcmEditorTest, AnNcmTheXmlImportCreatedTakesItsStateRowsWhenCompleted) {
    exec("insert into TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) values (7001, '84213100', 'filtro de "
         "ar')");
    bool semNavegacao = false;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* n = qobject_cast<TFCadClassif_Fiscal*>(w);
        ASSERT_NE(n, nullptr);
        QApplication::setActiveWindow(n);
        EXPECT_FALSE(n->Inclusao);
        // Either a missing panel or a hidden one counts as no navigation. The flag starts false,
        // so the test also fails if the editor never opens.
        semNavegacao = !n->PanelBtn1 || !n->PanelBtn1->isVisible();
        EXPECT_EQ(n->edCl_Fisc->text(), QString("84213100"));
        // the chapter chosen by typing it in its box
        n->cbCapitulo->setFocus();
        // Typing the number must select a chapter from the list and not just leave text in the
        // box, hence the check on the full "84 - " caption.
        QTest::keyClicks(n->cbCapitulo, "84");
        EXPECT_TRUE(n->cbCapitulo->currentText().startsWith("84 - "))
            << n->cbCapitulo->currentText().toStdString();
        input::ctrl(n, Qt::Key_S);
        QTest::keyClick(n, Qt::Key_Escape);
    });
    // the import window asks it for a note's NCM; not shown itself
    auto* importacao = createForm<TFCadXmlCompra>(nullptr);
    // Blocks until the editor's script has pressed Escape, so the import window can be deleted
    // right after.
    importacao->completaNcm(7001);
    delete importacao;
    EXPECT_TRUE(semNavegacao);
    // The row was inserted by SQL without any state rows, so all 28 come from the save made in the
    // dialog.
    EXPECT_EQ(ncmLinhas(7001), 28);
}
