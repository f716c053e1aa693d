// The list window's quick filter, general filter and locate dialogs, and the quick filter's memory.
#include "LtModeloU.h"

#include "DbGrid.h"
#include "FiltroGeralU.h"
#include "FiltroRapidoU.h"
#include "ListWidgets.h"
#include "LocalizarU.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include <memory>

namespace {

// The caller owns the dialog, which is destroyed when the handler returns, so results are read
// from it before that.
template <class T> std::unique_ptr<T> createDialog(TForm* abridora) {
    auto form = std::make_unique<T>();
    form->Create(abridora);
    return form;
}

} // namespace

// The three boxes run in parallel: the same index gives a field's title, its column in the SQL and
// its kind. Fields without a positive Tag are left out of all three.
void TFLtModelo::fillFieldLists(QComboBox* campo, QComboBox* tabela, QComboBox* tipo) {
    for (int i = 0; i < qryPrincipal.FieldCount(); ++i) {
        db::Field& f = qryPrincipal.Fields(i);
        if (f.Tag <= 0) continue;
        campo->addItem(f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel);
        tabela->addItem(Ret_Origem(fieldOrigin(f)));
        tipo->addItem(QString::number(f.Tag));
    }
}

void TFLtModelo::applyDialogFilter(const QString& description) {
    Lista_Inicio_Pagina = 0;
    Edit_qtd_reg->setText(QString::number(Lista_Tamanho_Pagina));
    setPagingParams();
    cbTipo->setCurrentIndex(cbTipo->findText(QStringLiteral("4")));
    cbCampo->setCurrentIndex(cbCampo->findText(QStringLiteral("Todos")));
    cbCampoClick();
    lb_recebe_sqlfiltro->setText(description);
    pn_filtrorapido->setVisible(!Estado.Texto_Filtro_Geral.isEmpty());
    sbExecutarClick();
}

void TFLtModelo::sp_filtrorapidoClick() {
    if (!sp_filtrorapido->isVisibleTo(this)) return;
    const auto form = createDialog<TFFiltroRapido>(this);
    fillFieldLists(form->cbCampo, form->cbTabela, form->cbTipo);
    // The dialog works on this window's own state and memory through pointers, which stay valid as
    // ShowModal returns before the handler ends.
    form->Estado = &Estado;
    form->Memoria = &Memoria_Filtro_Rapido;
    if (form->ShowModal() != QDialog::Accepted) return;
    applyDialogFilter("Filtro Rápido selecionado: " + form->ed_recebe_sql->text());
}

void TFLtModelo::spFiltrarClick() {
    if (!spFiltrar->isVisibleTo(this)) return;
    const auto form = createDialog<TFFiltroGeral>(this);
    fillFieldLists(form->cbCampo, form->cbTabela, form->cbTipo);
    form->Estado = &Estado;
    if (form->ShowModal() != QDialog::Accepted) return;
    // Stored before applyDialogFilter, which reads it to show or hide the panel and to build the
    // WHERE part.
    Estado.Texto_Filtro_Geral = form->linhasSql().join('\n');
    applyDialogFilter(QStringLiteral("Filtro Personalizado Selecionado:"));
}

void TFLtModelo::spLocalizarClick() {
    if (!spLocalizar->isVisibleTo(this)) return;
    const auto form = createDialog<TFLocalizar>(this);
    const ui::QueryTableModel* model = Grid1->queryModel();
    int chosen = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field* f = model->field(c);
        if (!f || f->Tag <= 0) continue;
        // The count before the insertion is the index the entry is about to get. With column 1
        // untagged and the list ordered by column 2, the entry is 1; without a match the first one
        // is chosen.
        if (c == Coluna_Ordem) chosen = form->cbCampo->count();
        form->cbCampo->addItem(model->title(c));
        form->cbTabela->addItem(f->FieldName());
        form->cbTipo->addItem(QString::number(f->Tag));
    }
    form->cbCampo->setCurrentIndex(chosen);
    form->cbTabela->setCurrentIndex(chosen);
    form->cbTipo->setCurrentIndex(chosen);
    form->qryLoc = &qryPrincipal;
    form->ShowModal();
}

void TFLtModelo::resizeEvent(QResizeEvent* e) {
    // A resize by the user empties the quick filter's memory; the main window's area switching a list
    // between maximized and normal as another list becomes active does not. (The area's own resize, a
    // main window changing size, is seen in eventFilter.)
    const QMdiSubWindow* sub = mdiSubWindow();
    const bool maximized = sub ? sub->isMaximized() : isMaximized();
    // Only a change from normal to normal size clears the memory. Maximizing and restoring each
    // have one maximized side and leave it alone.
    if (!maximized && !wasMaximized_) Memoria_Filtro_Rapido.clear();
    wasMaximized_ = maximized;
    TForm::resizeEvent(e);
}
