#pragma once

#include "CadCompraBaseU.h"

class DocumentReminders;
class GeraNFeOrigem;
class MovementHandOff;
class QLabel;
class QPushButton;
namespace ui {
class DbDateEdit;
} // namespace ui

// A goods return ("D") or entry ("V") from a contact of any kind: TBL_COMPRA rows "N", sharing the table
// with the purchases. The database keeps the totals from the product lines (qryItensCompra), which are
// this editor's own record: every window that writes a line posts it here, through the purchase line
// rules. The payable movement, its installments and the reminders go through the document components.
class TFCadCompra_nfe : public TFCadCompraBase {
    Q_OBJECT
public:
    TFCadCompra_nfe();
    ~TFCadCompra_nfe() override;
    static const EditorSpec& Spec();

    static constexpr int kOrigem = 7;
    static const QString kPrefixo; // "DEV-": the number of a document saved without one

    ui::DbDateEdit* edDtFaturamento = nullptr;
    QPushButton* sbNF = nullptr;        // "Gerar N.F."
    QPushButton* sbMovimento = nullptr; // "Gera Mov."
    QPushButton* sbApagaParc = nullptr; // "Excluir Parcelas"
    QLabel* pnMovimento = nullptr;
    QLabel* pnNFe = nullptr;     // the note's state
    QList<QPushButton*> Rateios; // "Insere Vl. Desc.", frete, seguro, outras despesas
    MovementHandOff* Movimento = nullptr;
    DocumentReminders* Lembretes = nullptr;
    GeraNFeOrigem* NFe = nullptr;

    void acExcluirExecute() override;
    void Rele_Documento() override;

protected:
    // Movement, reminders and the note follow the shown document.
    void documentoMostrado() override;
    void abreDialogoLinha() override;
    void FormClose() override;

private:
    void buildHeader(QWidget* p);
    QWidget* buildProducts();
    void buildUpperTabs(QWidget* p);
    void buildLowerTabs(QWidget* p);
    // Beside the totals: paid, the note's and movement's buttons with the total, and their states.
    void buildSide(FieldGrid& g);
    QWidget* buildTotals(QWidget* p);
    void setUpLines();
    void setUpHandOffs();
};
