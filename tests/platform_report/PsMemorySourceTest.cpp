#include "MemoryDataSource.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Fields are found whatever the case of the name asked for; an unknown name or a read past the
// last row gives nothing.
TEST(PsMemorySource, FieldsFoundInAnyCase) {
    MemoryDataSource rows({"Codigo", "NOME"});
    rows.addRow({7, "OFICINA"});
    const struct {
        const char* field;
        QVariant value;
    } cases[] = {{"CODIGO", 7},       {"codigo", 7},       {"Codigo", 7},
                 {"NOME", "OFICINA"}, {"nome", "OFICINA"}, {"OUTRO", QVariant()}};
    for (const auto& c : cases)
        EXPECT_EQ(rows.value(QString::fromLatin1(c.field)), c.value) << c.field;
    rows.next();
    EXPECT_FALSE(rows.value("NOME").isValid());
}

} // namespace
