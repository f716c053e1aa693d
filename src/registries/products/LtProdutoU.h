#pragma once

#include "LtModeloU.h"

#include <QList>

class QAction;
class QMenu;

// The product catalogue: prices, margins, stock and its values at each price, the active/inactive
// selection with its legend, and the menu of product reports.
class TFLtProduto : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtProduto();

    // The text of "Sit." for a SITUACAO.
    static QString Situacao(const QString& situacao);

    // A report of the print menu: its caption and the class it opens.
    struct Relatorio {
        const char* legenda;
        const char* classe;
    };
    static const QList<Relatorio>& Relatorios();
    QMenu* PopupMenu_rel;
    QList<QAction*> acRelatorios; // in the order of Relatorios()

    void spImprimeClick();

protected:
    void FormShow() override;
    TFCadModelo* createEditor() override;

private:
    void updateReports();
};
