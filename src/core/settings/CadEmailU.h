#pragma once

#include "SingleRowEditor.h"

class QLineEdit;

// The e-mail settings the e-mail sender reads (TBL_CONFIG_EMAIL, row 1). The password is stored
// scrambled; the sender reverses it with the same three numbers.
class TFCadEmail : public SingleRowEditor {
    Q_OBJECT
public:
    TFCadEmail();
    static const EditorSpec& Spec();

    // The scrambling numbers of the password, shared with the e-mail sender.
    static constexpr quint16 kChaveSenha = 1971;
    static constexpr quint16 kMultiplicadorSenha = 5381;
    static constexpr quint16 kIncrementoSenha = 2203;

    QLineEdit* edSenha; // "Senha", shown behind "*"

protected:
    // No editor keys, no upper-casing, no character filter: typing only starts the edit.
    bool FormKeyPreview(QKeyEvent* e) override;
    void acCancelarExecute() override;

private:
    void showPassword();
    void guardaSenha(const QString& senha);
    bool senhaDigitada_ = false; // the edit holds what was typed, no longer the stored form
};
