#pragma once

#include "RelModeloU.h"

class DocumentLineEditor;
class InlineRowsGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class RowButtons;
class TFCadServicoOS;
namespace ui {
class DbCheckBox;
}

// The modal editor of one service line: it edits the grid window's current row in place (appended or in
// edit), finds the service by reference or name, takes the dates and hours of the work, the done mark and
// a free text, and keeps the line's employee commission rows, which can be typed only on a stored line.
class TFCadAuxServOS : public TFRelModelo {
    Q_OBJECT
public:
    explicit TFCadAuxServOS(TFCadServicoOS& lines);

    DocumentLineEditor* editor = nullptr;
    ui::DbCheckBox* cbRealizado;
    QLineEdit* edGrupo;
    QLineEdit* edSubGrupo;
    QLabel* lbProfissionais;
    InlineRowsGrid* gridComissao;
    RowButtons* btComissao;
    QLineEdit* edTotalComissao;

    void spOkClick() override;      // "Salvar"
    void spCancelaClick() override; // "Fechar"

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void serviceChanged();
    void commissionsFollowLine();
    void showLineCommission();
    void post();
    // Closes when the line is no longer in edit: its window dropped it (changed or deleted elsewhere).
    void fechaSemLinha();
    db::Query& line();

    TFCadServicoOS& lines_;
    QVariant shownService_;
    bool following_ = false;
};
