#pragma once

// The main window's title stack (Pilha_Titulos, kept in PrincipalU.h: "Principal" at the bottom, the caption
// of each open list above it) and the hook through which the lists show a title.
#include "PrincipalU.h"

#include <QString>

#include <functional>

// Set by the main window: shows a text in its title label (lblTitulo), its panel pnPrincipal only while the
// text is "Principal". Without a main window nothing is shown.
inline std::function<void(const QString& titulo)> Mostra_Titulo;

inline void Mostra_Titulo_Atual(const QString& titulo) {
    if (Mostra_Titulo) Mostra_Titulo(titulo);
}

// Shows the last entry of the stack.
inline void Mostra_Ultimo_Titulo() {
    Mostra_Titulo_Atual(Pilha_Titulos.isEmpty() ? QStringLiteral("Principal") : Pilha_Titulos.last());
}
