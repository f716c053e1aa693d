#pragma once

#include "CadLinhasNFU.h"

// The printed note's product lines, copied from the service orders and sales it bills.
class TFCadProdNF : public TFCadLinhasNF {
    Q_OBJECT
public:
    TFCadProdNF();
    static const EditorSpec& Spec();
};
