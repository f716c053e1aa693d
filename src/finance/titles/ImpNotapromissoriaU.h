#pragma once

#include "ImpDuplicataModelo.h"

#include <memory>

class CopiaNota;

// Promissory-note prints: one title (Cod_Duplicata) in one to three notes, or every note of a title's
// group, each note followed by the cut line.
class TFImpNotapromissoriaBase : public TFImpTitulo {
    Q_OBJECT
public:
    ~TFImpNotapromissoriaBase() override;

    const std::vector<TextosNota>& textos() const { return textos_; }

protected:
    TFImpNotapromissoriaBase();
    void preparaTextos(const std::vector<DadosTitulo>& titulos, const QDate& emissao) override;
    void preencheCopia(int indice, bool corte, qreal extra) override;

private:
    std::unique_ptr<CopiaNota> copia_;
    std::vector<TextosNota> textos_;
};

class TFImpNotapromissoria : public TFImpNotapromissoriaBase {
    Q_OBJECT
public:
    TFImpNotapromissoria();

    int Cod_Duplicata = 0;
    int Vias = 1; // 1 to 3 notes

protected:
    void abreTitulos(db::Query& q) override;
    std::vector<std::pair<int, bool>> copias(int titulos) const override;
};

class TFImpNotapromissoria_todas : public TFImpNotapromissoriaBase {
    Q_OBJECT
public:
    TFImpNotapromissoria_todas();

    int Ch_Origem = 0;
    QString Origem_Geral;

protected:
    void abreTitulos(db::Query& q) override;
    std::vector<std::pair<int, bool>> copias(int titulos) const override;
};
