#include "CoreFixture.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "PrincipalMenuTable.h"
#include "ProgramWindows.h"
#include "Prompter.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <optional>

// Every window the program registers opens on a fresh database, in the program's language, shows, and
// closes as a user closes it, leaving no transaction open and no row written but the access and history
// rows. A modal window fits the screen; a window of the work area shows every tool button inside a main
// window of 1024x740 with the summary open.

namespace {

// Answers every question "Não" or "Cancelar" and keeps the error messages, which fail the window.
class AnswerNo : public ui::Prompter {
public:
    QStringList errors;
    QStringList shown;

    ui::PromptAnswer ask(const ui::Prompt& p) override {
        shown << p.text;
        if (p.icon == ui::PromptIcon::Error) errors << p.text;
        ui::PromptAnswer a;
        if (p.input) {
            a.button = 1;
            return a;
        }
        for (const QString& no :
             {QStringLiteral("Não"), QStringLiteral("&Não"), QStringLiteral("Cancelar")}) {
            if (p.buttons.contains(no)) {
                a.button = int(p.buttons.indexOf(no));
                return a;
            }
        }
        a.button = p.escapeButton;
        return a;
    }
};

// Opens a list, clicks one of its buttons (which waits while the window it opens is shown) and
// closes the list.
void clickInList(const QString& listClass, const QString& button) {
    TForm* list = Abre_Form(listClass, 1, nullptr);
    ASSERT_NE(list, nullptr) << listClass.toStdString();
    auto* b = list->findChild<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr) << button.toStdString();
    ASSERT_TRUE(b->isEnabled()) << button.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    if (QMdiSubWindow* sub = list->mdiSubWindow()) sub->close();
}

// Statements run on the program's connection and committed.
void runCommitted(const QStringList& statements) {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    for (const QString& sql : statements) {
        q.setSQL(sql);
        q.ExecSQL();
    }
    t.Commit();
}

// A slip of bank 341 opened in its editor and printed with "Imprimir"; then the editor is closed and
// the slip, its configuration, and its payer are taken away again.
void printSlipFromEditor() {
    runCommitted(
        {"INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CPF) VALUES "
         "(990001, 'PAGADOR', 'PAGADOR', 1, 'F', '11144477735')",
         "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (990001, 6, 'ITAU', 'N', "
         "'OFICINA', 0, 0, 'N', '1234', '12345', '6', '109')",
         "INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, NUM_DOC, "
         "PORC_MULTA, PORC_JURO, CHCONFBOLETO) VALUES (12345678, 990001, 1, '2026-06-01', '2026-06-10', 150, "
         "'777', 0, 0, 990001)"});
    QPointer<TForm> editor = FormRegistry::create(
        "TFCadBoleto", nullptr, [](TForm* f) { f->setProperty("Cod_Registro", QVariant(12345678)); });
    if (editor) {
        editor->show();
        if (auto* b = editor->findChild<QAbstractButton*>("spImprimir"); b && b->isEnabled())
            QTest::mouseClick(b, Qt::LeftButton);
        else
            ADD_FAILURE() << "the slip editor's \"Imprimir\" is not enabled";
        if (editor) editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete editor.data();
    } else {
        ADD_FAILURE() << "no slip editor";
    }
    runCommitted({"DELETE FROM TBL_BOLETO WHERE CODIGO = 12345678",
                  "DELETE FROM TBL_CONFBOLETO WHERE CODIGO = 990001",
                  "DELETE FROM TBL_CLIENTE WHERE CODIGO = 990001"});
}

// The borderô editor opened on `codigo` for `work`, then closed. Its screen has no seeded rights: the
// administrator gets them for the while.
void inBorderoEditor(int codigo, const std::function<void(TForm*)>& work) {
    const bool direitos = [] {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("SELECT COUNT(*) FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 1 AND NUM_TELA = 275");
        q.Open();
        return q.Fields(0).AsInteger() == 0;
    }();
    if (direitos)
        runCommitted(
            {"INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI) "
             "VALUES (1, 275, 'X', 'X', 'X', 'X')"});
    QPointer<TForm> editor = FormRegistry::create(
        "TFCadBordero", nullptr, [codigo](TForm* f) { f->setProperty("Cod_Registro", QVariant(codigo)); });
    if (editor) {
        // No event loop runs before the click: the test's timer takes the first modal window shown.
        editor->show();
        work(editor);
        if (editor) editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete editor.data();
    } else {
        ADD_FAILURE() << "no borderô editor";
    }
    if (direitos) runCommitted({"DELETE FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 1 AND NUM_TELA = 275"});
}

// A borderô with one title opened in its editor; "Editar" on the titles page shows the title editor,
// which the test's timer closes; then the rows are taken away again.
void editTitleFromBordero() {
    runCommitted(
        {"INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES "
         "(990002, 'SACADO', 'SACADO', 1, 'J')",
         "INSERT INTO TBL_BORDERO (CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
         "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES (990002, 'D', "
         "'2026-02-02', '2026-02-02', 3, 'C', 1, 2, 0.0041, 0.38, 'N', 'N')",
         "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
         "SITUACAO, STATUS, CHCLIENTE, CHEMITENTE) VALUES (990002, '990002', 'BANCO', '2026-03-20', "
         "'2026-03-20', 100, 'C', 'D', 'AB', 'PD', 990002, 990002)",
         "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_BASE, DT_VENCIMENTO, "
         "VL_ORIGINAL, STATUS_CALC) VALUES (990002, 990002, 990002, 'D', '2026-02-02', '2026-03-20', 100, "
         "'A')"});
    inBorderoEditor(990002, [](TForm* editor) {
        auto* pages = editor->findChild<QTabWidget*>("PageControl1");
        auto* grid = editor->findChild<QWidget*>("DBGrid_titulos");
        auto* edit = editor->findChild<QAbstractButton*>("sbEditar");
        if (!pages || !grid || !edit) {
            ADD_FAILURE() << "no titles page in the borderô editor";
            return;
        }
        pages->setCurrentWidget(grid->parentWidget());
        // The titles' buttons work while their grid has the focus, as after a click on it.
        QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(grid, &entra);
        if (!edit->isEnabled()) ADD_FAILURE() << "the borderô editor's \"Editar\" is not enabled";
        QTest::mouseClick(edit, Qt::LeftButton);
    });
    runCommitted({"DELETE FROM TBL_BORDERO_ITENS WHERE CODIGO = 990002",
                  "DELETE FROM TBL_BORDERO WHERE CODIGO = 990002",
                  "DELETE FROM TBL_CHEQUE WHERE CODIGO = 990002",
                  "DELETE FROM TBL_CLIENTE WHERE CODIGO = 990002"});
}

// A borderô with one payment form opened in its editor; "Editar" on the forms page shows the form
// editor, which the test's timer closes; then the rows are taken away again.
void editFormFromBordero() {
    runCommitted(
        {"INSERT INTO TBL_BORDERO (CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
         "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES (990003, 'D', "
         "'2026-02-02', '2026-02-02', 3, 'C', 1, 2, 0.0041, 0.38, 'N', 'N')",
         "INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (990003, 990003, 10, '2026-02-02', 1, 'N')"});
    inBorderoEditor(990003, [](TForm* editor) {
        auto* edit = editor->findChild<QAbstractButton*>("speditar_formaspag");
        // The forms' buttons work while their grid has the focus, as after a click on it.
        if (auto* grid = editor->findChild<QWidget*>("DBGrid_formaspag")) {
            QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(grid, &entra);
        }
        if (edit && edit->isEnabled())
            QTest::mouseClick(edit, Qt::LeftButton);
        else
            ADD_FAILURE() << "the borderô editor's payment-form \"Editar\" is not enabled";
    });
    runCommitted({"DELETE FROM TBL_BORDERO_FORMASPAG WHERE CODIGO = 990003",
                  "DELETE FROM TBL_BORDERO WHERE CODIGO = 990003"});
}

// Windows that need an opener's data, by class: the parent window's class, the mode they are shown
// in and how the parent opens them.
struct OpenedByParent {
    QString parent;
    int mode;
    std::function<void()> open;
};
const QHash<QString, OpenedByParent>& openedByParent() {
    static const QHash<QString, OpenedByParent> table{
        {"TFImpgridListagemContato", {"TFLtGrupo", 3, [] { clickInList("TFLtGrupo", "spbtn_listarel"); }}},
        {"TfrmBoletoImg", {"TFCadBoleto", 3, [] { printSlipFromEditor(); }}},
        {"TFCadBorderoItens", {"TFCadBordero", 2, [] { editTitleFromBordero(); }}},
        {"TFCadBorderoFormaspag", {"TFCadBordero", 2, [] { editFormFromBordero(); }}},
    };
    return table;
}

// Rows written while a window is open that the program writes by design.
const QStringList kWrittenByDesign = {"TBL_ACESSO", "TBL_HIST_CADASTRO"};

// The client area a modal window may take on a 1366x768 screen.
const QSize kMaxModal(1366, 700);
// The summary panel and the calendar strip beside the work area.
const int kLarguraResumo = 194;
const int kLarguraCalendario = 31;

// Visible buttons of `w` outside `visible` (in `visible`'s coordinates); buttons a scroll area holds
// scroll into view and are left out.
QStringList buttonsOutside(QWidget* w, QWidget* visible) {
    QStringList out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        bool scrolled = false;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p)) scrolled = true;
        if (scrolled) continue;
        const QRect r(b->mapTo(visible, QPoint(0, 0)), b->size());
        if (!visible->rect().contains(r)) out << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return out;
}

// The captions and values of a list's sums shown cut: narrower than their text or outside `visible`.
QStringList sumsCut(QWidget* w, QWidget* visible) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!l->isVisible() ||
            !(l->objectName().startsWith("lb_soma_") || l->objectName().startsWith("ed_soma_vl_")))
            continue;
        const QRect r(l->mapTo(visible, QPoint(0, 0)), l->size());
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width() ||
            !visible->rect().contains(r))
            out << l->text();
    }
    return out;
}

QString artifacts() {
    const QString folder = QStringLiteral(VELK_BINARY_DIR "/test-artifacts/windows");
    QDir().mkpath(folder);
    return folder;
}

// The window a modal opening or a preview brings up: the newest visible top-level window that is
// not the main window nor a message.
QWidget* shownWindow(QWidget* mainWindow) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWindow && w->isVisible() && !w->inherits("QMenu")) found = w;
    return found;
}

class AllWindowsTest : public CoreTest, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // as after the login, on a workshop's computer
        session.emplace(&answers, kLarguraResumo, kLarguraCalendario);
    }
    void TearDown() override {
        session.reset();
        CoreTest::TearDown();
    }

    // Rows of every table of the database, by table.
    QMap<QString, qint64> rowCounts() {
        QStringList tables;
        for (const QString& t :
             rows("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                  "AND RDB$VIEW_BLR IS NULL ORDER BY 1"))
            tables << "SELECT '" + t + "', COUNT(*) FROM " + t;
        QMap<QString, qint64> counts;
        for (const QString& row : rows(tables.join(" UNION ALL "))) {
            const QStringList parts = row.split('|');
            counts.insert(parts[0], parts[1].toLongLong());
        }
        return counts;
    }

    qint64 openTransactions() {
        return scalar("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
            .toLongLong();
    }

    // Runs `open`, which brings up a modal window or a preview; a timer takes its picture and closes it
    // with Esc.
    void openAndCloseBlocking(const QString& className, const std::function<void()>& open) {
        bool closed = false;
        int ticks = 0;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* w = shownWindow(&session->mainWindow);
            if (++ticks > 500) {
                ADD_FAILURE() << className.toStdString() << ": não abriu em 10 s";
                Fecha_Janelas_Modais();
                closer.stop();
                return;
            }
            if (!w || !w->isVisible()) return;
            if (!closed) {
                w->grab().save(artifacts() + "/" + className + ".png");
                closed = true;
                // Maximised windows take the screen, whatever its size.
                if (!w->isMaximized()) {
                    EXPECT_LE(w->width(), kMaxModal.width()) << className.toStdString();
                    EXPECT_LE(w->height(), kMaxModal.height()) << className.toStdString();
                }
                EXPECT_TRUE(w->minimumSize().width() <= kMaxModal.width() &&
                            w->minimumSize().height() <= kMaxModal.height())
                    << className.toStdString() << ": tamanho mínimo maior que a tela";
            }
            QTest::keyClick(w, Qt::Key_Escape);
            if (w->isVisible() && ticks % 25 == 0) w->close();
        });
        closer.start();
        open();
        closer.stop();
        EXPECT_TRUE(closed) << className.toStdString() << ": nenhuma janela apareceu";
    }

    void openAndCloseModeless(const QString& className, TForm* created) {
        TForm* f = Abre_Form(created, 1);
        ASSERT_NE(f, nullptr) << "recusada ao abrir";
        QPointer<TForm> form(f);
        QWidget* frame = f->mdiSubWindow() ? static_cast<QWidget*>(f->mdiSubWindow()) : f;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        QCoreApplication::processEvents();
        frame->grab().save(artifacts() + "/" + className + ".png");
        if (f->mdiSubWindow()) {
            EXPECT_EQ(buttonsOutside(f, session->area->viewport()), QStringList())
                << "botões fora da área de trabalho";
            EXPECT_EQ(sumsCut(f, session->area->viewport()), QStringList()) << "somas cortadas";
        } else {
            EXPECT_LE(f->width(), kMaxModal.width());
            EXPECT_LE(f->height(), kMaxModal.height());
        }
        QTest::keyClick(f, Qt::Key_Escape);
        if (form && form->isVisible()) frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!form || !form->isVisible()) << "ainda aberta depois de fechada";
    }

    // The mode of the class's main-menu entry; without one, print forms in their preview and every
    // other window in mode 1.
    static int modeOf(TForm* probe) {
        const QString name = probe->metaObject()->className();
        for (const MenuEntry& e : Tabela_Menu())
            if (e.acao == MenuAction::Form && name == e.classe) return e.modo;
        return probe->inherits("TFImpModelo") ? 3 : 1;
    }

    AnswerNo answers;
    std::optional<ProgramSession> session;
};

} // namespace

TEST_P(AllWindowsTest, OpensShowsAndCloses) {
    const QString className = GetParam();
    if (className.isEmpty()) GTEST_SKIP() << "nenhuma janela registrada";
    // Screens whose menu entries are switched off have no seeded rights: the administrator gets them here.
    if (const int screen = FormRegistry::screenOf(className);
        screen > 0 &&
        scalar(QString("SELECT COUNT(*) FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 1 AND NUM_TELA = %1")
                   .arg(screen))
                .toInt() == 0)
        setRights(screen, "X", "X", "X", "X");

    const QMap<QString, qint64> before = rowCounts();
    // The rights check of every opening keeps the program's shared transaction started: it counts as
    // open before the window, not as left open by it.
    bool view = false, insert = false, modify = false, remove = false, rowExists = false;
    Verifica_Permissao(FormRegistry::screenOf(className), view, insert, modify, remove, rowExists);
    const qint64 transactions = openTransactions();

    int mode = 0;
    try {
        if (openedByParent().contains(className)) {
            const OpenedByParent& p = openedByParent()[className];
            mode = p.mode;
            openAndCloseBlocking(className, p.open);
        } else {
            // As Abre_Form by class name does: create, then open in the class's mode.
            TForm* f = FormRegistry::create(className, nullptr);
            ASSERT_NE(f, nullptr);
            mode = modeOf(f);
            if (mode == 1)
                openAndCloseModeless(className, f);
            else
                openAndCloseBlocking(className, [f, mode] { Abre_Form(f, mode); });
        }
    } catch (const std::exception& e) {
        FAIL() << className.toStdString() << ": " << e.what();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join(" / ").toStdString();
    EXPECT_EQ(openTransactions(), transactions) << "a transaction was left open";
    const QMap<QString, qint64> after = rowCounts();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!kWrittenByDesign.contains(it.key()))
            EXPECT_EQ(it.value(), before.value(it.key())) << "rows written in " << it.key().toStdString();
    std::printf("Aberta: %s (modo %d)\n", qPrintable(className), mode);
}

// The registrations as the program makes them; an empty list still runs, saying so.
INSTANTIATE_TEST_SUITE_P(Registered, AllWindowsTest, ::testing::ValuesIn(registeredWindowCases()),
                         windowCaseName);
