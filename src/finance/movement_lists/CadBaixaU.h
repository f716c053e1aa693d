#pragma once

#include "CadModeloU.h"

#include <functional>

class QPushButton;
namespace ui {
class DbGrid;
}

// The work list of service orders to settle: the user types order numbers, the database fills in each
// row's plate, customer, total and paid state, and BAIXA_OS settles one row or all on the program's date
// (an order without a movement is refused by name). The dataset is the
// whole table; the navigation walks its own rows. Each post, deletion and settlement is durable when it
// returns.
class TFCadBaixa : public TFCadModelo {
    Q_OBJECT
public:
    TFCadBaixa();
    static const EditorSpec& Spec();

    ui::DbEdit* edChOS;
    ui::DbGrid* grdBaixa;
    QPushButton* btnBaixarTodas;
    QPushButton* btnBaixarSomente;
    QPushButton* btnLimpar;

    void btnBaixarTodasClick();
    void btnBaixarSomenteClick();
    void btnLimparClick();

protected:
    void openRecord() override;
    void openNavigationRow() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaAfterDelete() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The typed number held by another row: the message, the number put back and the focus on it.
    bool numeroRepetido();
    // Re-reads the list, on the row `key` when it is still there.
    void atualizaLista(const QVariant& key);
    void baixa(int codigo, const QVariant& os);
    // The rights a settlement asks before it runs: this screen's and the movement editor's modify right.
    static const QList<Direito>& direitosBaixa();
    // One button's work on the window's transaction: committed when it returns, or undone whole; the list
    // is re-read either way.
    void umaAcao(const QVariant& key, const std::function<void()>& acao);
};
