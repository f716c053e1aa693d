#pragma once

#include "ListaEstadoU.h"
#include "QuickFilter.h"
#include "TFormU.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The entries of the quick filter's last "Filtrar" in one list window, by component name: the text of an
// input or the chosen position of a list.
using MemoriaFiltroRapido = QHash<QString, QString>;

// The quick filter: a row per searchable field of the list with an operator and a value, all rows joined
// by "E" or "OU". The list fills cbCampo, cbTabela and cbTipo, and hands over its state and its memory.
class TFFiltroRapido : public TForm {
    Q_OBJECT
public:
    TFFiltroRapido();

    // Filled by the list: display label, SQL column and kind (1 text, 2 number, 3 date) of each field.
    QComboBox* cbCampo;
    QComboBox* cbTabela;
    QComboBox* cbTipo;

    TListaEstado* Estado = nullptr;         // the list's flags and filter text
    MemoriaFiltroRapido* Memoria = nullptr; // the list's memory of the last "Filtrar"

    QRadioButton* rbE;
    QRadioButton* rbOU;
    QPushButton* spOk;
    QPushButton* spApagaUltimaLinha;
    QPushButton* spCancela;
    QLineEdit* meSQL;         // hidden: the condition
    QLineEdit* ed_recebe_sql; // hidden: the readable description

    // The widgets of row n.
    struct Linha {
        QLabel* rotulo = nullptr;
        QComboBox* operador = nullptr;
        QLineEdit* valor = nullptr;
        QLabel* e = nullptr;
        QLineEdit* valorFim = nullptr;
        int tipo = 1;
    };
    const QList<Linha>& linhas() const { return linhas_; }

    void cboperadoronchange();
    void spOkClick();
    void spApagaUltimaLinhaClick();
    void spCancelaClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaLinhas();
    void restauraMemoria();
    void gravaMemoria() const;
    QList<QWidget*> componentes() const;

    QList<Linha> linhas_;
    bool criadas_ = false;
};
