#pragma once

#include "CadLinhasNFU.h"

// The printed note's service lines, copied from the service orders it bills.
class TFCadServNF : public TFCadLinhasNF {
    Q_OBJECT
public:
    TFCadServNF();
    static const EditorSpec& Spec();
};
