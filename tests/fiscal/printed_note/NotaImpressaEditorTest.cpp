#include "CadNFCalculo.h"
#include "CadNFU.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbRadioGroup.h"
#include "FixedClock.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "NotaImpressaFixture.h"
#include "RegistraFiscalU.h"
#include "WindowFit.h"
#include "WindowInput.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Stands in for the composition windows of the note: records what its opener set and closes.
class NotaImpJanelaFalsa : public TForm {
public:
    // Static, so openings outlive the windows, which are gone by the time a test looks; for the
    // same reason SetUp has to clear it.
    static inline QStringList aberturas;

protected:
    // Writes "name|note|client|type". A property the opener did not set reads as empty text, so a
    // window given only note 5 leaves "TFCadProdNF|5||" and the list also proves what was not
    // handed over.
    void FormShow() override {
        aberturas << QString("%1|%2|%3|%4")
                         .arg(objectName(), property("Cod_Nota").toString(),
                              property("Cod_Cliente").toString(), property("Tipo_Nota").toString());
    }
};

// The factory runs later, when a button opens the class, so it keeps its own copy of the name.
// That name becomes the object name, the first part of each recorded opening.
void notaImpRegistraFalsa(const QString& classe) {
    FormRegistry::add(classe, 0, [classe] {
        auto* f = new NotaImpJanelaFalsa;
        f->setObjectName(classe);
        return static_cast<TForm*>(f);
    });
}

// Asks the field link's own read-only flag, not whether the widget is enabled, so it tells the
// effect of the type and rate rules on a single edit.
bool notaImpAberto(ui::DbEdit* e) {
    return !e->link().ownReadOnly();
}

} // namespace

TEST(NotaImpCalculoTest, TaxesAreRoundedOnceFromTheExactProduct) {
    struct Caso {
        const char* valor;
        const char* desconto;
        const char* taxa;
        const char* base;
        const char* imposto;
    };
    // A half cent rounds up: 1,00 at 0,50% is 0,005 and gives 0,01. A discount above the value is
    // not cut at zero: 10,00 less 12,00 leaves -2,00, and 5% of that is -0,10.
    const Caso casos[] = {
        {"100,00", "10,00", "5,00", "90,00", "4,50"},
        // 1,10 × 0,45% = 0,00495: a value taken to four decimals first would land on 0,01
        {"1,10", "0", "0,45", "1,10", "0,00"},
        {"1,00", "0", "0,50", "1,00", "0,01"},
        {"33,33", "0", "2,50", "33,33", "0,83"},
        {"10,00", "12,00", "5,00", "-2,00", "-0,10"},
        {"1234567,89", "0,01", "3,33", "1234567,88", "41111,11"},
    };
    for (const Caso& c : casos) {
        // The optionals are dereferenced unchecked, so each text in the table must be a readable
        // amount with a decimal comma.
        const db::Money base =
            calculo_nf::subtotal(*db::Money::fromStoredText(c.valor), *db::Money::fromStoredText(c.desconto));
        EXPECT_EQ(base.toString(2), c.base) << c.valor;
        EXPECT_EQ(calculo_nf::imposto(base, *db::Money::fromStoredText(c.taxa)).toString(2), c.imposto)
            << c.valor;
    }
}

class NotaImpEditorTest : public NotaImpTest {
protected:
    // The base set-up comes first, since the rights are written through the fixture it prepares.
    void SetUp() override {
        NotaImpTest::SetUp();
        Registra_Fiscal();
        setRights(TFCadNF::kScreen, "X", "X", "X", "X");
        NotaImpJanelaFalsa::aberturas.clear();
    }
    // Opens the editor on a new row, still in insert state and with nothing saved in the table.
    TFCadNF* nova() {
        return input::showForm<TFCadNF>([](TFCadNF& f) { f.Inclusao = true; });
    }
    // Opens an existing note by its CODIGO; the row must have been inserted before the call.
    TFCadNF* abre(int codigo) {
        return input::showForm<TFCadNF>([codigo](TFCadNF& f) { f.Cod_Registro = codigo; });
    }
    // Clicks the radio button itself, so the form reacts as it does to a user. Item 0 is products
    // (stored as "P"), 1 is services and 2 is both.
    static void tipo(TFCadNF* f, int item) { QTest::mouseClick(f->rgTipo->item(item), Qt::LeftButton); }
    // Built with the fixture, before any window opens, so the default issue date is 10/12/2026
    // whatever day the tests run.
    os::FixedClock relogio{QDateTime(QDate(2026, 12, 10), QTime(9, 0))};
};

// At the size it opens with on a 1366x768 screen the editor shows no scroll bar, and every input of each
// page is whole.
TEST_F(NotaImpEditorTest, OpensWithoutAScrollBarAndEveryInputWhole) {
    nota(1, "A");
    TFCadNF* f = abre(1);
    // Lets pending layout events run first; sizes measured before that would not be the final
    // ones.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
    EXPECT_EQ(window_fit::scrolledAreas(f), QStringList());
    for (int i = 0; i < f->pcNota->count(); ++i) {
        SCOPED_TRACE(f->pcNota->tabText(i).toStdString());
        // A page is laid out when it becomes current, so each one is brought forward and its
        // events run before its inputs are measured.
        f->pcNota->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_EQ(window_fit::cutInputs(f), QStringList());
    }
}

// New-row defaults: today, the user, situation "A", zero amounts and the configured message choices.
TEST_F(NotaImpEditorTest, NewNoteTakesItsDefaults) {
    config("IMP_MSG2_NF_PADRAO", "S");
    config("IMP_MSG4_NF_PADRAO", "S");
    auto* f = nova();
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryTabela.FieldByName("DATA_EMISSAO").AsDate(), QDate(2026, 12, 10));
    EXPECT_EQ(f->qryTabela.FieldByName("CHUSUARIO").AsInteger(), 1);
    EXPECT_EQ(f->qryTabela.FieldByName("SITUACAO").AsString(), "A");
    EXPECT_EQ(f->edValorServ->text(), "0,00");
    EXPECT_EQ(f->edDescProd->text(), "0,00");
    EXPECT_EQ(f->lbUsuario->text(), "ADMINISTRADOR");
    // Only messages 2 and 4 were configured with "S", which are indexes 1 and 3 here.
    const bool marcadas[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f->cbMensagem[i]->isChecked(), marcadas[i]) << i;
    EXPECT_TRUE(f->rgTipo->isEnabled());
    EXPECT_TRUE(f->edDataEmissao->hasFocus());
}

// The type decides the capacities, the amount edits, the composition buttons and the message captions.
TEST_F(NotaImpEditorTest, TypeRulesFollowTheChosenType) {
    config("QTD_LINHA_PROD", "20");
    config("QTD_LINHA_SERV", "15");
    config("QTD_LINHA_AMBOS_PROD", "10");
    config("QTD_LINHA_AMBOS_SERV", "8");
    config("MSG_NF_PROD_1", "PRODUTO UM");
    config("MSG_NF_SERV_2", "SERVICO DOIS");
    config("MSG_NF_AMBOS_4", "AMBOS QUATRO");
    config("IRRF_NF", "1,5");
    for (const char* classe : {"TFCadFaturaNF", "TFCadProdNF", "TFCadServNF", "TFCadFormularioNF"})
        notaImpRegistraFalsa(classe);
    auto* f = nova();

    struct Caso {
        // This case has to stay first: all cases share one form, and clicking can choose a type
        // but not take the choice back.
        int item; // -1: no type chosen
        int prod, serv;
        bool icms, descProd, iss, descServ, retido, irrf;
        bool produtos, servicos;
        const char* msg1;
        const char* msg2;
        const char* msg4;
    };
    // With no type chosen the combined rules apply. Item 0 takes 20 product lines and no service
    // lines, and of its captions only the first was configured, so the others read "Em Branco".
    // Going from 0 to 1 to 2 also shows that edits closed by one type open again under the next.
    const Caso casos[] = {
        {-1, 10, 8, true, true, true, true, true, true, true, true, "Em Branco", "Em Branco", "AMBOS QUATRO"},
        {0, 20, 0, true, true, false, false, false, false, true, false, "PRODUTO UM", "Em Branco",
         "Em Branco"},
        {1, 0, 15, false, false, true, true, true, true, false, true, "Em Branco", "SERVICO DOIS",
         "Em Branco"},
        {2, 10, 8, true, true, true, true, true, true, true, true, "Em Branco", "Em Branco", "AMBOS QUATRO"},
    };
    for (const Caso& c : casos) {
        if (c.item >= 0) tipo(f, c.item);
        SCOPED_TRACE(c.item);
        EXPECT_EQ(f->Qtd_Linha_Prod, c.prod);
        EXPECT_EQ(f->Qtd_Linha_Serv, c.serv);
        EXPECT_EQ(notaImpAberto(f->edValorIcms), c.icms);
        EXPECT_EQ(notaImpAberto(f->edDescProd), c.descProd);
        EXPECT_EQ(notaImpAberto(f->edPorcIss), c.iss);
        EXPECT_EQ(notaImpAberto(f->edDescServ), c.descServ);
        EXPECT_EQ(notaImpAberto(f->edPorcIssRetido), c.retido);
        EXPECT_EQ(notaImpAberto(f->edPorcIrrf), c.irrf);
        EXPECT_EQ(f->spProdutos->isEnabled(), c.produtos);
        EXPECT_EQ(f->spServicos->isEnabled(), c.servicos);
        EXPECT_TRUE(f->spFaturas->isEnabled());
        EXPECT_TRUE(f->spFormularios->isEnabled());
        EXPECT_EQ(f->cbMensagem[0]->text(), c.msg1);
        EXPECT_EQ(f->cbMensagem[1]->text(), c.msg2);
        EXPECT_EQ(f->cbMensagem[3]->text(), c.msg4);
        // The configured "1,5" is shown with two decimals.
        if (c.item == 1) EXPECT_EQ(f->edPorcIrrf->text(), "1,50");
    }
}

// The program registers the composition windows, which switches their buttons on; the note's type still
// decides between products and services.
TEST_F(NotaImpEditorTest, CompositionButtonsWaitForTheirWindows) {
    auto* f = nova();
    tipo(f, 2);
    for (QPushButton* b : {f->spFaturas, f->spProdutos, f->spServicos, f->spFormularios})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    tipo(f, 0);
    EXPECT_TRUE(f->spProdutos->isEnabled());
    EXPECT_FALSE(f->spServicos->isEnabled());
}

// ISS and retained ISS exclude each other; a retained rate back to "0,00" opens the ISS rate again.
TEST_F(NotaImpEditorTest, IssAndRetainedIssExcludeEachOther) {
    auto* f = nova();
    tipo(f, 1);
    input::retype(f->edPorcIssRetido, "2");
    EXPECT_FALSE(notaImpAberto(f->edPorcIss));
    input::retype(f->edPorcIssRetido, "0,00");
    EXPECT_TRUE(notaImpAberto(f->edPorcIss));
    input::retype(f->edPorcIss, "5");
    EXPECT_FALSE(notaImpAberto(f->edPorcIssRetido));
    // An emptied rate counts as no rate, just as "0,00" does above.
    input::retype(f->edPorcIss, "");
    EXPECT_TRUE(notaImpAberto(f->edPorcIssRetido));
}

// Millions read the same way in every box of the totals: the sub-totals and the ISS with thousands
// separators like the amounts beside them.
TEST_F(NotaImpEditorTest, SubTotalsAndIssReadWithThousandsSeparators) {
    nota(1, "S");
    exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES (1, "
         "1, 1, 1, 'N', 'N')");
    // The line points at sheet 1, so the sheet is inserted before it. Quantity 1 makes the unit
    // price the whole services total.
    exec("INSERT INTO TBL_SERVICO_NF (CHNF, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO) VALUES (1, 9101, 1, "
         "15240791.62, 1)");
    auto* f = abre(1);
    EXPECT_EQ(f->edValorServ->text(), "15.240.791,62");
    input::retype(f->edDescServ, "1234,56");
    input::retype(f->edPorcIss, "5");
    // 15.240.791,62 less 1.234,56 is 15.239.557,06; 5% of it is 761.977,853, shown as 761.977,85,
    // and 2% is 304.791,1412, shown as 304.791,14.
    EXPECT_EQ(f->edSubTServ->text(), "15.239.557,06");
    EXPECT_EQ(f->edValorIss->text(), "761.977,85");
    // The ISS rate is emptied first, because while it holds a value the retained rate is
    // read-only.
    input::retype(f->edPorcIss, "");
    input::retype(f->edPorcIssRetido, "2");
    EXPECT_EQ(f->edValorIssRetido->text(), "304.791,14");
    EXPECT_EQ(f->edSubTProd->text(), "0,00");
}

// 100,00 of services less 10,00 at 5 % gives 4,50 of ISS; the retained ISS on the same base.
TEST_F(NotaImpEditorTest, IssValuesAreComputedOnTheDiscountedServices) {
    nota(1, "S");
    exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES (1, "
         "1, 1, "
         "1, 'N', 'N')");
    // Two service lines on sheet 1 together make the 100,00 read below.
    linha(1, 1, false);
    linha(1, 1, false);
    auto* f = abre(1);
    EXPECT_EQ(f->edValorServ->text(), "100,00");
    EXPECT_FALSE(f->rgTipo->isEnabled());
    input::retype(f->edDescServ, "10");
    input::retype(f->edPorcIss, "5");
    EXPECT_EQ(f->edSubTServ->text(), "90,00");
    EXPECT_EQ(f->edValorIss->text(), "4,50");
    input::retype(f->edPorcIss, "");
    input::retype(f->edPorcIssRetido, "2,5");
    EXPECT_EQ(f->edValorIssRetido->text(), "2,25");
    EXPECT_EQ(f->edValorIss->text(), "0,00");
    f->spSalvar->click();
    // VALOR_SERV keeps the total before the discount, 100 and not 90; the discount has a column of
    // its own.
    EXPECT_EQ(rows("SELECT DESC_SERV, PORC_ISS_RETIDO, VALOR_SERV FROM TBL_NF WHERE CODIGO = 1"),
              QStringList{"10|2,5|100"});
}

// The required fields are told in their order; the saved note keeps its type.
TEST_F(NotaImpEditorTest, RequiredFieldsInOrderThenTheTypeIsLocked) {
    auto* f = nova();
    // Expects one refusal for the named field. Nothing left pending proves the message was shown,
    // and the insert state proves the row was not posted.
    auto salva = [&](const QString& campo) {
        prompter.expect("O campo \"" + campo + "\" é de preenchimento obrigatório!");
        f->spSalvar->click();
        EXPECT_EQ(prompter.pending(), 0) << campo.toStdString();
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    };
    // A new note already has today's date, so it is emptied here; otherwise the date could never
    // be refused as the last of the four.
    input::retype(f->edDataEmissao, "");
    salva("TIPO");
    tipo(f, 0);
    salva("Natureza da Op.");
    f->qryTabela.FieldByName("CHNATUREZA_OP").setValue(natureza());
    salva("CHCLIENTE");
    f->qryTabela.FieldByName("CHCLIENTE").setValue(9101);
    salva("Dt. Emissão");
    // A day other than the default, so the row read back shows this value was stored and not
    // today's date.
    f->qryTabela.FieldByName("DATA_EMISSAO").setValue(QDate(2026, 12, 9));
    f->spSalvar->click();
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    const int codigo = f->qryTabela.FieldByName("CODIGO").AsInteger();
    EXPECT_GT(codigo, 0);
    EXPECT_FALSE(f->rgTipo->isEnabled());
    EXPECT_EQ(rows(QString("SELECT TIPO, SITUACAO, CHCLIENTE, CAST(DATA_EMISSAO AS VARCHAR(10)), CHUSUARIO "
                           "FROM TBL_NF WHERE CODIGO = %1")
                       .arg(codigo)),
              QStringList{"P|A|9101|2026-12-09|1"});
}

// A printed sheet locks the main page and the totals; a note without one stays open.
TEST_F(NotaImpEditorTest, PrintedSheetLocksTheMainPage) {
    nota(1, "P");
    nota(2, "P");
    folha(11, 1, 5, "S");
    // This sheet is cancelled but not printed, so note 2 shows that cancelling alone does not lock
    // the page.
    folha(12, 2, 6, "N", "S");
    auto* f = abre(1);
    EXPECT_FALSE(f->tsPrincipal->isEnabled());
    EXPECT_FALSE(f->pnTotais->isEnabled());
    EXPECT_TRUE(f->tsMensagens->isEnabled());
    f->close();
    f = abre(2);
    EXPECT_TRUE(f->tsPrincipal->isEnabled());
    EXPECT_TRUE(f->pnTotais->isEnabled());
}

// "Hr. Saída": an hour typed into its mask is stored as that time and shown back as typed; "Remover Hora
// de Saída" empties it.
TEST_F(NotaImpEditorTest, TheDepartureTimeIsTypedStoredShownBackAndRemoved) {
    nota(1, "P");
    auto* f = abre(1);
    EXPECT_EQ(f->edHoraSaida->displayText(), "__:__");
    QTest::mouseClick(f->edHoraSaida, Qt::LeftButton);
    // The click may leave the cursor in the middle of the mask; Home brings it to the first digit,
    // and typing then steps over the colon.
    QTest::keyClick(f->edHoraSaida, Qt::Key_Home);
    QTest::keyClicks(f->edHoraSaida, "1430");
    EXPECT_EQ(f->edHoraSaida->displayText(), "14:30");
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(rows("SELECT HORA_SAIDA FROM TBL_NF WHERE CODIGO = 1"), QStringList{"14:30:00"});
    // The note is closed and opened again so that the hour shown next comes from the table, not
    // from the edit.
    f->close();

    f = abre(1);
    EXPECT_EQ(f->edHoraSaida->displayText(), "14:30");
    QTest::mouseClick(f->spRemoveHora, Qt::LeftButton);
    EXPECT_EQ(f->edHoraSaida->displayText(), "__:__");
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(rows("SELECT HORA_SAIDA FROM TBL_NF WHERE CODIGO = 1"), QStringList{""});
}

// A composition button saves the note first and opens its window on it; a note that cannot be saved
// opens nothing.
TEST_F(NotaImpEditorTest, CompositionSavesTheNoteThenOpensItsWindow) {
    for (const char* classe : {"TFCadFaturaNF", "TFCadProdNF", "TFCadFormularioNF"})
        notaImpRegistraFalsa(classe);
    auto* f = nova();
    tipo(f, 0);
    prompter.expect("O campo \"Natureza da Op.\" é de preenchimento obrigatório!");
    QTest::mouseClick(f->spProdutos, Qt::LeftButton);
    EXPECT_TRUE(NotaImpJanelaFalsa::aberturas.isEmpty());

    f->qryTabela.FieldByName("CHNATUREZA_OP").setValue(natureza());
    f->qryTabela.FieldByName("CHCLIENTE").setValue(9101);
    {
        // Each window is modal and holds its click until it closes, so the three closings are
        // queued before the first click, one for each button.
        ModalScript script;
        for (int i = 0; i < 3; ++i)
            script.then([](QDialog* d) { d->close(); });
        QTest::mouseClick(f->spProdutos, Qt::LeftButton);
        QTest::mouseClick(f->spFaturas, Qt::LeftButton);
        QTest::mouseClick(f->spFormularios, Qt::LeftButton);
    }
    const QString codigo = f->qryTabela.FieldByName("CODIGO").AsString();
    // Three buttons each save first, yet one row exists: after the first save the later ones work
    // on the same note.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NF").toInt(), 1);
    // The openings follow the order of the clicks. The products window gets only the note, the
    // invoices window also the client and the forms window also the type.
    EXPECT_EQ(NotaImpJanelaFalsa::aberturas,
              (QStringList{"TFCadProdNF|" + codigo + "||", "TFCadFaturaNF|" + codigo + "|9101|",
                           "TFCadFormularioNF|" + codigo + "||P"}));
}

// The line windows reach the allocation through the editor: a refusal is told and aborts their post.
TEST_F(NotaImpEditorTest, AllocationThroughTheEditorTellsARefusal) {
    nota(1, "P");
    config("QTD_LINHA_PROD", "2");
    config("PROX_NF_PROD", "7");
    config("PROX_FORM_PROD", "70");
    auto* f = abre(1);
    EXPECT_EQ(f->Qtd_Linha_Prod, 2);
    // Allocating numbers a sheet but writes no line on it, so the test posts the line itself. With
    // one line of two in place, the next call returns the same sheet.
    const int folha = f->Ret_Formulario(1, true);
    EXPECT_EQ(folhas(1), QStringList{"7|70"});
    linha(1, folha, true);
    EXPECT_EQ(f->Ret_Formulario(1, true), folha);
    // The editor is already open, so the refusal below shows that the counter is read at each
    // allocation. The second line fills the sheet; without it there would still be room and no new
    // number would be needed.
    config("PROX_NF_PROD", "0");
    linha(1, folha, true);
    prompter.expect(
        "Número de Nota Fiscal inválido!\nVá no menu Sistema/Configurações de Faturamento e faça a "
        "configuração.");
    EXPECT_THROW(f->Ret_Formulario(1, true), db::EAbort);
    EXPECT_EQ(prompter.titles.value(0), "Alerta");
}
