#pragma once

#include "../core_main/MainFixture.h"

#include <QStringList>

#include <functional>

// The main window's test database, where rows are written as an older version wrote them.
class RtAntigoTest : public MainTest {
protected:
    // Runs `escreve` with every trigger of the tables switched off, then switches them on again.
    void antigo(const QStringList& tabelas, const std::function<void()>& escreve) {
        const QStringList gatilhos =
            rows("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE TRIM(RDB$RELATION_NAME) IN ('" +
                 tabelas.join("', '") +
                 "') AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        for (const QString& g : gatilhos)
            exec("ALTER TRIGGER " + g + " INACTIVE");
        escreve();
        for (const QString& g : gatilhos)
            exec("ALTER TRIGGER " + g + " ACTIVE");
    }
};
