#pragma once

#include "CadAuxPecaOSU.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "UpdateSql.h"

#include <QObject>
#include <QString>
#include <functional>

class QPushButton;
class QToolButton;
class QWidget;
class TForm;
class TFCadOrcamento;
namespace ui {
class DbGrid;
class GradientHeader;
} // namespace ui

// What one line list of a budget declares: its rows, grid and the windows it opens.
struct BudgetLinePageConfig {
    QString titulo;    // "Relação de Peças do Orçamento"
    QString select;    // the lines of :cod, key second
    QString tabela;    // TBL_PECA_OR
    QString campoItem; // CHPRODUTO
    QList<ui::GridColumn> colunas;
    QString picker;   // TFSelecProduto
    QString listagem; // "Listagem de Peças"
    QString dicaListagem;
    QString prefixo; // names of the buttons: "Prod" gives sbIncluirProd
};

// A line list on a page of the budget editor: the budget's lines in a whole-row grid, include and edit in
// the line window, delete without a question, and the listing through the multi-select picker. Every post
// or delete is committed at once, the list re-opened on the line and the budget's header read again.
// Rows are inserted only while the editor has lifted its line-insert guard.
class BudgetLinePage : public QObject, public PartLineHost {
    Q_OBJECT
public:
    BudgetLinePage(TFCadOrcamento* editor, BudgetLinePageConfig config, QWidget* tab);

    db::Query qryLinhas;
    db::UpdateSql upLinhas;
    ui::GradientHeader* header;
    QToolButton* sbIncluir;
    QToolButton* sbEditar;
    QToolButton* sbExcluir;
    QPushButton* sbListagem;
    ui::DbGrid* grid;

    // The document's rules for a row being posted; they abort with a message.
    std::function<void(db::Query&)> regras;
    // Fills a row appended for a listed item key.
    std::function<void(db::Query&, qint64 key)> preencheListado;
    // Writes the picker's fields.
    std::function<void(TForm*)> preparaPicker;
    // The window that edits the current row (include and edit); none: the buttons stay disabled.
    std::function<TForm*()> janela;

    // Re-opens the budget's lines, on `linha` when given.
    void Abre(const QVariant& linha = {});
    void Fecha() { qryLinhas.Close(); }
    bool vazia() const { return !qryLinhas.Active() || qryLinhas.IsEmpty(); }
    void Incluir();
    void Editar();
    void Excluir();
    void Listagem();
    // Posts the row being edited; false when a rule refused it (its message was shown).
    bool Grava();
    // While a kit is inserted the lines are committed once, at its end.
    void setAdiaCommit(bool adia) { adiaCommit_ = adia; }

    // The part-line window works on this list.
    db::Query& partLines() override { return qryLinhas; }
    db::Transaction& partTransaction() override;
    QString partPriceType() const override;
    bool postPartLine() override { return Grava(); }
    void appendPartLine() override { qryLinhas.Append(); }

private:
    // After a post or delete: the list on the line, the commit and the header read again.
    void linhaGravada(const QVariant& linha);
    // The budget saved before lines are added; false when its checks refused or it has no key.
    bool orcamentoGravado();
    void abreJanela();
    bool editando() const;

    TFCadOrcamento* editor_;
    BudgetLinePageConfig config_;
    bool adiaCommit_ = false;
};
