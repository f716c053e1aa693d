#pragma once

#include "LtModeloU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

class QLabel;
class QLineEdit;
class QKeyEvent;

// The movement whose detail TFltItensMovExcluidos shows next.
inline int Cod_Movimento_Excluido = 0;

// The deleted movements (upper grid) and the deleted items (lower grid), every row at once, re-read at
// each activation. The only place where they are removed for good: a movement once it has no items at
// all, an item after the question; each removal is committed at once.
class TFLtMovimentoExcluidos : public TFLtModelo {
    Q_OBJECT
public:
    TFLtMovimentoExcluidos();
    static const ListSpec& Spec();
    static constexpr int kScreen = 75;

    db::Query qryItens;
    ui::DbGrid* GridItens = nullptr;
    QLabel* lbMovimentos = nullptr;
    QLabel* lbItens = nullptr;

    // The detail of the movement of the upper grid's row, or of the lower grid's item.
    void Mostra_Detalhe(bool doItem);
    // Removes the movement of the upper grid's row for good, when it has no items.
    void Remove_Movimento();
    // Removes the item of the lower grid's row for good, after the question.
    void Remove_Item();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void releGrades();
};

// "Movimento (Apenas para conferência)": the movement Cod_Movimento_Excluido names, read-only, re-read
// at each activation.
class TFltItensMovExcluidos : public TForm {
    Q_OBJECT
public:
    TFltItensMovExcluidos();

    db::Transaction ibtDetalhe;
    db::Query qryMovimento;
    db::Query qryConta;

    // The shown value of a caption ("Código", "Tipo de Movimento", "Banco"...).
    QString valor(const QString& rotulo) const;
    QLineEdit* campo(const QString& rotulo) const;

protected:
    bool event(QEvent* e) override;
    void FormShow() override;
    void FormClose() override;

private:
    void carrega();
    QList<std::pair<QString, QLineEdit*>> campos_;
};

// The change log of the movement items, newest first; nothing is edited or removed here.
class TFLtMovimentoBackup : public TFLtModelo {
    Q_OBJECT
public:
    TFLtMovimentoBackup();
    static const ListSpec& Spec();
    static constexpr int kScreen = 74;

protected:
    void FormShow() override;
    void FormActivate() override;
};
