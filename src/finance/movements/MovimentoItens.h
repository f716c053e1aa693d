#pragma once

#include "EntregaMovimento.h"
#include "ItemMovimentoTrava.h"
#include "Money.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QObject>
#include <QVariant>

#include <optional>

class QPushButton;
class QTabWidget;
class QWidget;
class TFCadMovimento;
namespace ui {
class DbGrid;
}

// The movement editor's page "Itens da Mov.": the installment's items over the chart of accounts, edited in
// the items dialog. A saved item is committed with its change note and the installment's total read again.
class MovimentoItens : public QObject {
    Q_OBJECT
public:
    explicit MovimentoItens(TFCadMovimento& editor);

    // Builds the page as the editor's first tab.
    void monta(QTabWidget* pcPrincipal);

    db::Query qryItensMov;
    db::UpdateSql upItensMov;

    QWidget* tsItens = nullptr;
    ui::DbGrid* grdItens = nullptr;
    QPushButton* spIncluiItens = nullptr;
    QPushButton* spEditaItens = nullptr;
    QPushButton* spExcluiItens = nullptr;
    QPushButton* pnInserirValor = nullptr; // covers the items while the total is not above 0

    void spIncluiItensClick();
    void spEditaItensClick();
    void spExcluiItensClick();
    // Posts the pending item through the rules; false when one refused it.
    bool Grava_Item();
    // Opens the items dialog on the pending item, then the items again.
    void editaItem();
    // The rules of an item that need no other row (a value above zero, an account); false after the
    // message.
    bool itemValido(const QVariant& conta, std::optional<db::Money> valor);
    // The items dialog on a hand-off's item not yet written, with `valor` and account `conta` (0: none):
    // "Salvar" checks it and closes, writing nothing. Empty when closed without an item.
    std::optional<entrega_movimento::Item> itemDaEntrega(int conta, db::Money valor);
    // The installment's items, on `posicionar` when given; a pending item is dropped.
    void abreItens(const QVariant& posicionar = {});

private:
    void itemAntesGravar();
    void itemDepoisGravar();

    TFCadMovimento& editor_;
    // Edit state of the item change log: the whole value and account when the edit began.
    bool itemAlterando_ = false;
    db::Money itemValor_;
    QVariant itemConta_;
    // What the pending post holds under lock, whether it took the locks (so a failure lets them go) and
    // whether it was refused for a deletion meanwhile.
    movimento::TravaItem trava_;
    bool travado_ = false;
    bool itemExcluido_ = false;
};
