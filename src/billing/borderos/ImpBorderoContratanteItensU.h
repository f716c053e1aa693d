#pragma once

#include "ImpBorderoBaseU.h"

#include <QList>

// The client's list of the borderô's titles ("Borderô"), landscape: cheques with their bank (carteira
// "C") or trade bills without it ("D"), the totals, place and date and the signatures.
class TFImpBorderoContratante_itens : public TFImpBorderoBase {
    Q_OBJECT
public:
    explicit TFImpBorderoContratante_itens(QWidget* parent = nullptr);

protected:
    void preparado() override;

private:
    // The header titles and fields of each column set.
    QList<report::ReportItem*> cheques_;
    QList<report::ReportItem*> duplicatas_;
};
