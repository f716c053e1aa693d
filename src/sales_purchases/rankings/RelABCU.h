#pragma once

#include "Rankings.h"
#include "RelModeloU.h"

class PeriodBox;
class QComboBox;
class QLineEdit;
class RadioChoice;

// What a ranking print reads from its dialog.
struct RankingSource {
    db::Query* ranking = nullptr;
    db::Query* soma = nullptr;  // the chosen group's or category's sums
    db::Query* somaT = nullptr; // everything's sums
    bool grupo = false;         // a group or category was chosen
    QString descricao;          // its description
};

// The ranking dialog: filter, period, criterion and number of rows; "OK" opens the ranking and its two
// sum queries and previews the member's print.
class RankingDialog : public TFRelModelo {
    Q_OBJECT
public:
    const RankingSpec& spec;

    RadioChoice* rgGrupo; // "Todos", "Selecionar"
    QComboBox* cbgrupo;
    PeriodBox* gbPeriodo;
    RadioChoice* RadioGroup_tipo_ordena;
    QLineEdit* ed_qtd_linhas;
    db::Query qryGrupo;
    db::Query qry_curvaabc_soma;
    db::Query qry_curvaabc_soma_t;
    bool Grupo_Escolhido = false;

    void spOkClick() override;
    // Builds and binds the three queries; false (after telling the user) when the number of rows is no
    // whole number.
    bool Monta_SQL();
    RankingSource source();

protected:
    explicit RankingDialog(const RankingSpec& spec);
    virtual void Imprime() = 0;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TFRelABCProd_QTD : public RankingDialog {
    Q_OBJECT
public:
    TFRelABCProd_QTD();
    static constexpr int kScreen = 213;

protected:
    void Imprime() override;
};

class TFRelABC_cliente : public RankingDialog {
    Q_OBJECT
public:
    TFRelABC_cliente();
    static constexpr int kScreen = 214;

protected:
    void Imprime() override;
};

class TFRelABC_cliente_est_serv : public RankingDialog {
    Q_OBJECT
public:
    TFRelABC_cliente_est_serv();
    static constexpr int kScreen = 217;

protected:
    void Imprime() override;
};

class TFRelABC_cliente_servico : public RankingDialog {
    Q_OBJECT
public:
    TFRelABC_cliente_servico();
    static constexpr int kScreen = 215;

protected:
    void Imprime() override;
};

class TFRelABC_servico : public RankingDialog {
    Q_OBJECT
public:
    TFRelABC_servico();
    static constexpr int kScreen = 216;

protected:
    void Imprime() override;
};
