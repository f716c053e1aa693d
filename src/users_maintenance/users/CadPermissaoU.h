#pragma once

#include "GroupRowsList.h"

#include <QHash>

// The screen rights of one group: a click in a right's cell switches it; the registry passes add the
// screens the group lacks ("Gerar Telas") or also reset every registered screen ("Definir Padrão").
class TFCadPermissao : public GroupRowsList {
    Q_OBJECT
public:
    TFCadPermissao();
    static const ListSpec& Spec();

    QToolButton* sbGerarTela;
    QToolButton* spOk;

    bool Modo_Padrao = false;
    int Contador_Telas = 0;

    void Atualiza_Telas(bool padrao);
    void Insere_Permissao(int tela, const QString& nome, const QString& visualiza, const QString& inclui,
                          const QString& modifica, const QString& exclui);

private:
    struct Existente {
        qint64 chave;
        int ordem;
    };
    void loadExisting(int grupo);

    db::Query qryPermissao_; // the passes' reads and writes, all of the group's rows
    QHash<int, Existente> existentes_;
    int grupoPassagem_ = 0;
};
