#pragma once

#include "CadNfe_saidaU.h"
#include "ModalScript.h"
#include "WindowInput.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>

// Clicks a document's "Gera N.F.", works the NF-e editor it opens with `editor` (when given) and closes
// it; the key of the note the editor showed, 0 when none opened.
inline int notaPeloBotao(QAbstractButton* botao, const std::function<void(TFCadNfe_saida*)>& editor = {}) {
    int nota = 0;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadNfe_saida>(w);
        ASSERT_TRUE(e);
        nota = e->keyText().toInt();
        if (editor) editor(e);
        e->close();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    return nota;
}
