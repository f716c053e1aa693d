#pragma once

#include "RelModeloU.h"
#include "UnificaContatosU.h"

#include <QElapsedTimer>
#include <QString>

class QLabel;

// A one-time correction dialog: "OK" runs the correction once per database, shown by its marker,
// with the running step in the label. "OK" and closing wait while it runs; an error is shown and
// leaves the marker unset.
class TFRotCorrecao : public TFRelModelo {
    Q_OBJECT
public:
    TFRotCorrecao(const QString& marcador, const QString& terminada);

    QLabel* Label1;

    void spOkClick() override;
    bool Executando() const { return executando_; }

protected:
    // Reached only from the hidden maintenance entries: no screen rights are asked.
    void FormCreate() override;
    bool FormCloseQuery() override;
    // Runs the correction; throws on failure.
    virtual void Corrige() = 0;
    // Shows the step's text, keeping the window responsive.
    void Rotulo(const QString& texto);

private:
    QString marcador_;
    QString terminada_;
    bool executando_ = false;
    // The step text not shown yet, and when the label last changed.
    QString pendente_;
    QElapsedTimer mostrado_;
    void mostraRotulo();
};

// A correction that moves an old registry table into contacts.
class TFRotUnifica : public TFRotCorrecao {
    Q_OBJECT
public:
    TFRotUnifica(const UnificaContatos::Migracao& migracao, const QString& terminada);

protected:
    void Corrige() override;
    UnificaContatos unifica_;
};
