#pragma once

#include "TFormU.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Execução de Rotinas": runs, once per database, the numbered data routines not yet marked, each
// with its row of TBL_SCRIPS_EXECROTINAS, then closes. It has no close icon and cannot be closed while
// it runs; a failed routine is shown, rolled back and runs again at the next start.
class TFExecRotinas : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Rotinas_Ok READ Rotinas_Ok)
public:
    TFExecRotinas();

    QPlainTextEdit* Memo1;
    QPushButton* bt_exec_rot;
    QLabel* Label1;
    QProgressBar* ProgressBar1;

    void bt_exec_rotClick();
    // True once a run ended without error.
    bool Rotinas_Ok() const { return ok_; }

protected:
    bool FormCloseQuery() override;

private:
    bool executando_ = false;
    bool terminado_ = false;
    bool ok_ = false;
};
