#pragma once

#include "QueryRows.h"
#include "Workstations.h"

#include <gtest/gtest.h>

// A prepared copy of the test database on the server. Skipped, with the reason, only when the server is
// not there.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString skip = serverSkipReason(); !skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
        database = std::make_unique<ServerDatabase>();
        database->prepare();
        conect.Open(TModulo::connectParams(database->connection()));
    }
    void TearDown() override {
        if (conect.Connected()) conect.Close();
    }

    std::unique_ptr<WorkstationProcess> workstation(int user = 1) {
        auto w = std::make_unique<WorkstationProcess>(VELK_WORKSTATION, database->connection());
        w->run(QString("login %1 USUARIO %1").arg(user));
        return w;
    }

    void exec(const QString& sql) {
        db::Transaction t(&conect);
        db::Query q(&conect, &t);
        q.setSQL(sql);
        q.ExecSQL();
        t.Commit();
    }
    // Rows of a query on a fresh transaction, columns joined by "|".
    QStringList rows(const QString& sql) { return queryRows(conect, sql); }

    std::unique_ptr<ServerDatabase> database;
    db::Database conect;
};
