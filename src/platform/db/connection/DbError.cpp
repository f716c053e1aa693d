#include "DbError.h"
#include "RaisedException.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {
constexpr long kForeignKey = 335544466;   // isc_foreign_key
constexpr long kUniqueKey = 335544665;    // isc_unique_key_violation
constexpr long kNoDuplicates = 335544349; // isc_no_dup
constexpr long kDeadlock = 335544336;     // isc_deadlock
constexpr long kUpdateConflict = 335544451;
constexpr long kLockConflict = 335544345;    // isc_lock_conflict (no wait)
constexpr long kLockTimeout = 335544510;     // isc_lock_timeout
constexpr long kReadOnlyTrans = 335544361;   // isc_read_only_trans
constexpr long kCheckConstraint = 335544558; // isc_check_constraint
// isc_shutdown, isc_conn_lost, isc_network_error, isc_net_read_err, isc_net_write_err,
// isc_lost_db_connection, isc_att_shutdown
constexpr long kConnectionLost[] = {335544528, 335544648, 335544721, 335544726,
                                    335544727, 335544741, 335544856};
} // namespace

DbError::DbError(const QString& message, int sqlCode, long gdsCode, const QString& sqlState)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), gdsCode_(gdsCode),
      sqlState_(sqlState) {}

bool DbError::isForeignKeyViolation() const {
    return gdsCode_ == kForeignKey || sqlCode_ == -530;
}

namespace {

// The engine words a raised exception as "exception N", its name, its text and where it was raised, one
// per line, each after the first led by "-": the lines without that lead.
QStringList linhasDoErro(const DbError& e) {
    QStringList linhas = e.message().split(QLatin1Char('\n'));
    for (QString& l : linhas)
        l = l.startsWith(QLatin1Char('-')) ? l.mid(1).trimmed() : l.trimmed();
    return linhas;
}

} // namespace

QString exceptionText(const DbError& e, const QString& name) {
    const QStringList linhas = linhasDoErro(e);
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
        if (linhas[i] == name) return linhas[i + 1];
    return {};
}

QString raisedText(const DbError& e) {
    static const QRegularExpression numero(QStringLiteral("^exception [0-9]+$"));
    const QStringList linhas = linhasDoErro(e);
    for (qsizetype i = 0; i + 2 < linhas.size(); ++i)
        if (numero.match(linhas[i]).hasMatch()) return linhas[i + 2];
    return {};
}

bool DbError::isUniqueViolation() const {
    return gdsCode_ == kUniqueKey || gdsCode_ == kNoDuplicates;
}

bool DbError::isUpdateConflict() const {
    return gdsCode_ == kDeadlock || gdsCode_ == kUpdateConflict || gdsCode_ == kLockConflict ||
           gdsCode_ == kLockTimeout;
}

bool DbError::isReadOnlyTransaction() const {
    return gdsCode_ == kReadOnlyTrans;
}

bool DbError::isNotNull() const {
    // the engine words it "validation error for column "T"."C", value "*** null ***""
    return message_.startsWith(QStringLiteral("validation error for column")) &&
           message_.contains(QStringLiteral("\"*** null ***\""));
}

bool DbError::isCheckViolation() const {
    return gdsCode_ == kCheckConstraint;
}

bool DbError::isConnectionLost() const {
    for (long code : kConnectionLost)
        if (gdsCode_ == code) return true;
    return sqlState_.startsWith(QStringLiteral("08"));
}

void Abort() {
    throw EAbort();
}

} // namespace db
