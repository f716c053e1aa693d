/*
 * Carries an opener's request into a record editor, shows it modally and collects what it leaves
 * behind. Fields are written before the show and Chave_Salva is read after it, while
 * Registro_Alterado is a shared flag cleared just before. The overload by class name creates the
 * editor through FormRegistry and then follows the same path.
 */
#include "EditorRequest.h"

#include "CadModeloU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"

#include <QPointer>
#include <stdexcept>

namespace {

// An opener field the editor does not declare is a programming error, never a silent dynamic property.
void writeField(TForm* editor, const char* name, const QVariant& value) {
    // Without this test, setProperty would quietly create a dynamic property for a misspelt name.
    if (editor->metaObject()->indexOfProperty(name) < 0)
        throw std::logic_error(QString("A janela %1 não tem o campo %2.")
                                   .arg(editor->metaObject()->className(), name)
                                   .toStdString());
    editor->setProperty(name, value);
}

} // namespace

EditorResult EditorRequest::open(TForm* editor) const {
    EditorResult result;
    if (!editor) return result;
    if (editor->Refused()) {
        Abre_Form(editor, 2); // discards it
        return result;
    }
    try {
        writeField(editor, "Inclusao", inclusao);
        if (!inclusao) writeField(editor, "Cod_Registro", key);
        if (navigationRows) writeField(editor, "Qry_Navegacao", QVariant::fromValue(navigationRows));
        // Comes after navigationRows is written, so it wins when both are set.
        if (navigateOwnRecord)
            if (auto* e = qobject_cast<TFCadModelo*>(editor)) e->Qry_Navegacao = &e->qryTabela;
        if (!navigationKeyColumn.isEmpty()) writeField(editor, "navigationKeyField", navigationKeyColumn);
        if (listState) writeField(editor, "Estado_Lista", QVariant::fromValue(listState));
        if (!showNavigation)
            if (auto* panel = editor->findChild<QWidget*>("PanelBtn1")) panel->hide();
        if (prepare) prepare(editor);
    } catch (...) {
        // never shown: nothing to read back
        editor->deleteLater();
        throw;
    }

    // Clears a 1 left by an earlier editor, which would otherwise be reported as this one's
    // change.
    Registro_Alterado = 0;
    // The editor may be destroyed during its modal loop; the guard then turns null and its
    // properties are not read.
    QPointer<TForm> guard(editor);
    if (!Abre_Form(editor, 2) || !guard) return result;
    // The editor is released only once the opener's handler has returned.
    result.shown = true;
    const QVariant saved = editor->property("Chave_Salva");
    result.savedKey = saved.isValid() ? saved : QVariant(0);
    result.changed = Registro_Alterado == 1;
    return result;
}

EditorResult EditorRequest::open(const QString& className, TForm* abridora) const {
    TForm* editor = FormRegistry::create(className, abridora);
    if (!editor) return {};
    return open(editor);
}
