#pragma once

#include <QString>
#include <stdexcept>

// A refusal of the slip generator or of a bank rule; what() carries the UTF-8 message for the user.
class EGeradorBoleto : public std::runtime_error {
public:
    explicit EGeradorBoleto(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromUtf8(what()); }
};
