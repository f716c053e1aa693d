/*
 * Words the refusal for a document with an NF-e, e.g. "Inclusão não permitida" and so on for
 * "Venda"; the last branch covers deletion.
 */
#include "DocumentNFe.h"

QString Recusa_Com_NFe(MudancaComNFe mudanca, const QString& documento) {
    const QString operacao = mudanca == MudancaComNFe::Edicao     ? QStringLiteral("Edição")
                             : mudanca == MudancaComNFe::Inclusao ? QStringLiteral("Inclusão")
                                                                  : QStringLiteral("Exclusão");
    return operacao + " não permitida pois já existe uma NFe gerada para esta " + documento + "!!!";
}
