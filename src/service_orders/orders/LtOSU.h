#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

class Gera_Titulo_Origem;
class QToolButton;

// "Listagem de Ordens de Serviço": the orders with their customer and vehicle, newest first, with the six
// status selections, the row colours and their legend, the deletion of an order with what hangs on it, the
// titles made from an order ("Gera Faturamento") and the open and receivable order lists.
class TFLtOS : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtOS();

    static const QString Juncao; // customer and vehicle of the order, the fixed condition of every selection

    // The colours of a row: closed grey, open white; PAG "N" red text, "S" blue; a courtesy aqua (blue text
    // when closed, red when open); the selected row filled blue (received) or red (not received), white text.
    static list_widgets::ListGridModel::RowColours Cores_Linha(bool fechada, const QString& pag,
                                                               bool cortesia, bool selecionada);

    // The list's deletion of an order: the order's own deletion (NF-e, group "A", every question about its
    // lines, check list and movement first), "Tem certeza que deseja excluir?", then one transaction. True
    // when the order was deleted.
    static bool Exclui_OS(TForm* janela, int codigo);
    // The order editor a list opens, set up so the list is read again only when the editor saved, inserted
    // or deleted something (closing it untouched leaves the list as it was).
    static TFCadModelo* Editor_OS(TFLtModelo& lista, TFCadModelo* editor);

    QToolButton* SpOspendente;      // "O.S em Aberto"
    QToolButton* SpOsareceber;      // "O.S à Receber"
    QToolButton* sb_rec_dup_boleto; // "Gera Faturamento"
    Gera_Titulo_Origem* Titulos;

    void spImprimeClick();
    void SpOspendenteClick();
    void SpOsareceberClick();

protected:
    void spExcluirClick() override;
    void FormShow() override;
    TFCadModelo* createEditor() override;

private:
    void atualizaBotoes();
};
