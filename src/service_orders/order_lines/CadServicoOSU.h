#pragma once

#include "Money.h"
#include "OrderLinesWindow.h"
#include "ServiceLineRules.h"

class QLineEdit;
class QPushButton;

// The service lines of one service order with the order's services and commissions totals. The line
// editor shows the line's employee commission rows; every post gets the automatic commission row when the
// line has none. "Listagem" adds services picked in TFSelecServico.
class TFCadServicoOS : public OrderLinesWindow {
    Q_OBJECT
    Q_PROPERTY(int Cod_Mecanico MEMBER Cod_Mecanico)
    Q_PROPERTY(db::Money Perc_Desc_Servico MEMBER Perc_Desc_Servico)
public:
    TFCadServicoOS();
    ~TFCadServicoOS() override;
    static const EditorSpec& Spec();

    int Cod_Mecanico = 0;
    db::Money Perc_Desc_Servico;

    QPushButton* sbHistServ;
    QLineEdit* edTotal;
    QLineEdit* edComissao;
    // The employee commission rows of the current line, on this window's transaction.
    db::Query qryservfunc;
    db::UpdateSql upServfunc;
    // Employees (contacts with TP_FUNCIONARIO 'S') by name.
    db::Query qryFuncionarios;

    void sbHistServClick();

    ServiceLineRules rules() const { return ServiceLineRules(Cod_OS, Cod_Mecanico, Perc_Desc_Servico); }
    void appendLine() override;
    // Opens the commission rows of the current line (none for a line not stored yet).
    void openCommissions();
    // Whether the current line has been stored.
    bool lineStored();

protected:
    SelecaoItens picker() override;
    QString keyColumn() const override { return "CHSERVICOP"; }
    void fillPicked(qint64 key) override;
    void showLineEditor() override;
    void readTotal() override;
    void checkInsert() override;

    void FormShow() override;
    void FormClose() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaBeforeDelete() override;

private:
    void commissionBeforePost();
};
