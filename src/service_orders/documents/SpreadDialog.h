#pragma once

#include "CadSubModeloU.h"
#include "DocumentSpread.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The value-spreading dialog of a document: the amount typed in ed_valor is spread over the document's
// lines for the word in Campo_Rateio. The opener sets the word, the document, the amount text and the
// captions; the dialog writes the lines and closes, or shows why not and stays open.
class SpreadDialog : public TFCadSubModelo {
    Q_OBJECT
    Q_PROPERTY(QString Campo_Rateio MEMBER Campo_Rateio)
    Q_PROPERTY(int Cod_Documento MEMBER Cod_Documento)
public:
    QString Campo_Rateio;
    int Cod_Documento = 0;

    QLabel* lb_desc;
    QLineEdit* ed_valor;
    QPushButton* sp_descok;

    // The opener's captions: the label gets ":", the OK hint "Insere " and the window the label itself.
    void Rotulo(const QString& rotulo);
    void sp_descokClick();

protected:
    explicit SpreadDialog(const SpreadKind& kind);
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SpreadKind& kind_;
};
