#pragma once

#include <QCoreApplication>
#include <QProgressBar>

// A routine's walk shown on a bar: position 0 starts a walk of `total` rows at 1, then 1, 2, 3 ...;
// pending window messages are processed at each step.
inline void Avanca_Barra(QProgressBar* barra, int posicao, int total) {
    if (posicao == 0) {
        barra->setRange(1, total > 0 ? total : 1);
        barra->setValue(1);
    } else {
        barra->setValue(posicao);
    }
    QCoreApplication::processEvents();
}
