#pragma once

#include "CadModeloU.h"
#include "SelecaoItensU.h"

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
namespace ui {
class DbGrid;
}

// Base of the windows holding one kind of line of a service order (parts, services): the lines in a grid
// with the order's totals below. "Novo" and "Editar" open the derived window's line editor on the grid's
// row (lines are inserted there and by "Listagem" only); "Listagem" appends the items picked in the
// derived window's picker. Every post goes through the derived window's line rules and is committed at
// once; the lines and the totals are read back after it.
class OrderLinesWindow : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_OS MEMBER Cod_OS)
public:
    int Cod_OS = 0;

    ui::DbGrid* Grade = nullptr;
    QFrame* pnInferior;
    QPushButton* sbListagemProd;
    db::Query qryTotal;

    void acIncluirExecute() override;
    void acEditarExecute() override;
    void sbListagemProdClick();

    // Posts the line being edited through the rules; false when refused (the message was shown). A line
    // changed or deleted on another workstation since it was read is not written: the edit is dropped and
    // the lines are read again.
    bool postLine();
    // That refusal, for a line changed (`alterada`) or deleted elsewhere.
    static QString linhaAlterada(bool alterada);
    // A new row for the line editor ("Salvar" on a new line goes on to the next one).
    virtual void appendLine();
    db::Transaction& transaction() { return ibtTabela; }

protected:
    // `totalSql` reads the totals shown below the grid (parameter COD, the order).
    OrderLinesWindow(const EditorSpec& spec, const QString& totalSql, const QString& listagemHint);

    // The picker of "Listagem" with its set-up; `keyColumn` is the line column holding a picked key.
    virtual SelecaoItens picker() = 0;
    virtual QString keyColumn() const = 0;
    // Fills the row appended for a picked item (quantity 1 is already set).
    virtual void fillPicked(qint64 key) = 0;
    virtual void showLineEditor() = 0;
    virtual void readTotal() = 0;
    // The line rules' checks before a row is inserted (an NF-e refuses).
    virtual void checkInsert() = 0;
    // A key of the grid the derived window handles (Insert, Delete and Ctrl+L are the base's).
    virtual bool gridKey(int) { return false; }

    // The bar below the grid, and a read-only bold total added to it.
    QHBoxLayout* barra() const { return bottom_; }
    QLineEdit* addTotal(const QString& caption, const char* name);

    void FormShow() override;
    void FormClose() override;
    void openRecord() override;
    void openNavigationRow() override {}
    void qryTabelaBeforeInsert() override;
    void qryTabelaAfterDelete() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void openLines(const QVariant& locate);
    QVariant currentLine();

private:
    // Lifts the insert guard while `action` runs.
    void allowingInsert(const std::function<void()>& action);

    QHBoxLayout* bottom_;
    bool Bloqueia_Inclusao = false;
};
