/*
 * Works out the texts of a printed receipt before any layout is drawn. Membro_Recibo picks the
 * layout for a model and TIPO, and monta turns that layout, the receipt's data and the amount in
 * words into finished strings, using the address and value helpers. The functions keep no state
 * between calls.
 */
#include "ImpReciboTextos.h"

#include "DisplayFormat.h"

#include <QLocale>
#include <QVariant>

#include <iterator>

namespace recibo_textos {

const MembroRecibo kMembros[] = {{"TFImpReciboTipo2", 1, 'R'},   {"TFImpReciboTipo_D2", 1, 'D'},
                                 {"TFImpRecibotipo_c1", 2, 'R'}, {"TFImpRecibotipo_d1", 2, 'D'},
                                 {"TFImpRecibotipo_c3", 3, 'R'}, {"TFImpRecibotipo_d3", 3, 'D'}};

// 718 units at 96 per inch, in millimetres: 718 * 25.4 / 96 is about 189.97.
constexpr qreal kLarguraFaixaProjeto = 718 * 25.4 / 96;

} // namespace recibo_textos

using recibo_textos::kMembros;

const MembroRecibo* Membros_Recibo(int& quantidade) {
    quantidade = int(std::size(kMembros));
    return kMembros;
}

const MembroRecibo* Membro_Recibo(int modelo, const QString& tipo) {
    // Also keeps tipo.at(0) below from reading an empty string. A valid TIPO with a model outside
    // 1 to 3 ends in nullptr too.
    if (tipo != "R" && tipo != "D") return nullptr;
    for (const MembroRecibo& m : kMembros)
        if (m.modelo == modelo && QChar(m.tipo) == tipo.at(0)) return &m;
    return nullptr;
}

namespace recibo_textos {

// Blanks are added around empty parts as well, so a missing bairro leaves two in a row.
QString enderecoContato(const DadosRecibo& d) {
    return d.endereco + " " + d.bairro + " " + d.cidade + " " + d.estado + " " + d.cep;
}

QString enderecoEmpresa(const DadosRecibo& d) {
    if (d.empresaCgc.isEmpty()) return d.empresaEndereco;
    return d.empresaEndereco + " " + " sob o cnpj " + d.empresaCgc + " ";
}

// A "J" contact is identified by its CNPJ alone, any other by whichever of RG and CPF is filled
// in. Without a document only the address remains, with a trailing blank.
QString enderecoIdentificado(const DadosRecibo& d) {
    const QString base = enderecoContato(d) + " ";
    if (d.tipoPessoa == "J") return d.cgc.isEmpty() ? base : base + " sob o CNPJ de número " + d.cgc;
    if (d.rg.isEmpty() && d.cpf.isEmpty()) return base;
    if (d.cpf.isEmpty()) return base + " portador da cédula de identidade nº " + d.rg;
    if (d.rg.isEmpty()) return base + " portador do CPF de nº " + d.cpf;
    return base + " portador da cédula de identidade nº " + d.rg + " " + " e do CPF nº " + d.cpf;
}

QString valorMilhar(const db::Money& valor) {
    return report::DisplayFormat::format(QVariant::fromValue(valor), "#,###,##0.00",
                                         QLocale(QLocale::Portuguese, QLocale::Brazil));
}

TextosRecibo monta(const MembroRecibo& m, const DadosRecibo& d, const QString& extenso) {
    // Decides who is who: for revenue the contact pays and the company signs, for an expense the
    // reverse.
    const bool receita = m.tipo == 'R';
    TextosRecibo t;
    t.numero = QString::number(d.codigo);
    t.cedente = receita ? d.empresaNome : d.nome;
    t.pagador = receita ? d.nome : d.empresaNome;
    if (!receita)
        t.enderecoPagador = enderecoEmpresa(d);
    else if (m.modelo == 3)
        t.enderecoPagador = enderecoIdentificado(d);
    else
        t.enderecoPagador = enderecoContato(d);
    t.assinante = receita ? d.empresaNome : d.nome;
    // Model 1's stub repeats the payer; the others name the signer, who keeps it.
    t.canhotoPagador = m.modelo == 1 ? t.pagador : t.assinante;
    t.canhotoEndereco = t.enderecoPagador;
    t.canhotoAssinante = t.pagador;
    t.valor = report::DisplayFormat::format(QVariant::fromValue(d.valor), "#0.00",
                                            QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Filled before the paragraph, which quotes it.
    if (m.modelo != 1) t.extenso = extenso;
    if (m.modelo == 3)
        t.paragrafo = QString(20, ' ') + "Recebi(emos) de " + t.pagador + ", residente na " +
                      t.enderecoPagador + " a quantia de " + valorMilhar(d.valor) + " (" + t.extenso +
                      "), proveniente de: ";
    return t;
}

// A 100 mm box on a 200 mm band becomes 100 + 200 - 189.97, about 110.03 mm; a band narrower than
// the design shrinks it.
qreal larguraCaixa(qreal larguraProjetoMm, qreal larguraFaixaMm) {
    return larguraProjetoMm + larguraFaixaMm - kLarguraFaixaProjeto;
}

} // namespace recibo_textos
