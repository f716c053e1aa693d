/*
 * Drives the vehicle check list of an order through its window and its printed sheet, then reads
 * the stored row or the previewed pages to judge the result. The fixture prepares order 1 and one
 * inspector; open() shows the window, choose() clicks an option and fechar() closes with a
 * scripted answer. The database outlives the window, so a test can close it and open it again to
 * see what was really stored. Sheets come either from print(), which goes straight to the print
 * form, or from the window's own button. Answers are queued in prompter before the click that
 * raises the question, because the click returns only after the question was answered.
 */
#include "ConfiguracaoU.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "ImpChecagemDadosU.h"
#include "PrintFixture.h"
#include "RelChecagemU.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace {

// Counts instead of testing for existence, so that a second row for the same order fails a test
// just as a missing row does.
const QString kContagem = "SELECT COUNT(*) FROM TBL_CHECAGEM WHERE CH_COD_OS = 1";
// Joins fourteen flags into one string. In SQL a single NULL makes the whole concatenation NULL,
// so a result of fourteen "N" also proves that no flag was left unset.
const QString kAcessorios =
    "SELECT DOCUMENTOS || CHAVERODA || MACACO || TAPETE || TRIANGULO || ANTENA || SOM || "
    "CAIXASOM || AMPLIFICADOR || DISQUETEIRA || MANUAL_C || CALOTAS || EXTINTOR || "
    "CHECK_ASSINADO FROM TBL_CHECAGEM WHERE CH_COD_OS = 1";

// The check list of order 1; contact 4 is the inspector (category 3).
class ChecagemTest : public PrintTest {
protected:
    // The base SetUp runs first because the statements below update contacts that must exist by
    // then. Both screens get all four rights, so no test here stops at a permission message.
    void SetUp() override {
        PrintTest::SetUp();
        setRights(TFRelChecagem::kScreen, "X", "X", "X", "X");
        setRights(TFImpChecagemDados::kScreen, "X", "X", "X", "X");
        exec("UPDATE TBL_CLIENTE SET CH_COD_CATEG = 3, NOME_FANTASIA = 'CARLAO VISTORIA' WHERE CODIGO = 4");
        exec("UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', RG = '12.345.678-9' WHERE CODIGO = 1");
        order(1, "KM = '54321', DATAIN = '2024-05-20'");
    }

    // Opens the window for order 1 as the editor does.
    TFRelChecagem* open() {
        // Cod_OS is set before show(), so the window knows its order when it appears. Whether it
        // starts in Insert or in Edit then depends on that order already having a row.
        auto* f = createForm<TFRelChecagem>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->setProperty("Cod_OS", 1);
        f->show();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    // "Fechar", answering the question with `answer` (empty: no question expected).
    void fechar(TFRelChecagem* f, const QString& answer) {
        // The guard turns null when the window is destroyed, which lets the last line prove a real
        // destruction and not just a hidden window.
        QPointer<TFRelChecagem> guard(f);
        if (!answer.isEmpty()) prompter.expect("Deseja Salvar o Chek List?", answer);
        QTest::mouseClick(f->spCancela, Qt::LeftButton);
        // A window released with deleteLater() dies only when its deferred delete event is
        // handled. Without this flush the guard would still be set, and the next open() would run
        // beside the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(guard) << "closed";
    }
    // Clicks 6 pixels from the left edge at half height, where the indicator is. The centre of a
    // wide check box or radio button can lie beyond its text, and Qt ignores a click there.
    static void choose(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    // Previews the print of a check list.
    std::shared_ptr<const report::PageList> print(int codigo) {
        // A codigo of 0 stands for no stored check list and gives the blank sheet.
        auto* f = createForm<TFImpChecagemDados>(nullptr);
        f->setProperty("Cod_Checagem", codigo);
        return preview(f);
    }
    static bool has(const report::PageList& pages, const QString& text) {
        return !textsEqual(pages, text).empty();
    }
    // Counts the texts that are exactly "X", the mark the sheet uses for a chosen option. A word
    // that merely contains the letter does not count.
    static int marks(const report::PageList& pages) { return int(textsEqual(pages, "X").size()); }
    // Takes the first image of the first page as the diagram; images after it are not looked at.
    // Without an image the returned size is the invalid default of QSize, which equals no real
    // picture.
    static QSize diagramSize(const report::PageList& pages) {
        for (const auto& item : pages.page(0).items)
            if (item.kind == report::DisplayItem::Kind::Image) return item.image().size();
        return {};
    }
    // Encodes a plain picture in memory, with no file involved. The buffer must be open for
    // writing before save(), and the expectation names the plugin because save() returns false
    // when Qt has no JPEG writer.
    static QByteArray jpeg(const QSize& size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "JPG")) << "Qt's JPEG plugin";
        return bytes;
    }
};

} // namespace

// The life of one row: created by the first close, changed by the second opening, left alone by
// the third. The key read after the first close must come back later, which shows that the row was
// updated and not replaced.
TEST_F(ChecagemTest, FirstCloseStoresOneRowAllNAndTheNextOpeningEditsIt) {
    TFRelChecagem* f = open();
    EXPECT_EQ(f->qryPrincipal.State(), db::DataSetState::Insert);
    // The inspector list holds contact 4 alone, the one that SetUp put into category 3.
    EXPECT_EQ(f->cbMecanico->count(), 1);
    fechar(f, "Sim");
    ASSERT_EQ(scalar(kContagem).toInt(), 1);
    EXPECT_EQ(scalar(kAcessorios).toString(), QString(14, 'N'));
    const int key = scalar("SELECT COD_CHECAGEM FROM TBL_CHECAGEM").toInt();
    EXPECT_GT(key, 0) << "the key is the database's";

    // The same row, in edit at once; "Fechar" asks although nothing changed.
    f = open();
    EXPECT_EQ(f->qryPrincipal.State(), db::DataSetState::Edit);
    EXPECT_EQ(f->qryPrincipal.FieldByName("COD_CHECAGEM").AsInteger(), key);
    // The apostrophes check that typed text reaches the database unchanged; pasted raw into a
    // statement they would end its string literal.
    QTest::keyClicks(f->Estado[0], "RISCO NA PORTA 'D'");
    f->mmEstado->setFocus();
    QTest::keyClicks(f->mmEstado, "AMASSADO");
    QTest::keyClick(f->mmEstado, Qt::Key_Return);
    QTest::keyClicks(f->mmEstado, "PARACHOQUE");
    EXPECT_TRUE(f->isVisible()) << "Enter in a memo is a new line";
    // The item positions map to stored values: item 3 of the fifth tyre group becomes "R" in
    // PNEU_ESTEPE, item 2 of the fuel group becomes 50, and the first accessory turns DOCUMENTOS
    // into "S".
    choose(f->Pneus[4]->item(3));
    choose(f->rgCombustivel->item(2));
    choose(f->Acessorios[0]);
    fechar(f, "Sim");
    EXPECT_EQ(scalar(kContagem).toInt(), 1);
    // One comparison covers the key and every field touched above. The Return typed in the memo
    // must be stored as a single line feed between the two words.
    EXPECT_EQ(
        rows("SELECT COD_CHECAGEM, LD_DIREITO, OBS_ESTADO_VEICULO, PNEU_ESTEPE, COMBUSTIVEL, DOCUMENTOS "
             "FROM TBL_CHECAGEM"),
        QStringList{QString("%1|RISCO NA PORTA 'D'|AMASSADO\nPARACHOQUE|R|50|S").arg(key)});

    f = open();
    EXPECT_EQ(f->Estado[0]->text(), "RISCO NA PORTA 'D'");
    fechar(f, "Não");
    EXPECT_EQ(scalar("SELECT LD_DIREITO FROM TBL_CHECAGEM").toString(), "RISCO NA PORTA 'D'");
}

// Covers both ways of leaving a new check list: "Não" discards the pending insert, while "Salvar"
// posts it and puts the dataset in Browse. Whether the close asks depends on that state, not on
// what was typed.
TEST_F(ChecagemTest, NoLeavesNoRowAndSaveLeavesNothingPending) {
    TFRelChecagem* f = open();
    QTest::keyClicks(f->Estado[1], "RISCADO");
    fechar(f, "Não");
    EXPECT_EQ(scalar(kContagem).toInt(), 0);

    // "Salvar" stores the row; closing then asks nothing until a field changes again.
    f = open();
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(scalar(kContagem).toInt(), 1);
    EXPECT_EQ(f->qryPrincipal.State(), db::DataSetState::Browse);
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(scalar(kContagem).toInt(), 1) << "a second \"Salvar\" posts the same row";
    choose(f->ckAssinado);
    EXPECT_EQ(f->qryPrincipal.State(), db::DataSetState::Edit);
    // The box was ticked after the save, so "Não" must drop only that change: the row stays and
    // CHECK_ASSINADO keeps its "N".
    fechar(f, "Não");
    EXPECT_EQ(scalar("SELECT CHECK_ASSINADO FROM TBL_CHECAGEM").toString(), "N");

    // Opening an existing row starts in Edit, which alone would make the close ask. Saving first
    // returns it to Browse, so the empty answer here claims that no question comes.
    f = open();
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    fechar(f, {});
}

TEST_F(ChecagemTest, TheInspectorAndTheSignatureShowWithoutScrollingAtTheOpeningSize) {
    TFRelChecagem* f = open();
    // Lets pending layout and resize events run first; sizes and positions read before that could
    // be those of an unfinished layout.
    QCoreApplication::processEvents();
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
    for (QWidget* w : {static_cast<QWidget*>(f->cbMecanico), static_cast<QWidget*>(f->ckAssinado)}) {
        QScrollArea* area = nullptr;
        // Climbs from the control to its nearest scroll area, stopping at the first one found. The
        // assertion below guards the use of the pointer when there is none.
        for (QWidget* p = w->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<QScrollArea*>(p);
        ASSERT_NE(area, nullptr);
        // The control's rectangle is moved into viewport coordinates before comparing. contains()
        // wants it entirely inside, so a control cut off at an edge fails as well.
        const QRect seen(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(seen)) << w->objectName().toStdString();
    }
    fechar(f, "Não");
}

// Nothing is saved by hand before printing, so the values in the table can only come from the
// print button. The page is then compared with those stored values.
TEST_F(ChecagemTest, PrintSavesFirstAndMarksWhatWasStored) {
    TFRelChecagem* f = open();
    choose(f->rgCombustivel->item(2)); // 50
    choose(f->Pneus[0]->item(0));      // front left: "O"
    choose(f->Pneus[3]->item(2));      // rear right: "M"
    choose(f->Acessorios[2]);
    choose(f->Acessorios[12]);
    // One Down key selects the first entry, and since contact 4 is the only inspector, the stored
    // code must be 4.
    f->cbMecanico->setFocus();
    QTest::keyClick(f->cbMecanico, Qt::Key_Down);
    const auto pages = previewOf([f] { QTest::mouseClick(f->SpeedButton1, Qt::LeftButton); });
    EXPECT_EQ(scalar(kContagem).toInt(), 1) << "saved before printing";
    EXPECT_EQ(rows("SELECT COMBUSTIVEL, PNEU_DIANTESQ, PNEU_TRASDIR, MACACO, EXTINTOR FROM TBL_CHECAGEM"),
              QStringList{"50|O|M|S|S"});
    EXPECT_EQ(scalar("SELECT CH_COD_MEC_VISTORIA FROM TBL_CHECAGEM").toInt(), 4);
    ASSERT_TRUE(pages);
    keepPage(*pages, "service_orders_checklist");
    for (const char* word : {"Vazio", "1/4", "3/4", "Cheio"})
        EXPECT_EQ(textsEqual(*pages, word).size(), 1u) << word;
    // The mark replaces the caption of the chosen level. With 50 stored, "1/2" vanishes from the
    // page while the other four words stay, once each.
    EXPECT_FALSE(has(*pages, "1/2")) << "the stored level's word is an X";
    EXPECT_EQ(marks(*pages), 1 + 2 + 2) << "fuel, two tyres, two accessories";
    EXPECT_TRUE(has(*pages, "CARLAO VISTORIA"));
    // The inspector's name is printed in place of the general caption, which the blank sheet does
    // show.
    EXPECT_FALSE(has(*pages, "Responsável Vistoria"));
    for (const char* text :
         {"MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA", "123.456.789-09", "12.345.678-9", "54321",
          "20/05/2024", "ABC-1234", "UNO", "FIAT", "VELKORA - Vistoria (Check-List)"})
        EXPECT_TRUE(has(*pages, QString::fromUtf8(text))) << text;
    // Printing has already posted the row and nothing changed since, so the close must not ask.
    fechar(f, {});
}

// With code 0 there is no data to fill in, so each caption must appear, including the four tyre
// letters and the "1/2" that a stored level would replace by a mark.
TEST_F(ChecagemTest, BlankSheetPrintsEveryCaptionAndNoMarks) {
    const auto pages = print(0);
    ASSERT_TRUE(pages);
    keepPage(*pages, "service_orders_checklist_branco");
    for (const char* text : {"Check-List",
                             "VELKORA - Vistoria (Check-List)",
                             "Batido",
                             "Riscado",
                             "Quebrado",
                             "Cliente:",
                             "Endereço:",
                             "CPF:",
                             "RG:",
                             "CNPJ:",
                             "Telefone:",
                             "O.S:",
                             "Data:",
                             "Km:",
                             "Placa:",
                             "Modelo:",
                             "Fabricante:",
                             "Ano/Mod:",
                             "Cor:",
                             "Chassi:",
                             "Estado do Automóvel",
                             "Lado Direito:",
                             "Lado Esquerdo:",
                             "Dianteira:",
                             "Traseira:",
                             "Superior:",
                             "Interior:",
                             "Obs. Estado do Automóvel",
                             "Estado dos Pneus",
                             "Dianteiro Direito:",
                             "Dianteiro Esquerdo:",
                             "Traseiro Direito:",
                             "Traseiro Esquerdo:",
                             "Estep:",
                             "O",
                             "B",
                             "M",
                             "R",
                             "Legenda Pneus",
                             "O - Ótimo",
                             "B - Bom",
                             "M - Médio",
                             "R - Ruim",
                             "Nível Combustível",
                             "Vazio",
                             "1/4",
                             "1/2",
                             "3/4",
                             "Cheio",
                             "Acessórios do Automóvel",
                             "Documentos",
                             "Manual",
                             "Macaco",
                             "Extintor",
                             "Chave Roda",
                             "Antena",
                             "Tapete",
                             "Som (CD/DVD/Toca Fitas)",
                             "Caixa de Som (Subwoofer)",
                             "Triângulo de Sinalização",
                             "Disqueteira",
                             "Amplificador",
                             "Calotas",
                             "Obs. Acessórios",
                             "Obs. Gerais",
                             "Ass. Cliente",
                             "Responsável Vistoria"})
        EXPECT_TRUE(has(*pages, QString::fromUtf8(text))) << text;
    EXPECT_EQ(marks(*pages), 0);
    EXPECT_EQ(diagramSize(*pages), TFImpChecagemDados::builtInDiagram().size());
}

TEST_F(ChecagemTest, PictureFolderWithOrWithoutSeparatorFindsTheSameFile) {
    // Arquivo_Config is shared by the whole program, so it is put back at the end of the test;
    // otherwise later tests would keep using a configuration file from this test's folder.
    ScopedValue<QString> savedConfig{Arquivo_Config};
    ASSERT_TRUE(Le_Arquivo_Config(dir.file("Config.ini")));
    EXPECT_EQ(TFImpChecagemDados::Arquivo_Imagem(""), "");
    EXPECT_EQ(TFImpChecagemDados::Arquivo_Imagem(dir.path()), "") << "no file yet";
    QFile file(dir.file("checkmecanica.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg(QSize(64, 32)));
    file.close();
    const QString expected = dir.path() + "/checkmecanica.jpg";
    EXPECT_EQ(TFImpChecagemDados::Arquivo_Imagem(dir.path()), expected);
    EXPECT_EQ(TFImpChecagemDados::Arquivo_Imagem(dir.path() + "/"), expected);
    // A trailing slash or backslash must not be doubled or kept: all three spellings give the same
    // path with one forward slash before the file name.
    EXPECT_EQ(TFImpChecagemDados::Arquivo_Imagem(dir.path() + "\\"), expected);

    // The same three spellings again, now read from the configuration by the print form. The
    // picture measures 64 by 32 so that its size tells it apart from the built-in diagram.
    for (const QString& folder : {dir.path(), dir.path() + "/", dir.path() + "\\"}) {
        SCOPED_TRACE(folder.toStdString());
        Grava_Ini("DATABASE", "PATH_IMAGEM", folder);
        const auto pages = print(0);
        ASSERT_TRUE(pages);
        EXPECT_EQ(diagramSize(*pages), QSize(64, 32)) << "the folder's picture replaces the diagram";
    }
    // A configured folder that does not exist is no error: the sheet still prints, with the
    // built-in diagram.
    Grava_Ini("DATABASE", "PATH_IMAGEM", dir.path() + "/falta");
    EXPECT_EQ(diagramSize(*print(0)), TFImpChecagemDados::builtInDiagram().size());
}
