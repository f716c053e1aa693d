/*
 * Builds the paths of a borderô's generated files and the texts and columns of its two mail
 * requests. Paths start from pasta, and relatorioFaltando looks on the disk for the three reports.
 * colunasBorderos and colunasNfse each pair a subject with its body and hand both to beColunas,
 * which lays out the row they share. Nothing is written or sent here; the caller gets strings and
 * columns.
 */
#include "BorderoEnvio.h"

#include "BorderoImpressao.h"
#include "GlobaisU.h"
#include "OsServices.h"

#include <QFileInfo>

namespace bordero_envio {

namespace {

const QChar kCr = u'\r';
const QChar kQt = u'"';

// The mail breaks its lines with CR, so the client's name goes through umaLinha to keep a break
// inside it from splitting the greeting.
QString beCabecalho(const Dados& d) {
    return QStringLiteral("À ") + kCr + kCr + BorderoImpressao::umaLinha(d.nomeFantasia) + kCr + kCr;
}

// The client is greeted in the body, while CLIENTE_RELATORIO carries the closing words with the
// contracted company's contact.
QList<sibling::Coluna> beColunas(const Dados& d, const QString& assunto, const QString& corpo) {
    QList<sibling::Coluna> c{{"COD_NFE", 1}, {"ID_TABELA", d.codigo}};
    c += sibling::colunasIdentidade();
    c += {{"ASSUNTO_RELATORIO", assunto},
          {"EMAIL_RELATORIO", d.email},
          {"CLIENTE_RELATORIO", QStringLiteral("Atenciosamente, ") + kCr + kCr + d.contato},
          {"CORPO_RELATORIO", corpo}};
    return c;
}

} // namespace

// Only composes the text; the folder is not created here.
QString pasta(int codigo) {
    return os::OsServices::current().homeFolder() + "/" + Nome_Sistema_Curto + "/borderos_gerados/bordero_" +
           QString::number(codigo) + "/";
}

// Code 12 and "Interno" give "Rel_Interno_12.pdf". The kind enters the name unchanged, so its
// capitals matter where file names are case-sensitive.
QString arquivoRelatorio(int codigo, const QString& tipo) {
    return pasta(codigo) + "Rel_" + tipo + "_" + QString::number(codigo) + ".pdf";
}

QString arquivoNfse(int codigo) {
    return pasta(codigo) + "bordero_" + QString::number(codigo) + "_nfse.pdf";
}

QString relatorioFaltando(int codigo) {
    const struct {
        const char* tipo;
        const char* alerta;
    } ordem[] = {{"Bordero", "Arquivo Bordero não gerado!!!"},
                 {"Interno", "Arquivo Rel Interno não gerado!!!"},
                 {"TermoAditivo", "Arquivo Termo Aditivo não gerado!!!"}};
    // Stops at the first report missing. A folder of that name counts as missing, an empty file as
    // present.
    for (const auto& o : ordem)
        if (!QFileInfo(arquivoRelatorio(codigo, o.tipo)).isFile()) return QString::fromUtf8(o.alerta);
    return {};
}

QString corpoBorderos(const Dados& d) {
    const QString c = QString::number(d.codigo);
    const QString assinar =
        QStringLiteral(": Assinar de acordo com o contrato (mesma assinatura do contrato)");
    // Any portfolio other than exactly "D", an empty one included, gets the cheque wording.
    const QString nota =
        d.carteira == "D"
            ? QStringLiteral(
                  "Todas as duplicatas devem estar assinadas na frente e no verso (verso duas vezes).")
            : QStringLiteral("Todos os cheques devem estar no verso com o carimbo da empresa e a assinatura "
                             "(mesma assinatura do contrato).");
    return beCabecalho(d) + "Assunto: Bordero " + c +
           QStringLiteral(", em anexo segue 3 arquivos referentes ao desconto deste borderô.") + kCr + kCr +
           " - Anexo " + kQt + "Rel_bordero_" + c + kQt + assinar + ";" + kCr + " - Anexo " + kQt +
           "Rel_TermoAditivo_" + c + kQt + assinar + "; " + kCr + " - Anexo " + kQt + "Rel_Interno_" + c +
           kQt + assinar + ", assinar no final da folha." + kCr + kCr + nota + kCr + kCr +
           "Favor confirmar o recebimento deste email.";
}

QString corpoNfse(const Dados& d) {
    const QString c = QString::number(d.codigo);
    return beCabecalho(d) + QStringLiteral("Assunto: Anexo NFse Nº ") + d.numNfse + " referente ao Bordero " +
           c + "." + kCr + kCr + "NFse referente ao valor de Ad-valorem do bordero " + c + "." + kCr + kCr +
           "Favor confirmar o recebimento deste email.";
}

QList<sibling::Coluna> colunasBorderos(const Dados& d) {
    return beColunas(d, "Bordero " + QString::number(d.codigo), corpoBorderos(d));
}

QList<sibling::Coluna> colunasNfse(const Dados& d) {
    return beColunas(d,
                     QStringLiteral("Anexo NFse Nº ") + d.numNfse + " referente ao Bordero " +
                         QString::number(d.codigo),
                     corpoNfse(d));
}

} // namespace bordero_envio
