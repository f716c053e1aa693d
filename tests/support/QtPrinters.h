/*
 * GoogleTest finds these overloads through argument-dependent lookup, since they share the global
 * namespace with the Qt types.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// Items go unquoted: "a" and "b" print as [a, b].
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
// Unreadable bytes become %XX, so a zero byte prints as %00.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << bytes.toPercentEncoding(" =;[]\\").toStdString();
}
