#pragma once

#include "LtModeloU.h"

#include <QColor>

#include <optional>
#include <utility>

// The NF-e lists by direction: the notes of TBL_NFE with their contact and nature, newest first,
// selected and coloured by state, opened in the NF-e editor; notes are neither created nor deleted here.
class TFLtNfe : public TFLtModelo {
    Q_OBJECT
public:
    enum class Direcao { Entrada = 0, Saida = 1 };

    static ListSpec Spec(Direcao direcao);
    explicit TFLtNfe(Direcao direcao);

    // "(N.TPNF_B11=1)" or "(N.TPNF_B11=0)": the fixed condition of every selection.
    QString filtroDirecao() const;
    // The row colours of a state code ("N", "G", "A", "E", "C"); none for another.
    static std::optional<std::pair<QColor, QColor>> Cores_Estado(const QString& estado);

protected:
    void FormShow() override;

private:
    Direcao direcao_;
};

class TFLtNfe_saida : public TFLtNfe {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtNfe_saida();
};

class TFLtNfe_entrada : public TFLtNfe {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtNfe_entrada();
};
