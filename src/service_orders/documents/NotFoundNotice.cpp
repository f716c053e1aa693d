/*
 * Builds a warning around the field's label, which appears four times in it, and shows it through
 * Mensagem; only the words pointing at the filter button depend on pickWindow.
 */
#include "NotFoundNotice.h"

#include "GeralU.h"

void Aviso_Nao_Localizado(const QString& label, bool pickWindow) {
    const QString button =
        pickWindow ? " já cadastrado(a) clique no botão (filtro) ao lado do campo "
                   : " já cadastrado(a) clique no botão filtro (seta para baixo) ao lado do campo ";
    Mensagem(label + " não encontrado(a)!!! Para selecionar um(a) " + label + button + label +
                 " !!!\rVerifique também se possui algum(a) " + label + " já cadastrado(a) !!!",
             MessageKind::Alerta);
}
