/*
 * Builds the shared parts of a mark-and-pick form and keeps its marks in the global
 * Lista_Selecionados rather than in the rows. A derived form lays itself out with the add helpers
 * and supplies AtualizaSQL, which FormShow runs to fill qryLista. Clicks, Space and double clicks
 * change the key list first and then notify the model, which looks each row's CODIGO up again when
 * it repaints. A change to the list without that notification would leave the grid showing old
 * marks.
 */
#include "MarkedPicker.h"

#include "DbGrid.h"
#include "GlobaisU.h"
#include "MarkedRowsModel.h"
#include "ModuloU.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSet>

#include <tuple>

// The marked rows and the sorted title painted light blue.
class SortedMarkedRowsModel : public MarkedRowsModel {
public:
    using MarkedRowsModel::MarkedRowsModel;

    // Header sections count from 0, so -1 matches none and leaves every title white.
    int sorted = -1;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::BackgroundRole)
            return section == sorted ? QColor(226, 238, 250) : QColor(Qt::white);
        return MarkedRowsModel::headerData(section, orientation, role);
    }
    void setSorted(int column) {
        sorted = column;
        // The whole header is announced because two titles change, the old sorted one and the new.
        // Without columns the last index would be -1, hence the guard.
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
};

// The query reads through this form's own transaction, so both are bound to the same connection
// before a derived form can open the list.
MarkedPicker::MarkedPicker() : ibtLista(&Modulo->Conect), model_(new SortedMarkedRowsModel) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    qryLista.setDatabase(&Modulo->Conect);
    qryLista.setTransaction(&ibtLista);
    setKeyPreview(true);
}

MarkedPicker::~MarkedPicker() = default;

void MarkedPicker::addMarkStrip(QBoxLayout* body, QWidget* leading) {
    auto* faixa = new QHBoxLayout;
    body->addLayout(faixa);
    if (leading)
        faixa->addWidget(leading, 1);
    else
        faixa->addStretch();
    spSelecionaTodos = new QPushButton("Seleciona Todos", this);
    spSelecionaTodos->setObjectName("spSelecionaTodos");
    spDesmarcaTodos = new QPushButton("Desmarca Todos", this);
    spDesmarcaTodos->setObjectName("spDesmarcaTodos");
    for (QPushButton* b : {spSelecionaTodos, spDesmarcaTodos}) {
        // Inside a dialog push buttons are auto-default, so Enter pressed elsewhere could click
        // one; switching this off leaves Enter without that effect.
        b->setAutoDefault(false);
        faixa->addWidget(b);
    }
    connect(spSelecionaTodos, &QPushButton::clicked, this,
            [this] { runGuarded([this] { SelecionaTodos(true); }); });
    connect(spDesmarcaTodos, &QPushButton::clicked, this,
            [this] { runGuarded([this] { SelecionaTodos(false); }); });
}

void MarkedPicker::addGrid(QBoxLayout* body, const QList<ui::GridColumn>& columns) {
    Grade = new ui::DbGrid(model_, this);
    Grade->setObjectName("Grade");
    Grade->setQuery(&qryLista);
    Grade->setStyleSheet("QTableView { selection-background-color: blue; selection-color: white; }");
    // Sends the grid's key presses through eventFilter before the grid handles them; toggling with
    // Space depends on it.
    Grade->installEventFilter(this);
    Grade->setColumns(columns);
    connect(Grade, &ui::DbGrid::rowDoubleClicked, this, [this] { runGuarded([this] { toggleCurrent(); }); });
    connect(Grade, &ui::DbGrid::titleClicked, this,
            [this](int column, const QString&) { runGuarded([this, column] { titleClicked(column); }); });
    body->addWidget(Grade, 1);
}

std::pair<QPushButton*, QPushButton*> addOkCancelRow(QDialog* dialog, QBoxLayout* body) {
    auto* botoes = new QHBoxLayout;
    body->addLayout(botoes);
    botoes->addStretch();
    auto* ok = new QPushButton("&OK", dialog);
    ok->setObjectName("spOk");
    auto* cancela = new QPushButton("&Cancela", dialog);
    cancela->setObjectName("spCancela");
    for (QPushButton* b : {ok, cancela}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    // The code given to done() becomes the dialog's result, which is how a modal caller tells OK
    // from Cancela.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(QDialog::Accepted); });
    QObject::connect(cancela, &QPushButton::clicked, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    return {ok, cancela};
}

void MarkedPicker::addOkCancel(QBoxLayout* body) {
    std::tie(spOk, spCancela) = addOkCancelRow(this, body);
}

// The old sortedColumn_ must be compared before it is overwritten. Starting from -1, clicks on
// columns 3, 3, 3 and 5 give ascending, descending, ascending and ascending. Only the state and
// the title's colour change here; the rows are not reordered.
void MarkedPicker::markSorted(int column) {
    descending_ = column == sortedColumn_ ? !descending_ : false;
    sortedColumn_ = column;
    model_->setSorted(column);
}

// Resets the direction too, so the next title clicked starts ascending whichever it is.
void MarkedPicker::clearSorted() {
    sortedColumn_ = -1;
    descending_ = false;
    model_->setSorted(-1);
}

// Keeps the list free of duplicates and in marking order. Neither this nor DesmarcaItem repaints;
// the caller notifies the model.
void MarkedPicker::MarcaItem(const QString& chave) {
    if (!Lista_Selecionados.contains(chave)) Lista_Selecionados << chave;
}

void MarkedPicker::DesmarcaItem(const QString& chave) {
    Lista_Selecionados.removeAll(chave);
}

void MarkedPicker::toggleCurrent() {
    if (!qryLista.Active() || qryLista.IsEmpty()) return;
    const QString key = qryLista.FieldByName("CODIGO").AsString();
    if (Lista_Selecionados.contains(key))
        DesmarcaItem(key);
    else
        MarcaItem(key);
    // RecNo counts from 1 and model rows from 0: record 5 is row 4.
    model_->rowMarkChanged(qryLista.RecNo() - 1);
}

// With 7 and 9 listed and rows 9 and 12 shown, marking gives 7, 9, 12 and unmarking then leaves
// only 7. The set serves just the lookups; new keys are appended to the list itself so that their
// order is kept.
void MarkedPicker::SelecionaTodos(bool marca) {
    if (!qryLista.Active() || qryLista.IsEmpty()) return;
    const int campo = qryLista.FieldByName("CODIGO").Index();
    // one pass over the list with a set of keys
    if (marca) {
        QSet<QString> presentes(Lista_Selecionados.cbegin(), Lista_Selecionados.cend());
        for (int row = 0; row < qryLista.RecordCount(); ++row) {
            const QString key = qryLista.valueAt(row, campo).toString();
            if (!presentes.contains(key)) {
                presentes.insert(key);
                Lista_Selecionados << key;
            }
        }
    } else {
        // only the rows shown: codes tied before the list opened are not among them and stay
        QSet<QString> mostradas;
        for (int row = 0; row < qryLista.RecordCount(); ++row)
            mostradas.insert(qryLista.valueAt(row, campo).toString());
        Lista_Selecionados.removeIf([&mostradas](const QString& key) { return mostradas.contains(key); });
    }
    model_->allMarksChanged();
    // Puts the current row back on the first record after either action.
    qryLista.First();
}

void MarkedPicker::FormShow() {
    // Subtracting half the form's size from the screen's centre gives the top-left corner: a 600 x
    // 400 form on a free area of 1920 x 1080 goes to (660, 340). With no screen at all the form
    // stays where it is.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    runGuarded([this] { AtualizaSQL(); });
}

bool MarkedPicker::FormKeyPreview(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Goes through the button so that Esc and a click share one path; addOkCancel must have
        // run before a key can arrive.
        spCancela->click();
        return true;
    }
    return false;
}

bool MarkedPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grade && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        runGuarded([this] { toggleCurrent(); });
        // Returning true stops the event here, so the grid does not also act on the Space.
        return true;
    }
    return TForm::eventFilter(watched, event);
}
