#pragma once

#include "Money.h"
#include "OrderReportPrint.h"

#include "MemoryDataSource.h"

#include <QMap>

namespace report {
class Label;
}

// What the commission reports share: the rows of the dialog's open queries (which stay the dialog's)
// copied with their group sums before each generation, one group per person with its name above and its
// totals below, and the sections of the salesperson reports.
class CommissionPrint : public OrderReportPrint {
    Q_OBJECT
public:
    // `ordens`: the order rows of a salesperson report (its second section); null for the others.
    CommissionPrint(const QString& titulo, db::Query* linhas, db::Query* ordens, bool paisagem,
                    QWidget* parent = nullptr);
    ~CommissionPrint() override;

    // The rows the print walks; the totals of each section of the last generation.
    report::MemoryDataSource dsComissoes;
    QList<db::Money> totalVendas, totalOrdens;

    // Copies the rows of the queries with their group sums into dsComissoes (each generation does).
    void preenche();

    report::Band* GrupoSecao = nullptr;
    report::Band* GrupoNome = nullptr;
    report::Band* RodapeNome = nullptr;

protected:
    struct Secao {
        QString grupo;     // the person's name field
        QStringList somas; // the summed fields, SOMA1..
        QString titulo;    // the section header; empty: none
    };
    void setSecoes(const Secao& vendas, const Secao& ordens = {});
    // Columns of a section: titles in `titulos` (the page's column header when null), fields in the detail
    // band, printed only on rows of section `secao`.
    void addSecaoColumns(int secao, report::Band* titulos, double top,
                         std::initializer_list<OrderReportPrint::Coluna> colunas);
    // A label and the group sum SOMA<n> in the group footer of section `secao`, on line `linha`.
    void addTotal(int secao, int linha, const QString& rotulo, int soma, const QString& formato);

    void QrBeforePrint() override;

private:
    db::Query* linhas_;
    db::Query* ordens_;
    Secao vendas_, ordens_s_;
    QMap<int, QList<report::ReportItem*>> itensSecao_;
    QMap<int, int> linhasTotal_;
    report::Label* lbSecao_ = nullptr;
};

// "Comissões em abertas <workers> (Serviços)": the open commission rows of employees.
class TFImpSalFunc : public CommissionPrint {
    Q_OBJECT
public:
    explicit TFImpSalFunc(db::Query* linhas, QWidget* parent = nullptr);

protected:
    TFImpSalFunc(const QString& titulo, db::Query* linhas, bool paga, QWidget* parent);
};

// "Comissões Pagas <workers> (Serviços)": the paid rows, with their payment code.
class TFImpSalFuncpaga : public TFImpSalFunc {
    Q_OBJECT
public:
    explicit TFImpSalFuncpaga(db::Query* linhas, QWidget* parent = nullptr);
};

// "Salário / Comissões de Funcionários": the commissions written on the service lines of closed orders.
class TFImpSalFuncfechada : public CommissionPrint {
    Q_OBJECT
public:
    explicit TFImpSalFuncfechada(db::Query* linhas, QWidget* parent = nullptr);
};

// "Comissões em abertas Vendedores": the sale section, the order section, and both grand totals.
class TFImpSalVendedor : public CommissionPrint {
    Q_OBJECT
public:
    TFImpSalVendedor(db::Query* vendas, db::Query* ordens, QWidget* parent = nullptr);

    report::Label* lbTotalVenda = nullptr;
    report::Label* lbTotalOS = nullptr;
    report::Label* lbTotal = nullptr;

protected:
    TFImpSalVendedor(const QString& titulo, db::Query* vendas, db::Query* ordens, bool paga, QWidget* parent);
};

// "Comissões Pagas Vendedores": as the open one, with the payment codes.
class TFImpSalVendedorpaga : public TFImpSalVendedor {
    Q_OBJECT
public:
    TFImpSalVendedorpaga(db::Query* vendas, db::Query* ordens, QWidget* parent = nullptr);
};
