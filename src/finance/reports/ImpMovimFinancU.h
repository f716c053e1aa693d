#pragma once

#include "ImpModeloU.h"
#include "MemoryDataSource.h"
#include "RelatorioFinanceiroSql.h"

// The printed financial movement report (landscape): one row per chart-of-accounts item with its
// installment's dates, contact, document, invoice type and history, and the totals by kind.
class TFImpMovimFinanc : public TFImpModelo {
    Q_OBJECT
public:
    using Tipo = RelatorioFinanceiroSql::Tipo;
    using Situacao = RelatorioFinanceiroSql::Situacao;

    // `itens` is the dialog's open query.
    explicit TFImpMovimFinanc(db::Query* itens = nullptr, Tipo tipo = Tipo::Despesas,
                              Situacao situacao = Situacao::Baixados, const QDate& inicio = {},
                              const QDate& fim = {}, QWidget* parent = nullptr);

    // The line naming kind and situation under the title.
    static QString Linha_Titulo(Tipo tipo, Situacao situacao);
    // The headings of the first and the sixth date columns for a situation.
    static QPair<QString, QString> Titulos_Datas(Situacao situacao);

    report::MemoryDataSource dsItens;
    report::Label* lbTotalDespesas = nullptr;
    report::Label* lbTotalInvestimentos = nullptr;
    report::Label* lbTotalReceitas = nullptr;

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* itens_;
    Situacao situacao_;
};
