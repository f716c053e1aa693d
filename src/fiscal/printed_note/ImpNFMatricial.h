#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The dot-matrix page of one printed-note sheet (model 1): the values are read and formatted first into
// PaginaNF, then placed at the rows and columns of the pre-printed form (92 lines, no form feed) and shown
// in the dot-matrix preview.

struct PaginaNF {
    struct Produto {
        QString referencia, nome, cst, unidade, quantidade, unitario, total, icms;
    };
    struct Servico {
        QString codigo, nome, quantidade, unitario, total;
    };
    struct Fatura {
        QString numero, data, valor; // valor empty when 0
    };

    int linhasProduto = 0; // QTD_LINHA_AMBOS_PROD
    int linhasServico = 0; // QTD_LINHA_AMBOS_SERV

    bool saida = false;
    QString numNf; // six digits
    QString natureza, cfop;
    QString cliente, documento, dataEmissao;
    QString endereco, bairro, cep, dataSaida;
    QString cidade, inscMunicipal, fone, uf, inscEstadual, horaSaida;
    Fatura faturas[3];

    QList<Produto> produtos;
    QString totalProdutos, descontoProdutos; // empty when not above 0
    QList<Servico> servicos;
    QString totalServicos, descontoServicos, issRetidoServicos;

    QString baseIss, porcIss, valorIssRetido, valorIss, subTotalServ; // valorIssRetido empty when 0
    QString baseIcms, valorIcms, subTotalProd;
    QString frete, seguro, outras, totalNf;

    QString transportadora, fretePorConta, transpDocumento, transpEndereco, transpCidade, transpEstado,
        transpInscEstadual;
    QString quantidade, especie, marca, numero, pesoBruto, pesoLiquido;

    QStringList adicionais; // additional data, payment condition, ticked messages
    QStringList veiculos;
};

// Reads the sheet, its note and lines into the page (the note's message flags as saved).
PaginaNF Le_Pagina_NF(int folha);
// Writes the page into the open page file.
void Compoe_Pagina_NF(const PaginaNF& pagina);
// Model 1 prints the sheet and shows the preview; other models are refused with the program's message.
// True when the preview printed or saved the page.
bool Imprime_NF_Matricial(int modelo, int folha);
