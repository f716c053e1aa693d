#pragma once

#include "LtModeloU.h"

class QLabel;

// The printed-note sheets with their totals, and below them every note that groups them. Novo opens a
// new note; Editar, Enter and a double click open the note of the notes grid, which follows the sheet
// grid.
class TFLtNF : public TFLtModelo {
    Q_OBJECT
public:
    static constexpr int kScreen = 104;
    static const ListSpec& Spec();
    TFLtNF();

    db::Query qryNotas;
    QLabel* lbNotas;
    ui::DbGrid* GridNotas;

protected:
    void spIncluirClick() override;
    void spEditarClick() override;
    void FormClose() override;

private:
    void abreNota(bool inclusao);
    // The notes grid on the note of the current sheet.
    void posicionaNota();
    QVariant notaDaFolha();
};
