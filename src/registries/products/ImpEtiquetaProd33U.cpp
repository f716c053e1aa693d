/*
 * Passes the base label report an A4 sheet description with narrower label lines.
 */
#include "ImpEtiquetaProd33U.h"

TFImpEtiquetaProd33::TFImpEtiquetaProd33()
    : TFImpEtiquetaProd(Folha{"Etiqueta para Produtos (tipo A4 33 etiquetas)", report::Paper::A4, 210.0,
                              297.0, 8.8, 7.2, 7.7, 13.8, 19.6, 61.6, 28.0}) {}
