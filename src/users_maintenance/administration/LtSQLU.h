#pragma once

#include "LtModeloU.h"

class QPlainTextEdit;
class QPushButton;

// "Execução de SQL": the typed text runs on the list's query as it stands; rows fill the grid. A
// statement that changes rows is committed only once its count of rows is confirmed; a change of the
// structure is confirmed before it runs.
class TFLtSQL : public TFLtModelo {
    Q_OBJECT
public:
    TFLtSQL();
    static const ListSpec& Spec();

    QPlainTextEdit* Memo_SQL;
    QPushButton* Btn_ExecutaSQL;

    void Btn_ExecutaSQLClick();

protected:
    void FormShow() override;
    // The list shortcuts do nothing here.
    bool FormKeyDown(QKeyEvent*) override { return false; }
    // The statement keeps the letters as typed (text literals included).
    bool FormKeyPress(QKeyEvent* e) override;
};
