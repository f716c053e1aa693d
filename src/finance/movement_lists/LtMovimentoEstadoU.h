#pragma once

#include "LtMovimentoComumU.h"

class QAction;
class QMenu;
class QToolButton;

// The live installments of one state, newest first, with their contact: the open ones (in custody
// included) or the settled ones with the account they were settled on. "Excluir" soft-deletes an
// installment without live items only.
class TFLtMovimentoEstado : public TFLtMovimentoComum {
    Q_OBJECT
public:
    enum class Situacao { Aberto, Baixado };

    static const ListSpec& Spec(Situacao situacao);
    static QString Filtro_Fixo_De(Situacao situacao);
    Situacao situacao() const { return situacao_; }

    // Open list only: "Gerar Recibo" (Ctrl+R), a receipt not tied to the installment, and the report menu
    // of "Relatório(s)", each entry disabled until its dialog is registered.
    QToolButton* sbGerarRecibo = nullptr;
    QMenu* PopupMenu_relatorios = nullptr;
    void GerarRecibo();

protected:
    void spIncluirClick() override;
    void spExcluirClick() override;
    explicit TFLtMovimentoEstado(Situacao situacao);
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void atualizaRegistrados();
    Situacao situacao_;
};

class TFLtMovimentoAberto : public TFLtMovimentoEstado {
    Q_OBJECT
public:
    TFLtMovimentoAberto();
    static constexpr int kScreen = 52;
    static const ListSpec& Spec() { return TFLtMovimentoEstado::Spec(Situacao::Aberto); }
};

class TFLtMovimentoBaixa : public TFLtMovimentoEstado {
    Q_OBJECT
public:
    TFLtMovimentoBaixa();
    static constexpr int kScreen = 53;
    static const ListSpec& Spec() { return TFLtMovimentoEstado::Spec(Situacao::Baixado); }
};
