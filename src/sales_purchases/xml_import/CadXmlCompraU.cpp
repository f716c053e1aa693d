/*
 * Takes a supplier's NF-e from a file on disk to the purchase import. FormShow finds the purchase
 * editor, has a file chosen and parsed into Nota, and fills both grids from it; from then on
 * cellChanged writes each edited cell back into Nota, so the grids and Nota stay in step. The
 * import button works only after a file has been read, and its click passes Nota together with the
 * file's text to NfeXmlImport. While that runs, the import calls back here through two hooks, to
 * have a product chosen and to open a new NCM for completion.
 */
#include "CadXmlCompraU.h"

#include "CadCompraU.h"
#include "CadXmlProdutosU.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GradientHeader.h"
#include "ModalRunner.h"
#include "ModuloU.h"
#include "NfeXmlImport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An empty result means the choice was cancelled; FormShow closes the window on it.
QString chooseFile(QWidget* parent) {
    QFileDialog dialog(parent, "Abrir");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"XML (*.xml)", "TXT (*.txt)"});
    if (ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QTableWidget* grid(const QString& name, QWidget* parent) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

void fill(QTableWidget* g, const QStringList& columns, const QList<const NfeFields*>& rows) {
    // setItem emits cellChanged, which would write every cell back into Nota while Nota is still
    // being read here.
    const QSignalBlocker block(g);
    g->clear();
    g->setColumnCount(int(columns.size()));
    g->setRowCount(int(rows.size()));
    g->setHorizontalHeaderLabels(columns);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(rows[r]->value(columns[c])));
    g->resizeColumnsToContents();
}

} // namespace

TFCadXmlCompra::TFCadXmlCompra() : TFCadSubModelo(nullptr) {
    setWindowTitle("Importa XML NF-e");
    Tag = 0;
    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar})
        b->hide();
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(new ui::GradientHeader(" Dados da NF-e", Panel2));
    DBgrid_dadosprinc = grid("DBgrid_dadosprinc", Panel2);
    DBgrid_dadosprinc->setMaximumHeight(90);
    body->addWidget(DBgrid_dadosprinc);
    body->addWidget(new ui::GradientHeader(" Itens da NF-e (Produtos)", Panel2));
    DBgrid_dadosprod = grid("DBgrid_dadosprod", Panel2);
    body->addWidget(DBgrid_dadosprod, 1);
    spconvxml = new QPushButton("   Importar o XML da NF-e selecionada para a Compra", Panel2);
    spconvxml->setObjectName("spconvxml");
    body->addWidget(spconvxml);
    connect(spconvxml, &QPushButton::clicked, this, [this] { runGuarded([this] { spconvxmlClick(); }); });
    for (QTableWidget* g : {DBgrid_dadosprinc, DBgrid_dadosprod})
        connect(g, &QTableWidget::cellChanged, this,
                [this, g](int row, int column) { cellChanged(g, row, column); });
    resize(900, 560);
}

// Looks from the most certain source to the least: the object set in Compra, then the parents,
// then the active window, then the visible editors.
TFCadCompra* TFCadXmlCompra::compra() {
    if (auto* c = qobject_cast<TFCadCompra*>(Compra)) return c;
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* c = qobject_cast<TFCadCompra*>(p)) return c;
    // opened by class name: the editor active when this window is shown, else the one editor shown
    if (auto* c = qobject_cast<TFCadCompra*>(QApplication::activeWindow())) return c;
    TFCadCompra* shown = nullptr;
    int count = 0;
    for (TForm* f : FormRegistry::liveForms())
        if (auto* c = qobject_cast<TFCadCompra*>(f); c && c->isVisible()) {
            shown = c;
            ++count;
        }
    // With two or more editors visible there is no telling which one is meant, so none is returned
    // rather than the note going into the wrong purchase.
    return count == 1 ? shown : nullptr;
}

void TFCadXmlCompra::FormShow() {
    TFCadSubModelo::FormShow();
    spconvxml->setEnabled(false);
    // Kept so that the lookup made at the button's click returns the same editor, whichever window
    // is active by then.
    Compra = compra();
    if (!Compra) {
        Mensagem("A importação do XML da NF-e é feita a partir de uma Compra (botão \"Imp. XML NF-e\")!",
                 MessageKind::Alerta);
        return;
    }
    // A file that cannot be read is refused and the choice offered again.
    for (;;) {
        const QString path = chooseFile(this);
        if (path.isEmpty()) {
            // closes once shown, as the window's first paint does
            Cancelado = true;
            QTimer::singleShot(0, this, [this] { spFechar->click(); });
            return;
        }
        try {
            // Parsed into a local first: when readFile throws, Arquivo and Nota are still
            // untouched as the loop asks again.
            NfeXmlNote nota = NfeXmlReader::readFile(path);
            Cancelado = false;
            Arquivo = path;
            Nota = std::move(nota);
            fillGrids();
            spconvxml->setEnabled(true);
            return;
        } catch (const NfeXmlError& e) {
            Mensagem(e.text(), MessageKind::Alerta);
        }
    }
}

// The item columns are the union of the items' field names in order of first appearance: items
// with (nItem, vBC) and (nItem, vST) give nItem, vBC, vST. Row r shows Nota.items[r], and
// cellChanged relies on that.
void TFCadXmlCompra::fillGrids() {
    fill(DBgrid_dadosprinc, Nota.header.names(), {&Nota.header});
    QStringList columns;
    QList<const NfeFields*> rows;
    for (const NfeFields& item : Nota.items) {
        rows << &item;
        for (const QString& name : item.names())
            if (!columns.contains(name)) columns << name;
    }
    fill(DBgrid_dadosprod, columns, rows);
}

// The column's header text is the field name and the row is the item's index, so sorting the item
// grid or relabelling its columns would send edits to the wrong field.
void TFCadXmlCompra::cellChanged(QTableWidget* g, int row, int column) {
    const QString name = g->horizontalHeaderItem(column)->text();
    const QString value = g->item(row, column) ? g->item(row, column)->text() : QString();
    if (g == DBgrid_dadosprinc)
        Nota.header.set(name, value);
    else if (row < Nota.items.size())
        Nota.items[row].set(name, value);
}

void TFCadXmlCompra::spconvxmlClick() {
    TFCadCompra* editor = compra();
    if (!editor || Arquivo.isEmpty()) return;
    QFile file(Arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw NfeXmlError("Não foi possível ler o arquivo " + Arquivo + ": " + file.errorString());
    // Read again from disk because the purchase stores the note's text beside its columns; edits
    // made in the grids reach the columns but not this text.
    const QString xml = NfeXmlReader::textWithCrLf(file.readAll());
    NfeXmlImport::Hooks hooks;
    hooks.escolheProduto = [this](const NfeFields&) { return escolheProduto(); };
    hooks.completaNcm = [this](int codigo) { completaNcm(codigo); };
    NfeXmlImport import(&Modulo->Conect, ibtTabela, *editor, hooks);
    // A refused import leaves the window open with its edits, so the user can correct a value and
    // click again.
    if (import.Importa(Nota, xml)) spFechar->click();
}

int TFCadXmlCompra::escolheProduto() {
    // Reset for each item, so that the answer given for an earlier one cannot be taken for this
    // one. The value is read as soon as Abre_Form returns, so that call has to last until the
    // dialog is answered.
    Cod_Produto_Vinculado = 0;
    Abre_Form(createForm<TFCadXmlProdutos>(this, this), 2);
    return Cod_Produto_Vinculado;
}

void TFCadXmlCompra::completaNcm(int codigo) {
    if (!FormRegistry::has("TFCadClassif_Fiscal")) return;
    EditorRequest request;
    request.key = codigo;
    request.showNavigation = false;
    request.open("TFCadClassif_Fiscal", this);
}
