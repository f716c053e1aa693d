#pragma once

#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "QtPrinters.h"
#include "QueryRows.h"
#include "RecordingOs.h"
#include "ScopedState.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

// A data module connected to a private copy of the template databases, a scripted prompter, recorded
// operating-system calls and the login state of the seeded administrator.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousOs = os::OsServices::install(&os);
        os.setProgramFolder(copy.folder());
        os.setTempFolder(copy.folder());
        os.setHomeFolder(copy.folder());
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
        // Timed checks run only where a test calls them.
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
        Modulo->ConectCEP.Open(TModulo::connectParams(copy.cepPath()));
        loginAs(1, 1, "A", "ADMINISTRADOR");
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        expectNoSlipNoticePending();
        modulo.reset();
        Modulo = nullptr;
        os::OsServices::install(previousOs);
    }
    static void loginAs(int user, int group, const QString& type, const QString& name, bool support = false) {
        Cod_Usuario = user;
        Cod_Grupo = group;
        Tipo_Grupo = type;
        Nome_Usuario = name;
        Login_Suporte_Ativo = support;
    }
    // Runs a statement on its own transaction and commits.
    void exec(const QString& sql) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        q.ExecSQL();
        // a handed-off document's total it changes is told where it was changed, not here
        try {
            q.setSQL("delete from TBL_MOVIMENTO_AVISO");
            q.ExecSQL();
        } catch (const std::exception&) {
            // a database without the notice
        }
        t.Commit();
    }
    // Rights of group 1 on a screen: "X" or empty for view, insert, modify, delete.
    void setRights(int screen, const QString& v, const QString& i, const QString& m, const QString& d) {
        exec(QString("DELETE FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 1 AND NUM_TELA = %1").arg(screen));
        auto mark = [](const QString& x) { return x.isEmpty() ? QString("NULL") : "'" + x + "'"; };
        exec(
            QString("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI) "
                    "VALUES (1, %1, %2, %3, %4, %5)")
                .arg(screen)
                .arg(mark(v), mark(i), mark(m), mark(d)));
    }

    // The first column of the first row, read on a fresh transaction.
    QVariant scalar(const QString& sql) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    }

    // Rows of a query, columns joined by "|", NULL as empty.
    QStringList rows(const QString& sql) { return queryRows(Modulo->Conect, sql); }

    // Every action that committed told the slips it cancelled or left open at the bank, the commissions a
    // payment handed on keeps and the handed-off documents whose total it changed: none waits in
    // TBL_BOLETO_AVISO, TBL_COMISSAO_AVISO or TBL_MOVIMENTO_AVISO for the user's next, unrelated action.
    void expectNoSlipNoticePending() {
        if (!Modulo || !Modulo->Conect.Connected()) return;
        QStringList pendentes;
        try {
            pendentes = queryRows(Modulo->Conect, "select CHBOLETO, MOTIVO from TBL_BOLETO_AVISO order by 1");
        } catch (const std::exception&) {
            return; // a database without the notice
        }
        EXPECT_TRUE(pendentes.isEmpty())
            << "a notice of slips was left pending: " << pendentes.join("; ").toStdString();
        try {
            pendentes =
                queryRows(Modulo->Conect, "select TIPO, DOC_ORIGEM, DOCUMENTO, PAGAMENTO_DE, PAGAMENTO "
                                          "from TBL_COMISSAO_AVISO order by 1, 2, 3, 4, 5");
        } catch (const std::exception&) {
            return; // a database without the notice
        }
        EXPECT_TRUE(pendentes.isEmpty())
            << "a notice of commissions was left pending: " << pendentes.join("; ").toStdString();
        try {
            pendentes = queryRows(Modulo->Conect, "select DOC_ORIGEM, DOCUMENTO, TOTAL_ANTES, TOTAL "
                                                  "from TBL_MOVIMENTO_AVISO order by 1, 2");
        } catch (const std::exception&) {
            return; // a database without the notice
        }
        EXPECT_TRUE(pendentes.isEmpty())
            << "a notice of a document's total was left pending: " << pendentes.join("; ").toStdString();
    }

    // The login state a test sets is put back after it, however it ends.
    ScopedValue<int> savedUser{Cod_Usuario};
    ScopedValue<int> savedGroup{Cod_Grupo};
    ScopedValue<QString> savedGroupType{Tipo_Grupo};
    ScopedValue<QString> savedUserName{Nome_Usuario};
    ScopedValue<bool> savedSupport{Login_Suporte_Ativo};
    // Le_Ini and Grava_Ini follow it: a Config.ini read by a test is not the next test's.
    ScopedValue<QString> savedConfig{Arquivo_Config};
    // Windows a test registers are gone with it.
    ScopeExit restoreRegistrations{[saved = FormRegistry::save()] { FormRegistry::restore(saved); }};
    TestDatabase copy;
    os::RecordingOs os;
    os::OsServices* previousOs = nullptr;
    ScriptedPrompter prompter;
    std::unique_ptr<TModulo> modulo;
};
