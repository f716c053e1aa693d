#pragma once

#include "CadModeloU.h"

class EditableLinesGrid;
class QTabWidget;
namespace ui {
class DbRadioGroup;
}

// A kit: its header with the kept amounts laid out as sums, and its product and service lines, which
// come only from the pickers and are typed into in the grids.
class TFCadKit : public TFCadModelo {
    Q_OBJECT
public:
    TFCadKit();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbRadioGroup* rgTipo;
    ui::DbRadioGroup* rgAtivo;
    ui::DbRadioGroup* rgTipoValor;
    QTabWidget* pcItens;
    QWidget* tsPecas;
    QWidget* tsServicos;

    db::Query qryPecas;
    db::UpdateSql upPecas;
    EditableLinesGrid* gridPecas;
    QToolButton* spListaPecas;
    QToolButton* spExcluirPeca;

    db::Query qryServicos;
    db::UpdateSql upServicos;
    EditableLinesGrid* gridServicos;
    QToolButton* spListaServicos;
    QToolButton* spExcluirServico;

    void spListaPecasClick();
    void spListaServicosClick();
    void excluirLinha(db::Query& lines);
    // Writes the grid's current line back: pending edits posted through the line rules, then committed.
    void gravaLinha(db::Query& lines);

    // What sets product lines and service lines apart.
    struct LineKind;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void qryTabelaAfterInsert() override;

private:
    void setUpLines(db::Query& lines, db::UpdateSql& update, const LineKind& kind);
    void linesBeforePost(db::Query& lines, const LineKind& kind);
    void linesAfterChange(db::Query& lines, const QVariant& key);
    void openLinesWhenKeyChanges();
    void showType();
    void typeChanged();
    void addFromPicker(db::Query& lines, const LineKind& kind);
    qint64 kitKey();

    QVariant linesKey_; // the kit the lines were read for
};
