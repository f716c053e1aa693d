/*
 * Runs the grid window shared by the part and service lines of an order: it opens the lines for
 * Cod_OS, turns keys, double clicks and buttons into actions, and posts the rows. Derived windows
 * supply the picker, the line editor, the totals and the checks through virtual methods. Once the
 * window is shown, Bloqueia_Inclusao refuses new rows except while allowingInsert runs an action.
 * In postLine a refusal by the rules leaves the row in edit, while a line changed or deleted
 * elsewhere loses the edit and the lines are reread.
 */
#include "OrderLinesWindow.h"

#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "PartLineRules.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OrderLinesWindow::OrderLinesWindow(const EditorSpec& spec, const QString& totalSql,
                                   const QString& listagemHint) {
    // Has to come first: the loop below already goes through the fields of qryTabela, and derived
    // constructors look fields up by name.
    applySpec(spec);
    recordsHistory = true;
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < qryTabela.FieldCount(); ++i) {
        db::Field& f = qryTabela.Fields(i);
        if (f.isNumeric() && f.Scale() == 2) f.DisplayFormat = "#0.00";
        if (f.isNumeric() && f.Scale() == 3) f.DisplayFormat = "#0.000";
    }

    Grade = new ui::DbGrid(Panel2);
    Grade->setObjectName("Grade");
    Grade->setQuery(&qryTabela);
    // The filter receives the grid's key presses before the grid does, so the shortcuts in
    // eventFilter take precedence over its own handling.
    Grade->installEventFilter(this);
    body->addWidget(Grade, 1);
    connect(Grade, &ui::DbGrid::enterPressed, this, [this] { runGuarded([this] { acEditarExecute(); }); });
    connect(Grade, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { acEditarExecute(); }); });
    connect(Grade, &ui::DbGrid::cellClicked, this, [](int, const QString& fieldName) {
        if (fieldName == "PRECO" && Tipo_Grupo == "U")
            Mensagem("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!", MessageKind::Informacao);
    });

    pnInferior = new QFrame(Panel2);
    pnInferior->setObjectName("pnInferior");
    bottom_ = new QHBoxLayout(pnInferior);
    sbListagemProd = new QPushButton("Listagem", pnInferior);
    sbListagemProd->setObjectName("sbListagemProd");
    sbListagemProd->setToolTip(listagemHint);
    bottom_->addWidget(sbListagemProd);
    body->addWidget(pnInferior);
    connect(sbListagemProd, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbListagemProdClick(); }); });

    qryTotal.setDatabase(&Modulo->Conect);
    // On the same transaction as the lines, so the totals are read from the same view of the data.
    qryTotal.setTransaction(&ibtTabela);
    qryTotal.setSQL(totalSql);
    resize(900, 480);
}

QLineEdit* OrderLinesWindow::addTotal(const QString& caption, const char* name) {
    bottom_->addWidget(new QLabel(caption, pnInferior));
    auto* e = new QLineEdit(pnInferior);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Without focus the box is skipped by Tab and by clicks.
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    QFont bold = e->font();
    bold.setBold(true);
    e->setFont(bold);
    bottom_->addWidget(e);
    return e;
}

// ---- showing ----

void OrderLinesWindow::FormShow() {
    TFCadModelo::FormShow();
    // Reset after the base has shown the window, so that what happens while opening does not count
    // as a change.
    Registro_Alterado = 0;
    Bloqueia_Inclusao = true;
    readTotal();
    // "F" sees no prices: the unit price and the discount
    const bool f = Tipo_Grupo == "F";
    const QList<ui::GridColumn> cols = Grade->queryModel()->columns();
    // The columns are searched by name because each derived window defines its own list; passing
    // the flag also shows them again for other groups.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].fieldName == "PRECO" || cols[i].fieldName == "VL_DESC") Grade->setColumnHidden(i, f);
    // Hiding the bar removes the totals and also disables Ctrl+L, since sbListagemProdClick checks
    // that the bar is visible.
    pnInferior->setVisible(!f);
    sbListagemProd->setEnabled(FormRegistry::has(picker().picker));
    Grade->setFocus();
}

void OrderLinesWindow::FormClose() {
    TFCadModelo::FormClose();
    qryTotal.Close();
}

void OrderLinesWindow::openRecord() {
    dsNavegacao = &qryTabela;
    openLines({});
}

void OrderLinesWindow::openLines(const QVariant& locate) {
    qryTabela.Close();
    qryTabela.ParamByName("cod").setValue(Cod_OS);
    qryTabela.Open();
    // Without a key there is nothing to look for, and the grid stays where opening put it.
    if (PartLineRules::isSet(locate)) qryTabela.Locate("CODIGO", {locate});
}

QVariant OrderLinesWindow::currentLine() {
    return qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().Value() : QVariant();
}

// ---- lines ----

void OrderLinesWindow::allowingInsert(const std::function<void()>& action) {
    Bloqueia_Inclusao = false;
    // The destructor restores the guard on every way out, including an exception thrown by the
    // action.
    struct Block {
        OrderLinesWindow* w;
        ~Block() { w->Bloqueia_Inclusao = true; }
    } block{this};
    action();
}

void OrderLinesWindow::acIncluirExecute() {
    if (!acIncluir->isEnabled()) return;
    allowingInsert([this] {
        TFCadModelo::acIncluirExecute();
        // The editor opens only if the insert really began. The guard stays lifted while it is
        // open, because saving a new line there goes on to append the next one.
        if (qryTabela.State() == db::DataSetState::Insert) showLineEditor();
    });
    Grade->setFocus();
}

void OrderLinesWindow::acEditarExecute() {
    if (!acEditar->isEnabled() || !qryTabela.Active() || qryTabela.IsEmpty()) return;
    TFCadModelo::acEditarExecute();
    if (!isEditing()) return;
    allowingInsert([this] { showLineEditor(); });
    Grade->setFocus();
}

void OrderLinesWindow::appendLine() {
    qryTabela.Append();
}

bool OrderLinesWindow::postLine() {
    // With nothing in edit there is nothing to refuse, so this counts as success.
    if (!isEditing()) return true;
    try {
        qryTabela.Post();
    } catch (const db::EAbort&) {
        // The row stays in edit, so the caller can let the user mend it or cancel it.
        return false;
    } catch (const db::DbError& e) {
        // Other database errors are passed on to the caller with the edit still untouched here.
        if (!e.isRecordGone()) throw;
        // changed or deleted on another workstation since it was read here: nothing of the edit is kept
        const QVariant linha = currentLine();
        // Undoes what the rules did in the before-post hook ahead of the failed write.
        if (ibtTabela.InTransaction()) ibtTabela.RollbackRetaining();
        qryTabela.Cancel();
        openLines(linha);
        readTotal();
        // Shown last, when the grid already holds the reread lines that the message speaks of.
        Mensagem(linhaAlterada(e.isRecordChanged()), MessageKind::Alerta);
        return false;
    }
    return true;
}

QString OrderLinesWindow::linhaAlterada(bool alterada) {
    return QString("A alteração da linha não foi gravada porque ela foi ") +
           (alterada ? "alterada" : "excluída") + " em outra estação; as linhas foram lidas de novo.";
}

void OrderLinesWindow::sbListagemProdClick() {
    if (!sbListagemProd->isEnabled() || !pnInferior->isVisible()) return;
    commitRetaining();
    openLines(currentLine());
    commitRetaining();
    SelecaoItens selecao = picker();
    selecao.abridora = this;
    const int key = qryTabela.FieldByName(keyColumn()).Index();
    // The keys already on the order are collected after the reread above, so the picker is told of
    // the lines as they are stored now.
    for (int row = 0; row < qryTabela.RecordCount(); ++row)
        selecao.held << qryTabela.valueAt(row, key).toString();
    selecao.append = [this](qint64 item) {
        qryTabela.Append();
        qryTabela.FieldByName(keyColumn()).setValue(item);
        qryTabela.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        // Called once the key and the quantity are set and before the post, so the derived window
        // completes the row in time for the rules.
        fillPicked(item);
        try {
            qryTabela.Post();
        } catch (...) {
            // A failed row is cancelled before the error goes on, so that it does not stay pending
            // in the grid.
            if (isEditing()) qryTabela.Cancel();
            throw;
        }
    };
    // Every post reopens the lines, so painting is held back during the run; the destructor of
    // Resume turns it on again however the method ends.
    Grade->setUpdatesEnabled(false);
    struct Resume {
        ui::DbGrid* grade;
        ~Resume() { grade->setUpdatesEnabled(true); }
    } resume{Grade};
    bool picked = false;
    allowingInsert([&] { picked = Seleciona_Itens(selecao); });
    if (!picked) return;
    openLines(currentLine());
    readTotal();
}

// ---- posting ----

void OrderLinesWindow::qryTabelaBeforeInsert() {
    // The rules are asked before the guard, so their message is shown even when the guard would
    // have aborted without one.
    checkInsert();
    if (Bloqueia_Inclusao) db::Abort();
    TFCadModelo::qryTabelaBeforeInsert();
}

void OrderLinesWindow::qryTabelaAfterDelete() {
    TFCadModelo::qryTabelaAfterDelete();
    // A delete is made durable at once, and the totals are read after it.
    commitRetaining();
    readTotal();
}

bool OrderLinesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grade && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The keypad flag is removed so that Insert and Delete on the numeric keypad work like the
        // main keys.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            switch (k->key()) {
            case Qt::Key_Insert:
                runGuarded([this] { acIncluirExecute(); });
                return true;
            case Qt::Key_Delete:
                runGuarded([this] { acExcluirExecute(); });
                return true;
            default:
                // Asked only for keys without modifiers; a key the derived window does not take
                // goes on to the base filter.
                if (gridKey(k->key())) return true;
                break;
            }
        }
        if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
            runGuarded([this] { sbListagemProdClick(); });
            return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
