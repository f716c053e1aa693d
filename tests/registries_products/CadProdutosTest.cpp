/*
 * Drives the product editor as a user would, by keys, clicks and focus changes, then checks the
 * widgets, the dataset state and the row in TBL_PRODUTO. The fixture prepares tax groups, a second
 * unit and a substitute image chooser; its helpers insert a product, open the editor on it or on a
 * new one, type, and save with Ctrl+S. Message texts are queued in prompter before the action that
 * raises them. A window opened modally is handled by a ModalScript set up before the click,
 * because the click returns once that window has closed.
 */
#include "CadProdutosU.h"
#include "CadSubGrupoU.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbImage.h"
#include "DbLookupCombo.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"
#include "TFormU.h"
#include "TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

const QString kSalvar = "Deseja Salvar as alterações?";
const QString kPrecoZero = "O Valor de Pr.Compra deve ser maior que zero!";
const QString kGtin = "GTIN / EAN (Cód Barra) inválido!";

// A stand-in for a window of another subsystem, recording what its opener set.
class TFFalsa : public TForm {
public:
    TFFalsa() { setWindowTitle("Falsa"); }
};

class CadProdutosTest : public RegistriesTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the statements below go to the database it prepares.
        RegistriesTest::SetUp();
        // CSTs and tax groups: group 1 "03" for PIS on entry only, 2 "03" for COFINS on exit only,
        // 3 none, 4 all.
        exec("DELETE FROM TBL_SITUACAO_TRIB");
        // The groups below refer to these rows by CODIGO, not by CST: grupo(1, 1, 2, 2, 2) puts
        // '03' on PIS entry and '01' in the other three places.
        exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (1, '03', 'A', "
             "'PIS')");
        exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (2, '01', 'B', "
             "'PIS')");
        auto grupo = [this](int codigo, int pisE, int pisS, int cofE, int cofS) {
            exec(QString("INSERT INTO TBL_NF_GRUPOTRIB_PISCOFINS (CODIGO, DESCRICAO, CH_CST_PIS_ENTRADA, "
                         "CH_CST_PIS_SAIDA, CH_CST_COFINS_ENTRADA, CH_CST_COFINS_SAIDA) "
                         "VALUES (%1, 'GRUPO %1', %2, %3, %4, %5)")
                     .arg(codigo)
                     .arg(pisE)
                     .arg(pisS)
                     .arg(cofE)
                     .arg(cofS));
        };
        grupo(1, 1, 2, 2, 2);
        grupo(2, 2, 2, 2, 1);
        grupo(3, 2, 2, 2, 2);
        grupo(4, 1, 1, 1, 1);
        exec("INSERT INTO TBL_NF_GRUPOTRIB_IPI (CODIGO, DESCRICAO, CH_CST_IPI_ENTRADA, CH_CST_IPI_SAIDA) "
             "VALUES (1, 'IPI 1', 2, 2)");
        // "LITRO" and the existing "UNIDADE" begin differently, so typing "LIT" or "UNID" in the
        // unit lookup leaves a single match to take.
        exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, QUANTIDADE, ESTOQUE, MULTIPLICATIVO) "
             "VALUES (2, 'LITRO', 'LT', 1, '1', 1)");
        // The chooser records the filter it was asked with and answers with chosenFile as it
        // stands at the moment of the click. The setter returns the chooser it replaces, which is
        // kept for TearDown.
        previousChooser = TFCadProdutos::setImageFileChooser([this](QWidget*, const QString& filter) {
            filters << filter;
            return chosenFile;
        });
    }
    void TearDown() override {
        // The installed lambda holds the address of this fixture, and each test gets a fixture of
        // its own, so the lambda has to be taken out before the object is destroyed.
        TFCadProdutos::setImageFileChooser(previousChooser);
        RegistriesTest::TearDown();
    }

    // Inserts an active product with unit 1 and purchase price 10. extra and values go into the
    // SQL as they are, so they must name the same number of columns and bring their own quotes:
    // "CODBARRA" with "'96385074'" ends the lists with SITUACAO, CODBARRA and 'A', '96385074'.
    void addProduto(int codigo, const QString& nome, const QString& extra = {}, const QString& values = {}) {
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO%1) "
                     "VALUES (%2, '%3', 1, 10%4)")
                 .arg(extra.isEmpty() ? QString() : ", " + extra)
                 .arg(codigo)
                 .arg(nome)
                 .arg(values.isEmpty() ? QString(", 'A'") : ", 'A', " + values));
    }

    // This member hides the base class template of the same name, so the call has to be qualified.
    // prepare sets the public fields that decide how the editor opens, such as Inclusao,
    // Cod_Registro or Qry_Navegacao.
    TFCadProdutos* open(const std::function<void(TFCadProdutos&)>& prepare) {
        return RegistriesTest::open<TFCadProdutos>(prepare);
    }
    TFCadProdutos* novo() {
        return open([](TFCadProdutos& f) { f.Inclusao = true; });
    }
    TFCadProdutos* editor(int codigo) {
        return open([codigo](TFCadProdutos& f) { f.Cod_Registro = codigo; });
    }

    // Looks the control up by its objectName, which for these inputs is the name of the column. W
    // must be the control's real class or a base of it, otherwise findChild returns null.
    template <class W = ui::DbEdit> static W* input(TFCadProdutos* f, const QString& field) {
        W* w = f->findChild<W*>(field);
        EXPECT_NE(w, nullptr) << field.toStdString();
        return w;
    }
    // The key is sent to edNome without moving the focus, so a field still being typed in has not
    // been left when the save begins.
    static void save(TFCadProdutos* f) { QTest::keyClick(f->edNome, Qt::Key_S, Qt::ControlModifier); }
    // A new product with its name, its unit picked by typing and leaving, and its purchase price.
    void fillNew(TFCadProdutos* f, const QString& nome, const QString& compra) {
        retype(f->edNome, nome);
        // The lookup is typed into but not yet resolved here; the unit's code reaches the product
        // when the focus moves on.
        retype(f->edUnidade->edLookup, "UNID");
        f->edPrecoCompra->setFocus(); // leaving the unit takes its single match
        retype(f->edPrecoCompra, compra);
    }

    QString produto(int codigo, const QString& columns) {
        const QStringList r =
            rows(QString("select %1 from TBL_PRODUTO where CODIGO = %2").arg(columns).arg(codigo));
        return r.isEmpty() ? QString("<none>") : r.first();
    }

    // Writes a real bitmap filled up with zero bytes to exactly size bytes. The picture still
    // loads, because the bitmap header says how much of the file belongs to it, so the size limit
    // can be tested to the byte.
    QString writeFile(const QString& name, qint64 size) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        // The bare image must not be larger than the size asked for, or the padding below would
        // have a negative length and the file would miss its size.
        EXPECT_LE(bytes.size(), size);
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        const QString path = files.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    TempDir files;
    // Path the substitute chooser returns; set it before clicking a picture button. Left empty, it
    // acts like a dialog that was cancelled.
    QString chosenFile;
    // Filters the editor asked for, in the order of the clicks.
    QStringList filters;
    TFCadProdutos::ImageFileChooser previousChooser;
};

// Each case enters the same cost and margins and differs in the prices typed and the clicks on the
// automatic switch. With the switch off, the margins are worked out from the prices; with it on,
// the prices come from the margins; with the switch never touched, both are stored as typed.
TEST_F(CadProdutosTest, PriceModelRunsOnlyWithTheSwitchOff) {
    // Switch clicks: none (empty), once ("S"), twice ("N").
    struct Case {
        const char* name;
        int clicks;
        const char* atacado; // typed, "" leaves it empty
        const char* varejo;
        QStringList warnings;
        const char*
            stored; // CALCULO_AUTOMATICO|CUSTO_REAL|PORC_LUCRO_ATACADO|PRECOATACADO|PORC_LUCRO_VAREJO|PRECOVENDA
    };
    // Cost is 10,00 plus 5%, 2,5% and 1%, that is 10,85. Typed prices give margins over that cost:
    // 13 gives 2,15 / 10,85 = 19,82% and 15 gives 4,15 / 10,85 = 38,25%. An empty price leaves its
    // margin alone, a price equal to the cost gives 0 and a zero price gives -100. In automatic
    // mode 5% gives 11,39 and 7% gives 11,61.
    const Case cases[] = {
        {"margins", 2, "13,00", "15,00", {}, "N|10,85|19,82|13|38,25|15"},
        {"empty wholesale", 2, "", "15,00", {}, "N|10,85|5||38,25|15"},
        {"equal and zero",
         2,
         "10,85",
         "0,00",
         {"Valor \"Pr. Varejo\" menor que o de \"Custo Real\"!!!"},
         "N|10,85|0|10,85|-100|0"},
        {"switch never clicked", 0, "13,00", "15,00", {}, "|10,85|5|13|7|15"},
        // Automatic: the database derives both prices from the cost and the typed margins.
        {"automatic", 1, "", "", {}, "S|10,85|5|11,39|7|11,61"},
    };
    int codigo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFCadProdutos* f = novo();
        fillNew(f, "PASTILHA", "10,00");
        // The three percentages are added together before they are applied: 10,00 x 1,085 = 10,85.
        // Applied one after another they would give 10,87.
        retype(input<ui::DbCurrencyEdit>(f, "IPI_ENTRADA"), "5");
        retype(input<ui::DbCurrencyEdit>(f, "PORC_FRETE"), "2,5");
        retype(input<ui::DbCurrencyEdit>(f, "PORC_OUTRAS_DESP"), "1");
        retype(input<ui::DbCurrencyEdit>(f, "PORC_LUCRO_ATACADO"), "5");
        retype(input<ui::DbCurrencyEdit>(f, "PORC_LUCRO_VAREJO"), "7");
        // An empty text skips the field altogether, so it stays untouched rather than being typed
        // over with nothing.
        if (*c.atacado) retype(f->edPrecoAtacado, c.atacado);
        if (*c.varejo) retype(f->edPrecoVenda, c.varejo);
        for (int i = 0; i < c.clicks; ++i)
            QTest::mouseClick(f->cbCalculoAutomatico, Qt::LeftButton);
        // Both prices are locked only while the switch is on, which here means after exactly one
        // click; a second click opens them again.
        EXPECT_EQ(f->edPrecoVenda->isReadOnly(), c.clicks == 1);
        EXPECT_EQ(f->edPrecoAtacado->isReadOnly(), c.clicks == 1);
        // The warning about a price below cost does not stop the save: the dataset is back in
        // Browse afterwards and the -100 margin is stored.
        for (const QString& w : c.warnings)
            prompter.expect(w);
        save(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        codigo = f->keyField().AsInteger();
        EXPECT_EQ(produto(codigo, "CALCULO_AUTOMATICO, CUSTO_REAL, PORC_LUCRO_ATACADO, PRECOATACADO, "
                                  "PORC_LUCRO_VAREJO, PRECOVENDA"),
                  c.stored);
        // The screen shows what the database keeps.
        EXPECT_EQ(f->qryTabela.FieldByName("CUSTO_REAL").AsMoney(), *db::Money::fromStoredText("10,85"));
        f->CloseForm();
    }
}

// A missing required field is refused before a key is taken from the generator, while a zero
// purchase price is refused after it. The second save must reuse the key already held, or each
// refusal would leave a gap in the product codes.
TEST_F(CadProdutosTest, RefusedSaveKeepsItsKeyForTheNext) {
    TFCadProdutos* f = novo();
    // Required fields in field order.
    prompter.expect("O campo \"Nome\" é de preenchimento obrigatório!");
    save(f);
    retype(f->edNome, "FILTRO");
    prompter.expect("O campo \"Desc.Unid.\" é de preenchimento obrigatório!");
    save(f);
    retype(f->edUnidade->edLookup, "UNID");
    f->edPrecoCompra->setFocus();
    prompter.expect("O campo \"Pr. Compra\" é de preenchimento obrigatório!");
    save(f);
    EXPECT_TRUE(f->keyText().isEmpty() || f->keyField().AsInteger() == 0);

    // GEN_ID with step 0 reads the generator without advancing it, so the reading itself does not
    // disturb the count.
    const int antes = scalar("select GEN_ID(COD_PRODUTO, 0) from RDB$DATABASE").toInt();
    // Zero counts as filled in, so it passes the required check that stopped the empty field and
    // meets the price rule instead.
    retype(f->edPrecoCompra, "0");
    prompter.expect(kPrecoZero);
    save(f);
    EXPECT_EQ(f->focusWidget(), f->edPrecoCompra);
    const int chave = f->keyField().AsInteger();
    EXPECT_EQ(chave, antes + 1);
    retype(f->edPrecoCompra, "12,50");
    save(f);
    // The columns after the price were not typed: a new product is stored as active, with its
    // switches at N and IPI_SAIDA at 0.
    EXPECT_EQ(produto(chave, "NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ST_SAIDA, SUJEITO_IPI, "
                             "CALCULO_IPI_POR_UNIDADE, IPI_SAIDA"),
              "FILTRO|1|12,5|A|N|N|N|0");
    EXPECT_EQ(scalar("select GEN_ID(COD_PRODUTO, 0) from RDB$DATABASE").toInt(), antes + 1);
    EXPECT_EQ(f->edCodigo->text(), QString::number(chave));
}

// Stock, last dates and average cost can change while the editor is open. A save must not write
// back the values it loaded, here stock 2 and average 9, over the newer 5 and 11,25.
TEST_F(CadProdutosTest, SaveLeavesTheColumnsTheDatabaseKeeps) {
    addProduto(7, "OLEO", "ESTFISICO, ULTCOMPRA, ULTVENDA, PRECOCOMPRA_MEDIO", "'2', '2026-01-01', NULL, 9");
    TFCadProdutos* f = editor(7);
    // Another workstation records a purchase and a sale meanwhile.
    {
        // A separate connection and transaction play the other workstation. The commit comes
        // before the editor saves, so the newer values are already in the row.
        db::Database other;
        other.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&other);
        db::Query q(&other, &t);
        q.setSQL("UPDATE TBL_PRODUTO SET ESTFISICO = 5, ULTCOMPRA = '2026-03-02', ULTVENDA = '2026-03-03', "
                 "PRECOCOMPRA_MEDIO = 11.25 WHERE CODIGO = 7");
        q.ExecSQL();
        t.Commit();
    }
    retype(f->edNome, "OLEO 5W30");
    save(f);
    EXPECT_EQ(produto(7, "NOME, ESTFISICO, ULTCOMPRA, ULTVENDA, PRECOCOMPRA_MEDIO"),
              "OLEO 5W30|5|02/03/2026|03/03/2026|11,25");
    // The dataset loaded 9 when the editor opened; showing 11,25 now means the row was read again
    // after the save.
    EXPECT_EQ(f->qryTabela.FieldByName("PRECOCOMPRA_MEDIO").AsMoney(), *db::Money::fromStoredText("11,25"));
}

// The code is checked when the focus leaves the field. A refusal puts the focus back and leaves
// the dataset value alone; an empty code is accepted, so a product can lose its barcode.
TEST_F(CadProdutosTest, BarcodeCheckedWhenTypedAndAtSave) {
    addProduto(3, "CORREIA", "CODBARRA", "'7891000315507'");
    TFCadProdutos* f = editor(3);
    // A wrong code typed is refused at once and the field keeps its value.
    for (const char* wrong : {"7891000315508", "78910003A5507", "0123456789"}) {
        retype(f->edCodBarra, wrong);
        prompter.expect(kGtin);
        f->edNome->setFocus();
        // Pending events are run before the focus is read, so that its return to the barcode has
        // taken place.
        QCoreApplication::processEvents();
        EXPECT_EQ(f->qryTabela.FieldByName("CODBARRA").AsString(), "7891000315507") << wrong;
        EXPECT_EQ(f->focusWidget(), f->edCodBarra) << wrong;
    }
    // A valid eight-digit code: the weighted sum of the first seven digits is 86, which calls for
    // the final 4.
    retype(f->edCodBarra, "96385074");
    f->edNome->setFocus();
    retype(f->edCodBarra, "");
    f->edNome->setFocus();
    save(f);
    EXPECT_EQ(produto(3, "CODBARRA"), "");
}

// CST '03' on either entry or exit is enough to enable the amount: group 1 has it for PIS on
// entry, group 2 for COFINS on exit. The state has to be right on loading a product as well as on
// picking another group.
TEST_F(CadProdutosTest, PisCofinsAmountsFollowTheGroupsCst03) {
    struct Case {
        int grupo;
        bool pis, cofins;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, false, false}, {4, true, true}};
    for (const Case& c : cases) {
        addProduto(10 + c.grupo, QString("P%1").arg(c.grupo), "CH_GRUPO_TRIB_PISCOFINS",
                   QString::number(c.grupo));
        TFCadProdutos* f = editor(10 + c.grupo);
        EXPECT_EQ(f->edAliquotaPis->isEnabled(), c.pis) << c.grupo;
        EXPECT_EQ(f->edAliquotaCofins->isEnabled(), c.cofins) << c.grupo;
        EXPECT_EQ(f->cbGrupoPisCofins->currentText(), QString("GRUPO %1").arg(c.grupo));
        f->CloseForm();
    }
    TFCadProdutos* f = editor(11);
    EXPECT_EQ(f->cbGrupoPisCofins->count(), 4);
    // Picking another group by the keyboard switches the amounts.
    QTest::keyClick(f->edNome, Qt::Key_E, Qt::ControlModifier);
    f->cbGrupoPisCofins->setFocus();
    QTest::keyClick(f->cbGrupoPisCofins, Qt::Key_Down);
    EXPECT_EQ(f->cbGrupoPisCofins->currentText(), "GRUPO 2");
    EXPECT_FALSE(f->edAliquotaPis->isEnabled());
    EXPECT_TRUE(f->edAliquotaCofins->isEnabled());
    save(f);
    EXPECT_EQ(produto(11, "CH_GRUPO_TRIB_PISCOFINS"), "2");

    // A product without a group leaves the amounts as the first group set them.
    addProduto(20, "SEM GRUPO");
    TFCadProdutos* g = editor(20);
    // This is the state of group 1, although the editor still open beside it stands on group 2.
    // Loading a product without a group does not run the enabling again.
    EXPECT_TRUE(g->edAliquotaPis->isEnabled());
    EXPECT_FALSE(g->edAliquotaCofins->isEnabled());
}

// The switch governs whether the IPI fields can be edited, not what they hold. Saving with it off
// stores N beside the old group, flag and 1,5, so turning it on again finds them as they were.
TEST_F(CadProdutosTest, IpiSwitchDisablesWithoutClearingStoredValues) {
    addProduto(4, "BOMBA", "SUJEITO_IPI, CH_GRUPO_TRIB_IPI, CALCULO_IPI_POR_UNIDADE, ALIQUOTA_IPI_REAIS",
               "'S', 1, 'S', 1.5");
    TFCadProdutos* f = editor(4);
    auto states = [f] {
        return QList<bool>{f->cbGrupoIpi->isEnabled(), f->cbIpiPorUnidade->isEnabled(),
                           f->edAliquotaIpi->isEnabled()};
    };
    EXPECT_EQ(states(), (QList<bool>{true, true, true}));
    QTest::mouseClick(f->cbSujeitoIpi, Qt::LeftButton);
    EXPECT_EQ(states(), (QList<bool>{false, false, false}));
    save(f);
    EXPECT_EQ(produto(4, "SUJEITO_IPI, CH_GRUPO_TRIB_IPI, CALCULO_IPI_POR_UNIDADE, ALIQUOTA_IPI_REAIS"),
              "N|1|S|1,5");
    QTest::mouseClick(f->cbSujeitoIpi, Qt::LeftButton);
    EXPECT_EQ(states(), (QList<bool>{true, true, true}));
}

// The limit itself is refused: 299999 bytes pass and 300000 do not. An accepted file is stored
// byte for byte, padding included, which is why the stored length equals the file size.
TEST_F(CadProdutosTest, PictureSizeLimit) {
    addProduto(5, "FAROL");
    const std::pair<qint64, bool> cases[] = {{299999, true}, {300000, false}, {450000, false}};
    for (const auto& [size, accepted] : cases) {
        // Clears the picture kept by the case before, so that a refused file can be told from an
        // old one by its length. A null length reads as 0.
        exec("UPDATE TBL_PRODUTO SET FOTO1 = NULL WHERE CODIGO = 5");
        TFCadProdutos* f = editor(5);
        chosenFile = writeFile(QString("f%1.bmp").arg(size), size);
        if (!accepted) prompter.expect("Tamanho da imagem excedeu 300.000 bytes!");
        QTest::mouseClick(f->btnSelecionaImagem1, Qt::LeftButton);
        EXPECT_EQ(f->Image1->picture().isNull(), !accepted) << size;
        save(f);
        EXPECT_EQ(scalar("select OCTET_LENGTH(FOTO1) from TBL_PRODUTO where CODIGO = 5").toLongLong(),
                  accepted ? size : 0)
            << size;
        f->CloseForm();
    }
    // The first button offers bitmaps and JPEG, the second bitmaps only.
    EXPECT_EQ(filters.first(), "Bitmaps (*.bmp);;Jpg (*.jpg)");
    TFCadProdutos* f = editor(5);
    chosenFile.clear();
    QTest::mouseClick(f->btnSelecionaImagem2, Qt::LeftButton);
    EXPECT_EQ(filters.last(), "Bitmaps (*.bmp)");
}

// The row already holds a picture when another is chosen and then removed. Removal has to clear
// the column and also drop the chosen picture, or a later save would bring it back.
TEST_F(CadProdutosTest, PictureRemovedBeforeSavingStaysRemoved) {
    addProduto(6, "LANTERNA", "FOTO1", "'antiga'");
    TFCadProdutos* f = editor(6);
    chosenFile = writeFile("nova.bmp", 5000);
    QTest::mouseClick(f->btnSelecionaImagem1, Qt::LeftButton);
    EXPECT_FALSE(f->Image1->picture().isNull());
    QTest::mouseClick(f->btnExcluiImagem1, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(produto(6, "FOTO1"), "");
    EXPECT_TRUE(f->Image1->picture().isNull());

    // A picture chosen and dropped with the edit never reaches the next product.
    QTest::mouseClick(f->btnSelecionaImagem1, Qt::LeftButton);
    // Ctrl+Z drops the edit holding the chosen picture and Ctrl+N starts a new product in the same
    // window. The new row must have both picture columns empty.
    QTest::keyClick(f->edNome, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f->edNome, Qt::Key_N, Qt::ControlModifier);
    fillNew(f, "PISCA", "3");
    save(f);
    const int novoCodigo = f->keyField().AsInteger();
    EXPECT_EQ(produto(novoCodigo, "NOME, FOTO1, FOTO2"), "PISCA||");
    EXPECT_EQ(produto(6, "FOTO1"), "");
}

// Removing picture one leaves the window open, removing picture two closes it. In both cases just
// the column of the clicked button becomes null.
TEST_F(CadProdutosTest, RemovingPictureTwoClosesTheEditor) {
    for (int picture : {1, 2}) {
        addProduto(30 + picture, "BATERIA", "FOTO1, FOTO2", "'um', 'dois'");
        // QPointer turns null if closing deletes the form, so the visibility check below does not
        // touch a dead object.
        QPointer<TFCadProdutos> f = editor(30 + picture);
        QTest::mouseClick(picture == 1 ? f->btnExcluiImagem1 : f->btnExcluiImagem2, Qt::LeftButton);
        EXPECT_EQ(f && f->isVisible(), picture == 1) << picture;
        EXPECT_EQ(produto(30 + picture, "FOTO1 is null, FOTO2 is null"),
                  picture == 1 ? "True|False" : "False|True");
    }
}

// The link windows need a product code, so on an unsaved product the button first offers to save.
// A refused save and the answer "Não" both end there, with no window created and no row stored.
TEST_F(CadProdutosTest, LinkButtonsNeedASavedProduct) {
    QStringList opened;
    // A link button is enabled only if its window is registered, so this has to come before the
    // editor is opened.
    FormRegistry::add("TFCadFornProd", 203, [&opened] {
        opened << "TFCadFornProd";
        return new TFFalsa;
    });
    TFCadProdutos* f = novo();
    EXPECT_TRUE(f->btnFornecedor->isEnabled());
    EXPECT_FALSE(f->btnMarca->isEnabled()); // not registered
    // "Sim" saves, the save refuses, nothing opens.
    prompter.expect("Será necessário salvar o Produto Deseja fazer agora?", "Sim")
        .expect("O campo \"Nome\" é de preenchimento obrigatório!");
    QTest::mouseClick(f->btnFornecedor, Qt::LeftButton);
    prompter.expect("Será necessário salvar o Produto Deseja fazer agora?", "Não");
    QTest::mouseClick(f->btnFornecedor, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(rows("select CODIGO from TBL_PRODUTO").isEmpty());

    // Saved first, then opened on the product.
    fillNew(f, "AMORTECEDOR", "80");
    QVariantList passed;
    ModalScript modal;
    modal.then([&passed](QDialog* w) {
        // TFFalsa declares none of these properties, so the values read are the dynamic ones its
        // opener set by name. They are copied here while the window still exists.
        passed << w->property("Cod_Vinculo") << w->property("Modo_Fornecedor") << w->property("Modo_Produto");
        w->reject();
    });
    prompter.expect("Será necessário salvar o Produto Deseja fazer agora?", "Sim");
    QTest::mouseClick(f->btnFornecedor, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"TFCadFornProd"});
    const QVariant chave = scalar("select CODIGO from TBL_PRODUTO where NOME = 'AMORTECEDOR'");
    // The entries are read by index below, so the test stops here if the modal script did not run.
    ASSERT_EQ(passed.size(), 3);
    EXPECT_EQ(passed[0].toInt(), chave.toInt());
    EXPECT_EQ(passed[1].toBool(), false);
    EXPECT_EQ(passed[2].toBool(), true);

    // Blocked by the opener.
    TFCadProdutos* g = open([](TFCadProdutos& e) {
        e.Inclusao = true;
        e.Bloqueia_Fornecedores = true;
    });
    // The window is registered, yet the opener's flag alone is enough to disable the button.
    EXPECT_FALSE(g->btnFornecedor->isEnabled());
}

// A right refused for a button does not disable it; the refusal comes as a message on the click,
// before the registered window is created.
TEST_F(CadProdutosTest, RefusedButtonRightOpensNothing) {
    addProduto(8, "VELA");
    QStringList opened;
    for (const auto& [name, screen] : {std::pair<const char*, int>{"TFCadFornProd", 203},
                                       {"TFCadMarcaProd", 202},
                                       {"TFLtHistProduto", 197}})
        FormRegistry::add(name, screen, [&opened, name] {
            opened << name;
            return new TFFalsa;
        });
    int codigo = 1;
    for (const char* button : {"btnFornecedor", "btnMarca", "sbHistVenda"}) {
        // Status 'F' on the button's own name for screen 18 is what refuses it. Codes run from
        // 9001 to 9003, one row for each button.
        exec(QString("INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) "
                     "VALUES (%1, 1, '%2', 'F', 18)")
                 .arg(9000 + codigo++)
                 .arg(button));
        TFCadProdutos* f = editor(8);
        auto* b = f->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled());
        prompter.expect(Msg_Nao_Autorizado);
        QTest::mouseClick(b, Qt::LeftButton);
        f->CloseForm();
    }
    EXPECT_TRUE(opened.isEmpty());
    // The history is opened on the product with the right given.
    exec("UPDATE TBL_GRUPO_PERMISSAO SET STATUS = 'T' WHERE DESCRICAO = 'sbHistVenda'");
    // The editor is opened anew after the right was changed.
    TFCadProdutos* f = editor(8);
    QVariant produtoPassado;
    ModalScript modal;
    modal.then([&produtoPassado](QDialog* w) {
        produtoPassado = w->property("Cod_Produto");
        w->reject();
    });
    QTest::mouseClick(f->sbHistVenda, Qt::LeftButton);
    EXPECT_EQ(produtoPassado.toInt(), 8);
}

// Tells an editor without a product, whose stock is blank, from a product without stock, which
// shows 0,00.
TEST_F(CadProdutosTest, EmptyWindowAndStockDisplay) {
    TFCadProdutos* f = open([](TFCadProdutos& e) { e.Cod_Registro = 0; });
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_TRUE(f->qryTabela.IsEmpty());
    EXPECT_EQ(f->edNome->text(), "");
    EXPECT_EQ(f->ed_estoque_real->text(), "");
    EXPECT_TRUE(f->ed_estoque_real->isReadOnly());
    f->CloseForm();

    addProduto(9, "ARRUELA");
    TFCadProdutos* g = editor(9);
    EXPECT_EQ(g->ed_estoque_real->text(), "0,00");
    EXPECT_EQ(g->edUnidade->edLookup->text(), "UNIDADE");
    // A unit picked by the search relabels the retail price and the stock; loading a row does not.
    EXPECT_EQ(g->lbPrecoVenda->text(), "Pr. Varejo");
    EXPECT_EQ(g->lbEstoque->text(), "Estoque");
    retype(g->edUnidade->edLookup, "LIT");
    g->edNome->setFocus();
    EXPECT_EQ(g->lbPrecoVenda->text(), "Pr. Venda [LT]");
    EXPECT_EQ(g->lbEstoque->text(), "Estoque [LT]");
}

// The sub-group editor of the lookup works for the product editor: from a view-only product it opens
// and makes no sub-group.
TEST_F(CadProdutosTest, TheSubgroupEditorOfTheLookupHasTheProductEditorsRights) {
    FormRegistry::add<TFCadSubGrupo>();
    addProduto(12, "DISCO");
    // Screen 18 is the product editor's: it may be opened, but including and altering are denied.
    setRights(18, "X", "", "", "");
    TFCadProdutos* f = editor(12);
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadSubGrupo*>(w);
        ASSERT_NE(e, nullptr);
        // Two messages were queued, so one left means that the first refusal came before this
        // window was handed to the script.
        EXPECT_EQ(prompter.pending(), 1) << "the new sub-group refused at the opening";
        EXPECT_FALSE(e->qryTabela.State() == db::DataSetState::Insert);
        w->reject();
    });
    // refused in the sub-group editor, then by the product's own editor when the lookup is cleared
    prompter.expect("Usuário sem acesso de \"Inclusão\" nesta tela!")
        .expect("Usuário sem acesso de \"Alteração\" nesta tela!");
    QTest::mouseClick(f->edSubGrupo->sbNovo, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_SUBGRUPO").toInt(), 0);
}

TEST_F(CadProdutosTest, SubgroupSearchNeedsAGroupAndDuplicatesOnlyWarn) {
    addProduto(12, "DISCO", "REFERENCIA", "'D-1'");
    TFCadProdutos* f = novo();
    // F3 without a group chosen must not search; it sends the user to the group field instead.
    f->edSubGrupo->edLookup->setFocus();
    prompter.expect("Defina o Grupo primeiramente !");
    QTest::keyClick(f->edSubGrupo->edLookup, Qt::Key_F3);
    EXPECT_EQ(f->focusWidget(), f->edGrupo->edLookup);

    // Same name and reference warn and give the focus back; the save goes on.
    retype(f->edNome, "DISCO");
    f->edReferencia->setFocus();
    type(f->edReferencia, "D-1");
    prompter.expect("Referência já cadastrada!");
    // The pair of name and reference is checked when the reference is left, so moving the focus
    // here is what raises the warning.
    f->edCodBarra->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->focusWidget(), f->edReferencia);
    // Same name, another reference: no warning.
    retype(f->edReferencia, "D-2");
    f->edNome->setFocus();
    f->edCodBarra->setFocus();
    fillNew(f, "DISCO", "40");
    save(f);
    EXPECT_EQ(rows("select REFERENCIA from TBL_PRODUTO where NOME = 'DISCO' order by REFERENCIA"),
              (QStringList{"D-1", "D-2"}));
}

// Moving to the next product saves the pending change first, so the new name is in the database
// although Ctrl+S was not pressed.
TEST_F(CadProdutosTest, NavigationSavesTheEditAndShowsTheNextStock) {
    addProduto(1, "ANEL");
    addProduto(2, "BUCHA");
    db::Transaction t(&Modulo->Conect);
    db::Query lista(&Modulo->Conect, &t);
    lista.setSQL("select CODIGO, NOME from TBL_PRODUTO order by CODIGO");
    lista.Open();
    TFCadProdutos* f = open([&lista](TFCadProdutos& e) {
        e.Cod_Registro = 1;
        // The editor walks through the test's own open query, which stays owned by the test.
        e.Qry_Navegacao = &lista;
    });
    retype(f->edNome, "ANEL ORING");
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    EXPECT_EQ(f->edNome->text(), "BUCHA");
    EXPECT_EQ(f->ed_estoque_real->text(), "0,00");
    EXPECT_EQ(produto(1, "NOME"), "ANEL ORING");
}

} // namespace
