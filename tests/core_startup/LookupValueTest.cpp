/*
 * Gives Busca_Descricao values that its key column cannot hold and names that end in a line break.
 * An unusable value has to give an empty result without an exception, while an unusable name has
 * to throw DbError.
 */
#include "CoreFixture.h"
#include "DbError.h"
#include "GeralU.h"

using LookupValueTest = CoreTest;

TEST_F(LookupValueTest, ValueTheKeyCannotHoldFindsNothing) {
    struct Case {
        const char* what;
        const char* table;
        const char* field;
        const char* key;
        QVariant value;
        QString found;
    };
    // The first row shows that the lookup works, so the empty results below come from the values.
    // The last row starts as a login, followed by 100 spaces and an X: cutting it to the column's
    // length could make it match.
    const Case cases[] = {
        {"a key that exists", "TBL_GRUPO", "DESCRICAO", "CODIGO", 1, "ADMINISTRADOR"},
        {"text for an integer key", "TBL_GRUPO", "DESCRICAO", "CODIGO", "ABC", ""},
        {"statement for an integer key", "TBL_GRUPO", "DESCRICAO", "CODIGO", "1 OR 1=1", ""},
        {"number too big for an integer key", "TBL_GRUPO", "DESCRICAO", "CODIGO", "99999999999999999999", ""},
        {"infinity", "TBL_GRUPO", "DESCRICAO", "CODIGO", "inf", ""},
        {"not a number", "TBL_GRUPO", "DESCRICAO", "CODIGO", "nan", ""},
        {"text longer than the key", "TBL_USUARIO", "CODIGO", "LOGIN", QString(5000, 'A'), ""},
        {"longer text starting as a login", "TBL_USUARIO", "CODIGO", "LOGIN",
         "ADMINISTRADOR" + QString(100, ' ') + "X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A throw is caught here so that it is reported under its own case and the loop goes on.
        try {
            EXPECT_EQ(Busca_Descricao(c.table, c.field, c.key, c.value), c.found);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "threw: " << e.what();
        }
    }
}

TEST_F(LookupValueTest, NamesWithALineBreakAreRefused) {
    // In many regular expression engines $ also matches before a final line break, so a good name
    // plus "\n" is tried in all three positions.
    const char* names[][3] = {{"TBL_GRUPO\n", "DESCRICAO", "CODIGO"},
                              {"TBL_GRUPO", "DESCRICAO\n", "CODIGO"},
                              {"TBL_GRUPO", "DESCRICAO", "CODIGO\n"},
                              {"TBL_GRUPO\r\n", "DESCRICAO", "CODIGO"}};
    for (const auto& n : names) {
        SCOPED_TRACE(QString("%1|%2|%3").arg(n[0], n[1], n[2]).toStdString());
        EXPECT_THROW(Busca_Descricao(n[0], n[1], n[2], 1), db::DbError);
    }
    EXPECT_FALSE(Nome_SQL_Valido("TBL_GRUPO\n"));
    EXPECT_TRUE(Nome_SQL_Valido("TBL_GRUPO"));
}
