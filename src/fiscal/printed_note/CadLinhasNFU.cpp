/*
 * Builds the line window's grid and document boxes and carries the user's changes into the note's
 * lines. Opening the record reads the lines and fills the combos. A typed cell goes from the
 * grid's delegate to escreveCelula, which edits and posts the query; the hooks around that post
 * refuse printed sheets and excessive discounts and assign a sheet and a key. The document buttons
 * hand the work to linhas_nf instead and then reread the lines. Cod_Nota must be set before
 * openRecord, because the line query and the combos take it as their parameter.
 */
#include "CadLinhasNFU.h"

#include "AmountCellEditor.h"
#include "AmountText.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GridWidth.h"
#include "ListWidgets.h"
#include "ModuloU.h"
#include "Money.h"
#include "RetFormulario.h"
#include "UserAction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The > 0 test also drops lines whose CHOS is null, since a comparison with null is not true in
// SQL.
const char* const kOSDaNotaLinhas =
    "select CHOS from TBL_ITENS_NF\nwhere CHNF = :cod AND\nCHOS > 0\nOrder by CHOS";
const char* const kVendasDaNotaLinhas =
    "select CHVENDA from TBL_ITENS_NF\nwhere CHNF = :cod and\nCHVENDA > 0\nOrder by CHVENDA";
// Kept apart from the line query so that the printed state is read at the moment of a check, not
// when the grid was opened.
const char* const kFolhaDaLinha = "select F.NUM_NF, F.IMPRESSA from TBL_FORMULARIO F where F.CODIGO = :folha";

// The lines with their row colours; the name column's hint is the whole name.
class ModeloLinhas : public list_widgets::ListGridModel {
public:
    ModeloLinhas(const QString& campoNome, QObject* parent)
        : list_widgets::ListGridModel(parent), campoNome_(campoNome) {}
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole && index.isValid() && fieldName(index.column()) == campoNome_)
            return displayText(index.row(), index.column());
        return ListGridModel::data(index, role);
    }

private:
    QString campoNome_;
};

// The lines' typed cells, and a line of its own colours painted in them when it is the one chosen too: the
// chosen cell keeps its colour and is outlined instead of taking the selection's.
class EditorLinhas : public ui::AmountCellEditor {
public:
    using AmountCellEditor::AmountCellEditor;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Cells that are not selected, or whose row has no colour of its own, such as a service
        // line without an O.S., are painted the usual way.
        if (!(option.state & QStyle::State_Selected) || !index.data(Qt::BackgroundRole).isValid()) {
            AmountCellEditor::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        // With both flags cleared on the copy, the base class paints the row's colour instead of
        // the selection's.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        AmountCellEditor::paint(painter, o, index);
        // Saving and restoring keeps the outline's pen and brush from leaking into the cells
        // painted next.
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // A 2 pixel pen is centred on its path, so moving the rectangle in by 1 keeps the outline
        // inside the cell.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

TFCadLinhasNF::TFCadLinhasNF(const Config& c) : TFCadModelo(false, nullptr), produto_(c.produto) {
    applySpec(c.spec);
    recordsHistory = false;
    // These buttons have no part here: cells post themselves through escreveCelula and inserts are
    // aborted.
    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spCancelar})
        b->hide();
    for (const char* campo : {"VL_UNIT", "TOTAL", "VL_DESC"}) {
        field(campo).DisplayFormat = "#0.00";
        field(campo).Alignment = Qt::AlignRight;
    }
    // Products are sold in fractions, so 1.5 shows as 1.500; services show no decimals.
    field("QTD").DisplayFormat = produto_ ? "#0.000" : "#0";
    field("QTD").Alignment = Qt::AlignRight;
    if (produto_) {
        field("PORC_ICMS").DisplayFormat = "#0.00";
        field("PORC_ICMS").Alignment = Qt::AlignRight;
    }

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->addWidget(new QLabel(c.titulo, Panel2));
    auto* modelo = new ModeloLinhas(c.campoNome, this);
    const bool produto = produto_;
    // A line with an O.S. is yellow in both windows. Otherwise a product line is green and a
    // service line returns no colour. A CHOS that is null or 0 counts as no O.S.
    modelo->rowColours = [modelo,
                          produto](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        const QVariant os = modelo->value(row, "CHOS");
        if (!os.isNull() && os.isValid() && os.toInt() > 0)
            return list_widgets::ListGridModel::RowColours{QColor(248, 253, 149), QColor(Qt::black)};
        if (produto) return list_widgets::ListGridModel::RowColours{QColor(183, 255, 183), QColor(Qt::black)};
        return std::nullopt;
    };
    grdLinhas = new ui::DbGrid(modelo, Panel2);
    grdLinhas->setObjectName("grdLinhas");
    grdLinhas->setQuery(&qryTabela);
    grdLinhas->setColumns(c.colunas);
    // Every column in view at the opening size; the name column is narrower than the longest name.
    grdLinhas->setMinimumWidth(ui::wholeColumnsWidth(grdLinhas));
    modelo->setEditableFields(c.editaveis);
    // A typed cell is written into its line, which is saved at once.
    grdLinhas->setItemDelegate(
        new EditorLinhas(grdLinhas, [this](QWidget*, const QString& campo, const QString& texto) {
            escreveCelula(campo, texto);
        }));
    // Selection is by cell, not by row, so the outline drawn by EditorLinhas marks the one value
    // about to be corrected.
    grdLinhas->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdLinhas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                               QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdLinhas->installEventFilter(this);
    corpo->addWidget(grdLinhas, 1);

    auto* documentos = new QGridLayout;
    // Builds one document box. The combo and buttons are passed as references to pointers, so the
    // members themselves are set here, while d is copied into the click handlers, which run long
    // after this call has ended.
    auto grupo = [&](const QString& titulo, QComboBox*& combo, QPushButton*& botaoAdiciona,
                     QPushButton*& botaoRemove, const QString& textoAdiciona, const QString& textoRemove,
                     const QString& sufixo, int coluna, linhas_nf::Documento d) {
        auto* g = new QGroupBox(titulo, Panel2);
        auto* ly = new QVBoxLayout(g);
        combo = new QComboBox(g);
        combo->setObjectName("cb" + sufixo);
        botaoAdiciona = new QPushButton(textoAdiciona, g);
        botaoAdiciona->setObjectName("spAdiciona" + sufixo);
        botaoRemove = new QPushButton(textoRemove, g);
        botaoRemove->setObjectName("spRemove" + sufixo);
        ly->addWidget(combo);
        ly->addWidget(botaoAdiciona);
        ly->addWidget(botaoRemove);
        documentos->addWidget(g, 0, coluna);
        connect(botaoAdiciona, &QPushButton::clicked, this,
                [this, d] { runGuarded([this, d] { this->adiciona(d); }); });
        connect(botaoRemove, &QPushButton::clicked, this,
                [this, d] { runGuarded([this, d] { this->remove(d); }); });
    };
    const QString item = produto_ ? "Produtos" : "Serviços";
    grupo("Adicionar " + item + " da O.S.:", cbOS, spAdicionaOS, spRemoveOS,
          "Adiciona " + item + " da O.S. Selecionada", "Remove " + item + " da O.S. Selecionada", "OS", 0,
          linhas_nf::Documento::OS);
    // In the service window cbVenda and its two buttons stay null, which is why carregaCombos and
    // documentoEscolhido test the combo first.
    if (produto_)
        grupo("Adicionar Produtos da Venda:", cbVenda, spAdicionaVenda, spRemoveVenda,
              "Adiciona Produtos da Venda Selecionada", "Remove Produtos da Venda Selecionada", "Venda", 1,
              linhas_nf::Documento::Venda);
    corpo->addLayout(documentos);
}

// Replaces the base class's opening without calling it: the record here is the whole set of lines
// of one note.
void TFCadLinhasNF::openRecord() {
    releLinhas();
    carregaCombos();
}

// Reopens the line query and, given a key, returns to that line. An unset Cod_Nota is sent as 0.
// Close comes first so that the new parameter takes effect on Open.
void TFCadLinhasNF::releLinhas(const QVariant& chave) {
    qryTabela.Close();
    qryTabela.ParamByName("COD").setValue(Cod_Nota.isValid() ? Cod_Nota : QVariant(0));
    qryTabela.Open();
    if (chave.isValid() && !chave.isNull()) qryTabela.Locate("CODIGO", chave);
}

void TFCadLinhasNF::carregaCombos() {
    // Each entry shows the prefixed number and carries the bare number as its data, which
    // documentoEscolhido reads back; document 57 appears as "O.S.: 57" with data 57. The first
    // entry is chosen, or none when the list is empty.
    auto enche = [this](QComboBox* combo, const char* sql, const QString& prefixo) {
        if (!combo) return;
        combo->clear();
        db::Query q(&Modulo->Conect, &ibtTabela);
        ibtTabela.ensureStarted();
        q.setSQL(sql);
        q.ParamByName("cod").setValue(Cod_Nota.isValid() ? Cod_Nota : QVariant(0));
        q.Open();
        for (; !q.Eof(); q.Next())
            combo->addItem(prefixo + q.Fields(0).AsString(), q.Fields(0).AsInteger());
        q.Close();
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    };
    enche(cbOS, kOSDaNotaLinhas, "O.S.: ");
    enche(cbVenda, kVendasDaNotaLinhas, "V.D.: ");
}

// Gives 0 when the combo is absent or has nothing chosen; callers treat values up to 0 as nothing
// to do.
int TFCadLinhasNF::documentoEscolhido(linhas_nf::Documento documento) const {
    QComboBox* combo = documento == linhas_nf::Documento::OS ? cbOS : cbVenda;
    if (!combo || combo->currentIndex() < 0) return 0;
    return combo->currentData().toInt();
}

// Copies the chosen document's lines into the note through linhas_nf, then rereads the grid.
void TFCadLinhasNF::adiciona(linhas_nf::Documento documento) {
    const int chave = documentoEscolhido(documento);
    if (chave <= 0) return;
    const UserAction acao(this, {{0, db::WriteKind::Insert}});
    if (!acao) return;
    // A half-typed change is dropped here, before the tables are changed behind the query and
    // releLinhas closes it.
    if (isEditing()) qryTabela.Cancel();
    const int nota = Cod_Nota.toInt();
    const bool produto = produto_;
    // Passed on as the way to obtain a sheet: it hands the writing step to aloca, shows the reason
    // when no sheet results, and answers false in that case. The note and the kind are captured by
    // value.
    const linhas_nf::Folha folha = [nota, produto](const linhas_nf::Grava& grava) {
        const RetFormulario::Resultado r = RetFormulario::aloca(Modulo->Conect, nota, produto, grava);
        if (!r.formulario) Mensagem(r.erro, MessageKind::Alerta);
        return r.formulario.has_value();
    };
    if (produto_)
        linhas_nf::adicionaProdutos(Modulo->Conect, ibtTabela, nota, documento, chave, folha);
    else
        linhas_nf::adicionaServicos(Modulo->Conect, ibtTabela, nota, chave, folha);
    Registro_Alterado = 1;
    releLinhas();
}

// Removes the chosen document's lines from the note; unlike adiciona, it also needs
// Exclusao_Permitida to agree.
void TFCadLinhasNF::remove(linhas_nf::Documento documento) {
    const int chave = documentoEscolhido(documento);
    if (chave <= 0) return;
    const UserAction acao(this, {{0, db::WriteKind::Delete}});
    // The second check is not reached when the first refuses, so a refused user meets one refusal,
    // not two.
    if (!acao || !Exclusao_Permitida()) return;
    if (isEditing()) qryTabela.Cancel();
    if (produto_)
        linhas_nf::removeProdutos(Modulo->Conect, ibtTabela, Cod_Nota.toInt(), documento, chave);
    else
        linhas_nf::removeServicos(Modulo->Conect, ibtTabela, Cod_Nota.toInt(), chave);
    Registro_Alterado = 1;
    releLinhas();
}

// Looks up the current line's sheet afresh. A line not yet bound to a sheet, or no line at all,
// counts as not printed.
int TFCadLinhasNF::folhaImpressa() {
    if (!qryTabela.Active() || qryTabela.IsEmpty() || qryTabela.FieldByName("CHFORMULARIO").IsNull())
        return 0;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kFolhaDaLinha);
    q.ParamByName("folha").setValue(qryTabela.FieldByName("CHFORMULARIO").Value());
    q.Open();
    const bool impressa = !q.IsEmpty() && q.FieldByName("IMPRESSA").AsString().trimmed() == "S";
    const int numero = impressa ? q.FieldByName("NUM_NF").AsInteger() : 0;
    q.Close();
    // A printed sheet whose number is 0 or null still answers 1, because callers use the result as
    // a condition; number 120 answers 120.
    return impressa ? qMax(numero, 1) : 0;
}

// The result turns true after the post has gone through, so an unreadable text, an empty grid or
// an error raised by a hook leaves it false.
bool TFCadLinhasNF::escreveCelula(const QString& campo, const QString& texto) {
    bool feito = false;
    runGuarded([&] {
        if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
        const std::optional<db::Money> valor = ui::readAmountCell(texto, qryTabela.FieldByName(campo));
        if (!valor) return;
        // Edit runs qryTabelaBeforeEdit, so a line on a printed sheet is refused before the value
        // is put in the field.
        if (!isEditing()) qryTabela.Edit();
        qryTabela.FieldByName(campo).setAsMoney(*valor);
        try {
            qryTabela.Post();
        } catch (...) {
            // A refused change is undone.
            if (isEditing()) qryTabela.Cancel();
            throw;
        }
        feito = true;
        // salva_ was set by qryTabelaBeforePost during this post, so the reread grid comes back to
        // the same line.
        releLinhas(salva_);
    });
    return feito;
}

void TFCadLinhasNF::qryTabelaBeforeInsert() {
    // Lines come only from the billed documents.
    db::Abort();
}

// Refuses the edit at its start when the line's sheet is printed; the same test is repeated at the
// post.
void TFCadLinhasNF::qryTabelaBeforeEdit() {
    TFCadModelo::qryTabelaBeforeEdit();
    if (const int numero = folhaImpressa()) {
        Mensagem(linhas_nf::mensagemImpressa(numero, produto_, false), MessageKind::Alerta);
        db::Abort();
    }
}

void TFCadLinhasNF::qryTabelaBeforePost() {
    commitRetaining();
    // Printed meanwhile by another window or workstation.
    if (const int numero = folhaImpressa()) {
        Mensagem(linhas_nf::mensagemImpressa(numero, produto_, false), MessageKind::Alerta);
        db::Abort();
    }
    // The discount may equal the line's value but not pass it: with a value of 20.00, a discount
    // of 20.00 is accepted and 20.01 is refused.
    const db::Money valor = linhas_nf::valorLinha(qryTabela.FieldByName("QTD").AsMoney(),
                                                  qryTabela.FieldByName("VL_UNIT").AsMoney());
    if (qryTabela.FieldByName("VL_DESC").AsMoney() > valor) {
        Mensagem(linhas_nf::mensagemDescontoMaior(valor), MessageKind::Alerta);
        db::Abort();
    }
    // A line already bound keeps its sheet. One without a sheet gets one now, and the post is
    // abandoned when none can be allocated.
    if (qryTabela.FieldByName("CHFORMULARIO").IsNull()) {
        const RetFormulario::Resultado r = RetFormulario::aloca(Modulo->Conect, Cod_Nota.toInt(), produto_);
        if (!r.formulario) {
            Mensagem(r.erro, MessageKind::Alerta);
            db::Abort();
        }
        qryTabela.FieldByName("CHFORMULARIO").setValue(*r.formulario);
    }
    generateKey();
    // Taken after generateKey, so that a line without a key until now is remembered by its new
    // one.
    salva_ = keyField().Value();
}

void TFCadLinhasNF::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    Registro_Alterado = 1;
}

// Checks the sheet before the base class deletes. With no lines it goes straight to the base
// class.
void TFCadLinhasNF::acExcluirExecute() {
    if (qryTabela.Active() && !qryTabela.IsEmpty()) {
        if (isEditing()) qryTabela.Cancel();
        if (const int numero = folhaImpressa()) {
            Mensagem(linhas_nf::mensagemImpressa(numero, produto_, true), MessageKind::Alerta);
            return;
        }
    }
    TFCadModelo::acExcluirExecute();
}

// Grid keys are caught here because the grid opens an editor on any key. Insert is swallowed, and
// Delete goes through acExcluirExecute so that the printed-sheet refusal applies.
bool TFCadLinhasNF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdLinhas && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) return true;
        if (key == Qt::Key_Delete) {
            runGuarded([this] { acExcluirExecute(); });
            return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
