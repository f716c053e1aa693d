#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

class Gera_Titulo_Origem;
class QToolButton;

// The sale quotes (mode 1) or the consolidated sales (mode 2), never both, newest first: the paid and
// courtesy selections with their colours and legend, the sale editor opened in the list's mode, the
// deletion of a sale with its lines and movement, the titles made from a sale ("Gera Faturamento") and
// the receivable sales.
class TFLtVenda : public TFLtModelo {
    Q_OBJECT
    Q_PROPERTY(int Modo_Venda MEMBER Modo_Venda)
public:
    static const ListSpec& Spec();
    TFLtVenda();

    // The number of the list's mode (1 quotes, 2 consolidated sales), the menu's Modo_Lista_Venda when
    // the list was made.
    int Modo_Venda = 2;

    static const QString kVendaRecebida;
    static const QString kVendaNaoRecebida;
    static const QString kVendaCortesia;

    // The colours of a row: a received sale blue on light 3-D, one not received red; a courtesy blue on
    // aqua whatever its payment; a quote the grid's own. The selected row filled red (sale not received)
    // or blue, white text.
    static std::optional<list_widgets::ListGridModel::RowColours>
    Cores_Linha(const QString& pag, int tipo, bool cortesia, bool selecionada);

    QToolButton* sbVendasReceber;   // "Vendas à Receber"
    QToolButton* sb_rec_dup_boleto; // "Gera Faturamento"
    Gera_Titulo_Origem* Titulos;

    void spImprimeClick();
    void sbVendasReceberClick();

protected:
    void spExcluirClick() override;
    void FormShow() override;
    void FormClose() override;
    TFCadModelo* createEditor() override;

private:
    QString titulo() const;

    QString modo_;
    void atualizaBotoes();
};
