/*
 * Drives the list's dialogs (quick filter, general filter and locate) by keyboard and mouse and
 * checks what they leave in the list. The dialogs are modal, so a test queues a ModalScript step
 * before the key or click that opens one; the step fills and closes the dialog, and the lines
 * after it check the filter text, the labels and the rows. Expected messages are registered with
 * the prompter just before the action that raises them. The expected codes and totals rest on the
 * example list's 250 rows.
 */
#include "FiltroGeralU.h"
#include "FiltroRapidoU.h"
#include "ListFixture.h"
#include "LocalizarU.h"
#include "LtValoresU.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Picks a choice of a closed list with the arrow keys, as the user does.
void pick(QComboBox* c, const QString& text) {
    const int target = c->findText(text);
    // findText gives -1 for an unknown text. The assertion then leaves this helper only; the
    // calling test goes on.
    ASSERT_GE(target, 0) << text.toStdString();
    c->setFocus();
    // Each key press must move the index by one for the loops to end, so the combo has to be
    // enabled and accept the keys.
    while (c->currentIndex() < target)
        QTest::keyClick(c, Qt::Key_Down);
    while (c->currentIndex() > target)
        QTest::keyClick(c, Qt::Key_Up);
}

void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Typing must start at the first position: in a date input, digits such as 05012026 then fill
    // day, month and year and read 05/01/2026.
    e->home(false);
    QTest::keyClicks(e, text);
}

template <class T> T* child(QWidget* w, const QString& name) {
    // Finds an input by its object name. In the quick filter the name ends in the row number,
    // counted from 0: cb1 and edstring1 belong to Nome, ednum2 to Qtd. and eddata3 to Data.
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// The general filter's first line on its first field (Código, "="): the value, then the logical choice, each
// applied with Enter.
void firstLine(TFFiltroGeral* d, const QString& value, QRadioButton* logic) {
    // The field and the operator are taken as already applied, which is how the dialog opens. The
    // value has to be applied before the logical choice, which closes the line.
    type(d->edValor, value);
    QTest::keyClick(d->edValor, Qt::Key_Return);
    logic->setFocus();
    QTest::keyClick(logic, Qt::Key_Return);
}

TFFiltroRapido* quick(QDialog* w) {
    auto* d = qobject_cast<TFFiltroRapido*>(w);
    EXPECT_NE(d, nullptr);
    return d;
}

} // namespace

// The example list with its quick filter (its filter runs drop the list's own condition); fields: Código,
// Nome, Qtd., Data, Grupo.
class ListDialogsTest : public ListTest {
protected:
    TFLtExemploRapido* openQuick() {
        TFLtExemploRapido* f = openList<TFLtExemploRapido>();
        EXPECT_NE(f, nullptr);
        return f;
    }
    static void f12(TFLtModelo* f) { QTest::keyClick(f->Grid1, Qt::Key_F12); }
};

TEST_F(ListDialogsTest, QuickFilterRunsAndRemembersItsEntriesUntilTheListIsResized) {
    TFLtExemploRapido* f = openQuick();
    ModalScript modal;
    modal.then([](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        EXPECT_EQ(d->windowTitle(), "Filtro Rápido");
        ASSERT_EQ(d->linhas().size(), 5);
        EXPECT_EQ(d->linhas().at(1).rotulo->text(), "Nome");
        EXPECT_TRUE(d->rbE->isChecked());
        pick(child<QComboBox>(d, "cb1"), "Que contém");
        QTest::keyClicks(child<QLineEdit>(d, "edstring1"), "sil");
        // The input turns letters into capitals as they are typed, and the filter text below
        // carries them that way.
        EXPECT_EQ(child<QLineEdit>(d, "edstring1")->text(), "SIL");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    f12(f);
    EXPECT_EQ(codes(f), QList<int>({50, 100, 150, 200, 250}));
    EXPECT_EQ(f->Estado.Texto_Filtro_Geral, "E.NOME   like  '%SIL%'");
    EXPECT_EQ(f->lb_recebe_sqlfiltro->text(), "Filtro Rápido selecionado:  (Nome  Que contém SIL) ");
    EXPECT_TRUE(f->pn_filtrorapido->isVisible());
    EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    EXPECT_EQ(f->lb_total_registros->text(), "5");

    // Opened again in the same list: the last entries.
    modal.then([](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        EXPECT_EQ(child<QComboBox>(d, "cb1")->currentText(), "Que contém");
        EXPECT_EQ(child<QLineEdit>(d, "edstring1")->text(), "SIL");
        // Cancelling leaves the running filter alone: the list still has its five rows afterwards.
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    f12(f);
    EXPECT_EQ(codes(f).size(), 5);

    // Another list has its own memory.
    TFLtExemploRapido* other = openList<TFLtExemploRapido>(952, QString("Outra Rápida"));
    ASSERT_NE(other, nullptr);
    {
        modal.then([](QDialog* w) {
            EXPECT_EQ(child<QLineEdit>(quick(w), "edstring1")->text(), "");
            QTest::mouseClick(quick(w)->spCancela, Qt::LeftButton);
        });
        f12(other);
    }
    // Going back to the first list keeps its memory.
    area->setActiveSubWindow(f->mdiSubWindow());
    QCoreApplication::processEvents();
    modal.then([](QDialog* w) {
        EXPECT_EQ(child<QLineEdit>(quick(w), "edstring1")->text(), "SIL");
        QTest::mouseClick(quick(w)->spCancela, Qt::LeftButton);
    });
    f12(f);

    // A resized list opens it empty.
    QMdiSubWindow* sub = f->mdiSubWindow();
    ASSERT_NE(sub, nullptr);
    area->setActiveSubWindow(sub);
    // Restored first, so that the new size is given to a window that is not maximized.
    sub->showNormal();
    sub->resize(700, 500);
    QCoreApplication::processEvents();
    // Used for both kinds of resize. It cancels, so checking the empty dialog does not change the
    // list's filter.
    const auto opensEmpty = [](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        EXPECT_EQ(child<QComboBox>(d, "cb1")->currentIndex(), 0);
        EXPECT_EQ(child<QLineEdit>(d, "edstring1")->text(), "");
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    };
    modal.then(opensEmpty);
    f12(f);

    // So does a main window that changes size.
    modal.then([](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        pick(child<QComboBox>(d, "cb1"), "Igual");
        QTest::keyClicks(child<QLineEdit>(d, "edstring1"), "silva 50");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    f12(f);
    EXPECT_EQ(codes(f), QList<int>({50}));
    main->resize(1100, 760);
    QCoreApplication::processEvents();
    modal.then(opensEmpty);
    f12(f);
}

TEST_F(ListDialogsTest, QuickFilterQuotesNamesAndRefusesARowWithoutOperator) {
    TFLtExemploRapido* f = openQuick();
    ModalScript modal;
    modal.then([this](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        QTest::keyClicks(child<QLineEdit>(d, "edstring1"), "d'avila");
        // An entry without an operator is refused and the dialog stays open, so the same step can
        // choose one and press OK again.
        prompter.expect("Operador não selecionado e com campo preenchido para o campo (Nome) !!!");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        pick(child<QComboBox>(d, "cb1"), "Igual");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    f12(f);
    // The apostrophe in D'AVILA reaches the database as part of the name and finds row 7, instead
    // of ending the quoted text.
    EXPECT_EQ(codes(f), QList<int>({7}));

    // "Filtrar" with no row filled drops the quick filter.
    modal.then([](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        // The dialog opens with the remembered name, so the row has to be cleared before OK can
        // mean "no filter".
        QTest::mouseClick(d->spApagaUltimaLinha, Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(d, "edstring1")->text(), "");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    f12(f);
    EXPECT_EQ(f->Estado.Texto_Filtro_Geral, "");
    EXPECT_FALSE(f->pn_filtrorapido->isVisible());
    EXPECT_EQ(f->lb_total_registros->text(), "250");
}

TEST_F(ListDialogsTest, ARestoredDateRangeShowsAndUsesItsSecondDate) {
    TFLtExemploRapido* f = openQuick();
    ModalScript modal;
    modal.then([this](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        pick(child<QComboBox>(d, "cb3"), "Entre duas datas");
        QLineEdit* fim = child<QLineEdit>(d, "eddatafim3");
        EXPECT_TRUE(fim->isVisible());
        EXPECT_EQ(child<QLineEdit>(d, "eddata3")->width(), 110);
        // Day comes first: 5 January as the start and 1 January as the end is a reversed range,
        // which is refused with the dialog still open.
        type(child<QLineEdit>(d, "eddata3"), "05012026");
        type(fim, "01012026");
        prompter.expect("Data final deve ser maior ou igual a data inicial para o campo (Data) !!!");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        type(child<QLineEdit>(d, "eddata3"), "01012026");
        type(fim, "05012026");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    f12(f);
    // Both ends count: 1 to 5 January gives five rows, one for each day.
    EXPECT_EQ(codes(f), QList<int>({1, 2, 3, 4, 5}));

    modal.then([](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        EXPECT_EQ(child<QComboBox>(d, "cb3")->currentText(), "Entre duas datas");
        EXPECT_TRUE(child<QLineEdit>(d, "eddatafim3")->isVisible());
        EXPECT_EQ(child<QLineEdit>(d, "eddatafim3")->text(), "05/01/2026");
        // OK is pressed without typing anything, so the same five rows afterwards prove that the
        // restored second date is really used and not just displayed.
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    f12(f);
    EXPECT_EQ(codes(f), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(f->lb_recebe_sqlfiltro->text(),
              "Filtro Rápido selecionado:  (Data  entre 01/01/2026 e 05/01/2026) ");
}

TEST_F(ListDialogsTest, QuickFilterNumberInputTakesOnlyANumber) {
    TFLtExemploRapido* f = openQuick();
    ModalScript modal;
    modal.then([](QDialog* w) {
        TFFiltroRapido* d = quick(w);
        QLineEdit* n = child<QLineEdit>(d, "ednum2");
        pick(child<QComboBox>(d, "cb2"), "Maior ou igual que");
        n->setFocus();
        // The letter is dropped while the comma stays as the decimal separator, so "3x,5" becomes
        // "3,5".
        QTest::keyClicks(n, "3x,5");
        EXPECT_EQ(n->text(), "3,5");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    f12(f);
    // The decimal comma becomes a point in the statement. QTD holds whole numbers, so >= 3.5
    // starts at 4.
    EXPECT_EQ(f->Estado.Texto_Filtro_Geral, "E.QTD  >= 3.5");
    EXPECT_EQ(f->lb_total_registros->text(), "150"); // QTD 4 to 9
    for (const QString& q : column(f, "QTD"))
        EXPECT_GE(q.toInt(), 4);
}

TEST_F(ListDialogsTest, GeneralFilterBuildsALikeLineAndRefusesAnUnfinishedOne) {
    TFLtExemploRapido* f = openQuick();
    f->spFiltrar->show();
    ModalScript modal;
    // Nothing applied yet but field and operator.
    modal.then([this](QDialog* w) {
        auto* d = qobject_cast<TFFiltroGeral*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lbTipoCampo->text(), "Tipo: NUMÉRICO");
        EXPECT_EQ(d->edValor->text(), "0");
        EXPECT_TRUE(d->rbIgual->isChecked());
        // The dialog opens with a field and an operator but no applied value, which is not yet a
        // complete line, so OK is refused.
        prompter.expect("Filtro não definido!");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        // A value that is no number is refused.
        type(d->edValor, "1 OR 1=1");
        prompter.expect("não é um número válido!");
        QTest::keyClick(d->edValor, Qt::Key_Return);
        EXPECT_FALSE(d->spAplicaValor->isChecked());
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    click(f->spFiltrar);
    EXPECT_EQ(f->Estado.Texto_Filtro_Geral, "");

    modal.then([](QDialog* w) {
        auto* d = qobject_cast<TFFiltroGeral*>(w);
        ASSERT_NE(d, nullptr);
        // "$" undoes the operator, then the field; another field is chosen and applied with Enter.
        QTest::keyClicks(d->edValor, "$");
        EXPECT_FALSE(d->spAplicaOper->isChecked());
        // Each "$" takes back one step, and the focus has to be on the control of the step now
        // open: first the value, then the operator.
        d->rbIgual->setFocus();
        QTest::keyClicks(d->rbIgual, "$");
        EXPECT_FALSE(d->spAplicaCampo->isChecked());
        // With the field taken back too, no line is current, which is shown as -1.
        EXPECT_EQ(d->linhaAtual(), -1);
        pick(d->cbCampo, "Nome");
        EXPECT_EQ(d->lbTipoCampo->text(), "Tipo: TEXTO");
        // The line is rebuilt in its fixed order of field, operator and value, each confirmed with
        // Enter before the next.
        QTest::keyClick(d->cbCampo, Qt::Key_Return);
        EXPECT_TRUE(d->spAplicaCampo->isChecked());
        d->rbContem->setFocus();
        QTest::keyClick(d->rbContem, Qt::Key_Return);
        EXPECT_TRUE(d->spAplicaOper->isChecked());
        type(d->edValor, "sil");
        QTest::keyClick(d->edValor, Qt::Key_Return);
        EXPECT_TRUE(d->spAplicaValor->isChecked());
        EXPECT_EQ(d->meVisualizacao->toPlainText(), "Nome CONTÉM 'SIL'");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    click(f->spFiltrar);
    EXPECT_EQ(f->Estado.Texto_Filtro_Geral, "(E.NOME like 'SIL%')");
    EXPECT_EQ(f->lb_recebe_sqlfiltro->text(), "Filtro Personalizado Selecionado:");
    EXPECT_TRUE(f->pn_filtrorapido->isVisible());
    EXPECT_EQ(codes(f), QList<int>({50, 100, 150, 200, 250}));
}

TEST_F(ListDialogsTest, GeneralFilterJoinsLinesAndQuotesText) {
    TFLtExemploRapido* f = openQuick();
    f->spFiltrar->show();
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* d = qobject_cast<TFFiltroGeral*>(w);
        ASSERT_NE(d, nullptr);
        firstLine(d, "50", d->rbOU);
        // Choosing OU closes the first line and starts a second one, whose field is not applied
        // yet.
        EXPECT_FALSE(d->spAplicaCampo->isChecked());
        pick(d->cbCampo, "Nome");
        QTest::keyClick(d->cbCampo, Qt::Key_Return);
        d->rbIgual->setFocus();
        QTest::keyClick(d->rbIgual, Qt::Key_Return);
        type(d->edValor, "d'avila");
        QTest::keyClick(d->edValor, Qt::Key_Return);
        // The preview shows the name as typed, with one apostrophe; the statement checked below
        // doubles it.
        EXPECT_EQ(d->meVisualizacao->toPlainText(), "Código = 50 OU\nNome = 'D'AVILA'");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    click(f->spFiltrar);
    // Each line stands in its own parentheses with the connector after it. The two conditions are
    // joined by OR, so rows 7 and 50 both pass.
    EXPECT_EQ(f->Estado.Texto_Filtro_Geral, "(E.CODIGO = 50) OR\n(E.NOME = 'D''AVILA')");
    EXPECT_EQ(codes(f), QList<int>({7, 50}));
}

TEST_F(ListDialogsTest, GeneralFilterDotClearsTheLineAndCtrlFCloses) {
    TFLtExemploRapido* f = openQuick();
    f->spFiltrar->show();
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* d = qobject_cast<TFFiltroGeral*>(w);
        ASSERT_NE(d, nullptr);
        firstLine(d, "3", d->rbE);
        // The closed line already ends in its connector, although no second line has been filled
        // in.
        EXPECT_EQ(d->linhasSql(), QStringList({"(E.CODIGO = 3) AND"}));
        // The dot removes the line that was already closed, and the SQL, the preview and the
        // current line are emptied together.
        QTest::keyClicks(d->cbCampo, ".");
        EXPECT_TRUE(d->linhasSql().isEmpty());
        EXPECT_EQ(d->linhaAtual(), -1);
        EXPECT_EQ(d->meVisualizacao->toPlainText(), "");
        QTest::keyClick(d->cbCampo, Qt::Key_F, Qt::ControlModifier);
        EXPECT_FALSE(d->isVisible());
    });
    // Ctrl+F closed the dialog with nothing defined, so the list keeps all its rows and the filter
    // panel stays hidden.
    click(f->spFiltrar);
    EXPECT_FALSE(f->pn_filtrorapido->isVisible());
    EXPECT_EQ(f->lb_total_registros->text(), "250");
}

TEST_F(ListDialogsTest, LocateMovesToTheRowByTextNumberAndDate) {
    TFLtExemploRapido* f = openQuick();
    f->spLocalizar->show();
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* d = qobject_cast<TFLocalizar*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cbCampo->currentText(), "Código"); // the column the list is ordered by
        QTest::keyClicks(d->edValor, "1");
        EXPECT_EQ(d->qryLoc->FieldByName("CODIGO").AsInteger(), 1);
        QTest::keyClicks(d->edValor, "2");
        // The digits add up to "12", and the search runs again at each key: first row 1, then row
        // 12.
        EXPECT_EQ(d->qryLoc->FieldByName("CODIGO").AsInteger(), 12);
        pick(d->cbCampo, "Nome");
        // Changing the field empties the text, so an old number is not searched for among the
        // names.
        EXPECT_EQ(d->edValor->text(), "");
        QTest::keyClicks(d->edValor, "silva 1");
        EXPECT_EQ(d->edValor->text(), "SILVA 1");
        // "SILVA 1" is only the start of the name, so text is matched as a prefix while it is
        // typed.
        EXPECT_EQ(d->qryLoc->FieldByName("CODIGO").AsInteger(), 100);
        pick(d->cbCampo, "Data");
        QTest::keyClicks(d->edValor, "03012026");
        EXPECT_EQ(d->qryLoc->FieldByName("CODIGO").AsInteger(), 100); // a date waits for OK
        // Enter runs the date search and closes the dialog in one step; the result is visible only
        // in the list.
        QTest::keyClick(d->edValor, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    QTest::keyClick(f->Grid1, Qt::Key_F11);
    // The search moves the dialog's own query; the list follows when the dialog is accepted, here
    // to row 3, dated 03/01/2026.
    EXPECT_EQ(currentKey(f), 3);
}
