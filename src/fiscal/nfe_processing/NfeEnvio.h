#pragma once

#include <QObject>

class TFCadConfigNF;
class TFCadNfe_saida;

// The NF-e editor's hand-off buttons: "Gerar NFe" asks the NF-e program to validate, send or open the
// note and reads it again afterwards; "Envia E-mail" asks the e-mail sender to mail it.
class NfeEnvio : public QObject {
    Q_OBJECT
public:
    explicit NfeEnvio(TFCadNfe_saida* editor);

    // The checks of the note's party and, when it has one, its carrier: the first failure's message,
    // empty when both pass.
    QString verificaPartes();

    void gerarNFe();
    void enviaEmail();

    // The configuration's "Seleciona Certificado": the NF-e program lets the user choose the signing
    // certificate and stores it in the configuration row, which is read again afterwards.
    static void selecionaCertificado(TFCadConfigNF* config);

private:
    // Saves a note being edited; false when it is still being edited (the save was refused).
    bool salvaEdicao();
    // The note and both nature lists read again, after the outside program changed them.
    void releNota(int codigo);

    TFCadNfe_saida* editor_;
};
