/*
 * Shows the rows of qryFiltro in a grid, lets the user move to one and hands back its key.
 * Choosing an entry, typing in the box and pressing a character key all work by moving the query's
 * current record, and confirming reads keyField from that record. The query has to be active
 * before setLookupField is called, since the entries of the box are read from its rows at that
 * point. keyField must be set before the user confirms.
 */
#include "FiltroU.h"

#include "DbGrid.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "QueryTableModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The query receives the address of the transaction, which is declared first in the class and so
// is constructed first. Modulo must already exist, as its connection is used here.
TFFiltro::TFFiltro() : ibtFiltro(&Modulo->Conect), qryFiltro(&Modulo->Conect, &ibtFiltro) {
    setObjectName("FFiltro");
    setFixedSize(528, 289);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setKeyPreview(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Localizar:", this));
    lcLocalizar = new QComboBox(this);
    lcLocalizar->setObjectName("lcLocalizar");
    lcLocalizar->setEditable(true);
    lcLocalizar->setMaxVisibleItems(8);
    // Typed text must not become an entry: entry i stands for record i + 1, and an inserted one
    // would shift that match.
    lcLocalizar->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(lcLocalizar, 1);
    sbLocalizar = new QToolButton(this);
    sbLocalizar->setObjectName("sbLocalizar");
    sbLocalizar->setText("...");
    top->addWidget(sbLocalizar);

    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setQuery(&qryFiltro);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    spOk = new QPushButton("OK", this);
    spOk->setObjectName("spOk");
    spOk->setAutoDefault(false);
    spCancela = new QPushButton("Cancela", this);
    spCancela->setObjectName("spCancela");
    spCancela->setAutoDefault(false);
    bottom->addWidget(spOk);
    bottom->addWidget(spCancela);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    connect(spOk, &QPushButton::clicked, this, &TFFiltro::spOkClick);
    connect(sbLocalizar, &QToolButton::clicked, this, &TFFiltro::spOkClick);
    connect(spCancela, &QPushButton::clicked, this, &TFFiltro::spCancelaClick);
    connect(DBGrid1, &ui::DbGrid::rowDoubleClicked, this, &TFFiltro::spOkClick);
    connect(lcLocalizar, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Entries count from 0 and records from 1, so entry 0 is record 1.
        if (index >= 0) qryFiltro.setRecNo(index + 1);
    });
    // textEdited reports typing only, so the setEditText in fillLookup does not start a search.
    connect(lcLocalizar->lineEdit(), &QLineEdit::textEdited, this, &TFFiltro::locate);
}

// Scans from the first row and compares the displayed form of the value. Without a match the
// current record stays, and OK then gives that one.
void TFFiltro::locate(const QString& text) {
    if (text.isEmpty() || !qryFiltro.Active()) return;
    db::Field* f = qryFiltro.FindField(lookupField_);
    if (!f) return;
    for (int r = 0; r < qryFiltro.RecordCount(); ++r) {
        const QString value =
            db::convert::toString(qryFiltro.valueAt(r, f->Index()), f->DataType(), f->Scale());
        if (value.startsWith(text, Qt::CaseInsensitive)) {
            qryFiltro.setRecNo(r + 1);
            return;
        }
    }
}

void TFFiltro::setColumns(const QStringList& names) {
    QList<ui::GridColumn> cols;
    for (const QString& n : names) {
        ui::GridColumn c;
        c.fieldName = n.trimmed();
        c.title = n.trimmed();
        cols << c;
    }
    DBGrid1->setColumns(cols);
    // The default widths must be in place before the loop reads them back; a column of 100 becomes
    // 70. A single column is the last one too and keeps its width.
    DBGrid1->applyColumnWidths();
    for (int i = 0; i + 1 < int(cols.size()); ++i)
        DBGrid1->setColumnWidth(i, int(DBGrid1->columnWidth(i) * 0.7));
}

void TFFiltro::setLookupField(const QString& fieldName) {
    lookupField_ = fieldName;
    fillLookup();
}

void TFFiltro::fillLookup() {
    lcLocalizar->clear();
    db::Field* f = qryFiltro.Active() ? qryFiltro.FindField(lookupField_) : nullptr;
    if (!f) return;
    QStringList items;
    for (int r = 0; r < qryFiltro.RecordCount(); ++r)
        items << db::convert::toString(qryFiltro.valueAt(r, f->Index()), f->DataType(), f->Scale());
    lcLocalizar->addItems(items);
    // Filling an empty combo box selects its first entry, so the selection and the text are reset
    // to start with a blank box.
    lcLocalizar->setCurrentIndex(-1);
    lcLocalizar->setEditText(QString());
}

void TFFiltro::FormShow() {
    lcLocalizar->setFocus();
}

void TFFiltro::spOkClick() {
    Resultado_Pesquisa = qryFiltro.FieldByName(keyField).Value();
    accept();
}

void TFFiltro::spCancelaClick() {
    // Overwrites a key left by an earlier search, so cancelling leaves 0 as the result.
    Resultado_Pesquisa = 0;
    reject();
}

// Enter and Escape confirm or cancel whichever control has the focus. A single printable character
// moves to the first row whose first grid column matches, and is then still passed on; typed into
// the box, it therefore also triggers locate, which may move the record again.
bool TFFiltro::FormKeyPreview(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        spOkClick();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        spCancelaClick();
        return true;
    }
    const QString typed = e->text();
    if (typed.size() == 1 && typed[0].isPrint() && qryFiltro.Active() &&
        DBGrid1->queryModel()->columnCount() > 0) {
        db::Field* first = DBGrid1->queryModel()->field(0);
        if (first) {
            for (int r = 0; r < qryFiltro.RecordCount(); ++r) {
                const QVariant v = qryFiltro.valueAt(r, first->Index());
                const QString text = db::convert::toString(v, first->DataType(), first->Scale());
                // Text matches by its beginning, with case respected, unlike locate. Other kinds
                // must match in full: "5" finds 5 but not 50.
                const bool match = first->isText() ? text.startsWith(typed) : text == typed;
                if (match) {
                    qryFiltro.setRecNo(r + 1);
                    break;
                }
            }
        }
    }
    return false; // the focused control handles the character as usual
}
