#pragma once

#include "RelModeloU.h"
#include "UpdateSql.h"

#include <QList>
#include <QPointer>

class QPushButton;
namespace ui {
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class DbMemo;
class DbRadioGroup;
} // namespace ui

// The vehicle check list of a service order: body, tyres, accessories, fuel, observations, the
// inspector and the customer's signature. It opens on a row being edited, a new one (all "N") when the
// order has none yet, as the group's rights let it (a viewer sees the stored one); the row is stored by
// "Salvar", "Imprimir" or "Sim" when closing.
class TFRelChecagem : public TFRelModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_OS MEMBER Cod_OS)
public:
    TFRelChecagem();
    static constexpr int kScreen = 201;

    int Cod_OS = 0;

    db::Query qryConta;
    db::Query qryMecanico;
    db::UpdateSql updChecagem;

    QList<ui::DbEdit*> Estado; // "Lado Direito" ... "Interior"
    ui::DbMemo* mmEstado;
    QList<ui::DbRadioGroup*> Pneus; // front left, front right, rear left, rear right, spare
    QList<ui::DbCheckBox*> Acessorios;
    ui::DbRadioGroup* rgCombustivel;
    ui::DbMemo* mmDefeitos;
    ui::DbMemo* mmAcessorios;
    ui::DbLookupCombo* cbMecanico;
    ui::DbCheckBox* ckAssinado;
    QPushButton* SpeedButton1; // "Imprimir"

    // "Salvar".
    void spOkClick() override;
    // "Fechar": asks whether to save a row being edited, then closes.
    void spCancelaClick() override;
    // "Imprimir": saves a row being edited, then previews the saved row.
    void SpeedButton1Click();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;
    // A saved row goes back into edit as soon as the user starts changing one of its fields; a refusal is
    // told once per input.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Posts the row (put in edit first when it is not), commits keeping the transaction open and
    // opens the order's check list again.
    void Salva();
    void Abre_Checagem();

    QPointer<QObject> recusado_; // the input whose change was refused last
};
