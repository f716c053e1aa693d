#pragma once

#include "LtModeloU.h"

#include <QHash>

class GroupPicker;

// The screen rights of one group: a click in a right's cell switches it; the registry passes add the
// screens the group lacks ("Gerar Telas") or also reset every registered screen ("Definir Padrão").
class TFCadPermissao : public TFLtModelo {
    Q_OBJECT
public:
    TFCadPermissao();
    static const ListSpec& Spec();

    GroupPicker* cbusuario;
    QToolButton* sbGerarTela;
    QToolButton* spOk;

    bool Modo_Padrao = false;
    int Contador_Telas = 0;

    void cbusuarioChange();
    void Grid1CellClick(const QString& fieldName);
    void Atualiza_Telas(bool padrao);
    void Insere_Permissao(int tela, const QString& nome, const QString& visualiza, const QString& inclui,
                          const QString& modifica, const QString& exclui);

protected:
    void FormShow() override;
    void qryPrincipalAfterOpen() override;

private:
    struct Existente {
        qint64 chave;
        int ordem;
    };
    void loadExisting(int grupo);
    void showGroup();

    db::Query qryPermissao_; // the passes' reads and writes, all of the group's rows
    QHash<int, Existente> existentes_;
    int grupoPassagem_ = 0;
};
