/*
 * Builds the mail and slip texts of a borderô title and the paths of its files; it neither sends
 * nor writes anything. Each text function converts the title's data once into Letras, then puts
 * its lines together from shared blocks, and the longer texts are joined by a carriage return.
 * Typed values pass through Uma_Linha on the way, so a line break inside a name or number cannot
 * add a line to the text.
 */
#include "BorderoItensTextos.h"

#include "GlobaisU.h"
#include "OsServices.h"

#include <QStringList>

namespace bordero_textos {

namespace {

const QChar kCr(u'\r');

// Values already cleaned and formatted, which the blocks below insert as they are.
struct Letras {
    QString T, F, E, K, G, Q, I, D, V, R;
};

// The values fill Letras by position, so their order must follow the field order T, F, E, K, G, Q,
// I, D, V, R. A swap would still compile, since all the fields are QString. An invalid due date
// becomes an empty text.
Letras letras(const DadosTitulo& d) {
    return {Uma_Linha(d.numero),     Uma_Linha(d.numeroNf),
            Uma_Linha(d.emitente),   Uma_Linha(d.cliente),
            Uma_Linha(d.cgcCliente), Uma_Linha(d.contratada),
            QString::number(d.id),   d.vencimento.isValid() ? d.vencimento.toString("dd/MM/yyyy") : QString(),
            d.valor.toString(2),     Uma_Linha(d.rastreio)};
}

// Each empty entry turns into a blank line in the join, so the issuer's name stands between two of
// them.
QStringList destinatario(const Letras& l) {
    return {QString::fromUtf8("À "), QString(), l.E, QString()};
}

// The line starting with "Assunto:" belongs to the body; the mail's own subject comes from the
// Assunto functions.
QStringList informacao(const Letras& l) {
    return {QString::fromUtf8("Assunto: Informativo de operações de cobrança da ") + l.K + ".", QString(),
            "A " + l.Q +
                QString::fromUtf8(" através desta vem informar que está realizando as "
                                  "operações de cobrança dos títulos negociados com a ") +
                l.K +
                QString::fromUtf8(", abaixo segue os dados referente ao título em questão. Estamos a "
                                  "disposição para quaisquer dúvidas e esclarecimentos que se façam "
                                  "necessários."),
            QString()};
}

QStringList dadosTitulo(const Letras& l) {
    return {QString::fromUtf8("Dados do Título (Id: ") + l.I + "):",
            QString(),
            QString::fromUtf8("Duplicata Nº: ") + l.T,
            QString::fromUtf8("Nota Fiscal Nº: ") + l.F,
            "Emissor: " + l.K,
            "CNPJ: " + l.G,
            "Dt. Vencimento: " + l.D,
            "Valor (R$): " + l.V};
}

const char* const kConfirma = "Favor confirmar o recebimento deste email.";

// Routes other than "EC" give an empty text, so Corpo_Aviso can append the result without a test
// of its own.
QString frase_correios(const DadosTitulo& d, const Letras& l) {
    if (d.cobrancaTipo.trimmed() != "EC") return {};
    return "Foi enviado a " + l.E +
           QString::fromUtf8(" através dos correios (carta registrada) o boleto juntamente com cópia da "
                             "Nota Fiscal referente a esta duplicata. Código de rastreio dos correios de "
                             "Nº ") +
           l.R + ".";
}

QString assunto(const char* tipo, const Letras& l) {
    return QString(tipo) + " vencimento dia " + l.D + QString::fromUtf8(" referente a duplicata nº ") + l.T +
           " emitido pela " + l.K;
}

// A file name part taken from a typed number: no folder separators, no control characters.
QString parteArquivo(const QString& texto) {
    // Control characters become blanks before the trim, so those at either end disappear too. A
    // number typed as 12/3 gives 12_3, where the slash would otherwise name a subfolder.
    QString s = Uma_Linha(texto).trimmed();
    for (QChar& c : s)
        if (c == u'/' || c == u'\\' || c == u':') c = u'_';
    return s;
}

} // namespace

// Replaces character by character, so the length stays the same and a carriage return with line
// feed becomes two blanks. The Unicode line and paragraph separators are tested by themselves
// because they are not in the control category.
QString Uma_Linha(const QString& texto) {
    QString s = texto;
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return s;
}

// Unlike Corpo_Boleto, this memo carries the reference to the title as its own first line, as it
// has no separate subject.
QString Texto_Corpo_Email(const DadosTitulo& d) {
    const Letras l = letras(d);
    QStringList linhas{QString::fromUtf8("Fatura referente a duplicata nº ") + l.T + " emitido pela " + l.K,
                       QString()};
    linhas << destinatario(l) << informacao(l);
    linhas << QString::fromUtf8("Obs.: Em anexo boleto referente ao título (Duplicata Nº ") + l.T + ")."
           << QString();
    linhas << dadosTitulo(l) << QString() << kConfirma;
    return linhas.join(kCr);
}

QString Texto_Boleto(const DadosTitulo& d) {
    const Letras l = letras(d);
    return "Ref: Duplicata n. " + l.T + " NFse n. " + l.F + " emitido pela " + l.K;
}

QString Assunto_Boleto(const DadosTitulo& d) {
    return assunto("Fatura", letras(d));
}

QString Corpo_Boleto(const DadosTitulo& d) {
    const Letras l = letras(d);
    QStringList linhas = destinatario(l) + informacao(l);
    linhas << QString::fromUtf8("Obs.: Em anexo boleto e cópia da NFe (Nota Fiscal Eletrônica) referente ao "
                                "título (Duplicata Nº ") +
                  l.T + ")."
           << QString();
    linhas << dadosTitulo(l) << QString() << kConfirma;
    return linhas.join(kCr);
}

QString Assunto_Aviso(const DadosTitulo& d) {
    return assunto("Lembrete", letras(d));
}

// The reminder leaves out the informacao block and the request to confirm receipt. For a route
// other than "EC" its first sentence ends after the due date.
QString Corpo_Aviso(const DadosTitulo& d) {
    const Letras l = letras(d);
    QStringList linhas = destinatario(l);
    linhas << QString::fromUtf8("Assunto: Lembrete vencimento Duplicata Nº ") + l.T + " para dia " + l.D +
                  ". " + frase_correios(d, l)
           << QString()
           << QString::fromUtf8("Obs.: Em anexo 2º via boleto e cópia da NFe (Nota Fiscal Eletrônica) "
                                "referente ao título (Duplicata Nº ") +
                  l.T + ")."
           << QString::fromUtf8("Caso não consiga abrir o anexo e necessite de uma segunda via do boleto "
                                "favor nos retornar neste email com a solicitação, iremos enviar uma segunda "
                                "via do boleto através de email.")
           << QString();
    // The last entry is a single blank, so the body ends with a carriage return and that blank.
    linhas << dadosTitulo(l) << " ";
    return linhas.join(kCr);
}

QString Descricao_Boleto(const DadosTitulo& d) {
    const Letras l = letras(d);
    return QString::fromUtf8("Título nº ") + l.T + " e código item bordero " + l.I;
}

QString Observacao_Boleto(const DadosTitulo& d) {
    const Letras l = letras(d);
    return QStringList{
        QString::fromUtf8("Referência (Id: ") + l.I + "):", QString::fromUtf8(" - Duplicata nº ") + l.T,
        QString::fromUtf8(" - Nota fiscal nº ") + l.F, " - Emitido pela " + l.K}
        .join(kCr);
}

// The home folder is asked for on each call and not kept, so all the paths below follow the
// current OsServices.
QString Pasta_Programa() {
    return os::OsServices::current().homeFolder() + "/" + Nome_Sistema_Curto;
}

// The name depends on the row's code alone: row 42 always maps to boletos/boleto_id_42.pdf,
// whatever its borderô.
QString Arquivo_Boleto(int linha) {
    return Pasta_Programa() + "/boletos/boleto_id_" + QString::number(linha) + ".pdf";
}

QString Pasta_Bordero(int bordero) {
    return Pasta_Programa() + "/borderos_gerados/bordero_" + QString::number(bordero);
}

// Borderô 7 with invoice 10/2 gives borderos_gerados/bordero_7/ANEXO_NF_10_2.pdf. Rows of one
// borderô with the same invoice number share this path.
QString Arquivo_Anexo_NF(int bordero, const QString& numeroNf) {
    return Pasta_Bordero(bordero) + "/ANEXO_NF_" + parteArquivo(numeroNf) + ".pdf";
}

QString Arquivo_Anexo_Dup(int bordero, const QString& numero) {
    return Pasta_Bordero(bordero) + "/ANEXO_DUP_" + parteArquivo(numero) + ".pdf";
}

} // namespace bordero_textos
