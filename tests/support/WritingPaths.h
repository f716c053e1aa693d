#pragma once

#include "ModalScript.h"
#include "ScriptedPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <functional>
#include <vector>

// The paths of an editor that write its document (buttons, keys, dialogs), run as a user runs them: on a
// view-only document each is refused with the modify right's message before any window opens or any row
// changes; with every right each that shows a window shows it (the window is closed at once).
namespace writing_paths {

inline const QString kSemAlteracao = "Usuário sem acesso de \"Alteração\" nesta tela!";

inline void clica(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

template <class Editor> struct Caminho {
    const char* nome;
    int documento;
    std::function<void(Editor*)> faz;
    bool abreJanela = true; // with every right the path shows a window
};

// `direitos(view, insert, modify, delete)` sets the group's rights on the editor's screen; `abre` opens
// the editor on a document; `linhas` reads every row the paths could write.
template <class Editor>
void percorre(
    ScriptedPrompter& prompter,
    const std::function<void(const QString&, const QString&, const QString&, const QString&)>& direitos,
    const std::function<Editor*(int)>& abre, const std::function<QStringList()>& linhas,
    const std::vector<Caminho<Editor>>& caminhos) {
    direitos("X", "", "", "");
    const QStringList antes = linhas();
    for (const auto& c : caminhos) {
        SCOPED_TRACE(c.nome);
        Editor* f = abre(c.documento);
        {
            ModalScript nenhuma;
            prompter.expect(kSemAlteracao);
            c.faz(f);
            EXPECT_EQ(prompter.pending(), 0);
        }
        delete f;
    }
    EXPECT_EQ(linhas(), antes);

    direitos("X", "X", "X", "X");
    for (const auto& c : caminhos) {
        if (!c.abreJanela) continue;
        SCOPED_TRACE(c.nome);
        Editor* f = abre(c.documento);
        ModalScript janela;
        janela.then([](QDialog* w) { w->reject(); });
        c.faz(f);
        delete f;
    }
}

} // namespace writing_paths
