#pragma once

#include <QString>

// The notice of a lookup or filter search that found nothing, naming the field's label: an editor's
// lookup points at its filter button "(seta para baixo)", a pick window's at its "(filtro)" button.
void Aviso_Nao_Localizado(const QString& label, bool pickWindow);
