#pragma once

#include "BorderoSessao.h"
#include "CadBorderoItensU.h"
#include "FormRegistry.h"
#include "ModuloU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QObject>
#include <QTest>
#include <QVariant>

#include <memory>

#include <gtest/gtest.h>

// Borderô 1 read on its own transaction and the borderô editor's session over it, with the contract and
// the settings read (and the titles, with `titulos`), as the borderô editor holds them.
inline void abreSessaoBordero1(std::unique_ptr<db::Transaction>& transacao,
                               std::unique_ptr<db::Query>& bordero, std::unique_ptr<BorderoSessao>& sessao,
                               bool titulos = true) {
    transacao = std::make_unique<db::Transaction>(&Modulo->Conect);
    bordero = std::make_unique<db::Query>(&Modulo->Conect, transacao.get());
    bordero->setSQL("select * from TBL_BORDERO where CODIGO = :cod");
    bordero->ParamByName("cod").setValue(1);
    bordero->Open();
    sessao = std::make_unique<BorderoSessao>(Modulo->Conect, *transacao, *bordero);
    sessao->Le_Contrato(1);
    sessao->Le_Config();
    if (titulos) sessao->Abre_Titulos();
}

// The title editor of borderô 1 through the registry, as the borderô editor opens it: on the session's
// current title, or on a new one with `inclusao`.
inline TForm* criaEditorTitulo(BorderoSessao& sessao, bool inclusao) {
    TForm* f = FormRegistry::create("TFCadBorderoItens", nullptr, [&sessao, inclusao](TForm* e) {
        e->setProperty("Sessao", QVariant::fromValue<QObject*>(&sessao));
        e->setProperty("Inclusao", inclusao);
        e->setProperty("Cod_Registro", 1);
    });
    // the session's transaction answers to a window, as the borderô editor's does
    if (f) f->Direitos_Na_Transacao(sessao.Transacao());
    return f;
}

// The title editor shown and active; null (a failure) when the window is not one.
inline TFCadBorderoItens* mostraEditorTitulo(TForm* f) {
    auto* t = qobject_cast<TFCadBorderoItens*>(f);
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    t->show();
    t->activateWindow();
    (void)QTest::qWaitForWindowActive(t);
    return t;
}
