/*
 * Gives each test a database file of its own, created before the test body runs.
 */
#pragma once

#include "Database.h"
#include "Query.h"
#include "TempDir.h"
#include "Transaction.h"

#include <gtest/gtest.h>
#include <memory>

// A new empty database per test.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        params.database = tmp.file("test.fdb");
        db.Create(params);
    }
    void exec(const QString& sql) { db.ExecuteImmediate(sql); }

    // Declared before db, so it is destroyed after it.
    TempDir tmp;
    db::ConnectParams params;
    db::Database db;
};
