/*
 * Builds a dialog, described by a Config, that lists catalogue rows and lets the user mark several
 * of them. A filter field leads to searchFilter(), which finds a record; setFilterKey() stores its
 * key and AtualizaSQL() rebuilds the list from listSql(). Marks are kept in Lista_Selecionados by
 * CODIGO, apart from the query, so they outlast a change of filter. The filter's field, button,
 * key and last text sit at the same index in four parallel lists. eventFilter() turns keys and
 * focus changes in the fields and grid into these same calls.
 */
#include "ItemPicker.h"

#include "DbGrid.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "MarkedPicker.h"
#include "MarkedRowsModel.h"
#include "ModuloU.h"
#include "NotFoundNotice.h"
#include "PesquisaU.h"
#include "UpperCaseInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

// Only builds the widgets and leaves the list closed: AtualizaSQL() must run before any row shows.
// Work that can fail is wrapped in runGuarded, as it starts from signals.
ItemPicker::ItemPicker(const Config& config) : ibtLista(&Modulo->Conect), config_(config) {
    setWindowTitle(config.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    qryLista.setDatabase(&Modulo->Conect);
    qryLista.setTransaction(&ibtLista);

    auto* body = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    body->addLayout(filters);
    int col = 0;
    for (int i = 0; i < config.filters.size(); ++i) {
        const Filter& f = config.filters[i];
        auto* e = new QLineEdit(this);
        e->setObjectName(f.name);
        upperCaseWhileTyping(e);
        e->installEventFilter(this);
        auto* sb = new QToolButton(this);
        // Replaces the two-letter prefix: a filter named "edGrupo" gets the button "sbGrupo".
        sb->setObjectName("sb" + f.name.mid(2));
        sb->setText("...");
        sb->setToolTip("Pesquisa / Filtro");
        // Without focus of its own the button leaves the cursor in the field, so a click does not
        // first set off the search that FocusOut makes.
        sb->setFocusPolicy(Qt::NoFocus);
        connect(sb, &QToolButton::clicked, this,
                [this, i] { runGuarded([this, i] { searchFilter(i, false); }); });
        filters->addWidget(new QLabel(f.label, this), 0, col);
        filters->addWidget(e, 1, col++);
        // Each filter takes two columns. With two filters they fill 0 to 3, the clear button lands
        // in 4 and the check box in 5.
        filters->addWidget(sb, 1, col++);
        edFiltros << e;
        sbFiltros << sb;
        keys_ << 0;
        searched_ << QString();
    }
    sbLimpar = new QToolButton(this);
    sbLimpar->setObjectName("sbLimpar");
    sbLimpar->setText("Limpar Filtro");
    sbLimpar->setToolTip(config.clearHint);
    connect(sbLimpar, &QToolButton::clicked, this, [this] { runGuarded([this] { LimparFiltro(); }); });
    filters->addWidget(sbLimpar, 1, col++);
    cbTodaTabela = new QCheckBox("Toda Tabela", this);
    cbTodaTabela->setObjectName("cbTodaTabela");
    // clicked, unlike toggled, is not raised when code changes the box, so only the user's click
    // rebuilds the list.
    connect(cbTodaTabela, &QCheckBox::clicked, this, [this] { runGuarded([this] { AtualizaSQL(); }); });
    filters->addWidget(cbTodaTabela, 1, col++);

    auto* locate = new QHBoxLayout;
    body->addLayout(locate);
    edRef = new QLineEdit(this);
    edRef->setObjectName("edRef");
    edNome = new QLineEdit(this);
    edNome->setObjectName("edNome");
    for (QLineEdit* e : {edRef, edNome}) {
        upperCaseWhileTyping(e);
        e->installEventFilter(this);
    }
    connect(edRef, &QLineEdit::textChanged, this, [this](const QString& t) { position("REFERENCIA", t); });
    connect(edNome, &QLineEdit::textChanged, this,
            [this](const QString& t) { position(config_.nameField, t); });
    sbNovo = new QToolButton(this);
    sbNovo->setObjectName("sbNovo");
    sbNovo->setText("+");
    sbNovo->setToolTip(config.newHint);
    connect(sbNovo, &QToolButton::clicked, this,
            [this] { runGuarded([this] { openCatalogueEditor(true); }); });
    locate->addWidget(new QLabel("Ref.", this));
    locate->addWidget(edRef, 1);
    locate->addWidget(new QLabel(config.nameCaption, this));
    locate->addWidget(edNome, 3);
    locate->addWidget(sbNovo);

    Grade = new ui::DbGrid(new MarkedRowsModel, this);
    Grade->setObjectName("Grade");
    Grade->setQuery(&qryLista);
    Grade->setStyleSheet("QTableView { selection-background-color: blue; selection-color: white; }");
    Grade->installEventFilter(this);
    connect(Grade, &ui::DbGrid::rowDoubleClicked, this, [this] { runGuarded([this] { toggleCurrent(); }); });
    connect(Grade, &ui::DbGrid::enterPressed, this,
            [this] { runGuarded([this] { openCatalogueEditor(false); }); });
    body->addWidget(Grade, 1);

    auto* info = new QLabel(
        "Atenção: Para selecionar um item, utilize a tecla <Espaço> ou clique duas vezes sobre a linha.",
        this);
    info->setTextFormat(Qt::PlainText);
    body->addWidget(info);
    std::tie(spOk, spCancela) = addOkCancelRow(this, body);

    // Belongs to no layout: it floats over the dialog and showHint() places it beside the field in
    // use.
    lbDica = new QLabel(this);
    lbDica->setObjectName("lbDica");
    lbDica->setStyleSheet("color: red;");
    lbDica->hide();
    setKeyPreview(true);
    resize(860, 500);
}

ItemPicker::~ItemPicker() = default;

bool ItemPicker::todaTabela() const {
    return cbTodaTabela->isChecked();
}

// The whole query is replaced, so the columns are formatted and sized again after each opening.
void ItemPicker::AtualizaSQL() {
    qryLista.Close();
    qryLista.setSQL(listSql());
    qryLista.Open();
    formatList();
    Grade->applyColumnWidths();
}

// Writes the found description to the field and to searched_ alike, so leaving the field
// afterwards does not search again. The list is rebuilt only when the key changed, and for key 0
// only if the filter asks for it with zeroRebuilds.
void ItemPicker::setFilterKey(int index, int key) {
    const Filter& f = config_.filters[index];
    const bool changed = keys_[index] != key;
    keys_[index] = key;
    const QString text = key != 0 ? Busca_Descricao(f.table, "DESCRICAO", "CODIGO", key) : QString();
    edFiltros[index]->setText(text);
    searched_[index] = text;
    if (changed && (key != 0 || f.zeroRebuilds)) AtualizaSQL();
}

void ItemPicker::searchFilter(int index, bool fromEmptyField) {
    const Filter& f = config_.filters[index];
    QLineEdit* e = edFiltros[index];
    // The group must be the first filter of the Config, since its key is read from index 0.
    if (f.needsGroup && keys_[0] == 0) {
        Mensagem("Defina o Grupo primeiramente !", MessageKind::Alerta);
        edFiltros[0]->setFocus();
        return;
    }
    QString text = e->text().trimmed();
    // An empty field searches for everything and counts as an empty-field search, whatever the
    // caller passed.
    if (text.isEmpty()) {
        text = "*";
        fromEmptyField = true;
    }
    if (fromEmptyField) Pesquisa_Campo_Vazio = true;
    QVariant result;
    try {
        // only the subgroup's search names the group
        const QString like = Monta_Like(text);
        // Both values go in with one arg() call, so a "%2" inside the pattern is not taken for a
        // marker, as it could be with chained calls. With group 7, the "%2" of the search text
        // becomes 7.
        const QString sql =
            f.search.contains("%2") ? f.search.arg(like, QString::number(keys_[0])) : f.search.arg(like);
        result = Pesquisa_Registro(sql, f.columns, "CODIGO", f.lookupField, f.caption);
    } catch (...) {
        // The flag is global; it is lowered before the exception goes on, or the next search
        // elsewhere would still find it set.
        Pesquisa_Campo_Vazio = false;
        throw;
    }
    Pesquisa_Campo_Vazio = false;
    // Both an invalid result and "0" mean that no record was chosen.
    if (result.isValid() && result.toString() != "0") {
        setFilterKey(index, result.toInt());
        return;
    }
    Aviso_Nao_Localizado(f.label, true);
    e->clear();
    searched_[index].clear();
    e->setFocus();
}

// Zeroes the keys directly instead of through setFilterKey(), so the list is queried once and not
// once per filter. The marks stay.
void ItemPicker::LimparFiltro() {
    for (int i = 0; i < keys_.size(); ++i) {
        keys_[i] = 0;
        edFiltros[i]->clear();
        searched_[i].clear();
    }
    AtualizaSQL();
}

// Marks the current row or removes its mark, keyed by CODIGO as text. Does nothing on a closed or
// empty list.
void ItemPicker::toggleCurrent() {
    if (!qryLista.Active() || qryLista.IsEmpty()) return;
    const QString key = qryLista.FieldByName("CODIGO").AsString();
    if (Lista_Selecionados.contains(key))
        Lista_Selecionados.removeAll(key);
    else
        Lista_Selecionados << key;
    // RecNo counts from 1 and the model's rows from 0: record 5 is row 4. The cast relies on the
    // model given to Grade in the constructor.
    static_cast<MarkedRowsModel*>(Grade->queryModel())->rowMarkChanged(qryLista.RecNo() - 1);
}

// Moves to the first row whose field starts with the text, reading values without moving the
// cursor until one is found. The comparison is case-sensitive. An empty text matches the first
// row; no match leaves the cursor where it was.
void ItemPicker::position(const QString& field, const QString& text) {
    if (!qryLista.Active() || qryLista.IsEmpty()) return;
    const QString wanted = text.trimmed();
    const int index = qryLista.FieldByName(field).Index();
    for (int row = 0; row < qryLista.RecordCount(); ++row)
        if (qryLista.valueAt(row, index).toString().startsWith(wanted)) {
            qryLista.setRecNo(row + 1);
            return;
        }
}

// Opens the editor for a new record, or for the current row when inclusao is false, and rereads
// the list only if something was saved. A kind of editor that is not registered is passed over
// silently.
void ItemPicker::openCatalogueEditor(bool inclusao) {
    if (!FormRegistry::has(config_.editor)) return;
    EditorRequest request;
    request.inclusao = inclusao;
    if (!inclusao) {
        if (!qryLista.Active() || qryLista.IsEmpty()) return;
        request.key = qryLista.FieldByName("CODIGO").Value();
    } else {
        request.showNavigation = false;
    }
    const EditorResult result = request.open(config_.editor, this);
    if (!result.shown || result.savedKey.toInt() <= 0) return;
    ibtLista.CommitRetaining();
    // Taken before Close(), which loses the position; after the reread the same record is looked
    // up again.
    const QVariant current =
        qryLista.Active() && !qryLista.IsEmpty() ? qryLista.FieldByName("CODIGO").Value() : QVariant();
    // Empty until AtualizaSQL() has run once, and then there is nothing to reopen.
    if (qryLista.SQL().isEmpty()) return;
    qryLista.Close();
    qryLista.Open();
    formatList();
    if (current.isValid()) qryLista.Locate("CODIGO", {current});
}

// Puts the label above the field's right end. A field at x 100, 200 wide, with offset 43 gives x
// 257, and the label starts 14 pixels above the field's top.
void ItemPicker::showHint(QLineEdit* e, const QString& text, int offset) {
    lbDica->setText(text);
    lbDica->adjustSize();
    const QPoint at = e->mapTo(this, QPoint(0, 0));
    lbDica->move(at.x() + e->width() - offset, at.y() - 14);
    lbDica->raise();
    lbDica->show();
}

bool ItemPicker::FormKeyPreview(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Goes through the button, so Escape and a click on cancel take the same path.
        spCancela->click();
        return true;
    }
    return false;
}

bool ItemPicker::eventFilter(QObject* watched, QEvent* event) {
    // Gives -1 for the grid, edRef and edNome, which skips the filter part below.
    const int filter = edFiltros.indexOf(qobject_cast<QLineEdit*>(watched));
    if (watched == Grade && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        runGuarded([this] { toggleCurrent(); });
        // Consumed here, so the grid does not handle the space as well.
        return true;
    }
    if ((watched == edRef || watched == edNome) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Typing has already moved the list through position(), so Enter marks the row just found
        // without leaving the field.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { toggleCurrent(); });
            return true;
        }
        if (watched == edNome && key == Qt::Key_F2) {
            runGuarded([this] { openCatalogueEditor(true); });
            return true;
        }
    }
    if (watched == edNome && event->type() == QEvent::FocusIn) showHint(edNome, "Novo(F2)", 43);
    if (watched == edNome && event->type() == QEvent::FocusOut) lbDica->hide();
    if (filter >= 0) {
        QLineEdit* e = edFiltros[filter];
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F3) {
                // Cleared first, so F3 searches for everything and ignores what was typed.
                e->clear();
                runGuarded([this, filter] { searchFilter(filter, true); });
                return true;
            }
            if (key == Qt::Key_Insert) {
                sbFiltros[filter]->click();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            showHint(e, "Filtro(F3)", 43);
            break;
        case QEvent::FocusOut: {
            lbDica->hide();
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching windows or opening a popup is not leaving the field, so no search starts.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            const QString text = e->text().trimmed();
            // Searches only a text that differs from the last one found: tabbing through a field
            // that still shows its description does nothing.
            if (!text.isEmpty() && text != searched_[filter]) {
                runGuarded([this, filter] {
                    Pesquisa_Campo_Vazio = true;
                    searchFilter(filter, true);
                });
            }
            break;
        }
        default:
            break;
        }
    }
    // Focus events arrive here too, since the cases above only break, and the fields still get
    // them.
    return TForm::eventFilter(watched, event);
}
