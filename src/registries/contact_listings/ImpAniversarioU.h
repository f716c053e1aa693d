#pragma once

#include "ImpModeloU.h"

// The birthday list as it stands: name, birth date, phone, address, postal code and district.
class TFImpAniversario : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpAniversario(db::Query* lista = nullptr);

    static constexpr const char* Titulo = "Relação de Aniversariantes";
    report::QueryDataSource dsLista;

protected:
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
};
