#pragma once

#include <QDateTime>
#include <QString>

// The rules of a request between users that hold whatever window shows it.
namespace RequestRules {

// Where a request stands, from its three flags.
enum class RequestState { Written, Delivered, CarriedOut, Confirmed };

RequestState stateOf(const QString& recebido, const QString& realizado, const QString& confirmado);

// The author may change or delete a request only until it reaches the recipient.
bool authorMayChange(RequestState state);
// The recipient may answer until the author has been told that it was carried out.
bool recipientMayChange(RequestState state);

// The notice moment a save keeps: an empty one (or the zero date) takes the start.
QDateTime noticeMoment(const QDateTime& start, const QDateTime& notice);
// A notice after the start is refused.
bool noticeAfterStart(const QDateTime& start, const QDateTime& notice);

} // namespace RequestRules
