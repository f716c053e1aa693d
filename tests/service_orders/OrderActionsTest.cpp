/*
 * Exercises what the order editor's buttons do beyond plain editing: the print menu with its print
 * limit and count, inserting a kit, opening the check list, and the refusals once an order has an
 * NFe. Each test opens the editor on a prepared order, triggers an action, answers the dialogs it
 * raises and then compares the tables with what the editor shows. Expected messages and dialog
 * scripts are set up before the action, because the dialogs run inside the triggering call.
 * Several tests change a row by SQL while the editor is open, to play the part of another
 * workstation.
 */
#include "CadItensKit_vendaU.h"
#include "DbEdit.h"
#include "ImpMatricialU.h"
#include "ModalScript.h"
#include "PreviewMatricialU.h"
#include "PrintFixture.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kComNFe = "Edição não permitida pois já existe uma NFe gerada para esta O.S.!!!";
const QString kComPecas = "O.S com Produtos e Serviços Realizados";
const QString kSomenteServicos = "O.S com Relação de Serviços Realizados";

// Builds the refusal text for a given limit, so limite(3) names 3 and shows which limit the editor
// really applied.
QString limite(int n) {
    return "Quantidade máxima de impressões (" + QString::number(n) + ") esgotadas!";
}

// Stands in for the check list: records the order it was given.
class TFRelChecagemTeste : public TForm {
    Q_OBJECT
    Q_PROPERTY(int Cod_OS MEMBER Cod_OS)
public:
    // Starts at -1, which is no order number, so a check list opened without being handed its
    // order is noticed.
    int Cod_OS = -1;
};

// Order 1 of customer 1 (5,555 % part discount) with a part line and a service line; order 2 without
// lines; a kit of a product and a service. The user is of group type "U".
class OrderActionsTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The print limit holds for this group type; the counting test logs in again as "A" to get
        // past it.
        loginAs(1, 1, "U", "ADMINISTRADOR");
        order(1, "CHMECANICO = 4");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 2, 15.5)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 40)");
        // With AGRUPA_SERV_MEC at 'S' the order's own mechanic, 4, is the one credited when a kit
        // brings a service.
        order(2, "CHMECANICO = 4, AGRUPA_SERV_MEC = 'S'");
        exec(
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (2, 'PASTILHA', 'P-2', 1)");
        exec("INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO, ATIVO) VALUES (1, 'REVISAO', 'A', 'A')");
        // Freight, insurance and other expenses distinct, so a value landing in another column shows.
        exec("INSERT INTO TBL_KIT_PROD (CODIGO, CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT, VL_DESC, "
             "VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS) "
             "VALUES (1, 1, 1, 2, 10.10, 1, 3, 0.40, 0.70)");
        // Leaves freight, insurance and other expenses out; the order's line is expected to show
        // them as 0.00, not empty.
        exec("INSERT INTO TBL_KIT_PROD (CODIGO, CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT, VL_DESC) "
             "VALUES (2, 1, 2, 1, 80, 0)");
        exec("INSERT INTO TBL_KIT_SERV (CODIGO, CH_COD_KIT, CH_COD_SERV, QTD, VALOR_UNIT, VL_DESC, UN) "
             "VALUES (1, 1, 1, 1.5, 40, 5, 'HORA')");
        // The editor's kit button opens this dialog, so it is registered before any test clicks
        // it.
        FormRegistry::add<TFCadItensKit_venda>(TFCadItensKit_venda::Screen);
    }

    int count(int code) {
        // An order that was never printed may hold null here; COALESCE makes it 0 so the counts
        // compare as plain numbers.
        return scalar(QString("SELECT COALESCE(QTD_IMPRESSAO, 0) FROM TBL_OS WHERE CODIGO = %1").arg(code))
            .toInt();
    }
    // Runs a menu entry that previews a report; the preview saves it as PDF when `printed`. Returns the
    // pages shown.
    std::shared_ptr<const report::PageList> print(QAction* entry, bool printed) {
        // The second function runs while the preview is open. Leaving it without saving stands for
        // a user who looks and closes, which must not raise the count.
        return previewOf([entry] { entry->trigger(); },
                         [&](TFPreview* p) {
                             if (!printed) return;
                             // The counter gives each saved PDF its own name, so repeated prints
                             // in one test do not write over each other.
                             dialogs.save = {dir.file(QString("os%1").arg(++pdfs)), 1};
                             QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
                         });
    }
    // Runs a dot-matrix entry; its preview saves the page when `printed`.
    void printText(QAction* entry, bool printed) {
        const QString file = dir.file(QString("os%1.txt").arg(++pdfs));
        // The chooser is shared by all previews of this kind, so the one in place is kept and put
        // back at the end; otherwise later previews would go on using this test's file name.
        const auto previous = TFPreviewMatricial::setSaveFileChooser([file](QWidget*) { return file; });
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreviewMatricial*>(w);
            ASSERT_NE(p, nullptr);
            if (printed) QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
            // Escape closes the preview in both cases; without it trigger() would not return.
            QTest::keyClick(p, Qt::Key_Escape);
        });
        entry->trigger();
        // Runs the deletions that closing the windows has put off, so nothing of this preview is
        // left over when the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TFPreviewMatricial::setSaveFileChooser(previous);
    }
    static QString lastTextPage() {
        // Reads the page file that the preview was made from, not the copy saved from it, so the
        // text can be checked even when the preview was closed without printing.
        QFile f(printFilePath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Retira_Codigos_Impressora(pageFileLines(f.readAll())).join("\n");
    }
    // "Insere Kit" of the editor: the kit dialog of an "OS" picks kit REVISAO, says `message` and is closed.
    void insertKit(TFCadOS* f, const QString& message) {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* kit = qobject_cast<TFCadItensKit_venda*>(w);
            ASSERT_NE(kit, nullptr);
            EXPECT_EQ(kit->Tipo_Documento, QString("OS"));
            kit->cbKit->setCurrentIndex(kit->cbKit->findText("REVISAO"));
            // Announced before the click, because the message comes up while the click is still
            // being handled.
            prompter.expect(message);
            QTest::mouseClick(kit->spOk, Qt::LeftButton);
            QTest::keyClick(kit, Qt::Key_Escape);
        });
        QTest::mouseClick(f->sbKit, Qt::LeftButton);
    }
    static bool has(const report::PageList& pages, const QString& text) {
        // Compares whole texts, not parts of them: has(pages, "CPF:") does not match a longer text
        // that merely begins with it.
        return !textsEqual(pages, text).empty();
    }
};

} // namespace

TEST_F(OrderActionsTest, PrintSavesTheOrderAndOffersItsFourPrints) {
    TFCadOS* f = open(false, 1);
    EXPECT_TRUE(f->sbImprimir->isEnabled());
    EXPECT_EQ(f->sbImprimir->toolTip(), QString("Imprimir (Ctrl+P)"));
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "777");
    // The key goes to the KM field while it still has the focus, so the typed 777 must reach the
    // record before the save; the query below then reads it back from the table.
    QTest::keyClick(f->edKM, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows("select KM from TBL_OS where CODIGO = 1"), QStringList{"777"});
    EXPECT_TRUE(f->PopupMenu1->isVisible());
    QStringList shown;
    for (QAction* a : f->PopupMenu1->actions())
        if (a->isVisible()) shown << a->text() + (a->isEnabled() ? "" : " (off)");
    EXPECT_EQ(shown, (QStringList{"Com Peças e Serviços - Normal", "Somente com Serviços",
                                  "Sem Peças e Serviços", "Ficha para execução de Serviços"}));
    // nothing shows the receipts, the laser parts-only entry or the dot-matrix group
    for (QAction* a : f->PopupMenu1->actions())
        if (!a->isVisible()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(f->ImpressaoMatricial->menuAction()->isVisible());
    // Closed by hand, since the checks that follow expect the menu not to be visible and would
    // fail on one left open.
    f->PopupMenu1->hide();

    // a refused save opens no menu
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    // Emptying a required field makes the save fail, and the menu may open only after a save that
    // succeeded.
    QTest::mouseClick(f->edCondPag->sbLimpa, Qt::LeftButton);
    prompter.expect("O campo \"Cond. de Pag.\" é de preenchimento obrigatório!");
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    EXPECT_FALSE(f->PopupMenu1->isVisible());
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);

    // The row is added while the editor is already open, so the refusal shows that the right is
    // looked up at the click and not just when the window opens.
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbImprimir', "
         "'F', 6)");
    prompter.expect(Msg_Nao_Autorizado);
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    EXPECT_FALSE(f->PopupMenu1->isVisible());
}

TEST_F(OrderActionsTest, CountedEntriesStopAtTheLimitAndCountOnlyWhatWasPrinted) {
    TFCadOS* f = open(false, 1);
    // a preview closed without printing counts nothing
    auto pages = print(f->ImpressoraaJato1, false);
    // Stops the test here if no preview came, because the next lines dereference the pages.
    ASSERT_TRUE(pages);
    EXPECT_TRUE(has(*pages, kComPecas));
    EXPECT_TRUE(has(*pages, kNomeProduto));
    EXPECT_EQ(count(1), 0);
    print(f->ImpressoraaJato1, true);
    EXPECT_EQ(count(1), 1);
    // The open editor has to show the new count as well, not only the table.
    EXPECT_EQ(column(f, "QTD_IMPRESSAO").toInt(), 1);
    // prints counted on another workstation meanwhile are not lost
    exec("UPDATE TBL_OS SET QTD_IMPRESSAO = 3 WHERE CODIGO = 1");
    // The editor still holds 1 while the table says 3. Adding one to the editor's value would
    // store 2; the expected 4 is only reached by counting from the stored row.
    pages = print(f->OSSomentecomServios1, true);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(has(*pages, kSomenteServicos));
    EXPECT_FALSE(has(*pages, kNomeProduto));
    EXPECT_EQ(count(1), 4);
    print(f->ImpressoraaJato1, true);
    EXPECT_EQ(count(1), 5);
    // the sixth is refused before any preview
    for (QAction* a : {f->ImpressoraaJato1, f->OSSomentecomServios1}) {
        // No preview script is installed for this trigger: the message alone is expected, as the
        // limit is checked before the report is shown.
        prompter.expect(limite(5));
        a->trigger();
    }
    EXPECT_EQ(count(1), 5);
    // the header-only sheet and the work sheet are neither limited nor counted
    for (QAction* a : {f->ImpressoraaJato2, f->f1})
        EXPECT_NE(print(a, true), nullptr) << a->text().toStdString();
    EXPECT_EQ(count(1), 5);

    // a limit that is not a whole number is the default 5; another limit is named in the message
    const struct {
        // The count stands at 5 here, so all three settings refuse: "abc" and "2,5" fall back to
        // 5, and " 3 " is read as 3 despite its blanks.
        const char* valor;
        int nome;
    } limites[] = {{"abc", 5}, {"2,5", 5}, {" 3 ", 3}};
    for (const auto& l : limites) {
        SCOPED_TRACE(l.valor);
        // Written while the editor stays open, so the limit has to be read again at each print.
        Modulo->Grava_Config("QTD_MAX_IMP_OS", l.valor);
        prompter.expect(limite(l.nome));
        f->ImpressoraaJato1->trigger();
    }
    // With 7 as the limit and 5 prints counted, the next one goes through and makes 6.
    Modulo->Grava_Config("QTD_MAX_IMP_OS", "7");
    print(f->ImpressoraaJato1, true);
    EXPECT_EQ(count(1), 6);
    // The editor is closed and opened again around the login, so the second one works under group
    // "A" from the start.
    delete f;

    // group "A" prints past any limit, and the count still rises
    loginAs(1, 1, "A", "ADMINISTRADOR");
    // 9 is already past the limit of 7 set above, so a print that still goes through can only be
    // due to the group.
    exec("UPDATE TBL_OS SET QTD_IMPRESSAO = 9 WHERE CODIGO = 1");
    f = open(false, 1);
    print(f->ImpressoraaJato1, true);
    EXPECT_EQ(count(1), 10);
}

TEST_F(OrderActionsTest, TwoCopyFormWhenConfiguredAndServicesOnlyLeavesOutTheParts) {
    config("OS_DUAS_VIAS", "S");
    TFCadOS* f = open(false, 1);
    auto pages = print(f->OSSomentecomServios1, true);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(has(*pages, "Via do Emitente"));
    // One title per copy; a services-only print that changed just the first copy would give 1.
    EXPECT_EQ(textsEqual(*pages, kSomenteServicos).size(), 2u);
    EXPECT_EQ(textsEqual(*pages, kNomeServico).size(), 2u);
    EXPECT_FALSE(has(*pages, kNomeProduto));
    pages = print(f->ImpressoraaJato1, true);
    ASSERT_TRUE(pages);
    EXPECT_EQ(textsEqual(*pages, kComPecas).size(), 2u);
    EXPECT_EQ(textsEqual(*pages, kNomeProduto).size(), 2u);
    // Two prints of two copies each count as 2: the count follows the prints, not the copies on
    // paper.
    EXPECT_EQ(count(1), 2);
}

TEST_F(OrderActionsTest, OrderWithAnNFePrintsButItsCountIsRefused) {
    // Starts at 2, below the default limit of 5, so the NFe and not the limit is what stops the
    // count.
    order(3, "CHNF_2 = 8, QTD_IMPRESSAO = 2");
    TFCadOS* f = open(false, 3);
    prompter.expect(kComNFe);
    // The preview still has to come; just the counting that follows it is refused, with the
    // message announced above.
    EXPECT_NE(print(f->ImpressoraaJato1, true), nullptr);
    EXPECT_EQ(count(3), 2);
    // The refused count must not leave the editor in the middle of an edit.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);

    // a note requested on another workstation after the order was read
    order(4, "QTD_IMPRESSAO = 2");
    f = open(false, 4);
    // The editor has read the order without a note, so its own copy would allow the count. The
    // refusal depends on asking the table again.
    exec("UPDATE TBL_OS SET CHNF_2 = 8 WHERE CODIGO = 4");
    prompter.expect(kComNFe);
    EXPECT_NE(print(f->ImpressoraaJato1, true), nullptr);
    EXPECT_EQ(count(4), 2);
}

TEST_F(OrderActionsTest, HiddenDotMatrixEntriesPrintTheOrderLayoutsWithLimitAndCount) {
    TFCadOS* f = open(false, 1);
    // One row per layout, with what its page must hold; the false values matter as much, since a
    // layout that printed everything would otherwise pass.
    const struct {
        QAction* entry;
        bool parts, services;
    } entries[] = {{f->MatricialNormal, true, true},
                   {f->MatricialSomentePecas, true, false},
                   {f->MatricialSomenteServicos, false, true}};
    int expected = 0;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry->text().toStdString());
        // The menu hides the group these entries sit in, but the entries themselves stay enabled
        // and can be triggered directly.
        EXPECT_TRUE(e.entry->isEnabled());
        printText(e.entry, false);
        const QString page = lastTextPage();
        EXPECT_EQ(page.contains("FILTRO"), e.parts) << page.toStdString();
        EXPECT_EQ(page.contains("REVISAO DO SISTEMA"), e.services);
        EXPECT_EQ(count(1), expected) << "closed without printing";
        printText(e.entry, true);
        // Runs through 1, 2 and 3 over the three layouts, staying under the default limit of 5, so
        // no refusal mixes in.
        EXPECT_EQ(count(1), ++expected);
    }
    // the check-in sheet is never counted nor limited
    exec("UPDATE TBL_OS SET QTD_IMPRESSAO = 5 WHERE CODIGO = 1");
    // Goes through at 5 and leaves 5, while the normal layout is refused with the same count just
    // below.
    printText(f->MatricialSemPecas, true);
    EXPECT_TRUE(lastTextPage().contains("O.S. SEM PECAS E SERVICOS"));
    EXPECT_EQ(count(1), 5);
    prompter.expect(limite(5));
    f->MatricialNormal->trigger();
    EXPECT_EQ(count(1), 5);
}

TEST_F(OrderActionsTest, KitGoesOnlyIntoAnOrderWithoutLinesOrNFeWithTheKitsOwnValues) {
    // refused with a part line, without opening the dialog
    TFCadOS* f = open(false, 1);
    // The button stays enabled even when the order cannot take a kit; the refusal comes as a
    // message on the click.
    ASSERT_TRUE(f->sbKit->isEnabled());
    prompter.expect("Para selecionar um Kit não pode ter registros inseridos em \"Produtos\"!");
    QTest::mouseClick(f->sbKit, Qt::LeftButton);
    // Closing and opening again makes the editor load the lines afresh after they are deleted by
    // SQL.
    delete f;
    // with a service line only
    exec("DELETE FROM TBL_PECA WHERE CHOS = 1");
    f = open(false, 1);
    prompter.expect("Para selecionar um Kit não pode ter registros inseridos em \"Serviços\"!");
    QTest::mouseClick(f->sbKit, Qt::LeftButton);
    delete f;
    // an order with a note
    order(3, "CHNF_2 = 8");
    // Order 3 has no lines, so the note is the one reason left for the refusal.
    f = open(false, 3);
    prompter.expect(kComNFe);
    QTest::mouseClick(f->sbKit, Qt::LeftButton);
    delete f;

    // an empty order takes the kit's lines and shows its new totals
    f = open(false, 2);
    insertKit(f, "Itens do kit inseridos com sucesso!");
    // The casts to text make the decimals part of the comparison, and the distinct charges 3, 0.40
    // and 0.70 show up at once if two columns are swapped.
    EXPECT_EQ(rows("select CHPRODUTO, CAST(QTD AS VARCHAR(20)), CAST(PRECO AS VARCHAR(20)), "
                   "CAST(VL_DESC AS VARCHAR(20)), CAST(VL_FRETE AS VARCHAR(20)), CAST(VL_SEGURO AS "
                   "VARCHAR(20)), CAST(VL_OUTRASDESPESAS AS VARCHAR(20)), CONF from TBL_PECA "
                   "where CHOS = 2 order by CODIGO"),
              (QStringList{"1|2.00|10.10|1.00|3.00|0.40|0.70|1", "2|1.00|80.00|0.00|0.00|0.00|0.00|1"}));
    EXPECT_EQ(rows("select CHSERVICOP, CAST(QTD AS VARCHAR(20)), CAST(PRECO AS VARCHAR(20)), "
                   "CAST(VL_DESC AS VARCHAR(20)), QTD_DESC, OK from TBL_SERVICO where CHOS = 2"),
              QStringList{"1|1.50|40.00|5.00|HORA|N"});
    // the grouping employee is credited with the service
    EXPECT_EQ(rows("select F.CHFUNCIONARIO from TBL_SERVFUNC F join TBL_SERVICO S on S.CODIGO = F.CHSERVICO "
                   "where S.CHOS = 2"),
              QStringList{"4"});
    // 2 x 10,10 - 1 + 3 + 0,40 + 0,70, 80 and 1,5 x 40 - 5
    EXPECT_EQ(rows("select CAST(VLTOTAL AS VARCHAR(20)) from TBL_OS where CODIGO = 2"),
              QStringList{"158.30"});
    // The same total in the editor's own dataset, without opening the order again.
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("158.30"));
}

TEST_F(OrderActionsTest, ARefusedKitLineTakesBackTheWholeKit) {
    exec("UPDATE TBL_OS SET AGRUPA_SERV_MEC = 'N' WHERE CODIGO = 2");
    // A quantity of zero makes the service line fail while both product lines are valid. Finding
    // no parts afterwards therefore proves that the kit goes in as a whole or not at all.
    exec("UPDATE TBL_KIT_SERV SET QTD = 0 WHERE CODIGO = 1");
    TFCadOS* f = open(false, 2);
    insertKit(f, "Qtd. deve ser maior que zero!!!");
    EXPECT_EQ(scalar("select count(*) from TBL_PECA where CHOS = 2").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_SERVICO where CHOS = 2").toInt(), 0);

    // without grouping, the kit's service goes to the catalogue's employee (none here)
    exec("UPDATE TBL_KIT_SERV SET QTD = 1 WHERE CODIGO = 1");
    // The same editor tries again, so the earlier failure must leave it able to take the kit.
    insertKit(f, "Itens do kit inseridos com sucesso!");
    EXPECT_EQ(rows("select F.CHFUNCIONARIO from TBL_SERVFUNC F join TBL_SERVICO S on S.CODIGO = F.CHSERVICO "
                   "where S.CHOS = 2"),
              QStringList{});
}

TEST_F(OrderActionsTest, CheckListSavesANewOrderFirstAndHandsItsNumber) {
    FormRegistry::add("TFRelChecagem", 9201, [] { return static_cast<TForm*>(new TFRelChecagemTeste); });
    // Sets the numbering to a known place, so the number handed to the check list can be compared
    // with a literal.
    exec("ALTER SEQUENCE COD_OS RESTART WITH 10");
    TFCadOS* f = open(true);
    ASSERT_TRUE(f->sbCheckList->isEnabled());
    // "ABC" is enough, as just one of the four plates, ABC-1234, contains it.
    typeAndLeave(f->edPlaca, "ABC", f->edKM);
    // a refused first save opens nothing
    prompter.expect("O campo \"Cond. de Pag.\" é de preenchimento obrigatório!");
    QTest::mouseClick(f->sbCheckList, Qt::LeftButton);
    typeAndLeave(f->edCondPag, "A VISTA", f->edKM);
    int given = -1;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        // Kept in a local variable because the dialog is on its way out after Escape and must not
        // be asked later.
        given = qobject_cast<TFRelChecagemTeste*>(w)->Cod_OS;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(f->sbCheckList, Qt::LeftButton);
    EXPECT_EQ(given, 11);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
}

TEST_F(OrderActionsTest, TheEditorsLineDatasetsRefuseAPostUnderAnNFe) {
    TFCadOS* f = open(false, 1);
    // Both line datasets go through the same steps, since each has to guard its own posts.
    for (db::Query* q : {&f->qry_peca, &f->qry_servico}) {
        q->ParamByName("cod_os_apaga").setValue(1);
        q->Open();
        // One row apiece, so the edit below is sure to hit the line this test compares.
        ASSERT_EQ(q->RecordCount(), 1);
        q->Edit();
        q->FieldByName("VL_DESC").setAsMoney(db::Money::fromInt(1));
        q->Post();
        q->Close();
    }
    // Makes both changes permanent before the note appears, so the later refusals cannot take them
    // back and the final comparison has firm values.
    f->Transacao().CommitRetaining();
    // "union all" keeps equal rows; with a plain union the two 1.00 would merge into one and the
    // comparison would fail.
    EXPECT_EQ(rows("select CAST(VL_DESC AS VARCHAR(20)) from TBL_PECA union all "
                   "select CAST(VL_DESC AS VARCHAR(20)) from TBL_SERVICO"),
              (QStringList{"1.00", "1.00"}));
    // a note requested on another workstation counts too
    exec("UPDATE TBL_OS SET CHNF_2 = 9 WHERE CODIGO = 1");
    for (db::Query* q : {&f->qry_peca, &f->qry_servico}) {
        q->ParamByName("cod_os_apaga").setValue(1);
        q->Open();
        q->Edit();
        q->FieldByName("VL_DESC").setAsMoney(db::Money::fromInt(2));
        prompter.expect(kComNFe);
        EXPECT_THROW(q->Post(), db::EAbort);
        // The refused post leaves the row in edit with the 2 in it; cancelling drops that value
        // before the dataset is closed.
        q->Cancel();
        q->Close();
    }
    // Still 1.00 twice: no 2.00 got through on either table.
    EXPECT_EQ(rows("select CAST(VL_DESC AS VARCHAR(20)) from TBL_PECA union all "
                   "select CAST(VL_DESC AS VARCHAR(20)) from TBL_SERVICO"),
              (QStringList{"1.00", "1.00"}));
}

#include "OrderActionsTest.moc"
