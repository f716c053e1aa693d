/*
 * Tests the import of a supplier's electronic invoice (NF-e) XML into a purchase, from choosing
 * the file to the rows stored. A test opens a purchase editor, opens the import window from it
 * with a scripted file dialog, queues the answers to the messages and presses the import button.
 * The window shows the file in two grids of text cells and the import works from those cells, so
 * tests change a cell to vary a note without writing another file. Prompts and modal steps are
 * used in the order they were queued, which makes that order part of what is checked. Many tests
 * compare row counts before and after to prove that a refusal wrote nothing.
 */
#include "CadXmlCompraU.h"
#include "CadXmlProdutosU.h"
#include "CompraFixture.h"
#include "DbGrid.h"
#include "FiltroU.h"
#include "NfeXmlReader.h"
#include "PurchaseLineRules.h"
#include "TempDir.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>

namespace {

// Absolute: the file dialog reads a relative name against its own folder.
QString fixture(const QString& name) {
    return QFileInfo(QStringLiteral(VELK_SOURCE_DIR "/tests/sales_purchases/nfe/") + name).absoluteFilePath();
}

// The access key of nota_autorizada.xml: the import test reads it back from IDNFE, and the
// duplicate test stores it beforehand on another purchase.
const char* const kChave = "42240547382915000172550010000045211000045213";

// Stands in for the fiscal side's NCM editor.
class TFCadClassif_Fiscal : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)
public:
    // True by default, so the EXPECT_FALSE in the NCM editor test proves that the opener really
    // set it. The three properties are reached by name, which lets the opener work without knowing
    // this class.
    bool Inclusao = true;
    QVariant Cod_Registro;
    QVariant Chave_Salva = 0;
};

// The column of a grid by its field name.
int gridColumn(QTableWidget* g, const QString& name) {
    // Gives -1 for an unknown name, and item() then returns nullptr. Most callers use the cell at
    // once, so a renamed field shows up as a crash; some tests assert the column or the cell
    // first.
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->horizontalHeaderItem(c)->text() == name) return c;
    return -1;
}

} // namespace

// The import on the purchase fixture, plus: product 5 with barcode 7890001112221, product 6 stored with the
// text "SEM GTIN" as barcode, product 7 "PASTILHA DE FREIO DIANTEIRA" and the NCM 87083090 (key 500).
class NfeImportTest : public CompraTest {
protected:
    void SetUp() override {
        CompraTest::SetUp();
        FormRegistry::add<TFCadXmlCompra>(0);
        // keys the import takes stay clear of the rows written here
        exec("ALTER SEQUENCE COD_PRODUTO RESTART WITH 7");
        // Registered contacts get codes above 30 and new products codes above 7, which is how the
        // tests select the rows made by the import.
        exec("ALTER SEQUENCE COD_CLI RESTART WITH 30");
        // Products 5, 6 and 7 are there for the ways of matching: 5 by barcode, 7 by name, and 6
        // as the one that must not match.
        product(5, "REF-5", "FILTRO OLEO ABC", "10", "A");
        product(6, "REF-6", "PRODUTO ANTIGO", "1", "A");
        product(7, "REF-7", "PASTILHA DE FREIO DIANTEIRA", "40", "A");
        exec("UPDATE TBL_PRODUTO SET CODBARRA = '7890001112221' WHERE CODIGO = 5");
        // A note may carry the words "SEM GTIN" where a barcode would be. If they were compared as
        // a barcode, an item without one would be taken for this product.
        exec("UPDATE TBL_PRODUTO SET CODBARRA = 'SEM GTIN' WHERE CODIGO = 6");
        exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO) "
             "VALUES (500, '87083090', 'Freios e servo-freios', 87)");
    }

    // A new purchase with nature, condition and buyer chosen, as the editor asks before an import.
    TFCadCompra* newPurchase() {
        TFCadCompra* f = open(true);
        chooseNature(f);
        // The focus goes on to the number field, so that the typed condition is resolved on
        // leaving, as it is for a user.
        typeAndLeave(f->edCondPag, "A VISTA", f->edNumNF);
        typeAndLeave(f->edVendedor, "BRUNO", f->edNumNF);
        return f;
    }

    // Opens the import from the purchase editor; the file dialog takes `file` (empty: cancelled).
    // Without `compra` the window finds the active editor, as when opened by class name alone.
    TFCadXmlCompra* openImport(ModalScript& modal, TFCadCompra* compra, const QString& file) {
        // Queued before the window is created, since the file dialog comes up while the window is
        // being shown. Steps a test has queued earlier run first, so this one answers the last
        // file dialog.
        modal.then([file](QDialog* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->nameFilters(), QStringList({"XML (*.xml)", "TXT (*.txt)"}));
            if (file.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(file);
            // QFileDialog declares accept as protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
        // The editor is passed while the form is being created, so it is known before show()
        // starts the file choice.
        TForm* f = FormRegistry::create("TFCadXmlCompra", nullptr, [compra](TForm* w) {
            if (compra) w->setProperty("Compra", QVariant::fromValue<QObject*>(compra));
        });
        auto* w = qobject_cast<TFCadXmlCompra*>(f);
        EXPECT_NE(w, nullptr);
        // show() does not return until the file has been chosen and read, so the caller gets a
        // window with its grids filled or its choice cancelled.
        if (w) w->show();
        return w;
    }

    // The click runs the whole import, messages and dialogs included, so whatever answers them
    // must be queued beforehand.
    static void importa(TFCadXmlCompra* w) { QTest::mouseClick(w->spconvxml, Qt::LeftButton); }
    // The first import of the bare note's supplier: it and its NCM are registered on the way.
    void importaPrimeira(TFCadXmlCompra* w) {
        // The order is fixed: supplier, then the NCM of the single item, then the closing message.
        // The item needs no product dialog, since its name matches a product already stored.
        prompter.expect(kFornecedorNovo);
        prompter.expect(ncmNotFound("filtro de ar"));
        prompter.expect(kConcluida);
        importa(w);
    }

    // The product dialog: the window and a check of its caption.
    static TFCadXmlProdutos* productDialog(QDialog* w) {
        auto* d = qobject_cast<TFCadXmlProdutos*>(w);
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_EQ(d->windowTitle(), QString("Localiza Produto / Insere Produto"));
            // Makes the dialog the active window, so that typed keys and focus changes reach its
            // fields.
            QApplication::setActiveWindow(d);
        }
        return d;
    }

    // The product's name appears as the note writes it, not in the upper case in which it is
    // stored.
    static QString notFound(const QString& produto) {
        return "Produto (" + produto + ") não localizado, clique em ok e selecione um produto";
    }
    static QString ncmNotFound(const QString& produto) {
        return "NCM do produto (" + produto +
               ") não localizado, clique em ok e finalize o cadastro deste NCM!";
    }

    static QString fileText(const QString& name) {
        // Passes the file through the same line-end conversion the stored text is compared
        // against. A file that cannot be opened gives an empty text, which then fails the
        // comparison.
        QFile f(fixture(name));
        return f.open(QIODevice::ReadOnly) ? NfeXmlReader::textWithCrLf(f.readAll()) : QString();
    }

    // Rows the import may write: contacts, products, units, NCM codes, purchases and lines.
    QStringList catalogue() {
        // Six counts joined in one text, such as "3/7/1/1/0/0". Rows added or removed show up, but
        // a change inside an existing row does not.
        return rows(
            "select (select count(*) from TBL_CLIENTE) || '/' || (select count(*) from TBL_PRODUTO) || "
            "'/' || (select count(*) from TBL_UNIDADE) || '/' || (select count(*) from "
            "TBL_CLASSIF_FISCAL) || '/' || (select count(*) from TBL_COMPRA) || '/' || (select "
            "count(*) from TBL_ITENS_COMPRA) from RDB$DATABASE");
    }

    // The text of a fixture with each (from, to) replaced once.
    static QString edited(const QString& name, const QList<std::pair<QString, QString>>& changes) {
        QFile f(fixture(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        // The changes apply in turn, each to the first occurrence in the text as the earlier ones
        // left it. An empty list returns the fixture unchanged.
        for (const auto& [from, to] : changes) {
            // Without this check, a fixture edited later could leave a replacement without effect,
            // and the test would go on with the wrong note.
            EXPECT_TRUE(text.contains(from)) << from.toStdString();
            text.replace(text.indexOf(from), from.size(), to);
        }
        return text;
    }
    // Writes `bytes` as a file of the test's folder and gives its path.
    QString note(const QString& name, const QByteArray& bytes) {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The QFile closes and writes out its buffer when it goes out of scope here, so the file
        // is complete when the caller opens it.
        return dir.file(name);
    }

    // The bare note of supplier 58.120.473/0001-02 with its authorisation around it.
    static QString authorised(const QString& bare) {
        QString text = bare;
        // An XML declaration may stand just at the very start of a document, so the note's own is
        // removed before the note is wrapped. The match includes the line feed after it.
        text.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", QString());
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc "
               "xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
               "versao=\"3.10\">\n" +
               text +
               "<protNFe versao=\"3.10\"><infProt><chNFe>42240658120473000102550020000008171000008179</chNFe>"
               "<dhRecbto>2024-06-02T15:00:00</dhRecbto><nProt>342240000555555</nProt><cStat>100</cStat>"
               "</infProt></protNFe>\n</nfeProc>\n";
    }

    TempDir dir;
    // The key inside the Id of the bare note, and also the chNFe that authorised() writes: with or
    // without protocol, both files must count as one note.
    const QString kChaveSemProtocolo = "42240658120473000102550020000008171000008179";
    const QString kFornecedorNovo =
        "Fornecedor não localizado (busca através do cnpj), clique em ok e este fornecedor será cadastrado!";
    const QString kConcluida = "Importação do XML da NF-e concluida!";
};

TEST_F(NfeImportTest, ANoteBecomesThePurchaseWithItsSupplierProductsUnitsAndNcm) {
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    // A QPointer, because the window closes itself after a successful import and may be gone by
    // the time it is looked at again.
    QPointer<TFCadXmlCompra> w = openImport(modal, f, fixture("nota_autorizada.xml"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString("Importa XML NF-e"));
    ASSERT_EQ(w->DBgrid_dadosprinc->rowCount(), 1);
    EXPECT_EQ(w->DBgrid_dadosprinc->item(0, gridColumn(w->DBgrid_dadosprinc, "nNF"))->text(),
              QString("4521"));
    ASSERT_EQ(w->DBgrid_dadosprod->rowCount(), 4);
    EXPECT_EQ(w->DBgrid_dadosprod->item(2, gridColumn(w->DBgrid_dadosprod, "xProd"))->text(),
              QString("Junta do carter"));
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert); // nothing happens before the button

    // item 3: "Vincula" needs a product; a reference that is not there; then a new product
    modal.then([this](QDialog* dw) {
        TFCadXmlProdutos* d = productDialog(dw);
        ASSERT_NE(d, nullptr);
        // There is no close button here, so the dialog is left by linking a product or by
        // inserting a new one.
        EXPECT_FALSE(d->spFechar->isVisible());
        // Nothing is chosen yet, so linking must be refused with a message and leave the dialog
        // open for the steps that follow.
        QTest::mouseClick(d->sp_vincula, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        d->edRef->setText("ZZZ");
        QTest::mouseClick(d->spLocRef, Qt::LeftButton);
        // A reference that finds nothing is cleared, so it cannot be mistaken for a chosen
        // product.
        EXPECT_EQ(d->edRef->text(), QString());
        QTest::mouseClick(d->sp_novo, Qt::LeftButton);
    });
    // item 4: found by name in the pick list and linked
    modal.then([this](QDialog* dw) {
        TFCadXmlProdutos* d = productDialog(dw);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->edProduto, "filtro");
        EXPECT_EQ(d->edProduto->text(), QString("FILTRO")); // typed letters are upper-cased
        // The click opens the pick list on top of this dialog. The next queued step runs inside
        // it, and the click returns once a product was chosen, which is why both fields can be
        // checked on the following lines.
        QTest::mouseClick(d->spLocProduto, Qt::LeftButton);
        EXPECT_EQ(d->edRef->text(), QString("ABC-2"));
        EXPECT_EQ(d->edProduto->text(), QString("FILTRO DE AR"));
        QTest::mouseClick(d->sp_vincula, Qt::LeftButton);
    });
    modal.then([](QDialog* dw) {
        auto* pick = qobject_cast<TFFiltro*>(dw);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->qryFiltro.RecordCount(), 3); // the active products named FILTRO...
        // Moves to product 2, so the choice below does not depend on how the list is sorted.
        pick->qryFiltro.Locate("CODIGO", 2);
        QTest::keyClick(pick->DBGrid1, Qt::Key_Return);
    });
    // How the messages follow the items: item 1 is matched by barcode and lacks just its NCM; item
    // 2 is matched by name, its NCM 87083090 exists, and it raises nothing; items 3 and 4 lack
    // both product and NCM. An extra or absent message therefore points to the item matched in the
    // wrong way.
    prompter.expect(kFornecedorNovo);
    prompter.expect(ncmNotFound("Filtro de Oleo Motor Linha X"));
    prompter.expect(notFound("Junta do carter"));
    // This message and the next two come from the product dialog of item 3: linking without a
    // product, then the two messages for the unknown reference "ZZZ".
    prompter.expect("Selecione um produto ou Insira como Novo!");
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect("Ref. não encontrado(a)!!! Para selecionar um(a) Ref. já cadastrado(a) clique no botão "
                    "(filtro) ao lado do campo Ref. !!!");
    prompter.expect(ncmNotFound("Junta do carter"));
    prompter.expect(notFound("Arruela de vedacao"));
    prompter.expect(ncmNotFound("Arruela de vedacao"));
    prompter.expect(kConcluida);
    importa(w);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());

    // the supplier, registered from the emitter with its CNPJ masked and its phone whole
    EXPECT_EQ(
        rows("select NOME, NOME_FANTASIA, CGC, FONE1, INSCEST, TIPOPESSOA, CH_COD_CATEG, TP_FORNECEDOR, "
             "TP_CLIENTE, ENDDEST_LOGRADOURO_E06, ENDDEST_NUMERO_E07, ENDDEST_COMPLEMENTO_E08, "
             "ENDDEST_BAIRRO_E09, ENDDEST_CODMUNICIPIO_E10, ENDDEST_CEP_E13, ENDDEST_CODPAIS_E14, ENDERECO "
             "from TBL_CLIENTE where CODIGO > 30"),
        QStringList{"DISTRIBUIDORA PECAS VALE LTDA|VALE PECAS|47.382.915/0001-72|(47) 3333-4444|254123987|J|"
                    "2|S||RUA DAS ACACIAS|120|GALPAO 2|CENTRO|4209102|89201000|1058|"});
    // The import chooses the supplier's key, so it is read back and put into the expected header
    // below.
    const int fornecedor = scalar("select CODIGO from TBL_CLIENTE where CODIGO > 30").toInt();

    // the header: the note's number, dates and keys, the text of the file with CR LF
    EXPECT_EQ(
        rows("select CODIGO, CHFORNECEDOR, NUM_NF, TRIM(MODELO), TRIM(SERIE), DATA_RECEBIMENTO, "
             "DT_FATURAMENTO, MODFRETE_X02, IDNFE, DHRECBTO, NPROT, CRT_C21, CHNATUREZA_OP, CHCONDPAG, "
             "CH_COD_VENDEDOR, TIPO_COMPRA_NFENTRADA from TBL_COMPRA"),
        QStringList{QString("1|%1|4521|55|1|20/05/2024|18/05/2024|0|%2|2024-05-18T10:15:02|342240000123456|3|"
                            "1|1|20|C")
                        .arg(fornecedor)
                        .arg(kChave)});
    EXPECT_EQ(scalar("select INFCLP_Z03 from TBL_COMPRA").toString(),
              QString("Pedido 77; entregar pela manha"));
    const QString xml = scalar("select XML_NFE_ENTRADA from TBL_COMPRA").toString();
    // The whole file is kept with the purchase, not just the fields the import uses. Line ends
    // become CR LF, and the pattern two lines down finds any line feed that has no carriage return
    // before it.
    EXPECT_EQ(xml, fileText("nota_autorizada.xml"));
    EXPECT_TRUE(xml.contains("<nNF>4521</nNF>\r\n"));
    EXPECT_FALSE(xml.contains(QRegularExpression("[^\r]\n")));

    // the new catalogue rows
    const QString pc = scalar("select CODIGO from TBL_UNIDADE where SIGLA = 'PC'").toString();
    // The note's unit "PC" was unknown, so a unit is made with its code as description as well.
    // Its key is read above, because the new product must point to it.
    EXPECT_EQ(
        rows(
            "select DESCRICAO, SIGLA, QUANTIDADE, ESTOQUE, MULTIPLICATIVO from TBL_UNIDADE where CODIGO > 1"),
        QStringList{"PC|PC|1|1|1"});
    // The new product takes the name in upper case and the note's price, and gets neither barcode
    // nor reference.
    EXPECT_EQ(
        rows("select NOME, CODBARRA, PRECOCOMPRA, SITUACAO, ST_SAIDA, SUJEITO_IPI, CALCULO_IPI_POR_UNIDADE, "
             "CALCULO_AUTOMATICO, CHUNIDADE, REFERENCIA from TBL_PRODUTO where CODIGO > 7"),
        QStringList{"JUNTA DO CARTER||1,99|A|N|N|N|N|" + pc + "|"});
    // The chapter is taken from the first two digits for 84212300, which gives 84. The codes
    // beginning with 98 and 00 are put under chapter 1.
    EXPECT_EQ(rows("select CL_FISC, CH_CLASSIF_FISCAL_CAPITULO from TBL_CLASSIF_FISCAL where CODIGO <> 500 "
                   "order by CODIGO"),
              QStringList({"84212300|84", "98010000|1", "00000000|1"}));
    // Matching does not touch the stored product: product 5 keeps its own name although the note
    // calls the item something else.
    EXPECT_EQ(rows("select CODBARRA, NOME from TBL_PRODUTO where CODIGO in (5, 6) order by CODIGO"),
              QStringList({"7890001112221|FILTRO OLEO ABC", "SEM GTIN|PRODUTO ANTIGO"}));

    // the lines: by barcode, by name (not the product whose barcode is "SEM GTIN"), new, linked
    EXPECT_EQ(
        rows("select I.CHPRODUTO, I.QTD, I.VL_UNIT, I.VL_DESC, I.VL_FRETE, C.CFOP, N.CL_FISC, "
             "I.V01_INFADPROD, I.CH_ORIGEM_MERCADORIA, I.CHSITUACAO_TRIB, I.N13_MODBC, I.VL_BASE_ICMS, "
             "I.PORC_ICMS, I.VL_ICMS from TBL_ITENS_COMPRA I left join TBL_CLASSIF_FISCAL N on N.CODIGO = "
             "I.CHCLASSIF_FISCAL left join TBL_NATUREZA_OP C on C.CODIGO = I.CH_CFOP order by I.CODIGO"),
        QStringList({"5|10|12,5|5|0|5102|84212300|Lote A1|1|1|999|125|17|21,25",
                     "7|2|45,9|0|3,5|5102|87083090||3|13||0|0|0", "8|10,5|1,99|0|0|5405|98010000|||||0|0|0",
                     "2|4|0,75|0|0|5405|00000000||1|9||0|0|0"}));
    // Item 1 is worth 10 x 12,50 = 125,00, the base of each rate here: 5% IPI is 6,25, 1,65% PIS
    // is 2,0625 kept as 2,06, and 7,6% COFINS is 9,50.
    EXPECT_EQ(rows("select CH_O09_CST_IPI, O06_CENQ, O10_VBC, PORC_IPI, O14_VIPI, CH_Q06_CST_PIS, Q07_VBC, "
                   "Q08_PPIS, "
                   "Q09_VPIS, CH_S06_CST_COFINS, S08_PCOFINS, S11_VCOFINS from TBL_ITENS_COMPRA where "
                   "CHPRODUTO = 5"),
              QStringList{"29|999|125|5|6,25|36|125|1,65|2,06|69|7,6|9,5"});
    // One row for each line, in the order of the items. The import tax columns are filled on the
    // third line alone and the retained ST on the fourth. Lines without retained ST keep those two
    // columns empty, while the other amounts absent from the note are stored as 0.
    EXPECT_EQ(rows("select R02_VBC, R03_PPIS, R06_VPIS, T02_VBC, P02_VBC, P03_VDESPADU, P04_VII, P05_VIOF, "
                   "N26_VBCSTRET, N27_VICMSSTRET from TBL_ITENS_COMPRA order by CODIGO"),
              QStringList({"0|0|0|0|0|0|0|0||", "0|0|0|0|0|0|0|0||", "10|1|0,1|0|20|1|2|0,5||",
                           "0|0|0|0|0|0|0|0|3|0,36"}));

    // the editor shows the saved purchase, its totals and its lines
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(f->edNumNF->text(), QString("4521"));
    EXPECT_EQ(f->qryItensCompra.RecordCount(), 4);
    // 125,00 + 91,80 + 20,90 + 3,00 = 240,70, less the 5,00 discount of the first line and plus
    // the 3,50 freight of the second: 239,20. The third value is 10,5 x 1,99 = 20,895, rounded up.
    EXPECT_EQ(money(f->qryTabela.FieldByName("VLTOTAL_PROD")), QString("239,20"));
    // the note's IPI is the purchase's, and so is its import tax (vII 2,00): the total is the note's vNF
    EXPECT_EQ(rows("select VALOR_IPI, VALOR_ICMS_ST, BASE_ICMS_ST, TOTAL_NF from TBL_COMPRA"),
              QStringList{"6,25|0|0|247,45"});
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("247,45"));
}

TEST_F(NfeImportTest, ANoteAlreadyImportedIsRefusedBeforeAnythingIsWritten) {
    purchase(9, QString("IDNFE = '%1'").arg(kChave));
    const QStringList before = catalogue();
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, fixture("nota_autorizada.xml"));
    ASSERT_NE(w, nullptr);
    // The key is looked up among stored purchases before supplier, products or NCM are searched.
    // No other message is queued, so asking about the supplier first would be noticed.
    prompter.expect(QString("Esta NF-e (chave de acesso %1) já foi importada na Compra nº 9 (N.F. NF-9). "
                            "Importação cancelada!")
                        .arg(kChave));
    importa(w);
    EXPECT_EQ(catalogue(), before);
    // A refusal leaves the window open and the purchase still being inserted, so the user can
    // close the import or go on by hand.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    // Either form of empty will do; what matters is that no supplier was put into the editor.
    EXPECT_TRUE(column(f, "CHFORNECEDOR").isNull() || column(f, "CHFORNECEDOR").toInt() == 0);
    QTest::mouseClick(w->spFechar, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(NfeImportTest, TheNoteAloneTakesItsDateFromDhEmiAndItsSupplierIsRegisteredOnceThenReused) {
    // The second run imports the same file into a second purchase; the supplier and the NCM made
    // by the first run must be found and not made again.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ModalScript modal;
        TFCadCompra* f = newPurchase();
        TFCadXmlCompra* w = openImport(modal, f, fixture("nota_sem_protocolo.xml"));
        ASSERT_NE(w, nullptr);
        if (run == 1) {
            prompter.expect(kFornecedorNovo);
            prompter.expect(ncmNotFound("filtro de ar"));
        } else {
            // another note of the same supplier: its key told apart in the grid
            QTableWidget* g = w->DBgrid_dadosprinc;
            // The import reads the key from this cell. Left as it was, the second run would be
            // refused as a note already imported.
            g->item(0, gridColumn(g, "infNFe_Id"))
                ->setText("NFe42240658120473000102550020000008181000008180");
        }
        prompter.expect(kConcluida);
        importa(w);
        EXPECT_FALSE(w->isVisible());
        // The editor goes before the next run opens its own, so two purchase editors are never
        // alive together.
        delete f;
    }
    // no xFant: the name is the fantasy name; ten digits of phone are kept whole
    EXPECT_EQ(rows("select NOME, NOME_FANTASIA, CGC, FONE1, ENDDEST_COMPLEMENTO_E08 from TBL_CLIENTE where "
                   "CGC = '58.120.473/0001-02'"),
              QStringList{"COMERCIO DE FILTROS SERRA LTDA|COMERCIO DE FILTROS SERRA LTDA|58.120.473/0001-02|"
                          "(47) 3333-5555|"});
    // no protocol: the key is the note's Id without "NFe"
    EXPECT_EQ(rows("select CODIGO, NUM_NF, TRIM(SERIE), DT_FATURAMENTO, IDNFE, CRT_C21, MODFRETE_X02 from "
                   "TBL_COMPRA order by CODIGO"),
              QStringList({"1|817|2|02/06/2024|" + kChaveSemProtocolo + "|1|9",
                           "2|817|2|02/06/2024|42240658120473000102550020000008181000008180|1|9"}));
    // matched by name (upper-cased), the CSOSN among the ICMS situations
    EXPECT_EQ(
        rows("select CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, CHSITUACAO_TRIB, CH_ORIGEM_MERCADORIA, N29_PCREDSN, "
             "N30_VCREDICMSSN from TBL_ITENS_COMPRA order by CODIGO"),
        QStringList({"1|2|3|19,99|12|1|2,56|1,54", "2|2|3|19,99|12|1|2,56|1,54"}));
    // Two imports, one NCM row: the second found the code that the first had registered.
    EXPECT_EQ(scalar("select count(*) from TBL_CLASSIF_FISCAL where CL_FISC = '84213100'").toInt(), 1);
}

// Sales of the supplier's own production, to another state and for export each find their nature.
TEST_F(NfeImportTest, EachLineTakesTheNatureOfItsCfop) {
    const char* cfops[] = {"5101", "6101", "5502"};
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(cfops[run]);
        ModalScript modal;
        TFCadCompra* f = newPurchase();
        TFCadXmlCompra* w = openImport(modal, f, fixture("nota_sem_protocolo.xml"));
        ASSERT_NE(w, nullptr);
        QTableWidget* g = w->DBgrid_dadosprinc;
        // Adds the run number to the key, so that three imports of one file count as three
        // different notes.
        g->item(0, gridColumn(g, "infNFe_Id"))
            ->setText(QString("NFe4224065812047300010255002000000818100000818%1").arg(run));
        QTableWidget* p = w->DBgrid_dadosprod;
        // Checked first, because with a wrong column the item on the next line would be a null
        // pointer.
        ASSERT_GE(gridColumn(p, "CFOP"), 0);
        p->item(0, gridColumn(p, "CFOP"))->setText(cfops[run]);
        // The first run registers the supplier and the NCM; the later two find both and go
        // straight to the closing message.
        if (run == 0) {
            prompter.expect(kFornecedorNovo);
            prompter.expect(ncmNotFound("filtro de ar"));
        }
        prompter.expect(kConcluida);
        importa(w);
        EXPECT_FALSE(w->isVisible());
        delete f;
    }
    EXPECT_EQ(rows("select I.CHCOMPRA, C.CFOP from TBL_ITENS_COMPRA I join TBL_NATUREZA_OP C on C.CODIGO = "
                   "I.CH_CFOP order by I.CODIGO"),
              QStringList({"1|5101", "2|6101", "3|5502"}));
}

TEST_F(NfeImportTest, TwoItemsOfOneProductBecomeOneLineWithTheirQuantitiesAndValuesAdded) {
    // the supplier stored with the CNPJ's digits only is found by them
    exec(
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_FORNECEDOR, CGC) "
        "VALUES (12, 'VALE PECAS', 'VALE', 2, 'J', 'S', '47382915000172')");
    // The barcode gives both items a product on their own, so neither the product dialog nor a
    // question about the NCM comes up, and the message about joining is the first one expected.
    exec("UPDATE TBL_PRODUTO SET CODBARRA = '7890003334447' WHERE CODIGO = 2");
    purchase(1);
    ModalScript modal;
    // Imports into a purchase that already exists, not into a new one, so the line must land under
    // code 1.
    TFCadCompra* f = open(false, 1);
    TFCadXmlCompra* w = openImport(modal, f, fixture("nota_itens_repetidos.xml"));
    ASSERT_NE(w, nullptr);
    prompter.expect(
        "A Compra não aceita o mesmo produto em duas linhas: os itens abaixo são do mesmo produto e "
        "serão lançados numa só linha, com as quantidades e os valores somados e o valor unitário "
        "dado pela divisão do valor pela quantidade.\n\n"
        "Itens 1 e 2 da NF-e: Filtro de ar: Qtd. 3,00 x Vl. Unit. 30,00 = 90,00");
    prompter.expect(kConcluida);
    importa(w);
    EXPECT_EQ(prompter.pending(), 0);
    // The unit price is the joined value divided by the joined quantity, 90,00 / 3 = 30,00. The
    // lines point to NCM 500, which the fixture stored, so no new code is needed.
    EXPECT_EQ(rows("select CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, VLSEM_DESC, CHCLASSIF_FISCAL from "
                   "TBL_ITENS_COMPRA order by CODIGO"),
              QStringList{"1|2|3|30|90|500"});
    // Supplier 12 is the contact stored with bare digits: the CNPJ is compared without its
    // punctuation, and no second contact is made for it.
    EXPECT_EQ(rows("select CHFORNECEDOR, NUM_NF, DT_FATURAMENTO, TOTAL_NF from TBL_COMPRA"),
              QStringList{"12|4530|19/05/2024|90"});
    EXPECT_EQ(scalar("select count(*) from TBL_CLIENTE where CGC containing '473829'").toInt(), 1);
    EXPECT_EQ(f->qryItensCompra.RecordCount(), 1);
}

TEST_F(NfeImportTest, ItemsJoinedAddTheirTaxAmountsAndKeepTheirRates) {
    // items 1 and 3 of the same product, their unit prices apart: 10 x 12,50 and 5 x 12,53
    const QString text = edited("nota_autorizada.xml", {});
    QString again = text;
    // Cuts out the whole element of item 1. The 6 added below is the length of "</det>", so the
    // closing tag goes along with it.
    const qsizetype from = text.indexOf("<det nItem=\"1\">");
    const qsizetype to = text.indexOf("</det>", from) + 6;
    QString copy = text.mid(from, to - from);
    // The copy becomes item 5 with 5 x 12,53 = 62,65. Its discount and tax amounts stay those of
    // item 1, which is what makes the sums easy to check below.
    copy.replace("<det nItem=\"1\">", "<det nItem=\"5\">")
        .replace("<qCom>10.0000</qCom>", "<qCom>5.0000</qCom>")
        .replace("<vUnCom>12.5000</vUnCom>", "<vUnCom>12.5300</vUnCom>")
        .replace("<vProd>125.00</vProd>", "<vProd>62.65</vProd>");
    // The copy is placed right after item 1, so items are joined by product and named by their
    // nItem, not by their place in the file.
    again.insert(to, copy);
    const QString file = note("juntos.xml", again.toUtf8());
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, file);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DBgrid_dadosprod->rowCount(), 5);
    // Items 3 and 4 match no product; each gets the dialog once and is inserted as new.
    for (int i = 0; i < 2; ++i)
        modal.then([](QDialog* dw) { QTest::mouseClick(productDialog(dw)->sp_novo, Qt::LeftButton); });
    prompter.expect(kFornecedorNovo);
    // Asked once although items 1 and 5 share this NCM: the first one registers it and the second
    // finds it.
    prompter.expect(ncmNotFound("Filtro de Oleo Motor Linha X"));
    prompter.expect(notFound("Junta do carter"));
    prompter.expect(ncmNotFound("Junta do carter"));
    prompter.expect(notFound("Arruela de vedacao"));
    prompter.expect(ncmNotFound("Arruela de vedacao"));
    // 125,00 + 62,65 = 187,65 over 15: 12,51
    prompter.expect("Itens 1 e 5 da NF-e: Filtro de Oleo Motor Linha X: Qtd. 15,00 x Vl. Unit. 12,51 = "
                    "187,65");
    prompter.expect(kConcluida);
    importa(w);
    EXPECT_EQ(prompter.pending(), 0);
    // Amounts add up: discount 5 + 5, ICMS base 125 + 125, ICMS 21,25 twice, IPI 6,25 twice. Rates
    // stay at 17 and 5, since adding them would give 34% and 10%.
    EXPECT_EQ(rows("select CHPRODUTO, QTD, VL_UNIT, VL_DESC, VL_BASE_ICMS, PORC_ICMS, VL_ICMS, PORC_IPI, "
                   "O14_VIPI from TBL_ITENS_COMPRA where CHPRODUTO = 5"),
              QStringList{"5|15|12,51|10|250|17|42,5|5|12,5"});
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA").toInt(), 4);
}

TEST_F(NfeImportTest, TheSameNoteWithOrWithoutItsProtocolIsImportedOnce) {
    const QString bare = edited("nota_sem_protocolo.xml", {});
    const QString bareFile = note("bare.xml", bare.toUtf8());
    const QString authorisedFile = note("autorizada.xml", authorised(bare).toUtf8());
    for (const bool bareFirst : {true, false}) {
        SCOPED_TRACE(bareFirst);
        // Lines go first because they refer to their purchase. Contacts, products and NCM codes
        // are kept, which is why the second round asks nothing about them.
        exec("DELETE FROM TBL_ITENS_COMPRA");
        exec("DELETE FROM TBL_COMPRA");
        const QString first = bareFirst ? bareFile : authorisedFile;
        // Three attempts a round: the first form, the same file again and then the other form.
        // Just the first may be stored, whichever form comes first.
        for (const QString& file : {first, first, bareFirst ? authorisedFile : bareFile}) {
            ModalScript modal;
            TFCadCompra* f = newPurchase();
            QPointer<TFCadXmlCompra> w = openImport(modal, f, file);
            ASSERT_TRUE(w);
            // Read before the button is pressed: with no purchase stored yet, this attempt is the
            // one that must succeed.
            const bool imported = scalar("select count(*) from TBL_COMPRA").toInt() == 0;
            if (imported && bareFirst) {
                prompter.expect(kFornecedorNovo);
                prompter.expect(ncmNotFound("filtro de ar"));
            }
            // The purchase's code is read from the table and not written out, as deleting rows
            // does not start the numbering again for the second round.
            prompter.expect(imported ? kConcluida
                                     : "Esta NF-e (chave de acesso " + kChaveSemProtocolo +
                                           ") já foi importada na Compra nº " +
                                           scalar("select CODIGO from TBL_COMPRA").toString() +
                                           " (N.F. 817). Importação cancelada!");
            importa(w);
            EXPECT_EQ(prompter.pending(), 0);
            // A refused window stays open and must be removed by hand. If the window has already
            // deleted itself the pointer is null, and deleting null does nothing.
            delete w.data();
            delete f;
        }
        // One purchase with one key: the key taken from the protocol and the key taken from the
        // note's Id are stored in the same form.
        EXPECT_EQ(rows("select IDNFE from TBL_COMPRA"), QStringList{kChaveSemProtocolo});
        EXPECT_EQ(rows("select CHPRODUTO, QTD from TBL_ITENS_COMPRA"), QStringList{"2|3"});
    }
}

TEST_F(NfeImportTest, ALineWhoseTwoDecimalValueIsNotTheNotesAsksFirstAndNoWritesNothing) {
    const QString file = note("fracao.xml", edited("nota_sem_protocolo.xml",
                                                   {{"<qCom>3.0000</qCom>", "<qCom>1000.0000</qCom>"},
                                                    {"<vUnCom>19.9900</vUnCom>", "<vUnCom>0.0456</vUnCom>"},
                                                    {"<vProd>59.97</vProd>", "<vProd>45.60</vProd>"}})
                                                .toUtf8());
    const QString question =
        "A Compra guarda a quantidade e o valor unitário com duas casas decimais, e o valor "
        "destes itens não fica igual ao da NF-e:\n\n"
        "Item 1 da NF-e: filtro de ar: 1000,00 x 0,05 = 50,00; na NF-e 45,60 (diferença "
        "de 4,40)\n\nDeseja importar a NF-e assim mesmo?";
    const QStringList before = catalogue();
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, file);
    ASSERT_NE(w, nullptr);
    // The question must come before the supplier is registered, otherwise answering "Não" would
    // leave a new contact behind.
    prompter.expect(question, "Não");
    importa(w);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(catalogue(), before);
    EXPECT_TRUE(w->isVisible());
    // After "Não" the same window must still be able to import, which the second half of the test
    // does.
    EXPECT_TRUE(w->spconvxml->isEnabled());
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);

    // asked again, the user goes on: the columns keep two decimals
    prompter.expect(question, "Sim");
    // Queues its three messages behind the question already waiting, then presses the button.
    importaPrimeira(w);
    EXPECT_EQ(rows("select QTD, VL_UNIT, VLTOTAL from TBL_ITENS_COMPRA"), QStringList{"1000|0,05|50"});
}

TEST_F(NfeImportTest, TheNotesIpiAndStMakeThePurchaseWorthTheNote) {
    // The totals block is put in front of <transp>. Its four leading spaces are part of the text
    // searched for, so they must match the fixture's indentation.
    const QString file = note(
        "ipi_st.xml",
        edited(
            "nota_sem_protocolo.xml",
            {{"    <transp>",
              "    <total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vBCST>70.00</vBCST><vST>8.40</vST>"
              "<vProd>59.97</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII>"
              "<vIPI>3.00</vIPI><vOutro>0.00</vOutro><vNF>71.37</vNF></ICMSTot></total>\n    <transp>"}})
            .toUtf8());
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, file);
    ASSERT_NE(w, nullptr);
    importaPrimeira(w);
    // 59,97 of products + 3,00 of IPI + 8,40 of ST = 71,37, the note's vNF. The ST base of 70,00
    // is stored but takes no part in the sum.
    EXPECT_EQ(rows("select VLTOTAL_PROD, VALOR_IPI, BASE_ICMS_ST, VALOR_ICMS_ST, TOTAL_NF from TBL_COMPRA"),
              QStringList{"59,97|3|70|8,4|71,37"});
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("71,37"));
}

TEST_F(NfeImportTest, Windows1252AndUtf16NotesAreStoredReadable) {
    const QString text =
        edited("nota_sem_protocolo.xml",
               {{"<xBairro>Distrito Industrial</xBairro>", "<xBairro>São João – Centro</xBairro>"}});
    QString cp1252Text = text;
    cp1252Text.replace("encoding=\"UTF-8\"", "encoding=\"windows-1252\"");
    // Latin-1 has no en dash, so toLatin1 writes '?' in its place, while the accented letters get
    // the same bytes as in windows-1252.
    QByteArray cp1252 = cp1252Text.toLatin1();
    // Puts in the byte that windows-1252 uses for the en dash. The search starts at "Jo" to pass
    // over the question marks of the XML declaration.
    cp1252[cp1252.indexOf('?', cp1252.indexOf("Jo"))] = '\x96'; // the dash
    QString utf16Text = text;
    utf16Text.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    // Written with a byte order mark, so the reader can tell the byte order, which the name
    // "UTF-16" alone does not give.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QList<std::pair<QString, QByteArray>> files{{"cp1252.xml", cp1252},
                                                      {"utf16.xml", utf16(utf16Text)}};
    int codigo = 0;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        ModalScript modal;
        TFCadCompra* f = newPurchase();
        TFCadXmlCompra* w = openImport(modal, f, note(name, bytes));
        ASSERT_NE(w, nullptr);
        QTableWidget* g = w->DBgrid_dadosprinc;
        // Read from the grid first: if the decoding were wrong, it would show here before anything
        // is stored.
        EXPECT_EQ(g->item(0, gridColumn(g, "enderEmit_xBairro"))->text(), QString("São João – Centro"));
        // a key of its own for each copy
        g->item(0, gridColumn(g, "infNFe_Id"))->setText(QString("NFe%1").arg(++codigo));
        // The first copy registers the supplier and the NCM; the second finds them and raises the
        // closing message alone.
        if (codigo == 1) {
            prompter.expect(kFornecedorNovo);
            prompter.expect(ncmNotFound("filtro de ar"));
        }
        prompter.expect(kConcluida);
        importa(w);
        const QString xml =
            scalar(QString("select XML_NFE_ENTRADA from TBL_COMPRA where IDNFE = '%1'").arg(codigo))
                .toString();
        // The stored text is decoded characters, not the file's bytes, so both copies must show
        // the same accents and the same dash, whatever encoding they came in.
        EXPECT_TRUE(xml.contains("<xBairro>São João – Centro</xBairro>\r\n")) << xml.left(400).toStdString();
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\""));
        delete f;
    }
    // Upper-casing touches the plain letters and leaves the accented "ã" as it is, so the expected
    // text mixes both cases.
    EXPECT_EQ(
        scalar("select ENDDEST_BAIRRO_E09 from TBL_CLIENTE where CGC = '58.120.473/0001-02'").toString(),
        QString("SãO JOãO – CENTRO"));
}

TEST_F(NfeImportTest, ANoteInsideItsSubmissionBatchIsImported) {
    QString text = edited("nota_sem_protocolo.xml", {});
    // Wraps the note in the batch element, so the root is no longer <NFe> and the reader has to
    // find the note one level down. The closing tag is added in the same way below.
    text.replace("<NFe xmlns", "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\">"
                               "<idLote>12</idLote><indSinc>0</indSinc><NFe xmlns");
    text.replace("</NFe>", "</NFe></enviNFe>");
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, note("lote.xml", text.toUtf8()));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->spconvxml->isEnabled());
    ASSERT_EQ(w->DBgrid_dadosprod->rowCount(), 1);
    importaPrimeira(w);
    // Number and key come from the note inside the batch; the batch number 12 is not mistaken for
    // either.
    EXPECT_EQ(rows("select NUM_NF, IDNFE from TBL_COMPRA"), QStringList{"817|" + kChaveSemProtocolo});
}

TEST_F(NfeImportTest, AnUnsafeOrUnreadableFileIsRefusedAndAnotherCanBeChosen) {
    // The declaration by itself is the reason for refusal, as the message queued below says, so
    // the nested entities never come to be expanded.
    const QString dtd = note(
        "dtd.xml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE NFe [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n"
        "<NFe><infNFe Id=\"NFe1\"><ide><natOp>&c;&c;&c;&c;&c;&c;&c;&c;</natOp></ide></infNFe></NFe>\n");
    // "&marca;" is not one of the names XML defines, and no DTD explains it. The message names it,
    // so the user can find it in the file.
    const QString entity =
        note("entidade.xml", edited("nota_sem_protocolo.xml",
                                    {{"<xProd>filtro de ar</xProd>", "<xProd>filtro &marca; de ar</xProd>"}})
                                 .toUtf8());
    // The first 900 characters end inside the document, as a broken download would, so its
    // elements are never closed.
    const QString truncated = note("cortado.xml", edited("nota_sem_protocolo.xml", {}).left(900).toUtf8());
    const QStringList before = catalogue();
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    // three refused files, then the note
    for (const QString& file : {dtd, entity, truncated})
        modal.then([file](QDialog* dw) {
            auto* d = qobject_cast<QFileDialog*>(dw);
            ASSERT_NE(d, nullptr);
            d->selectFile(file);
            QMetaObject::invokeMethod(d, "accept");
        });
    // The three messages stand in the order of the files queued above. After each one the file
    // dialog comes up again, and the step that openImport queues last answers the fourth with a
    // good note.
    prompter.expect("O XML da NF-e traz uma declaração DOCTYPE (DTD), que uma NF-e não tem: a nota não pode "
                    "ser lida com segurança. Importação cancelada!");
    prompter.expect(
        "O XML da NF-e usa a entidade \"&marca;\", que não é definida pelo XML: a nota não pode ser "
        "lida com segurança. Importação cancelada!");
    prompter.expect("O arquivo XML da NF-e não pôde ser lido: o arquivo está incompleto");
    TFCadXmlCompra* w = openImport(modal, f, fixture("nota_sem_protocolo.xml"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(catalogue(), before);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->spconvxml->isEnabled());
    // Path and grids belong to the accepted file alone; nothing of the three refused ones may
    // remain.
    EXPECT_EQ(w->Arquivo, fixture("nota_sem_protocolo.xml"));
    ASSERT_EQ(w->DBgrid_dadosprod->rowCount(), 1);
    importaPrimeira(w);
    EXPECT_EQ(rows("select CHPRODUTO, QTD from TBL_ITENS_COMPRA"), QStringList{"2|3"});
}

TEST_F(NfeImportTest, BadValuesInTheGridsAreRefusedBeforeAnythingIsWritten) {
    // header chooses the grid in which the cell is changed. A message may be just a part of the
    // text shown, as in the vFrete case. The CNPJ ending in 73 has a wrong check digit (the note
    // has 72), 0.001 becomes 0,00 with two decimals, and 125.01 is one cent more than the item's
    // 125,00.
    const struct {
        bool header;
        const char* field;
        const char* value;
        QString message;
    } cases[] = {
        {true, "emit_CNPJ", "", "O emitente desta NF-e não possui CNPJ"},
        {true, "emit_CNPJ", "47382915000173", "O CNPJ do emitente desta NF-e (47382915000173) não é válido."},
        {true, "dEmi", "2024-13-40", "A data de emissão desta NF-e (\"2024-13-40\") não é uma data válida."},
        {false, "qCom", "abc",
         "O valor \"abc\" do campo qCom (item 1) do XML da NF-e não é um número válido!"},
        {false, "ICMS00_vBC", "12,5,0", "do campo ICMS00_vBC (item 1) do XML"},
        {false, "qCom", "0.001",
         PurchaseLineRules::kQtdZero + "\n\nItem 1 da NF-e: Filtro de Oleo Motor Linha X"},
        {false, "vDesc", "125.01", PurchaseLineRules::kDescMaior},
        // no negative amount: the item and the field named
        {false, "vUnCom", "-12.5",
         "O valor de vUnCom do item 1 da NF-e (Filtro de Oleo Motor Linha X) não pode ser negativo: -12.5. "
         "Importação cancelada!"},
        {false, "vDesc", "-5.00",
         "O valor de vDesc do item 1 da NF-e (Filtro de Oleo Motor Linha X) não pode "
         "ser negativo: -5.00. Importação cancelada!"},
        {false, "vFrete", "-0.01", "O valor de vFrete do item 1"},
    };
    const QStringList before = catalogue();
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, fixture("nota_autorizada.xml"));
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QTableWidget* g = c.header ? w->DBgrid_dadosprinc : w->DBgrid_dadosprod;
        // Row 0 is item 1, which the messages about items name.
        QTableWidgetItem* cell = g->item(0, gridColumn(g, c.field));
        ASSERT_NE(cell, nullptr);
        const QString kept = cell->text();
        cell->setText(c.value);
        // No supplier message is queued: the check of the values has to come before the search for
        // the supplier, or an unexpected prompt would appear.
        prompter.expect(c.message);
        importa(w);
        EXPECT_EQ(catalogue(), before);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
        // Puts the good value back, so each case has one bad cell and its message cannot come from
        // the case before.
        cell->setText(kept);
    }
}

TEST_F(NfeImportTest, AFailureWhileWritingTheLinesUndoesTheHeaderAndTheEditorShowsWhatItShowed) {
    // The trigger fails when a line is inserted, which happens after the purchase header has been
    // written, so the header must be undone as well.
    exec("CREATE EXCEPTION E_DISCO 'disco cheio'");
    exec("CREATE TRIGGER T_FALHA FOR TBL_ITENS_COMPRA ACTIVE BEFORE INSERT POSITION 9 AS BEGIN "
         "EXCEPTION E_DISCO; END");
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    f->edNumNF->setFocus();
    // Something typed and not yet saved; after the failure the editor must show it again and not
    // the note's number 817.
    QTest::keyClicks(f->edNumNF, "999");
    TFCadXmlCompra* w = openImport(modal, f, fixture("nota_sem_protocolo.xml"));
    ASSERT_NE(w, nullptr);
    prompter.expect(kFornecedorNovo);
    prompter.expect(ncmNotFound("filtro de ar"));
    prompter.expect("disco cheio");
    importa(w);
    // Header and lines are stored together or not at all. The supplier and the NCM are saved on
    // their own beforehand and are not undone.
    EXPECT_EQ(scalar("select count(*) from TBL_COMPRA").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA").toInt(), 0);
    // the supplier and the NCM stay; the editor is back on the new purchase as typed
    EXPECT_EQ(scalar("select count(*) from TBL_CLIENTE where CGC = '58.120.473/0001-02'").toInt(), 1);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(column(f, "NUM_NF").toString(), QString("999"));
    // The nature and buyer chosen in newPurchase must survive too, and neither the key nor the
    // file's text of the failed attempt may stay in the record.
    EXPECT_EQ(column(f, "CHNATUREZA_OP").toInt(), 1);
    EXPECT_EQ(column(f, "CH_COD_VENDEDOR").toInt(), 20);
    EXPECT_FALSE(column(f, "CODIGO").isValid() && column(f, "CODIGO").toInt() != 0);
    EXPECT_TRUE(column(f, "XML_NFE_ENTRADA").isNull() || column(f, "XML_NFE_ENTRADA").toString().isEmpty());

    // once the disk is back, the same window imports the note
    exec("DROP TRIGGER T_FALHA");
    // Just the closing message this time, since the supplier and the NCM were kept from the failed
    // attempt.
    prompter.expect(kConcluida);
    importa(w);
    // the key the failed save took is not used again
    EXPECT_EQ(rows("select CODIGO, NUM_NF from TBL_COMPRA"), QStringList{"2|817"});
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA").toInt(), 1);
}

TEST_F(NfeImportTest, ACancelledFileChoiceClosesTheWindowAndChangesNothing) {
    purchase(1);
    const QStringList before = rows("select * from TBL_COMPRA");
    ModalScript modal;
    TFCadCompra* f = open(false, 1);
    // No editor is passed to openImport here; the window takes the active one, so the editor has
    // to be active first.
    QApplication::setActiveWindow(f);
    // A null pointer for the editor, and an empty file name, which makes the scripted dialog
    // cancel.
    QPointer<TFCadXmlCompra> w = openImport(modal, nullptr, QString());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Compra, f);
    EXPECT_TRUE(w->Cancelado);
    QCoreApplication::processEvents();
    // The pointer is null if the closed window has been deleted already; either state counts as
    // closed.
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(rows("select * from TBL_COMPRA"), before);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
}

TEST_F(NfeImportTest, F3ListsEveryActiveProductAndTheChosenOneIsLinkedToTheItem) {
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, fixture("nota_sem_protocolo.xml"));
    ASSERT_NE(w, nullptr);
    QTableWidget* g = w->DBgrid_dadosprod;
    // No product has this name, so the product dialog has to come up.
    g->item(0, gridColumn(g, "xProd"))->setText("Filtro de cabine");
    modal.then([](QDialog* dw) {
        TFCadXmlProdutos* d = productDialog(dw);
        ASSERT_NE(d, nullptr);
        d->edRef->setText("ABC");
        d->edRef->setFocus();
        // F3 opens the list of products in general: the "ABC" typed in the field does not narrow
        // it, as the count of six in the next step shows.
        QTest::keyClick(d->edRef, Qt::Key_F3);
        EXPECT_EQ(d->edRef->text(), QString("XABC-4"));
        EXPECT_EQ(d->edProduto->text(), QString("PASTILHA"));
        QTest::mouseClick(d->sp_vincula, Qt::LeftButton);
    });
    // Queued second but run while the first dialog still waits on its F3 key; when it returns, the
    // reference and name of product 4 are in the fields.
    modal.then([](QDialog* dw) {
        auto* pick = qobject_cast<TFFiltro*>(dw);
        ASSERT_NE(pick, nullptr);
        // every active product, the inactive ABC-3 not among them
        EXPECT_EQ(pick->qryFiltro.RecordCount(), 6);
        // Product 3 exists but is inactive, so it must not be found. Seven products are stored in
        // all and six of them are listed.
        EXPECT_FALSE(pick->qryFiltro.Locate("CODIGO", 3));
        pick->qryFiltro.Locate("CODIGO", 4);
        QTest::keyClick(pick->DBGrid1, Qt::Key_Return);
    });
    prompter.expect(kFornecedorNovo);
    prompter.expect(notFound("Filtro de cabine"));
    prompter.expect(ncmNotFound("Filtro de cabine"));
    prompter.expect(kConcluida);
    importa(w);
    EXPECT_EQ(rows("select CHPRODUTO, QTD from TBL_ITENS_COMPRA"), QStringList{"4|3"});
    // Linking uses the product as it is; no product was added for "Filtro de cabine".
    EXPECT_EQ(scalar("select count(*) from TBL_PRODUTO").toInt(), 7);
}

TEST_F(NfeImportTest, WithoutAPurchaseEditorTheWindowAsksForNoFileAndImportsNothing) {
    ModalScript modal;
    // No editor is passed and none is open, so the window has nothing to import into.
    TForm* f = FormRegistry::create("TFCadXmlCompra", nullptr);
    auto* w = qobject_cast<TFCadXmlCompra*>(f);
    ASSERT_NE(w, nullptr);
    // Queued before show(), which is what raises the message. No step for a file dialog is queued,
    // because none may open.
    prompter.expect("A importação do XML da NF-e é feita a partir de uma Compra (botão \"Imp. XML NF-e\")!");
    w->show();
    // The window stays open but cannot import; closing it is what is left to do.
    EXPECT_FALSE(w->spconvxml->isEnabled());
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w->spFechar, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(NfeImportTest, ANewNcmIsCompletedInTheNcmEditorWhenTheProgramHasOne) {
    // The other tests do not register this editor, and there the message alone is shown. With it
    // registered, the import opens it on the new code after the message.
    FormRegistry::add<TFCadClassif_Fiscal>(0);
    ModalScript modal;
    TFCadCompra* f = newPurchase();
    TFCadXmlCompra* w = openImport(modal, f, fixture("nota_sem_protocolo.xml"));
    ASSERT_NE(w, nullptr);
    QVariant opened;
    // Runs while the import waits for the editor, so the description is already changed when the
    // line is written.
    modal.then([this, &opened](QDialog* dw) {
        auto* ncm = qobject_cast<TFCadClassif_Fiscal*>(dw);
        ASSERT_NE(ncm, nullptr);
        // The code is stored before the editor opens, so the editor gets an existing record to
        // change and not a new one to insert.
        EXPECT_FALSE(ncm->Inclusao);
        opened = ncm->Cod_Registro;
        // the user completes the description
        exec("UPDATE TBL_CLASSIF_FISCAL SET DESCRICAO = 'Filtros de ar' WHERE CL_FISC = '84213100'");
        ncm->reject();
    });
    prompter.expect(kFornecedorNovo);
    prompter.expect(ncmNotFound("filtro de ar"));
    prompter.expect(kConcluida);
    importa(w);
    // The row is the one whose key the editor was given, and its description is the one entered
    // there: the import neither wrote over it nor made a second row.
    EXPECT_EQ(rows("select CODIGO, DESCRICAO from TBL_CLASSIF_FISCAL where CL_FISC = '84213100'"),
              QStringList{opened.toString() + "|Filtros de ar"});
    // The purchase line must point at that same row, so the completed code is the one in use.
    EXPECT_EQ(scalar("select CHCLASSIF_FISCAL from TBL_ITENS_COMPRA").toString(), opened.toString());
}

#include "NfeImportTest.moc"
