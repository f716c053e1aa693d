/*
 * Drives the invoice configuration window with simulated typing, focus changes and Ctrl+S, then
 * compares its widgets and the stored row CODIGO = 1 of TBL_NF_CONFIG. ConfigNFTest completes that
 * row before each test, and the tests change it by SQL before open(), so that the window reads the
 * new values. Expected messages are queued in prompter before the action that raises them, and
 * pending() at 0 afterwards shows that they appeared. ConfigNFMenuTest reaches the same window
 * through the main menu as a user with limited rights.
 */
#include "CadConfigNFU.h"
#include "ContatoInputsU.h"
#include "DbLookupCombo.h"
#include "DbMaskEdit.h"
#include "DbRadioGroup.h"
#include "LookupFieldU.h"
#include "MainFixture.h"
#include "ModalScript.h"
#include "RegistraFiscalU.h"
#include "RegistriesFixture.h"
#include "WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The first active nature of a kind.
QString configNFNatureza(const char* tipo) {
    // min() makes the subselect give exactly one value, so it can stand on the right of an
    // assignment. With no active nature of that kind it gives NULL, and the column would stay
    // empty.
    return QString("(select min(CODIGO) from TBL_NATUREZA_OP where TIPO = '%1' and ATIVO = 'A')").arg(tipo);
}

} // namespace

// The configuration row filled as a workshop leaves it, the window shown on it with every right.
class ConfigNFTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        Registra_Fiscal();
        setRights(243, "X", "X", "X", "X");
        QString sets =
            "UF_COD_B02 = '26', CNPJ_C02 = '11222333000181', RAZAO_SOCIAL_C03 = 'OFICINA LTDA', "
            "NOME_FANTASIA_C04 = 'OFICINA', LOGRADOURO_C06 = 'RUA DO BOM JESUS', NUMERO_C07 = '10', "
            "BAIRRO_C09 = 'RECIFE ANTIGO', CODMUNICIPIO_C10 = '2611606', CEP_C13 = '50030230'";
        const QStringList colunas = {
            "CFOP_SAIDA_DENTROESTADO",   "CFOP_SAIDA_FORAESTADO",     "CFOP_SAIDA_EXTERIOR",
            "CFOP_ENTRADA_DENTROESTADO", "CFOP_ENTRADA_FORAESTADO",   "CFOP_ENTRADA_EXTERIOR",
            "CFOP_SAIDA_DE_DEVOLUCAO",   "CFOP_SAIDA_FE_DEVOLUCAO",   "CFOP_SAIDA_EX_DEVOLUCAO",
            "CFOP_ENTRADA_DE_DEVOLUCAO", "CFOP_ENTRADA_FE_DEVOLUCAO", "CFOP_ENTRADA_EX_DEVOLUCAO"};
        const char* tipos[] = {"SDE", "SFE", "SEX", "EDE", "EFE", "EEX"};
        // The twelve columns are two runs of the same six kinds, so both arrays must keep their
        // order. For i = 7, CFOP_SAIDA_FE_DEVOLUCAO, 7 % 6 = 1 picks "SFE".
        for (int i = 0; i < colunas.size(); ++i)
            sets += ", " + colunas[i] + " = " + configNFNatureza(tipos[i % 6]);
        // This only updates, so row 1 must already exist; an UPDATE that matches no row raises no
        // error.
        exec("UPDATE TBL_NF_CONFIG SET " + sets + " WHERE CODIGO = 1");
    }
    TFCadConfigNF* open() { return openEditor<TFCadConfigNF>(false, 1); }
    // Selecting the old text first makes the typed text replace it. Taking the focus also makes
    // the box that had it lose it, which counts as leaving that box.
    static void typeInto(QWidget* w, const QString& text) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, text);
    }
    // The keys go to the window and the focus is not moved, so saving has to deal with text still
    // being edited in the current box.
    static void save(TFCadConfigNF* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }
    // A NULL column comes back as an empty string, so a comparison with QString() holds for NULL
    // as well as for ''.
    QString col(const QString& column) {
        return scalar("select " + column + " from TBL_NF_CONFIG where CODIGO = 1").toString();
    }
    // Starts editing by typing into the complement.
    static void edit(TFCadConfigNF* f) {
        // The first page is brought to the front because a box on a hidden page cannot take the
        // focus. A failed ASSERT here leaves only this helper, not the calling test. The text
        // "SALA 1" later tells whether a save reached the row.
        auto* complemento = f->findChild<QLineEdit*>("COMPLEMENTO_C08");
        ASSERT_NE(complemento, nullptr);
        f->PageControl1->setCurrentIndex(0);
        typeInto(complemento, "SALA 1");
    }
};

TEST_F(ConfigNFTest, NextNumberIsTheCurrentPlusOneAndTheCertificateButtonWaits) {
    TFCadConfigNF* f = open();
    EXPECT_EQ(f->windowTitle(), "Configuração NFe");
    EXPECT_EQ(f->keyField().AsInteger(), 1);
    EXPECT_EQ(f->edProxNum->text(), "1") << "current number 0";
    EXPECT_TRUE(f->btSelecionaCertificado->isEnabled());
    QStringList paginas;
    for (int i = 0; i < f->PageControl1->count(); ++i)
        paginas << f->PageControl1->tabText(i);
    EXPECT_EQ(paginas, (QStringList{"Gerais", "Conf. NFe Produtos", "Proxy", "Campos Sugeridos (Envio)",
                                    "Campos Sugeridos (Devolução)"}));
    // The row holds only codes, 26 for the state and 2611606 for the municipality; the names and
    // the abbreviation shown here have to be looked up from them.
    EXPECT_EQ(f->edUFMunicipio->text(), "PE");
    EXPECT_EQ(f->lkMunicipio->edLookup->text(), "Recife");
    EXPECT_EQ(f->cbUF->currentText(), "Pernambuco");
    EXPECT_EQ(f->cbPais->currentText(), "BRASIL");
    delete f;
    // The window is deleted and opened again so that it reads the changed row: 41 stored gives 42
    // as the next number.
    exec("UPDATE TBL_NF_CONFIG SET NUMERO_NFE_PRODUTOS = 41 WHERE CODIGO = 1");
    f = open();
    EXPECT_EQ(f->edProxNum->text(), "42");
    f->PageControl1->setCurrentIndex(1);
    typeInto(f->edNumAtual, "99");
    save(f);
    EXPECT_EQ(col("NUMERO_NFE_PRODUTOS"), "99");
    // The next number follows the saved one in the same window, 99 + 1 = 100, without reopening.
    EXPECT_EQ(f->edProxNum->text(), "100");
    delete f;
}

TEST_F(ConfigNFTest, MunicipalitySetsBrazilAndANameNotFoundClearsCodeNameAndState) {
    // Without a municipality in the row, the country can first be set to something other than
    // Brazil.
    exec("UPDATE TBL_NF_CONFIG SET CODMUNICIPIO_C10 = NULL WHERE CODIGO = 1");
    TFCadConfigNF* f = open();
    f->cbPais->setFocus();
    QTest::keyClicks(f->cbPais, "ARGENTINA");
    // This has to hold before going on: had the country stayed at Brazil, the 1058 expected below
    // would prove nothing.
    ASSERT_EQ(f->qryTabela.FieldByName("CODPAIS_C14").AsString(), "0639");
    typeInto(f->lkMunicipio->edLookup, "RECIFE");
    // Moving the focus away ends the entry in the lookup, so the typed name is searched before the
    // fields are checked.
    f->edCEP->setFocus();
    EXPECT_EQ(f->qryTabela.FieldByName("CODMUNICIPIO_C10").AsString(), "2611606");
    EXPECT_EQ(f->edUFMunicipio->text(), "PE");
    // Finding the municipality replaces the 0639 chosen above by the code of Brazil.
    EXPECT_EQ(f->qryTabela.FieldByName("CODPAIS_C14").AsString(), "1058");

    const QString aviso = "Código do município não encontrado(a)! clique no botão (filtro) ao lado do campo "
                          "Código do município para pesquisar!";
    // Abroad is not an emitter's municipality.
    for (const QString& nome : {QString("NENHUMA CIDADE"), QString("EXTERIOR")}) {
        // Each name must raise both messages. The first one clears the 2611606 found above; the
        // second starts from the emptied fields and must leave them empty.
        prompter.expect("Nenhum registro localizado!!!").expect(aviso);
        typeInto(f->lkMunicipio->edLookup, nome);
        f->edCEP->setFocus();
        EXPECT_TRUE(f->qryTabela.FieldByName("CODMUNICIPIO_C10").IsNull()) << nome.toStdString();
        EXPECT_EQ(f->lkMunicipio->edLookup->text(), QString());
        EXPECT_EQ(f->edUFMunicipio->text(), QString());
        EXPECT_EQ(prompter.pending(), 0);
    }
    delete f;
}

TEST_F(ConfigNFTest, AWrongCnpjIsRefusedAsTypedAndAtSavingFromItsBox) {
    TFCadConfigNF* f = open();
    prompter.expect("CNPJ inválido!");
    // This differs from the stored number only in the two check digits, 00 instead of 81, so only
    // the check digit calculation can refuse it.
    typeInto(f->edCNPJ, "11222333000100");
    f->edCEP->setFocus();
    // The refusal on leaving the box keeps the old number in the field and brings the focus back,
    // so the user can correct the entry at once.
    EXPECT_EQ(f->qryTabela.FieldByName("CNPJ_C02").AsString(), "11222333000181");
    EXPECT_TRUE(f->edCNPJ->hasFocus());
    prompter.expect("CNPJ inválido!");
    typeInto(f->edCNPJ, "11222333000100");
    // Here the focus is still in the box when Ctrl+S arrives, so the refusal has to come from the
    // save itself, and the row must keep its old number.
    save(f);
    EXPECT_EQ(col("CNPJ_C02"), "11222333000181");
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

TEST_F(ConfigNFTest, DigitsAreStoredWithoutTheMaskCharacters) {
    TFCadConfigNF* f = open();
    typeInto(f->edCNPJ, "11444777000161");
    typeInto(f->edFone, "08133334444");
    typeInto(f->edCEP, "50030231");
    EXPECT_EQ(f->edCEP->text(), "50030-231");
    // The CEP box still has the focus, so the save must also take the last text typed. The hyphen
    // of 50030-231 is for display only; eight digits reach the column.
    save(f);
    EXPECT_EQ(rows("select CNPJ_C02, FONE_C16, CEP_C13 from TBL_NF_CONFIG where CODIGO = 1"),
              QStringList{"11444777000161|08133334444|50030231"});
    delete f;
}

// The phone takes a mobile's nine digits after the area code as typed; a stored landline shows in the
// narrower mask, digits only stored either way.
TEST_F(ConfigNFTest, ThePhoneHoldsANineDigitMobile) {
    TFCadConfigNF* f = open();
    // Twelve digits are three of area code and nine of number, shown as 5-4; the eleven of a
    // landline leave eight, shown as 4-4.
    typeInto(f->edFone, "081999994444");
    f->edCEP->setFocus();
    EXPECT_EQ(f->edFone->text(), "(081) 99999-4444");
    save(f);
    EXPECT_EQ(col("FONE_C16"), "081999994444");
    // The box held a mobile until now, so the mask has to become narrower again when a shorter
    // number replaces it.
    typeInto(f->edFone, "08133334444");
    f->edCEP->setFocus();
    EXPECT_EQ(f->edFone->text(), "(081) 3333-4444");
    save(f);
    EXPECT_EQ(col("FONE_C16"), "08133334444");
    delete f;
    // Reopening checks that the mask is also chosen from the stored digits, not only while typing.
    f = open();
    EXPECT_EQ(f->edFone->text(), "(081) 3333-4444");
    delete f;
}

TEST_F(ConfigNFTest, EmptyRequiredColumnsAreRefusedAtSaving) {
    // The label is the text quoted in the message, and the page is the tab the window must show
    // after refusing. As edit() leaves tab 0 in front, the cases with 1 and 4 prove that the
    // window changed pages.
    struct Caso {
        QString coluna;
        QString rotulo;
        int pagina;
    };
    const QList<Caso> casos = {
        {"UF_COD_B02", "Código da UF do emitente", 1},
        {"CNPJ_C02", "CNPJ", 0},
        {"CFOP_SAIDA_DE_DEVOLUCAO", "Saída Dentro do Estado (Devolução)", 4},
        {"CFOP_SAIDA_FE_DEVOLUCAO", "Saída Fora do Estado (Devolução)", 4},
        {"CFOP_SAIDA_EX_DEVOLUCAO", "Saída para o Exterior (Devolução)", 4},
        {"CFOP_ENTRADA_DE_DEVOLUCAO", "Entrada Dentro do Estado (Devolução)", 4},
        {"CFOP_ENTRADA_FE_DEVOLUCAO", "Entrada Fora do Estado (Devolução)", 4},
        {"CFOP_ENTRADA_EX_DEVOLUCAO", "Entrada do Exterior (Devolução)", 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna.toStdString());
        // The value is kept and put back at the end of the round, so exactly one of the listed
        // columns is empty in each round and the message can only be about that one.
        const QString antes = col(c.coluna);
        exec("UPDATE TBL_NF_CONFIG SET " + c.coluna + " = NULL WHERE CODIGO = 1");
        TFCadConfigNF* f = open();
        edit(f);
        prompter.expect("O campo \"" + c.rotulo + "\" é de preenchimento obrigatório!");
        save(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(f->PageControl1->currentIndex(), c.pagina);
        // The complement typed by edit() did not reach the row, so the refusal stopped the whole
        // save and not just the empty column.
        EXPECT_EQ(col("COMPLEMENTO_C08"), QString());
        // The pending edit is cancelled before the window goes and the column is restored, so the
        // next round starts from an unedited row.
        f->acCancelarExecute();
        delete f;
        exec("UPDATE TBL_NF_CONFIG SET " + c.coluna + " = '" + antes + "' WHERE CODIGO = 1");
    }
    // With every column restored the same edit is saved, which shows that the refusals above came
    // from the empty columns and not from the edit.
    TFCadConfigNF* f = open();
    edit(f);
    save(f);
    EXPECT_EQ(col("COMPLEMENTO_C08"), "SALA 1");
    delete f;
}

TEST_F(ConfigNFTest, MunicipalRegistrationAndCnaeFollowTheNoteType) {
    TFCadConfigNF* f = open();
    EXPECT_FALSE(f->edIM->isVisibleTo(f));
    EXPECT_FALSE(f->rgTipoNFe->isVisibleTo(f));
    EXPECT_FALSE(f->edIM->isEnabled());
    EXPECT_FALSE(f->edCNAE->isEnabled());
    edit(f);
    // The value is set on the field and not through a widget, so the boxes have to follow the
    // change of data itself. edit() comes first because it puts the record into editing.
    f->qryTabela.FieldByName("TIPO_PROD_CONJUGADA_SERV").setValue("C");
    EXPECT_TRUE(f->edIM->isEnabled());
    EXPECT_TRUE(f->edCNAE->isEnabled());
    save(f);
    delete f;
    f = open();
    EXPECT_TRUE(f->edIM->isEnabled()) << "a row read as conjugated";
    edit(f);
    f->qryTabela.FieldByName("TIPO_PROD_CONJUGADA_SERV").setValue("P");
    EXPECT_FALSE(f->edCNAE->isEnabled());
    delete f;
}

TEST_F(ConfigNFTest, NatureBoxesOfferOnlyActiveNaturesOfTheirKind) {
    const int venda = scalar("select CODIGO from TBL_NATUREZA_OP where CFOP = '5102'").toInt();
    // findData gives -1 for a code that is not in the box, while 0 is a valid first entry, hence
    // the comparison with >= 0.
    auto offered = [](ui::DbLookupCombo* box, int codigo) { return box->findData(codigo) >= 0; };
    TFCadConfigNF* f = open();
    ASSERT_EQ(f->cbNaturezas.size(), 12);
    // The kinds repeat after six boxes, as the columns do in SetUp: 0 % 6 and 6 % 6 are both 0, so
    // the sale nature 5102 belongs in boxes 0 and 6 but not in 1 or 3.
    EXPECT_TRUE(offered(f->cbNaturezas[0], venda));
    EXPECT_TRUE(offered(f->cbNaturezas[6], venda)) << "the same-state outgoing return box";
    EXPECT_FALSE(offered(f->cbNaturezas[1], venda));
    EXPECT_FALSE(offered(f->cbNaturezas[3], venda));
    delete f;
    exec(QString("UPDATE TBL_NATUREZA_OP SET ATIVO = 'I' WHERE CODIGO = %1").arg(venda));
    // A new window is opened so that its boxes are filled after the nature was made inactive.
    f = open();
    EXPECT_FALSE(offered(f->cbNaturezas[0], venda));
    EXPECT_FALSE(offered(f->cbNaturezas[6], venda));
    delete f;
}

TEST_F(ConfigNFTest, TheWindowFitsTheScreen) {
    TFCadConfigNF* f = open();
    for (int i = 0; i < f->PageControl1->count(); ++i) {
        // Each page is made current before measuring, so the limits hold whichever page is in
        // front.
        f->PageControl1->setCurrentIndex(i);
        EXPECT_LE(f->sizeHint().width(), 1366) << i;
        EXPECT_LE(f->sizeHint().height(), 700) << i;
    }
    delete f;
}

// The main menu's entry over the real main window, after the program's registration.
class ConfigNFMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        // The registry is saved before Registra_Fiscal adds to it, so that TearDown can put back
        // the state without those entries.
        saved = FormRegistry::save();
        Registra_Fiscal();
    }
    // This undoes SetUp in reverse order: the registry goes back first, then the base fixture is
    // torn down.
    void TearDown() override {
        FormRegistry::restore(saved);
        MainTest::TearDown();
    }
    std::shared_ptr<const FormRegistry::Saved> saved;
};

TEST_F(ConfigNFMenuTest, TheMenuEntryOpensTheConfigurationOnRowOne) {
    joaoRights({243, 124, 102, 237, 248, 250, 252});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    // The same rights must leave these three entries disabled and the next three enabled, so an
    // answer that treats all entries alike fails one of the loops.
    for (const char* entrada : {"CSTCdigosdeSituaoTributria1", "NaturezadaOperao1", "OrigemMercadoria1"}) {
        auto* a = w->findChild<QAction*>(entrada);
        ASSERT_NE(a, nullptr) << entrada;
        EXPECT_FALSE(a->isEnabled()) << entrada;
    }
    for (const char* entrada :
         {"GruposTributriosICMS1", "GruposTributriosPISCOFINS1", "GruposTributriosIPI1"}) {
        auto* a = w->findChild<QAction*>(entrada);
        ASSERT_NE(a, nullptr) << entrada;
        EXPECT_TRUE(a->isEnabled()) << entrada;
    }
    auto* a = w->findChild<QAction*>("ConfiguraoNFe1");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    bool aberta = false;
    // The script is queued before trigger() because the modal window holds that call until it
    // closes; the Escape at the end lets it return. The flag is set inside the script, so a window
    // that never opened is noticed afterwards.
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* f = input::activeAs<TFCadConfigNF>(d);
        ASSERT_NE(f, nullptr);
        aberta = true;
        EXPECT_EQ(f->keyField().AsInteger(), 1);
        EXPECT_EQ(f->edProxNum->text(), "1");
        QTest::keyClick(f, Qt::Key_Escape);
    });
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(aberta);
    finish(w);
}
