#pragma once

#include "ImpModeloU.h"
#include "Rankings.h"
#include "RelABCU.h"

#include <vector>

namespace report {
class ImageItem;
}

// A printed ranking: its listed rows, the column sums, the group block (only with a chosen group or
// category), the total block with the shares of the listed rows, and the pie charts.
class RankingPrint : public TFImpModelo {
    Q_OBJECT
public:
    report::QueryDataSource dsRanking;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    int Qtde_Linhas = 0;
    // The listed sums per figure column of the spec, and the rows for the charts.
    std::vector<db::Money> Somas;
    std::vector<std::vector<std::pair<QString, double>>> Fatias;

protected:
    RankingPrint(const RankingSpec& spec, const RankingSource& source, QWidget* parent);
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    struct Bloco {
        report::Label* titulo;
        report::Label* contagem;
        std::vector<report::Label*> referencias;
        std::vector<report::Label*> porcentagens;
        std::vector<report::ReportItem*> itens;
    };
    Bloco addBloco(qreal top, const char* titulo, const char* const linhas[2], const char* legenda);
    void fillBloco(Bloco& b, db::Query* somas, const QString& titulo);
    void layoutSummary();

    const RankingSpec& spec_;
    RankingSource source_;
    std::vector<report::Label*> lbSomas_;
    Bloco grupo_;
    Bloco total_;
    std::vector<report::ImageItem*> graficos_;
    std::vector<std::pair<report::ReportItem*, qreal>> abaixoDoGrupo_;
    qreal alturaGrupo_ = 0;
};

class TFImpABCPROD_QTD : public RankingPrint {
    Q_OBJECT
public:
    explicit TFImpABCPROD_QTD(const RankingSource& source = {}, QWidget* parent = nullptr);
};

class TFImpABC_cliente : public RankingPrint {
    Q_OBJECT
public:
    explicit TFImpABC_cliente(const RankingSource& source = {}, QWidget* parent = nullptr);
};

class TFImpABC_cliente_est_serv : public RankingPrint {
    Q_OBJECT
public:
    explicit TFImpABC_cliente_est_serv(const RankingSource& source = {}, QWidget* parent = nullptr);
};

class TFImpABC_cliente_servico : public RankingPrint {
    Q_OBJECT
public:
    explicit TFImpABC_cliente_servico(const RankingSource& source = {}, QWidget* parent = nullptr);
};

class TFImpABC_servico : public RankingPrint {
    Q_OBJECT
public:
    explicit TFImpABC_servico(const RankingSource& source = {}, QWidget* parent = nullptr);
};
