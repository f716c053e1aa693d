#pragma once

#include "ListaEstadoU.h"
#include "TFormU.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The general filter: a condition of several lines built step by step (field, operator, value, logical
// operator). The list fills cbCampo, cbTabela and cbTipo; after "Filtrar" the SQL lines are in meSQL.
class TFFiltroGeral : public TForm {
    Q_OBJECT
public:
    TFFiltroGeral();

    QComboBox* cbCampo;
    QComboBox* cbTabela; // hidden: SQL column of each field
    QComboBox* cbTipo;   // hidden: kind of each field (1 text, 2 number, 3 date)
    QLabel* lbTipoCampo;
    QToolButton* spAplicaCampo;
    QRadioButton* rbContem;
    QRadioButton* rbIgual;
    QRadioButton* rbMaiorIgual;
    QRadioButton* rbMenorIgual;
    QRadioButton* rbMaior;
    QRadioButton* rbMenor;
    QRadioButton* rbDiferente;
    QRadioButton* rbNulo;
    QToolButton* spAplicaOper;
    QLineEdit* edValor;
    QToolButton* spAplicaValor;
    QRadioButton* rbE;
    QRadioButton* rbOU;
    QToolButton* spAplicaLogico;
    QPlainTextEdit* meVisualizacao;
    QPlainTextEdit* meSQL; // hidden
    QPushButton* spOk;
    QPushButton* spApagaUltimaLinha;
    QPushButton* spCancela;

    TListaEstado* Estado = nullptr; // the list's filter text ("Limpar Filtro" empties it)

    // The SQL lines of the condition, in order.
    QStringList linhasSql() const { return sql_; }
    int linhaAtual() const { return linha_; }

    void cbCampoClick();
    void spAplicaCampoClick();
    void spAplicaOperClick();
    void spAplicaValorClick();
    void spAplicaLogicoClick();
    void Monta_SQL();
    void spOkClick();
    void spApagaUltimaLinhaClick();
    void spCancelaClick();

protected:
    void FormShow() override;
    bool FormKeyPreview(QKeyEvent* e) override;

private:
    int tipo() const;
    QList<QRadioButton*> operadores() const;
    QRadioButton* operadorEscolhido() const;
    void liberaCampo();
    void limpaPassos(bool comOperador);
    void mostraLinhas();
    void setLinha(const QString& sql, const QString& visivel);
    // The value in SQL and as read; false (after telling the user) when it cannot go into the statement.
    bool valor(QString& sql, QString& visivel) const;

    QStringList sql_;
    QStringList visivel_;
    int linha_ = -1;
};
