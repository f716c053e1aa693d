#pragma once

#include "CadModeloU.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace ui {
class DbRadioGroup;
}

// Groups and their button rights: description, type and one check box per right on its tab page.
class TFCadGrupo : public TFCadModelo {
    Q_OBJECT
public:
    TFCadGrupo();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbRadioGroup* rgTipo;
    QTabWidget* PageControl1;
    QList<QLabel*> lbTelas;   // heading of each tab page
    QList<QCheckBox*> caixas; // in the order of Direitos_Grupo()
    QPushButton* btn_gerapermissoes;
    QPushButton* btn_carregapermissoes;
    QPushButton* btn_gerapermissoestela;
    QPushButton* btn_geramenus;

    QCheckBox* caixa(const QString& nome) const;

    void btn_gerapermissoesClick();
    void btn_carregapermissoesClick();

    void acSalvarExecute() override;
    // Only an administrator deletes groups, here as in the list.
    void acExcluirExecute() override;
    void acPrimeiroExecute() override;
    void acAnteriorExecute() override;
    void acProximoExecute() override;
    void acUltimoExecute() override;

protected:
    void FormShow() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaAfterPost() override;
    bool FormCloseQuery() override;

private:
    // The group's key, 0 while it has none.
    int codigoGrupo();
    void navega(const std::function<void()>& move);
    bool caixasGravadas_ = false; // set by a post, which keeps the boxes itself
};
