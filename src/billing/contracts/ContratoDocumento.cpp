/*
 * Turns the contract values shown on screen into an ODT document: it picks a template by how many
 * representatives are filled, replaces the tags in its XML parts, adds a footer line and saves the
 * result under the contract's code. gerar checks step by step and returns an empty path at the
 * first failure, after telling the user. Templates and finished documents share the folder given
 * by pasta().
 */
#include "ContratoDocumento.h"

#include "Clock.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "OdtDocument.h"
#include "OsServices.h"

#include <QFile>
#include <QFileInfo>

// Counts the leading nonzero codes, then refuses a nonzero one after the first gap: {7, 9, 0, 0,
// 0} gives contrato_factoring2.odt, while {7, 0, 9, 0, 0} gives an empty name.
QString ContratoDocumento::modelo(const std::array<int, 5>& representantes) {
    int preenchidos = 0;
    while (preenchidos < 5 && representantes[size_t(preenchidos)] != 0)
        ++preenchidos;
    for (int i = preenchidos; i < 5; ++i)
        if (representantes[size_t(i)] != 0) return {};
    if (preenchidos == 0) return {};
    return preenchidos == 1 ? QString("contrato_factoring.odt")
                            : QString("contrato_factoring%1.odt").arg(preenchidos);
}

QString ContratoDocumento::pasta() {
    return os::OsServices::current().homeFolder() + "/" + Nome_Sistema_Curto + "/contratos";
}

QString ContratoDocumento::gerar(const ContratoDados& contrato) {
    if (contrato.codigo == 0) {
        Mensagem(kMsgSemCodigo, MessageKind::Alerta);
        return {};
    }
    const QString nomeModelo = modelo(contrato.chRepresentantes);
    if (nomeModelo.isEmpty()) {
        Mensagem(kMsgSemModelo, MessageKind::Alerta);
        return {};
    }
    const QString caminhoModelo = pasta() + "/" + nomeModelo;
    if (!QFileInfo(caminhoModelo).isFile()) {
        Mensagem(kMsgModeloAusente + caminhoModelo + "!", MessageKind::Erro);
        return {};
    }
    OdtDocument documento;
    QString erro;
    if (!documento.load(caminhoModelo, &erro)) {
        Mensagem(erro, MessageKind::Erro);
        return {};
    }

    const odt::TagValues tags = ContratoValores(banco_).tags(contrato, os::Clock::today());
    // In an ODT the page headers and footers live in styles.xml, so tags there need replacing as
    // well as those in the body.
    for (const QString& parte : {QString("content.xml"), QString("styles.xml")})
        if (documento.hasEntry(parte))
            documento.setEntry(parte, odt::replaceTags(documento.entry(parte), tags));
    QString nomeContratante;
    for (const auto& [tag, valor] : tags)
        if (tag == "CONTRATANTE_NOME") nomeContratante = valor;
    // The footer goes in after the tag replacement, so its own text is not searched for tags.
    if (documento.hasEntry("styles.xml"))
        documento.setEntry("styles.xml",
                           odt::addFooterLine(documento.entry("styles.xml"),
                                              ContratoValores::rodape(contrato, nomeContratante)));

    // The earlier document of the contract gives way to a fresh copy of the template.
    const QString saida = pasta() + "/contrato_" + QString::number(contrato.codigo) + ".odt";
    if (QFileInfo::exists(saida) && !QFile::remove(saida)) {
        Mensagem(QString::fromUtf8("Não foi possível substituir o documento ") + saida +
                     QString::fromUtf8(": feche-o e tente novamente."),
                 MessageKind::Erro);
        return {};
    }
    if (!documento.save(saida, &erro)) {
        Mensagem(erro, MessageKind::Erro);
        return {};
    }
    // Failing to open is only a warning: the document is already saved, so its path is still
    // returned.
    if (!os::OsServices::current().openDocument(saida))
        Mensagem(QString::fromUtf8("O contrato foi gerado em ") + saida +
                     QString::fromUtf8(", mas não foi possível abri-lo."),
                 MessageKind::Alerta);
    return saida;
}
