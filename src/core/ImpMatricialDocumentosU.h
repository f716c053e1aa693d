#pragma once

#include <QString>

// Dot-matrix pages of service orders, budgets and sales, composed on the frame of ImpMatricialU and
// shown in the dot-matrix preview. Each returns whether the page was printed or saved there.

// The service order with its parts, its services or both ("ORDEM DE SERVICO").
bool Imprime_OS_Matricial(int numero, bool comPecas, bool comServicos);
// The check-in sheet ("O.S. SEM PECAS E SERVICOS") with twenty ruled rows to fill in by hand.
bool Imprime_OS_Entrada_Matricial(int numero);
// The budget; printed all in bold when Orcamento_Negrito is "0".
bool Imprime_Orcamento_Matricial(int numero);
// The sale with its condensed item table; the authorisation block only when asked.
bool Imprime_Venda_Matricial(int numero, bool imprimeAutorizacao);

// The two header lines of COMENTARIO_ORC: the texts before and after the first "#13"; a text without
// "#13" is the second line, whole.
struct ComentarioOrcamento {
    QString linhaA;
    QString linhaB;
};
ComentarioOrcamento comentarioOrcamento(const QString& comentario);
