#pragma once

#include "ComprovanteTextoU.h"
#include "Money.h"
#include "TextPrinters.h"

#include <QList>
#include <QString>

// What a text receipt prints and the pieces its narrow and wide layouts share.

namespace comprovante_texto {

struct Linha {
    QString codigo;
    QString nome;
    QString unidade;
    QString qtd;
    db::Money preco, desconto, diversos, total;
};

struct Dados {
    DocumentoComprovante documento = DocumentoComprovante::Venda;
    int modoVenda = 0; // the sale's TIPO: 1 quote, 2 sale
    QString codigo;
    // company
    QString razaoSocial, empresaEndereco, empresaBairro, empresaCidade, empresaUf, empresaFone, empresaEmail,
        logo;
    // customer
    QString nome, fone, endereco, bairro, cidade, estado, cep, tipoPessoa, cpf, cgc, inscEst, inscMun, email;
    QString condPag;
    QString vendedor;
    // vehicle
    QString placa, fabricante, modelo, anoMod, km;
    db::Money vlTotal, vlTotalProd, vlTotalServ;
    QString validade;
    QString descricao; // the sale's short description, the order's observation, the budget's description
    QList<Linha> produtos;
    QList<Linha> servicos;
};

// "#0.00"
QString valor(db::Money v);
// "#,###,##0.00"
QString valorMilhar(db::Money v);

// Writes the receipt of `d` on `p`: the titles, totals and signature every layout prints.
class Composer {
protected:
    Composer(const Dados& d, TextPrinter& p) : d_(d), p_(p) {}

    bool venda() const { return d_.documento == DocumentoComprovante::Venda; }
    bool ordemServico() const { return d_.documento == DocumentoComprovante::OS; }

    // Texts are cut to their column; numbers never are.
    void line(const QString& text, int cut = -1) { p_.printAt(0, cut < 0 ? text : text.left(cut), true); }
    void empty() { p_.newLine(); }
    // Left out when it holds only its label.
    void lineUnless(const QString& text, const QString& onlyLabel, int cut) {
        if (text != onlyLabel) line(text, cut);
    }

    QString titulo(bool larga) const;
    QString confirmacao(bool larga) const;
    QString totalProdutos() const { return "Valor Total Produtos: " + valorMilhar(d_.vlTotalProd) + " R$"; }
    QString totalServicos() const { return "Valor Total Serviços: " + valorMilhar(d_.vlTotalServ) + " R$"; }
    QString totalDocumento() const;
    QString dataHora() const;
    void signature(int cut, bool lastLineEnds);

    const Dados& d_;
    TextPrinter& p_;
};

} // namespace comprovante_texto
