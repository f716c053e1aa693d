#pragma once

#include "ComprovanteTextoComposer.h"

namespace comprovante_texto {

// The wide receipt: 80 columns on a dot-matrix printer, with the company's logo, the customer's fiscal
// data and every column of the lines.
class Wide : public Composer {
public:
    Wide(const Dados& d, RawTextPrinter& raw) : Composer(d, raw), raw_(raw) {}

    void compose();

private:
    void products();
    void services();

    RawTextPrinter& raw_;
};

} // namespace comprovante_texto
