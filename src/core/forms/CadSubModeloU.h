#pragma once

#include "CadModeloU.h"

// The child-record editor: the record editor that a document editor opens for one of its own rows or a
// small setting of it. No navigation, no list flags; typed letters are only upper-cased and Enter moves to
// the next input; Fechar does not re-read the record, so a record still being edited meets the closing
// question.
class TFCadSubModelo : public TFCadModelo {
    Q_OBJECT
public:
    explicit TFCadSubModelo(QWidget* parent = nullptr);

    // "I" or "E": the last operation of this opening of the child editor; empty when shown.
    QString& Ultima_Operacao_Sub = Ultima_Operacao;

    // The navigation actions exist without any effect.
    void acPrimeiroExecute() override {}
    void acAnteriorExecute() override {}
    void acProximoExecute() override {}
    void acUltimoExecute() override {}
    void acFecharExecute() override;
    // Item editors bind spFechar here: it only closes the window.
    void spFecharClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyPress(QKeyEvent* e) override;
    void qryTabelaBeforePost() override;
    void contextMenuEvent(QContextMenuEvent* e) override;
};
