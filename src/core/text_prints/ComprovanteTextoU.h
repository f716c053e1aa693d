#pragma once

#include <QString>

#include <array>

// Text receipts of a sale, a service order or a budget: a short non-fiscal copy for the customer to
// sign, on a thermal roll (drawn through the printer driver) or a dot-matrix printer (raw text), shown
// in the dot-matrix preview first.

enum class DocumentoComprovante { Venda, OS, Orcamento };

enum class TipoComprovante { Termica76, Termica80, Termica82, Matricial76, Matricial89, Matricial80Colunas };

// One receipt kind as the print menus offer it.
struct MembroComprovante {
    TipoComprovante tipo;
    const char* caption; // menu entry
    const char* nome;    // name of the menu entry
    int largura;         // columns of the receipt
};

// The six kinds in menu order.
const std::array<MembroComprovante, 6>& membrosComprovante();
const MembroComprovante& membroComprovante(TipoComprovante tipo);

// Reads the document `numero` with its customer, payment condition, salesperson, vehicle and lines and
// the company row, composes the receipt and shows it in the preview. Returns whether it was printed or
// saved there. A document that does not exist is refused with a message (std::runtime_error); a
// failure while reading or writing shows no preview.
bool Imprime_Comprovante_Texto(DocumentoComprovante documento, int numero, TipoComprovante tipo);
