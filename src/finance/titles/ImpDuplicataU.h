#pragma once

#include "ImpDuplicataModelo.h"

#include <memory>

class CopiaDuplicata;

// Trade-bill prints: one title (Cod_Duplicata) in one copy, or two with the cut line between them, and
// the whole group of a title, a page of two copies per title.
class TFImpDuplicataBase : public TFImpTitulo {
    Q_OBJECT
public:
    ~TFImpDuplicataBase() override;

    const std::vector<TextosDuplicata>& textos() const { return textos_; }

protected:
    explicit TFImpDuplicataBase(bool np);
    void preparaTextos(const std::vector<DadosTitulo>& titulos, const QDate& emissao) override;
    void preencheCopia(int indice, bool corte, qreal extra) override;

private:
    std::unique_ptr<CopiaDuplicata> copia_;
    std::vector<TextosDuplicata> textos_;
};

class TFImpDuplicata : public TFImpDuplicataBase {
    Q_OBJECT
public:
    TFImpDuplicata();

    int Cod_Duplicata = 0;
    bool Duas_Vias = false; // "Duplicata (2 vias)"

protected:
    void abreTitulos(db::Query& q) override;
    std::vector<std::pair<int, bool>> copias(int titulos) const override;
};

class TFImpDuplicata_todas : public TFImpDuplicataBase {
    Q_OBJECT
public:
    TFImpDuplicata_todas();

    int Ch_Origem = 0;
    QString Origem_Geral;

protected:
    void abreTitulos(db::Query& q) override;
    std::vector<std::pair<int, bool>> copias(int titulos) const override;
};
