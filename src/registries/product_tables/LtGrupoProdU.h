#pragma once

#include "LtModeloU.h"

class QLabel;

// The product groups, and below them the subgroups of the current group. Novo, Editar and Excluir act on
// the grid that last had the focus.
class TFLtGrupoProd : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtGrupoProd();

    enum class Alvo { Grupos, SubGrupos };
    Alvo alvo() const { return alvo_; }

    db::Query qrySubGrupo;
    db::UpdateSql upSubGrupo;
    QLabel* lbGrupos;
    QLabel* lbSubGrupos;
    ui::DbGrid* GridSubGrupo;

protected:
    void spIncluirClick() override;
    void spEditarClick() override;
    void spExcluirClick() override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Re-reads the subgroups of the current group.
    void abreSubGrupos();
    QVariant grupoAtual();
    void abreSubGrupo(bool inclusao);
    // After an editor saved: the groups again, on `grupo`, and its subgroups on `subGrupo`.
    void mostra(const QVariant& grupo, const QVariant& subGrupo);

    Alvo alvo_ = Alvo::Grupos;
};
