#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class TForm;
struct TListaEstado;
namespace db {
class Query;
}

// What an editor hands back to its opener once it has closed.
struct EditorResult {
    bool shown = false;    // the editor was shown (not refused by the rights check)
    QVariant savedKey = 0; // Chave_Salva: the key of the record saved or shown at closing, 0 for none
    bool changed = false;  // Registro_Alterado was set: the opener's rows may have changed
};

// How an opener (a list, a lookup field, a document) opens a record editor: the fields it writes before
// the modal show and the fields it reads after it. Everything goes through the editor's Qt properties, so
// an opener that knows the editor only by its class name in the form registry opens it the same way.
struct EditorRequest {
    bool inclusao = false;               // Inclusao: open a new record
    QVariant key;                        // Cod_Registro: the record to open (ignored with inclusao)
    db::Query* navigationRows = nullptr; // Qry_Navegacao: the rows the navigation buttons walk
    QString navigationKeyColumn;         // the column of navigationRows holding the editor's key
    bool navigateOwnRecord = false;      // navigation over the editor's own record (a lookup's opening)
    TListaEstado* listState = nullptr;   // Estado_Lista: the opening list's flags
    bool showNavigation = true;          // false hides the navigation buttons
    std::function<void(TForm*)> prepare; // prefills the editor before it is shown

    // Writes the request into an editor created by the caller, shows it modally and reads its result.
    // A refused editor is discarded and reported as not shown.
    EditorResult open(TForm* editor) const;
    // The same for an editor created from the form registry by class name, opened from `abridora`; not
    // shown when the class is not registered.
    EditorResult open(const QString& className, TForm* abridora) const;
};
