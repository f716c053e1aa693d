/*
 * Translates a database error into the sentence and severity the user sees. DatabaseRefusal::of
 * tests the kinds of error in a fixed order and takes the names and limits it needs from the
 * engine's English message by regular expression. When those details cannot be found, it uses a
 * general sentence or goes on to the later tests, ending with the engine's own message. For a
 * violated check it also reads the rule back from the system tables and puts it into Portuguese.
 * The tell methods show the result.
 */
#include "DatabaseRefusal.h"

#include "DbError.h"
#include "ModuloU.h"
#include "Query.h"
#include "RaisedException.h"
#include "Transaction.h"

#include <QApplication>
#include <QRegularExpression>

const QString DatabaseRefusal::kVinculado =
    "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de Dados.";
const QString DatabaseRefusal::kAlteradoEmOutraEstacao =
    "A alteração não foi gravada porque o registro foi alterado em outra estação depois de lido aqui.";
const QString DatabaseRefusal::kExcluidoEmOutraEstacao =
    "A alteração não foi gravada porque o registro foi excluído em outra estação depois de lido aqui.";

const QString DatabaseRefusal::kReferenciaExcluida =
    "A alteração não foi gravada porque se refere a um registro que não existe no Banco de Dados (um "
    "cliente, um produto ou outro cadastro, excluído em outra estação ou nunca cadastrado). Escolha-o de "
    "novo e grave outra vez.";
const QString DatabaseRefusal::kRepetido =
    "A alteração não foi gravada porque já existe um registro com o mesmo valor, que não pode se repetir. "
    "Confira o que foi digitado: use outro valor ou o registro que já existe.";
const QString DatabaseRefusal::kForaDoPermitido =
    "A alteração não foi gravada porque um dos valores está fora do permitido. Confira os valores digitados "
    "e grave outra vez.";
const QString DatabaseRefusal::kConexaoPerdida =
    "A ligação com o Banco de Dados foi perdida e a ação não foi concluída. Feche o programa e abra-o de "
    "novo; se o Banco de Dados estiver em outro computador, confira a rede e o servidor.";

const QString DatabaseRefusal::kSoLeitura =
    "A alteração não foi gravada porque foi feita numa transação só de leitura do Banco de Dados. Nada foi "
    "gravado; feche a janela e repita a alteração.";

QString DatabaseRefusal::obrigatorio(const QString& tabela, const QString& coluna) {
    return "A alteração não foi gravada porque o campo " + coluna + " (tabela " + tabela +
           ") é obrigatório e ficou vazio. Preencha-o e grave outra vez.";
}

// An empty column name gives the sentence that speaks of "um texto" without naming the field.
QString DatabaseRefusal::longoDemais(const QString& coluna, int limite) {
    const QString caracteres = QString::number(limite) + (limite == 1 ? " caractere" : " caracteres");
    if (coluna.isEmpty())
        return "A alteração não foi gravada porque um texto passa do limite de " + caracteres +
               " do seu campo. Encurte-o e grave outra vez.";
    return "A alteração não foi gravada porque o texto do campo " + coluna + " passa do limite de " +
           caracteres + ". Encurte-o e grave outra vez.";
}

QString DatabaseRefusal::foraDoPermitido(const QString& tabela, const QString& regra) {
    if (regra.isEmpty()) return kForaDoPermitido;
    return "A alteração não foi gravada porque um valor está fora do permitido na tabela " + tabela + ": " +
           regra + ". Confira os valores digitados e grave outra vez.";
}

// Works by successive replacements: "CHECK (X BETWEEN 0.5 AND 10 OR X = 99)" loses its wrapper,
// then becomes "X entre 0.5 e 10 OR X = 99", and finally "X entre 0,5 e 10 ou X = 99". A source
// without the CHECK wrapper goes through the same replacements.
QString DatabaseRefusal::regraEmPortugues(QString fonte) {
    // Joins a rule stored over several lines into one, which the wrapper pattern needs because its
    // dot does not match a line break.
    fonte = fonte.simplified();
    static const QRegularExpression check(QStringLiteral("^CHECK\\s*\\((.*)\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = check.match(fonte); m.hasMatch()) fonte = m.captured(1).trimmed();
    // Must run before the replacement of the plain AND: once that AND had become "e", this pattern
    // would no longer match and BETWEEN would stay in English.
    static const QRegularExpression entre(QStringLiteral("\\bBETWEEN\\s+(\\S+)\\s+AND\\s+(\\S+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    fonte.replace(entre, QStringLiteral("entre \\1 e \\2"));
    static const QRegularExpression e(QStringLiteral("\\bAND\\b"), QRegularExpression::CaseInsensitiveOption);
    fonte.replace(e, QStringLiteral("e"));
    static const QRegularExpression ou(QStringLiteral("\\bOR\\b"), QRegularExpression::CaseInsensitiveOption);
    fonte.replace(ou, QStringLiteral("ou"));
    // decimals as the user types them
    static const QRegularExpression decimal(QStringLiteral("(\\d)\\.(\\d)"));
    // Only a point between two digits changes, so the one in a qualified name such as T.VALOR
    // stays.
    fonte.replace(decimal, QStringLiteral("\\1,\\2"));
    return fonte;
}

namespace {

// The rule of the table's check the engine names, as stored; empty when it cannot be read.
QString regraDoCheck(const QString& nome) {
    if (!Modulo || !Modulo->Conect.Connected()) return {};
    try {
        // A transaction of its own, read-only, keeps this lookup apart from the one in which the
        // error arose.
        db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
        db::Query q(&Modulo->Conect, &t);
        // Firebird keeps a check as more than one trigger, for insertion and for update, with the
        // same source, so the first row is enough.
        q.setSQL("select first 1 T.RDB$TRIGGER_SOURCE from RDB$CHECK_CONSTRAINTS C\n"
                 "join RDB$TRIGGERS T on T.RDB$TRIGGER_NAME = C.RDB$TRIGGER_NAME\n"
                 "where C.RDB$CONSTRAINT_NAME = :NOME");
        q.ParamByName("NOME").setAsString(nome);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    } catch (const db::DbError&) {
        // A failure here must not take the place of the error being explained; the empty rule
        // leads to the general sentence.
        return {};
    }
}

} // namespace

// The lost connection is tested first, so no later branch tries to query the database for it.
// Among foreign key errors, the words on a missing reference target tell a write that points to an
// absent row from a deletion blocked by dependent rows.
DatabaseRefusal DatabaseRefusal::of(const db::DbError& e) {
    if (e.isConnectionLost()) return {kConexaoPerdida, MessageKind::Erro};
    // a row written with a reference to a row that is gone is no refused deletion
    if (e.isForeignKeyViolation())
        return {e.message().contains("reference target does not exist") ? kReferenciaExcluida : kVinculado,
                MessageKind::Alerta};
    if (e.isUniqueViolation()) return {kRepetido, MessageKind::Alerta};
    if (e.isCheckViolation()) {
        // The first group is the constraint's name, used to look up its rule, and the second is
        // the table, shown to the user.
        static const QRegularExpression check(
            QStringLiteral("CHECK constraint (\\S+) on view or table (\\S+)"));
        const QRegularExpressionMatch m = check.match(e.message());
        if (!m.hasMatch()) return {kForaDoPermitido, MessageKind::Alerta};
        return {foraDoPermitido(m.captured(2), regraEmPortugues(regraDoCheck(m.captured(1)))),
                MessageKind::Alerta};
    }
    if (e.isNotNull()) {
        // From column "CLIENTE"."NOME" it takes CLIENTE as the table and NOME as the column.
        // Without a match the error goes on to the tests below.
        static const QRegularExpression coluna(QStringLiteral("column \"([^\"]+)\"\\.\"([^\"]+)\""));
        const QRegularExpressionMatch m = coluna.match(e.message());
        if (m.hasMatch()) return {obrigatorio(m.captured(1), m.captured(2)), MessageKind::Alerta};
    }
    if (e.isStringTruncation()) {
        // The limit comes from the message, "expected length 40" giving 40, while the column comes
        // from the error object and may be empty.
        static const QRegularExpression limite(QStringLiteral("expected length ([0-9]+)"));
        const QRegularExpressionMatch m = limite.match(e.message());
        if (m.hasMatch()) return {longoDemais(e.column(), m.captured(1).toInt()), MessageKind::Alerta};
    }
    if (e.isReadOnlyTransaction()) return {kSoLeitura, MessageKind::Alerta};
    // Comes after the engine's own kinds of error; an empty text means there is no raised sentence
    // to show, and the tests go on.
    const QString frase = db::raisedText(e);
    if (!frase.isEmpty()) return {frase, MessageKind::Alerta};
    // the dataset's bare words for a save that touched no row; a sentence of ours stays as written
    if (e.isRecordGone() && e.message().startsWith(QStringLiteral("Registro alterado")))
        return {e.isRecordChanged() ? kAlteradoEmOutraEstacao : kExcluidoEmOutraEstacao, MessageKind::Alerta};
    return {e.message(), MessageKind::Erro};
}

void DatabaseRefusal::tell(const db::DbError& e) {
    const DatabaseRefusal r = of(e);
    Mensagem(r.text, r.kind);
}

void DatabaseRefusal::tellDeletion(const db::DbError& e) {
    QApplication::beep();
    tell(e);
}
