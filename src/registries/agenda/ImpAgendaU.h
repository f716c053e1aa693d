#pragma once

#include "ImpModeloU.h"
#include "MemoryDataSource.h"

// One appointment on paper: its state, times, lead time, subject, place and kind, the two detail texts
// and its contact (left out when it has none).
class TFImpAgenda : public TFImpModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Agenda MEMBER Cod_Agenda)
public:
    explicit TFImpAgenda(QWidget* parent = nullptr);

    int Cod_Agenda = 0; // the appointment to print

    db::Query qryAgenda;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    report::MemoryDataSource dsAgenda;
    report::MemoryDataSource dsDescricao;
    report::MemoryDataSource dsRealizado;
    report::MemoryDataSource dsCliente;
};
