#pragma once

#include <QList>
#include <QString>
#include <QVariant>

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

// The list print request: filled by a list's "Imprime Listagem" right before the preview, copied by
// the grid print when it opens. No slot limit: every visible column and every parameter is kept.
struct ListagemGridParametro {
    QString nome;
    QString tipo; // "1" integer, "2" date, "3" text, "4" date and time
    QVariant valor;
};

struct ListagemGridColuna {
    QString titulo;  // the field's display label
    QString campo;   // the field name in the statement
    int largura = 0; // the grid column's width in pixels
    QString formato; // display format of a decimal column, else empty
};

struct ListagemGrid {
    QString titulo;
    QString sql;
    QList<ListagemGridParametro> parametros;
    QList<ListagemGridColuna> colunas;

    void clear() { *this = ListagemGrid{}; }
};

inline ListagemGrid Dados_Listagem_Grid;
