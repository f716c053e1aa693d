/*
 * Formats money and builds the wording that depends on the kind of document, for the layouts
 * derived from Composer to place on paper. Apart from the clock, the texts come from receipt data
 * already read; signature and the header's line helpers write to the shared printer.
 */
#include "ComprovanteTextoComposer.h"

#include "Clock.h"
#include "RegionalDateFormat.h"

namespace comprovante_texto {

QString valor(db::Money v) {
    return v.rounded(2).toString(2);
}

QString valorMilhar(db::Money v) {
    QString s = valor(v);
    const bool negativo = s.startsWith('-');
    if (negativo) s.remove(0, 1);
    const qsizetype virgula = s.indexOf(',');
    // Works leftwards from the comma, so an inserted point never shifts a position still to come:
    // "1234567,89" becomes "1234.567,89", then "1.234.567,89". The sign was taken off first, or
    // "-123,45" would become "-.123,45".
    for (qsizetype i = virgula - 3; i > 0; i -= 3)
        s.insert(i, '.');
    return negativo ? "-" + s : s;
}

// Empty for a sale whose modoVenda is neither 1 nor 2; Narrow then prints no title line.
QString Composer::titulo(bool larga) const {
    switch (d_.documento) {
    case DocumentoComprovante::Venda:
        if (d_.modoVenda == 1) return "Orçamento Venda Nº" + d_.codigo;
        if (d_.modoVenda == 2) return (larga ? "Venda Consolidada Nº" : "Venda Nº") + d_.codigo;
        return {};
    case DocumentoComprovante::OS:
        return "Ordem de Serviço Nº" + d_.codigo;
    case DocumentoComprovante::Orcamento:
        break;
    }
    return "Orçamento Nº" + d_.codigo;
}

QString Composer::confirmacao(bool larga) const {
    switch (d_.documento) {
    case DocumentoComprovante::Venda:
        if (d_.modoVenda == 1) return "Confirmo o recebimento deste Orçamento";
        if (d_.modoVenda == 2) return "Confirmo o recebimento desta Venda";
        return {};
    case DocumentoComprovante::OS:
        return larga ? "Confirmo o recebimento desta Ordem de Serviço" : "Confirmo o recebimento desta O.S.";
    case DocumentoComprovante::Orcamento:
        break;
    }
    return "Confirmo o recebimento deste Orçamento";
}

QString Composer::totalDocumento() const {
    return (ordemServico() ? "Valor Total da O.S.: " : "Valor Total do Orçamento: ") +
           valorMilhar(d_.vlTotal) + " R$";
}

QString Composer::dataHora() const {
    return os::RegionalDateFormat::format(os::Clock::today()) + " " + os::Clock::time().toString("hh:mm");
}

void Composer::signature(int cut, bool lastLineEnds) {
    p_.printChars(0, '_', 35, true);
    line(d_.nome, cut);
    empty();
    // The label's 5 characters and the 30 underscores match the 35 of the signature rule above.
    p_.printAt(0, "CPF: " + QString(30, '_'), lastLineEnds);
}

} // namespace comprovante_texto
