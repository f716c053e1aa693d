#pragma once

#include "CadModeloU.h"
#include "Money.h"
#include "ServiceLineRules.h"

class QFrame;
class QLineEdit;
class QPushButton;
namespace ui {
class DbGrid;
}

// The service lines of one service order in a grid with the order's services and commissions totals.
// "Novo" and "Editar" open the line editor on the grid's row with the line's employee commission rows;
// "Listagem" adds services picked in TFSelecServico. Every post goes through the service-line rules, gets
// the automatic commission row when the line has none and is committed at once; the line and the totals
// are read back after it.
class TFCadServicoOS : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_OS MEMBER Cod_OS)
    Q_PROPERTY(int Cod_Mecanico MEMBER Cod_Mecanico)
    Q_PROPERTY(db::Money Perc_Desc_Servico MEMBER Perc_Desc_Servico)
public:
    TFCadServicoOS();
    ~TFCadServicoOS() override;
    static const EditorSpec& Spec();

    int Cod_OS = 0;
    int Cod_Mecanico = 0;
    db::Money Perc_Desc_Servico;

    ui::DbGrid* Grade = nullptr;
    QFrame* pnInferior;
    QPushButton* sbListagemProd;
    QPushButton* sbHistServ;
    QLineEdit* edTotal;
    QLineEdit* edComissao;
    db::Query qryTotal;
    // The employee commission rows of the current line, on this window's transaction.
    db::Query qryservfunc;
    db::UpdateSql upServfunc;
    // Employees (contacts with TP_FUNCIONARIO 'S') by name.
    db::Query qryFuncionarios;

    void acIncluirExecute() override;
    void acEditarExecute() override;
    void acExcluirExecute() override;
    void sbListagemProdClick();
    void sbHistServClick();

    // Posts the line being edited through the rules; false when refused (the message was shown).
    bool postLine();
    ServiceLineRules rules() const { return ServiceLineRules(Cod_OS, Cod_Mecanico, Perc_Desc_Servico); }
    // A new row for the line editor ("Salvar" on a new line goes on to the next one).
    void appendLine();
    // Opens the commission rows of the current line (none for a line not stored yet).
    void openCommissions();
    // Whether the current line has been stored.
    bool lineStored();
    db::Transaction& transaction() { return ibtTabela; }

protected:
    void FormShow() override;
    void FormClose() override;
    void openRecord() override;
    void openNavigationRow() override {}
    void qryTabelaBeforeInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaAfterDelete() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLines(const QVariant& locate);
    void readTotal();
    void showLineEditor();
    void commissionBeforePost();

    bool Bloqueia_Inclusao = false;
};
