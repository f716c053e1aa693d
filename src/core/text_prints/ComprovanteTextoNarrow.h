#pragma once

#include "ComprovanteTextoComposer.h"

namespace comprovante_texto {

// The narrow receipts: thermal rolls drawn on a canvas and the 76 and 89 mm dot-matrix rolls, `largura`
// columns wide, written on exactly one of `raw` and `canvas`.
class Narrow : public Composer {
public:
    Narrow(const Dados& d, int largura, RawTextPrinter* raw, CanvasTextPrinter* canvas)
        : Composer(d, raw ? static_cast<TextPrinter&>(*raw) : *canvas), raw_(raw), canvas_(canvas),
          w_(largura) {}

    void compose();

private:
    // The base and title sizes, and an alignment width of `width` columns (the dot-matrix paper is set so
    // that its condensed widening gives about that width).
    void baseSize();
    void titleSize();
    void alignIn(int width, TextAlign align);
    void lines(const QList<Linha>& linhas);

    RawTextPrinter* raw_;
    CanvasTextPrinter* canvas_;
    int w_;
};

} // namespace comprovante_texto
