#pragma once

#include "FluxoMensal.h"
#include "MemoryDataSource.h"
#include "OrderReportPrint.h"
#include "RelModeloU.h"

class QComboBox;
class QLabel;

// One of the four monthly cash-flow matrices: settled by settlement date or open by due date, per
// account or per group.
struct FluxoMensalTipo {
    const char* classe; // the dialog's class name, as the menu opens it
    int tela;
    const char* legenda;
    const char* procedimento;
    bool porConta;
    bool aberto;
    const char* impressao; // the print's class name
    const char* tituloImpressao;

    static const FluxoMensalTipo kTipos[4];
    static void registra();
};

// A year chosen in "Selecione o Ano"; "OK" reads the receivables, payables and investments of the year
// and previews the matrix.
class TFRelFluxoMensal : public TFRelModelo {
    Q_OBJECT
public:
    explicit TFRelFluxoMensal(const FluxoMensalTipo& tipo);

    QComboBox* cbAno;
    QLabel* lbExplicacao;
    QString Ano_Selecionado;
    db::Query query_despesa;
    db::Query query_investimento;

    const FluxoMensalTipo& tipo() const { return tipo_; }
    // The statement of a matrix over its procedure.
    static QString sql(const FluxoMensalTipo& tipo);

    void spOkClick() override;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    const FluxoMensalTipo& tipo_;
};

// The printed matrix on A4 landscape: the three sections with their rows and totals and the result,
// negatives of the result in red.
class TFImpFluxoMensal : public OrderReportPrint {
    Q_OBJECT
public:
    TFImpFluxoMensal(const FluxoMensalTipo& tipo, const FluxoMensal& matriz, const QString& ano,
                     QWidget* parent = nullptr);

    report::MemoryDataSource dsMatriz;

private:
    FluxoMensal matriz_;
    QString ano_;
};
