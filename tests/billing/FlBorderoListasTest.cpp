/*
 * Drives three list windows, the borderôs, their bought titles and the running-account items, with
 * simulated clicks and keys over database rows that each test prepares. Rows go in before the
 * window is shown; a later change made by direct SQL serves to tell whether the list was re-read.
 * Editing from a list opens whatever is registered as TFCadBordero, which the fixture sets to
 * FlBorderoFalso, and a ModalScript step queued beforehand works that dialog and closes it.
 * Expectations look at the query behind the list, at the text and colours of the grid, and at the
 * tables themselves.
 */
#include "CadModeloU.h"
#include "DbGrid.h"
#include "FaFactoringFixture.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ListWidgets.h"
#include "LtBorderoItensConsU.h"
#include "LtBorderoItensRecmultaU.h"
#include "LtBorderoU.h"
#include "ModalScript.h"
#include "Query.h"
#include "RegistraBoletosU.h"
#include "SelecItensLancBorderoU.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Stands in for the borderô editor, which another window family provides: what it was opened with
// stays readable, and it saves a new borderô of contract 1 or a changed note.
class FlBorderoFalso : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Item MEMBER Cod_Item)
public:
    // The spec turns the base form into a working editor: it loads one TBL_BORDERO row by :cod,
    // uses CODIGO as key and draws new codes from GEN_COD_BORDERO. With the generator set to 10 by
    // the fixture, the first borderô saved gets code 11.
    FlBorderoFalso() {
        applySpec(
            {"Bordero", 275,
             "select CHCONTRATO_FAC, CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
             "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA, OBS from TBL_BORDERO\n"
             "where CODIGO = :cod",
             "TBL_BORDERO", "CODIGO", "GEN_COD_BORDERO"});
    }
    // Being a Qt property, it can be set by name by an opener that does not know this class. It
    // stays 0 unless the opener sets it; opened from title 3 it must read 3.
    int Cod_Item = 0;

    // Writes the values straight into the query's fields instead of typing them. CODIGO is left
    // out because the generator supplies it, and contract 1 is needed because the list leaves out
    // borderôs without a contract.
    void preencheNovo() {
        const QList<std::pair<const char*, QVariant>> valores{{"CHCONTRATO_FAC", 1},
                                                              {"CARTEIRA", "D"},
                                                              {"DT_CADASTRO", QDate(2026, 3, 1)},
                                                              {"DT_BASE", QDate(2026, 3, 1)},
                                                              {"TX_COMPRA_MES", 3},
                                                              {"TIPO_JUROS", "C"},
                                                              {"TX_ADVALOREM", 1},
                                                              {"QTD_DIAS_FLT", 2},
                                                              {"TX_IOF", 0.0041},
                                                              {"TX_IOF_ADIC", 0.38},
                                                              {"VALIDADO", "N"},
                                                              {"NFSE_ENVIADA", "N"}};
        for (const auto& [campo, valor] : valores)
            qryTabela.FieldByName(campo).setValue(valor);
    }
    // Goes through the form's own save button, so the base form's saving runs as it does for a
    // user. The dialog stays open afterwards, which is why the scripts call reject() next.
    void salva() { QTest::mouseClick(spSalvar, Qt::LeftButton); }
};

// The text a list shows in the column titled `titulo` on `row`.
QString flTexto(TFLtModelo* lista, int row, const QString& titulo) {
    // Columns are found by title, not by position, so a test that reads one value does not depend
    // on the column order. Rows count from 0 in the order shown.
    QAbstractItemModel* m = lista->Grid1->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == titulo) return m->index(row, c).data().toString();
    // A fatal ASSERT cannot be used in a function that returns a value, so a wrong title is
    // recorded as a failure and an empty string goes back to the caller.
    ADD_FAILURE() << "no column " << titulo.toStdString();
    return {};
}

// Titles come in model order, so comparing the whole list checks the column order as well as the
// wording.
QStringList flTitulos(TFLtModelo* lista) {
    QStringList t;
    QAbstractItemModel* m = lista->Grid1->model();
    for (int c = 0; c < m->columnCount(); ++c)
        t << m->headerData(c, Qt::Horizontal).toString();
    return t;
}

// Reads by row and field index instead of stepping with First and Next, so the current record does
// not move. Tests depend on this when they check the current row right after comparing the codes.
QStringList flCodigos(db::Query& q, const char* campo = "CODIGO") {
    QStringList out;
    const int f = q.FieldByName(campo).Index();
    for (int row = 0; row < q.RecordCount(); ++row)
        out << q.valueAt(row, f).toString();
    return out;
}

} // namespace

// Fixture of the list tests. The base fixture already provides borderôs 1 and 2 of contract 1,
// which the tests name by code; the helpers below add titles and receivables to them.
class FlBorderoListasTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        for (int tela : {274, 275, 282, 283})
            setRights(tela, "X", "X", "X", "X");
        // The factory hands out FlBorderoFalso under the editor's registered name, so a list that
        // opens TFCadBordero by name gets the class whose fields the tests can read.
        FormRegistry::add("TFCadBordero", 275, [] { return static_cast<TForm*>(new FlBorderoFalso); });
        // The next code drawn is 11, clear of the borderôs with fixed codes 1, 2 and 3.
        Modulo->Conect.ExecuteImmediate("SET GENERATOR GEN_COD_BORDERO TO 10");
        // This global outlives a single test, so a change noted by an earlier one is cleared
        // before a list can see it.
        Registro_Alterado = 0;
    }

    // A bought title of `bordero` on cheque `codigo`: 1000,00 at 2% with 1% ad valorem (base 30,00).
    void titulo(int codigo, int bordero, const char* extra = "") {
        // One code serves both rows: titulo(5, 1) makes cheque 5 and then item 5 of borderô 1
        // pointing at it. The cheque goes in first because the item refers to it.
        cheque(codigo);
        exec(QString(
                 "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, VL_ORIGINAL, TX_COMPRA_TOTAL, "
                 "TX_ADVALOREM, STATUS_CALC, TIPO_JUROS, DT_VENCIMENTO) VALUES (%1, %2, %1, 1000, 2, 1, 'A', "
                 "'C', '2026-04-01')")
                 .arg(codigo)
                 .arg(bordero));
        // The text is pasted in as the SET list of an UPDATE, so it must be valid SQL assignments.
        // The empty default is skipped, as a SET with nothing after it would be a syntax error.
        if (*extra)
            exec(QString("UPDATE TBL_BORDERO_ITENS SET %1 WHERE CODIGO = %2")
                     .arg(QLatin1String(extra))
                     .arg(codigo));
    }
    // A receivable installment of `valor` (its value kept from its item).
    void recebivel(int codigo, const char* valor) {
        // The code is used for the movement, its first-installment link and its item:
        // recebivel(70, "1050.00") gives movement 70 with document DOC70. It is not tied to a
        // title here; the caller sets CHCOD_MOVIMENTO on the title itself.
        exec(QString(
                 "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, NUM_DOC, TIPO_DC, PARCELA, "
                 "CH_COD_CONTATO, CH_COD_TIPO_FATURA, BAIXA, CUSTODIA, EXCLUSAO, DT_VENCIMENTO) VALUES (%1, "
                 "%1, 'DOC%1', 'C', 1, 1, 2, 'S', 'N', 'N', '2026-04-01')")
                 .arg(codigo));
        // The amount goes in as SQL text, so it needs a decimal point. The item comes second
        // because it refers to the movement just inserted.
        exec(
            QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, %2, 15, %1)")
                .arg(codigo)
                .arg(valor));
    }
};

TEST_F(FlBorderoListasTest, TheBorderoListShowsContractedBorderosNewestFirstWithTheirColumns) {
    // a borderô without a contract is not listed
    exec("INSERT INTO TBL_BORDERO (CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
         "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES (3, 'C', "
         "'2026-02-03', "
         "'2026-02-03', 3, 'C', 1, 2, 0, 0, 'N', 'N')");
    exec("UPDATE TBL_CLIENTE SET CGC = '11.222.333/0001-81' WHERE CODIGO = 1");
    // The line feed and the double quotes check that the grid joins the note into one line and
    // keeps its quotes. The 'S' flags make borderô 1 the validated, fully sent row that the colour
    // checks below need.
    exec("UPDATE TBL_BORDERO SET OBS = 'PRIMEIRA LINHA' || ASCII_CHAR(10) || 'SEGUNDA \"LINHA\"', VALIDADO = "
         "'S', "
         "IOF_ENVIADO = 'S', NFSE_ENVIADA = 'S', NUM_NFSE = 77 WHERE CODIGO = 1");
    // Borderô 1 gets one title and borderô 2 none, so one row has sums to show and the other must
    // show zeros.
    titulo(5, 1);
    auto* lista = input::showForm<TFLtBordero>();
    ASSERT_FALSE(lista->Refused());
    EXPECT_EQ(lista->windowTitle(), "Bordero");
    EXPECT_EQ(flCodigos(lista->qryPrincipal), (QStringList{"2", "1"}));
    EXPECT_EQ(flTitulos(lista),
              (QStringList{"Código", "Validado?", "Dt. Cadastro", "Dt. Base", "Num. Contrato", "Carteira",
                           "Contratante", "CNPJ Contratante", "Vl. Original", "Vl. Compra", "Vl. Tx. Compra",
                           "Vl. Advalorem", "Vl. IOF", "Vl. Líquido Liberado", "Base Calc. Imp.",
                           "IOF Enviado", "NFSe Enviada", "Num. NFSe", "Observação"}));
    // Newest first puts borderô 2 on row 0 and borderô 1 on row 1.
    EXPECT_EQ(flTexto(lista, 1, "Contratante"), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    EXPECT_EQ(flTexto(lista, 1, "CNPJ Contratante"), "11.222.333/0001-81");
    // From the single title: 1000,00 at 2% is a purchase charge of 20,00, and 1% ad valorem adds
    // 10,00, which makes the base of 30,00.
    EXPECT_EQ(flTexto(lista, 1, "Vl. Original"), "1000,00");
    EXPECT_EQ(flTexto(lista, 1, "Vl. Tx. Compra"), "20,00");
    EXPECT_EQ(flTexto(lista, 1, "Base Calc. Imp."), "30,00");
    // A borderô without titles shows 0,00, not a blank cell.
    EXPECT_EQ(flTexto(lista, 0, "Vl. IOF"), "0,00");
    EXPECT_EQ(flTexto(lista, 1, "Num. NFSe"), "77");
    EXPECT_EQ(flTexto(lista, 1, "Observação"), "PRIMEIRA LINHA SEGUNDA \"LINHA\"");
    // the tags the filters offer
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CODIGO").Tag, 2);
    // The tag goes by the kind of value: 1 for text, 2 for codes and amounts, 3 for dates. VL_DESC
    // is left at 0.
    EXPECT_EQ(lista->qryPrincipal.FieldByName("NOME").Tag, 1);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("DT_BASE").Tag, 3);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("VL_IOF").Tag, 2);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("OBS").Tag, 1);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("VL_DESC").Tag, 0);

    // the open borderô 2 is not sent: red on white; the validated one, sent, black on light 3-D
    auto* m = lista->Grid1->model();
    // The selected row has colours of its own, so the current record is moved to row 0 to see row
    // 1 unselected, and to the last row further down to see the reverse.
    lista->qryPrincipal.First();
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), TFLtModelo::Cor3DClara());
    EXPECT_EQ(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red)); // selected, open
    lista->qryPrincipal.Last();
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::blue)); // selected, validated
    EXPECT_EQ(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}

// Calls the colour function directly, without a window. Unselected, validation picks the
// background (light 3-D or white), and an 'N' in either sending flag turns the text red; a blank
// IOF flag does not. Selected, the text is white on blue when validated and on red when still
// open.
TEST_F(FlBorderoListasTest, RowColoursFollowTheSendingAndValidationOfEachBordero) {
    using C = list_widgets::ListGridModel::RowColours;
    struct Caso {
        const char *validado, *iof, *nfse;
        bool selecionada;
        QColor fundo, texto;
    };
    const QColor claro = TFLtModelo::Cor3DClara();
    const Caso casos[] = {
        {"S", "S", "S", false, claro, Qt::black},   {"S", "N", "S", false, claro, Qt::red},
        {"N", "S", "N", false, Qt::white, Qt::red}, {"N", "", "S", false, Qt::white, Qt::black},
        {"N", "N", "N", true, Qt::red, Qt::white},  {"S", "N", "N", true, Qt::blue, Qt::white},
    };
    for (const Caso& c : casos) {
        // The three-string arg fills %1 to %3 in one pass and the second call puts the selection
        // in %4, so a failure names its case, such as "S N S 0".
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.validado, c.iof, c.nfse).arg(c.selecionada).toStdString());
        const std::optional<C> cores = TFLtBordero::Cores_Linha(c.validado, c.iof, c.nfse, c.selecionada);
        // Stops here if no colours came back, since reading an empty optional below would be
        // undefined.
        ASSERT_TRUE(cores.has_value());
        EXPECT_EQ(cores->background, c.fundo);
        EXPECT_EQ(cores->text, c.texto);
    }
}

// Visits the editor three times: a new borderô saved, an old one changed, and one closed
// untouched. A save must re-read the list and settle on the saved row; closing without one must
// leave the rows as they were read.
TEST_F(FlBorderoListasTest, ABorderoSavedFromTheListIsTheCurrentRowAfterTheReRead) {
    auto* lista = input::showForm<TFLtBordero>();
    db::Query& q = lista->qryPrincipal;
    // Starting from borderô 1, the last row, makes the later move to the new borderô visible.
    q.Last();
    ASSERT_EQ(q.FieldByName("CODIGO").AsInteger(), 1);
    {
        ModalScript modal;
        // The step is queued before the key press because the editor opens modally inside that
        // press and has to be worked and closed from there.
        modal.then([&](QDialog* w) {
            auto* f = input::activeAs<FlBorderoFalso>(w);
            // Another kind of window gives a null pointer here; leaving the step avoids using it.
            if (!f) return;
            EXPECT_TRUE(f->Inclusao);
            // The editor receives the list's own query, so both share one current record.
            EXPECT_EQ(f->Qry_Navegacao, &q);
            f->preencheNovo();
            f->salva();
            // The dialog ends as rejected even after a save, so the list cannot go by the dialog's
            // result to decide on the re-read.
            f->reject();
        });
        QTest::keyClick(lista->Grid1, Qt::Key_Insert);
    }
    // Code 11 comes from the generator set to 10 in SetUp, and being the highest it is listed
    // first.
    EXPECT_EQ(flCodigos(q), (QStringList{"11", "2", "1"}));
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 11);

    // "Editar" on an older borderô: saved, re-read and still on it
    q.Last();
    // Changes borderô 2 behind the list's back while borderô 1 is being edited. The 5 can appear
    // in the list only if every row is read again, not just the edited one.
    exec("UPDATE TBL_BORDERO SET NUM_NFSE = 5 WHERE CODIGO = 2");
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = input::activeAs<FlBorderoFalso>(w);
            if (!f) return;
            EXPECT_FALSE(f->Inclusao);
            EXPECT_EQ(f->Cod_Registro.toInt(), 1);
            EXPECT_EQ(f->Qry_Navegacao, &q);
            // The existing record is put into editing with the form's own button before OBS is
            // written.
            QTest::mouseClick(f->spEditar, Qt::LeftButton);
            f->qryTabela.FieldByName("OBS").setValue("NOTA");
            f->salva();
            f->reject();
        });
        QTest::mouseClick(lista->spEditar, Qt::LeftButton);
    }
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("OBS").AsString(), "NOTA");
    // With the order 11, 2, 1, one step from the first row lands on borderô 2.
    q.First();
    q.Next();
    EXPECT_EQ(q.FieldByName("NUM_NFSE").AsString(), "5") << "re-read";

    // closed without a save: neither re-read nor moved
    exec("UPDATE TBL_BORDERO SET NUM_NFSE = 9 WHERE CODIGO = 2");
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            if (auto* f = input::activeAs<FlBorderoFalso>(w)) f->reject();
        });
        // visualRect gives viewport coordinates, so the double click goes to the viewport and not
        // to the grid itself. Row 1 is borderô 2, which becomes current through the click.
        QTest::mouseDClick(lista->Grid1->viewport(), Qt::LeftButton, {},
                           lista->Grid1->visualRect(lista->Grid1->model()->index(1, 0)).center());
    }
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 2);
    // The table now holds 9; the 5 still shown proves that closing without a save read nothing
    // again.
    EXPECT_EQ(q.FieldByName("NUM_NFSE").AsString(), "5");
}

TEST_F(FlBorderoListasTest, EditarOnAnEmptyBorderoListSaysThereIsNothingToChange) {
    // Taking the contract away empties the list without deleting a borderô, because borderôs
    // without one are not listed.
    exec("UPDATE TBL_BORDERO SET CHCONTRATO_FAC = NULL");
    auto* lista = input::showForm<TFLtBordero>();
    EXPECT_TRUE(lista->qryPrincipal.IsEmpty());
    // The message must be announced before the click that raises it; pending() back at 0
    // afterwards shows that it really came up.
    prompter.expect("Não há registros a serem alterados!");
    QTest::mouseClick(lista->spEditar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(FlBorderoListasTest, ABorderoWithTitlesIsNotDeletedFromTheListAnEmptyOneIs) {
    titulo(5, 1);
    auto* lista = input::showForm<TFLtBordero>();
    db::Query& q = lista->qryPrincipal;
    q.Last();
    ASSERT_EQ(q.FieldByName("CODIGO").AsInteger(), 1);
    // Two messages are expected in this order: the confirmation, answered "Sim", and then the
    // refusal. The title on borderô 1 is what causes the refusal.
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    prompter.expect("Não é possível excluir este registro pois ele está vinculado a outros lançamentos no "
                    "Banco de Dados.");
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    // The title must survive as well as the borderô, so a refused deletion leaves nothing half
    // done.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_BORDERO_ITENS WHERE CHBORDERO = 1"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_BORDERO ORDER BY CODIGO"), (QStringList{"1", "2"}));

    // Borderô 2 has no titles and goes after the confirmation alone. The button is used here, the
    // Delete key above.
    q.First();
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::mouseClick(lista->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_BORDERO ORDER BY CODIGO"), QStringList{"1"});
}

// The difference is the receivable's value less the title's original value, or 0 without a
// receivable, and the real base is the calculated base plus that difference. For 990.10 on a title
// of 1000,00 the difference is -9,90 and the base goes from 30,00 to 20,10.
TEST_F(FlBorderoListasTest, PisCofinsDifferenceAndRealBaseFollowTheReceivable) {
    struct Caso {
        const char* what;
        int titulo;
        const char* recebido; // nullptr: no movement
        const char *diferenca, *real;
    };
    const Caso casos[] = {
        {"collected above face value", 1, "1050.00", "50,00", "80,00"},
        {"collected below face value", 2, "990.10", "-9,90", "20,10"},
        {"collected at face value", 3, "1000.00", "0,00", "30,00"},
        {"no receivable", 4, nullptr, "0,00", "30,00"},
        {"no receivable, no value", 5, nullptr, "0,00", "0,00"},
        {"a receivable of a title without value", 6, "12.34", "12,34", "12,34"},
    };
    for (const Caso& c : casos) {
        titulo(c.titulo, 1);
        if (c.recebido) {
            // Movement codes are the title's code plus 70, so title 1 gets movement 71 and no two
            // cases share one.
            recebivel(70 + c.titulo, c.recebido);
            exec(QString("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = %1 WHERE CODIGO = %2")
                     .arg(70 + c.titulo)
                     .arg(c.titulo));
        }
    }
    // Done after the loop because titulo() writes 1000 for every title. With no original value the
    // base is 0, so title 6 has 12.34 - 0 = 12,34 as both its difference and its real base.
    exec("UPDATE TBL_BORDERO_ITENS SET VL_ORIGINAL = 0 WHERE CODIGO IN (5, 6)");
    auto* lista = input::showForm<TFLtBorderoItensCons>();
    const QStringList codigos = flCodigos(lista->qryPrincipal);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        // The list runs from the highest code down, so title 1 is on row 5; the row is looked up
        // by code. A title that is not listed gives -1 and stops the test at the next line.
        const int row = int(codigos.indexOf(QString::number(c.titulo)));
        ASSERT_GE(row, 0);
        EXPECT_EQ(flTexto(lista, row, "Vl. Dif PIS Cofins"), c.diferenca);
        EXPECT_EQ(flTexto(lista, row, "Vl. Real Base Calc. PIS Cofins"), c.real);
    }
}

TEST_F(FlBorderoListasTest, TheTitlesQueryShowsEveryBoughtTitleWithItsReceivableAndCalculatedBase) {
    // A second client, set below as the issuer of cheque 2, gives the debtor column a name
    // different from the contract client's, so the two name columns cannot be mistaken for each
    // other.
    exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (2, "
         "'SACADO UM', 'S', 1, 'J')");
    titulo(1, 1, "COBRANCA_CLIENTE_TIPO = 'BC', COBRANCA_CLIENTE_REALIZADA = 'N'");
    titulo(2, 2, "COBRANCA_CLIENTE_TIPO = 'SC', COBRANCA_CLIENTE_REALIZADA = 'N'");
    exec("UPDATE TBL_CHEQUE SET CHEMITENTE = 2, SITUACAO = 'OK', DTBAIXA = '2026-04-03' WHERE CODIGO = 2");
    recebivel(70, "1050.00");
    exec("UPDATE TBL_BORDERO_ITENS SET CHCOD_MOVIMENTO = 70 WHERE CODIGO = 2");
    auto* lista = input::showForm<TFLtBorderoItensCons>();
    ASSERT_FALSE(lista->Refused());
    EXPECT_EQ(lista->windowTitle(), "Consulta Títulos (Itens Borderô)");
    EXPECT_EQ(flCodigos(lista->qryPrincipal), (QStringList{"2", "1"}));
    const QStringList titulos = flTitulos(lista);
    // Fatal on a mismatch, because the slice from index 30 below takes the last four columns only
    // when there are exactly 34.
    ASSERT_EQ(titulos.size(), 34);
    EXPECT_EQ(titulos.mid(0, 4),
              (QStringList{"Cód.Borderô", "Cód. Item Título", "Carteira", "Tipo Cálculo"}));
    EXPECT_EQ(titulos.mid(30), (QStringList{"Cod. Rastreio AR", "Valor Total Baixa MOV", "Vl. Dif PIS Cofins",
                                            "Vl. Real Base Calc. PIS Cofins"}));

    // collected above face value: the difference goes into the base
    EXPECT_EQ(flTexto(lista, 0, "Valor Total Baixa MOV"), "1050,00");
    EXPECT_EQ(flTexto(lista, 0, "Base Calc. Pis Cofins"), "30,00");
    EXPECT_EQ(flTexto(lista, 0, "Vl. Dif PIS Cofins"), "50,00");
    EXPECT_EQ(flTexto(lista, 0, "Vl. Real Base Calc. PIS Cofins"), "80,00");
    EXPECT_EQ(flTexto(lista, 0, "Sacado / Emitente"), "SACADO UM");
    EXPECT_EQ(flTexto(lista, 0, "Situação"), "OK");
    EXPECT_EQ(flTexto(lista, 0, "Cód. Contrato"), "1");
    EXPECT_EQ(flTexto(lista, 0, "Nome Contratante"), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    // without a movement: 0 and its own base
    EXPECT_EQ(flTexto(lista, 1, "Valor Total Baixa MOV"), "");
    // A blank receivable counts as no difference, not as 0 received; otherwise the base would fall
    // by the full 1000,00.
    EXPECT_EQ(flTexto(lista, 1, "Vl. Dif PIS Cofins"), "0,00");
    EXPECT_EQ(flTexto(lista, 1, "Vl. Real Base Calc. PIS Cofins"), "30,00");
    EXPECT_EQ(lista->qryPrincipal.FieldByName("NOME_EMITENTE").Tag, 1);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CALC_DIF_PISCOFINS").Tag, 0);

    // a filter on a joined column keeps the calculated ones
    const int campo = lista->cbCampo->findText("Sacado / Emitente");
    lista->cbCampo->setCurrentIndex(campo);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand for the list to react to the new field.
    emit lista->cbCampo->activated(campo);
    input::retype(lista->edValorString, "SACADO");
    QTest::mouseClick(lista->sbExecutar, Qt::LeftButton);
    // "SACADO" finds "SACADO UM", so part of the name is enough for the filter.
    EXPECT_EQ(flCodigos(lista->qryPrincipal), (QStringList{"2"}));
    EXPECT_EQ(flTexto(lista, 0, "Vl. Real Base Calc. PIS Cofins"), "80,00");

    // neither created nor deleted here, by button or key
    EXPECT_FALSE(lista->spIncluir->isVisible());
    EXPECT_FALSE(lista->spIncluir->isEnabled());
    EXPECT_FALSE(lista->spExcluir->isVisible());
    EXPECT_FALSE(lista->spExcluir->isEnabled());
    QTest::keyClick(lista->Grid1, Qt::Key_Insert);
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_BORDERO_ITENS"), QStringList{"2"});
}

// Situation "OK" gives the light 3-D background, or blue when selected; the others shown are
// white. Text is red when the last flag is 'N' and the type is not "SC", so a blank type counts as
// still to send. A selected "AB" row is red, and a selected row in any state but these two, such
// as "DV", gets no colours.
TEST_F(FlBorderoListasTest, TitleColoursFollowTheSettlementAndTheDebtorSlipStillToSend) {
    struct Caso {
        const char *situacao, *tipo, *realizada;
        bool selecionada;
        // An empty optional means that the function is expected to return no colours at all.
        std::optional<QColor> fundo, texto;
    };
    const QColor claro = TFLtModelo::Cor3DClara();
    const Caso casos[] = {
        {"OK", "BC", "N", false, claro, QColor(Qt::red)},
        {"AB", "SC", "N", false, Qt::white, Qt::black},
        {"AB", "", "N", false, Qt::white, QColor(Qt::red)},
        {"AB", "BC", "S", false, Qt::white, Qt::black},
        {"DV", "BC", "", false, Qt::white, Qt::black},
        {"OK", "BC", "N", true, Qt::blue, Qt::white},
        {"AB", "SC", "S", true, Qt::red, Qt::white},
        {"DV", "BC", "N", true, std::nullopt, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QString("%1 %2 %3 %4").arg(c.situacao, c.tipo, c.realizada).arg(c.selecionada).toStdString());
        const auto cores = TFLtBorderoItensCons::Cores_Linha(c.situacao, c.tipo, c.realizada, c.selecionada);
        // Once both sides agree on having a value, the continue below leaves out the empty case
        // before anything is dereferenced.
        ASSERT_EQ(cores.has_value(), c.fundo.has_value());
        if (!cores) continue;
        EXPECT_EQ(cores->background, *c.fundo);
        EXPECT_EQ(cores->text, *c.texto);
    }
}

// Titles are spread so that title 3 belongs to borderô 1 and title 4 to borderô 2. Their codes
// differ from those of their borderôs, and a mix-up of the two would show at once.
TEST_F(FlBorderoListasTest, EditarOnATitleOpensItsBorderoOnItAndComesBackToTheTitle) {
    titulo(1, 1);
    titulo(2, 2);
    titulo(3, 1);
    titulo(4, 2);
    auto* lista = input::showForm<TFLtBorderoItensCons>();
    db::Query& q = lista->qryPrincipal;
    ASSERT_EQ(flCodigos(q), (QStringList{"4", "3", "2", "1"}));
    ASSERT_TRUE(q.Locate("CODIGO", 3));
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = input::activeAs<FlBorderoFalso>(w);
            if (!f) return;
            EXPECT_FALSE(f->Inclusao);
            EXPECT_EQ(f->Cod_Registro.toInt(), 1);
            EXPECT_EQ(f->Cod_Item, 3);
            // The rows of this list are titles, so its query cannot be used to step through
            // borderôs and none is handed over. PanelBtn1 and the insert and delete buttons are
            // hidden too, while editing stays possible.
            EXPECT_EQ(f->Qry_Navegacao, nullptr);
            EXPECT_FALSE(f->PanelBtn1->isVisible());
            EXPECT_FALSE(f->spIncluir->isVisible());
            EXPECT_FALSE(f->spExcluir->isVisible());
            EXPECT_TRUE(f->spEditar->isVisible());
            QTest::mouseClick(f->spEditar, Qt::LeftButton);
            f->qryTabela.FieldByName("OBS").setValue("VISTO");
            f->salva();
            f->reject();
        });
        // The Return key opens the editor here; the second visit below uses the button.
        QTest::keyClick(lista->Grid1, Qt::Key_Return);
    }
    // re-read and back on the title, not on the borderô's code
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 3);
    EXPECT_EQ(rows("SELECT OBS FROM TBL_BORDERO WHERE CODIGO = 1"), QStringList{"VISTO"});

    // closed without a save: not re-read
    exec("UPDATE TBL_BORDERO_ITENS SET DT_VENCIMENTO = '2026-05-05' WHERE CODIGO = 2");
    // Title 2 gets a new due date in the table only, so a list that was not re-read still shows 1
    // April, the date written by titulo().
    q.Locate("CODIGO", 2);
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = input::activeAs<FlBorderoFalso>(w);
            if (!f) return;
            EXPECT_EQ(f->Cod_Registro.toInt(), 2);
            EXPECT_EQ(f->Cod_Item, 2);
            f->reject();
        });
        QTest::mouseClick(lista->spEditar, Qt::LeftButton);
    }
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("DT_VENCIMENTO").AsDate(), QDate(2026, 4, 1));
}

TEST_F(FlBorderoListasTest, TheRunningAccountQueryListsEveryItemReadOnly) {
    // Item 21 has no borderô (0) and item 22 belongs to borderô 2; both must be listed.
    item(21, 0, "D", "S", "12.5");
    item(22, 2, "C", "N", "7");
    // A carriage return followed by a line feed must become one space, not two.
    exec(
        "UPDATE TBL_CONTRATO_FAC_ITENS SET OBS = 'LINHA 1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'LINHA 2', "
        "PAG = 'N' WHERE CODIGO = 21");
    auto* lista = input::showForm<TFLtBorderoItensRecmulta>();
    ASSERT_FALSE(lista->Refused());
    EXPECT_EQ(lista->windowTitle(), "Consulta itens recompra multa e etc");
    EXPECT_EQ(flCodigos(lista->qryPrincipal), (QStringList{"22", "21"}));
    EXPECT_EQ(flTitulos(lista),
              (QStringList{"Código", "Cod. Bordero", "Cod. Item Bordero", "Cod. Contrato", "Contratante",
                           "Cod. Título", "Dt. Cadastro", "Dt. Vencimento", "Tipo Débito / Crédito",
                           "Vl. Total", "Tributado", "Pag?", "Dt. Pag.", "Cod. Mov.", "Descrição", "Obs."}));
    EXPECT_EQ(flTexto(lista, 1, "Vl. Total"), "12,50");
    EXPECT_EQ(flTexto(lista, 1, "Contratante"), "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA");
    EXPECT_EQ(flTexto(lista, 1, "Obs."), "LINHA 1 LINHA 2");
    EXPECT_EQ(flTexto(lista, 0, "Cod. Bordero"), "2");
    // Unlike the titles list, this one turns off "Editar" as well. Hidden and disabled are checked
    // separately.
    for (QToolButton* b : {lista->spIncluir, lista->spEditar, lista->spExcluir}) {
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // nothing opens or goes: an unexpected window fails the script
    ModalScript modal;
    // With the buttons gone, the keys and the double click are the remaining ways to insert, open
    // or delete, so each is tried.
    QTest::keyClick(lista->Grid1, Qt::Key_Insert);
    QTest::keyClick(lista->Grid1, Qt::Key_Return);
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    QTest::mouseDClick(lista->Grid1->viewport(), Qt::LeftButton, {},
                       lista->Grid1->visualRect(lista->Grid1->model()->index(0, 0)).center());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CONTRATO_FAC_ITENS"), QStringList{"2"});
}

TEST_F(FlBorderoListasTest, TheFactoringListsAndThePickerAreRegisteredUnderTheirScreens) {
    // Registra_Boletos changes the registry shared by the whole process, so it is saved first and
    // put back at the end. The checks in between are EXPECTs, so a failing one still reaches the
    // restore.
    const auto saved = FormRegistry::save();
    Registra_Boletos();
    EXPECT_EQ(FormRegistry::screenOf("TFLtBordero"), 274);
    EXPECT_EQ(FormRegistry::screenOf("TFLtBorderoItensCons"), 282);
    EXPECT_EQ(FormRegistry::screenOf("TFLtBorderoItensRecmulta"), 283);
    EXPECT_TRUE(FormRegistry::has("TFSelecItensLanc_bordero"));
    EXPECT_EQ(FormRegistry::screenOf("TFSelecItensLanc_bordero"), 0);
    FormRegistry::restore(saved);
}

#include "FlBorderoListasTest.moc"
