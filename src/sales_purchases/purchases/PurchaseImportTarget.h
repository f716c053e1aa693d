#pragma once

#include "NfeTaxMapping.h"

#include <QList>

// What the import of a supplier's XML note needs of the open purchase: implemented by the purchase
// editor, whose header and line checks apply to what is written.
class PurchaseImportTarget {
public:
    virtual ~PurchaseImportTarget() = default;

    // The purchase's key; 0 before its first save.
    virtual int Codigo_Compra() = 0;
    // Writes the header columns and then one line per entry as one action: every post runs the editor's
    // checks and nothing is kept unless all went in. False after a refusal the editor showed; a database
    // error is thrown after everything was undone.
    virtual bool Grava_Importacao(const NfeColumns& header, const QList<NfeColumns>& lines) = 0;
};
