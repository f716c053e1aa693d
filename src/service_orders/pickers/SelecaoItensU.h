#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TForm;

// One exchange with a multi-select picker (TFSelecProduto, TFSelecServico) by a document's lines: the
// keys the document holds go into Lista_Selecionados in line order, the picker is shown modally, and only
// when it closes with OK each key ticked there and not held yet is handed to `append`, in the order
// ticked. Unticking a held key removes nothing. The list is emptied again at the end.
struct SelecaoItens {
    QString picker;                         // class name in the form registry
    TForm* abridora = nullptr;              // the document's editor, whose rights the picker takes
    std::function<void(TForm*)> prepare;    // writes the picker's fields
    QStringList held;                       // keys of the document's lines, in line order
    std::function<void(qint64 key)> append; // appends and posts one line with the document's defaults
};

// False when the picker is not registered or was not closed with OK (nothing appended). A refused line
// stops the appending (its message has been shown) and the error goes on to the caller.
bool Seleciona_Itens(const SelecaoItens& selecao);
