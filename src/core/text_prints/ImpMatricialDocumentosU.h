#pragma once

#include "Money.h"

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

// A bank slip filled into the pre-printed form of bank 104 or 341; any other bank is refused with
// Banco_Nao_Disponivel_Boleto and nothing is printed.
bool Imprime_Boleto_Matricial(int boleto, int banco);
extern const QString Banco_Nao_Disponivel_Boleto;
// The slip's instruction line: the fine and the daily interest on the value, either, both or none.
QString instrucaoBoletoMatricial(db::Money valor, db::Money porcMulta, db::Money porcJuro);

// The two header lines of COMENTARIO_ORC: the texts before and after the first "#13"; a text without
// "#13" is the second line, whole.
struct ComentarioOrcamento {
    QString linhaA;
    QString linhaB;
};
ComentarioOrcamento comentarioOrcamento(const QString& comentario);
