#pragma once

#include "Query.h"
#include "Transaction.h"
#include "UpdateSql.h"

#include <QList>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;
namespace ui {
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
} // namespace ui

// The title editor's page of the title row's history ("Histórico do iten de borderô") and of the
// installments of its invoice ("Parcelas do Título (Itens Borderô)"), read on a transaction of its own.
// A history row is changed in the inputs below the grid while "Editar" holds it in edit; "Salvar" and
// "Excluir" commit at once.
class RcHistorico : public QWidget {
    Q_OBJECT
public:
    explicit RcHistorico(QWidget* parent = nullptr);

    // Reads the history of the title row and the installments of its group, when either differs from what
    // is shown (or always with `forca`); a history row in edit is kept unless forced.
    void Abre(int tituloBordero, const QVariant& itemParcela, bool forca = false);

    void sps_editarClick();
    void sps_salvarClick();
    void sps_excluirClick();
    void sps_cancelarClick();

    db::Transaction ibtHistorico;
    db::Query qryhistitens;
    db::UpdateSql uphistitens{"TBL_BORDERO_ITENS_HIST", {"CODIGO"}};
    db::Query qryparcelas;

    ui::DbGrid* DBGrid_hist = nullptr;
    ui::DbGrid* DBGrid_parcelas = nullptr;
    QPushButton* sps_editar = nullptr;
    QPushButton* sps_salvar = nullptr;
    QPushButton* sps_excluir = nullptr;
    QPushButton* sps_cancelar = nullptr;
    ui::DbDateEdit* edDtHistorico = nullptr;
    ui::DbEdit* edTipoOrigem = nullptr;
    ui::DbEdit* edObservacao = nullptr;
    ui::DbDateEdit* edDtNovaVenc = nullptr;
    ui::DbDateEdit* edDtNovaPrevBaixa = nullptr;
    ui::DbCurrencyEdit* edVlCobranca = nullptr;
    QLabel* lbVlTotalNf = nullptr;

    static inline const QString kMsgExcluir = QString::fromUtf8("Deseja realmente excluir?");

private:
    bool editando() const;
    void mostraEstado();

    QList<QWidget*> entradas_;
    int titulo_ = -1;
    QVariant parcela_;
};
