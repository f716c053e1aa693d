/*
 * Runs the given SQL in a pick form and lets the number of rows decide the outcome: none warns,
 * one is taken directly, more open the form modally. The outcome goes back both as the return
 * value and in Resultado_Pesquisa. Pesquisa_Campo_Vazio silences the single-row notice, and both
 * the normal end and the catch block set it back to false.
 */
#include "PesquisaU.h"

#include "FiltroU.h"
#include "GeralU.h"
#include "GlobaisU.h"

#include <memory>

QVariant Pesquisa_Registro(const QString& sql, const QString& columns, const QString& keyField,
                           const QString& lookupField, const QString& caption) {
    auto* form = createForm<TFFiltro>(nullptr);
    QVariant result = 0;
    try {
        form->qryFiltro.setSQL(sql);
        form->qryFiltro.Open();
        const int rows = form->qryFiltro.RecordCount();
        if (rows == 0) {
            Mensagem("Nenhum registro localizado!!!", MessageKind::Alerta);
            result = 0;
            Resultado_Pesquisa = 0;
        } else if (rows == 1) {
            if (!Pesquisa_Campo_Vazio)
                Mensagem(
                    "Registro já selecionado, para selecionar outro registro limpe o atual clicando no botão "
                    "limpar (seta esquerda) e depois clique no botão pesquisar (seta para baixo)!!!",
                    MessageKind::Alerta);
            result = form->qryFiltro.FieldByName(keyField).Value();
            Resultado_Pesquisa = result;
        } else {
            form->setLookupField(lookupField);
            form->setColumns(columns.split(';', Qt::SkipEmptyParts));
            form->keyField = keyField;
            Resultado_Pesquisa = keyField;
            form->setWindowTitle(Nome_Sistema_Curto + " - " + caption);
            // Closed any way but OK (Cancela, Esc, the window's close button): nothing chosen.
            const bool chosen = form->ShowModal() == QDialog::Accepted;
            result = chosen ? Resultado_Pesquisa : QVariant(0);
            Resultado_Pesquisa = result;
        }
    } catch (...) {
        // The rethrow skips the normal end below, so the flag, the query and the form are put in
        // order here first.
        Pesquisa_Campo_Vazio = false;
        form->qryFiltro.Close();
        form->deleteLater();
        throw;
    }
    // An invalid value and the text "0" both become the integer 0, so a caller has one value to
    // test for nothing chosen.
    if (!result.isValid() || result.toString() == "0") result = 0;
    Pesquisa_Campo_Vazio = false;
    form->qryFiltro.Close();
    if (form->isVisible() || !form->ShownModal()) form->deleteLater();
    return result;
}
