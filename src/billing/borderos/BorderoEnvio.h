#pragma once

#include "SiblingPrograms.h"

#include <QList>
#include <QString>

// The borderô's folder, the report files the e-mail sender attaches and the two mail requests.
namespace bordero_envio {

inline const QString kMenuBorderos = QStringLiteral("email_factoring_enviabordero");
inline const QString kMenuNfse = QStringLiteral("email_factoring_envianfse");
inline const QString kMsgSemNfse = QStringLiteral("Arquivo NFse não gerado!!!");

// "~/VELKORA/borderos_gerados/bordero_" + code + "/", with the final separator.
QString pasta(int codigo);

// The report file of a print kind ("Bordero", "Interno", "TermoAditivo") in the folder.
QString arquivoRelatorio(int codigo, const QString& tipo);
QString arquivoNfse(int codigo);

// The alert for the first of the three report files missing, in the order Bordero, Interno,
// TermoAditivo; empty when all are there.
QString relatorioFaltando(int codigo);

// What the request row takes from the borderô, its client and the contracted company.
struct Dados {
    int codigo = 0;
    QString carteira;
    QString numNfse;
    QString nomeFantasia; // the client's
    QString email;        // the client's
    QString contato;      // the contracted company's
};

// The bodies of the two mails (CR line breaks).
QString corpoBorderos(const Dados& d);
QString corpoNfse(const Dados& d);

// The request row's columns besides MENU_ACESSO.
QList<sibling::Coluna> colunasBorderos(const Dados& d);
QList<sibling::Coluna> colunasNfse(const Dados& d);

} // namespace bordero_envio
