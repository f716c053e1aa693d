#pragma once

#include "LtModeloU.h"

#include <QDate>

class QLineEdit;
class QToolButton;

// What a history read from a database procedure declares: the list (the procedure call in its FROM part,
// its columns), the procedure's key parameter and the catalogue the user picks the item from.
struct ProcedureHistorySpec {
    ListSpec list;
    QString codeParam;   // the procedure's item parameter ("Cod_Prod")
    QString table;       // the catalogue table ("TBL_PRODUTO")
    QString nameLabel;   // caption of the name edit ("Produto: ")
    QString searchHead;  // the search's select and FROM lines, alias P, up to its WHERE
    QString pickColumns; // pick-list columns ("Ref;Nome;Categoria")
    QString pickCaption; // pick-list caption ("Produtos Selecionados")
};

// The document lines of one catalogue item over the whole period, read from the item's history procedure.
// The item is chosen by reference or by name (a locked opener's item cannot be changed); the record buttons
// and the sums are hidden.
class ProcedureHistoryList : public TFLtModelo {
    Q_OBJECT
public:
    explicit ProcedureHistoryList(const ProcedureHistorySpec& spec);

    QLineEdit* edRef;
    QToolButton* sbRef;
    QLineEdit* edNome;
    QToolButton* sbNome;

    // The item shown (the hidden code box); 0 closes the list.
    int codigo() const { return codigo_; }
    void setCodigo(int codigo);

    void sbRefClick();
    void sbNomeClick();

    // The period the history covers: the zero date to 30/12/2050.
    static QDate dataInicial();
    static QDate dataFinal();

protected:
    // The item the opener fixed (Cod_Produto, Cod_Servico); 0 lets the user choose.
    virtual int itemFixo() const = 0;

    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(QLineEdit* edit, const QString& column, const QString& lookupField);

    ProcedureHistorySpec spec_;
    int codigo_ = 0;
    bool searching_ = false;
};
