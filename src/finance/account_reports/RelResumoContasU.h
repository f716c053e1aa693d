#pragma once

#include "ImpModeloU.h"
#include "RelModeloU.h"

#include <QDate>

class QComboBox;
class QLineEdit;
class QPushButton;
class RadioChoice;

// The chart-of-accounts summary: every entry with its settled totals of the base date's day, month to
// date and year to date, filtered by group, entry and kind, in the chosen order.
class TFRelResumoPlanConta : public TFRelModelo {
    Q_OBJECT
public:
    TFRelResumoPlanConta();
    static constexpr int kScreen = 122;

    QLineEdit* edDataBase;
    RadioChoice* rgGrupo; // "Todos", "Selecionar"
    QComboBox* cbGrupo;
    RadioChoice* rgConta; // "Todos", "Selecionar"
    QComboBox* cbConta;
    RadioChoice* rgTipos; // "Despesas", "Receitas", "Investimentos", "Todos"
    RadioChoice* rgOrdem; // "NOME DA CONTA", "NOME DO GRUPO", "TIPO R/D + NOME DA CONTA"
    QPushButton* btnAsc;
    QPushButton* btnDesc;
    bool Descendente = false;

    // The statement of the choices; the group and the entry, when chosen, are parameters.
    static QString sql(int tipos, bool grupo, bool conta, int ordem, bool descendente);
    // The month's and the year's first day up to the base date.
    static QDate inicioMes(const QDate& base) { return QDate(base.year(), base.month(), 1); }
    static QDate inicioAno(const QDate& base) { return QDate(base.year(), 1, 1); }

    void spOkClick() override;

protected:
    void FormShow() override;

private:
    void preencheListas();
    bool listasLidas_ = false;
};

// The printed summary with the totals of the three columns after the rows.
class TFImpResumoPlanConta : public TFImpModelo {
    Q_OBJECT
public:
    TFImpResumoPlanConta(db::Query* contas, const QString& dataBase, QWidget* parent = nullptr);

    report::QueryDataSource dsContas;
    db::Money Total_Diario, Total_Mensal, Total_Anual; // restarted at every pass

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    db::Query* contas_;
};
