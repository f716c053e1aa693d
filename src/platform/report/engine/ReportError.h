#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// The one error of the report engine; the message is meant for the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace report
