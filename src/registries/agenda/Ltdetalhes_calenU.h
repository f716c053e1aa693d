#pragma once

#include "LtModeloU.h"

#include <QDate>
#include <array>

class QLabel;
class QToolButton;
class QVBoxLayout;

// The calendar's windows use the base list for rights, title and MDI only: a spec without rows, and its
// bars and grid hidden (returns the layout for the window's own content).
ListSpec Lista_Sem_Linhas(const QString& caption, int screen);
QVBoxLayout* Esconde_Lista(TFLtModelo* form);

// The open items of one calendar day in four sections: payables, receivables, revisions and appointments,
// each with its own navigation, "Incluir" and "Alterar".
class TFLtdetalhes_calen : public TFLtModelo {
    Q_OBJECT
public:
    TFLtdetalhes_calen();
    static const ListSpec& Spec();

    enum Secao { Pagar, Receber, Revisao, Compromisso };
    struct SecaoDia {
        QFrame* barra = nullptr;
        QLabel* titulo = nullptr;
        ui::DbGrid* grid = nullptr;
        QToolButton* primeiro = nullptr;
        QToolButton* anterior = nullptr;
        QToolButton* proximo = nullptr;
        QToolButton* ultimo = nullptr;
        QToolButton* incluir = nullptr;
        QToolButton* alterar = nullptr;
        db::Query* qry = nullptr;
    };
    std::array<SecaoDia, 4> Secoes;
    db::Query qryPagar;
    db::Query qryReceber;
    db::Query qryRevisao;
    db::Query qryAgenda;

    // Shows `dia`: the four sections read again for it.
    void Mostra_Dia(const QDate& dia);
    QDate Dia_Mostrado() const { return dia_; }
    void IncluirClick(Secao secao);
    void AlterarClick(Secao secao);
    // Adds a pending reminder at midnight of the day and opens it in the appointment editor.
    void Lembrete_Rapido();

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void montaSecao(Secao secao, QWidget* parent, const QColor& cor);
    void abreSecao(Secao secao);
    QDate dia_;
};
