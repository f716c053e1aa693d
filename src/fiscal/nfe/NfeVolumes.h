#pragma once

#include <QWidget>

class GradeDigitavel;
class QTabWidget;
class RowButtons;
class TFCadNfe_saida;

// The NF-e editor's page "Volume / Lacres": the note's volumes typed in a grid over the editor's
// qryVolumes, each saved at once; a double click opens the volume, with its seals, in its own editor.
// Nothing is typed while the note has no key.
class NfeVolumes : public QWidget {
    Q_OBJECT
public:
    NfeVolumes(TFCadNfe_saida* editor, QTabWidget* abas);

    // Reads the note's volumes again.
    void Le_Volumes();
    // Opens the volume editor on the grid's volume (an empty one on an empty grid).
    void GridVolumesDblClick();

    GradeDigitavel* GridVolumes;
    RowButtons* BotoesVolumes;

private:
    void volumeAntesGravar();
    void botoesVolumes();

    TFCadNfe_saida* editor_;
};
