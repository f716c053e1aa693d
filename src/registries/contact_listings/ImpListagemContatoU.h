#pragma once

#include "ImpModeloU.h"

// The contacts a listing selected, three lines each, and their count.
class TFImpListagemContato : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpListagemContato(db::Query* contatos = nullptr);

    static constexpr const char* Titulo = "Listagem de Contatos";
    report::QueryDataSource dsContatos;
    report::Label* lbTotal = nullptr;
    int Qtde_Registros = 0; // detail bands printed in this run

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
};
