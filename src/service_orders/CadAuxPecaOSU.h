#pragma once

#include "RelModeloU.h"

class DocumentLineEditor;
class QLabel;
class QLineEdit;
class TFCadPecaOS;

// The modal editor of one part line: it edits the grid window's current row in place (appended or in
// edit), finds the product by barcode, reference or name and posts through the grid window's rules.
class TFCadAuxPecaOS : public TFRelModelo {
    Q_OBJECT
public:
    explicit TFCadAuxPecaOS(TFCadPecaOS& lines);

    DocumentLineEditor* editor = nullptr;
    QLineEdit* edUltVenda;
    QLineEdit* edUnidadeVenda;
    QLineEdit* edEstoque;

    void spOkClick() override;      // "Salvar"
    void spCancelaClick() override; // "Fechar"
    // Price from the measures, with the product's retail price.
    void sbRecalculaClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void productChanged();
    void post();
    db::Query& line();

    TFCadPecaOS& lines_;
    QVariant shownProduct_;
    bool following_ = false;
    db::Money precoVenda_;
};
