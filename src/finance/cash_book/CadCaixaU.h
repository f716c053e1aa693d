#pragma once

#include "CadModeloU.h"

#include <QDate>

class GradeDigitavel;
class QLabel;
class RowButtons;

// One day's cash sheet: its opening balance, the day's inflows and outflows, the balance, and the day's
// lines. Only the latest sheet's lines can be changed; each line is durable once posted, and the header
// shows the totals the database keeps after every line posted or deleted.
class TFCadCaixa : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QDate Data_Caixa MEMBER Data_Caixa)
public:
    TFCadCaixa();
    static const EditorSpec& Spec();
    static constexpr int kScreen = 34;

    QDate Data_Caixa; // the sheet to open (today's for a new one)

    ui::DbEdit* edData;
    ui::DbEdit* edSaldoAnterior;
    ui::DbEdit* edEntrada;
    ui::DbEdit* edSaida;
    QLabel* lbSaldo;
    QLabel* lbTotaisDia; // "Totais do dia Base (weekday)"
    QLabel* lbMovimentacoes;
    GradeDigitavel* GridMov;
    RowButtons* Botoes;

    db::Query qryMovCaixa; // the day's lines
    db::UpdateSql upMovCaixa;

    // The lines can be changed: the latest sheet is shown.
    bool linhasAtivas() const { return ativas_; }

    // No record buttons: the sheet is written by its lines.
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}
    void acSalvarExecute() override {}
    void acCancelarExecute() override {}
    // The list runs from the newest day down: "Primeiro" is the oldest day, "Último" the newest.
    void acPrimeiroExecute() override;
    void acAnteriorExecute() override;
    void acProximoExecute() override;
    void acUltimoExecute() override;

protected:
    void openRecord() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void folhaMostrada();
    void qryMovCaixaBeforePost();
    void linhaGravada();
    QDate dataFolha();
    QDate dataMostrada_;
    bool ativas_ = false;
};
