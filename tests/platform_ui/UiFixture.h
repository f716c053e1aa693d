#pragma once

#include "Database.h"
#include "Prompter.h"
#include "QtPrinters.h"
#include "Query.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "Transaction.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Records every notice instead of showing it. A notice the test did not expect (`expect`) fails it.
class NoticeLog : public ScriptedPrompter {
public:
    QStringList& texts = shown;
};

// A fresh database per test with a parts table and a groups table, a parts query that can write, and a
// window to put widgets in.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        params.database = tmp.file("ui.fdb");
        db.Create(params);
        db.ExecuteImmediate(
            "CREATE TABLE TBL_GRUPO (CODIGO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30))");
        db.ExecuteImmediate(
            "CREATE TABLE TBL_PECA (CODIGO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(20), "
            "OBS VARCHAR(30), VALOR NUMERIC(15,2), DT_CADASTRO DATE, QTD INTEGER, ATIVO CHAR(1), "
            "TIPO CHAR(1), CHGRUPO INTEGER, FOTO BLOB SUB_TYPE BINARY)");
        db.ExecuteImmediate("INSERT INTO TBL_GRUPO VALUES (10, 'MOTOR')");
        db.ExecuteImmediate("INSERT INTO TBL_GRUPO VALUES (20, 'FREIOS')");
        db.ExecuteImmediate("INSERT INTO TBL_GRUPO VALUES (30, 'IGNICAO')");
        db.ExecuteImmediate(
            "INSERT INTO TBL_PECA VALUES (1, 'FILTRO DE OLEO', 'TROCAR', 1234.5, '2026-01-15', 3, "
            "'S', 'P', 10, NULL)");
        db.ExecuteImmediate(
            "INSERT INTO TBL_PECA VALUES (2, 'PASTILHA', NULL, 99.9, NULL, 7, 'N', 'S', 20, NULL)");
        db.ExecuteImmediate(
            "INSERT INTO TBL_PECA VALUES (3, 'VELA', 'JOGO', 0.5, '2025-12-31', 1, NULL, 'P', 30, "
            "NULL)");
        transaction = std::make_unique<db::Transaction>(&db);
        query = std::make_unique<db::Query>(&db, transaction.get());
        query->setUpdateObject(&update);
        query->setSQL(kPartsSql);
        window.resize(640, 480);
    }

    // Shows the window and makes it the active one, so clicks and focus work as for a user.
    void showWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // What the database holds now, read on a transaction of its own after committing ours.
    QVariant stored(int codigo, const QString& column) {
        transaction->CommitRetaining();
        db::Transaction other(&db);
        db::Query q(&db, &other);
        q.setSQL("SELECT " + column + " FROM TBL_PECA WHERE CODIGO = " + QString::number(codigo));
        q.Open();
        return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    }

    static void processEvents() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    static constexpr const char* kPartsSql =
        "SELECT CODIGO, DESCRICAO, OBS, VALOR, DT_CADASTRO, QTD, ATIVO, TIPO, "
        "CHGRUPO, FOTO FROM TBL_PECA ORDER BY CODIGO";

    TempDir tmp;
    db::ConnectParams params;
    db::Database db;
    db::UpdateSql update{"TBL_PECA", {"CODIGO"}};
    std::unique_ptr<db::Transaction> transaction;
    std::unique_ptr<db::Query> query;
    NoticeLog notices;
    QWidget window;
};
