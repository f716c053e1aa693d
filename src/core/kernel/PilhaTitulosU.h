#pragma once

// The main window's title stack and the hook through which the lists show a title.
#include <QString>
#include <QStringList>

#include <functional>

// The window-title stack: list windows push and pop their captions; "Principal" at the bottom.
inline QStringList Pilha_Titulos{QStringLiteral("Principal")};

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
