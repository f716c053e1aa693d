#pragma once

#include "CadModeloU.h"
#include "Money.h"

#include <QDate>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TLookupField;
namespace ui {
class DbMemo;
class DbRadioGroup;
} // namespace ui

// A receipt (TBL_RECIBO): money received from a contact ("R") or paid to one ("D"), printed in one of
// three models. Openers write the public fields below (Qt properties) before showing it and read
// Chave_Salva, the receipt's CODIGO. A new receipt starts with today, 0, "R" and the standard lines of the
// description, then takes the opener's fields.
class TFCadRecibo : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QString Origem MEMBER Origem)
    Q_PROPERTY(QString Num_Doc MEMBER Num_Doc)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(QString Origem_Geral MEMBER Origem_Geral)
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QString Tipo MEMBER Tipo)
    Q_PROPERTY(QDate Dt_Vencimento MEMBER Dt_Vencimento)
public:
    TFCadRecibo();
    static const EditorSpec& Spec();
    static constexpr int kScreen = 109;

    QString Origem;
    QString Num_Doc;
    db::Money Valor;
    int Ch_Origem = 0;
    QString Origem_Geral;
    int Cod_Cliente = 0; // 0: no contact chosen yet
    QString Tipo;        // empty keeps "R"
    QDate Dt_Vencimento; // invalid: none

    // The description of a new receipt: the non-empty standard lines, one per line, within the column.
    static QString Descricao_Inicial(const QStringList& linhas);
    // The origin label's text for ORIGEM_GERAL and CH_ORIGEM.
    static QString Texto_Origem(const QString& origemGeral, const QString& chOrigem);

    QLabel* lbOrigem;
    TLookupField* edCliente;
    ui::DbMemo* mmDescricao;
    ui::DbRadioGroup* rgTipo;
    QToolButton* spImprimir;
    QMenu* PopupMenu1;
    QAction* ImpressaoJato1; // models 1 to 3
    QAction* ImpressaoJato2;
    QAction* ImpressaoJato3;
    QAction* ImpressaoMatricial1; // hidden and disabled

    void spImprimirClick();
    // Prints the saved receipt in model 1, 2 or 3 for its TIPO.
    void Imprime(int modelo);
    void ImpressaoMatricial1Click();

protected:
    void FormShow() override;
    void dsTabelaStateChange() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;

private:
    void prefill();
    void mostraOrigem();
};
