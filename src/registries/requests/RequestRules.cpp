/*
 * Derives how far a request has got from three text flags and decides from that who may still
 * change it.
 */
#include "RequestRules.h"

namespace RequestRules {

RequestState stateOf(const QString& recebido, const QString& realizado, const QString& confirmado) {
    // The flags are read in order, so an earlier one that is not "S" hides the later ones: "N",
    // "S", "S" is still Written.
    if (recebido != "S") return RequestState::Written;
    if (realizado != "S") return RequestState::Delivered;
    return confirmado == "S" ? RequestState::Confirmed : RequestState::CarriedOut;
}

bool authorMayChange(RequestState state) {
    return state == RequestState::Written;
}

bool recipientMayChange(RequestState state) {
    return state != RequestState::Confirmed;
}

QDateTime noticeMoment(const QDateTime& start, const QDateTime& notice) {
    // The zero date of the old records stands for "no notice".
    if (!notice.isValid() || notice.date() == QDate(1899, 12, 30)) return start;
    return notice;
}

bool noticeAfterStart(const QDateTime& start, const QDateTime& notice) {
    // Equal moments give false, as does an invalid date on either side.
    return start.isValid() && notice.isValid() && start < notice;
}

} // namespace RequestRules
