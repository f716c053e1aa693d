/*
 * Lays out the 80-column receipt from the data in d_: company block with logo, title, customer,
 * then the lines and the closing part. compose() runs from top to bottom, calls products() for any
 * document and services() only when it is not a sale, which returns early with its own ending.
 * Alignment, size and column width are printer state that stays set until changed, so code that
 * alters one has to put it back before the next text.
 */
#include "ComprovanteTextoWide.h"

namespace comprovante_texto {

// The heading columns and the widths in `colunas` have to move together: the figures start at 40,
// 44, 54, 62 and 70 and adjoin up to 80 (40+4=44, 44+10=54, 70+10=80). The name is cut to 29
// characters so that it ends before the unit at 36.
void Wide::products() {
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Produto");
    p_.printAt(36, "|Un");
    p_.printAt(40, "|Qtd");
    p_.printAt(44, "  |Vl.Unit");
    p_.printAt(54, "|Vl.Desc");
    p_.printAt(62, " |Vl.Div");
    p_.printAt(70, "    |Total", true);
    for (const Linha& l : d_.produtos) {
        p_.printAt(0, l.codigo);
        p_.printAt(6, l.nome.left(29));
        p_.printAt(36, l.unidade.left(4));
        const std::pair<int, int> colunas[] = {{40, 4}, {44, 10}, {54, 8}, {62, 8}, {70, 10}};
        const QString valores[] = {l.qtd, valor(l.preco), valor(l.desconto), valor(l.diversos),
                                   valor(l.total)};
        // Width and right alignment are set before the figure is placed; only the last one, i ==
        // 4, ends the line.
        for (int i = 0; i < 5; ++i) {
            p_.columns = colunas[i].second;
            p_.align = TextAlign::Right;
            p_.printAt(colunas[i].first, valores[i], i == 4);
        }
        // Full width and left alignment again, since the next row's code and name, and what
        // compose() prints after the table, count on them.
        p_.columns = 80;
        p_.align = TextAlign::Left;
    }
}

// Same scheme as products() without the Vl.Div column, whose 8 characters go to the name: 37 from
// column 6, the unit at 44, and the figures adjoining from 48 to 80.
void Wide::services() {
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Servico");
    p_.printAt(44, "|Un");
    p_.printAt(48, "|Qtd");
    p_.printAt(52, "  |Vl.Unit");
    p_.printAt(62, "|Vl.Desc");
    p_.printAt(70, "    |Total", true);
    for (const Linha& l : d_.servicos) {
        p_.printAt(0, l.codigo);
        p_.printAt(6, l.nome.left(37));
        p_.printAt(44, l.unidade.left(4));
        const std::pair<int, int> colunas[] = {{48, 4}, {52, 10}, {62, 8}, {70, 10}};
        const QString valores[] = {l.qtd, valor(l.preco), valor(l.desconto), valor(l.total)};
        for (int i = 0; i < 4; ++i) {
            p_.columns = colunas[i].second;
            p_.align = TextAlign::Right;
            p_.printAt(colunas[i].first, valores[i], i == 3);
        }
        p_.columns = 80;
        p_.align = TextAlign::Left;
    }
}

void Wide::compose() {
    raw_.columns = 80;
    raw_.pitch = RawTextPrinter::Pitch::Cpi10;
    raw_.size = RawTextPrinter::Size::Default;
    raw_.lines = 66;
    raw_.autoNewPage = true;
    raw_.align = TextAlign::Left;
    const auto right = [this](const QString& text) {
        p_.align = TextAlign::Right;
        line(text);
        p_.align = TextAlign::Left;
    };
    const auto rule = [this](QChar c) { p_.printChars(0, c, 80, true); };

    empty();
    const QStringList logo = logoLines(d_.logo);
    const QString empresa[] = {d_.razaoSocial, d_.empresaEndereco + " " + d_.empresaBairro,
                               d_.empresaCidade + " - " + d_.empresaUf + " Fone:" + d_.empresaFone,
                               "e-mail: " + d_.empresaEmail};
    // Cutting the text to 59 keeps two columns blank before the logo at 61. value(i) yields an
    // empty string past the end of the list, so a logo with fewer than four lines still lets the
    // company line end; a fifth line would not print.
    for (int i = 0; i < 4; ++i) {
        p_.printAt(0, empresa[i].left(59));
        p_.printAt(61, logo.value(i), true);
    }
    rule('=');
    empty();
    raw_.size = RawTextPrinter::Size::Large;
    const QString title = titulo(true);
    if (!title.isEmpty()) line(title);
    raw_.size = RawTextPrinter::Size::Default;
    line("*** Não é documento fiscal ***");
    empty();
    p_.align = TextAlign::Right;
    line(dataHora());
    line("Vendedor: " + d_.vendedor, 80);
    rule('-');
    rule('-');
    p_.align = TextAlign::Left;
    line("A/c de " + d_.nome, 80);
    // The second argument is what the text amounts to when its fields are empty, so a changed
    // label has to be changed in both.
    lineUnless("Fone: " + d_.fone, "Fone: ", 80);
    lineUnless("End.: " + d_.endereco + " Bairro: " + d_.bairro, "End.:  Bairro: ", 80);
    // Here the empty form counts on a CEP of five blanks, a hyphen and three blanks, not on an
    // empty string.
    lineUnless("Cidade: " + d_.cidade + " UF: " + d_.estado + " CEP: " + d_.cep,
               "Cidade:  UF:  CEP:      -   ", 80);
    // A customer type other than F or J gets no document line.
    if (d_.tipoPessoa == "F")
        line("CPF: " + d_.cpf, 80);
    else if (d_.tipoPessoa == "J")
        line("CNPJ: " + d_.cgc + " Insc.Est.: " + d_.inscEst + " Insc.Mun.: " + d_.inscMun, 80);
    lineUnless("e-mail: " + d_.email, "e-mail: ", 80);
    empty();
    if (venda()) {
        rule('-');
    } else {
        line("Dados do veículo");
        line((d_.placa.isEmpty() ? QString() : "Placa: " + d_.placa) +
                 (d_.km.isEmpty() ? QString() : " | Km: " + d_.km),
             80);
        line((d_.fabricante.isEmpty() ? QString() : "Fabricante: " + d_.fabricante) +
                 (d_.modelo.isEmpty() ? QString() : " | Modelo: " + d_.modelo) +
                 (d_.anoMod.isEmpty() ? QString() : " | Ano/Mod: " + d_.anoMod),
             80);
        empty();
        rule('=');
    }
    line("Relação de Produtos");
    empty();
    products();

    // A sale has no services and no summary: it ends here with its total, condition and signature.
    if (venda()) {
        rule('-');
        right("Valor Total: " + valorMilhar(d_.vlTotal) + " R$");
        empty();
        line("Cond. Pag.: " + d_.condPag, 80);
        if (d_.modoVenda == 1) line("Validade Orc.: " + d_.validade, 80);
        empty();
        if (!d_.descricao.isEmpty()) {
            line("Descrição Curta:");
            line(d_.descricao);
        }
        empty();
        const QString confirma = confirmacao(true);
        if (!confirma.isEmpty()) line(confirma);
        empty();
        signature(80, false);
        return;
    }

    empty();
    right(totalProdutos());
    rule('-');
    line("Relação de Serviços");
    empty();
    services();
    empty();
    right(totalServicos());
    rule('-');
    line("Resumo Totalização");
    line(totalProdutos());
    line(totalServicos());
    line(totalDocumento());
    rule('=');
    empty();
    line("Cond. Pag.: " + d_.condPag, 80);
    // Validity and short description belong to the budget; a service order goes straight to the
    // confirmation.
    if (!ordemServico()) {
        line("Validade Orc.: " + d_.validade, 80);
        empty();
        if (!d_.descricao.isEmpty()) {
            line("Descrição Curta:");
            line(d_.descricao);
        }
    }
    empty();
    line(confirmacao(true));
    empty();
    signature(80, false);
}

} // namespace comprovante_texto
