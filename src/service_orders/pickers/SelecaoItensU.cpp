/*
 * Lends the global mark list to one modal picker, then hands the newly ticked keys back to the
 * document.
 */
#include "SelecaoItensU.h"

#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "TFormU.h"

bool Seleciona_Itens(const SelecaoItens& selecao) {
    Lista_Selecionados.clear();
    for (const QString& key : selecao.held)
        if (!Lista_Selecionados.contains(key)) Lista_Selecionados << key;
    // Its destructor empties the list on every way out, including an exception thrown by append,
    // so no mark reaches the next picker.
    struct Release {
        ~Release() { Lista_Selecionados.clear(); }
    } release;
    TForm* picker = FormRegistry::create(selecao.picker, selecao.abridora, selecao.prepare);
    if (!picker) return false;
    const bool ok = Abre_Form(picker, 2) && picker->result() == QDialog::Accepted;
    const QStringList chosen = Lista_Selecionados;
    if (!ok) return false;
    for (const QString& key : chosen)
        if (!selecao.held.contains(key)) selecao.append(key.toLongLong());
    return true;
}
