/*
 * Checks the window that stores, for each user group, which main menu entries are switched on and
 * where they stand. A pass started with sbGerarTela walks the menu of a real TFPrincipal and
 * brings the group's rows in TBL_HABILITA_BOTOESMENU in line with it; clicks in the grid then
 * change single rows. The helpers describe menu and table in the same text form so that they can
 * be compared. A test calls abre() before the menu helpers, since that is where the main window is
 * made. The last test covers the saved column choice of two lists that share one Tag.
 */
#include "CadHabilitamenusU.h"
#include "CadPermissaoU.h"
#include "GroupPicker.h"
#include "PrincipalMenuRights.h"
#include "PrincipalU.h"
#include "UsersFixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

// The menu window over a real main window's menu (not shown), as the pass walks it.
class HabilitaMenusTest : public UsersTest {
protected:
    // Members are destroyed after TearDown, so without this reset the main window would outlive
    // what the base class takes down.
    void TearDown() override {
        principal.reset();
        UsersTest::TearDown();
    }

    // The entries the pass takes: a screen and enabled now, as "TAG|name".
    QStringList esperadas() const {
        QStringList out;
        for (QAction* a : principal->Itens_Menu())
            if (TFPrincipal::Tag(a) > 0 && TFPrincipal::Habilitado(a))
                out << QString::number(TFPrincipal::Tag(a)) + "|" + a->objectName();
        // Both this list and the one from chaves() are sorted as text, where "10|x" comes before
        // "5|y"; sorting one of them by number would make equal sets look different.
        out.sort();
        out.removeDuplicates();
        return out;
    }
    // Gives the stored rows of a group in the "TAG|name" form of esperadas(), whatever order the
    // database returns.
    QStringList chaves(int grupo) {
        QStringList out = rows(QString("select TAG_TELA, NOME_MENUREAL from TBL_HABILITA_BOTOESMENU where "
                                       "CHGRUPO = %1")
                                   .arg(grupo));
        out.sort();
        return out;
    }
    // n++ is reached just for entries that are screens and enabled, so minimo counts from 0 among
    // those: entrada(1) is the second one. Disabling an entry shifts the ones after it. Gives null
    // when there are too few.
    QAction* entrada(int minimo = 0) const {
        int n = 0;
        for (QAction* a : principal->Itens_Menu())
            if (TFPrincipal::Tag(a) > 0 && TFPrincipal::Habilitado(a) && n++ >= minimo) return a;
        return nullptr;
    }
    // Seven columns joined with "|", or an empty text when the group has no row for the entry.
    // Callers cut out one column by its place from 0: 3 is ORDENAR and 4 is ATIVO_MENUDESKTOP.
    QString linha(int grupo, QAction* a) {
        const QStringList r = rows(QString("select NOME_MENU, CAMINHO_MENU, ATIVO_MENUPRINCIPAL, ORDENAR, "
                                           "ATIVO_MENUDESKTOP, ORDENAR_MENUDESKTOP, TEMP_REMOVE_MENU from "
                                           "TBL_HABILITA_BOTOESMENU where CHGRUPO = %1 and TAG_TELA = %2 and "
                                           "NOME_MENUREAL = '%3'")
                                       .arg(grupo)
                                       .arg(TFPrincipal::Tag(a))
                                       .arg(a->objectName()));
        return r.isEmpty() ? QString() : r.first();
    }
    TFCadHabilitamenus* abre(int grupo) {
        auto* f = openList<TFCadHabilitamenus>();
        // The main window comes after, so the list stays a window of its own.
        principal = std::make_unique<TFPrincipal>();
        EXPECT_EQ(f->windowTitle(), "Habilita Menus");
        EXPECT_EQ(f->Tag, 89);
        QComboBox* cb = f->cbusuario->combo();
        cb->setFocus();
        // Keys are used because setCurrentIndex does not emit the activated signal that a user's
        // choice does. Home goes to the first group and Down is pressed once for each place after
        // it. For a group not in the list findData gives -1, no key is pressed and the check below
        // has to catch it.
        QTest::keyClick(cb, Qt::Key_Home);
        for (int i = 0; i < cb->findData(grupo); ++i)
            QTest::keyClick(cb, Qt::Key_Down);
        EXPECT_EQ(f->cbusuario->grupo(), grupo);
        return f;
    }
    // Finds the column by field name and the row by tag and name together, taking row r of the
    // query as row r of the grid. No matching row gives an invalid index.
    QModelIndex celula(TFCadHabilitamenus* f, QAction* a, const QString& campo) {
        auto* m = f->Grid1->queryModel();
        int coluna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldName(c) == campo) coluna = c;
        const int iTag = f->qryPrincipal.FieldByName("TAG_TELA").Index();
        const int iNome = f->qryPrincipal.FieldByName("NOME_MENUREAL").Index();
        for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
            if (f->qryPrincipal.valueAt(r, iTag).toInt() == TFPrincipal::Tag(a) &&
                f->qryPrincipal.valueAt(r, iNome).toString() == a->objectName())
                return m->index(r, coluna);
        return {};
    }
    void clica(TFCadHabilitamenus* f, const QModelIndex& idx) {
        // The cell must be scrolled into view first, since the rectangle of a cell outside the
        // viewport would put the click where no cell is.
        f->Grid1->scrollTo(idx);
        QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(idx).center());
    }

    // Null until abre() makes it; esperadas() and entrada() read its menu and need it set.
    std::unique_ptr<TFPrincipal> principal;
};

TEST_F(HabilitaMenusTest, PassesKeepSwitchesAndFollowTheMenu) {
    // A row of group 3 for a name of its own; passes for group 2 must leave it as it is.
    exec(
        "INSERT INTO TBL_HABILITA_BOTOESMENU (CODIGO, TAG_TELA, CHGRUPO, NOME_MENUREAL, ATIVO_MENUPRINCIPAL, "
        "ORDENAR, TEMP_REMOVE_MENU) VALUES (900, 5, 3, 'mnOutroGrupo', 'X', 2, 'X')");
    auto* f = abre(2);
    // Guards against an empty or tiny menu, with which the comparisons would pass without proving
    // anything.
    ASSERT_GT(esperadas().size(), 5);
    click(f->sbGerarTela);
    EXPECT_EQ(chaves(2), esperadas());
    QAction* a = entrada(1);
    ASSERT_NE(a, nullptr);
    const QString caption = a->text();
    // A new row starts with both switches empty, both positions at 1000 and the X in
    // TEMP_REMOVE_MENU. The caption is copied first because remove() changes the text it is called
    // on.
    EXPECT_EQ(linha(2, a), QString(caption).remove('&') + "|" + caption + "||1000||1000|X");
    const QStringList codigos =
        rows("select CODIGO from TBL_HABILITA_BOTOESMENU where CHGRUPO = 2 order by 1");

    // Switched on at position 3, renamed: both survive; a 0 position becomes 1000.
    exec(QString("UPDATE TBL_HABILITA_BOTOESMENU SET ATIVO_MENUPRINCIPAL = 'X', ORDENAR = 3, "
                 "ORDENAR_MENUDESKTOP = 0 WHERE CHGRUPO = 2 AND NOME_MENUREAL = '%1'")
             .arg(a->objectName()));
    a->setText("&Nova Legenda");
    click(f->sbGerarTela);
    EXPECT_EQ(linha(2, a), "Nova Legenda|&Nova Legenda|X|3||1000|X");
    // Unchanged codes show that a second pass updates the rows in place and does not delete and
    // insert them again.
    EXPECT_EQ(rows("select CODIGO from TBL_HABILITA_BOTOESMENU where CHGRUPO = 2 order by 1"), codigos);

    // A disabled entry loses its row; another group's rows stay.
    QAction* b = entrada(2);
    ASSERT_NE(b, nullptr);
    PrincipalMenuRights::setEnabledState(b, false);
    click(f->sbGerarTela);
    EXPECT_TRUE(linha(2, b).isEmpty());
    // esperadas() reads the menu afresh, so it no longer lists the disabled entry either.
    EXPECT_EQ(chaves(2), esperadas());
    EXPECT_EQ(chaves(3), QStringList{"5|mnOutroGrupo"});
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(HabilitaMenusTest, TheGridSwitchesAndPlacesEntries) {
    auto* f = abre(2);
    click(f->sbGerarTela);
    QAction* a = entrada(0);
    ASSERT_NE(a, nullptr);
    clica(f, celula(f, a, "ATIVO_MENUDESKTOP"));
    EXPECT_EQ(linha(2, a).section('|', 4, 4), "X");
    // The index is looked up again because one taken before a change of the data must not be
    // relied on afterwards.
    clica(f, celula(f, a, "ATIVO_MENUDESKTOP"));
    EXPECT_EQ(linha(2, a).section('|', 4, 4), "");

    // Position picked from the list ("5" typed), then emptied (Home): empty is kept as 1000.
    struct Case {
        Qt::Key tecla;
        QString esperado;
    };
    for (const Case& c : {Case{Qt::Key_5, "5"}, Case{Qt::Key_Home, "1000"}}) {
        const QModelIndex idx = celula(f, a, "ORDENAR");
        // A click on the selected row's cell opens its pick list; the first click selects the row.
        QComboBox* cb = nullptr;
        // The pick list is a combo box inside the grid, made when the cell goes into editing, so
        // it has to be searched for among the visible children.
        auto aberto = [&] {
            for (QComboBox* c : f->Grid1->findChildren<QComboBox*>())
                if (c->isVisible()) cb = c;
            return cb != nullptr;
        };
        for (int tentativa = 0; tentativa < 2 && !cb; ++tentativa) {
            clica(f, idx);
            // Waits longer than the double-click interval, so an editor that opens late is still
            // found and a second try is not taken as a double click with the first.
            QTest::qWaitFor(aberto, QApplication::doubleClickInterval() + 500);
        }
        ASSERT_NE(cb, nullptr);
        QTest::keyClick(cb, c.tecla);
        QCoreApplication::processEvents();
        EXPECT_EQ(linha(2, a).section('|', 3, 3), c.esperado);
        // Carries out the pending deletion of the closed editor, so that the next round's search
        // cannot find the old combo box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(prompter.pending(), 0);
}

namespace {
// Hides or shows a column through the "Colunas" menu with the mouse.
void alternaColuna(TFLtModelo* f, const QString& campo) {
    const ui::QueryTableModel* m = f->Grid1->queryModel();
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->fieldName(c) == campo) coluna = c;
    ASSERT_GE(coluna, 0) << campo.toStdString();
    QTest::mouseClick(f->sp_hab_grid, Qt::LeftButton);
    QMenu* menu = f->PopupMenu_grid;
    ASSERT_TRUE(menu->isVisible());
    QAction* item = nullptr;
    // The entry is found by the column's number in its object name, PMGrid1_ plus the index, and
    // does not depend on the caption.
    for (QAction* a : menu->actions())
        if (a->objectName() == "PMGrid1_" + QString::number(coluna)) item = a;
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QCoreApplication::processEvents();
    menu->hide();
}
// Tells whether the column of this field is hidden; a field without a column counts as not hidden.
bool oculta(TFLtModelo* f, const QString& campo) {
    const ui::QueryTableModel* m = f->Grid1->queryModel();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->fieldName(c) == campo) return f->Grid1->isColumnHidden(c);
    return false;
}
} // namespace

// Both lists have Tag 89, so a choice saved under the Tag alone would be shared. The menu list
// must be stored under -89, and each list must find its own hidden column when opened again.
TEST_F(HabilitaMenusTest, TheTwoListsOfTheScreenKeepTheirOwnColumnChoice) {
    auto* p = openList<TFCadPermissao>();
    ASSERT_EQ(p->Tag, 89);
    alternaColuna(p, "NOME_TELA");
    EXPECT_TRUE(oculta(p, "NOME_TELA"));
    // Expected before the click, because the message appears while the click is being handled.
    prompter.expect("Filtro salvo com sucesso!");
    QTest::mouseClick(p->sp_salvar_grid, Qt::LeftButton);
    p->Btn_SairClick();
    QCoreApplication::processEvents();

    auto* h = abre(2);
    EXPECT_FALSE(oculta(h, "NOME_MENU"));
    alternaColuna(h, "NOME_MENU");
    prompter.expect("Filtro salvo com sucesso!");
    QTest::mouseClick(h->sp_salvar_grid, Qt::LeftButton);
    h->Btn_SairClick();
    QCoreApplication::processEvents();

    // Ordering by the number puts -89 before 89, and just the one column hidden in each list may
    // appear.
    EXPECT_EQ(rows("select N_TELA, CAMPO from TBL_GRID_COLUNAS where HABILITADO = 'N' order by N_TELA"),
              (QStringList{"-89|NOME_MENU", "89|NOME_TELA"}));
    principal.reset(); // the lists open as windows of their own
    p = openList<TFCadPermissao>();
    EXPECT_TRUE(oculta(p, "NOME_TELA"));
    p->Btn_SairClick();
    QCoreApplication::processEvents();
    h = abre(2);
    EXPECT_TRUE(oculta(h, "NOME_MENU"));
    EXPECT_EQ(prompter.pending(), 0);
}
