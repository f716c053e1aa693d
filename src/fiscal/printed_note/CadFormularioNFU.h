#pragma once

#include "CadModeloU.h"

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
namespace ui {
class DbCurrencyEdit;
class DbEdit;
class DbGrid;
class DbIntegerEdit;
class DbRadioGroup;
} // namespace ui

// The sheets of one printed note, walked one by one: numbers corrected by an administrator while
// unprinted, additional data and extra charges, cancellation, and the print of the current sheet.
// Sheets are created by the line windows, never here.
class TFCadFormularioNF : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Nota MEMBER Cod_Nota)
    Q_PROPERTY(QString Tipo_Nota MEMBER Tipo_Nota)
public:
    TFCadFormularioNF();
    static const EditorSpec& Spec();

    QVariant Cod_Nota;
    QString Tipo_Nota;

    // Prints a sheet (model 1 to 3, the sheet's key); true when its preview reported the page as output.
    // The dot-matrix print unless replaced; nothing prints while unset.
    std::function<bool(int modelo, int folha)> Imprime_NF_Matricial;

    ui::DbGrid* grdFormularios;
    ui::DbIntegerEdit* edNumNF;
    ui::DbIntegerEdit* edNumForm;
    ui::DbRadioGroup* rgImpressa;
    ui::DbRadioGroup* rgCancelada;
    ui::DbEdit* edMotivo;
    ui::DbEdit* edDadosAdicionais;
    QGroupBox* pnDespesas;
    ui::DbCurrencyEdit* edFrete;
    ui::DbCurrencyEdit* edSeguro;
    ui::DbCurrencyEdit* edOutras;
    QGroupBox* pnProdutos;
    QGroupBox* pnServicos;
    QLabel* lbQtdProdutos;
    QLabel* lbQtdServicos;
    ui::DbGrid* grdProdutos;
    ui::DbGrid* grdServicos;
    QPushButton* spImprimir;
    QMenu* pmImprimir;
    QAction* acImprimirAtual;
    QAction* acImprimirTodas;

    void spImprimirClick();
    void acImprimirAtualExecute();

protected:
    void openRecord() override;
    void openNavigationRow() override {} // the sheets are walked in place
    // A cancellation is taken back only while no later sheet of the note was printed.
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;

private:
    void folhaMostrada();
    void leLinhas(db::Query& q, QLabel* contador, const QString& sql);
    void aplicaEstado();
    void canceladaAlterada();
    // The sheets read again, on this one.
    void releFolha(int folha);

    db::Query qryProdutos;
    db::Query qryServicos;
};
