#pragma once

#include "CommissionPickQuery.h"
#include "MarkedPicker.h"

#include <QList>
#include <QStringList>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class RadioChoice;
namespace ui {
class DbGrid;
struct GridColumn;
} // namespace ui

// The pick list of the open commission rows of one person. The opener fills Lista_Selecionados, sets
// Cod_Pessoa and shows it modally; the marks add and remove keys in the list, which the opener reads
// after "OK". Writes nothing to the database.
class TFSelecComissao : public MarkedPicker {
    Q_OBJECT
    Q_PROPERTY(int Cod_Pessoa MEMBER Cod_Pessoa)
public:
    struct Config {
        CommissionPickQuery::Fonte fonte;
        QString caption, periodo, pagamento, aReceber, pagas, faixa;
        QStringList colunas; // field|title|source of the sort, after "Sel."
    };
    explicit TFSelecComissao(const Config& config);
    ~TFSelecComissao() override;

    int Cod_Pessoa = 0;

    QLabel* lbInfo;
    QPushButton* spPesquisar;
    QRadioButton* rbTodos;
    QRadioButton* rbRealizados;
    QDateEdit* dtInicio;
    QDateEdit* dtFinal;
    RadioChoice* rgPagamento;
    RadioChoice* rgFechamento = nullptr; // order pickers
    RadioChoice* rgStatus = nullptr;     // employee picker
    // The window's choices as the statement takes them.
    CommissionPickQuery::Choices escolhas() const;
    void AtualizaSQL() override;
    void NovoOrderBy_SQL(int column);

protected:
    void titleClicked(int column) override { NovoOrderBy_SQL(column); }

private:
    void reopen();

    Config config_;
    CommissionPickQuery query_;
    QList<QString> sources_; // per grid column
};

class TFSelecServFunc : public TFSelecComissao {
    Q_OBJECT
public:
    TFSelecServFunc();
};

class TFSelecVend_Vendas : public TFSelecComissao {
    Q_OBJECT
public:
    TFSelecVend_Vendas();
};

class TFSelecVend_OS : public TFSelecComissao {
    Q_OBJECT
public:
    TFSelecVend_OS();
};
