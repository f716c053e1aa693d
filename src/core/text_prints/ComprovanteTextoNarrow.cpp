/*
 * Lays out the narrow receipt from top to bottom on a dot-matrix or canvas printer. compose writes
 * the company, title, customer and, outside sales, the vehicle, then splits: a sale ends after its
 * products, total and signature, while orders and budgets go on to services and a summary. Size
 * and alignment are state of the printer that stays in force until changed, so a block that alters
 * them puts the base back afterwards.
 */
#include "ComprovanteTextoNarrow.h"

namespace comprovante_texto {

// Exactly one of the two pointers is set, and it names the same printer as p_. Bold is set here
// alone, so on the canvas the title keeps it.
void Narrow::baseSize() {
    if (canvas_) {
        canvas_->fontSize = 8;
        canvas_->bold = true;
    } else {
        raw_->size = RawTextPrinter::Size::Condensed;
    }
}

void Narrow::titleSize() {
    if (canvas_)
        canvas_->fontSize = 12;
    else
        raw_->size = RawTextPrinter::Size::LargeCondensed;
}

// Integer rounding: 40 on the dot-matrix gives 23520 + 500 over 1000, so 24 columns; the canvas
// takes the width as it is.
void Narrow::alignIn(int width, TextAlign align) {
    // round(width x 0.588): condensed 1.7 then brings 40 to 41, 48 to 48 and 8 to 8.
    p_.columns = canvas_ ? width : int((qint64(width) * 588 + 500) / 1000);
    p_.align = align;
}

void Narrow::lines(const QList<Linha>& linhas) {
    for (const Linha& l : linhas) {
        p_.printAt(0, l.codigo);
        // The name stops one column short of the quantity: at 40 columns it gets 21 characters
        // from column 6, and the quantity starts at 28.
        p_.printAt(6, l.nome.left(w_ - 19));
        p_.printAt(w_ - 12, l.qtd);
        // Only the total is right-aligned, in the last 8 columns; the full width must be back
        // before the next line's code is printed.
        alignIn(8, TextAlign::Right);
        p_.printAt(w_ - 8, valorMilhar(l.total), true);
        alignIn(w_, TextAlign::Left);
    }
}

void Narrow::compose() {
    const int W = w_;
    baseSize();
    alignIn(W, TextAlign::Left);
    empty();
    line(d_.razaoSocial, W);
    line(d_.empresaEndereco + " " + d_.empresaBairro, W);
    line(d_.empresaCidade + " - " + d_.empresaUf + " Fone:" + d_.empresaFone, W);
    line("e-mail: " + d_.empresaEmail, W);
    empty();
    alignIn(W, TextAlign::Center);
    line("*** Não é documento fiscal ***");
    alignIn(W, TextAlign::Left);
    empty();
    titleSize();
    const QString title = titulo(false);
    if (!title.isEmpty()) line(title);
    baseSize();
    empty();
    alignIn(W, TextAlign::Right);
    line(dataHora());
    line("Vendedor: " + d_.vendedor, W);
    p_.printChars(0, '-', W, true);
    p_.printChars(0, '-', W, true);
    alignIn(W, TextAlign::Left);
    line("A/c de " + d_.nome, W);
    lineUnless("Fone:" + d_.fone, "Fone:", W);
    lineUnless("End.:" + d_.endereco, "End.:", W);
    // With district, city and state all empty the text is exactly "Bairro: / -", so the line is
    // left out; one filled part is enough to print it.
    lineUnless("Bairro:" + d_.bairro + " / " + d_.cidade + "-" + d_.estado, "Bairro: / -", W);
    lineUnless("e-mail:" + d_.email, "e-mail:", W);
    empty();
    if (!venda()) {
        const std::pair<QString, QString> veiculo[] = {{"Placa: ", d_.placa},
                                                       {"Fabricante: ", d_.fabricante},
                                                       {"Modelo: ", d_.modelo},
                                                       {"Ano/Mod: ", d_.anoMod},
                                                       {"Km: ", d_.km}};
        for (const auto& [label, value] : veiculo)
            if (!value.isEmpty()) line(label + value, W);
        empty();
    }
    p_.printChars(0, '-', W, true);
    line("Relação de Produtos");
    empty();
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Produto");
    p_.printAt(W - 12, "|Qtd");
    p_.printAt(W - 8, "|V.total", true);
    lines(d_.produtos);

    // Sales leave the method in this branch, so the services part is not printed for them and the
    // budget wording of totalDocumento does not reach them.
    if (venda()) {
        p_.printChars(0, '-', W, true);
        alignIn(W, TextAlign::Right);
        line("Valor Total: " + valorMilhar(d_.vlTotal) + " R$");
        alignIn(W, TextAlign::Left);
        empty();
        line("Cond. Pag.: " + d_.condPag, W);
        if (d_.modoVenda == 1) line("Validade Orc.: " + d_.validade, W);
        empty();
        if (!d_.descricao.isEmpty()) {
            line("Descrição Curta:");
            line(d_.descricao);
        }
        empty();
        const QString confirma = confirmacao(false);
        if (!confirma.isEmpty()) line(confirma);
        empty();
        signature(W, true);
        return;
    }

    empty();
    alignIn(W, TextAlign::Right);
    line(totalProdutos());
    alignIn(W, TextAlign::Left);
    empty();
    p_.printChars(0, '-', W, true);
    line("Relação de Serviços");
    empty();
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Serviço");
    p_.printAt(W - 12, "|Qtd");
    p_.printAt(W - 8, "|V.total", true);
    lines(d_.servicos);
    empty();
    alignIn(W, TextAlign::Right);
    line(totalServicos());
    alignIn(W, TextAlign::Left);
    empty();
    p_.printChars(0, '-', W, true);
    line("Resumo Totalização");
    empty();
    line(totalProdutos());
    line(totalServicos());
    line(totalDocumento());
    empty();
    p_.printChars(0, '-', W, true);
    line("Cond. Pag.: " + d_.condPag, W);
    if (!ordemServico()) line("Validade Orc.: " + d_.validade, W);
    empty();
    if (!d_.descricao.isEmpty()) {
        line("Obs. (Descrição):");
        line(d_.descricao, W);
    }
    empty();
    line(confirmacao(false));
    empty();
    signature(W, true);
}

} // namespace comprovante_texto
