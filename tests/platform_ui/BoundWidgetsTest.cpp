/*
 * Works the bound inputs with mouse and keys as a user would, then compares three places: what the
 * input shows, what the query's field holds and what the table stores. The inputs share one parts
 * query, so moving, editing or reopening it reaches them together, while a second query feeds the
 * group list. Typing writes the field only after Edit(), and the table is checked after Post().
 * Tests that expect a refusal announce its notice before they move the focus away, because leaving
 * the input raises it.
 */
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbImage.h"
#include "DbIntegerEdit.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "FixedClock.h"
#include "UiFixture.h"

#include "Clock.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QFile>
#include <QFormLayout>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>

using db::DataSetState;

namespace {

// A click on the box itself, as a user makes it.
void clickBox(QCheckBox* box) {
    // The style decides where the indicator sits. The middle of the widget would not do: in a wide
    // form row it can lie beyond the box and its label, where a click toggles nothing.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

void selectAllAndType(QWidget* w, const QString& text) {
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text sends no key and would leave the selection standing, so Delete clears
    // it.
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        QTest::keyClicks(w, text);
}

} // namespace

// Every kind of bound input on one form over the parts query.
class BoundWidgetsTest : public UiTest {
protected:
    // The inputs are bound while both queries are still closed, and opening the queries at the end
    // fills them. The window is not shown here; tests that click or move the focus call
    // showWindow() first.
    void SetUp() override {
        UiTest::SetUp();
        groups = std::make_unique<db::Query>(&db, transaction.get());
        groups->setSQL("SELECT CODIGO, DESCRICAO FROM TBL_GRUPO ORDER BY DESCRICAO");

        auto* form = new QFormLayout(&window);
        edDescricao = new ui::DbEdit(&window);
        edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
        edDescricao->bind(query.get(), "DESCRICAO");
        dbObs = new ui::DbMemo(&window);
        dbObs->bind(query.get(), "OBS");
        edValor = new ui::DbCurrencyEdit(&window);
        edValor->bind(query.get(), "VALOR");
        edData = new ui::DbDateEdit(&window);
        edData->bind(query.get(), "DT_CADASTRO");
        edQtd = new ui::DbIntegerEdit(&window);
        edQtd->bind(query.get(), "QTD");
        cbAtivo = new ui::DbCheckBox("Ativo", &window);
        cbAtivo->bind(query.get(), "ATIVO");
        cbTipo = new ui::DbComboBox(&window);
        // The two lists pair up by position: "Peça" is shown for a stored "P", "Serviço" for "S".
        cbTipo->setChoices({"Peça", "Serviço"}, {"P", "S"});
        cbTipo->bind(query.get(), "TIPO");
        cbGrupo = new ui::DbLookupCombo(&window);
        // CODIGO is the key written to CHGRUPO, DESCRICAO the text shown for it.
        cbGrupo->setListSource(groups.get(), "CODIGO", "DESCRICAO");
        cbGrupo->bind(query.get(), "CHGRUPO");
        dbFoto = new ui::DbImage(&window);
        dbFoto->setFixedSize(64, 48);
        dbFoto->bind(query.get(), "FOTO");
        form->addRow("Descrição", edDescricao);
        form->addRow("Obs.", dbObs);
        form->addRow("Valor", edValor);
        form->addRow("Data", edData);
        form->addRow("Qtd.", edQtd);
        form->addRow("", cbAtivo);
        form->addRow("Tipo", cbTipo);
        form->addRow("Grupo", cbGrupo);
        form->addRow("Foto", dbFoto);

        groups->Open();
        query->Open();
    }

    // The text every input shows, in one line, for comparing whole rows.
    QStringList shown() const {
        // The third mark stands for a partly checked box, so a box left in that state matches
        // neither of the expected ones.
        const QString check = cbAtivo->checkState() == Qt::Checked     ? "[x]"
                              : cbAtivo->checkState() == Qt::Unchecked ? "[ ]"
                                                                       : "[-]";
        // The date gives its displayText() because text() leaves out the mask's blanks: an empty
        // date would read "//" and not "__/__/____". The picture has no text and is not part of
        // the line.
        return {edDescricao->text(),   dbObs->toPlainText(),  edValor->text(),
                edData->displayText(), edQtd->text(),         check,
                cbTipo->currentText(), cbGrupo->currentText()};
    }

    QList<QWidget*> inputs() const {
        return {edDescricao, dbObs, edValor, edData, edQtd, cbAtivo, cbTipo, cbGrupo};
    }

    std::unique_ptr<db::Query> groups;
    // The inputs belong to the window, their Qt parent, which deletes them. These pointers own
    // nothing and have no value until SetUp() has run.
    ui::DbEdit* edDescricao;
    ui::DbMemo* dbObs;
    ui::DbCurrencyEdit* edValor;
    ui::DbDateEdit* edData;
    ui::DbIntegerEdit* edQtd;
    ui::DbCheckBox* cbAtivo;
    ui::DbComboBox* cbTipo;
    ui::DbLookupCombo* cbGrupo;
    ui::DbImage* dbFoto;
};

// Moves through the rows in both directions and by number, comparing the whole line each time, so
// an input that kept the previous row's value would show up.
TEST_F(BoundWidgetsTest, EveryInputFollowsTheCurrentRow) {
    const QList<QStringList> rows = {
        {"FILTRO DE OLEO", "TROCAR", "1.234,50", "15/01/2026", "3", "[x]", "Peça", "MOTOR"},
        {"PASTILHA", "", "99,90", "__/__/____", "7", "[ ]", "Serviço", "FREIOS"},
        {"VELA", "JOGO", "0,50", "31/12/2025", "1", "[ ]", "Peça", "IGNICAO"},
    };
    EXPECT_EQ(shown(), rows[0]);
    query->Next();
    EXPECT_EQ(shown(), rows[1]);
    query->Last();
    EXPECT_EQ(shown(), rows[2]);
    query->Prior();
    EXPECT_EQ(shown(), rows[1]);
    query->First();
    EXPECT_EQ(shown(), rows[0]);

    // With the query closed there is no field to show: texts go blank, the date keeps its empty
    // mask and the box is unticked.
    query->Close();
    EXPECT_EQ(shown(), (QStringList{"", "", "", "__/__/____", "", "[ ]", "", ""}));
    for (QLineEdit* e : {static_cast<QLineEdit*>(edDescricao), static_cast<QLineEdit*>(edValor)})
        EXPECT_TRUE(e->isReadOnly());

    query->Open();
    // Record numbers start at 1, so 3 is rows[2].
    query->setRecNo(3);
    EXPECT_EQ(shown(), rows[2]);
}

// Follows typed text from the input to the field and, after Post(), to the table. The field is
// compared before the post too, so the keys themselves must write it, not the post or the loss of
// focus.
TEST_F(BoundWidgetsTest, TypingInEditWritesTheFieldAndPostStoresIt) {
    showWindow();
    query->Edit();
    QTest::mouseClick(edDescricao, Qt::LeftButton);
    selectAllAndType(edDescricao, "filtro de ar");
    EXPECT_EQ(edDescricao->text(), QString("FILTRO DE AR"));
    EXPECT_EQ(query->FieldByName("DESCRICAO").AsString(), QString("FILTRO DE AR"));

    // Twenty characters at most, as the column holds.
    selectAllAndType(edDescricao, "abcdefghijklmnopqrstuvwxyz");
    // Of the 26 letters T is the twentieth; U to Z are dropped.
    EXPECT_EQ(query->FieldByName("DESCRICAO").AsString(), QString("ABCDEFGHIJKLMNOPQRST"));

    QTest::mouseClick(dbObs, Qt::LeftButton);
    // Ctrl+End puts the cursor behind "TROCAR", so the typed text is appended.
    QTest::keyClick(dbObs, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(dbObs, " FILTRO");
    EXPECT_EQ(query->FieldByName("OBS").AsString(), QString("TROCAR FILTRO"));
    QTest::keyClicks(dbObs, " E TAMBEM O OLEO DO MOTOR AGORA");
    // "TROCAR FILTRO" has 13 characters, so 17 more fit: " E TAMBEM O OLEO ", with its last space,
    // which the stored text below keeps.
    EXPECT_EQ(query->FieldByName("OBS").AsString().size(), 30);

    QTest::mouseClick(edQtd, Qt::LeftButton);
    selectAllAndType(edQtd, "12a5");
    // The letter is dropped and the digits around it join: "12a5" gives 125.
    EXPECT_EQ(query->FieldByName("QTD").AsInteger(), 125);
    selectAllAndType(edQtd, "99999999999");
    EXPECT_EQ(edQtd->text(), QString("999999999")); // the tenth 9 would pass INTEGER's largest value

    query->Post();
    EXPECT_EQ(stored(1, "DESCRICAO").toString(), QString("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(stored(1, "OBS").toString(), QString("TROCAR FILTRO E TAMBEM O OLEO "));
    EXPECT_EQ(stored(1, "QTD").toLongLong(), 999999999);
    EXPECT_EQ(edDescricao->text(), QString("ABCDEFGHIJKLMNOPQRST"));
}

// Sends the same clicks and keys to the inputs while the query is only browsing. Shown text, query
// state and the changed signals must all stay as they were; an input that altered its display
// without writing the field would fail on the first of these.
TEST_F(BoundWidgetsTest, TypingWhileBrowsingChangesNothing) {
    showWindow();
    QList<QSignalSpy*> spies;
    spies << new QSignalSpy(edDescricao, &ui::DbEdit::changed) << new QSignalSpy(dbObs, &ui::DbMemo::changed)
          << new QSignalSpy(edValor, &ui::DbEdit::changed) << new QSignalSpy(edData, &ui::DbEdit::changed)
          << new QSignalSpy(edQtd, &ui::DbEdit::changed) << new QSignalSpy(cbAtivo, &ui::DbCheckBox::changed)
          << new QSignalSpy(cbTipo, &ui::DbComboBox::changed)
          << new QSignalSpy(cbGrupo, &ui::DbLookupCombo::changed);
    const QStringList before = shown();
    for (QWidget* w : inputs()) {
        // A click in the middle of the widget might miss the box and prove nothing, so this one
        // aims at the indicator.
        if (w == cbAtivo)
            clickBox(cbAtivo);
        else
            QTest::mouseClick(w, Qt::LeftButton);
        // Together the keys cover typing, stepping through a list, toggling and deleting, so each
        // kind of input meets at least one key it would react to in edit.
        QTest::keyClicks(w, "9,99");
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Space);
        QTest::keyClick(w, Qt::Key_Backspace);
    }
    processEvents();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(query->State(), DataSetState::Browse);
    EXPECT_EQ(query->FieldByName("ATIVO").AsString(), QString("S"));
    for (QSignalSpy* spy : spies)
        EXPECT_EQ(spy->count(), 0);
    qDeleteAll(spies);

    // The same keys once the editor has put the record into edit do write.
    query->Edit();
    clickBox(cbAtivo);
    EXPECT_EQ(query->FieldByName("ATIVO").AsString(), QString("N"));
    // A field marked read-only and an input set read-only stay closed in edit too.
    query->Cancel();
    // Two separate locks: the first is on the field, the second on one input's link. Both are set
    // while browsing and must hold once Edit() opens the record. edValor, checked last, stays
    // writable, so neither lock spreads to other inputs.
    query->FieldByName("QTD").ReadOnly = true;
    edDescricao->link().setReadOnly(true);
    query->Edit();
    QTest::keyClicks(edQtd, "5");
    QTest::keyClicks(edDescricao, "X");
    EXPECT_EQ(query->FieldByName("QTD").AsInteger(), 3);
    EXPECT_EQ(query->FieldByName("DESCRICAO").AsString(), QString("FILTRO DE OLEO"));
    EXPECT_FALSE(edValor->isReadOnly());
}

// Toggles by mouse and by space bar, starting from "S": click gives "N", space gives "S" again,
// and the last click leaves the "N" that is posted.
TEST_F(BoundWidgetsTest, CheckBoxStoresSAndN) {
    showWindow();
    query->Edit();
    clickBox(cbAtivo);
    EXPECT_EQ(query->FieldByName("ATIVO").AsString(), QString("N"));
    QTest::keyClick(cbAtivo, Qt::Key_Space);
    EXPECT_EQ(query->FieldByName("ATIVO").AsString(), QString("S"));
    clickBox(cbAtivo);
    query->Post();
    EXPECT_EQ(stored(1, "ATIVO").toString(), QString("N"));

    // A NULL shows unticked, as an empty text does, and the first click checks it.
    query->Last();
    EXPECT_EQ(cbAtivo->checkState(), Qt::Unchecked);
    query->Edit();
    clickBox(cbAtivo);
    EXPECT_EQ(cbAtivo->checkState(), Qt::Checked);
    query->Post();
    EXPECT_EQ(stored(3, "ATIVO").toString(), QString("S"));

    // Any two values.
    auto* cbTipoServico = new ui::DbCheckBox("Serviço", &window);
    // Here "S" means ticked and "P" unticked. The box is bound while the query is already open, so
    // it must show the current row at once: the third part holds "P" and the box starts unticked.
    cbTipoServico->setValueChecked("S");
    cbTipoServico->setValueUnchecked("P");
    cbTipoServico->bind(query.get(), "TIPO");
    cbTipoServico->show();
    EXPECT_EQ(cbTipoServico->checkState(), Qt::Unchecked);
    query->Edit();
    clickBox(cbTipoServico);
    EXPECT_EQ(query->FieldByName("TIPO").AsString(), QString("S"));
    EXPECT_EQ(cbTipo->currentText(), QString("Serviço")); // the other input on the field follows
}

// For each typed text, compares what stays in the input and the amount the field gets while the
// input still has the focus, then what the input shows once it is left.
TEST_F(BoundWidgetsTest, CurrencyEditTakesDigitsOneCommaAndTwoDecimals) {
    showWindow();
    EXPECT_TRUE(edValor->alignment() & Qt::AlignRight);
    query->Edit();
    struct Case {
        const char* typed;
        const char* text;
        QVariant value;
    };
    // In "12,345" the 5 would be a third decimal and is dropped. In "1,2,3" the second comma is
    // dropped but the 3 still counts, giving 1,23. "7a-b" loses its letters and the minus. The
    // point in "12.5" is read as a decimal mark, and the text stays as typed. Clearing the input
    // gives NULL, not zero.
    const Case cases[] = {
        {"1.234,56", "1.234,56", 1234.56},
        {"12,345", "12,34", 12.34},
        {"1,2,3", "1,23", 1.23},
        {"7a-b", "7", 7.0},
        {"12.5", "12.5", 12.5},
        {"", "", QVariant()},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(edValor, Qt::LeftButton); // a click selects the whole text
        // An empty input has nothing to select, hence the second condition.
        EXPECT_TRUE(edValor->hasSelectedText() || edValor->text().isEmpty()) << c.typed;
        if (*c.typed)
            QTest::keyClicks(edValor, c.typed);
        else
            QTest::keyClick(edValor, Qt::Key_Delete);
        EXPECT_EQ(edValor->text(), QString(c.text)) << c.typed;
        EXPECT_EQ(query->FieldByName("VALOR").Value(), c.value) << c.typed;
    }
    QTest::mouseClick(edValor, Qt::LeftButton);
    QTest::keyClicks(edValor, "1.234,56");
    edQtd->setFocus();
    EXPECT_EQ(edValor->text(), QString("1.234,56"));
    QTest::mouseClick(edValor, Qt::LeftButton);
    QTest::keyClicks(edValor, "1234,5");
    edQtd->setFocus();
    EXPECT_EQ(edValor->text(), QString("1.234,50")); // shown formatted once left
    QTest::mouseClick(edValor, Qt::LeftButton);
    // Posted without leaving the input: the field already holds the amount from the keys, so the
    // post does not depend on the focus moving.
    QTest::keyClicks(edValor, "1.234,56");
    query->Post();
    EXPECT_DOUBLE_EQ(stored(1, "VALOR").toDouble(), 1234.56);
}

// Covers a full date, a cleared one, a date that cannot exist and one picked from the calendar.
TEST_F(BoundWidgetsTest, DateEditWritesDatesAndNullAndRefusesAnIncompleteDate) {
    showWindow();
    query->Edit();
    QTest::mouseClick(edData, Qt::LeftButton);
    selectAllAndType(edData, "");
    EXPECT_TRUE(query->FieldByName("DT_CADASTRO").IsNull());
    // With a mask the digits go into the slots from the cursor on, so it must stand at the start;
    // the slashes are skipped and "25122026" becomes 25/12/2026.
    edData->setCursorPosition(0);
    QTest::keyClicks(edData, "25122026");
    EXPECT_EQ(query->FieldByName("DT_CADASTRO").AsDate(), QDate(2026, 12, 25));
    query->Post();
    EXPECT_EQ(stored(1, "DT_CADASTRO").toDate(), QDate(2026, 12, 25));

    query->Edit();
    QTest::mouseClick(edData, Qt::LeftButton);
    selectAllAndType(edData, "");
    query->Post();
    EXPECT_FALSE(stored(1, "DT_CADASTRO").isValid());

    // An impossible date is not written; leaving the input says so and shows the field again.
    query->Edit();
    edData->setFocus();
    edData->setCursorPosition(0);
    // Seven digits make 31/02/202, which is incomplete. The eighth completes 31/02/2026, a day
    // that does not exist, so the field stays NULL both times.
    QTest::keyClicks(edData, "3102202");
    EXPECT_TRUE(query->FieldByName("DT_CADASTRO").IsNull());
    QTest::keyClicks(edData, "6");
    EXPECT_TRUE(query->FieldByName("DT_CADASTRO").IsNull());
    notices.expect("Data inválida!");
    edQtd->setFocus();
    processEvents();
    EXPECT_EQ(notices.texts, QStringList{"Data inválida!"});
    EXPECT_EQ(notices.titles, QStringList{"Alerta"});
    // The field is NULL, so showing it again leaves the empty mask instead of the refused text.
    EXPECT_EQ(edData->displayText(), QString("__/__/____"));

    // The calendar starts on today when the field is empty; Enter takes its date.
    {
        // Fixes today at 10 March 2026 until the block ends; without it the expected date would
        // depend on the day of the run. Right then moves to the 11th and Return takes it.
        const os::FixedClock today(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        edData->setFocus();
        QTest::keyClick(edData, Qt::Key_Down, Qt::AltModifier);
        ASSERT_NE(edData->calendar(), nullptr);
        // The days are drawn by a view inside the calendar widget, and the keys must be sent to
        // that view.
        auto* days = edData->calendar()->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
    }
    EXPECT_EQ(edData->calendar(), nullptr);
    EXPECT_EQ(query->FieldByName("DT_CADASTRO").AsDate(), QDate(2026, 3, 11));
    EXPECT_EQ(edData->text(), QString("11/03/2026"));
}

TEST_F(BoundWidgetsTest, CombosWriteTheirValues) {
    showWindow();
    query->Edit();
    // Fixed choices: the item shown, its value stored.
    QTest::keyClick(cbTipo, Qt::Key_Down);
    EXPECT_EQ(query->FieldByName("TIPO").AsString(), QString("S"));
    // Fed by a query: the key of the chosen row (groups listed by name: FREIOS, IGNICAO, MOTOR).
    EXPECT_EQ(cbGrupo->currentText(), QString("MOTOR"));
    // One step up from MOTOR is IGNICAO, whose key 30 goes to the field, not its name or its place
    // in the list.
    QTest::keyClick(cbGrupo, Qt::Key_Up);
    EXPECT_EQ(cbGrupo->currentText(), QString("IGNICAO"));
    EXPECT_EQ(query->FieldByName("CHGRUPO").AsInteger(), 30);
    query->Post();
    EXPECT_EQ(stored(1, "CHGRUPO").toLongLong(), 30);
    EXPECT_EQ(stored(1, "TIPO").toString(), QString("S"));

    // Reopening the list shows rows added meanwhile.
    db.ExecuteImmediate("INSERT INTO TBL_GRUPO VALUES (40, 'ARREFECIMENTO')");
    transaction->CommitRetaining();
    groups->Close();
    groups->Open();
    EXPECT_EQ(cbGrupo->count(), 4);
    // ARREFECIMENTO now sorts first and pushes IGNICAO one place down. The choice must therefore
    // follow the key 30; a remembered position would now show FREIOS.
    EXPECT_EQ(cbGrupo->currentText(), QString("IGNICAO"));

    // An editable combo stores what is typed.
    auto* cbObs = new ui::DbComboBox(&window);
    cbObs->setEditable(true);
    // With a single list there are no separate stored values: the text shown is the text written.
    cbObs->setChoices({"TROCAR", "REVISAR"});
    cbObs->bind(query.get(), "OBS");
    cbObs->show();
    EXPECT_EQ(cbObs->currentText(), QString("TROCAR"));
    query->Edit();
    cbObs->lineEdit()->selectAll();
    QTest::keyClicks(cbObs->lineEdit(), "LIMPAR");
    EXPECT_EQ(query->FieldByName("OBS").AsString(), QString("LIMPAR"));
    EXPECT_EQ(dbObs->toPlainText(), QString("LIMPAR"));
}

// Changes that come from code must not look like user edits. The steps cover moving, setting
// fields, cancelling, inserting, refreshing, reloading the group list, replacing the choices and
// opening another statement; afterwards no spy may have counted anything.
TEST_F(BoundWidgetsTest, NoChangedWhileTheInputsAreFilled) {
    QList<QSignalSpy*> spies;
    spies << new QSignalSpy(edDescricao, &ui::DbEdit::changed) << new QSignalSpy(dbObs, &ui::DbMemo::changed)
          << new QSignalSpy(edValor, &ui::DbEdit::changed) << new QSignalSpy(edData, &ui::DbEdit::changed)
          << new QSignalSpy(edQtd, &ui::DbEdit::changed) << new QSignalSpy(cbAtivo, &ui::DbCheckBox::changed)
          << new QSignalSpy(cbTipo, &ui::DbComboBox::changed)
          << new QSignalSpy(cbGrupo, &ui::DbLookupCombo::changed)
          << new QSignalSpy(dbFoto, &ui::DbImage::changed);
    query->Next();
    query->Last();
    query->Edit();
    query->FieldByName("OBS").setAsString("POR CODIGO");
    query->FieldByName("VALOR").setAsFloat(5);
    query->Cancel();
    query->Insert();
    query->FieldByName("TIPO").setAsString("S");
    query->Cancel();
    query->Refresh();
    groups->Close();
    groups->Open();
    cbTipo->setChoices({"Peça", "Serviço", "Outro"}, {"P", "S", "O"});
    query->Close();
    // This statement has no DESCRICAO and sorts by code downwards, so the first row is now the
    // last part, whose OBS is "JOGO".
    query->setSQL("SELECT CODIGO, TIPO, OBS FROM TBL_PECA ORDER BY CODIGO DESC");
    query->Open();
    for (QSignalSpy* spy : spies)
        EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
    EXPECT_EQ(dbObs->toPlainText(), QString("JOGO"));
    EXPECT_EQ(edDescricao->text(), QString()); // no such column any more

    // One user edit, one notice.
    query->Edit();
    QTest::keyClicks(dbObs, "S");
    QTest::keyClick(cbTipo, Qt::Key_Down);
    // The indexes follow the order in which the spies were added: 1 is dbObs, 6 is cbTipo.
    EXPECT_EQ(spies[1]->count(), 1);
    EXPECT_EQ(spies[6]->count(), 1);
    qDeleteAll(spies);
}

// OBS comes first and most of the other columns are gone, so an input must find its field again by
// name after each opening; a field or position kept from the earlier opening would be wrong.
TEST_F(BoundWidgetsTest, InputsFollowTheQueryReopenedWithOtherColumns) {
    query->Close();
    query->setSQL("SELECT OBS, CODIGO FROM TBL_PECA WHERE CODIGO = 3");
    query->Open();
    EXPECT_EQ(dbObs->toPlainText(), QString("JOGO"));
    query->Edit();
    QTest::keyClicks(dbObs, "!");
    // The cursor stands at the start of the newly shown text, so the key lands before it.
    EXPECT_EQ(query->FieldByName("OBS").AsString(), QString("!JOGO"));
    // Its column is not in this result, so there is nothing it could write.
    EXPECT_TRUE(edDescricao->isReadOnly());
    query->Cancel();
    query->Close();
    query->setSQL(kPartsSql);
    query->Open();
    EXPECT_EQ(edDescricao->text(), QString("FILTRO DE OLEO"));
    EXPECT_EQ(dbObs->toPlainText(), QString("TROCAR"));
}

TEST_F(BoundWidgetsTest, PictureLoadsFromAFileAndClears) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmp = tmp.file("peca.bmp");
    ASSERT_TRUE(image.save(bmp, "BMP"));
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's own bytes, to be compared with the stored ones: a picture encoded anew on loading
    // could differ from them and still look the same.
    const QByteArray bytes = file.readAll();
    const QString text = tmp.file("nota.txt");
    QFile notPicture(text);
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("not a picture");
    notPicture.close();

    EXPECT_FALSE(dbFoto->loadFromFile(bmp)); // browsing
    query->Edit();
    // A file that is no picture and a file that does not exist both give false and leave the field
    // NULL.
    EXPECT_FALSE(dbFoto->loadFromFile(text));
    EXPECT_FALSE(dbFoto->loadFromFile(tmp.file("missing.jpg")));
    EXPECT_TRUE(query->FieldByName("FOTO").IsNull());
    EXPECT_TRUE(dbFoto->loadFromFile(bmp));
    EXPECT_FALSE(dbFoto->picture().isNull());
    query->Post();
    EXPECT_EQ(stored(1, "FOTO").toByteArray(), bytes);

    query->Next();
    EXPECT_TRUE(dbFoto->picture().isNull());
    query->Prior();
    // The picture read back has its own 4 by 3 size, not the 64 by 48 of the input.
    EXPECT_EQ(dbFoto->picture().size(), QSize(4, 3));
    query->Edit();
    EXPECT_TRUE(dbFoto->clearImage());
    EXPECT_TRUE(dbFoto->picture().isNull());
    query->Post();
    EXPECT_FALSE(stored(1, "FOTO").isValid());
}

// A plain input writes a number field whenever its text is a number. At "12x" the field keeps the
// 12 it got last; the text is refused on leaving and the input shows 12 again.
TEST_F(BoundWidgetsTest, PlainEditOnANumberRefusesTextWhenLeft) {
    showWindow();
    auto* edQuantidade = new ui::DbEdit(&window);
    edQuantidade->bind(query.get(), "QTD");
    window.layout()->addWidget(edQuantidade);
    auto* edDataTexto = new ui::DbEdit(&window);
    edDataTexto->bind(query.get(), "DT_CADASTRO"); // a date field shown as text
    window.layout()->addWidget(edDataTexto);
    // A widget added to the layout of a visible window is shown through a queued call; until that
    // has run it cannot take the focus.
    processEvents();
    EXPECT_EQ(edDataTexto->text(), QString("15/01/2026"));
    query->Edit();
    edQuantidade->setFocus();
    QTest::keyClick(edQuantidade, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edQuantidade, "12");
    EXPECT_EQ(query->FieldByName("QTD").AsInteger(), 12);
    QTest::keyClicks(edQuantidade, "x");
    EXPECT_EQ(query->FieldByName("QTD").AsInteger(), 12);
    notices.expect("12x");
    edQtd->setFocus();
    processEvents();
    // Stops the test here if no notice came, since the next line reads the first one.
    ASSERT_EQ(notices.texts.size(), 1);
    EXPECT_TRUE(notices.texts[0].contains("12x")) << notices.texts[0].toStdString();
    EXPECT_EQ(edQuantidade->text(), QString("12"));
}

// Reaches each input through BoundWidget alone, the way code that does not know its concrete type
// would.
TEST_F(BoundWidgetsTest, EveryInputOffersTheCommonBoundInterface) {
    showWindow();
    const std::pair<QWidget*, const char*> inputs[] = {
        {edDescricao, "DESCRICAO"}, {dbObs, "OBS"},       {edValor, "VALOR"},
        {edData, "DT_CADASTRO"},    {edQtd, "QTD"},       {cbAtivo, "ATIVO"},
        {cbTipo, "TIPO"},           {cbGrupo, "CHGRUPO"}, {dbFoto, "FOTO"},
    };
    for (const auto& [widget, fieldName] : inputs) {
        SCOPED_TRACE(fieldName);
        ui::BoundWidget* b = ui::BoundWidget::of(widget);
        ASSERT_NE(b, nullptr);
        // Asks with the name in lower case: field names match whatever their case. The next two
        // lines change one half of the question each, first the query, then the column, and both
        // must fail.
        EXPECT_TRUE(b->isBoundTo(query.get(), QString(fieldName).toLower()));
        EXPECT_FALSE(b->isBoundTo(groups.get(), fieldName));
        EXPECT_FALSE(b->isBoundTo(query.get(), "CODIGO"));
        ASSERT_NE(b->field(), nullptr);
        EXPECT_EQ(b->field()->FieldName(), fieldName);
        // An input that takes no focus is left out, as hasFocus() could not become true for it.
        if (widget->focusPolicy() != Qt::NoFocus) {
            b->focusInput();
            EXPECT_TRUE(widget->hasFocus());
        }
    }
    auto* plain = new QLineEdit(&window);
    // A widget that is not bound gives a null pointer, so callers must check the result before
    // using it.
    EXPECT_EQ(ui::BoundWidget::of(plain), nullptr);

    // Showing the field again drops what the input shows instead.
    edDescricao->setText("OUTRA COISA");
    // The text was set from code while browsing, so the row still holds its old description, and
    // that comes back.
    ui::BoundWidget::of(edDescricao)->showField();
    EXPECT_EQ(edDescricao->text(), "FILTRO DE OLEO");
}
