#pragma once

#include <QString>

// Program-wide values of the printed reports (the paper, Papel_Padrao, is in GlobaisU.h).

// "NP" while a trade-bill or promissory-note form prints; emptied at the start of every report.
inline QString Impressao_NP;

// Report e-mail: written by the print forms that offer e-mail, read and emptied by the preview.
inline QString Numero_Relatorio;
inline QString Assunto_Relatorio;
inline QString Email_Relatorio;
inline QString Cliente_Relatorio;

// PDF targets of the borderô and bank-slip prints: a file, or a folder ending in a separator.
inline QString Arquivo_PDF;
inline QString Tipo_Relatorio_Bordero; // "Bordero", "Interno" or "TermoAditivo"
inline int Cod_Bordero = 0;
